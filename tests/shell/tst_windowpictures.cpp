// The window's export and print commands, triggered from their menu
// entries on a fixture project: what they write, what they say, and what
// they leave of the project and the canvas.

#include "answeringmessages.h"
#include "diagram/drawarea.h"
#include "diagram/printmanager.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "files/filedialogs.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "shell/commands/edit.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QAction>
#include <QImage>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Answers each save dialog with the next queued name; none left is Cancel.
class QueuedDialogs : public FileDialogs
{
public:
    // The pointer refers to the test's name list, which must outlive every dialog object made from
    // it; each answer is taken off the front of the list.
    explicit QueuedDialogs(QStringList* names) : m_names(names) {}
    // Open dialogs and the state-code question are never used for an answer here: empty name and
    // false.
    QString getOpenFileName(Dialog, const QString&) override { return QString(); }
    QString getSaveFileName(Dialog, const QString&, const QString&) override
    {
        return m_names->isEmpty() ? QString() : m_names->takeFirst();
    }
    bool askStateCodes(const QString&) override { return false; }

private:
    QStringList* m_names;
};

// The bounding box of the dark pixels in the rows from top to bottom (both
// inside); a null rectangle when there are none.
QRect inkBox(const QImage& image, int top = 0, int bottom = -1)
{
    // A bottom of -1 means the last row of the image.
    if (bottom < 0)
        bottom = image.height() - 1;
    // Uniting with the null box yields the first dark pixel itself; dark pixels at (3,5) and
    // (10,7) give the box x 3, y 5, width 8, height 3.
    QRect box;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// Answers the print dialog: the printout goes to a PDF file; before it
// does, `during` runs on the shown dialog.
void printToPdf(const QString& pdf, const std::function<void()>& during = {})
{
    // Copies of pdf and during are captured, since the handler runs after this function has
    // returned.
    DialogRunner::expect([pdf, during](QDialog* d) {
        if (during)
            during();
        auto* dialog = qobject_cast<QPrintDialog*>(d);
        QVERIFY(dialog);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        // Accepting through done makes the print go to the PDF file set just above.
        d->done(QDialog::Accepted);
    });
}

// A row is blank when none of its pixels is darker than gray 200, the same threshold inkBox uses.
bool blankRow(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 200)
            return false;
    }
    return true;
}

} // namespace

// Every test starts on the first task of minimal.zarn shown in its state view, with the project
// marked unchanged.
class TstWindowPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportWritesThePicture_data();
    void exportWritesThePicture();
    void exportThatWritesNothingSaysNoExported_data();
    void exportThatWritesNothingSaysNoExported();
    void undoAfterExportBringsDeletedTransitionBack();
    void printWritesPdfWithWaitCursorDuringDialog();
    void printedPageHoldsTheWholeDrawing_data();
    void printedPageHoldsTheWholeDrawing();

private:
    // The fixture's task shown in its state view.
    void openTask();

    QTemporaryDir m_dir;
    // Queue of answers for the save dialogs; each test pushes the names its exports should use.
    QStringList m_names;
    AnsweringMessages m_boxes;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
    Project* m_project = nullptr;
    Machine* m_task = nullptr;
};

void TstWindowPictures::init()
{
    m_names.clear();
    m_boxes = AnsweringMessages();
    setMessageHandler(&m_boxes);
    DialogRunner::setTestMode(true);
    ServiceFactory services = shellTestServices();
    // Every window of this control gets a QueuedDialogs over m_names in place of the real file
    // dialogs.
    services.fileDialogs = [this](QWidget*) {
        return std::unique_ptr<FileDialogs>(new QueuedDialogs(&m_names));
    };
    m_control = std::make_unique<MainControl>(QStringLiteral("English"), services);
    m_window.reset(m_control->newWindow());
    openTask();
}

void TstWindowPictures::cleanup()
{
    m_window.reset();
    m_control.reset();
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
}

void TstWindowPictures::openTask()
{
    m_window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"));
    m_project = m_window->project();
    QVERIFY(m_project);
    // The fixture's first machine is the task all tests draw, select and delete in.
    m_task = m_project->machineAt(0);
    QVERIFY(m_task);
    m_project->currentMachine = m_task;
    m_window->setViewKind(ViewKind::States);
    // Cleared after opening, so later checks of changed see only what the command under test did.
    m_project->changed = false;
}

void TstWindowPictures::exportWritesThePicture_data()
{
    QTest::addColumn<bool>("svg");
    QTest::newRow("svg") << true;
    QTest::newRow("png") << false;
}

