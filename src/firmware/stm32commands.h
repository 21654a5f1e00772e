#pragma once

#include "firmware/outputclassifier.h"
#include "process/linebuffer.h"
#include "process/toolrun.h"
#include "services/boardcommands.h"

#include <QByteArray>
#include <QPointer>

#include <memory>

class BoardHost;
class PlatformCommands;
class ServiceHost;

// The STM32CubeMX road of a main window: taking in the board project beside
// the project file (the make-file and main-source rewrites and make's header
// run), the firmware build, and handing the board project to the desktop.
// One make runs at a time per window; make is taken from the host's tool
// paths, never from the project's folder, and runs only where the user
// trusts the folder. The board folder is the project file's folder, taken
// anew at every load and build. The PlatformIO road is PlatformCommands'.
class Stm32Commands : public BoardCommands
{
    Q_OBJECT

public:
    Stm32Commands(QObject* parent, BoardHost* host, ServiceHost* serviceHost);
    // The same, owning its host.
    Stm32Commands(QObject* parent, std::unique_ptr<BoardHost> host, ServiceHost* serviceHost);
    ~Stm32Commands() override;

    void stm32Cube(Project* project) override;
    void stm32Load(Project* project, bool makeAllowed) override;
    void stm32Build(Project* project) override;
    void stm32Explore(Project* project) override;
    void platformBuild(Project* project, bool upload) override;
    void genProjectIni(Project* project) override;
    void explorehex(Project* project) override;
    // The Arduino tools command (ArduinoTools), choosing the program through the host.
    void arduinoUrl() override;

    // A header run or a build is going on.
    bool isBusy() const;
    // The make of the running header run or build; null when none runs.
    const ToolRun* makeRun() const { return m_run; }
    // The PlatformIO road.
    PlatformCommands* platform() const { return m_platform; }

    // How long make may take: the header run, the build.
    int headerLimitMs = 60000;
    int buildLimitMs = 600000;

    // "C_SOURCES +=" and the generated sources of the live task boxes, in
    // diagram order.
    static QByteArray sourceText(const Project* project);

private:
    bool findTools(QString* make, QString* armFolder);
    // Both rewrites; false, with the failure shown, when make must not run.
    bool rewrite(Project* project, const QString& folder, const QByteArray& sources,
                 const QString& armFolder);
    void startMake(const QString& make, const QString& armFolder, const QStringList& arguments,
                   int limitMs, bool build);
    void headerDone(bool ok, const QString& reason);
    void buildDone(bool ok, const QString& reason);
    void showLines(const QList<QByteArray>& lines);
    void refuse(const QString& text);

    std::unique_ptr<BoardHost> m_ownedHost;
    BoardHost* m_host;
    PlatformCommands* m_platform;
    QPointer<ToolRun> m_run;
    QString m_folder;
    // A save asked by the build runs: a load that it starts takes the fields
    // in and leaves the make runner to the build.
    bool m_savingForBuild = false;
    QByteArray m_headerOutput;
    LineBuffer m_lines;
    OutputClassifier m_classifier{OutputClassifier::Rules::Firmware};
};
