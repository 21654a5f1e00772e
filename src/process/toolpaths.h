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

    // Where make() and armFolder() look first, for the message when they find
    // nothing.
    QString ownMakePath() const;
    QString ownArmFolder() const;

    void setMake(const QString& path) { m_make = path; }
    void setArmFolder(const QString& folder) { m_armFolder = folder; }

private:
    QString m_toolsFolder;
    QString m_searchPath;
    QString m_make;
    QString m_armFolder;
};
