#pragma once

#include "process/toolpaths.h"

#include <QString>
#include <QStringList>

#include <functional>

class GState;
class Options;
class QUrl;

// What the board commands (STM32CubeMX load, firmware build, PlatformIO,
// desktop commands) need of their main window, and nothing more: the window or a test
// double implements it.
class BoardHost
{
public:
    virtual ~BoardHost();

    // The Output log: a plain line, a red one, a bold green one.
    virtual void log(const QString& text) = 0;
    virtual void logError(const QString& text) = 0;
    virtual void logImportant(const QString& text) = 0;
    // Empties the Output log, shows its dock and raises it.
    virtual void showCleanOutput() = 0;

    // A status-bar text for the given milliseconds; 0 keeps it until the next.
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    // A modal warning box with the text, through the message seam.
    virtual void warningMessage(const QString& text) = 0;

    // Saves the project as File > Save does; true only when the file was written.
    virtual bool fileSave() = 0;
    // The path of the project's file; empty while it has none.
    virtual QString projectFile() const = 0;

    // Clears the connection view's selection, selects the task box alone and
    // refreshes the window.
    virtual void selectTaskNode(GState* node) = 0;
    virtual void updateAll() = 0;
    // True when every task fits the project's series; the others are marked.
    virtual bool checkMachineFramework() = 0;

    // Points the Driver dock at the drivers of the series.
    virtual void showDrivers(const QString& series) = 0;
    // Offers a library's task file to the Task dock, which keeps one item per path.
    virtual void offerTask(const QString& name, const QString& path) = 0;

    // The build's window-modal progress dialog; its Cancel calls cancel.
    virtual void showBuildProgress(const std::function<void()>& cancel) = 0;
    virtual void setBuildProgress(int value) = 0;
    virtual void closeBuildProgress() = 0;

    // Shows the Output dock without emptying the log.
    virtual void showOutput() = 0;

    // The PlatformIO build's window-modal progress dialog: a new one whose
    // Cancel calls cancel, its value and label, and its end.
    virtual void showPlatformProgress(const std::function<void()>& cancel) = 0;
    virtual void setPlatformProgress(int value, const QString& label) = 0;
    virtual void closePlatformProgress() = 0;

    // The installed PlatformIO platforms as the controller's last list query
    // found them, and a new query.
    virtual QStringList platformNames() const = 0;
    virtual void updatePlatform() = 0;
    // Whether make may run on the make file of the folder: asks the user where
    // the folder is not yet trusted; a folder left untrusted is said in the
    // status bar and the Output log.
    virtual bool trustMakeFolder(const QString& folder) = 0;
    // Whether the project folder's settings may be handed to PlatformIO:
    // asks the user once where the folder is not yet trusted.
    virtual bool trustPlatformFolder(const QString& folder) = 0;

    // Hands a file or folder to the desktop's program for it.
    virtual bool openDesktop(const QUrl& url) = 0;
    // Where make and the ARM tools are taken from.
    virtual ToolPaths toolPaths() const = 0;

    // A program the user picks among the files of a folder whose names begin with one of
    // names; empty when cancelled. None without a window.
    virtual QString chooseProgram(const QStringList& names, const QString& folder,
                                  const QString& title);
    // The window's settings; null without a window.
    virtual Options* options();
};
