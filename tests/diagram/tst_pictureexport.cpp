// SVG and PNG pictures of a machine: size and origin from the drawing
// bounds, no selection marks, the same picture at every zoom, and the file
// written once through the file service's save file.

#include "answeringmessages.h"
#include "canvaswindowdouble.h"
#include "diagram/draw.h"
#include "diagram/drawarea.h"
#include "diagram/exportpng.h"
#include "diagram/exportsvg.h"
#include "diagram/scrollview.h"
#include "drawfixture.h"
#include "files/filedialogs.h"
#include "files/fileio.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Two states whose drawing runs from (40, 30) to (539, 429), joined by a
// labelled transition, and a deleted transition far outside.
struct BoundsTask
{
    BoundsTask()
    {
        // A sits at (86, 76) and B at (495, 385). The deleted edge reaching (2000, 2000) must not
        // widen the bounds, which fixtureHasItsBounds checks end at (539, 429).
        task->draw_it = false;
        a = fixture::addState(task.get(), QStringLiteral("A"), 86, 76);
        b = fixture::addState(task.get(), QStringLiteral("B"), 495, 385);
        edge = fixture::addEdge(task.get(), a, b, fixture::condition(QStringLiteral("go")),
                                QPointF(126, 76), QPointF(455, 385));
        gone = fixture::addEdge(task.get(), a, b, nullptr, QPointF(86, 76), QPointF(2000, 2000),
                                false);
        gone->deleted = true;
    }

    // The task declares the input "go", which the edge's condition uses.
    std::unique_ptr<Machine> task{fixture::newTask({QStringLiteral("go")})};
    GState* a = nullptr;
    GState* b = nullptr;
    GTransition* edge = nullptr;
    GTransition* gone = nullptr;
};

// Writes the export into an in-memory byte array through a text stream. The stream is flushed
// before returning, since QTextStream buffers its output. A failed export yields an empty array,
// so the size checks then fail.
QByteArray runExport(Export& exporter, Machine* machine)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    exporter.init(&stream, machine, QStringLiteral("unused-name"), nullptr);
    if (!exporter.doExport())
        return QByteArray();
    stream.flush();
    return bytes;
}

QSize svgSize(const QByteArray& bytes)
{
    QSvgRenderer renderer(bytes);
    // Invalid SVG gives an empty size instead of a default one, so the size comparison fails.
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

// Scans the area with its right and bottom edges included. QRect(0, 0, 4, 410) therefore covers x
// from 0 to 3 and y from 0 to 409.
bool hasColour(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                return true;
    return false;
}

bool isRed(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}

bool notWhite(QRgb p)
{
    // Any channel below 200 counts, so faint anti-aliased edges count as drawing too.
    return qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200;
}

void savePicture(const QImage& image, const QString& name)
{
    // The picture is saved only to be looked at. The result of the save is not checked.
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES_DIR));
    image.save(QStringLiteral(CORVANE_PICTURES_DIR "/") + name);
}

// Answers the save dialog with the names queued.
class NameDialogs : public FileDialogs
{
public:
    QString getOpenFileName(Dialog, const QString&) override { return QString(); }
    QString getSaveFileName(Dialog, const QString&, const QString&) override
    {
        // Each save question takes the next queued name. An empty queue answers with an empty
        // name.
        return names.isEmpty() ? QString() : names.takeFirst();
    }
    bool askStateCodes(const QString&) override { return false; }

    QStringList names;
};

} // namespace

class TstPictureExport : public QObject
{
    Q_OBJECT

private slots:
    void fixtureHasItsBounds();
    void picturesAreCutToTheDrawing_data();
    void picturesAreCutToTheDrawing();
    void emptyMachineGivesBlankPicture();
    void fileServiceGetsThePictureOnce_data();
    void fileServiceGetsThePictureOnce();
    void formatsNameThemselves();
};

