/*
 * Moves the edited task between the canvas and the code editor. enter regenerates the sources,
 * rebuilds the project's codeFiles map and calls setBlock to load the task named by
 * project->codeMachine. leave calls getBlock, which parses the edited text with ClangParse and
 * applies it to that task, and then showCanvas brings the canvas back. Between these calls the
 * project's codeMachine and codeEdited fields hold which task is shown and whether its text must
 * be read back, while all window state goes through CodeViewHost. The other slots jump to
 * generated functions, run the editor's commands and fill the error and variable lists, whose
 * items jump back to a place.
 */
#include "shell/commands/codeviewcycle.h"

#include "analysis/clangparse.h"
#include "analysis/readback.h"
#include "codegen/generationchecks.h"
#include "codegen/sourcegenerator.h"
#include "codegen/sourcewriter.h"
#include "firmware/boardproject.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/transitioninfo.h"
#include "services/codeeditor.h"
#include "services/debugger.h"
#include "shell/commands/codeviewhost.h"
#include "shell/docks/mytreewidget.h"
#include "shell/frame/maindocks.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// More would bury the log; the first errors are the ones that matter.
constexpr int maxLoggedErrors = 10;

} // namespace

// The host is kept as given and used by almost every method; nothing here deletes it, so it must
// outlive this object.
CodeViewCycle::CodeViewCycle(CodeViewHost* host, QObject* parent) : QObject(parent), m_host(host) {}

// Defined here, where QTemporaryDir is a complete type, so unique_ptr can delete m_scratch; by
// default QTemporaryDir removes its folder as it goes.
CodeViewCycle::~CodeViewCycle() = default;

// Example: code 3 and name Motor give "m3.c -Motor". enter uses it both as the codeFiles key and
// as the tree item to select, so the two always match.
QString CodeViewCycle::sourceItemText(int code, const QString& name)
{
    return QStringLiteral("m%1.c -%2").arg(code).arg(name);
}

// True only with a project, a view other than Connections and the code page flagged shown. Most
// commands return early otherwise, and getBlock treats it as nothing to read back.
bool CodeViewCycle::active() const
{
    return m_host->commandProject() && m_host->canvasViewKind() != ViewKind::Connections &&
           m_host->isCodeViewShown();
}

// Narrower than active in view and looser in project: the States view only, with no project
// needed. It gates the error and variable lists and their jumps.
bool CodeViewCycle::listsActive() const
{
    return m_host->canvasViewKind() == ViewKind::States && m_host->isCodeViewShown();
}

// The folder beside the project file. Without a file it is a temporary directory made on first
// need and remade if invalid, kept while this object lives, so the flags path and the generated
// folder stay the same from call to call.
QString CodeViewCycle::projectFolder() const
{
    const QString file = m_host->codeProjectFile();
    if (!file.isEmpty()) {
        return QFileInfo(file).absolutePath();
    }
    // A project without a file has no folder of its own. The shared temporary folder is
    // no stand-in: any local user may plant a compile-flags file in its root.
    if (!m_scratch || !m_scratch->isValid()) {
        m_scratch = std::make_unique<QTemporaryDir>();
    }
    return m_scratch->path();
}

// Does nothing without a project file, since the writer is given that file; each failure string it
// returns becomes one red log line.
void CodeViewCycle::generate()
{
    Project* project = m_host->commandProject();
    if (!project || m_host->codeProjectFile().isEmpty()) {
        return;
    }
    for (const QString& failure :
         SourceWriter(project).genSourceFilesOnly(m_host->codeProjectFile())) {
        m_host->logError(failure);
    }
}

// With no project or in the connection view it only unchecks the action. Otherwise it leaves or
// enters, then sets the check from the host's flag as enter or leave left it, so the button
// follows the page shown.
void CodeViewCycle::cppAction()
{
    if (!m_host->commandProject() || m_host->canvasViewKind() == ViewKind::Connections) {
        if (QAction* action = m_host->codeViewAction()) {
            action->setChecked(false);
        }
        return;
    }
    if (m_host->isCodeViewShown()) {
        leave();
    } else {
        enter();
    }
    if (QAction* action = m_host->codeViewAction()) {
        action->setChecked(m_host->isCodeViewShown());
    }
}

