/*
 * Carries out a window's STM32 commands. Load takes in the board project, rewrites the make file
 * and main source, and runs make's header target; HeaderFlags then turns that target's printed
 * output into files. Build renumbers and saves, checks tasks and folder, writes the generated
 * sources, rewrites again with the source list, and runs make on .rule. Both runs go through
 * startMake into the single m_run slot, so isBusy refuses a second one. Each run ends in
 * headerDone or buildDone, which clear the slot first. The PlatformIO and Arduino commands are
 * passed on to PlatformCommands and ArduinoTools.
 */
#include "firmware/stm32commands.h"

#include "codegen/sourcewriter.h"
#include "firmware/arduinotools.h"
#include "firmware/boardproject.h"
#include "firmware/buildlog.h"
#include "firmware/headerflags.h"
#include "firmware/mainsourcerewrite.h"
#include "firmware/makefilerewrite.h"
#include "firmware/platformcommands.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "process/toolrun.h"
#include "services/boardhost.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Shared by every window for the program's run: the build's progress bar steps 3..8.
quint8 progressCounter = 0;

// The one environment entry of every make run; LC_ALL keeps tool messages in the C locale's
// wording whatever the user's locale is.
const char makeLanguage[] = "LC_ALL=C.UTF-8";

} // namespace

// The platform commands are a QObject child of this object and go with it.
Stm32Commands::Stm32Commands(QObject* parent, BoardHost* host, ServiceHost*)
    : BoardCommands(parent), m_host(host), m_platform(new PlatformCommands(this, host))
{
}

// Delegates with the raw pointer first; the unique_ptr still holds the host until the body moves
// it into m_ownedHost, so both name the same object.
Stm32Commands::Stm32Commands(QObject* parent, std::unique_ptr<BoardHost> host,
                             ServiceHost* serviceHost)
    : Stm32Commands(parent, host.get(), serviceHost)
{
    m_ownedHost = std::move(host);
}

Stm32Commands::~Stm32Commands()
{
    // Ends a running make by its id; nothing is reported to a window that goes.
    delete m_run;
}

bool Stm32Commands::isBusy() const
{
    // m_run is a QPointer, so a run that has been deleted reads as null and as not busy.
    return m_run && m_run->isRunning();
}

QByteArray Stm32Commands::sourceText(const Project* project)
{
    // Example: live states with codes 2 and 5 give "C_SOURCES += corvane/m2.c corvane/m5.c
    // corvane/task.c"; a null project, or one without a task machine, gives only the task.c entry.
    QByteArray text = "C_SOURCES +=";
    if (project && project->zarnMachine) {
        for (const GState* node : project->zarnMachine->states) {
            if (node && !node->deleted) {
                // Null and deleted entries are skipped; each live state adds m<code>.c in list
                // order.
                text += " corvane/m" + QByteArray::number(node->code) + ".c";
            }
        }
    }
    return text + " corvane/task.c";
}

void Stm32Commands::refuse(const QString& text)
{
    // The box may be dismissed unread: the log keeps the reason.
    m_host->logError(text);
    m_host->warningMessage(text);
}

bool Stm32Commands::findTools(QString* make, QString* armFolder)
{
    const ToolPaths paths = m_host->toolPaths();
    const QString missing = tr("Cannot find %1 (looked in %2 and on the search path).");
    *make = paths.make();
    // Stops at the first missing tool, so armFolder is left untouched when make is missing; the
    // log names the tool and the program's own place that was searched.
    if (make->isEmpty()) {
        m_host->logError(
            missing.arg(QStringLiteral("make"), QDir::toNativeSeparators(paths.ownMakePath())));
        return false;
    }
    *armFolder = paths.armFolder();
    if (armFolder->isEmpty()) {
        m_host->logError(missing.arg(QStringLiteral("arm-none-eabi-gcc"),
                                     QDir::toNativeSeparators(paths.ownArmFolder())));
        return false;
    }
    return true;
}

