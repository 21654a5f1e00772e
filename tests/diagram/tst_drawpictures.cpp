// Renders small fixture tasks offscreen and leaves them as PNG files in the
// build tree's pictures/ folder for a person to look at. Nothing about the
// pixels is asserted here; the geometry is checked by the other tests.

#include "canvaswindowdouble.h"
#include "diagram/draw.h"
#include "drawfixture.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// A state view with every look and every kind of edge.
Machine* newStateView()
{
    // The caller owns the returned machine. The events include indexed names and an alternative
    // used by the conditions below.
    Machine* task =
        fixture::newTask({"start", "stop", "tick", "e[0]", "e[1]", "e[2]", "e[3]", "a|b"}, 4);
    task->name = QStringLiteral("blinky");
    GState* idle = fixture::addState(task, "Idle", 130, 120);
    GState* run = fixture::addState(task, "Running fast", 360, 120);
    GState* done = fixture::addState(task, "Done", 590, 120, 40, true);
    GState* error = fixture::addState(task, "Error", 360, 340);
    // Under lies 50 from Over, closer than 40 + 35, so the two circles overlap and the picture
    // shows which is painted on top.
    GState* top = fixture::addState(task, "Over", 590, 330);
    fixture::addState(task, "Under", 630, 360, 35);
    fixture::addState(task, "Deleted", 130, 340)->deleted = true;
    run->selected = true;
    error->marked = true;

    fixture::addEdge(task, idle, run, fixture::condition("start"), {170, 120}, {320, 120});
    fixture::addCurve(task, run, done, fixture::condition("e[2]"), {390, 95}, {450, 30}, {520, 30},
                      {560, 95});
    // Same start and end state: a loop on Running fast.
    fixture::addCurve(task, run, run, fixture::condition("tick"), {380, 85}, {360, 10}, {440, 30},
                      {398, 110});
    GTransition* failing =
        fixture::addEdge(task, run, error, fixture::condition("stop"), {360, 160}, {360, 300});
    failing->selected = true;
    fixture::addCurve(task, error, idle, nullptr, {320, 340}, {230, 340}, {130, 260}, {130, 160});
    // This curve has no end state.
    fixture::addCurve(task, done, nullptr, fixture::condition("a|b"), {590, 160}, {620, 220},
                      {700, 220}, {720, 260});
    fixture::addEdge(task, top, done, fixture::condition("e[1]"), {590, 290}, {590, 160});
    GTransition* loose = fixture::addEdge(task, nullptr, error, fixture::condition("", "x|y"),
                                          {200, 460}, {325, 360}, false);
    loose->selected = true;
    task->initialTransition->selected = true;
    return task;
}

// Three task boxes, bound to a series, to all and to none, joined by
// connections that carry a signal and a slot.
Project* newConnectionView()
{
    // The caller owns the project. The three task boxes are bound to a series, to "All" and to
    // nothing, in that order.
    Project* project = fixture::newProject({"STM32F4", "All", ""});
    Machine* zarn = project->zarnMachine;
    zarn->stateAt(0)->setPosition(120, 140);
    zarn->stateAt(1)->setPosition(420, 140);
    zarn->stateAt(2)->setPosition(270, 380);
    zarn->stateAt(1)->selected = true;
    fixture::addEdge(zarn, zarn->stateAt(0), zarn->stateAt(1),
                     fixture::condition("sloStart", "sigReady"), {170, 140}, {370, 140});
    fixture::addCurve(zarn, zarn->stateAt(1), zarn->stateAt(2),
                      fixture::condition("sloValue|sloLevel", "sigValue"), {440, 185}, {470, 300},
                      {400, 380}, {320, 380});
    fixture::addCurve(zarn, zarn->stateAt(2), zarn->stateAt(0), fixture::condition("sloTick", ""),
                      {225, 360}, {140, 330}, {100, 260}, {110, 190});
    return project;
}

// The small image only supplies a device for font metrics. The painter ends when it is destroyed
// after the rectangle has been computed.
QRect boundsOf(Draw& draw, Machine* machine)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter measuring(&image);
    return draw.drawingBounds(machine, &measuring);
}

