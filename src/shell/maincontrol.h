#pragma once

#include "process/toolpaths.h"
#include "process/toolrun.h"
#include "services/servicefactory.h"
#include "shell/frame/windowcontrol.h"
#include "shell/programservices.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class MainWindow;

// Creates and shows every main window, deletes a window once it has closed,
// and keeps what all windows share: the interface language and the
// recent-files list. Windows do not know each other, and the controller
// keeps no list of them. On its way out it purges stale work folders.
class MainControl : public QObject, public WindowControl
{
    Q_OBJECT

public:
    explicit MainControl(const QString& language,
                         const ServiceFactory& services = programServices());
    ~MainControl() override;

    // Moves or adds the path to the front; the list keeps at most 10 entries.
    void addRecentFile(const QString& path) override;
    // Removes every entry equal to the path.
    void removeRecentFile(const QString& path) override;

    // WindowControl
    void openNewProjectWindow() override;
    void openProjectWindow(const QString& fileName) override;
    QStringList& recentFileList() override;

    // Deletes every folder directly in the user's build folder that was
    // neither read nor modified within a day before now. Links are neither
    // entered nor deleted, and files stay.
    static void purgeBuildFolder(const QDateTime& now);

    // WindowControl: the platform list and its query.
    QStringList platformNames() const override { return platforms; }
    // Starts the PlatformIO platform-list query unless one runs.
    void updatePlatform() override;
    // The query that runs; null when none does.
    const ToolRun* platformListRun() const { return m_platformList; }

    // Platform names from the last platform-list reply; a query that fails
    // or answers no list empties it.
    QStringList platforms;
    // Where the interpreter and the launcher are taken from.
    ToolPaths tools = ToolPaths::forProgram();
    // How long the platform-list query may run.
    int platformListLimitMs = 60000;
    QString interfaceLanguage;
    QStringList recentFiles;

public slots:
    MainWindow* newWindow();
    // A window that starts with a new project.
    MainWindow* newWindowEx();
    // A window that opens the named project; a null name asks with the file dialog.
    MainWindow* newWindow(const QString& fileName);
    // Deletes the window later when its close went through.
    void quitWindow(MainWindow* window);
    // Takes the platform names from the query's JSON reply.
    void platformCmdOutputJson(const QByteArray& reply);

private:
    MainWindow* createWindow();

    ServiceFactory m_services;
    QPointer<ToolRun> m_platformList;
    QByteArray m_platformReply;
};
