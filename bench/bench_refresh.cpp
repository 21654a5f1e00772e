// The window refresh after every user action: updateAll on a window whose
// project holds a task of 256 states and 1024 transitions, all selected, in
// the connection view and in the task's state view.
//
// Prints the time per call next to a floor measured in the same run,
// interleaved, median of several rounds: setting every action's visible,
// enabled and checked state once directly. Goal: updateAll with nothing
// changed at most 3x that floor in either view.
//
// Then a view switch as the user makes it, in a shown window: the task's
// box selected and its view opened (componentView), and back to the
// connection view (connectionView), each until the window is settled and
// painted: the event loop runs inside the time until it has nothing left,
// since a relayout or repaint the switch leaves for later is part of it, and
// would otherwise fall into the floor timed next. A view is a mode of the
// whole window, with menus, tool bar buttons and docks of its own, so a
// switch must repaint nearly all of it; its floor is one full repaint of the
// whole window in the view switched to, with nothing changed, timed right
// after it in the same round: every widget shown painted once, one flush.
// Goal: at most 2x in either direction; "ratio" last, the slower direction.
// For scale, the canvas alone repainted is timed in the same rounds and
// printed with no goal.
//
// QWidget::repaint() on the window alone is not that floor: Qt leaves out
// of a widget's dirty region whatever its opaque children cover, and paints
// those children only when they are dirty themselves, so the canvas and the
// docks' lists would not be painted at all. A last, untimed switch each way
// counts the widgets painted and the paint events, by the switch and by its
// floor, and the widgets the switch alone paints: none, for a floor that is
// what it claims. (Qt may paint the window itself in two disjoint parts, two
// events for one widget.)

#include "largetask.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfobin.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "standins/standinservices.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPen>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int callsPerRound = 200;
constexpr int rounds = 7;

void selectAll(Selection* selection, Machine* machine)
{
    if (!selection)
        return;
    for (GState* state : std::as_const(machine->states)) {
        selection->selectState(state, true);
        for (GTransition* transition : std::as_const(state->outgoing))
            selection->selectTransition(transition, true);
    }
}

// Counts every event delivered, to know when the event loop has nothing
// left to do.
class EventCount : public QObject
{
public:
    long long count = 0;
    bool eventFilter(QObject*, QEvent*) override
    {
        ++count;
        return false;
    }
};

// The widgets painted while it is installed, and the paints.
class PaintLog : public QObject
{
public:
    QSet<QObject*> painted;
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched);
            ++paints;
        }
        return false;
    }
};

// Runs the event loop until a pass delivers nothing: relayouts and repaints
// a command left for later belong to its time.
void settle(const EventCount& events)
{
    for (int pass = 0; pass < 50; ++pass) {
        const long long before = events.count;
        QCoreApplication::processEvents();
        if (events.count == before)
            return;
    }
}

