#pragma once

#include <QList>
#include <QObject>

#include "model/drect.h"
#include "model/objectkind.h"

class GObject;
class GState;
class GTransition;
class Machine;
class ProjectWindow;

// The canvas selection of a main window: the selected states and transitions
// of the shown machine in order of selection, kept in step with the objects'
// own selected flags. It owns none of them; an object selected twice is
// listed twice.
class Selection : public QObject
{
    Q_OBJECT

public:
    explicit Selection(QObject* parent = nullptr, const char* name = nullptr);
    ~Selection() override;

    void selectState(GState* state, bool on);
    void selectTransition(GTransition* transition, bool on);
    // Clear the flag and every entry; true when an entry was removed.
    bool deselectState(GState* state);
    bool deselectTransition(GTransition* transition);
    void deselectAll(Machine* machine);
    // Selects every live object of the machine; `bounds` receives the frame
    // of the new selection when anything was selected.
    bool selectAll(Machine* machine, DRect& bounds);

    // The points of the hit tests below are canvas pixels at the given zoom.

    // Makes the object under the point the only selected one, or clears the
    // selection when there is none; kind says what was hit.
    GObject* selectAt(Machine* machine, int x, int y, double zoom, ObjectKind& kind);
    // Adds or removes the object under the point; true when it became
    // selected.
    bool toggleAt(Machine* machine, int x, int y, double zoom);
    // The rubber band: inverts the objects inside the rectangle (model
    // units), after clearing the rest unless `add`. On a change the
    // rectangle becomes the frame of the new selection.
    bool selectInRect(Machine* machine, DRect& rect, bool add);
    // Whether the first live state under the point is selected.
    bool onSelectedState(Machine* machine, int x, int y, double zoom) const;
    // The handle of a selected transition under the point (1 to 4, with the
    // transition), else the end of the initial-state arrow (11 or 14, no
    // transition), else 0.
    int handleAt(Machine* machine, int x, int y, double zoom, GTransition*& transition) const;
    // The frame of the selected states and of the selected transitions that
    // hang loose from the placeholder or lead from it into a selected state.
    void bounds(double& minX, double& minY, double& maxX, double& maxY,
                const GState* placeholder) const;
    DRect boundingRect(const GState* placeholder) const;

    // Moves the selected states with their transition ends, and the selected
    // transitions that start at the placeholder and end nowhere. A state
    // listed twice moves once. The window's group-move flag is set when a
    // window is given.
    void move(double dx, double dy, ProjectWindow* window, Machine* machine);

    const QList<GState*>& selectedStates() const;
    const QList<GTransition*>& selectedTransitions() const;
    bool initialArrowSelected() const;
    GObject* contextObject() const;
    ObjectKind contextKind() const;
    void setContext(GObject* object, ObjectKind kind);

signals:
    void updateAll();
    // What is drawn as selected changed; the canvas repaints at once.
    void repaintCanvas();

private:
    // Clears the flags of the listed objects and empties both lists; true
    // when anything was listed.
    bool clearLists();
    bool invertState(GState* state, bool add);
    bool invertTransition(GTransition* transition, const DRect& rect, bool add);

    QList<GState*> m_states;
    QList<GTransition*> m_transitions;
    bool m_initialArrow;
    GObject* m_contextObject;
    ObjectKind m_contextKind;
};
