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
#include "shell/commands/foldertrust.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"

#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

namespace {

constexpr int kStatusMs = 2000;

} // namespace

FileCommands::FileCommands(MainWindow* window) : QObject(window), m_window(window) {}

FileCommands::~FileCommands() = default;

void FileCommands::fileNew()
{
    MainWindow* w = m_window;
    if (w->project) {
        if (w->control) {
            w->control->newWindowEx();
        }
        return;
    }
    auto* created = new Project(w);
    w->machineManager->newProject(created);
    w->takeProject(created);
    w->fileIO->forgetFileName();
    w->sbMessage(created->currentMachine->name + QLatin1Char(' ') + tr("created."), kStatusMs);
    w->setMode(0);
    w->resetCanvas();
    w->scrollView->updateBackground();
    w->repaintViewport();
    w->updateAll();
    // The canvas is laid out anew for the new machine at the zoom it has: a
    // step out and back in would change the zoom when it sits at a limit.
    w->scrollView->resizeCanvas();
    w->updateAll();
}

void FileCommands::fileOpen()
{
    fileOpenRecent(QString());
}

void FileCommands::fileOpenRecent(const QString& name)
{
    MainWindow* w = m_window;
    if (w->project) {
        if (w->control) {
            w->control->newWindow(name);
        }
        return;
    }
    Project* opened = w->fileIO->openProject(name);
    if (opened) {
        takeIn(opened);
        return;
    }
    if (name.isNull()) {
        // A cancelled dialog leaves no name and ends without a word.
        if (!w->fileIO->fileName().isNull()) {
            openFailed(w->fileIO->fileName());
        }
        return;
    }
    openFailed(name);
    if (w->control) {
        w->control->removeRecentFile(name);
        w->fileIO->saveMru(w->control->recentFiles);
    }
}

void FileCommands::refreshMRU(QMenu* menu)
{
    menu->clear();
    QStringList shown;
    m_window->fileIO->loadMru(shown);
    for (const QString& path : std::as_const(shown)) {
        QAction* entry = menu->addAction(path);
        connect(entry, &QAction::triggered, m_window, [this, path] { fileOpenRecent(path); });
    }
}

bool FileCommands::fileSave()
{
    MainWindow* w = m_window;
    if (!w->project) {
        return false;
    }
    if (w->codeViewShown) {
        w->codeEditor->readBack();
    }
    const QString before = w->fileIO->fileName();
    w->setWaitCursor();
    const bool saved = w->fileIO->save(w->project);
    if (saved) {
        // Only a project that had no file of its own moves in the list.
        written(before.isEmpty() || before != w->fileIO->fileName());
    }
    w->checkMachineFramework();
    w->updateAll();
    w->setPreviousCursor();
    return saved;
}

bool FileCommands::fileSaveAs()
{
    MainWindow* w = m_window;
    if (!w->project) {
        return false;
    }
    w->setWaitCursor();
    const bool saved = w->fileIO->saveAs(w->project);
    if (saved) {
        written(true);
    }
    w->updateAll();
    w->setPreviousCursor();
    return saved;
}

bool FileCommands::fileClose()
{
    MainWindow* w = m_window;
    if (!w->project || !askSave()) {
        return false;
    }
    removeWorkFolder(w->project);
    // The lists go while their objects still live.
    if (Selection* selection = w->canvasSelection()) {
        selection->deselectAll(w->project->currentMachine);
    }
    w->closeProject();
    w->scrollView->drawArea()->resetState();
    w->scrollView->updateBackground();
    w->repaintViewport();
    w->setMode(0);
    w->sbMessage(FileIO::statusText(FileIO::StatusWord::Closed, w->fileIO->fileName()), kStatusMs);
    w->updateAll();
    return true;
}

void FileCommands::taskSave()
{
    MainWindow* w = m_window;
    if (!w->project || !askSave()) {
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
    if (w->fileIO->saveTask(w->project, driver)) {
        w->sbMessage(FileIO::taskSavedText(driver), kStatusMs);
    }
    w->updateAll();
    w->setPreviousCursor();
}

bool FileCommands::askSave()
{
    MainWindow* w = m_window;
    if (!w->project || !w->project->changed) {
        return true;
    }
    switch (DialogRunner::exec(w->saveQuestionBox)) {
    case QMessageBox::Yes:
        return w->fileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void FileCommands::filterSelection()
{
    Selection* selection = m_window->canvasSelection();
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
    MainWindow* w = m_window;
    w->sbMessage(FileIO::statusText(FileIO::StatusWord::Loaded, w->fileIO->fileName()), kStatusMs);
    w->takeProject(project);
    project->undoLog->clear();
    project->currentMachine = project->zarnMachine;
    loadBoardProject();
    w->updateAll();
    w->scrollView->updateBackground();
    w->scrollView->drawArea()->resetState();
    w->scrollView->resizeCanvas();
    if (w->canvasMode == 5) {
        if (w->simulator->startSimulation(project->currentMachine)) {
            w->traceCommands->showSwitch();
        } else {
            w->setMode(0);
        }
    } else {
        w->repaintViewport();
    }
    addRecent(w->fileIO->fileName());
}

void FileCommands::loadBoardProject()
{
    MainWindow* w = m_window;
    const QString folder = QFileInfo(w->fileIO->fileName()).absolutePath();
    const bool allowed = FolderTrust::allowOnOpen(folder, w);
    w->boardCommands->stm32Load(w->project, allowed);
    if (!allowed && FolderTrust::holdsMakeFile(folder)) {
        w->sbMessage(FolderTrust::notTrustedText(), 0);
    }
}

void FileCommands::written(bool toRecent)
{
    MainWindow* w = m_window;
    w->sbMessage(FileIO::statusText(FileIO::StatusWord::Saved, w->fileIO->fileName()), kStatusMs);
    w->project->undoLog->clear();
    if (toRecent) {
        addRecent(w->fileIO->fileName());
    }
}

void FileCommands::openFailed(const QString& shownPath)
{
    MainWindow* w = m_window;
    QString text = tr("File %1 could not be opened").arg(shownPath);
    const FileIO::ReadError& reason = w->fileIO->lastError();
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
    w->statusBar()->clearMessage();
}

void FileCommands::addRecent(const QString& path)
{
    MainControl* control = m_window->control;
    if (!control || path.isEmpty()) {
        return;
    }
    control->addRecentFile(path);
    m_window->fileIO->saveMru(control->recentFiles);
}
