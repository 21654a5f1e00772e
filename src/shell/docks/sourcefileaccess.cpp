/*
 * Reaches the project's files through SourceFilesHost. The folder is derived from the project
 * file's path, and the source list read from that folder has its left-out lines reported in the
 * log. A file is read, as UTF-8, only when it lies inside that folder.
 */
#include "shell/docks/sourcefileaccess.h"

#include "shell/docks/sourcefileshost.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int messageMilliseconds = 3000;

} // namespace

QString SourceFileAccess::projectFolder(SourceFilesHost* host)
{
    const QString file = host->codeProjectFile();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

SourceList SourceFileAccess::readList(SourceFilesHost* host)
{
    SourceList list;
    const QString folder = projectFolder(host);
    if (folder.isEmpty()) {
        return list;
    }
    list.read(folder);
    const QStringList leftOut = list.leftOut();
    // With 15 left-out lines, only the first 10 are logged.
    for (int i = 0; i < leftOut.size() && i < maxToldLeftOut; ++i) {
        host->logError(
            tr("Source list entry outside the project folder left out: %1").arg(leftOut.at(i)));
    }
    return list;
}

QString SourceFileAccess::readFile(SourceFilesHost* host, const QString& path, bool* ok)
{
    *ok = false;
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        host->sbMessage(tr("file %1 not exist").arg(path), messageMilliseconds);
        return QString();
    }
    // A directory, a path outside the project folder and an unreadable file all get the same "open
    // failure" message; the inside check comes before open, so an outside file is never opened.
    if (!QFileInfo(path).isFile() || !SourceList::isInside(projectFolder(host), path) ||
        !file.open(QIODevice::ReadOnly)) {
        host->sbMessage(tr("open file %1 failure").arg(path), messageMilliseconds);
        return QString();
    }
    *ok = true;
    return QString::fromUtf8(file.readAll());
}