void TstWindowPictures::exportWritesThePicture()
{
    QFETCH(bool, svg);

    // Selected objects must not show in the picture and stay unselected.
    Selection* selection = m_window->canvasSelection();
    selection->selectState(m_task->states.first(), true);
    // The undo count and the change spy are taken before the export, which must add to neither.
    const qsizetype records = m_project->undoLog->records.size();
    QSignalSpy changes(m_project, &Project::signalChanged);

    // Queued without an extension; the file read back below has .svg or .png appended.
    const QString name = m_dir.filePath(QStringLiteral("task"));
    m_names << name;
    QAction* entry =
        svg ? m_window->actions()->exportSvgEntry : m_window->actions()->exportPngEntry;
    entry->trigger();

    const QString file = name + (svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
    if (svg) {
        QSvgRenderer renderer(file);
        QVERIFY(renderer.isValid());
        QVERIFY(!renderer.defaultSize().isEmpty());
    } else {
        QVERIFY(!QImage(file).isNull());
    }
    // The status bar names only the file name, not the folder.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("File %1 exported.").arg(QFileInfo(file).fileName()));
    QVERIFY(selection->selectedStates().isEmpty());
    QVERIFY(!m_task->states.first()->selected);
    QVERIFY(m_boxes.asked.isEmpty());
    QVERIFY(!m_project->changed);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_project->undoLog->records.size(), records);
}

void TstWindowPictures::exportThatWritesNothingSaysNoExported_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("boxes");
    // An empty answer queues nothing, so the save dialog returns an empty string, which is Cancel.
    QTest::newRow("cancelled dialog") << QString() << QStringList();
    // A folder named blocked.svg takes the file's place: the window asks about overwriting, then
    // reports that the file cannot be written.
    QTest::newRow("folder in the way")
        << "blocked.svg"
        << QStringList{"File exists. Do you want to overwrite it?", "File cannot be written."};
}

void TstWindowPictures::exportThatWritesNothingSaysNoExported()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);

    if (!answer.isEmpty()) {
        QVERIFY(QDir().mkpath(m_dir.filePath(answer)));
        m_names << m_dir.filePath(answer);
    }
    // Cleared so any exported message seen afterwards could only come from this call.
    m_window->statusBar()->clearMessage();
    QVERIFY(!m_window->fileExportSVG());
    QCOMPARE(m_boxes.asked, boxes);
    QVERIFY(!m_window->statusBar()->currentMessage().contains(QLatin1String("exported.")));
    QVERIFY(!m_project->changed);
}

void TstWindowPictures::undoAfterExportBringsDeletedTransitionBack()
{
    GState* state = m_task->states.first();
    QCOMPARE(state->outgoing.size(), 1);
    GTransition* transition = state->outgoing.first();
    Selection* selection = m_window->canvasSelection();
    selection->selectTransition(transition, true);
    // The delete goes through the edit command, so it is recorded in the undo log that undo reads
    // below.
    m_window->commandEdit()->deleteSelection(selection, m_task);
    QVERIFY(transition->deleted);

    m_names << m_dir.filePath(QStringLiteral("after-delete.png"));
    QVERIFY(m_window->fileExportPNG());
    m_project->undoLog->undo();
    QVERIFY(!transition->deleted);
    // Undo must bring back the transition itself as the state's only outgoing one.
    QCOMPARE(state->outgoing, QList<GTransition*>{transition});
}

void TstWindowPictures::printWritesPdfWithWaitCursorDuringDialog()
{
    const QString pdf = m_dir.filePath(QStringLiteral("task.pdf"));
    const Qt::CursorShape before = m_window->canvasViewport()->cursor().shape();
    // Starts as an arrow, so the compare below fails if the during callback never runs.
    Qt::CursorShape during = Qt::ArrowCursor;
    const qsizetype records = m_project->undoLog->records.size();
    QSignalSpy changes(m_project, &Project::signalChanged);
    printToPdf(pdf, [&] { during = m_window->canvasViewport()->cursor().shape(); });
    m_window->actions()->printAct->trigger();

    QCOMPARE(during, Qt::WaitCursor);
    QCOMPARE(m_window->canvasViewport()->cursor().shape(), before);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(m_boxes.asked.isEmpty());
    QVERIFY(!m_project->changed);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_project->undoLog->records.size(), records);

    // The printer keeps the settings for the next printout of the window.
    QCOMPARE(m_window->printManager()->printer->outputFileName(), pdf);
}