void Stm32Commands::stm32Load(Project* project, bool makeAllowed)
{
    if (!project) {
        return;
    }
    // A header run or build already holds m_run, and the slot keeps only one make.
    if (isBusy()) {
        refuse(tr("waiting for loading!"));
        return;
    }
    const BoardProject::Result taken = BoardProject::take(project, m_host->projectFile());
    const QString takenText = BoardProject::takenText(taken, project);
    // take's text goes to the log even when the load stops below.
    if (!takenText.isEmpty()) {
        m_host->log(takenText);
    }
    if (taken.seriesKnown) {
        m_host->showDrivers(project->framework);
    }
    if (taken.stop != BoardProject::Stop::None) {
        const QString text = BoardProject::message(taken.stop);
        // A stop is shown either in a box, which is also logged through refuse, or only in the
        // status bar, as BoardProject decides.
        if (BoardProject::shownInBox(taken.stop)) {
            refuse(text);
        } else {
            m_host->sbMessage(text, 0);
        }
        return;
    }
    QString make;
    QString armFolder;
    if (!findTools(&make, &armFolder)) {
        return;
    }
    const QString folder = BoardProject::folderOf(project);
    // A load gives no source list, so the make-file rewrite gets empty sources; the build passes
    // sourceText instead.
    if (!rewrite(project, folder, QByteArray(), armFolder)) {
        return;
    }
    // A make file can run any command: the header run waits for the user's trust.
    if (!makeAllowed) {
        return;
    }
    m_folder = folder;
    // Cleared so that output of an earlier header run cannot reach HeaderFlags.
    m_headerOutput.clear();
    startMake(make, armFolder,
              {QStringLiteral("-f"), QStringLiteral(".rule"), QStringLiteral("header")},
              headerLimitMs, false);
}

void Stm32Commands::startMake(const QString& make, const QString& armFolder,
                              const QStringList& arguments, int limitMs, bool build)
{
    // The run is a child of this object, and every connection uses this object as context, so they
    // end with it.
    auto* run = new ToolRun(this);
    m_run = run;
    // A fresh buffer, so a partial last line of an earlier run is not joined to this run's first
    // line.
    m_lines = LineBuffer();
    if (build) {
        connect(run, &ToolRun::output, this, [this](const QByteArray& chunk) {
            showLines(m_lines.feed(chunk));
            // Example: the seventh chunk (counter 6) shows step 3 again. The quint8 wraps after
            // 255, which gives step 6; the next chunk gives step 3.
            m_host->setBuildProgress(progressCounter % 6 + 3);
            ++progressCounter;
        });
        connect(run, &ToolRun::done, this,
                [this](bool ok, int, const QString& reason) { buildDone(ok, reason); });
    } else {
        // The header run's output is kept whole, because HeaderFlags reads it only after make
        // ends.
        connect(run, &ToolRun::output, this,
                [this](const QByteArray& chunk) { m_headerOutput += chunk; });
        connect(run, &ToolRun::done, this,
                [this](bool ok, int, const QString& reason) { headerDone(ok, reason); });
    }
    ToolRun::Request request;
    request.program = make;
    request.arguments = arguments;
    request.workingFolder = m_folder;
    request.paths = {armFolder};
    request.environment = {QLatin1String(makeLanguage)};
    request.limitMs = limitMs;
    request.name = QStringLiteral("make");
    qCDebug(lcFirmware) << "make" << request.arguments << "in" << m_folder;
    run->start(request);
}