void CodeViewCycle::enter()
{
    Project* project = m_host->commandProject();
    MainDocks* docks = m_host->viewDocks();
    // Here the editor, setBlock and codeMachine are not touched, and the PC is requested only when
    // gdbState reports "stopped".
    if (m_host->isDebugRunning()) {
        // The source viewer shows where the board stopped; the model is not touched.
        m_host->setCodeViewFlag(true);
        m_host->showCentralPage(2);
        emit entered();
        m_host->updateAll();
        Debugger* debugger = m_host->viewDebugger();
        if (debugger && debugger->gdbState() == QLatin1String("stopped")) {
            debugger->gdbGetPC();
        }
        return;
    }
    CodeEditor* editor = m_host->viewEditor();
    m_host->showCentralPage(1);
    m_host->setCodeViewFlag(true);
    editor->setProject(project, m_host->codeProjectFile());
    // Rebuilt from nothing on each entry: the i-th state of zarnMachine is paired with the i-th
    // machine, the loop stops at the shorter list, and deleted boxes get no entry.
    project->codeFiles.clear();
    Machine* zarn = project->zarnMachine;
    for (int i = 0; zarn && i < zarn->states.size() && i < project->machines.size(); ++i) {
        const GState* box = zarn->stateAt(i);
        if (box && !box->deleted) {
            project->codeFiles.insert(sourceItemText(box->code, box->name),
                                      project->machines.at(i));
        }
    }
    // getBlock reads the same .clang_complete from projectFolder, so without a project file the
    // editor and the read-back share one temporary folder.
    editor->setCompileFlagsPath(projectFolder() + QStringLiteral("/.clang_complete"));
    editor->setIncludeFolders(project->includesetting);
    editor->setReadOnly(false);
    if (docks) {
        docks->sourceFilesDock->show();
        docks->sourceFilesDock->raise();
        docks->varListDock->show();
        docks->findDock->show();
    }
    // After codeEdited is reset, only typing, a code check or a dirty task make the next leave
    // read the text back.
    project->codeMachine = project->currentMachine;
    project->codeEdited = false;
    // setBlock reads codeMachine, so it has to come after the assignment above.
    setBlock();
    // A task that holds its text raw waits for a read-back: its headers or flags may have
    // come since it failed, so the way out reads it again even when nothing is typed.
    const Machine* shown = project->codeMachine;
    if (shown && shown != project->zarnMachine && shown->dirty) {
        project->codeEdited = true;
    }
    emit entered();
    m_host->updateAll();
    // Runs after entered() has let the source trees be rebuilt; the item text is built the same
    // way as the codeFiles key, so the shown task is the one selected.
    const int index = project->indexOfMachine(project->codeMachine);
    const GState* box = zarn && index >= 0 ? zarn->stateAt(index) : nullptr;
    if (box && !box->deleted && docks) {
        docks->sourceFilesTree()->selectItems(sourceItemText(box->code, box->name));
    }
}

// Returns at once when the code page is not shown, so any exit path may call it. codeMachine is
// cleared after a read-back whatever getBlock returns; a text that failed has already been kept
// raw on the task.
void CodeViewCycle::leave()
{
    if (!m_host->isCodeViewShown()) {
        return;
    }
    Project* project = m_host->commandProject();
    // Read back while the code view still counts as shown: a question the read-back asks
    // sits over the text it is about.
    if (project && project->codeMachine && project->codeEdited) {
        getBlock();
        project->codeMachine = nullptr;
    }
    showCanvas();
    m_host->updateAll();
}

// Shared by leave and forgetProject: page 0, the four code docks hidden, the variable list emptied
// when its dock has content, and the flag and the action cleared. Nothing is read back here.
void CodeViewCycle::showCanvas()
{
    m_host->showCentralPage(0);
    if (MainDocks* docks = m_host->viewDocks()) {
        for (QDockWidget* dock :
             {docks->errorDock, docks->sourceFilesDock, docks->varListDock, docks->findDock}) {
            dock->hide();
        }
        if (MainDocks::hasContent(docks->varListDock)) {
            docks->varList()->clear();
        }
    }
    m_host->setCodeViewFlag(false);
    if (QAction* action = m_host->codeViewAction()) {
        action->setChecked(false);
    }
}

void CodeViewCycle::forgetProject()
{
    showCanvas();
    // The editor must neither show the text of a project that is gone nor keep a pointer
    // to it: the next project's first view would start from it. One not made yet has
    // neither, and is not made for this.
    if (CodeEditor* editor = m_host->madeViewEditor()) {
        editor->setProject(nullptr, QString());
        editor->setText(QString());
    }
}

