/*
 * Runs the board platform's command-line tool for the build, the project init and the platform
 * install, and reports their output and their end through the host. Each kind of run has its own
 * QPointer slot. startRun builds the launcher command, sends complete output lines to the host's
 * log and, at the end, calls the matching done method, which clears that slot. build saves the
 * project and writes its generated sources, then startPlatformBuild checks the tasks, the other
 * runs, the board, the board project's settings and folder trust, in that order, before starting.
 * Every run works in a folder under the build folder whose name comes from a hash of the project
 * file.
 */
#include "firmware/platformcommands.h"

#include "codegen/sourcewriter.h"
#include "files/folders.h"
#include "firmware/buildlog.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "process/linebuffer.h"
#include "process/toolrun.h"
#include "services/boardhost.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

// m_host is used without null checks everywhere, so a host must be given.
PlatformCommands::PlatformCommands(QObject* parent, BoardHost* host) : QObject(parent), m_host(host)
{
}

PlatformCommands::~PlatformCommands()
{
    // Each run ends its child by its id; nothing is reported to a window that goes.
    delete m_build;
    delete m_ini;
    delete m_install;
    delete m_boardCheck;
}

bool PlatformCommands::isBuilding() const
{
    // The QPointer becomes null when no run has started or the run object has been deleted.
    return m_build && m_build->isRunning();
}

bool PlatformCommands::isCreating() const
{
    return m_ini && m_ini->isRunning();
}

bool PlatformCommands::isInstalling() const
{
    return m_install && m_install->isRunning();
}

QString PlatformCommands::platformFolderName(const QString& projectFile)
{
    // canonicalFilePath is empty for a file that does not exist; the path as given is hashed then.
    const QString canonical = QFileInfo(projectFile).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(
        (canonical.isEmpty() ? projectFile : canonical).toUtf8(), QCryptographicHash::Sha1);
    // The name is "pio-" plus the first 16 hex digits of the SHA-1, so the same canonical path
    // always gives the same folder.
    return QStringLiteral("pio-") + QString::fromLatin1(hash.toHex().left(16));
}

QString PlatformCommands::boardPlatform(const QString& board)
{
    // The board string holds "platform;id". Example: "ststm32;nucleo" gives "ststm32"; with no id,
    // or an empty one, the result is empty.
    const QStringList fields = board.split(QLatin1Char(';'));
    return fields.size() > 1 && !fields.at(1).isEmpty() ? fields.at(0) : QString();
}

QString PlatformCommands::boardId(const QString& board)
{
    const QStringList fields = board.split(QLatin1Char(';'));
    // The mirror of boardPlatform: the id is returned only when the platform field is not empty
    // either.
    return fields.size() > 1 && !fields.at(0).isEmpty() ? fields.at(1) : QString();
}

QString PlatformCommands::preparePlatformFolder(Project* project)
{
    const QString file = m_host->projectFile();
    // With no saved project file there is no folder, and the result is empty.
    if (file.isEmpty()) {
        return QString();
    }
    // Once stored in the project, the name is not worked out again, even if the project file
    // moves.
    if (project->platformFolder.isEmpty()) {
        project->platformFolder = platformFolderName(file);
    }
    const QString folder = buildFolder().absoluteFilePath(project->platformFolder);
    QDir().mkpath(folder);
    return folder;
}

bool PlatformCommands::trusted()
{
    const QString file = m_host->projectFile();
    // Trust is asked for the folder that holds the project file.
    if (m_host->trustPlatformFolder(QFileInfo(file).absolutePath())) {
        return true;
    }
    m_host->sbMessage(tr("PlatformIO not run: folder not trusted."), 0);
    return false;
}

QStringList PlatformCommands::launcherCommand() const
{
    const ToolPaths paths = m_host->toolPaths();
    QString python = paths.python();
    // Named even when missing, so that the failed start says what was looked for.
    if (python.isEmpty()) {
        python = QStringLiteral("python3");
    }
    // The launcher script is passed as the interpreter's first argument.
    return {python, paths.platformLauncher()};
}

