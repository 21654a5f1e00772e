/*
 * Runs the window's edit commands on the canvas selection through an EditCommandHost, which
 * supplies the project, canvas, selection, Edit companion and refresh calls. Each command first
 * checks that a project is open, then works on the model (undo log, machines, selection), and ends
 * by asking the host to refresh or repaint. Copy writes project text with ProjectWriter onto the
 * clipboard, and a drag wraps Edit::copy's text in a MimeMachine. Paste reads clipboard XML into
 * the project, then selects and nudges the boxes it added. A drag that ends as a move reuses
 * editDelete.
 */
#include "shell/commands/editcommands.h"

#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "diagram/selecttool.h"
#include "files/mimemachine.h"
#include "files/projectreader.h"
#include "files/projectwriter.h"
#include "files/projectxml.h"
#include "model/drect.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "shell/commands/edit.h"
#include "shell/commands/editcommandhost.h"
#include "shell/shelllog.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QLoggingCategory>
#include <QRandomGenerator>

namespace {

// How long, in milliseconds, each status-bar message from these commands stays shown.
constexpr int kStatusMs = 2000;

} // namespace

EditCommands::EditCommands(EditCommandHost& host, QObject* parent)
    : QObject(parent), m_host(host), m_random(QRandomGenerator::global())
{
}

EditCommands::~EditCommands() = default;

void EditCommands::editUndo()
{
    EditCommandHost* w = &m_host;
    if (!w->commandProject()) {
        return;
    }
    // Undo marks the project as it was and signals the change: the window
    // refreshes there.
    w->commandProject()->undoLog->undo();
    w->repaintViewport();
}

void EditCommands::editCopy()
{
    EditCommandHost* w = &m_host;
    // A false askSave (cancelled, or the save failed) ends Copy before anything is written.
    if (!w->commandProject() || !w->askSave()) {
        return;
    }
    // Connections with an unselected end lose their flag first; a selection without states copies
    // nothing.
    w->filterSelection();
    if (w->canvasSelection()->selectedStates().isEmpty()) {
        return;
    }
    w->setWaitCursor();
    // The model keeps its codes: only the document numbers the copied boxes.
    const QByteArray text = ProjectWriter::projectText(w->commandProject(), true, false, nullptr,
                                                       ProjectWriter::Codes::KeepModel, 1);
    // The clipboard takes ownership of the MimeMachine object.
    QApplication::clipboard()->setMimeData(new MimeMachine(QString::fromUtf8(text)));
    w->updatePaste();
    w->sbMessage(tr("clipboard copied."), kStatusMs);
    w->setPreviousCursor();
}

void EditCommands::editPaste()
{
    EditCommandHost* w = &m_host;
    Project* project = w->commandProject();
    if (!project) {
        return;
    }
    // Pasted boxes are appended to zarnMachine, so the states past the old count are the new ones:
    // 5 before and 8 after means indices 5 to 7.
    Machine* boxes = project->zarnMachine;
    const qsizetype before = boxes->states.size();
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data && data->hasFormat(ProjectXml::mimeType())) {
        const QString text = MimeMachine::textOf(data);
        if (text.isEmpty()) {
            return;
        }
        // Clears the old selection on the shown machine so that only pasted objects end up
        // selected.
        w->canvasSelection()->deselectAll(project->currentMachine);
        ProjectReader reader;
        // The reader's status words go to the window's status bar for as long as the local reader
        // lives.
        connect(&reader, &ProjectReader::statusMessage, this,
                [w](const QString& text, int milliseconds) { w->sbMessage(text, milliseconds); });
        // A payload that does not parse or is not ours is refused whole.
        if (!reader.readProjectText(project, text.toUtf8(), false)) {
            qCDebug(lcShell).noquote() << "clipboard not pasted:" << reader.lastError();
        }
    }
    // Wrong clipboard formats, empty text and failed reads all leave the count unchanged, so
    // pasted is false.
    const bool pasted = boxes->states.size() > before;
    if (pasted) {
        Selection* selection = w->canvasSelection();
        int radius = 0;
        for (qsizetype i = before; i < boxes->states.size(); ++i) {
            GState* box = boxes->states.at(i);
            selection->selectState(box, true);
            for (GTransition* connection : box->outgoing) {
                selection->selectTransition(connection, true);
            }
            // The offset below uses the radius of the last pasted box.
            radius = box->radius;
        }
        w->announceObjectsPasted();
        const double zoom = w->canvasView()->drawArea()->getZoom();
        // The step is 0 to 3 radii, divided by the zoom: radius 20, zoom 2 and a draw of 3 give
        // 30.
        const int dx = int((m_random->generate() % 4) * radius / zoom);
        const int dy = int((m_random->generate() % 4) * radius / zoom);
        selection->move(dx, dy, w->projectWindow(), boxes);
    }
    // The pasted boxes are shown before the refresh that the change brings.
    project->currentMachine = boxes;
    w->repaintViewport();
    // Without a paste no change is marked, so updateAll refreshes the window directly.
    if (pasted) {
        project->markChanged();
    } else {
        w->updateAll();
    }
}