// Regenerates the sources first so the paths given to the editor name current files. The zarn
// machine shows its block as globaltype.h; a dirty task shows its raw block and keeps the old
// path; any other task gets freshly generated code with the path mN.c, e.g. code 3 gives m3.c in
// the generated folder.
void CodeViewCycle::setBlock()
{
    if (!active()) {
        return;
    }
    Project* project = m_host->commandProject();
    CodeEditor* editor = m_host->viewEditor();
    generate();
    Machine* shown = project->codeMachine;
    const QString buildFolder = ClangParse::generatedFolder(projectFolder());
    if (shown && shown == project->zarnMachine) {
        editor->setFilePath(buildFolder + QStringLiteral("/globaltype.h"));
        editor->setText(shown->block);
        return;
    }
    // With no task chosen the editor keeps whatever text it has.
    if (!shown) {
        return;
    }
    if (shown->dirty) {
        editor->setText(shown->block);
        return;
    }
    // Uses the same index pairing as enter; with no box the path stays as it was, but the
    // generated code is still shown.
    const int index = project->indexOfMachine(shown);
    const GState* box =
        project->zarnMachine && index >= 0 ? project->zarnMachine->stateAt(index) : nullptr;
    if (box) {
        editor->setFilePath(buildFolder + QStringLiteral("/m%1.c").arg(box->code));
    }
    editor->setText(SourceGenerator(project).machineCode(shown, true));
}

// True when there is nothing to read back (inactive, unedited or no task) or the read-back
// succeeded; false leaves the task's model unchanged and the text kept raw.
bool CodeViewCycle::getBlock()
{
    Project* project = m_host->commandProject();
    if (!active() || !project->codeEdited || !project->codeMachine) {
        return true;
    }
    Machine* task = project->codeMachine;
    const QString text = m_host->viewEditor()->text();
    // The zarn machine's text is stored as typed, without parsing, and the project is marked
    // changed only when the text differs.
    if (task == project->zarnMachine) {
        if (task->block != text) {
            task->block = text;
            project->markChanged();
        }
        return true;
    }
    // The parser lives only for this call, and its connection to the status bar ends with it.
    ClangParse parse;
    connect(&parse, &ClangParse::showMessage, this,
            [this](const QString& message, int ms) { m_host->sbMessage(message, ms); });
    parse.setClangCompletePath(projectFolder() + QStringLiteral("/.clang_complete"));
    const QString taskName = project->taskName(task);
    parse.setSourcePath(ClangParse::taskSourcePath(projectFolder(), taskName));
    parse.setProject(project);
    parse.setTask(task);
    const bool ok = parse.parse(text);
    // Told once for each CodeViewCycle, not once for each read-back.
    if (parse.usedDefaultFlags() && !m_defaultFlagsTold) {
        m_defaultFlagsTold = true;
        m_host->sbMessage(tr("No .clang_complete in the project folder: default compile flags "
                             "are used."),
                          5000);
    }
    if (!ok) {
        ReadBack::keepRaw(task, text);
        const ClangParse::Failure& failure = parse.failure();
        for (int i = 0; i < failure.messages.size() && i < maxLoggedErrors; ++i) {
            const ClangParse::Message& m = failure.messages.at(i);
            m_host->logError(tr("%1: line %2 column %3 error %4")
                                 .arg(m.file.isEmpty() ? taskName : m.file)
                                 .arg(m.line)
                                 .arg(m.column)
                                 .arg(m.text));
        }
        if (MainDocks* docks = m_host->viewDocks()) {
            docks->outputDock->show();
            docks->outputDock->raise();
        }
        // A board folder gets its flags file, and with it the board's include folders, only
        // when its board project is loaded, which waits for the folder's trust.
        const bool boardNotLoaded = failure.headerMissing && parse.usedDefaultFlags() &&
                                    !BoardProject::firstIoc(projectFolder()).isEmpty();
        // The cube-project warning comes for unreadable flags, or when a header is missing,
        // default flags were used and firstIoc finds a file in the folder.
        if (failure.kind == ClangParse::FailureKind::FlagsUnreadable || boardNotLoaded) {
            warningMessage(tr("Please loading/update the cube project."));
        }
        m_host->sbMessage(tr("The source of %1 has errors; it is kept as typed.").arg(taskName),
                          5000);
        return false;
    }
    // removals lists what applying the result would delete. The user is asked only when it is not
    // empty, and a refusal keeps the text raw just as a parse failure does.
    const QStringList removals = ReadBack::removals(task, parse.result());
    if (!removals.isEmpty() && !removalsAccepted(task, removals)) {
        // The model stays as it is; the text waits, raw, for the user's next word.
        ReadBack::keepRaw(task, text);
        m_host->sbMessage(
            tr("The source of %1 is kept as typed; nothing was removed.").arg(taskName), 5000);
        return false;
    }
    // Runs during apply with the canvas selection. Each error line it sends also shows and raises
    // the Output dock, and its repaint requests repaint the viewport; both connections end when it
    // goes out of scope.
    GenerationChecks checks(project);
    checks.setSelection(m_host->canvasSelection());
    connect(&checks, &GenerationChecks::logError, this, [this](const QString& line) {
        m_host->logError(line);
        if (MainDocks* docks = m_host->viewDocks()) {
            docks->outputDock->show();
            docks->outputDock->raise();
        }
    });
    connect(&checks, &GenerationChecks::repaintCanvas, this, [this] { m_host->repaintViewport(); });
    ReadBack::apply(task, parse.result(), checks);
    // Each note becomes a plain line such as "Motor: note".
    for (const QString& note : std::as_const(parse.result().notes)) {
        m_host->logLine(taskName + QStringLiteral(": ") + note);
    }
    return true;
}

