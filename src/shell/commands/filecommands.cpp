#include "shell/commands/filecommands.h"

#include "diagram/drawarea.h"
#include "diagram/machinemanager.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "files/fileio.h"
#include "files/folders.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "services/boardcommands.h"
#include "services/codeeditor.h"
#include "services/tracedisplay.h"
#include "shell/commands/filecommandhost.h"
#include "shell/commands/foldertrust.h"
#include "shell/frame/askingwindow.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

namespace {

constexpr int kStatusMs = 2000;

QString laterFileText(const QString& path)
{
    return FileCommands::tr("File %1 comes from a newer version of Corvane. Saving it here drops "
                            "what this version cannot read.")
        .arg(QFileInfo(path).fileName());
}

// The objects of the shown machine that a command acts on, taken before it
// asks the save question.
struct Chosen
{
    Machine* machine = nullptr;
    QList<GState*> states;
    QList<GTransition*> transitions;
};

Chosen chosenObjects(const Selection* selection, Machine* shown)
{
    Chosen chosen;
    if (!selection) {
        return chosen;
    }
    chosen.machine = shown;
    for (GState* state : selection->selectedStates()) {
        if (state && state->selected) {
            chosen.states.append(state);
        }
    }
    for (GTransition* transition : selection->selectedTransitions()) {
        if (transition && transition->selected) {
            chosen.transitions.append(transition);
        }
    }
    return chosen;
}

// The chosen objects become the shown machine's selection again; what the
// save's read-back of the code view removed stays out.
void chooseAgain(Selection* selection, Machine* shown, const Chosen& chosen)
{
    if (!selection || !shown || shown != chosen.machine) {
        return;
    }
    selection->deselectAll(shown);
    for (GState* state : chosen.states) {
        if (!state->deleted) {
            selection->selectState(state, true);
        }
    }
    for (GTransition* transition : chosen.transitions) {
        if (!transition->deleted) {
            selection->selectTransition(transition, true);
        }
    }
}

} // namespace

FileCommands::FileCommands(FileCommandHost& host, QObject* parent) : QObject(parent), m_host(host)
{
}

FileCommands::~FileCommands() = default;

void FileCommands::fileNew()
{
    FileCommandHost* w = &m_host;
    if (w->commandProject()) {
        w->newProjectElsewhere();
        return;
    }
    auto* created = new Project();
    w->commandMachineManager()->newProject(created);
    w->takeProject(created);
    w->canvasFileIO()->forgetFileName();
    w->sbMessage(created->currentMachine->name + QLatin1Char(' ') + tr("created."), kStatusMs);
    w->selectMode();
    w->resetCanvas();
    w->canvasView()->updateBackground();
    w->repaintViewport();
    // The canvas is laid out anew for the new machine at the zoom it has: a
    // step out and back in would change the zoom when it sits at a limit.
    w->canvasView()->resizeCanvas();
    w->updateAll();
}

void FileCommands::fileOpen()
{
    fileOpenRecent(QString());
}

void FileCommands::fileOpenRecent(const QString& name)
{
    FileCommandHost* w = &m_host;
    if (w->commandProject()) {
        w->openProjectElsewhere(name);
        return;
    }
    Project* opened = w->canvasFileIO()->openProject(name);
    if (opened) {
        takeIn(opened);
        return;
    }
    if (name.isNull()) {
        // A cancelled dialog leaves no name and ends without a word.
        if (!w->canvasFileIO()->fileName().isNull()) {
            openFailed(w->canvasFileIO()->fileName());
        }
        return;
    }
    openFailed(name);
    w->removeRecentFile(name);
}

void FileCommands::refreshMRU(QMenu* menu)
{
    menu->clear();
    QStringList shown;
    m_host.canvasFileIO()->loadMru(shown);
    for (const QString& path : std::as_const(shown)) {
        QAction* entry = menu->addAction(path);
        connect(entry, &QAction::triggered, this, [this, path] {
            // The entry is this window's: its boxes open over it.
            AskingWindow asking(m_host.dialogParent());
            fileOpenRecent(path);
        });
    }
}

