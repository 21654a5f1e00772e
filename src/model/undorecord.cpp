#include "model/undorecord.h"

#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"

UndoRecord::UndoRecord(Project* project)
    : type(StateAdded), project(project), wasChanged(false), stateA(nullptr), stateB(nullptr),
      stateC(nullptr), objectA(nullptr), objectB(nullptr), arrowA(nullptr), arrowB(nullptr),
      dx(0.0), dy(0.0), machine(nullptr), machineType(0), numin(0), numout(0), nummooreout(0),
      arrowtype(0), draw_it(true)
{
}

// Which pointers are private copies depends on the kind: elsewhere the same
// fields point at live objects of the machine, which the record never frees.
UndoRecord::~UndoRecord()
{
    switch (type) {
    case StateChanged:
        destroyStateCopy(stateA);
        stateA = nullptr;
        delete arrowA;
        arrowA = nullptr;
        break;
    case TransitionChanged:
        delete objectA;
        objectA = nullptr;
        break;
    case Straightened:
        qDeleteAll(transitionsB);
        transitionsB.clear();
        break;
    case SelectionDeleted:
    case StateDeleted:
    case InitialArrowMoved:
    case InitialStateChanged:
        delete arrowA;
        arrowA = nullptr;
        break;
    default:
        break;
    }
}

void UndoRecord::destroyStateCopy(GState* copy)
{
    if (!copy)
        return;
    copy->copyTransitionsFrom(nullptr, true);
    delete copy;
}