void TstWindowPictures::printedPageHoldsTheWholeDrawing_data()
{
    // Row 0 leaves the fixture as it is; the others add states first.
    QTest::addColumn<int>("task");
    // The fixture's initial-arrow label lies left of the canvas origin.
    QTest::newRow("label left of every state") << 0;
    QTest::newRow("state far right of the canvas") << 1;
    QTest::newRow("large task scaled to the page") << 2;
}

void TstWindowPictures::printedPageHoldsTheWholeDrawing()
{
    QFETCH(int, task);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");

    const auto addState = [this](int code, double x, double y) {
        // Each added state is named S plus its code and placed at the given x and y.
        m_task->newState(QStringLiteral("S%1").arg(code), QString(), code, nullptr, x, y, 40, 1.0,
                         QPen(), false, false, QString(), QString());
    };
    if (task == 1)
        addState(1, 2500, 300);
    if (task == 2) {
        // 47 states in rows of 8, 160 apart: code 9 sits at (260, 260), code 47 at (1220, 900).
        for (int code = 1; code < 48; ++code)
            addState(code, 100 + 160 * (code % 8), 100 + 160 * (code / 8));
    }

    const QString pdf = m_dir.filePath(QStringLiteral("task.pdf"));
    printToPdf(pdf);
    m_window->actions()->printAct->trigger();
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The picture export after the print: it grows the stored canvas.
    const QString png = m_dir.filePath(QStringLiteral("task"));
    m_names << png;
    m_window->actions()->exportPngEntry->trigger();
    const QImage picture(png + QStringLiteral(".png"));
    QVERIFY(!picture.isNull());

    // The PDF is rendered at 100 dpi to a single page.png; the process is killed if it has not
    // finished within 30 seconds.
    const int dpi = 100;
    QProcess render;
    render.start(pdftoppm,
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, m_dir.filePath(QStringLiteral("page"))});
    const bool finished = render.waitForFinished(30000);
    if (!finished)
        render.kill();
    QVERIFY(finished);
    QCOMPARE(render.exitCode(), 0);
    const QImage page(m_dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    // A copy of each row's rendered page is kept in the pictures folder for viewing.
    page.save(QStringLiteral(CORVANE_PICTURES "/printed_page_%1.png").arg(task));

    // Every dark pixel lies in the printable area of the paper.
    const QRectF points =
        m_window->printManager()->printer->pageLayout().paintRect(QPageLayout::Point);
    // Points are 1/72 inch, so at 100 dpi a 36 point margin becomes 50 pixels.
    const double pixelsPerPoint = dpi / 72.0;
    const QRect printable(int(points.left() * pixelsPerPoint), int(points.top() * pixelsPerPoint),
                          int(points.width() * pixelsPerPoint),
                          int(points.height() * pixelsPerPoint));
    const QRect ink = inkBox(page);
    QVERIFY(!ink.isNull());
    // One pixel of slack on each side covers the rounding in the int conversions above.
    QVERIFY2(printable.adjusted(-1, -1, 1, 1).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside the printable area %5,%6 %7x%8")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(printable.x())
                            .arg(printable.y())
                            .arg(printable.width())
                            .arg(printable.height())));

    // The header line comes first, a blank gap after it, then the drawing.
    int y = ink.top();
    while (y <= ink.bottom() && !blankRow(page, y))
        ++y;
    const int headerBottom = y;
    // Rows are scanned down from the first ink until a blank one; the header must end within 40
    // pixels of the top.
    QVERIFY(headerBottom - ink.top() < 40);
    while (y <= ink.bottom() && blankRow(page, y))
        ++y;
    // After the blank gap some ink must remain, or there would be no drawing below the header.
    QVERIFY(y < ink.bottom());
    // The drawing's box runs from the first row after the gap down to the bottom of the page.
    const QRect drawing = inkBox(page, y);

    // The drawing is the picture's, whole: the same proportions.
    const QRect pictured = inkBox(picture);
    const double printedRatio = double(drawing.width()) / drawing.height();
    const double picturedRatio = double(pictured.width()) / pictured.height();
    // Printed 400x300 (ratio 1.333) against pictured 800x620 (ratio 1.290) differ by 3.3 percent
    // and pass; anything beyond 5 percent fails.
    QVERIFY2(qAbs(printedRatio / picturedRatio - 1.0) < 0.05,
             qPrintable(QStringLiteral("printed %1x%2, pictured %3x%4")
                            .arg(drawing.width())
                            .arg(drawing.height())
                            .arg(pictured.width())
                            .arg(pictured.height())));
}

QTEST_MAIN(TstWindowPictures)
#include "tst_windowpictures.moc"