void TstPictureExport::fixtureHasItsBounds()
{
    BoundsTask fixture;
    CanvasWindowDouble window;
    Draw draw(nullptr, &window.options, &window);
    // drawingBounds needs a painter, and a 1×1 image is enough to provide one.
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    QCOMPARE(draw.drawingBounds(fixture.task.get(), &painter),
             QRect(QPoint(40, 30), QPoint(539, 429)));
}

void TstPictureExport::picturesAreCutToTheDrawing_data()
{
    QTest::addColumn<bool>("svg");
    QTest::addColumn<int>("zoomSteps");
    // Each step is one zoomIn or zoomOut on the view. The row names give the zoom reached.
    QTest::newRow("svg at zoom 1") << true << 0;
    QTest::newRow("svg at zoom 1.44") << true << 2;
    QTest::newRow("png at zoom 1") << false << 0;
    QTest::newRow("png at zoom 1.44") << false << 2;
    QTest::newRow("png at zoom 0.69") << false << -2;
}

void TstPictureExport::picturesAreCutToTheDrawing()
{
    QFETCH(bool, svg);
    QFETCH(int, zoomSteps);

    BoundsTask fixture;
    CanvasWindowDouble window;
    Selection selection;
    window.selection = &selection;
    ScrollView view(nullptr, &window);
    // The view is smaller than the drawing, so a picture cut to the view would not pass the size
    // check.
    view.resize(300, 200);
    for (int i = 0; i < std::abs(zoomSteps); ++i) {
        if (zoomSteps > 0)
            view.drawArea()->zoomIn();
        else
            view.drawArea()->zoomOut();
    }
    // Selected objects get red frames and handles on the canvas.
    selection.selectState(fixture.a, true);
    selection.selectTransition(fixture.edge, true);

    // What the format writes, as an image to compare and look at.
    const auto picture = [&](Machine* machine) {
        std::unique_ptr<Export> exporter;
        if (svg)
            exporter = std::make_unique<ExportSVG>(&window.options, &window);
        else
            exporter = std::make_unique<ExportPNG>(&window.options, &window);
        const QByteArray bytes = runExport(*exporter, machine);
        QImage image;
        if (svg) {
            // 510 × 410 is the 500 × 400 bounds rectangle plus 10 in each direction. Any other
            // size becomes a null image, so the size comparison below fails.
            if (svgSize(bytes) != QSize(510, 410))
                return QImage();
            image = QImage(510, 410, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QSvgRenderer(bytes).render(&painter);
        } else {
            image.loadFromData(bytes, "PNG");
        }
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const QImage image = picture(fixture.task.get());
    QCOMPARE(image.size(), QSize(510, 410));
    savePicture(image, QStringLiteral("export_%1.png")
                           .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));

    // State A's circle starts 6 pixels in from the left edge (its left side
    // at 46, the picture at 40) and its top 6 pixels down.
    QVERIFY(!hasColour(image, QRect(0, 0, 4, 410), notWhite));
    QVERIFY(!hasColour(image, QRect(0, 0, 510, 4), notWhite));
    QVERIFY(hasColour(image, QRect(4, 40, 5, 10), notWhite));
    QVERIFY(hasColour(image, QRect(40, 4, 10, 5), notWhite));
    QVERIFY(hasColour(image, QRect(494, 350, 8, 10), notWhite));
    // No red pixel anywhere means the selection frames and handles were left out of the picture.
    QVERIFY(!hasColour(image, image.rect(), isRed));

    // The zoom changes nothing: the same task on a canvas at zoom 1.
    BoundsTask unzoomed;
    // The second fixture was never selected and is exported through the same view and window, yet
    // it must give the identical image.
    QCOMPARE(picture(unzoomed.task.get()), image);

    // After the exports the selection is empty and no object keeps its selected flag. Two exports
    // gave two window resets.
    QVERIFY(selection.selectedStates().isEmpty());
    QVERIFY(selection.selectedTransitions().isEmpty());
    QVERIFY(!fixture.a->selected && !fixture.edge->selected);
    QCOMPARE(window.resets, 2);
    // The deleted transition is left as it was, so undo can bring it back.
    QVERIFY(fixture.a->outgoing.contains(fixture.gone));
    QVERIFY(fixture.gone->deleted);
}

void TstPictureExport::emptyMachineGivesBlankPicture()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    task->draw_it = false;
    CanvasWindowDouble window;

    ExportSVG svg(&window.options, &window);
    // A machine with nothing to draw still gives a 20 × 20 picture, and its PNG form is entirely
    // white.
    QCOMPARE(svgSize(runExport(svg, task.get())), QSize(20, 20));

    ExportPNG png(&window.options, &window);
    QImage image;
    QVERIFY(image.loadFromData(runExport(png, task.get()), "PNG"));
    QCOMPARE(image.size(), QSize(20, 20));
    QVERIFY(!hasColour(image, image.rect(), notWhite));
}

