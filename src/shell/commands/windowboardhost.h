#pragma once

#include "process/toolpaths.h"
#include "services/boardhost.h"

#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>

class MainWindow;

// The window's side of the board commands: the Output log and its dock, the
// status bar, the message seam, the save, the selection, the library docks,
// the build's and PlatformIO's progress dialogs, the controller's platform
// list, the trust question and the desktop, each handed to the window's
// own part.
class WindowBoardHost : public BoardHost
{
public:
    WindowBoardHost(MainWindow* window, const ToolPaths& tools);

    void log(const QString& text) override;
    void logError(const QString& text) override;
    void logImportant(const QString& text) override;
    void showCleanOutput() override;
    void sbMessage(const QString& text, int milliseconds) override;
    void warningMessage(const QString& text) override;
    bool fileSave() override;
    QString projectFile() const override;
    void selectTaskNode(GState* node) override;
    void updateAll() override;
    bool checkMachineFramework() override;
    void showDrivers(const QString& series) override;
    void offerTask(const QString& name, const QString& path) override;
    void showBuildProgress(const std::function<void()>& cancel) override;
    void setBuildProgress(int value) override;
    void closeBuildProgress() override;
    void showOutput() override;
    void showPlatformProgress(const std::function<void()>& cancel) override;
    void setPlatformProgress(int value, const QString& label) override;
    void closePlatformProgress() override;
    QStringList platformNames() const override;
    void updatePlatform() override;
    bool trustMakeFolder(const QString& folder) override;
    bool trustPlatformFolder(const QString& folder) override;
    bool openDesktop(const QUrl& url) override;
    ToolPaths toolPaths() const override;
    QString chooseProgram(const QStringList& names, const QString& folder,
                          const QString& title) override;
    Options* options() override;

private:
    MainWindow* m_window;
    ToolPaths m_tools;
    QMetaObject::Connection m_cancel;
    QPointer<QProgressDialog> m_platformProgress;
};
