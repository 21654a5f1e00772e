#pragma once

#include "model/drect.h"
#include "model/gobject.h"
#include "model/state.h"

#include <QBrush>
#include <QList>
#include <QObject>
#include <QPen>

class GTransition;
class IOInfo;
class Project;
class TransitionInfo;

// A state as drawn: a circle around (xpos, ypos) with the transitions that
// leave and enter it. The lists do not own the transitions; the machine does.
class GState : public QObject, public State, public GObject
{
    Q_OBJECT

public:
    GState();
    explicit GState(Machine* machine);
    GState(Machine* machine, const QString& name, const QString& description, int code,
           IOInfo* mooreOutputs, double x, double y, int radius, const QPen& pen, bool finalstate,
           const QString& entry, const QString& exit);
    // Takes only the other's pen, brush, radius and marked flag.
    GState(const GState& other);
    ~GState() override;

    // Copies machine, position, name, description, code, Moore outputs (as a
    // clone), pen, brush, radius and entry and exit code; the final, high,
    // trace, selected, deleted and marked flags and both lists stay.
    GState& operator=(const GState& other);

    void attachTransition(Project* project, GTransition* transition, bool record);
    void addTransition(Project* project, GState* end, TransitionInfo* info, double sx, double sy,
                       double ex, double ey, double c1x, double c1y, double c2x, double c2y,
                       const QString& description, bool straight, bool record);
    void removeIncoming(GTransition* transition);
    void copyTransitionsFrom(GState* source, bool deleteOld);
    void restoreTransitions(GState* saved, const QList<GTransition*>& live);
    void reattachTransitions(Machine* machine, int radius);
    void moveBy(double dx, double dy, Machine* machine);

    GTransition* outgoingAt(int index) const;
    GTransition* incomingAt(int index) const;
    int countLiveOutgoing() const;
    int countLiveIncoming() const;
    int outgoingCount() const;
    int incomingCount() const;
    int indexOfOutgoing(GTransition* transition) const;
    int indexOfIncoming(GTransition* transition) const;
    bool hasAnyCondition() const;
    bool hasDefaultCondition() const;
    // The end state of the first live outgoing transition that accepts the
    // input; *output then points at that transition's output value (still
    // owned by the transition).
    GState* nextState(IOInfo* input, IOInfo** output) const;
    void dumpTransitions() const;

    DRect textRect() const;
    QString toolTipText(Machine* machine, const DisplaySettings* options) override;
    QRect toolTipRect(const QPoint& point) override;

    QList<GTransition*> outgoing;
    QList<GTransition*> incoming;
    QPen pen;
    QBrush brush;
    int radius;
    bool marked;
};
