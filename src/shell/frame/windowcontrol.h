#pragma once

#include <QString>
#include <QStringList>

// What a main window needs of the controller that made it: other windows for
// the projects it cannot hold itself, and the recent-files list all windows
// share. The controller implements it, so the window never names it.
class WindowControl
{
public:
    virtual ~WindowControl();

    // A window that starts with a new project.
    virtual void openNewProjectWindow() = 0;
    // A window that opens the named project; a null name asks with the file dialog.
    virtual void openProjectWindow(const QString& fileName) = 0;
    // The shared list, most recent first.
    virtual QStringList& recentFileList() = 0;
    virtual void addRecentFile(const QString& path) = 0;
    virtual void removeRecentFile(const QString& path) = 0;
    // The installed PlatformIO platforms from the last list query; none by default.
    virtual QStringList platformNames() const { return {}; }
    // Queries the installed PlatformIO platforms anew.
    virtual void updatePlatform() {}
};
