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
#include "services/codeeditor.h"
#include "shell/commands/edit.h"
#include "shell/commands/filecommands.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/shelllog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QDrag>
#include <QListWidget>
#include <QRandomGenerator>
#include <QStackedWidget>

namespace {

constexpr int kStatusMs = 2000;

} // namespace

EditCommands::EditCommands(MainWindow* window)
    : QObject(window), m_window(window), m_random(QRandomGenerator::global())
{
}

EditCommands::~EditCommands() = default;

void EditCommands::editUndo()
{
    MainWindow* w = m_window;
    if (!w->project) {
        return;
    }
    w->project->undoLog->undo();
    w->updateAll();
    w->repaintViewport();
}

void EditCommands::editCopy()
{
    MainWindow* w = m_window;
    if (!w->project || !w->fileCommands->askSave()) {
        return;
    }
    w->fileCommands->filterSelection();
    if (w->canvasSelection()->selectedStates().isEmpty()) {
        return;
    }
    w->setWaitCursor();
    // The model keeps its codes: only the document numbers the copied boxes.
    const QByteArray text = ProjectWriter::projectText(w->project, true, false, nullptr,
                                                       ProjectWriter::Codes::KeepModel, 1);
    QApplication::clipboard()->setMimeData(new MimeMachine(QString::fromUtf8(text)));
    w->updatePaste();
    w->sbMessage(tr("clipboard copied."), kStatusMs);
    w->setPreviousCursor();
}

void EditCommands::editPaste()
{
    MainWindow* w = m_window;
    Project* project = w->project;
    if (!project) {
        return;
    }
    Machine* boxes = project->zarnMachine;
    const qsizetype before = boxes->states.size();
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data && data->hasFormat(ProjectXml::mimeType())) {
        const QString text = MimeMachine::textOf(data);
        if (text.isEmpty()) {
            return;
        }
        w->canvasSelection()->deselectAll(project->currentMachine);
        ProjectReader reader;
        connect(&reader, &ProjectReader::statusMessage, w,
                qOverload<const QString&, int>(&MainWindow::sbMessage));
        // A payload that does not parse or is not ours is refused whole.
        if (!reader.readProjectText(project, text.toUtf8(), false)) {
            qCDebug(lcShell).noquote() << "clipboard not pasted:" << reader.lastError();
        }
    }
    if (boxes->states.size() > before) {
        Selection* selection = w->canvasSelection();
        int radius = 0;
        for (qsizetype i = before; i < boxes->states.size(); ++i) {
            GState* box = boxes->states.at(i);
            selection->selectState(box, true);
            for (GTransition* connection : box->outgoing) {
                selection->selectTransition(connection, true);
            }
            radius = box->radius;
        }
        emit w->objectsPasted();
        const double zoom = w->scrollView->drawArea()->getZoom();
        const int dx = int((m_random->generate() % 4) * radius / zoom);
        const int dy = int((m_random->generate() % 4) * radius / zoom);
        selection->move(dx, dy, w, boxes);
        project->changed = true;
        emit project->signalChanged();
    }
    project->currentMachine = boxes;
    w->repaintViewport();
    w->updateAll();
}

void EditCommands::editDelete()
{
    MainWindow* w = m_window;
    Project* project = w->project;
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
    const int count =
        int(selection->selectedStates().size() + selection->selectedTransitions().size());
    if (count > 0) {
        w->edit->deleteSelection(selection, project->currentMachine);
    }
    if (!w->cutInProgress) {
        w->sbMessage(count == 1
                         ? QStringLiteral("1 ") + tr("object deleted.")
                         : QString::number(count) + QLatin1Char(' ') + tr("objects deleted."),
                     kStatusMs);
    }
    if (count > 0) {
        project->changed = true;
        emit project->signalChanged();
    }
    w->updateAll();
    w->repaintViewport();
}

void EditCommands::editSelectAll()
{
    MainWindow* w = m_window;
    if (!w->project) {
        return;
    }
    DRect frame(0, 0, 0, 0);
    if (w->canvasSelection()->selectAll(w->project->currentMachine, frame)) {
        emit w->allSelected();
    }
    w->scrollView->drawArea()->selectTool()->setFrame(frame);
    w->updateAll();
}

void EditCommands::editDeselectAll()
{
    MainWindow* w = m_window;
    if (!w->project) {
        return;
    }
    w->canvasSelection()->deselectAll(w->project->currentMachine);
    w->repaintViewport();
    w->updateAll();
}

void EditCommands::connectionView()
{
    MainWindow* w = m_window;
    if (!w->project) {
        return;
    }
    if (w->codeViewShown) {
        // The edits go back into the task while the code view still counts
        // as shown.
        w->codeEditor->readBack();
        w->codeViewShown = false;
        w->centralStack->setCurrentIndex(0);
        MainDocks* docks = w->docks;
        for (QDockWidget* dock :
             {docks->errorDock, docks->sourceFilesDock, docks->varListDock, docks->findDock}) {
            dock->hide();
        }
        w->actions->codeViewAct->setChecked(false);
        docks->varList->clear();
    }
    w->viewKind = 1;
    w->project->currentMachine = w->project->zarnMachine;
    w->setMode(0);
    w->updateAll();
    w->repaintViewport();
}

bool EditCommands::dragSelection(bool)
{
    MainWindow* w = m_window;
    QString text;
    if (!w->project ||
        !w->edit->copy(w->canvasSelection(), w->project, w->project->currentMachine, text)) {
        return false;
    }
    auto* drag = new QDrag(w);
    drag->setMimeData(new MimeMachine(text));
    switch (drag->exec(Qt::CopyAction)) {
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
        qCDebug(lcShell, "Drag action finished, deleting data");
        editDelete();
        return true;
    case Qt::CopyAction:
    case Qt::LinkAction:
        qCDebug(lcShell, "Drag action finished");
        return true;
    case Qt::IgnoreAction:
        qCDebug(lcShell, "Drag action ignored");
        return false;
    default:
        return false;
    }
}
