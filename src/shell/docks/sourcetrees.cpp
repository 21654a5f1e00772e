/*
 * Builds and serves two trees of the project's sources. updateFileEditExplore clears both trees
 * and refills them from the saved source list, two fixed generated headers and one entry per live
 * state of project->zarnMachine; task.c goes into the read tree only. A click in the edit tree
 * either makes a task the project's current and code machine and shows it editable, or loads a
 * file read-only into the code editor. A click in the read tree, only while debugging, opens the
 * file in the source viewer. Each item is read for its folder at Qt::UserRole and its file name at
 * Qt::UserRole + 1.
 */
#include "shell/docks/sourcetrees.h"

#include "codegen/sourcegenerator.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/codeeditor.h"
#include "services/sourceviewer.h"
#include "shell/commands/codeviewcycle.h"
#include "shell/docks/mytreewidget.h"
#include "shell/docks/sourcefileaccess.h"
#include "shell/docks/sourcefileshost.h"
#include "shell/frame/maindocks.h"

#include <QListWidget>
#include <QRegularExpression>

namespace {

// How long status bar messages stay, in milliseconds.
constexpr int messageMilliseconds = 3000;

// The parent is left out when empty: ("/p", "", "a.c") gives "/p/a.c", and ("/p", "src", "a.c")
// gives "/p/src/a.c".
QString joinPath(const QString& folder, const QString& parent, const QString& name)
{
    return folder + QLatin1Char('/') + (parent.isEmpty() ? name : parent + QLatin1Char('/') + name);
}

} // namespace

// The accessors are kept and called at each use rather than here, so a tree made later is still
// found.
SourceTrees::SourceTrees(SourceFilesHost* host, TreeAccess editTree, TreeAccess readTree,
                         QObject* parent)
    : QObject(parent), m_host(host), m_editTree(std::move(editTree)),
      m_readTree(std::move(readTree))
{
}

QString SourceTrees::generatedFolder()
{
    return QStringLiteral("corvane");
}

void SourceTrees::addToBoth(const QString& path)
{
    m_editTree()->addPathItem(path);
    m_readTree()->addPathItem(path);
}

void SourceTrees::updateFileEditExplore()
{
    MyTreeWidget* editTree = m_editTree();
    MyTreeWidget* readTree = m_readTree();
    // Both trees are emptied before the project check, so with no project open they stay empty.
    editTree->clear();
    readTree->clear();
    Project* project = m_host->commandProject();
    if (!project) {
        return;
    }
    const SourceList list = SourceFileAccess::readList(m_host);
    // A project never saved has no folder and so no list to fail to load.
    if (list.state() == SourceList::State::Missing &&
        !SourceFileAccess::projectFolder(m_host).isEmpty()) {
        m_host->sbMessage(tr("load source file failure."), messageMilliseconds);
    }
    // Saved entries and generated items are added in any order, since both trees are sorted at the
    // end.
    for (const QString& entry : list.entries()) {
        addToBoth(entry);
    }
    const QString generated = generatedFolder();
    addToBoth(generated + QStringLiteral("/task.h"));
    addToBoth(generated + QStringLiteral("/globaltype.h"));
    // task.c can be viewed during a session but is never offered for editing.
    readTree->addPathItem(generated + QStringLiteral("/task.c"));
    // A box name may hold "/": the task's entry stays one item under the
    // generated folder.
    Machine* zarn = project->zarnMachine;
    // Null and deleted states are skipped; with no zarnMachine the loop does not run at all.
    for (int i = 0; zarn && i < zarn->states.size(); ++i) {
        const GState* box = zarn->stateAt(i);
        if (box && !box->deleted) {
            const QString text = CodeViewCycle::sourceItemText(box->code, box->name);
            editTree->addChildItem(generated, text);
            readTree->addChildItem(generated, text);
        }
    }
    for (MyTreeWidget* tree : {editTree, readTree}) {
        tree->sortItemsAscending();
        tree->expandAll();
    }
}

// Rebuilds each live state's item text and compares it with text, so the answer does not depend on
// any map filled elsewhere; the first match returns.
bool SourceTrees::isTaskEntry(Project* project, const QString& text)
{
    Machine* zarn = project->zarnMachine;
    for (int i = 0; zarn && i < zarn->states.size(); ++i) {
        const GState* box = zarn->stateAt(i);
        if (box && !box->deleted && CodeViewCycle::sourceItemText(box->code, box->name) == text) {
            return true;
        }
    }
    return false;
}

