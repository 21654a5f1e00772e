// The window refresh after every user action: updateAll on a window whose
// project holds a task of 256 states and 1024 transitions, all selected, in
// the connection view and in the task's state view.
//
// Prints the time per call next to a floor measured in the same run,
// interleaved, median of several rounds: setting every action's visible,
// enabled and checked state once directly. Goal: updateAll with nothing
// changed at most 3x that floor in either view.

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
    // Switching views applies the visibility sets each time.
    int view = 1;
    const double switching = perCall([&] {
        view = 3 - view;
        window->setViewKind(ViewKind(view));
        window->updateAll();
    });
    std::printf("view switch: updateAll %.2f us per call, ratio to floor %.2f   (views change)\n",
                switching, switching / floor);
    return 0;
}