// Every widget of the window shown painted once, in one pass and one
// flush, as a switch needs at best.
void repaintWholeWindow(QWidget* window)
{
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->update();
    window->repaint();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median time of one call over the rounds, in microseconds.
double perCall(const std::function<void()>& call, int times = rounds)
{
    std::vector<double> samples;
    for (int round = 0; round < times; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < callsPerRound; ++i)
            call();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0 / callsPerRound);
    }
    return median(samples);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));

    MainControl control(QStringLiteral("English"), standInServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->takeProject(largeTaskProject(1));
    Project* project = window->project();
    Machine* task = project->machines.last();

    const QList<QAction*> actions = window->findChildren<QAction*>();
    const auto floorPass = [&] {
        for (QAction* action : actions) {
            action->setVisible(action->isVisible());
            action->setEnabled(action->isEnabled());
            action->setChecked(action->isChecked());
        }
    };
    const auto show = [&](int view) {
        window->setViewKind(ViewKind(view));
        project->currentMachine = view == 1 ? project->zarnMachine : task;
        selectAll(window->canvasSelection(), project->currentMachine);
        window->updateAll();
    };
    if (!window->canvasSelection())
        std::printf("(the window has no canvas selection yet: counts stay 0)\n");
    // Each round: the floor, then each view settled and refreshed with
    // nothing changed.
    std::vector<double> floors;
    std::vector<double> refresh[2];
    for (int round = 0; round < rounds; ++round) {
        floors.push_back(perCall(floorPass, 1));
        for (int view : {1, 2}) {
            show(view);
            refresh[view - 1].push_back(perCall([&] { window->updateAll(); }, 1));
        }
    }
    const double floor = median(floors);
    std::printf("actions: %d, floor %.2f us per pass, median of %d interleaved rounds\n",
                int(actions.size()), floor, rounds);
    for (int view : {1, 2}) {
        const double r = median(refresh[view - 1]);
        std::printf("view %d: updateAll %.2f us per call, ratio to floor %.2f   (goal <= 3)\n",
                    view, r, r / floor);
    }

    // The switch as the user makes it, each direction followed by its floor.
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
    Selection* selection = window->canvasSelection();
    GState* box = project->zarnMachine->states.at(project->machines.indexOf(task));
    const auto ms = [](const std::function<void()>& work) {
        QElapsedTimer timer;
        timer.start();
        work();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> toTask;
    std::vector<double> taskWindow;
    std::vector<double> taskCanvas;
    std::vector<double> toConnections;
    std::vector<double> connectionsWindow;
    std::vector<double> connectionsCanvas;
    EventCount events;
    app.installEventFilter(&events);
    window->connectionView();
    settle(events);
    for (int round = 0; round < rounds; ++round) {
        selection->deselectAll(project->currentMachine);
        selection->selectState(box, true);
        toTask.push_back(ms([&] {
            window->componentView();
            settle(events);
        }));
        taskWindow.push_back(ms([&] { repaintWholeWindow(window.get()); }));
        taskCanvas.push_back(ms([&] { window->repaintViewport(); }));
        if (project->currentMachine != task) {
            std::fprintf(stderr, "the task's view did not open\n");
            return 1;
        }
        toConnections.push_back(ms([&] {
            window->connectionView();
            settle(events);
        }));
        connectionsWindow.push_back(ms([&] { repaintWholeWindow(window.get()); }));
        connectionsCanvas.push_back(ms([&] { window->repaintViewport(); }));
    }
    // Not timed: the floor must paint every widget the switch paints, or it
    // is not the floor it claims to be.
    const auto paintedBy = [&](PaintLog* log, const std::function<void()>& work) {
        app.installEventFilter(log);
        work();
        app.removeEventFilter(log);
    };
    const auto checkFloor = [&](const char* view, const std::function<void()>& switchTo) {
        PaintLog bySwitch;
        paintedBy(&bySwitch, [&] {
            switchTo();
            settle(events);
        });
        PaintLog byFloor;
        paintedBy(&byFloor, [&] { repaintWholeWindow(window.get()); });
        std::printf("widgets painted by the switch to the %s: %d (%d paints), by its floor: %d "
                    "(%d paints), by the switch alone: %d\n",
                    view, int(bySwitch.painted.size()), bySwitch.paints,
                    int(byFloor.painted.size()), byFloor.paints,
                    int((bySwitch.painted - byFloor.painted).size()));
    };
    selection->deselectAll(project->currentMachine);
    selection->selectState(box, true);
    checkFloor("task's view", [&] { window->componentView(); });
    checkFloor("connection view", [&] { window->connectionView(); });

    const double taskRatio = median(toTask) / median(taskWindow);
    const double connectionsRatio = median(toConnections) / median(connectionsWindow);
    std::printf("to the task's view: %.2f ms, one full repaint of the window in it %.2f ms, "
                "ratio %.2f   (goal <= 2)\n",
                median(toTask), median(taskWindow), taskRatio);
    std::printf("to the connection view: %.2f ms, one full repaint of the window in it %.2f ms, "
                "ratio %.2f   (goal <= 2)\n",
                median(toConnections), median(connectionsWindow), connectionsRatio);
    std::printf("for scale, the canvas alone repainted: in the task's view %.2f ms (switch / it "
                "%.2f), in the connection view %.2f ms (switch / it %.2f)   (no goal)\n",
                median(taskCanvas), median(toTask) / median(taskCanvas), median(connectionsCanvas),
                median(toConnections) / median(connectionsCanvas));
    std::printf("ratio %.2f\n", std::max(taskRatio, connectionsRatio));
    return 0;
}
