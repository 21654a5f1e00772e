/*
 * Handles drag-enter and drop events on the canvas and turns a dropped file into an action: a
 * project file is opened through the window, and a task or driver file is imported into the open
 * project by the window's file service. Both handlers read the path the same way: the first local
 * URL when the data carries URLs, otherwise the library payload. The file kind comes from the
 * path's suffix alone. Import needs a project with a current machine and the connection view.
 * Before the import, drop records how many states the project's zarnMachine holds, so that
 * placeAddedBoxes can treat the states from that index onward as new, select them and move them to
 * the drop point.
 */
#include "diagram/canvasdrop.h"

#include "diagram/canvaswindow.h"
#include "diagram/drawarea.h"
#include "files/fileio.h"
#include "files/librarypayload.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Never produced by this program; a drop of it is looked at and left.
const char* const objectsFormat = "text/corvane-objects";
// The standard MIME type for a list of URLs; drop accepts data whose first format is this one.
const char* const urlListFormat = "text/uri-list";

// Translated in the "DrawArea" context, so these strings share that context's translations.
QString text(const char* source)
{
    return QCoreApplication::translate("DrawArea", source);
}

// The first format the data lists, or an empty string when it lists none; drop filters on this
// value.
QString firstFormat(const QMimeData* data)
{
    const QStringList formats = data->formats();
    return formats.isEmpty() ? QString() : formats.first();
}

} // namespace

CanvasDrop::CanvasDrop(DrawArea* canvas, CanvasWindow* window) : m_canvas(canvas), m_window(window)
{
}

// A case-sensitive suffix test, so "a.ZARN" gives Other. An empty path also gives Other.
CanvasDrop::Kind CanvasDrop::kindOf(const QString& path)
{
    if (path.endsWith(QLatin1String(".zarn"))) {
        return Kind::Project;
    }
    if (path.endsWith(QLatin1String(".task"))) {
        return Kind::Task;
    }
    if (path.endsWith(QLatin1String(".driver"))) {
        return Kind::Driver;
    }
    return Kind::Other;
}

