#include "files/findfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool contentHolds(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return QString::fromUtf8(file.readAll()).contains(text);
}

} // namespace

FindFiles::FindFiles(QObject* parent) : QObject(parent) {}

FindFiles::~FindFiles() = default;

void FindFiles::setProgress(Progress progress)
{
    m_progress = std::move(progress);
}

QStringList FindFiles::find(const QString& fileName, const QString& text,
                            const QString& folder) const
{
    QStringList found;
    m_cancelled = false;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        return found;
    }
    collect(folder, fileName.isEmpty() ? QStringLiteral("*") : fileName, text, found);
    return found;
}

void FindFiles::collect(const QString& folder, const QString& pattern, const QString& text,
                        QStringList& found) const
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    if (text.isEmpty()) {
        for (const QString& name : names) {
            found.append(dir.absoluteFilePath(name));
        }
    } else {
        found += searchContents(dir.absolutePath(), names, text);
    }
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& sub : folders) {
        if (cancelled()) {
            return;
        }
        collect(dir.absoluteFilePath(sub), pattern, text, found);
    }
}

QStringList FindFiles::findFiles(const QString& folder, const QStringList& files,
                                 const QString& text) const
{
    m_cancelled = false;
    return searchContents(folder, files, text);
}

QStringList FindFiles::searchContents(const QString& folder, const QStringList& files,
                                      const QString& text) const
{
    QStringList found;
    const QDir dir(folder);
    for (int i = 0; i < files.size(); ++i) {
        if (m_cancelled || (m_progress && !m_progress(i, files.size()))) {
            m_cancelled = true;
            break;
        }
        const QString path = dir.absoluteFilePath(files.at(i));
        if (contentHolds(path, text)) {
            found.append(path);
        }
    }
    return found;
}

bool FindFiles::cancelled() const
{
    return m_cancelled;
}