void EditCommands::editDelete()
{
    EditCommandHost* w = &m_host;
    Project* project = w->commandProject();
    if (!project) {
        return;
    }
    Selection* selection = w->canvasSelection();
    // Entries whose flag was cleared (connections Copy left behind) are
    // not selected any more and are not deleted.
    const QList<GTransition*> listed = selection->selectedTransitions();
    for (GTransition* transition : listed) {
        if (transition && !transition->selected) {
            selection->deselectTransition(transition);
        }
    }
    // Counted after the stale entries are dropped, so the message and the decision to delete match
    // what Edit removes.
    const int count =
        int(selection->selectedStates().size() + selection->selectedTransitions().size());
    if (count > 0) {
        w->commandEdit()->deleteSelection(selection, project->currentMachine);
    }
    if (!w->cutInProgress()) {
        // Exactly one takes the singular text; zero reads "0 objects deleted."
        w->sbMessage(count == 1
                         ? QStringLiteral("1 ") + tr("object deleted.")
                         : QString::number(count) + QLatin1Char(' ') + tr("objects deleted."),
                     kStatusMs);
    }
    if (count > 0) {
        project->markChanged();
    } else {
        // Nothing deleted, but the selection may have lost stale entries.
        w->updateAll();
    }
    w->repaintViewport();
}

void EditCommands::editSelectAll()
{
    EditCommandHost* w = &m_host;
    if (!w->commandProject()) {
        return;
    }
    // The frame starts empty and goes to the select tool whatever selectAll returns; only a true
    // result announces the full selection.
    DRect frame(0, 0, 0, 0);
    if (w->canvasSelection()->selectAll(w->commandProject()->currentMachine, frame)) {
        w->announceAllSelected();
    }
    w->canvasView()->drawArea()->selectTool()->setFrame(frame);
    w->updateAll();
}

void EditCommands::editDeselectAll()
{
    EditCommandHost* w = &m_host;
    if (!w->commandProject()) {
        return;
    }
    w->canvasSelection()->deselectAll(w->commandProject()->currentMachine);
    w->repaintViewport();
    w->updateAll();
}

void EditCommands::connectionView()
{
    EditCommandHost* w = &m_host;
    if (!w->commandProject()) {
        return;
    }
    // The code view is left before the connection view is shown.
    w->leaveCodeView();
    w->showConnectionView();
    // What the connection view's log held before a task's view opened is
    // undoable again.
    w->commandProject()->undoLog->showConnections();
    w->updateAll();
    w->repaintViewport();
}

// The argument is ignored; the drag offers only CopyAction.
bool EditCommands::dragSelection(bool)
{
    EditCommandHost* w = &m_host;
    QString text;
    if (!w->commandProject() ||
        !w->commandEdit()->copy(w->canvasSelection(), w->commandProject(),
                                w->commandProject()->currentMachine, text)) {
        return false;
    }
    // The drag's parent is dialogParent, and exec blocks until the drop finishes.
    auto* drag = new QDrag(w->dialogParent());
    drag->setMimeData(new MimeMachine(text));
    switch (drag->exec(Qt::CopyAction)) {
    // A move result deletes the dragged selection through the same path as the Delete command.
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
        qCDebug(lcShell, "Drag action finished, deleting data");
        editDelete();
        return true;
    case Qt::CopyAction:
    case Qt::LinkAction:
        qCDebug(lcShell, "Drag action finished");
        return true;
    // An ignored or unlisted result means no drop took the data.
    case Qt::IgnoreAction:
        qCDebug(lcShell, "Drag action ignored");
        return false;
    default:
        return false;
    }
}
