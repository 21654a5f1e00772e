// Printing the shown machine: the page scale, the header line, and the
// print command through the dialog seam into a PDF file.

#include "answeringmessages.h"
#include "canvaswindowdouble.h"
#include "diagram/printmanager.h"
#include "dialogs/dialogrunner.h"
#include "drawfixture.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "recordingdevice.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A window showing a task with two states, set up to print.
struct Printing
{
    // Two states at (100, 100) and (300, 100) give the drawing a known extent. The project shows
    // the task, and the window reads that project, so the manager prints this task. Test mode
    // makes every dialog run through the answers queued with DialogRunner::expect.
    Printing()
    {
        project = std::make_unique<Project>(nullptr);
        task = fixture::newTask();
        task->name = QStringLiteral("blinker");
        task->draw_it = false;
        fixture::addState(task, QStringLiteral("off"), 100, 100);
        fixture::addState(task, QStringLiteral("on"), 300, 100);
        project->currentMachine = task;
        window.project = project.get();
        setMessageHandler(&messages);
        DialogRunner::setTestMode(true);
    }
    // This runs before the members are destroyed, so the handler is cleared while messages still
    // exists. The task came from fixture::newTask and is deleted here; the project only holds it
    // as a raw currentMachine pointer.
    ~Printing()
    {
        DialogRunner::setTestMode(false);
        setMessageHandler(nullptr);
        delete task;
    }

    std::unique_ptr<Project> project;
    Machine* task = nullptr;
    CanvasWindowDouble window;
    QWidget frame;
    // Members are built in declaration order, so frame and window already exist when the manager
    // takes their addresses.
    PrintManager manager{&frame, &window};
    AnsweringMessages messages;
};

// Matches the machine's name, two spaces, and at least one more character. For "blinker", "blinker
// x" matches, but "blinker  " alone does not.
bool isHeader(const QString& text, const QString& name)
{
    return text.startsWith(name + QStringLiteral("  ")) && text.size() > name.size() + 2;
}

} // namespace

class TstPrintManager : public QObject
{
    Q_OBJECT

private slots:
    void scaleFitsCanvasOnPage_data();
    void scaleFitsCanvasOnPage();
    void printedRectIsTheWholeDrawing();
    void headerFollowsTheOption_data();
    void headerFollowsTheOption();
    void printsIntoPdfFile_data();
    void printsIntoPdfFile();
    void refusesPrinterWithoutTarget_data();
    void refusesPrinterWithoutTarget();
};

// Each expected scale is the smaller of the page-to-canvas ratios on the two axes. For example,
// 1000/2000 = 0.5 against 800/400 = 2 gives 0.5, and 1000/100 = 10 against 800/100 = 8 gives 8. A
// canvas or page with no positive size gives 0.
void TstPrintManager::scaleFitsCanvasOnPage_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<double>("scale");
    QTest::newRow("wide canvas fills the width") << QSize(1000, 800) << QSize(2000, 400) << 0.5;
    QTest::newRow("tall canvas fills the height") << QSize(1000, 800) << QSize(400, 1600) << 0.5;
    QTest::newRow("same proportions") << QSize(1000, 800) << QSize(500, 400) << 2.0;
    QTest::newRow("small canvas grows") << QSize(1000, 800) << QSize(100, 100) << 8.0;
    QTest::newRow("no canvas width") << QSize(1000, 800) << QSize(0, 400) << 0.0;
    QTest::newRow("negative canvas") << QSize(1000, 800) << QSize(-1, -1) << 0.0;
    QTest::newRow("empty page") << QSize(0, 0) << QSize(500, 400) << 0.0;
}

void TstPrintManager::scaleFitsCanvasOnPage()
{
    QFETCH(QSize, page);
    QFETCH(QSize, canvas);
    QFETCH(double, scale);
    QCOMPARE(PrintManager::pageScale(page, canvas), scale);
}

void TstPrintManager::printedRectIsTheWholeDrawing()
{
    Printing p;
    RecordingDevice device(1000, 800, true);
    QPainter painter(&device);
    // The states' bounds, with their margin of 5, run from 54 to 344 across
    // and down to 144, whatever canvas size the task keeps.
    const QRect states(QPoint(54, 54), QPoint(344, 144));
    // The rect ignores the stored canvas size: unset (-1), larger than the drawing, and smaller
    // than it all give the same rect.
    for (const QSize& canvas : {QSize(-1, -1), QSize(600, 500), QSize(200, 100)}) {
        p.task->canvasWidth = canvas.width();
        p.task->canvasHeight = canvas.height();
        QCOMPARE(p.manager.printedRect(p.task, &painter), states);
    }

    // A state left of and above the canvas origin is printed too.
    fixture::addState(p.task, QStringLiteral("far"), -200, -100);
    // The new state only moves the top-left corner outward. The bottom-right corner still comes
    // from state "on".
    QCOMPARE(p.manager.printedRect(p.task, &painter),
             QRect(QPoint(-245, -145), states.bottomRight()));
}

void TstPrintManager::headerFollowsTheOption_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("empty");
    QTest::newRow("header on") << true << false;
    QTest::newRow("header off") << false << false;
    // The empty machine has no states, so only the header can show that anything was printed.
    QTest::newRow("empty machine, header on") << true << true;
}