void PlatformCommands::startRun(const QStringList& arguments, const QString& folder, int limitMs,
                                QPointer<ToolRun>& slot,
                                void (PlatformCommands::*done)(bool, const QString&))
{
    // Parented to this object; its own done handler deletes it later.
    auto* run = new ToolRun(this);
    const QStringList command = launcherCommand() + arguments;
    ToolRun::Request request;
    request.program = command.first();
    request.arguments = command.mid(1);
    request.workingFolder = folder;
    request.limitMs = limitMs;
    request.name = QStringLiteral("PlatformIO");
    // Each run keeps its own partial line: an ini may run beside a build.
    auto lines = std::make_shared<LineBuffer>();
    connect(run, &ToolRun::output, this,
            [this, lines](const QByteArray& chunk) { showLines(lines->feed(chunk)); });
    connect(run, &ToolRun::done, this,
            [this, run, lines, done](bool ok, int, const QString& reason) {
                // deleteLater rather than delete, because this handler runs inside the run's own
                // signal.
                run->deleteLater();
                // A last line without a line feed is logged before the done method runs.
                showLines(lines->flush());
                (this->*done)(ok, reason);
            });
    qCDebug(lcFirmware) << "PlatformIO" << command << "in" << folder;
    // Set before the start: a failed start reports its end before start() returns.
    slot = run;
    run->start(request);
}

void PlatformCommands::showLines(const QList<QByteArray>& lines)
{
    for (QByteArray line : lines) {
        // A zero byte is dropped rather than cutting the line at it.
        line.replace('\0', QByteArray());
        // The bytes are read as UTF-8.
        m_host->log(QString::fromUtf8(line));
    }
}

void PlatformCommands::build(Project* project, bool upload)
{
    // A request while a build runs is ignored without a message.
    if (!project || isBuilding()) {
        return;
    }
    // An unsaved project is saved first; if the save does not succeed, nothing is built.
    if (project->changed && !m_host->fileSave()) {
        return;
    }
    // The sources go beside the board project; with no task there is
    // nothing to write, and the build's own check says so.
    if (project->zarnMachine && project->zarnMachine->liveStateCount() > 0) {
        // On any generation failure each message is logged and the build does not start.
        const QStringList failures =
            SourceWriter(project).genSourceFilesOnly(m_host->projectFile());
        if (!failures.isEmpty()) {
            for (const QString& failure : failures) {
                m_host->logError(failure);
            }
            return;
        }
    }
    startPlatformBuild(project, upload);
}

void PlatformCommands::startPlatformBuild(Project* project, bool upload)
{
    if (!project || isBuilding()) {
        return;
    }
    Machine* zarn = project->zarnMachine;
    bool anyTask = false;
    if (zarn) {
        // Every state that is not deleted counts as a task; the first one whose machine is dirty
        // stops the build and is selected for the user.
        for (qsizetype i = 0; i < zarn->states.size(); ++i) {
            GState* node = zarn->states.at(i);
            if (!node || node->deleted) {
                continue;
            }
            anyTask = true;
            // A task's machine is found by its state's index in the zarn machine.
            Machine* task = project->machineAt(int(i));
            if (task && task->dirty) {
                m_host->warningMessage(tr("Have error for task: %1!").arg(node->name));
                m_host->selectTaskNode(node);
                return;
            }
        }
    }
    if (isInstalling()) {
        m_host->warningMessage(tr("Waiting for installing the build tools!"));
        return;
    }
    if (isCreating()) {
        m_host->warningMessage(tr("Waiting for init the project!"));
        return;
    }
    // A running board check blocks the build, shown only as a status bar message.
    if (m_boardCheck && m_boardCheck->isRunning()) {
        m_host->sbMessage(tr("check boards is running."), 3000);
        return;
    }
    // boardId needs both fields, so an empty id means no board was chosen.
    const QString id = boardId(project->board);
    if (id.isEmpty()) {
        m_host->warningMessage(tr("do not select platform!"));
        return;
    }
    if (!anyTask) {
        m_host->warningMessage(tr("at least 1 task for the project!"));
        return;
    }
    const QString cube = project->boardProjectFile;
    // The build starts only when a .clang_complete file lies beside the board project file; until
    // then the settings count as still loading.
    if (cube.isEmpty() ||
        !QFileInfo(QFileInfo(cube).absoluteDir().filePath(QStringLiteral(".clang_complete")))
             .isFile()) {
        m_host->showOutput();
        m_host->logError(tr("loading the project setting, try later!"));
        return;
    }
    if (!trusted()) {
        return;
    }
    const QString folder = preparePlatformFolder(project);

    // Cancelling the progress stops the current build, if there is one, with the reason
    // "cancelled".
    m_host->showPlatformProgress([this] {
        if (m_build) {
            m_build->stop(tr("cancelled"));
        }
    });
    m_host->setPlatformProgress(2, tr("Generate code."));
    m_host->showCleanOutput();
    m_host->setPlatformProgress(3, upload ? tr("building and updating") : tr("building..."));

    // Example: id "nucleo" with upload gives "run -e nucleo -t upload".
    QStringList arguments = {QStringLiteral("run"), QStringLiteral("-e"), id};
    if (upload) {
        arguments << QStringLiteral("-t") << QStringLiteral("upload");
    }
    // startRun fills m_build before the start, so isBuilding is true at once.
    startRun(arguments, folder, buildLimitMs, m_build, &PlatformCommands::buildDone);
}