bool FileCommands::fileSave()
{
    FileCommandHost* w = &m_host;
    if (!w->commandProject()) {
        return false;
    }
    w->readBackCode();
    const QString before = w->canvasFileIO()->fileName();
    // A No is a cancelled save, as a cancelled file dialog is.
    const bool mayWrite = laterFileMayGo();
    w->setWaitCursor();
    const bool saved = mayWrite && w->canvasFileIO()->save(w->commandProject());
    if (saved) {
        // Only a project that had no file of its own moves in the list.
        written(before.isEmpty() || before != w->canvasFileIO()->fileName());
        followBoardFolder(before);
    }
    w->checkMachineFramework();
    w->updateAll();
    w->setPreviousCursor();
    return saved;
}

bool FileCommands::fileSaveAs()
{
    FileCommandHost* w = &m_host;
    if (!w->commandProject()) {
        return false;
    }
    w->setWaitCursor();
    const QString before = w->canvasFileIO()->fileName();
    const bool saved = w->canvasFileIO()->saveAs(w->commandProject());
    if (saved) {
        written(true);
        followBoardFolder(before);
    }
    w->updateAll();
    w->setPreviousCursor();
    return saved;
}

bool FileCommands::fileClose()
{
    FileCommandHost* w = &m_host;
    if (!w->commandProject()) {
        return false;
    }
    // The typed text must be in the task before the question covers it.
    w->leaveCodeView();
    if (!askSave()) {
        return false;
    }
    removeWorkFolder(w->commandProject());
    // The lists go while their objects still live.
    if (Selection* selection = w->canvasSelection()) {
        selection->deselectAll(w->commandProject()->currentMachine);
    }
    w->closeProject();
    w->clearProjectViews();
    w->canvasView()->drawArea()->resetState();
    w->canvasView()->updateBackground();
    w->repaintViewport();
    w->selectMode();
    w->sbMessage(FileIO::statusText(FileIO::StatusWord::Closed, w->canvasFileIO()->fileName()),
                 kStatusMs);
    w->updateAll();
    return true;
}

void FileCommands::taskSave()
{
    FileCommandHost* w = &m_host;
    if (!w->commandProject() || !askSave()) {
        return;
    }
    filterSelection();
    Selection* selection = w->canvasSelection();
    if (!selection) {
        return;
    }
    bool driver = false;
    bool anyBox = false;
    for (const GState* box : selection->selectedStates()) {
        if (box && box->selected) {
            anyBox = true;
            driver = driver || box->finalstate;
        }
    }
    if (!anyBox) {
        return;
    }
    w->setWaitCursor();
    if (w->canvasFileIO()->saveTask(w->commandProject(), driver)) {
        w->sbMessage(FileIO::taskSavedText(driver), kStatusMs);
    }
    w->updateAll();
    w->setPreviousCursor();
}