void TstPictureExport::fileServiceGetsThePictureOnce_data()
{
    QTest::addColumn<bool>("svg");
    QTest::newRow("svg") << true;
    QTest::newRow("png") << false;
}

void TstPictureExport::fileServiceGetsThePictureOnce()
{
    QFETCH(bool, svg);

    QTemporaryDir dir;
    AnsweringMessages messages;
    // Questions are answered by the local AnsweringMessages, which also records them. The handler
    // is cleared at the end because that object goes out of scope.
    setMessageHandler(&messages);
    BoundsTask fixture;
    Project project(nullptr);
    project.currentMachine = fixture.task.get();
    CanvasWindowDouble window;
    auto* dialogs = new NameDialogs;
    // FileIO owns the dialogs through the unique_ptr. The raw pointer is kept only to queue names.
    FileIO io(nullptr, std::unique_ptr<FileDialogs>(dialogs));

    std::unique_ptr<Export> exporter;
    if (svg)
        exporter = std::make_unique<ExportSVG>(&window.options, &window);
    else
        exporter = std::make_unique<ExportPNG>(&window.options, &window);
    const QString name = dir.filePath(QStringLiteral("picture"));
    // The dialog is given the name without an extension, and the file must appear with the
    // format's extension added.
    const QString file = name + (svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
    dialogs->names << name;
    QVERIFY(io.exportMachine(&project, exporter.get(), nullptr));
    if (svg) {
        QFile picture(file);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(svgSize(picture.readAll()), QSize(510, 410));
    } else {
        QCOMPARE(QImage(file).size(), QSize(510, 410));
    }

    // Again over the same file, with the overwrite question answered.
    dialogs->names << file;
    QVERIFY(io.exportMachine(&project, exporter.get(), nullptr));
    QCOMPARE(messages.asked,
             QStringList(QStringLiteral("File exists. Do you want to overwrite it?")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(QFileInfo(file).fileName()));
    setMessageHandler(nullptr);
}

void TstPictureExport::formatsNameThemselves()
{
    ExportSVG svg(nullptr, nullptr);
    ExportPNG png(nullptr, nullptr);
    QCOMPARE(svg.fileFilter(), QStringLiteral("Scalable Vector Graphics (*.svg)"));
    QCOMPARE(svg.defaultExtension(), QStringLiteral("svg"));
    QCOMPARE(png.fileFilter(), QStringLiteral("Portable Network Graphics (*.png)"));
    QCOMPARE(png.defaultExtension(), QStringLiteral("png"));
    // Neither format writes a header into its picture.
    QString text;
    QTextStream stream(&text);
    // writeHeader is called with comment delimiters, but nothing reaches the stream.
    svg.init(&stream, nullptr, QString(), nullptr);
    svg.writeHeader(QStringLiteral("<!--"), QStringLiteral("-->"));
    stream.flush();
    QVERIFY(text.isEmpty());
}

QTEST_MAIN(TstPictureExport)
#include "tst_pictureexport.moc"