bool Stm32Commands::rewrite(Project* project, const QString& folder, const QByteArray& sources,
                            const QString& armFolder, QString* ruleNote)
{
    QStringList taskFiles;
    const QString ruleFailure =
        MakefileRewrite::write(folder, sources, armFolder, &taskFiles, ruleNote);
    // An empty text means the make file was written; taskFiles and ruleNote are filled by the
    // rewrite.
    if (!ruleFailure.isEmpty()) {
        m_host->logError(ruleFailure);
        return false;
    }
    for (const QString& task : taskFiles) {
        // Each task file is offered under its file name with ".task" removed; remove takes out
        // every occurrence, so "a.task.task" is offered as "a".
        m_host->offerTask(QFileInfo(task).fileName().remove(QStringLiteral(".task")), task);
    }
    const MainSourceRewrite::Outcome main = MainSourceRewrite::write(folder, project->debug);
    // A warning shows message 18 but does not stop the load or build; only a nonzero error does.
    if (main.warned) {
        refuse(MainSourceRewrite::message(18));
    }
    if (main.error != 0) {
        if (!main.writeFailure.isEmpty()) {
            m_host->logError(main.writeFailure);
        }
        refuse(MainSourceRewrite::message(main.error));
        return false;
    }
    // The header text is stored on the project only after both rewrites succeeded.
    project->headerText = QString::fromUtf8(main.headerText);
    return true;
}

void Stm32Commands::headerDone(bool ok, const QString& reason)
{
    if (m_run) {
        // Deleted later, not here, because this runs from the run's own done signal.
        m_run->deleteLater();
        m_run = nullptr;
    }
    // Copied and cleared first, so the buffer is empty for the next header run whatever the
    // outcome.
    const QByteArray printed = m_headerOutput;
    m_headerOutput.clear();
    if (!ok) {
        LineBuffer lines;
        // On failure the whole output is split into lines at once; the flush adds a last line that
        // had no newline.
        showLines(lines.feed(printed) + lines.flush());
        m_host->sbMessage(tr("Load Cube failed: %1").arg(reason), 0);
        return;
    }
    // The printed output is parsed against the folder and the result written there; a nonempty
    // text is the failure.
    const QString failure = HeaderFlags(printed, m_folder).write(m_folder);
    if (!failure.isEmpty()) {
        m_host->logError(failure);
        m_host->sbMessage(tr("Load Cube failed: %1").arg(failure), 0);
        return;
    }
    m_host->sbMessage(tr("Load Cube ok."), 3000);
}

void Stm32Commands::stm32Build(Project* project)
{
    if (!project) {
        return;
    }
    // Numbered before the save, so that the build itself leaves the project as it found it.
    SourceWriter::renumberNodes(project);
    // A project without a file has no folder to build in: it is saved first. A save into
    // another folder takes that folder in as opening does, its header run included; the
    // build then waits for it like any other (Error 0).
    if ((m_host->projectFile().isEmpty() || project->changed) && !m_host->fileSave()) {
        return;
    }
    if (isBusy()) {
        refuse(tr("Error %1: Waiting for loading!").arg(0));
        return;
    }
    Machine* zarn = project->zarnMachine;
    bool anyTask = false;
    if (zarn) {
        for (GState* node : zarn->states) {
            if (!node || node->deleted) {
                continue;
            }
            anyTask = true;
            // The task machine is found by the state's place in the list, deleted entries counted.
            const int index = zarn->states.indexOf(node);
            Machine* task = project->machineAt(index);
            if (task && task->dirty) {
                // arg fills the lowest number first: for a task named Blink the text reads "Error
                // 1: Have error for task: Blink!".
                refuse(tr("Error %2: Have error for task: %1!").arg(node->name).arg(1));
                m_host->selectTaskNode(node);
                return;
            }
        }
    }
    // Reached when the machine is null or holds only null or deleted states.
    if (!anyTask) {
        refuse(tr("Error %1: at least 1 task for the project!").arg(2));
        return;
    }
    if (!m_host->checkMachineFramework()) {
        refuse(tr("The driver should be series %1").arg(project->framework));
        return;
    }
    // The board project is the one beside the project file now, wherever the
    // file was opened from or saved to before.
    project->boardProjectFile =
        BoardProject::firstIoc(QFileInfo(m_host->projectFile()).absolutePath());
    if (project->boardProjectFile.isEmpty() || !QFileInfo(project->boardProjectFile).isFile()) {
        refuse(tr("Error %1: Not set cube project").arg(6));
        return;
    }
    const QString folder = BoardProject::folderOf(project);
    if (!QFileInfo(folder + QStringLiteral("/Makefile")).isFile()) {
        refuse(tr("Error %1: do not find toolchains makefile file").arg(5));
        return;
    }
    QString make;
    QString armFolder;
    if (!findTools(&make, &armFolder)) {
        return;
    }
    const QStringList failures = SourceWriter(project).genSourceFilesOnly(m_host->projectFile());
    if (!failures.isEmpty()) {
        // Every failure of source writing is logged, and the build stops before any rewrite.
        for (const QString& failure : failures) {
            m_host->logError(failure);
        }
        return;
    }
    QString ruleNote;
    if (!rewrite(project, folder, sourceText(project), armFolder, &ruleNote)) {
        return;
    }
    // A make file can run any command: make runs only where the user trusts the folder.
    if (!m_host->trustMakeFolder(folder)) {
        return;
    }

    m_folder = folder;
    // The cancel action stops whatever make m_run holds when pressed; with none running it does
    // nothing.
    m_host->showBuildProgress([this] {
        if (m_run) {
            m_run->stop(tr("cancelled"));
        }
    });
    m_host->showCleanOutput();
    if (!ruleNote.isEmpty()) {
        m_host->log(ruleNote);
    }
    // No target is named, so make runs .rule's default target.
    startMake(make, armFolder, {QStringLiteral("-f"), QStringLiteral(".rule")}, buildLimitMs, true);
}

