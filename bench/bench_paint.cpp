// Painting speed of a full task: 256 states and 1024 labelled transitions
// (straight, curved and self-loops) painted by Draw onto a canvas-sized
// image at zoom 1.
//
// Prints that time next to QPainter drawing the same ellipses, names,
// curves, head polygons, label boxes and label texts from geometry computed
// beforehand, and the ratio of the two. Aim: a ratio of at most 2.

#include "diagram/draw.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Sixteen columns of 256 states make sixteen rows, `pitch` pixels apart. State 17, for example,
// sits in column 1 and row 1, at (180, 180).
constexpr int columns = 16;
constexpr int stateCount = 256;
constexpr int pitch = 120;
constexpr int radius = 40;
constexpr int rounds = 7;

// Both the state font and the transition font of the task come from here. The style hint lets font
// matching fall back to a sans serif family where Helvetica is missing.
QFont benchFont()
{
    QFont font(QStringLiteral("Helvetica"), 8);
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    return font;
}

// The input carries the event name and the output an empty string. Each call makes a new heap
// object, so no two transitions share one.
TransitionInfoBin* condition(const QString& event)
{
    const IOInfoBin in(1, event, 0);
    const IOInfoBin out(2, QString(), 0);
    return new TransitionInfoBin(&in, &out);
}

// Every transition below is attached through the state it leaves, so it turns up in that state's
// `outgoing` list.
void connect(GState* from, GTransition* transition)
{
    from->attachTransition(nullptr, transition, false);
}

// Each state: a straight edge to its right neighbour, a curve to the state
// below, a self-loop and a straight edge to the state down and right.
std::unique_ptr<Machine> buildTask()
{
    // The 32 event names are shared by all four transition kinds, each offset by one: state 5 uses
    // evt5, evt6, evt7 and evt8.
    QStringList events;
    for (int e = 0; e < 32; ++e)
        events.append(QStringLiteral("evt%1").arg(e));
    auto task = std::make_unique<Machine>(nullptr, QStringLiteral("bench"), QStringLiteral("1.0"),
                                          QString(), QString(), 0, 0, QString(), 32, QString(), 0,
                                          QString(), benchFont(), benchFont(), 4);
    task->inputNames = events;
    std::vector<GState*> states;
    // States whose number is a multiple of 17 are final: 0, 17, … 255, sixteen in all. `prepare`
    // gives each of them a second, inner circle.
    for (int s = 0; s < stateCount; ++s) {
        auto* state =
            new GState(task.get(), QStringLiteral("state_%1").arg(s), QString(), s, nullptr,
                       60.0 + pitch * (s % columns), 60.0 + pitch * (s / columns), radius,
                       QPen(Qt::black), s % 17 == 0, QString(), QString());
        task->addState(state, false);
        states.push_back(state);
    }
    // Neighbours wrap around through the modulo. For state 255, right is 0, below is (255+16)%256
    // = 15 and diagonal is 16, so 256 states give 4 × 256 = 1024 transitions.
    for (int s = 0; s < stateCount; ++s) {
        GState* from = states[s];
        GState* right = states[(s + 1) % stateCount];
        GState* below = states[(s + columns) % stateCount];
        GState* diagonal = states[(s + columns + 1) % stateCount];
        const double x = from->xpos;
        const double y = from->ypos;
        // Straight edge from the right rim of `from` to the left rim of `right`. The last argument
        // is true only for the straight kinds; the curves pass control points instead.
        connect(from, new GTransition(from, right, condition(events.at(s % 32)), x + radius, y,
                                      right->xpos - radius, right->ypos, QString(), true));
        connect(from,
                new GTransition(from, below, condition(events.at((s + 1) % 32)), x, y + radius,
                                x + 30, y + 70, below->xpos + 30, below->ypos - 70, below->xpos,
                                below->ypos - radius, QString(), false));
        // Self-loop: it starts and ends near the top right of the same circle. For the first row
        // (y = 60) its control point at y − 90 lies above the image.
        connect(from,
                new GTransition(from, from, condition(events.at((s + 2) % 32)), x + 20, y - 35,
                                x + 20, y - 90, x + 80, y - 50, x + 38, y - 12, QString(), false));
        connect(from,
                new GTransition(from, diagonal, condition(events.at((s + 3) % 32)), x + 28, y + 28,
                                diagonal->xpos - 28, diagonal->ypos - 28, QString(), true));
    }
    return task;
}

