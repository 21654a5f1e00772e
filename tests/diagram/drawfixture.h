#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>

class GState;
class GTransition;
class Machine;
class Project;
class TransitionInfoBin;

// Small tasks built by hand for the painting tests.
namespace fixture {

// The font every fixture task uses for states and labels.
QFont font();

// A task of its own (no project) with these events and arrow type.
Machine* newTask(const QStringList& events = QStringList(), int arrowType = 1);

// A live state appended to the task's list.
GState* addState(Machine* task, const QString& name, double x, double y, int radius = 40,
                 bool finalState = false);

// A condition with these input and output value texts.
TransitionInfoBin* condition(const QString& in, const QString& out = QString());

// A transition from `from` (the placeholder state when null) to `to` (none
// when null) with control points at thirds of the line. info may be null.
GTransition* addEdge(Machine* task, GState* from, GState* to, TransitionInfoBin* info,
                     QPointF start, QPointF end, bool straight = true);
// The same with given control points.
GTransition* addCurve(Machine* task, GState* from, GState* to, TransitionInfoBin* info,
                      QPointF start, QPointF c1, QPointF c2, QPointF end);

// A project whose connection machine has one box per framework text, task i
// bound to frameworks[i]; the connection machine is current.
Project* newProject(const QStringList& frameworks);

} // namespace fixture
