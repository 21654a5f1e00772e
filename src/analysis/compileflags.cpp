/*
 * Builds the argument list libclang gets for a task text. read() picks the source in order: an
 * existing flags file taken line by line, else the non-blank include folders behind the generated
 * folder, else nothing (origin None, no arguments). Each non-empty result ends in "-xc" and passes
 * through withResourceDir, which slips the builtin-header folder in before it; forProject turns
 * the None case into the defaults.
 */
#include "analysis/compileflags.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString languageFlag = QStringLiteral("-xc");
const QString resourceFlag = QStringLiteral("-resource-dir");

QStringList includeArguments(const QString& folders)
{
    QStringList result;
    // Blank lines are dropped, and a folder that does not exist on disk gives no "-I".
    for (const QString& folder : folders.split(QLatin1Char('\n'))) {
        if (!folder.isEmpty() && QFileInfo::exists(folder)) {
            result << QStringLiteral("-I") + folder;
        }
    }
    return result;
}

} // namespace

CompileFlags CompileFlags::read(const QString& flagsPath, const QString& includeFolders,
                                const QString& generatedFolder)
{
    CompileFlags flags;
    QStringList arguments;
    if (!flagsPath.isEmpty() && QFileInfo::exists(flagsPath)) {
        flags.m_origin = Origin::FlagsFile;
        QFile file(flagsPath);
        // A file that exists but cannot be opened leaves no lines, so the arguments shrink to
        // "-xc" and the resource folder while the origin still reads FlagsFile.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&file);
            while (!in.atEnd()) {
                flags.m_fileLines << in.readLine();
            }
        }
        arguments = flags.m_fileLines;
    } else if (!includeFolders.trimmed().isEmpty()) {
        flags.m_origin = Origin::IncludeFolders;
        if (!generatedFolder.isEmpty()) {
            arguments << QStringLiteral("-I") + generatedFolder;
        }
        arguments += includeArguments(includeFolders);
    } else {
        // Left with origin None and no arguments; forProject fills in the defaults.
        return flags;
    }
    arguments << languageFlag;
    flags.m_arguments = withResourceDir(arguments);
    return flags;
}

QString CompileFlags::generatedFolder(const QString& projectFolder)
{
    return projectFolder + QStringLiteral("/corvane");
}

CompileFlags CompileFlags::forProject(const QString& projectFolder, const QString& includeFolders)
{
    const QString generated = generatedFolder(projectFolder);
    CompileFlags flags =
        read(projectFolder + QStringLiteral("/.clang_complete"), includeFolders, generated);
    if (flags.m_origin == Origin::None) {
        flags.m_origin = Origin::Defaults;
        flags.m_arguments = withResourceDir({QStringLiteral("-I") + generated, languageFlag});
    }
    return flags;
}

QStringList CompileFlags::withResourceDir(QStringList arguments)
{
    const QString folder = resourceDir();
    if (folder.isEmpty()) {
        return arguments;
    }
    for (const QString& argument : arguments) {
        if (argument == resourceFlag || argument.startsWith(resourceFlag + QLatin1Char('='))) {
            return arguments;
        }
    }
    int at = arguments.indexOf(languageFlag);
    if (at < 0) {
        at = arguments.size();
    }
    // Both inserts use the same index, so the folder inserted first ends up behind the flag:
    // {"-Ia", "-xc"} becomes {"-Ia", "-resource-dir", folder, "-xc"}.
    arguments.insert(at, folder);
    arguments.insert(at, resourceFlag);
    return arguments;
}

QString CompileFlags::resourceDir()
{
    return QStringLiteral(CORVANE_CLANG_RESOURCE_DIR);
}
