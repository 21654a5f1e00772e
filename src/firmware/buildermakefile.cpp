/*
 * Runs make in the build's folder and, for an upload, fills in the upload command's placeholders
 * and runs it there too. runProcess gives every program the semicolon-separated extra folders
 * ahead of the search path and bounds it by limitMs. The include scan stands apart: scanIncludes
 * maps each #include line to a folder under libraryRoots, makes a matching folder in the build
 * folder, and recurses through scanFiles into the library's headers and sources. The shared
 * visited list keeps each library and utility folder from being scanned twice, so libraries that
 * include each other still finish.
 */
#include "firmware/buildermakefile.h"

#include "files/folders.h"
#include "firmware/buildlog.h"
#include "process/toolpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

BuilderMakefile::BuilderMakefile(QObject* parent) : Builder(parent) {}

bool BuilderMakefile::check(int, QString&)
{
    // No check is made; every task passes.
    return true;
}

void BuilderMakefile::setCommand(const QStringList&, const QStringList&, const QString&) {}

QString BuilderMakefile::buildPath() const
{
    // An empty buildRoot falls back to the user's build folder.
    const QString root = buildRoot.isEmpty() ? buildFolder().absolutePath() : buildRoot;
    return root + QLatin1Char('/') + name;
}

QString BuilderMakefile::firmwarePath() const
{
    return buildPath() + QStringLiteral("/build");
}

int BuilderMakefile::sourceType(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".c"))) {
        return 0;
    }
    if (fileName.endsWith(QLatin1String(".cpp")) || fileName.endsWith(QLatin1String(".cxx")) ||
        fileName.endsWith(QLatin1String(".cc"))) {
        return 1;
    }
    // Unlike the command builder, lower-case .s is not treated as assembly here.
    return fileName.endsWith(QLatin1String(".S")) ? 2 : 3;
}

int BuilderMakefile::runProcess(const QStringList& commandLine, bool classify)
{
    QString base = programFolder;
    if (base.isEmpty()) {
        // With no programFolder, words resolve against the tools folder's parent, so /app/tools
        // gives /app.
        base = QFileInfo(ToolPaths::forProgram().toolsFolder()).absolutePath();
    }
    RunOptions options;
    for (const QString& word : paths.split(QLatin1Char(';'))) {
        // Empty words, such as those from a trailing ";", add nothing.
        if (!word.isEmpty()) {
            options.pathsBefore.append(QDir::cleanPath(base + QLatin1Char('/') + word));
        }
    }
    options.workingFolder = buildPath();
    options.endLimitMs = limitMs;
    options.classify = classify;
    return runProgram(commandLine, options);
}

bool BuilderMakefile::build(bool upload)
{
    // make runs without arguments or classification, so the make file in the build folder decides
    // the targets.
    if (runProcess({QStringLiteral("make")}, false) != 0) {
        return false;
    }
    if (!upload) {
        return true;
    }
    const QStringList hexFiles =
        QDir(firmwarePath())
            .entryList({QStringLiteral("*.hex")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (hexFiles.isEmpty()) {
        emit logError(tr("No firmware file (*.hex) in %1.").arg(firmwarePath()));
        return false;
    }
    const QString hex = hexFiles.first();
    qCDebug(lcFirmware) << "upload" << hex;
    // Only whole words are replaced: in "x -U flash:w:{file}" the placeholder stays as it is.
    QStringList command = uploadCommand.split(QLatin1Char(' '));
    for (QString& word : command) {
        if (word == QLatin1String("{file}")) {
            // The path is relative to the build folder, where the upload runs: build/blink.hex.
            word = QStringLiteral("build/") + hex;
        } else if (word == QLatin1String("{rate}")) {
            word = rate;
        } else if (word == QLatin1String("{port}")) {
            word = port;
        }
    }
    return runProcess(command, false) == 0;
}

QString BuilderMakefile::libraryFolder(const QString& name) const
{
    if (name.isEmpty()) {
        // An empty name matches nothing, rather than one of the roots itself.
        return QString();
    }
    for (const QString& root : libraryRoots) {
        const QString folder = QDir(root).filePath(name);
        if (QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return QString();
}

bool BuilderMakefile::scanFiles(const QString& folder, const QStringList& patterns,
                                QStringList& visited, const QString& buildFolder)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!scanIncludes(readFile(file.filePath()), visited, buildFolder)) {
            return false;
        }
    }
    return true;
}

bool BuilderMakefile::scanIncludes(const QString& text, QStringList& visited,
                                   const QString& buildFolder)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#include\\s+[<\"](\\S+)[\">]"));
    const QStringList headers = {QStringLiteral("*.h"), QStringLiteral("*.hpp")};
    const QStringList sources = {QStringLiteral("*.S"), QStringLiteral("*.c"),
                                 QStringLiteral("*.cpp")};
    const QDir build(buildFolder);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = include.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        // The path is captured up to a space, then cut to its file name before the first dot:
        // "#include <sys/Servo.h>" gives Servo.
        const QString name =
            QFileInfo(match.captured(1)).fileName().section(QLatin1Char('.'), 0, 0);
        const QString library = libraryFolder(name);
        if (library.isEmpty()) {
            continue;
        }
        const QString utility = QDir(library).filePath(QStringLiteral("utility"));
        if (!visited.contains(library)) {
            visited.append(library);
            // mkdir fails on an existing folder, so the isDir check keeps that case from counting
            // as an error.
            if (!build.mkdir(name) && !QFileInfo(build.filePath(name)).isDir()) {
                emit logError(tr("Failed to create build directory."));
                return false;
            }
            if (!scanFiles(utility, headers, visited, buildFolder) ||
                !scanFiles(library, sources, visited, buildFolder)) {
                return false;
            }
        }
        // The utility folder is handled on its own, and only once, even when its library came
        // through an earlier include; it gets <name>/utility in the build folder.
        if (QFileInfo(utility).isDir() && !visited.contains(utility)) {
            visited.append(utility);
            const QString made = QStringLiteral("%0/utility").arg(name);
            if (!build.mkdir(made) && !QFileInfo(build.filePath(made)).isDir()) {
                emit logError(tr("Failed to create build directory."));
                return false;
            }
            if (!scanFiles(utility, headers, visited, buildFolder) ||
                !scanFiles(utility, sources, visited, buildFolder)) {
                return false;
            }
        }
    }
    return true;
}
