/*
 * Keeps the task machines in a list and the connection machine apart from it, task i matching node
 * i of that machine. Each way a machine enters makes it current and forwards its canvas-size and
 * repaint signals to whichever window holds the project when they fire. markChanged is the single
 * change path: it counts, tells the undo log and emits signalChanged.
 */
#include "model/project.h"

#include "model/gstate.h"
#include "model/machine.h"
#include "model/projectwindow.h"
#include "model/undolog.h"

// The undo log is a Qt child made here, so undoLog stays non-null until the destructor.
Project::Project(QObject* parent, const char* name)
    : QObject(parent), currentMachine(nullptr), codeMachine(nullptr), codeEdited(false),
      zarnMachine(nullptr), window(nullptr), undoLog(nullptr), changed(false), debug(false)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    undoLog = new UndoLog(this);
}

// signalDestory goes out while every machine still exists. A deleted Qt child leaves its parent's
// children, so machines made by newMachine are not freed a second time afterwards.
Project::~Project()
{
    emit signalDestory();
    for (Machine* machine : std::as_const(machines))
        delete machine;
    machines.clear();
    currentMachine = nullptr;
    codeMachine = nullptr;
    if (undoLog) {
        undoLog->clear();
        delete undoLog;
        undoLog = nullptr;
    }
    codeFiles.clear();
    // The connection machine is a Qt child and goes with the remaining
    // children.
}

// Null for any index outside 0..size-1, such as -1 or taskCount().
Machine* Project::machineAt(int index) const
{
    return (index >= 0 && index < machines.size()) ? machines.at(index) : nullptr;
}

// Gives -1 for anything not in the task list, the connection machine included.
int Project::indexOfMachine(Machine* machine) const
{
    return int(machines.indexOf(machine));
}

QString Project::taskName(const Machine* machine) const
{
    if (!machine)
        return QString();
    // The list holds non-const pointers; the search changes nothing.
    const GState* box = zarnMachine && machine != zarnMachine
                            ? zarnMachine->stateAt(indexOfMachine(const_cast<Machine*>(machine)))
                            : nullptr;
    // An empty box name falls back to the machine's own name.
    return box && !box->name.isEmpty() ? box->name : machine->name;
}

int Project::taskCount() const
{
    return int(machines.size());
}

// n counts only live boxes: with box 1 deleted and boxes 0 and 2 live, n = 1 gives machines[2].
// Null without a connection machine or when n passes the last live box.
Machine* Project::liveTaskAt(int n) const
{
    if (!zarnMachine)
        return nullptr;
    int counted = 0;
    for (int i = 0; i < machines.size(); ++i) {
        GState* node = zarnMachine->stateAt(i);
        if (!node || node->deleted)
            continue;
        if (counted == n)
            return machines.at(i);
        ++counted;
    }
    return nullptr;
}

void Project::setWindow(ProjectWindow* shownIn)
{
    window = shownIn;
}

void Project::updateCanvasSize(int width, int height, double zoom)
{
    for (Machine* machine : std::as_const(machines))
        machine->updateCanvasSize(width, height, zoom);
    // The connection machine is resized separately only when it is not also a task, so no machine
    // is asked twice.
    if (zarnMachine && !machines.contains(zarnMachine))
        zarnMachine->updateCanvasSize(width, height, zoom);
}

void Project::connectMachine(Machine* machine)
{
    // The window is looked up when a signal arrives, so machines that entered
    // before the window took the project reach it too.
    connect(machine, &Machine::newCanvasSize, this, [this](int width, int height) {
        if (window)
            window->resizeCanvasNotSmaller(width, height);
    });
    // Both lambdas have the project as context, so Qt drops them when the project or the machine
    // is destroyed.
    connect(machine, &Machine::repaint, this, [this] {
        if (window)
            window->repaintViewport();
    });
}

// Null is ignored. The machine is not reparented, but the destructor deletes every listed machine.
void Project::addMachine(Machine* machine)
{
    if (!machine)
        return;
    currentMachine = machine;
    machine->project = this;
    connectMachine(machine);
    machines.append(machine);
}

// Replaces the connection machine without freeing the previous one or listing it as a task;
// returns its argument.
Machine* Project::setZarnMachine(Machine* machine)
{
    if (!machine)
        return nullptr;
    currentMachine = machine;
    machine->project = this;
    connectMachine(machine);
    zarnMachine = machine;
    return machine;
}

// The new machine is a Qt child of the project and becomes both the last task and the current
// machine.
Machine* Project::newMachine(const QString& name, const QString& version, const QString& author,
                             const QString& description, int type, int nummooreout,
                             const QString& mooreOutputNames, int numin, const QString& inputNames,
                             int numout, const QString& outputNames, const QFont& stateFont,
                             const QFont& transFont, int arrowtype, bool drawInitialArrow)
{
    auto* machine =
        new Machine(this, name, version, author, description, type, nummooreout, mooreOutputNames,
                    numin, inputNames, numout, outputNames, stateFont, transFont, arrowtype);
    currentMachine = machine;
    machine->draw_it = drawInitialArrow;
    connectMachine(machine);
    machines.append(machine);
    return machine;
}

// As newMachine, but the result becomes the connection machine instead of a task.
Machine* Project::newZarnMachine(const QString& name, const QString& version, const QString& author,
                                 const QString& description, int type, int nummooreout,
                                 const QString& mooreOutputNames, int numin,
                                 const QString& inputNames, int numout, const QString& outputNames,
                                 const QFont& stateFont, const QFont& transFont, int arrowtype,
                                 bool drawInitialArrow)
{
    auto* machine =
        new Machine(this, name, version, author, description, type, nummooreout, mooreOutputNames,
                    numin, inputNames, numout, outputNames, stateFont, transFont, arrowtype);
    currentMachine = machine;
    machine->draw_it = drawInitialArrow;
    connectMachine(machine);
    zarnMachine = machine;
    return machine;
}

void Project::markChanged()
{
    // The count rises before the log hears of it, so the log gets this change's own number: the
    // third call passes 3.
    ++m_changeCount;
    if (undoLog)
        undoLog->noteChange(m_changeCount);
    changed = true;
    emit signalChanged();
}
