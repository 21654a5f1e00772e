#include "files/folders.h"

#include "files/fileslog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// The settings files are a few lines long; anything far bigger is not one of
// ours and is not read.
constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

// A build tree deeper or wider than this is not ours to delete in one go.
constexpr qsizetype kMaxRemovedFolders = 100000;

// Moves dir into the sub-folder name, creating it when missing. When that
// fails the folder stays where it was, so the caller's path is built from the
// folders that exist.
void enterOrCreate(QDir& dir, const QString& name, const char* failure)
{
    if (dir.cd(name)) {
        return;
    }
    if (dir.mkdir(name) && dir.cd(name)) {
        return;
    }
    qCDebug(lcFiles, "%s", failure);
}

QString settingsFilePath(const QString& fileName)
{
    QDir dir(QDir::homePath());
    enterOrCreate(dir, QStringLiteral("corvane"), "corvane not created");
    enterOrCreate(dir, QStringLiteral("configure"), "configure not created");
    return dir.absolutePath() + QLatin1Char('/') + fileName;
}

} // namespace

QString programFile(const QString& relative)
{
    const QDir beside(QCoreApplication::applicationDirPath());
    for (const QString& folder :
         {beside.absolutePath(), beside.absoluteFilePath(QStringLiteral(".."))}) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + relative);
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return QDir::current().absoluteFilePath(relative);
}

QDir languageFolder()
{
    QDir dir(programFile(QStringLiteral("po")));
    if (!dir.exists()) {
        qCDebug(lcFiles, "Not find the languange folder");
        return QDir::current();
    }
    return dir;
}

QString languageFilePath()
{
    return settingsFilePath(QStringLiteral("language"));
}

QString optionsFilePath()
{
    return settingsFilePath(QStringLiteral("rc"));
}

QString mruFilePath()
{
    return settingsFilePath(QStringLiteral("mru"));
}

QString trustFilePath()
{
    return settingsFilePath(QStringLiteral("trust"));
}

std::optional<QString> readSettingsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.read(kMaxSettingsFileSize + 1);
    if (data.size() > kMaxSettingsFileSize) {
        qCDebug(lcFiles).noquote() << path << "is too large for a settings file";
        return std::nullopt;
    }
    return QString::fromUtf8(data);
}

bool writeSettingsFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The explicit flush matters: Qt 6.4's commit() misses an error of the
    // buffered write (a full disk) and would rename a cut-off file into place.
    const QByteArray data = text.toUtf8();
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QDir buildFolder()
{
    QDir dir(QDir::homePath());
    enterOrCreate(dir, QStringLiteral("corvane"), "corvane not created");
    enterOrCreate(dir, QStringLiteral("build"), "build folder not created");
    return dir;
}

bool removeFolder(const QString& path)
{
    // The guard is the real ~/corvane/build, not whatever buildFolder() fell
    // back to when it could not make it: a fallback to ~/corvane would put the
    // settings within reach.
    const QFileInfo given(path);
    if (path.isEmpty() || given.isSymLink() || !given.isDir()) {
        qCDebug(lcFiles).noquote() << "no folder, or a link, not removed:" << path;
        return false;
    }
    const QString root =
        QFileInfo(QDir::homePath() + QStringLiteral("/corvane/build")).canonicalFilePath();
    const QString top = given.canonicalFilePath();
    if (root.isEmpty() || top.isEmpty() || !top.startsWith(root + QLatin1Char('/'))) {
        qCDebug(lcFiles).noquote()
            << "refused to remove a folder outside the build folder:" << path;
        return false;
    }

    QStringList folders{top};
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (i >= kMaxRemovedFolders) {
            qCDebug(lcFiles).noquote() << "too many folders below" << path << "- not removed";
            return false;
        }
        const QFileInfoList entries = QDir(folders.at(i))
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink()) {
                // Removes the link itself; its target is never entered.
                if (!QFile::remove(entry.absoluteFilePath())) {
                    return false;
                }
                continue;
            }
            // An entry we may not both read and write stays, and so does every
            // folder above it.
            if (!entry.isReadable() || !entry.isWritable()) {
                continue;
            }
            if (entry.isDir()) {
                folders.append(entry.absoluteFilePath());
            } else if (entry.isFile()) {
                if (!QFile::remove(entry.absoluteFilePath())) {
                    return false;
                }
            }
        }
    }

    QDir dir;
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        if (!dir.rmdir(*it)) {
            return false;
        }
    }
    return true;
}

bool copyFolder(const QString& source, const QString& target, bool overwrite, bool skipHidden)
{
    const QDir targetDir(target);
    if (!targetDir.exists() && !QDir().mkdir(targetDir.absolutePath())) {
        return false;
    }
    // Copying a folder into itself would never end.
    const QString sourcePath = QFileInfo(source).canonicalFilePath();
    const QString targetPath = QFileInfo(targetDir.absolutePath()).canonicalFilePath();
    if (!sourcePath.isEmpty() &&
        (targetPath == sourcePath || targetPath.startsWith(sourcePath + QLatin1Char('/')))) {
        qCDebug(lcFiles).noquote() << "cannot copy" << source << "into itself";
        return false;
    }

    const QDir::Filters filter =
        skipHidden ? QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot
                   : QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList entries = QDir(source).entryInfoList(filter, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString destination = targetDir.absolutePath() + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            // A linked folder may lead back up the tree; it is not followed.
            if (entry.isSymLink()) {
                qCDebug(lcFiles).noquote() << "folder link not copied:" << entry.absoluteFilePath();
                return false;
            }
            if (!copyFolder(entry.absoluteFilePath(), destination, overwrite, skipHidden)) {
                return false;
            }
            continue;
        }
        if (overwrite) {
            QFile::remove(destination);
        }
        if (!QFile::copy(entry.absoluteFilePath(), destination)) {
            return false;
        }
        // A read-only copy would outlive every later removal of the tree.
        QFile::setPermissions(destination,
                              QFile::permissions(destination) | QFileDevice::WriteOwner);
    }
    return true;
}

void makeToolsBuildFolder()
{
    QDir dir = QDir::current();
    if (!dir.exists(QStringLiteral("tools")) && !dir.mkdir(QStringLiteral("tools"))) {
        qCDebug(lcFiles, "tools not created");
    }
    if (!dir.exists(QStringLiteral("tools/build")) && !dir.mkdir(QStringLiteral("tools/build"))) {
        qCDebug(lcFiles, "build folder not created");
    }
}

QDir oldSettingsFolder()
{
    QDir home(QDir::homePath());
    const QDir dir(home.absolutePath() + QStringLiteral("/Application Data/plom"));
    if (!dir.exists()) {
        if (!home.exists(QStringLiteral("Application Data")) &&
            !home.mkdir(QStringLiteral("Application Data"))) {
            qCDebug(lcFiles, "Application Data not created");
        }
        if (!home.mkdir(QStringLiteral("Application Data/plom"))) {
            qCDebug(lcFiles, "Application Data/plom not created");
        }
    }
    return dir;
}

QString escapeCString(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    result.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return result;
}

QString toIdentifier(QString& text)
{
    text = text.trimmed();
    for (QChar& c : text) {
        if (c.isSpace()) {
            c = QLatin1Char('_');
        }
    }
    return text;
}

QString toUpperIdentifier(QString& text)
{
    toIdentifier(text);
    text = text.toUpper();
    return text;
}
