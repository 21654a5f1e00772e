#pragma once

#include <QList>
#include <QObject>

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
    void deselectAll(Machine* machine);
    // Moves the selected states with their transition ends, and the selected
    // transitions that start at the placeholder and end nowhere. The window's
    // group-move flag is set when a window is given.
    void move(double dx, double dy, ProjectWindow* window, Machine* machine);

    const QList<GState*>& selectedStates() const;
    const QList<GTransition*>& selectedTransitions() const;
    bool initialArrowSelected() const;
    GObject* contextObject() const;
    int contextKind() const;
    void setContext(GObject* object, int kind);

signals:
    void updateAll();

private:
    QList<GState*> m_states;
    QList<GTransition*> m_transitions;
    bool m_initialArrow;
    GObject* m_contextObject;
    int m_contextKind;
};
