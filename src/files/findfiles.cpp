/*
 * Finds files by name and, optionally, by content. find gathers every matching path with the
 * recursive collect, and findFiles turns the given names into full paths. Both hand the paths to
 * walk, which calls the progress callback before each file and keeps those whose content holds the
 * text.
 */
#include "files/findfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The whole file is read and decoded as UTF-8, and the match is case-sensitive. A file that will
// not open counts as not holding the text.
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
    if (folder.isEmpty() || !QDir(folder).exists()) {
        return {};
    }
    // Listing names is cheap; it is the per-file step that a cancel cuts, so
    // the count is known before the first file is reported.
    QStringList paths;
    collect(folder, fileName.isEmpty() ? QStringLiteral("*") : fileName, paths);
    return walk(paths, text);
}

void FindFiles::collect(const QString& folder, const QString& pattern, QStringList& paths)
{
    const QDir dir(folder);
    // The wildcard filters file names only. The sub-folders are listed without it, so every folder
    // of the tree is entered.
    const QStringList names = dir.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names) {
        paths.append(dir.absoluteFilePath(name));
    }
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& sub : folders) {
        collect(dir.absoluteFilePath(sub), pattern, paths);
    }
}

QStringList FindFiles::findFiles(const QString& folder, const QStringList& files,
                                 const QString& text) const
{
    const QDir dir(folder);
    QStringList paths;
    paths.reserve(files.size());
    for (const QString& name : files) {
        // A name that is already absolute is kept as it is.
        paths.append(dir.absoluteFilePath(name));
    }
    return walk(paths, text);
}

QStringList FindFiles::walk(const QStringList& paths, const QString& text) const
{
    QStringList found;
    const int count = int(paths.size());
    for (int i = 0; i < count; ++i) {
        // A false answer returns what was found so far and skips the final call with the count.
        if (m_progress && !m_progress(i, count)) {
            return found;
        }
        // With an empty text every path is kept and no file is opened.
        if (text.isEmpty() || contentHolds(paths.at(i), text)) {
            found.append(paths.at(i));
        }
    }
    if (m_progress) {
        m_progress(count, count);
    }
    return found;
}
