#pragma once

#include "companionanswers.h"
#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "files/projectwriter.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfo.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>

// A real window on the fixture objects.zarn, driven as a user would.
//
// The connection view has the boxes X, Y, Z and T of the tasks tx, ty, tz
// and task; tx, ty and tz offer the signals sig and sig2 and the slots slt
// and slt2 (all void (int)); X -> Y routes sig to slt; the project's series
// is F4. The task "task" has the events e[0] to e[3] and the states A
// (initial, 100,100), B (300,100) and C (300,300); A -> B on e[0] and B -> C
// on e[2] are curved, A has a curved self-loop on e[1].
namespace objects {

inline QString fixturePath()
{
    return QStringLiteral(CORVANE_TEST_DATA "/xml/objects.zarn");
}

// Replaces the window's project by the fixture, shown in the connection view.
inline void open(MainWindow& w)
{
    w.closeProject();
    w.fileOpenRecent(fixturePath());
}

inline DrawArea* canvas(MainWindow& w)
{
    return w.canvasView()->drawArea();
}

inline Machine* shown(MainWindow& w)
{
    return w.project()->currentMachine;
}

inline GState* node(MainWindow& w, const char* name)
{
    return shown(w)->stateByName(QString::fromLatin1(name));
}

// The live edge of the shown machine whose condition reads `input`.
inline GTransition* edge(MainWindow& w, const QString& input)
{
    for (GState* state : shown(w)->states) {
        for (GTransition* t : state->outgoing) {
            if (!t->deleted && t->info && t->info->inputText() == input)
                return t;
        }
    }
    return nullptr;
}

inline QByteArray text(MainWindow& w)
{
    return ProjectWriter::projectText(w.project(), false, false, nullptr,
                                      ProjectWriter::Codes::KeepModel, 2);
}

inline QPoint pixel(MainWindow& w, double x, double y)
{
    const double zoom = w.canvasZoom();
    return QPoint(int(x * zoom), int(y * zoom));
}

inline QPoint pixelOf(MainWindow& w, GObject* object)
{
    if (auto* state = dynamic_cast<GState*>(object))
        return pixel(w, state->xpos, state->ypos);
    double x = 0;
    double y = 0;
    static_cast<GTransition*>(object)->bezierPoint(0.75, x, y);
    return pixel(w, x, y);
}

inline void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// A right click on the object; its context menu is closed again.
inline void rightClick(MainWindow& w, GObject* object)
{
    QTest::mouseClick(canvas(w), Qt::RightButton, {}, pixelOf(w, object));
    closePopups();
}

inline void leftClick(MainWindow& w, const QPoint& p)
{
    QTest::mouseClick(canvas(w), Qt::LeftButton, {}, p);
}

// Moves carry the held button, as a mouse sends them.
inline void leftDrag(MainWindow& w, const QPoint& from, const QPoint& to)
{
    DrawArea* area = canvas(w);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    for (const QPoint& p : {from + QPoint(1, 1), to}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), area->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
    }
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}

// Selects these objects in this order, with no right-clicked object.
inline void select(MainWindow& w, const QList<GState*>& states,
                   const QList<GTransition*>& transitions = {})
{
    Selection* selection = w.canvasSelection();
    selection->deselectAll(shown(w));
    selection->setContext(nullptr, ObjectKind::None);
    for (GState* s : states)
        selection->selectState(s, true);
    for (GTransition* t : transitions)
        selection->selectTransition(t, true);
    w.updateAll();
}

// Shows the task "task" through the box's context menu.
inline void showTask(MainWindow& w)
{
    rightClick(w, node(w, "T"));
    w.actions()->boxViewEntry->trigger();
}

// Steps of the command tables: each acts on the window as a user would.
using Step = std::function<void(MainWindow&)>;

inline Step inTask(const Step& then)
{
    return [then](MainWindow& w) {
        showTask(w);
        if (then)
            then(w);
    };
}

inline Step selecting(const char* name)
{
    return inTask([name](MainWindow& w) { select(w, {node(w, name)}); });
}

inline Step selectingEdge(const QString& input)
{
    return inTask([input](MainWindow& w) { select(w, {}, {edge(w, input)}); });
}

inline Step selectingBox(const char* name)
{
    return [name](MainWindow& w) { select(w, {node(w, name)}); };
}

inline Step withAnswer(const std::function<void()>& answer, QAction* MainActions::*entry)
{
    return [answer, entry](MainWindow& w) {
        answer();
        (w.actions()->*entry)->trigger();
    };
}

inline Step editState(const answer::Node& fields)
{
    return withAnswer([fields] { answer::node(fields); }, &MainActions::editStateEntry);
}

inline Step editTransition(int row)
{
    return withAnswer([row] { answer::event(row); }, &MainActions::editTransitionEntry);
}

// A drag in mode 3 from one object to another.
inline Step link(const char* from, const char* to, const std::function<void()>& answer)
{
    return [=](MainWindow& w) {
        w.setMode(CanvasMode::NewEdge);
        answer();
        leftDrag(w, pixelOf(w, node(w, from)), pixelOf(w, node(w, to)));
    };
}

inline Step connectBoxes(const char* from, const char* to, const QString& signal,
                         const QString& slot)
{
    return link(from, to, [=] { answer::connection(signal, slot); });
}

inline void bindXToF4(MainWindow& w)
{
    w.project()->machineAt(0)->board = "F4";
    node(w, "X")->finalstate = true;
    select(w, {node(w, "X")});
}

} // namespace objects
