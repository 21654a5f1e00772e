#pragma once

#include "dialogs/zarnpropertiesdlgimpl.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CanvasWindow;
class GState;
class GTransition;
class Machine;
class Project;

// The window's editing companion for the edges of the diagram: the
// transitions of the task shown, labelled with one of its events, and the
// connections of the connection view, each joining a signal of the start
// task to a slot of the end task.
//
// Every operation that changes the model marks the project changed itself,
// once; the caller refreshes the window. An operation records its undo step
// just before the change, so a confirm without a change, or a refusal,
// leaves none.
//
// No meta-object of its own: its texts are translated in the context
// QObject.
class TransitionManager : public QObject
{
public:
    explicit TransitionManager(CanvasWindow* window);
    ~TransitionManager() override;

    // Geometry in model units; all four control-point coordinates 0 lays a
    // straight edge. True when an edge was added.
    bool addTransition(GState* start, GState* end, double startX, double startY, double endX,
                       double endY, double c1x, double c1y, double c2x, double c2y);
    void editTransition(GTransition* transition);
    bool addConnection(GState* start, GState* end, double startX, double startY, double endX,
                       double endY, double c1x, double c1y, double c2x, double c2y);
    void editConnection(GTransition* connection);
    // Straightens the live edges of the list with one undo step; true when
    // there was one.
    bool straighten(const QList<GTransition*>& transitions);

    // Made at the first use and reused; it keeps its lists and choice
    // between calls.
    ZarnPropertiesDlgImpl* connectionDialog();

    static QString eventTakenText();
    static QString connectionTakenText();

private:
    // Fills the connection dialog's lists from the two tasks and shows the
    // start task's signals.
    void offerFunctions(Machine* startTask, Machine* endTask);

    CanvasWindow* m_window;
    QPointer<ZarnPropertiesDlgImpl> m_connectionDialog;
};