// Builds one question: up to ten removals, one per line, then a count of the rest; e.g. 13
// removals list 10 and add "and 3 more". True only when the answer is OK.
bool CodeViewCycle::removalsAccepted(const Machine* task, const QStringList& removals) const
{
    // Enough lines to recognise what goes; the rest is counted.
    constexpr int maxListed = 10;
    QString question =
        tr("Reading the code of %1 back removes:").arg(m_host->commandProject()->taskName(task));
    for (int i = 0; i < removals.size() && i < maxListed; ++i) {
        question += QLatin1Char('\n') + removals.at(i);
    }
    if (removals.size() > maxListed) {
        question += QLatin1Char('\n') + tr("and %1 more").arg(removals.size() - maxListed);
    }
    question += QLatin1Char('\n') + tr("Read it back and remove them?");
    return confirmMessage(question) == MessageOk;
}

// The names follow the generated functions, e.g. __cv_state_entry_Idle for the entry code of a
// state named Idle.
void CodeViewCycle::jumpTo(const QString& function)
{
    m_host->viewEditor()->gotoFunctionBody(function);
}

// When another task is shown, the first cppAction leaves it, reading it back; active is then
// false, so the second enters again. From the canvas one call enters. enter shows the project's
// currentMachine.
void CodeViewCycle::showCodeOf(Machine* task)
{
    // From the code view of the same task the jump only moves the cursor.
    if (active() && m_host->commandProject()->codeMachine != task) {
        cppAction();
    }
    if (!active()) {
        cppAction();
    }
}

void CodeViewCycle::timerAction()
{
    if (active()) {
        jumpTo(QStringLiteral("__cv_timer_service"));
    }
}

// Works on the host's context state; with none it only refreshes the window.
void CodeViewCycle::entryAction()
{
    GState* state = m_host->contextState();
    if (state && m_host->commandProject()) {
        showCodeOf(state->machine);
        jumpTo(QStringLiteral("__cv_state_entry_") + state->name);
    }
    m_host->updateAll();
    m_host->repaintViewport();
}

void CodeViewCycle::exitAction()
{
    GState* state = m_host->contextState();
    if (state && m_host->commandProject()) {
        showCodeOf(state->machine);
        jumpTo(QStringLiteral("__cv_state_exit_") + state->name);
    }
    m_host->updateAll();
    m_host->repaintViewport();
}

// Example: a transition from Idle whose input text is start jumps to __cv_event_Idle_start;
// without info the event part is empty, giving __cv_event_Idle_.
void CodeViewCycle::transitionCodeAction()
{
    GTransition* transition = m_host->contextTransition();
    GState* start = transition ? transition->startState() : nullptr;
    if (start && m_host->commandProject()) {
        showCodeOf(start->machine);
        const QString event = transition->info ? transition->info->inputText() : QString();
        jumpTo(QStringLiteral("__cv_event_") + start->name + QLatin1Char('_') + event);
    }
    m_host->updateAll();
    m_host->repaintViewport();
}