bool SourceTrees::toggleFolder(QTreeWidgetItem* item)
{
    // A leaf returns false so the caller goes on to open it.
    if (item->childCount() == 0) {
        return false;
    }
    item->setExpanded(!item->isExpanded());
    return true;
}

bool SourceTrees::inTaskCodeView() const
{
    return m_host->commandProject() && m_host->canvasViewKind() == ViewKind::States &&
           m_host->isCodeViewShown();
}

void SourceTrees::fileEditTreeChanged(QTreeWidgetItem* item, int)
{
    // Clicks outside the states view's code view are ignored, and a folder click only opens or
    // closes the folder.
    if (!item || !inTaskCodeView() || toggleFolder(item)) {
        return;
    }
    Project* project = m_host->commandProject();
    CodeEditor* editor = m_host->viewEditor();
    // This runs before codeMachine is reassigned below, while it still names the task that was
    // shown.
    m_host->readBackShownTask();
    MainDocks* docks = m_host->viewDocks();
    if (docks && MainDocks::hasContent(docks->varListDock)) {
        docks->varList()->clear();
    }
    const QString name = item->text(0);
    // Only items under the generated folder can be tasks or the fixed headers; the same names in
    // any other folder fall through to a plain file read.
    const bool generated = item->data(0, Qt::UserRole).toString() == generatedFolder();
    if (generated && project->codeFiles.contains(name)) {
        Machine* task = project->codeFiles.value(name);
        // updateAll runs only when the current machine really changes, so picking the shown task
        // again does not refresh everything.
        const bool changes = project->currentMachine != task;
        project->currentMachine = task;
        project->codeMachine = task;
        m_host->showShownTask();
        editor->setReadOnly(false);
        if (changes) {
            m_host->updateAll();
        }
        return;
    }
    // task.h is never read from disk: it is built from the project's header text and the
    // generator's header, shown read-only, with no machine to read edits back into.
    if (generated && name == QLatin1String("task.h")) {
        SourceGenerator generator(project);
        editor->setText(
            taskHeaderText(project->headerText + QLatin1Char('\n') + generator.zarnCodeHeader()));
        project->codeMachine = nullptr;
        editor->setReadOnly(true);
        return;
    }
    // globaltype.h is edited as the code of zarnMachine itself.
    if (generated && name == QLatin1String("globaltype.h")) {
        project->codeMachine = project->zarnMachine;
        m_host->showShownTask();
        editor->setReadOnly(false);
        return;
    }
    // Any other file is read from disk under the project folder and shown read-only, with
    // codeMachine cleared so nothing is read back into a task.
    bool ok = false;
    const QString text = SourceFileAccess::readFile(
        m_host,
        joinPath(SourceFileAccess::projectFolder(m_host), item->data(0, Qt::UserRole).toString(),
                 item->data(0, Qt::UserRole + 1).toString()),
        &ok);
    editor->setText(text);
    project->codeMachine = nullptr;
    editor->setReadOnly(true);
}

// Acts only in the states view while a debug session runs; a folder click just opens or closes it.
void SourceTrees::fileReadTreeChanged(QTreeWidgetItem* item, int)
{
    // The tree stays shown on the canvas during a session: a pick there
    // shows the file in the viewer, seen with the code view on.
    if (!item || !m_host->commandProject() || m_host->canvasViewKind() != ViewKind::States ||
        !m_host->isDebugRunning() || toggleFolder(item)) {
        return;
    }
    Project* project = m_host->commandProject();
    const QString folderPath = item->data(0, Qt::UserRole).toString();
    QString name = item->data(0, Qt::UserRole + 1).toString();
    // Only the first run of "m", digits, any one character and "c" in the entry's text is used as
    // the file name, so an entry holding m3.c opens m3.c; without a match the whole text is used.
    if (folderPath == generatedFolder() && isTaskEntry(project, name)) {
        // A task's entry opens the generated file itself.
        static const QRegularExpression taskFile(QStringLiteral("m[0-9]+.c"),
                                                 QRegularExpression::InvertedGreedinessOption);
        const QRegularExpressionMatch match = taskFile.match(name);
        if (match.hasMatch()) {
            name = match.captured();
        }
    }
    const QString path = joinPath(SourceFileAccess::projectFolder(m_host), folderPath, name);
    bool ok = false;
    const QString text = SourceFileAccess::readFile(m_host, path, &ok);
    // The viewer is only given a file that was read.
    if (ok) {
        m_host->viewSourceViewer()->showSource(path, text);
    }
}