// The geometry Draw derives while it paints, computed once beforehand.
struct Scene
{
    // `text` is where the label is drawn, and `box` is that rectangle grown by 5 pixels on every
    // side.
    struct Label
    {
        QRect box;
        QRect text;
        QString label;
    };
    std::vector<QRect> circles;
    std::vector<QRect> inner;
    std::vector<std::pair<QRect, QString>> names;
    std::vector<QPainterPath> curves;
    std::vector<QPolygon> heads;
    std::vector<Label> labels;
};

// The metrics are tied to the image the benchmark paints on, so the measured label sizes match
// what painting there produces. Coordinates are truncated to int as they are stored.
Scene prepare(Machine* task, Draw& draw, const QImage& device)
{
    Scene scene;
    const QFontMetrics metrics(task->transFont, &device);
    for (const GState* state : std::as_const(task->states)) {
        const int r = state->radius;
        const QRect circle(int(state->xpos - r), int(state->ypos - r), 2 * r, 2 * r);
        scene.circles.push_back(circle);
        if (state->finalstate)
            scene.inner.push_back(circle.adjusted(4, 4, -4, -4));
        const DRect square = state->textRect();
        scene.names.emplace_back(
            QRect(QPoint(int(square.x1), int(square.y1)), QPoint(int(square.x2), int(square.y2))),
            state->name);
        for (const GTransition* t : state->outgoing) {
            QPainterPath path(QPointF(int(t->xpos), int(t->ypos)));
            path.cubicTo(QPointF(int(t->c1x), int(t->c1y)), QPointF(int(t->c2x), int(t->c2y)),
                         QPointF(int(t->endx), int(t->endy)));
            scene.curves.push_back(path);
            QPointF p1;
            QPointF p2;
            QPointF p3;
            // The head polygon runs p1, the curve's end point, p2, p3, in that order.
            Draw::transitionArrowHeadPoints(t, p1, p2, p3);
            scene.heads.push_back(
                QPolygon({QPoint(int(p1.x()), int(p1.y())), QPoint(int(t->endx), int(t->endy)),
                          QPoint(int(p2.x()), int(p2.y())), QPoint(int(p3.x()), int(p3.y()))}));
            const QPointF at = Draw::labelPoint(t);
            const QString text = draw.labelText(task, t);
            // The label is measured in a 1000×100 rectangle at its point and then centred on that
            // point. For example, a point (500, 300) and a measured size of 60×14 give text (470,
            // 293, 60, 14) and box (465, 288, 70, 24).
            const QRect measured = metrics.boundingRect(QRect(int(at.x()), int(at.y()), 1000, 100),
                                                        Draw::labelFlags, text);
            const int tx = int(at.x() - measured.width() / 2.0);
            const int ty = int(at.y() - measured.height() / 2.0);
            scene.labels.push_back(
                {QRect(tx - 5, ty - 5, measured.width() + 10, measured.height() + 10),
                 QRect(tx, ty, measured.width(), measured.height()), text});
        }
    }
    return scene;
}