// value(0) yields an empty QUrl when there are no URLs; an empty QUrl is not local, so the result
// is an empty string.
QString CanvasDrop::urlPath(const QMimeData* data)
{
    const QUrl url = data->urls().value(0);
    // A page's link names no file here; toLocalFile keeps an absolute path
    // absolute.
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// False without a window, without a project, without a current machine, or when the window shows a
// view other than Connections.
bool CanvasDrop::canImport() const
{
    const Project* project = m_window ? m_window->canvasProject() : nullptr;
    return project && project->currentMachine &&
           m_window->canvasViewKind() == ViewKind::Connections;
}

void CanvasDrop::dragEnter(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    const bool library = data->hasFormat(LibraryPayload::mimeType());
    // Data with neither URLs nor a library payload is refused at once.
    if (!data->hasUrls() && !library) {
        event->ignore();
        return;
    }
    QString path;
    if (data->hasUrls()) {
        path = urlPath(data);
    } else {
        // The read's result is not checked here; a path that stays empty is Kind::Other, which
        // dragEnter still accepts, and drop later reports the file type.
        LibraryPayload::read(data, &path);
    }
    // Shown as refused where the drop could not be taken.
    const Kind kind = kindOf(path);
    // Only task and driver files depend on canImport; project files and other paths pass this
    // check.
    if ((kind == Kind::Task || kind == Kind::Driver) && !canImport()) {
        event->ignore();
        return;
    }
    // A library entry is shown as a move, while a desktop URL keeps the action the source
    // proposed.
    if (library) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void CanvasDrop::drop(QDropEvent* event)
{
    // Ignored first, so every early return below leaves the drop refused.
    event->ignore();
    const QMimeData* data = event->mimeData();
    const QString format = firstFormat(data);
    // The drop goes on when the first format is one of the three known types, or when the data
    // carries URLs anyway.
    if (format != QLatin1String(objectsFormat) && format != QLatin1String(urlListFormat) &&
        format != LibraryPayload::mimeType() && !data->hasUrls()) {
        return;
    }
    Project* project = m_window ? m_window->canvasProject() : nullptr;
    // Counted before input runs, so that placeAddedBoxes can tell the imported states from the
    // ones already there; it is 0 without a project.
    const int countBefore = project ? project->zarnMachine->stateCount() : 0;

    QString path;
    if (data->hasUrls()) {
        path = urlPath(data);
    } else if (event->source() == m_canvas) {
        return;
    } else if (!LibraryPayload::read(data, &path)) {
        // The objects format, or a payload that did not read back whole.
        return;
    }
    const Kind kind = kindOf(path);
    // An empty path or an unknown suffix only puts a message in the status bar.
    if (kind == Kind::Other || path.isEmpty()) {
        invalidFileType();
        return;
    }
    // False means nothing was taken: the event stays ignored and no boxes are moved.
    if (!input(kind, path)) {
        return;
    }
    // The same rule as in dragEnter: a library entry is a move, and a URL drop takes the proposed
    // action.
    if (data->hasFormat(LibraryPayload::mimeType()) && !data->hasUrls()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    // Only imports place boxes; opening a project leaves its layout as it is.
    if (kind != Kind::Project) {
        placeAddedBoxes(countBefore, event);
    }
}

// A project file always counts as taken; tasks and drivers count only when importFile reports
// added states.
bool CanvasDrop::input(Kind kind, const QString& path)
{
    switch (kind) {
    case Kind::Project:
        inputZarn(path);
        return true;
    case Kind::Task:
        return inputTask(path);
    case Kind::Driver:
        return inputDriver(path);
    case Kind::Other:
        break;
    }
    return false;
}

// Does nothing without a window; otherwise it opens the file, then repaints the canvas and updates
// the window.
void CanvasDrop::inputZarn(const QString& path)
{
    if (!m_window) {
        return;
    }
    m_window->canvasOpenProject(path);
    m_canvas->repaint();
    m_window->updateAll();
}

bool CanvasDrop::inputTask(const QString& path)
{
    return importFile(path);
}

bool CanvasDrop::inputDriver(const QString& path)
{
    return importFile(path);
}

// True only when the import grew the zarnMachine's state count. A file that opens but adds no
// state gives false, so drop neither accepts the event nor moves anything.
bool CanvasDrop::importFile(const QString& path)
{
    FileIO* files = m_window ? m_window->canvasFileIO() : nullptr;
    if (!canImport() || !files) {
        return false;
    }
    Project* project = m_window->canvasProject();
    const int countBefore = project->zarnMachine->stateCount();
    if (!files->openFile(project, path, false)) {
        const FileIO::ReadError& error = files->lastError();
        QString message = text("File %1 could not be opened").arg(path);
        if (!error.message.isEmpty()) {
            message += QLatin1Char('\n');
            if (error.line > 0) {
                message += text("Line %1, column %2: ").arg(error.line).arg(error.column);
            }
            message += error.message;
        }
        informationMessage(message);
        return false;
    }
    return project->zarnMachine->stateCount() > countBefore;
}

// Makes zarnMachine the current machine, clears its selection, then selects each new box with its
// outgoing connections. It then moves the whole selection so that the last new box's centre lands
// on the drop point in model units. For example, at zoom 2 a drop at (300, 200) with the last box
// at (100, 50) moves the selection by (50, 50).
void CanvasDrop::placeAddedBoxes(int countBefore, const QDropEvent* event)
{
    Project* project = m_window->canvasProject();
    Machine* boxes = project->zarnMachine;
    project->currentMachine = boxes;
    Selection* selection = m_canvas->selection();
    selection->deselectAll(boxes);
    const int countAfter = boxes->stateCount();
    for (int i = countBefore; i < countAfter; ++i) {
        GState* box = boxes->states.at(i);
        selection->selectState(box, true);
        for (GTransition* connection : box->outgoing) {
            selection->selectTransition(connection, true);
        }
    }
    // Indexing countAfter - 1 depends on the machine holding at least one state, which a true
    // result from importFile implies.
    const GState* last = boxes->states.at(countAfter - 1);
    const double zoom = m_canvas->getZoom();
    const QPointF point = event->position();
    m_canvas->setGroup(true);
    selection->move(point.x() / zoom - last->xpos, point.y() / zoom - last->ypos, m_window, boxes);
    // The drop itself marks the project changed, after the move.
    project->markChanged();
    m_canvas->repaint();
    m_window->updateAll();
}

void CanvasDrop::invalidFileType()
{
    // A timeout of 0 for the status-bar message.
    if (m_window) {
        // Stays until the next message.
        m_window->sbMessage(text("Invalid file type"), 0);
    }
}
