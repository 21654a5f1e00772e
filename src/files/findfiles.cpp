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

void collect(const QDir& folder, const QString& pattern, const QString& text, QStringList& found)
{
    const QFileInfoList files = folder.entryInfoList({pattern}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        if (text.isEmpty() || contentHolds(path, text)) {
            found.append(path);
        }
    }
    const QFileInfoList folders =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& sub : folders) {
        if (!sub.isSymLink()) {
            collect(QDir(sub.absoluteFilePath()), pattern, text, found);
        }
    }
}

} // namespace

FindFiles::FindFiles(QObject* parent) : QObject(parent) {}

FindFiles::~FindFiles() = default;

QStringList FindFiles::find(const QString& fileName, const QString& text,
                            const QString& folder) const
{
    QStringList found;
    const QDir root(folder);
    if (folder.isEmpty() || !root.exists()) {
        return found;
    }
    collect(root, fileName.isEmpty() ? QStringLiteral("*") : fileName, text, found);
    return found;
}
