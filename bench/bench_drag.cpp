// One frame of dragging a selection on a large task: a window shown
// offscreen with a task of 256 states and 1024 transitions in its state
// view, all states selected and dragged by one of them at zoom 1.
//
// A step is one mouse move with the repaint it asks for. It is timed against
// a full repaint of the same canvas, measured in the same run, interleaved,
// median of several rounds; the step with the scene painted whole each time
// is printed beside it. Goals: a step at most 0.4x the full repaint and
// under half a frame (8 ms).

#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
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

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPen>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int stepsPerRound = 40;
constexpr int rounds = 7;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void move(QWidget* canvas, const QPoint& p)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// Milliseconds per step of a drag that goes back and forth by a few pixels,
// each step's repaint done before the next.
double stepMs(QWidget* canvas, const QPoint& from, int& phase)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < stepsPerRound; ++i) {
        phase = (phase + 1) % 16;
        move(canvas, from + QPoint(8 + phase * 3, 6 + phase * 2));
        QApplication::processEvents();
    }
    return double(timer.nsecsElapsed()) / 1e6 / stepsPerRound;
}

double fullMs(QWidget* canvas)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < stepsPerRound / 4; ++i)
        canvas->repaint();
    return double(timer.nsecsElapsed()) / 1e6 / (stepsPerRound / 4);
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
    window->resize(1280, 1024);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    window->takeProject(largeTaskProject(5));
    Project* project = window->project();
    Machine* task = project->machines.last();
    window->setViewKind(ViewKind::States);
    project->currentMachine = task;
    window->canvasView()->resizeCanvas();
    DrawArea* canvas = window->canvasView()->drawArea();
    for (GState* state : std::as_const(task->states))
        canvas->selection()->selectState(state, true);
    canvas->repaint();
    QApplication::processEvents();

    // Pressed on a selected state, and the frame of the selection follows
    // the pointer.
    const QPoint from(100, 100);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    move(canvas, from + QPoint(2, 2));
    QApplication::processEvents();

    std::vector<double> steps;
    std::vector<double> wholeSteps;
    std::vector<double> full;
    int phase = 0;
    for (int round = 0; round < rounds; ++round) {
        canvas->setSceneCaching(true);
        steps.push_back(stepMs(canvas, from, phase));
        canvas->setSceneCaching(false);
        wholeSteps.push_back(stepMs(canvas, from, phase));
        full.push_back(fullMs(canvas));
    }
    canvas->setSceneCaching(true);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from);

    const double step = median(steps);
    const double whole = median(wholeSteps);
    const double repaint = median(full);
    int transitions = 0;
    for (const GState* state : std::as_const(task->states))
        transitions += int(state->outgoing.size());
    std::printf("task: %d states, %d transitions, canvas %d x %d, shown %d x %d\n",
                int(task->states.size()), transitions, canvas->width(), canvas->height(),
                canvas->visibleRegion().boundingRect().width(),
                canvas->visibleRegion().boundingRect().height());
    std::printf("median of %d rounds of %d steps\n", rounds, stepsPerRound);
    std::printf("drag step %8.2f ms   full repaint %8.2f ms   ratio %5.2f   (goal <= 0.4, step "
                "<= 8 ms)\n",
                step, repaint, step / repaint);
    std::printf("drag step with the scene painted whole %8.2f ms   ratio %5.2f\n", whole,
                whole / repaint);
    return 0;
}