// Bounds starting at (-150, 20), 900 × 500 in size, give a 1800 × 1000 image at zoom 2 and offsets
// (-300, 40), truncated like the image size.
QImage paint(Draw& draw, Machine* machine, double zoom)
{
    // The whole drawing, shifted so its bounds start at the image's corner.
    const QRect bounds = boundsOf(draw, machine);
    QImage image(int(bounds.width() * zoom), int(bounds.height() * zoom), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int x = int(bounds.left() * zoom);
    const int y = int(bounds.top() * zoom);
    draw.drawStates(machine, &painter, x, y, zoom);
    draw.drawTransitions(machine, &painter, x, y, zoom);
    // The initial transition is drawn only when draw_it is set.
    if (machine->draw_it) {
        QRect labelRect;
        draw.drawInitialTransition(machine, machine->initialTransition, &painter, x, y, zoom,
                                   &labelRect, false, false);
    }
    return image;
}

bool save(const QImage& image, const QString& name)
{
    // The folder comes from a macro defined at build time.
    const QDir dir(QStringLiteral(CORVANE_PICTURES_DIR));
    // mkpath(".") creates the folder when it is missing. A false result from either step fails the
    // QVERIFY.
    return dir.mkpath(QStringLiteral(".")) && image.save(dir.filePath(name));
}

} // namespace

class TestDrawPictures : public QObject
{
    Q_OBJECT

private slots:
    void stateView_data();
    void stateView();
    void connectionView_data();
    void connectionView();
    void arrowHeads();
};

void TestDrawPictures::stateView_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("drawBox");

    QTest::newRow("zoom 1") << 1.0 << false;
    QTest::newRow("zoom 2, framed labels") << 2.0 << true;
}

void TestDrawPictures::stateView()
{
    QFETCH(double, zoom);
    QFETCH(bool, drawBox);

    std::unique_ptr<Machine> task(newStateView());
    CanvasWindowDouble window;
    window.options.initialDescriptor = QStringLiteral("init state");
    window.options.drawBox = drawBox;
    Draw draw(nullptr, &window.options, &window);
    // The descriptor lies left of the canvas's origin.
    QVERIFY(boundsOf(draw, task.get()).left() < 0);

    // arg(zoom) gives "stateview-zoom1.png" and "stateview-zoom2.png".
    QVERIFY(save(paint(draw, task.get(), zoom), QStringLiteral("stateview-zoom%1.png").arg(zoom)));
}

void TestDrawPictures::connectionView_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("connectionShow");

    // connectionShow 2 shows signals and slots; 1 shows slots only.
    QTest::newRow("zoom 1, signal and slot") << 1.0 << 2;
    QTest::newRow("zoom 2, slot") << 2.0 << 1;
}

void TestDrawPictures::connectionView()
{
    QFETCH(double, zoom);
    QFETCH(int, connectionShow);

    std::unique_ptr<Project> project(newConnectionView());
    CanvasWindowDouble window;
    // With the project and the connection view set, Draw paints zarn's states as task boxes.
    window.project = project.get();
    window.viewKind = ViewKind::Connections;
    window.options.connectionShow = connectionShow;
    Draw draw(nullptr, &window.options, &window);

    QVERIFY(save(paint(draw, project->zarnMachine, zoom),
                 QStringLiteral("connectionview-zoom%1.png").arg(zoom)));
}

void TestDrawPictures::arrowHeads()
{
    // One row per arrow type, 0 to 4, then an unknown type without a head.
    const double zoom = 2.0;
    // A 520 × 460 image holds the six rows at y = 20, 55, … 195.
    QImage image(int(260 * zoom), int(230 * zoom), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw draw(nullptr, nullptr, nullptr);
    for (int type = 0; type <= 5; ++type) {
        // Each task lives for one iteration only, after its drawing is done; the painter and image
        // carry on.
        std::unique_ptr<Machine> task(fixture::newTask({"go"}, type));
        const double y = 20 + 35 * type;
        GState* a = fixture::addState(task.get(), QString::number(type), 30, y, 14);
        GState* b = fixture::addState(task.get(), QString(), 150, y, 10);
        GState* c = fixture::addState(task.get(), QString(), 246, y - 12, 6);
        fixture::addEdge(task.get(), a, b, nullptr, {44, y}, {140, y});
        fixture::addCurve(task.get(), b, c, nullptr, {160, y}, {190, y - 30}, {220, y + 30},
                          {240, y - 10});
        draw.drawStates(task.get(), &painter, 0, 0, zoom);
        draw.drawTransitions(task.get(), &painter, 0, 0, zoom);
    }
    // The painter is ended before saving so the image is complete.
    painter.end();
    QVERIFY(save(image, QStringLiteral("arrowheads-zoom2.png")));
}

QTEST_MAIN(TestDrawPictures)
#include "tst_drawpictures.moc"