void Stm32Commands::showLines(const QList<QByteArray>& lines)
{
    for (const QByteArray& bytes : lines) {
        const QString line = QString::fromUtf8(bytes);
        // Each line goes to the log at the level its kind gives, warnings as important.
        switch (m_classifier.classify(line)) {
        case OutputClassifier::Kind::Error:
            m_host->logError(line);
            break;
        case OutputClassifier::Kind::Warning:
            m_host->logImportant(line);
            break;
        case OutputClassifier::Kind::Plain:
            m_host->log(line);
            break;
        }
    }
}

void Stm32Commands::buildDone(bool ok, const QString& reason)
{
    if (m_run) {
        m_run->deleteLater();
        m_run = nullptr;
    }
    // A last line without a newline is flushed and shown before the progress closes and the result
    // is logged.
    showLines(m_lines.flush());
    m_host->closeBuildProgress();
    if (ok) {
        m_host->logImportant(tr("Build finished."));
    } else {
        m_host->logError(tr("Build failed: %1").arg(reason));
    }
}

void Stm32Commands::stm32Cube(Project* project)
{
    const QString file = m_host->projectFile();
    // Nothing happens without a project file that exists on disk.
    if (!project || file.isEmpty() || !QFileInfo(file).isFile()) {
        return;
    }
    const QString ioc = BoardProject::firstIoc(QFileInfo(file).absolutePath());
    // With no board project in the folder, nothing is opened and nothing is shown.
    if (!ioc.isEmpty()) {
        m_host->openDesktop(QUrl::fromLocalFile(ioc));
    }
}

void Stm32Commands::stm32Explore(Project* project)
{
    if (!project) {
        return;
    }
    // An empty path means no load has set it; a set path that names no file opens nothing.
    if (project->boardProjectFile.isEmpty()) {
        m_host->sbMessage(tr("waiting for loading the setting."), 3000);
    } else if (QFileInfo(project->boardProjectFile).isFile()) {
        m_host->openDesktop(QUrl::fromLocalFile(BoardProject::folderOf(project)));
    }
}

void Stm32Commands::platformBuild(Project* project, bool upload)
{
    // The three PlatformIO commands go unchanged to the one PlatformCommands this object holds.
    m_platform->build(project, upload);
}

void Stm32Commands::genProjectIni(Project* project)
{
    m_platform->genProjectIni(project);
}

void Stm32Commands::explorehex(Project* project)
{
    m_platform->explorehex(project);
}

void Stm32Commands::arduinoUrl()
{
    // A new ArduinoTools is made for each call, with this window's host.
    ArduinoTools(m_host).arduinoUrl();
}
