/*
 * Carries out the window's source generation commands through SourceCommandHost.
 * genSourceFilesOnly and fileExportCode hand the project to SourceWriter. The export first checks
 * each live task box and refuses when a box's task is flagged dirty or when no box is live. It
 * then asks for a folder, starting from the last export folder shared by every instance.
 * generateCpp makes an arduino generator once per instance and logs its warnings and error.
 * machineCorrectCodes renumbers the shown code machine's states and marks the project changed only
 * when a code moved.
 */
#include "shell/commands/sourcecommands.h"

#include "codegen/codegen.h"
#include "codegen/createcodegen.h"
#include "codegen/sourcewriter.h"
#include "files/fileio.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "shell/commands/sourcecommandhost.h"

#include <QDir>

namespace {

// A function-local static: one folder for the whole process, shared by every SourceCommands and
// made on first use.
QString& sharedExportFolder()
{
    static QString folder;
    return folder;
}

} // namespace

SourceCommands::SourceCommands(SourceCommandHost* host, QObject* parent)
    : QObject(parent), m_host(host)
{
}

QString SourceCommands::exportFolder()
{
    return sharedExportFolder();
}

void SourceCommands::genSourceFilesOnly()
{
    Project* project = m_host->commandProject();
    if (!project) {
        return;
    }
    // Each failure line goes to the error log; the caller gets nothing back.
    for (const QString& failure :
         SourceWriter(project).genSourceFilesOnly(m_host->codeProjectFile())) {
        m_host->logError(failure);
    }
}

void SourceCommands::showRefusal(const QString& text, int box)
{
    // Callers have already checked the project and its connection machine; both are used here
    // without a test.
    Project* project = m_host->commandProject();
    warningMessage(text);
    if (Selection* selection = m_host->canvasSelection()) {
        selection->deselectAll(project->zarnMachine);
        if (GState* node = project->zarnMachine->stateAt(box)) {
            selection->selectState(node, true);
        }
    }
    m_host->updateAll();
}

bool SourceCommands::fileExportCode()
{
    Project* project = m_host->commandProject();
    if (!project || !project->zarnMachine) {
        return false;
    }
    Machine* zarn = project->zarnMachine;
    bool live = false;
    // The index pairs the box at position i with the project's task at position i.
    for (int i = 0; i < zarn->states.size(); ++i) {
        const GState* node = zarn->stateAt(i);
        // Null or deleted boxes are skipped: they neither count as live nor get checked.
        if (!node || node->deleted) {
            continue;
        }
        live = true;
        const Machine* task = project->machineAt(i);
        // The first box whose task is dirty stops the export. For example, a dirty task at box 2
        // gives a refusal naming box 2, with box 2 selected.
        if (task && task->dirty) {
            showRefusal(tr("Have error for task: %1!").arg(node->name), i);
            return false;
        }
    }
    if (!live) {
        showRefusal(tr("Must have at least one task!"), -1);
        return false;
    }
    // The first export of the process starts at the working folder.
    const QString start =
        sharedExportFolder().isEmpty() ? QDir::currentPath() : sharedExportFolder();
    const QString folder =
        m_host->canvasFileIO()->askExistingDirectory(tr("Select Code output Directory"), start);
    // A cancelled folder choice leaves the shared folder as it was.
    if (folder.isEmpty()) {
        return false;
    }
    // The folder is stored before writing, so a failed export still remembers it.
    sharedExportFolder() = folder;
    const QStringList failures = SourceWriter(project).genSourceExport(folder);
    if (!failures.isEmpty()) {
        // Success only when every file is there: the list says what is missing.
        warningMessage(failures.join(QLatin1Char('\n')));
        return false;
    }
    m_host->sbMessage(tr("export code sucessful"), 2000);
    // The result of openFolder is not checked: the export counts as done even without a file
    // browser.
    m_host->openFolder(folder);
    return true;
}

void SourceCommands::generateCpp()
{
    Project* project = m_host->commandProject();
    if (!project) {
        return;
    }
    // The generator is made once. The QPointer turns null if the generator is destroyed, and the
    // next call then makes a new one.
    if (!m_codeGen) {
        m_codeGen = createCodeGen(QStringLiteral("arduino"), project);
        if (!m_codeGen) {
            warningMessage(tr("not support this platform"));
            return;
        }
    }
    // A folder that cannot be made is logged, but generation still goes on.
    if (!QDir().mkpath(m_codeGen->sourceFolder())) {
        m_host->logError(tr("create src fold error not created"));
    }
    // UniqueConnection keeps repeated runs from connecting the same slot twice.
    connect(project, &Project::signalDestory, this, &SourceCommands::projectDestory,
            Qt::UniqueConnection);
    const QString error = m_codeGen->generate();
    // What the generator left out is missing from the sketch: the user must read it.
    for (const QString& warning : m_codeGen->warnings()) {
        m_host->logError(warning);
    }
    if (!error.isEmpty()) {
        m_host->logError(error);
    }
}

void SourceCommands::machineICheck()
{
    Project* project = m_host->commandProject();
    Machine* shown = project ? project->codeMachine : nullptr;
    if (!shown) {
        return;
    }
    m_host->setWaitCursor();
    m_host->sbMessage(tr("Checking machine..."), 0);
    shown->runIntegrityCheck(m_host->integrityCheck());
    m_host->sbMessage(tr("Check finished."), 2000);
    m_host->setPreviousCursor();
}

void SourceCommands::machineCorrectCodes()
{
    Project* project = m_host->commandProject();
    Machine* shown = project ? project->codeMachine : nullptr;
    if (!shown) {
        return;
    }
    // The codes are captured by position before renumbering and compared index by index
    // afterwards. For example, codes 1,3 becoming 1,2 marks the project changed, once.
    QList<int> before;
    for (const GState* state : shown->states) {
        before << state->code;
    }
    shown->renumberStates();
    for (int i = 0; i < shown->states.size(); ++i) {
        if (shown->states.at(i)->code != before.at(i)) {
            project->markChanged();
            break;
        }
    }
    // The views are refreshed even when nothing changed.
    m_host->updateAll();
    m_host->repaintViewport();
}