// Order matters here. Circles are filled white before the names go on them, and curves are drawn
// with no brush so their paths stay unfilled. The heads are filled white again, and the label
// boxes are drawn with a white pen before their black text.
void paintRaw(const Scene& scene, Machine* task, QPainter& painter)
{
    const QPen black = Draw::solidPen(Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(task->stateFont);
    painter.setPen(black);
    painter.setBrush(QBrush(Qt::white));
    for (const QRect& circle : scene.circles)
        painter.drawEllipse(circle);
    for (const QRect& circle : scene.inner)
        painter.drawEllipse(circle);
    QTextOption centred(Qt::AlignHCenter | Qt::AlignVCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const auto& name : scene.names)
        painter.drawText(QRectF(name.first), name.second, centred);
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath& curve : scene.curves)
        painter.drawPath(curve);
    painter.setBrush(QBrush(Qt::white));
    for (const QPolygon& head : scene.heads)
        painter.drawPolygon(head, Qt::OddEvenFill);
    painter.setFont(task->transFont);
    for (const Scene::Label& label : scene.labels) {
        painter.setPen(Draw::solidPen(Qt::white));
        painter.drawRect(label.box);
        painter.setPen(black);
        painter.drawText(label.text, Draw::labelFlags, label.label);
    }
}

// Paints at offset 0, 0 and zoom 1, as the raw side does. The rectangle the initial transition
// reports back is not used.
void paintWithDraw(Draw& draw, Machine* task, QPainter& painter)
{
    draw.drawStates(task, &painter, 0, 0, 1.0);
    draw.drawTransitions(task, &painter, 0, 0, 1.0);
    QRect labelRect;
    draw.drawInitialTransition(task, task->initialTransition, &painter, 0, 0, 1.0, &labelRect,
                               false, false);
}

// Filling happens before the clock starts, so clearing is not timed. The painter's inner scope
// ends before the clock is read, so the end of painting is counted.
double elapsedMs(QImage& image, const std::function<void(QPainter&)>& paint)
{
    image.fill(Qt::white);
    QElapsedTimer timer;
    timer.start();
    {
        QPainter painter(&image);
        paint(painter);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes the upper middle for an even count. With seven rounds, it takes index 3 of the sorted
// values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // An offscreen platform lets the benchmark run with no display, unless the caller chose a
    // platform already.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));

    std::unique_ptr<Machine> task = buildTask();
    Draw draw(nullptr, nullptr, nullptr);
    // With 16 columns and 16 rows this is 2040×2040. The furthest circle reaches 1860 + 40 = 1900.
    QImage image(pitch * columns + 120, pitch * (stateCount / columns) + 120,
                 QImage::Format_ARGB32_Premultiplied);
    const Scene scene = prepare(task.get(), draw, image);

    // Each round paints both ways one after the other, so both meet caches
    // in the same state.
    std::vector<double> drawMs;
    std::vector<double> rawMs;
    std::vector<double> ratios;
    // Raw painting always runs first in each round and Draw second. Each round's own ratio is kept
    // as well, so one slow moment weighs on only one round.
    for (int i = 0; i < rounds; ++i) {
        rawMs.push_back(elapsedMs(image, [&](QPainter& p) { paintRaw(scene, task.get(), p); }));
        drawMs.push_back(
            elapsedMs(image, [&](QPainter& p) { paintWithDraw(draw, task.get(), p); }));
        ratios.push_back(drawMs.back() / rawMs.back());
    }
    // Best is the fastest round, the least disturbed by other load.
    const double bestDraw = *std::min_element(drawMs.begin(), drawMs.end());
    const double bestRaw = *std::min_element(rawMs.begin(), rawMs.end());
    // The number of curves equals the number of transitions painted, 1024.
    std::printf("task: %d states, %lld transitions, image %dx%d, zoom 1, %d rounds\n", stateCount,
                static_cast<long long>(scene.curves.size()), image.width(), image.height(), rounds);
    std::printf("Draw:          best %8.2f ms   median %8.2f ms\n", bestDraw, median(drawMs));
    std::printf("raw QPainter:  best %8.2f ms   median %8.2f ms\n", bestRaw, median(rawMs));
    std::printf("ratio (best):   %.2f (goal: at most 2)\n", bestDraw / bestRaw);
    std::printf("ratio (median of rounds): %.2f\n", median(ratios));
    return 0;
}
