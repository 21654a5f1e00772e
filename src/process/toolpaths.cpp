/*
 * Each lookup goes the same way. First comes an override set through its setter, returned as it
 * stands. Next is the file under m_toolsFolder, made absolute, when it is an executable file. Last
 * is HelpProcess::resolveProgram on m_searchPath. platformLauncher has no fallback, and resource
 * looks only beside the tools folder.
 */
#include "process/toolpaths.h"

#include "process/helpprocess.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

const char armCompiler[] = "arm-none-eabi-gcc";
} // namespace

ToolPaths::ToolPaths(const QString& toolsFolder, const QString& searchPath)
    : m_toolsFolder(toolsFolder), m_searchPath(searchPath)
{
}

ToolPaths ToolPaths::forProgram()
{
    return ToolPaths(QCoreApplication::applicationDirPath() + QStringLiteral("/tools"),
                     qEnvironmentVariable("PATH"));
}

QString ToolPaths::ownMakePath() const
{
    return m_toolsFolder + QStringLiteral("/make/make");
}

QString ToolPaths::ownArmFolder() const
{
    return m_toolsFolder + QStringLiteral("/4.9/bin");
}

QString ToolPaths::make() const
{
    if (!m_make.isEmpty()) {
        return m_make;
    }
    // Without the emptiness check an empty tools folder would turn ownMakePath into the root path
    // "/make/make".
    if (!m_toolsFolder.isEmpty() && isExecutableFile(ownMakePath())) {
        return QFileInfo(ownMakePath()).absoluteFilePath();
    }
    return HelpProcess::resolveProgram(QStringLiteral("make"), m_searchPath);
}

QString ToolPaths::armFolder() const
{
    if (!m_armFolder.isEmpty()) {
        return m_armFolder;
    }
    const QString compiler = QString::fromLatin1(armCompiler);
    if (!m_toolsFolder.isEmpty() &&
        isExecutableFile(ownArmFolder() + QLatin1Char('/') + compiler)) {
        return QFileInfo(ownArmFolder()).absoluteFilePath();
    }
    const QString found = HelpProcess::resolveProgram(compiler, m_searchPath);
    // The folder of the compiler found: "/usr/bin/arm-none-eabi-gcc" gives "/usr/bin".
    return found.isEmpty() ? QString() : QFileInfo(found).absolutePath();
}

QString ToolPaths::python() const
{
    if (!m_python.isEmpty()) {
        return m_python;
    }
    const QString bundled = m_toolsFolder + QStringLiteral("/Python27/python");
    if (!m_toolsFolder.isEmpty() && isExecutableFile(bundled)) {
        return QFileInfo(bundled).absoluteFilePath();
    }
    return HelpProcess::resolveProgram(QStringLiteral("python3"), m_searchPath);
}

QString ToolPaths::platformLauncher() const
{
    if (!m_launcher.isEmpty()) {
        return m_launcher;
    }
    return m_toolsFolder + QStringLiteral("/corvane.py");
}

QString ToolPaths::program(const QString& name) const
{
    // A name with a "/" is refused, so it can neither reach out of the tools folder nor be taken
    // against the current folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        return QString();
    }
    const QString own = m_toolsFolder + QLatin1Char('/') + name;
    if (!m_toolsFolder.isEmpty() && isExecutableFile(own)) {
        return QFileInfo(own).absoluteFilePath();
    }
    return HelpProcess::resolveProgram(name, m_searchPath);
}

QString ToolPaths::resource(const QString& relativePath) const
{
    if (m_toolsFolder.isEmpty() || relativePath.isEmpty()) {
        return QString();
    }
    // absolutePath of the tools folder is its parent: tools "/app/tools" and "obj/a.o" give
    // "/app/resource/obj/a.o". Only a regular file counts.
    const QString path =
        QFileInfo(m_toolsFolder).absolutePath() + QStringLiteral("/resource/") + relativePath;
    return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}
