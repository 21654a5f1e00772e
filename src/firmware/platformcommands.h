#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class BoardHost;
class Project;
class ToolRun;

// The PlatformIO road of a main window: a PlatformIO project for the open
// project in the user's build folder, its platformio.ini made from the
// project's board and settings, the platform installed first when missing,
// and PlatformIO's build and upload run there. PlatformIO is reached through
// the launcher script, run by the interpreter of the host's tool paths.
// Project settings reach PlatformIO, which can run any command, so nothing
// runs for a project whose folder the user does not trust. Each run ends
// once, through ToolRun, and its end is always reported.
class PlatformCommands : public QObject
{
    Q_OBJECT

public:
    PlatformCommands(QObject* parent, BoardHost* host);
    ~PlatformCommands() override;

    // build() and download(): save when changed, write the generated
    // sources, then run PlatformIO's build (and upload).
    void build(Project* project, bool upload);
    // The common body of both, after the sources are written.
    void startPlatformBuild(Project* project, bool upload);
    // Creates the PlatformIO project anew, or installs its platform first.
    void genProjectIni(Project* project);
    // Opens the platform folder in the desktop's file browser.
    void explorehex(Project* project);

    // "pio-" and 16 hex digits of the SHA-1 of the file's canonical path.
    static QString platformFolderName(const QString& projectFile);
    // The board's platform and id; empty when the text lacks either.
    static QString boardPlatform(const QString& board);
    static QString boardId(const QString& board);

    bool isBuilding() const;
    // The running build; null when none runs.
    const ToolRun* buildRun() const { return m_build; }
    bool isCreating() const;
    bool isInstalling() const;

    // How long each run may take.
    int installLimitMs = 1800000;
    int buildLimitMs = 1800000;
    int initLimitMs = 300000;

private:
    // Fills platformFolder while empty and makes the folder; its path, or
    // empty without a project file.
    QString preparePlatformFolder(Project* project);
    bool trusted();
    // Starts the launcher with the arguments as the run held in slot; done
    // is called once at its end, after slot was cleared.
    void startRun(const QStringList& arguments, const QString& folder, int limitMs,
                  QPointer<ToolRun>& slot, void (PlatformCommands::*done)(bool, const QString&));
    QStringList launcherCommand() const;
    void showLines(const QList<QByteArray>& lines);
    void buildDone(bool ok, const QString& reason);
    void iniDone(bool ok, const QString& reason);
    void installDone(bool ok, const QString& reason);

    BoardHost* m_host;
    QPointer<ToolRun> m_build;
    QPointer<ToolRun> m_ini;
    QPointer<ToolRun> m_install;
    // Nothing starts a board check; a running one would hold the build back.
    QPointer<ToolRun> m_boardCheck;
};