void PlatformCommands::buildDone(bool ok, const QString& reason)
{
    // The slot is cleared first, so isBuilding is already false when the host is told the result.
    m_build = nullptr;
    m_host->closePlatformProgress();
    if (ok) {
        m_host->logImportant(tr("Build finished."));
    } else {
        m_host->logError(tr("Build failed: %1").arg(reason));
    }
}

void PlatformCommands::genProjectIni(Project* project)
{
    // A running init or install blocks both a new init and a new install.
    if (!project || isCreating() || isInstalling()) {
        return;
    }
    const QString platform = boardPlatform(project->board);
    const QString id = boardId(project->board);
    // Both board fields and a saved project file are needed; without them nothing happens.
    if (platform.isEmpty() || id.isEmpty() || m_host->projectFile().isEmpty()) {
        return;
    }
    if (!trusted()) {
        return;
    }
    const QString folder = preparePlatformFolder(project);
    // A platform the host already lists is initialised; any other platform is installed instead,
    // and no init runs.
    if (m_host->platformNames().contains(platform)) {
        // The old ini is removed so that the init writes it anew.
        QFile::remove(folder + QStringLiteral("/platformio.ini"));
        QStringList arguments = {QStringLiteral("init"), QStringLiteral("--ide"),
                                 QStringLiteral("atom"), QStringLiteral("--board"), id};
        if (!project->projectsetting.isEmpty()) {
            // Items are comma-separated, and each one with '=' becomes one -O option. Example:
            // "a=1,,b" gives only "-O a=1".
            for (const QString& item : project->projectsetting.split(QLatin1Char(','))) {
                if (!item.isEmpty() && item.contains(QLatin1Char('='))) {
                    arguments << QStringLiteral("-O") << item;
                }
            }
        }
        m_host->showOutput();
        startRun(arguments, folder, initLimitMs, m_ini, &PlatformCommands::iniDone);
        return;
    }
    m_host->showOutput();
    // The install runs with no working folder and fills m_install.
    startRun({QStringLiteral("platform"), QStringLiteral("install"), platform}, QString(),
             installLimitMs, m_install, &PlatformCommands::installDone);
}

void PlatformCommands::iniDone(bool ok, const QString& reason)
{
    m_ini = nullptr;
    if (!ok) {
        m_host->logError(reason);
    }
    m_host->sbMessage(
        ok ? QStringLiteral("create project ok") : QStringLiteral("create project error"), 1000);
}

void PlatformCommands::installDone(bool ok, const QString& reason)
{
    m_install = nullptr;
    if (!ok) {
        m_host->logError(reason);
    }
    // The install reports with the same status texts as the init.
    m_host->sbMessage(
        ok ? QStringLiteral("create project ok") : QStringLiteral("create project error"), 1000);
    // One list query per install, whatever its end: the list says what is there.
    m_host->updatePlatform();
}

void PlatformCommands::explorehex(Project* project)
{
    if (!project) {
        return;
    }
    // Unlike preparePlatformFolder, this only names the folder and does not create it.
    if (project->platformFolder.isEmpty() && !m_host->projectFile().isEmpty()) {
        project->platformFolder = platformFolderName(m_host->projectFile());
    }
    if (project->platformFolder.isEmpty()) {
        m_host->sbMessage(tr("waiting for loading the setting."), 3000);
        return;
    }
    const QString folder = buildFolder().absoluteFilePath(project->platformFolder);
    // The folder is opened only if it already exists; otherwise nothing happens.
    if (QFileInfo(folder).isDir()) {
        m_host->openDesktop(QUrl::fromLocalFile(folder));
    }
}
