#pragma once

#include <QString>

// Where the firmware tools are taken from: the program's own tools folder
// when it holds them, else the system's search path. Never a project folder:
// a project can come from anywhere. Tests override either answer.
class ToolPaths
{
public:
    ToolPaths() = default;
    // toolsFolder: the program's own "tools" folder; searchPath: the PATH to
    // fall back on, ":"-separated.
    ToolPaths(const QString& toolsFolder, const QString& searchPath);

    // The tools folder beside the running program, the inherited PATH.
    static ToolPaths forProgram();

    // make's absolute path: tools/make/make when executable, else make on the
    // search path; empty when neither is there.
    QString make() const;
    // The folder of arm-none-eabi-gcc and its companions: tools/4.9/bin when it
    // holds an executable arm-none-eabi-gcc, else the search path's folder
    // that does; empty when none does.
    QString armFolder() const;

    // Any other program by name: the tools folder's file of that name when
    // executable, else the name on the search path; empty when neither is
    // there.
    QString program(const QString& name) const;
    // A file the program brings along (an object, a script) under its
    // "resource" folder beside the tools folder; empty when it has none.
    QString resource(const QString& relativePath) const;
    // The search path the lookups fall back on.
    QString searchPath() const { return m_searchPath; }

    // The Python interpreter that runs the PlatformIO launcher:
    // tools/Python27/python when executable, else python3 on the search path;
    // empty when neither is there.
    QString python() const;
    // The launcher script that hands its arguments to PlatformIO:
    // tools/corvane.py, whether it exists or not.
    QString platformLauncher() const;
    // The program's own tools folder; empty when none was given.
    QString toolsFolder() const { return m_toolsFolder; }

    // Where make() and armFolder() look first, for the message when they find
    // nothing.
    QString ownMakePath() const;
    QString ownArmFolder() const;

    void setMake(const QString& path) { m_make = path; }
    void setArmFolder(const QString& folder) { m_armFolder = folder; }
    void setPython(const QString& path) { m_python = path; }
    void setPlatformLauncher(const QString& path) { m_launcher = path; }

private:
    QString m_toolsFolder;
    QString m_searchPath;
    QString m_make;
    QString m_armFolder;
    QString m_python;
    QString m_launcher;
};