void TstPrintManager::headerFollowsTheOption()
{
    QFETCH(bool, header);
    QFETCH(bool, empty);

    Printing p;
    p.window.options.printHeader = header;
    // blank is owned here, while p.task is owned by the fixture. machine only borrows one of them.
    std::unique_ptr<Machine> blank(fixture::newTask());
    blank->name = QStringLiteral("blank");
    blank->draw_it = false;
    Machine* machine = empty ? blank.get() : p.task;
    machine->canvasWidth = 500;
    machine->canvasHeight = 400;

    // The recording device collects the texts and ellipses that the checks below read. Ending the
    // painter inside the block finishes the page before it is read.
    RecordingDevice device(1000, 800, true);
    {
        QPainter painter(&device);
        p.manager.paintPage(machine, &painter, QSize(1000, 800));
    }
    // A picture of the page to look at.
    QImage page(1000, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // This second paint only makes an image; no check depends on it.
        p.manager.paintPage(machine, &painter, page.size());
    }
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES_DIR));
    // Each data row gets its own file, named from its tag with spaces made underscores, e.g.
    // "header on" becomes print_header_on.png.
    page.save(
        QStringLiteral(CORVANE_PICTURES_DIR "/print_%1.png")
            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_')));

    const QStringList texts = device.texts();
    // Exactly one header text is expected when the option is on, even for an empty machine, and
    // none when it is off.
    const auto headers = std::count_if(texts.cbegin(), texts.cend(), [&](const QString& text) {
        return isHeader(text, machine->name);
    });
    QCOMPARE(headers, header ? 1 : 0);
    // "off" is a state name, so it is drawn only when the task with states is printed.
    QCOMPARE(texts.contains(QStringLiteral("off")), !empty);

    // The drawing fills the width between the margins of 10, below the
    // header's baseline at a fortieth of the page width.
    if (!empty) {
        QRectF drawn;
        // The union of all drawn circles is the extent of the states on the page.
        for (const PaintRecord& circle : device.records(PaintRecord::Ellipse))
            drawn = drawn.united(circle.rect);
        QVERIFY2(drawn.left() >= 10 && drawn.right() <= 990 && drawn.width() > 900,
                 qPrintable(QStringLiteral("%1 to %2").arg(drawn.left()).arg(drawn.right())));
        // 1000 / 40 is integer division, giving 25 pixels below the page top when a header is
        // drawn.
        QVERIFY(drawn.top() >= (header ? 1000 / 40 : 10));
        QVERIFY(drawn.bottom() <= 790);
    }
}

void TstPrintManager::printsIntoPdfFile_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("empty");
    QTest::newRow("printed") << true << false;
    QTest::newRow("empty machine") << true << true;
    QTest::newRow("cancelled") << false << false;
}

void TstPrintManager::printsIntoPdfFile()
{
    QFETCH(bool, accept);
    QFETCH(bool, empty);

    // The temporary folder and the PDF in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    Printing p;
    std::unique_ptr<Machine> blank(fixture::newTask());
    blank->draw_it = false;
    if (empty)
        p.project->currentMachine = blank.get();
    // Cleared so the last check shows that printing, accepted or not, leaves the project
    // unchanged.
    p.project->changed = false;

    DialogRunner::expect([&](QDialog* d) {
        auto* dialog = qobject_cast<QPrintDialog*>(d);
        QVERIFY(dialog);
        // The dialog must work on the manager's own printer, or the file settings below would not
        // reach the print.
        QCOMPARE(dialog->printer(), p.manager.printer);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        // done() leaves the printer as set here; accept() would take the
        // dialog's own fields over.
        d->done(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    // In test mode the print dialog is handed to the answer queued above instead of being shown.
    p.manager.print();

    QCOMPARE(DialogRunner::pending(), 0);
    // Printing an empty machine asks no question either.
    QVERIFY(p.messages.asked.isEmpty());
    // A cancelled dialog must leave no file behind.
    QCOMPARE(QFile::exists(pdf), accept);
    if (accept) {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF file starts with these five bytes.
        QVERIFY(file.read(5) == "%PDF-");
    }
    QVERIFY(!p.project->changed);
}

void TstPrintManager::refusesPrinterWithoutTarget_data()
{
    QTest::addColumn<QString>("file");
    // An empty file name keeps the native output format, so there is neither a printer name nor a
    // file to print to.
    QTest::newRow("neither printer nor file") << QString();
    QTest::newRow("file in a missing folder") << QStringLiteral("/nonexistent/folder/page.pdf");
}

void TstPrintManager::refusesPrinterWithoutTarget()
{
    QFETCH(QString, file);

    Printing p;
    DialogRunner::expect([&](QDialog* d) {
        auto* dialog = static_cast<QPrintDialog*>(d);
        // Clearing the name takes away the printer target.
        dialog->printer()->setPrinterName(QString());
        if (!file.isEmpty())
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(file);
        d->done(QDialog::Accepted);
    });
    p.manager.print();
    // The failure is reported exactly once, through the installed message handler.
    QCOMPARE(p.messages.asked,
             QStringList(QStringLiteral("The printer could not be initialised.")));
}

QTEST_MAIN(TstPrintManager)
#include "tst_printmanager.moc"