bool FileCommands::askSave()
{
    FileCommandHost* w = &m_host;
    if (!w->commandProject() || !w->commandProject()->changed) {
        return true;
    }
    // The save marks the boxes of another series by selecting them; the
    // command that asked goes on with the objects the user had chosen.
    Machine* shown = w->commandProject()->currentMachine;
    const Chosen chosen = chosenObjects(w->canvasSelection(), shown);
    QMessageBox* question = w->saveQuestion();
    // The box is kept between questions and would otherwise preselect the
    // button pressed last time: Enter after an earlier No would throw the
    // edits away.
    question->setDefaultButton(QMessageBox::Yes);
    switch (DialogRunner::exec(question)) {
    case QMessageBox::Yes: {
        const bool saved = fileSave();
        chooseAgain(w->canvasSelection(), w->commandProject()->currentMachine, chosen);
        return saved;
    }
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void FileCommands::filterSelection()
{
    Selection* selection = m_host.canvasSelection();
    if (!selection) {
        return;
    }
    const QList<GState*>& states = selection->selectedStates();
    for (GTransition* transition : selection->selectedTransitions()) {
        if (!transition) {
            continue;
        }
        const GState* start = transition->startState();
        const GState* end = transition->endState();
        if (!start || !end || !states.contains(start) || !states.contains(end)) {
            transition->selected = false;
        }
    }
}

void FileCommands::removeWorkFolder(const Project* project)
{
    if (!project || project->workFolderName.isEmpty()) {
        return;
    }
    // removeFolder deletes nothing outside the build folder, so a name such
    // as "../x" costs nothing.
    const QString folder =
        buildFolder().absolutePath() + QLatin1Char('/') + project->workFolderName;
    if (QFileInfo::exists(folder)) {
        removeFolder(folder);
    }
}

void FileCommands::takeIn(Project* project)
{
    FileCommandHost* w = &m_host;
    w->sbMessage(FileIO::statusText(FileIO::StatusWord::Loaded, w->canvasFileIO()->fileName()),
                 kStatusMs);
    w->takeProject(project);
    project->undoLog->clear();
    project->currentMachine = project->zarnMachine;
    loadBoardProject();
    if (w->canvasFileIO()->fileFromLaterVersion()) {
        const QString notice = laterFileText(w->canvasFileIO()->fileName());
        w->logLine(notice);
        // The board load that follows writes its own status words over the status bar.
        w->showOutput();
        w->sbMessage(notice, 0);
    }
    w->updateAll();
    w->canvasView()->updateBackground();
    w->canvasView()->drawArea()->resetState();
    w->canvasView()->resizeCanvas();
    if (w->sessionRunning()) {
        if (w->traceDisplay()->startSimulation(project->currentMachine)) {
            w->traceSessionRestarted();
        } else {
            w->selectMode();
        }
    } else {
        w->repaintViewport();
    }
    addRecent(w->canvasFileIO()->fileName());
}

void FileCommands::loadBoardProject()
{
    FileCommandHost* w = &m_host;
    const QString folder = QFileInfo(w->canvasFileIO()->fileName()).absolutePath();
    const bool allowed = FolderTrust::allowOnOpen(folder, w->dialogParent());
    w->commandBoardCommands()->stm32Load(w->commandProject(), allowed);
    if (!allowed && FolderTrust::holdsMakeFile(folder)) {
        w->sbMessage(FolderTrust::notTrustedText(), 0);
    }
}

void FileCommands::followBoardFolder(const QString& before)
{
    // The board project is the one beside the project file: a file that moved
    // to another folder takes in the board project there, asking that
    // folder's trust as an opened project does. What the folder left behind
    // offered goes first, or the docks would import from it.
    const QString after = m_host.canvasFileIO()->fileName();
    if (before.isEmpty() || QFileInfo(before).absolutePath() != QFileInfo(after).absolutePath()) {
        m_host.forgetBoardLibraries();
        loadBoardProject();
    }
}

void FileCommands::written(bool toRecent)
{
    FileCommandHost* w = &m_host;
    w->sbMessage(FileIO::statusText(FileIO::StatusWord::Saved, w->canvasFileIO()->fileName()),
                 kStatusMs);
    w->commandProject()->undoLog->clear();
    if (toRecent) {
        addRecent(w->canvasFileIO()->fileName());
    }
}

bool FileCommands::laterFileMayGo()
{
    FileIO* io = m_host.canvasFileIO();
    if (!io->fileFromLaterVersion()) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Corvane"),
                    laterFileText(io->fileName()) + QLatin1Char('\n') +
                        tr("Save over it anyway? Save As can write the project to another file."),
                    QMessageBox::Yes | QMessageBox::No, m_host.dialogParent());
    box.button(QMessageBox::Yes)->setText(tr("Yes"));
    box.button(QMessageBox::No)->setText(tr("No"));
    // What is dropped cannot be had back: Enter and Escape both say No.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return DialogRunner::exec(&box) == QMessageBox::Yes;
}

void FileCommands::openFailed(const QString& shownPath)
{
    FileCommandHost* w = &m_host;
    QString text = tr("File %1 could not be opened").arg(shownPath);
    const FileIO::ReadError& reason = w->canvasFileIO()->lastError();
    if (!reason.message.isEmpty()) {
        text += QLatin1Char('\n');
        if (reason.line > 0) {
            text += tr("Line %1, column %2: %3")
                        .arg(reason.line)
                        .arg(reason.column)
                        .arg(reason.message);
        } else {
            text += reason.message;
        }
    }
    informationMessage(text);
    w->clearStatusMessage();
}

void FileCommands::addRecent(const QString& path)
{
    if (!path.isEmpty()) {
        m_host.addRecentFile(path);
    }
}