// Only a true flag counts: an unmodified report never clears codeEdited, which in this class only
// enter resets.
void CodeViewCycle::editorTextChanged(bool modified)
{
    Project* project = m_host->commandProject();
    if (!modified || !project) {
        return;
    }
    project->codeEdited = true;
    project->markChanged();
}

// Writes the sources before the editor's updateError runs. codeEdited is set whatever the outcome,
// so the next leave reads the text back.
void CodeViewCycle::cppCheckAction()
{
    if (!active()) {
        return;
    }
    generate();
    const bool checked = m_host->viewEditor()->updateError();
    // The check marks the code edited only: the model is unchanged until it is read back.
    m_host->commandProject()->codeEdited = true;
    if (!checked) {
        failed(tr("Check code failed: the text could not be parsed with the project's "
                  "compile flags."));
        return;
    }
    m_host->sbMessage(tr("Check code finish."), 3000);
}

void CodeViewCycle::failed(const QString& text)
{
    m_host->sbMessage(text, 5000);
    m_host->logError(text);
}

// Skipped on a read-only editor; the finish message does not wait on any result from startFomart.
void CodeViewCycle::formatCodeAction()
{
    if (!active() || m_host->viewEditor()->isReadOnly()) {
        return;
    }
    m_host->viewEditor()->startFomart();
    m_host->sbMessage(tr("Formate code finish."), 3000);
}

// Needs only the code page shown, not active. The editor is bound again to the current project
// before updateCompletion, and varDef runs only if that succeeds.
void CodeViewCycle::showDeclare()
{
    if (!m_host->isCodeViewShown() || !m_host->commandProject()) {
        return;
    }
    CodeEditor* editor = m_host->viewEditor();
    editor->setProject(m_host->commandProject(), m_host->codeProjectFile());
    if (!editor->updateCompletion()) {
        failed(tr("View Define failed: the text could not be parsed with the project's "
                  "compile flags."));
        return;
    }
    editor->varDef();
    m_host->sbMessage(QStringLiteral("Update decalre ok!"), 2000);
}

void CodeViewCycle::showCallTips()
{
    if (!m_host->isCodeViewShown() || !m_host->commandProject()) {
        return;
    }
    CodeEditor* editor = m_host->viewEditor();
    editor->setProject(m_host->commandProject(), m_host->codeProjectFile());
    if (!editor->updateCompletion()) {
        failed(tr("Call Tip failed: the text could not be parsed with the project's "
                  "compile flags."));
        return;
    }
    editor->callTipEx();
    m_host->sbMessage(QStringLiteral("Update call tips ok!"), 2000);
}

void CodeViewCycle::showError(int line, int column, const QString& text, bool clear)
{
    MainDocks* docks = m_host->viewDocks();
    if (!listsActive() || !docks) {
        return;
    }
    if (clear) {
        docks->errorDock->show();
        docks->errorDock->raise();
        docks->errorList()->clear();
    }
    if (line > 0) {
        docks->errorList()->addItem(
            QStringLiteral("line %1 column %2 error %3").arg(line).arg(column).arg(text));
    }
}

// Like showError, but the item shows the name and keeps "line L column C" under Qt::UserRole for
// varItemChanged.
void CodeViewCycle::showVar(int line, int column, const QString& name, bool clear)
{
    MainDocks* docks = m_host->viewDocks();
    if (!listsActive() || !docks) {
        return;
    }
    if (clear) {
        docks->varListDock->show();
        docks->varListDock->raise();
        docks->varList()->clear();
    }
    if (line > 0) {
        auto* item = new QListWidgetItem(name);
        item->setData(Qt::UserRole, QStringLiteral("line %1 column %2").arg(line).arg(column));
        docks->varList()->addItem(item);
    }
}

void CodeViewCycle::gotoPlace(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() <= 3) {
        return;
    }
    m_host->viewEditor()->gotoPosition(parts.at(1).toInt() - 1, parts.at(3).toInt() - 1);
}

// Error items carry their place in their own text.
void CodeViewCycle::errorItemChanged(QListWidgetItem* item)
{
    if (listsActive() && item) {
        gotoPlace(item->text());
    }
}

// Variable items carry their place under Qt::UserRole rather than in their text.
void CodeViewCycle::varItemChanged(QListWidgetItem* item)
{
    if (listsActive() && item) {
        gotoPlace(item->data(Qt::UserRole).toString());
    }
}
