// Files dropped from the desktop and entries dragged from the libraries onto
// the canvas of a real window.

#include "answeringmessages.h"
#include "canvasdrops.h"
#include "diagram/scrollview.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// How a row hands its files to the canvas.
enum class Carrier
{
    // File URLs, as the desktop sends them.
    Urls,
    // The LibraryPayload format carrying the path of the first file only.
    Library,
    // A "text/corvane-objects" payload, which the canvas turns away at drag enter.
    Objects,
    // Only the path as plain text, which the canvas also turns away.
    PlainText
};

} // namespace

class TestCanvasDrop : public QObject
{
    Q_OBJECT

private slots:
    // Routes the program's message boxes to m_boxes for all tests of the class; each row reads its
    // asked list, and cleanupTestCase detaches it again.
    void initTestCase() { setMessageHandler(&m_boxes); }
    void cleanupTestCase() { setMessageHandler(nullptr); }

    // Every fixture lies in a folder whose name holds blanks and non-Latin
    // letters, so each row also shows that such paths arrive whole.
    void init()
    {
        // Cleared for each test, so the count of boxes checked later covers this test only.
        m_boxes.asked.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The folder name holds a blank, a German umlaut and a Cyrillic letter.
        m_folder = m_dir->path() + QStringLiteral("/Pumpen \u00d6lstand \u0416");
        QVERIFY(QDir().mkpath(m_folder));
        const QDir data(QStringLiteral(CORVANE_TEST_DATA "/drop"));
        for (const QString& name : data.entryList(QDir::Files)) {
            QVERIFY(QFile::copy(data.filePath(name), m_folder + QLatin1Char('/') + name));
        }
        // A.TASK has the same contents as pump.task but an upper-case suffix, for the row that
        // shows the suffix's letter case counts.
        QVERIFY(QFile::copy(data.filePath(QStringLiteral("pump.task")),
                            m_folder + QStringLiteral("/A.TASK")));
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), shellTestServices());
        // The window is held in a QPointer and deleted by hand in cleanup, so a window closed
        // elsewhere leaves a null pointer instead of a dangling one.
        m_window = m_control->newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        // The window goes before its control, and the folder goes last, after nothing uses its
        // files any more.
        delete m_window;
        m_control.reset();
        m_dir.reset();
    }

    // carrier is a Carrier as int; viewKind 1 keeps the connection view and 2 switches to the
    // state view; status is the expected status bar text; box is the expected start of a message
    // box text, with %1 for the folder.
    void dropOnTheConnectionView_data()
    {
        QTest::addColumn<int>("carrier");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("viewKind");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");

        const int urls = int(Carrier::Urls);
        const int library = int(Carrier::Library);
        const QString invalid = QStringLiteral("Invalid file type");
        const QStringList none;
        // One task file brings two boxes, pump and valve.
        QTest::newRow("task file") << urls << QStringList{"pump.task"} << 1 << true << true
                                   << QStringList{"pump", "valve"} << QString() << QString();
        QTest::newRow("driver file") << urls << QStringList{"uart.driver"} << 1 << true << true
                                     << QStringList{"uart"} << QString() << QString();
        QTest::newRow("library entry") << library << QStringList{"pump.task"} << 1 << true << true
                                       << QStringList{"pump", "valve"} << QString() << QString();
        // Of several dropped files only the first is imported; pump.task is ignored here.
        QTest::newRow("two files, the first taken")
            << urls << QStringList{"uart.driver", "pump.task"} << 1 << true << true
            << QStringList{"uart"} << QString() << QString();
        QTest::newRow("suffix letter case counts")
            << urls << QStringList{"A.TASK"} << 1 << true << false << none << invalid << QString();
        // A URL with a colon is kept as it is, so this remote file is no local path and is refused
        // by type.
        QTest::newRow("remote file") << urls << QStringList{"https://example.com/pump.task"} << 1
                                     << true << false << none << invalid << QString();
        QTest::newRow("library entry of unknown type")
            << library << QStringList{"notes.txt"} << 1 << true << false << none << invalid
            << QString();
        // On the state view the drag is already refused at enter, and nothing is reported.
        QTest::newRow("task file on the state view")
            << urls << QStringList{"pump.task"} << 2 << false << false << none << QString()
            << QString();
        QTest::newRow("library entry on the state view")
            << library << QStringList{"uart.driver"} << 2 << false << false << none << QString()
            << QString();
        // A file that cannot be read is reported in a message box, not in the status bar.
        QTest::newRow("file the reader refuses")
            << urls << QStringList{"cut.task"} << 1 << true << false << none << QString()
            << QStringLiteral("File %1/cut.task could not be opened");
        QTest::newRow("missing file")
            << urls << QStringList{"gone.task"} << 1 << true << false << none << QString()
            << QStringLiteral("File %1/gone.task could not be opened");
        // A driver whose series differs from the project's is named in the status bar.
        QTest::newRow("driver for another series")
            << urls << QStringList{"foreign.driver"} << 1 << true << false << none
            << QStringLiteral("not valid driver for the framework:STM32F1") << QString();
        // The objects format and plain text are refused at drag enter, with no report at all.
        QTest::newRow("objects format") << int(Carrier::Objects) << QStringList{"pump.task"} << 1
                                        << false << false << none << QString() << QString();
        QTest::newRow("plain text") << int(Carrier::PlainText) << QStringList{"pump.task"} << 1
                                    << false << false << none << QString() << QString();
    }

    void dropOnTheConnectionView()
    {
        QFETCH(int, carrier);
        QFETCH(QStringList, files);
        QFETCH(int, viewKind);
        QFETCH(bool, entered);
        QFETCH(bool, dropped);
        QFETCH(QStringList, added);
        QFETCH(QString, status);
        QFETCH(QString, box);

        // Opens base.zarn, whose connection view holds a single box.
        Project* project = openBase();
        QVERIFY(project);
        Machine* boxes = project->zarnMachine;
        Selection* selection = m_window->canvasSelection();
        // The box of the open project is selected: a drop that imports
        // nothing leaves it so.
        selection->selectState(boxes->states.first(), true);
        // The state-view rows show the project's first machine before dropping.
        if (viewKind == 2) {
            project->currentMachine = project->machines.first();
            m_window->setViewKind(ViewKind::States);
        }
        m_window->statusBar()->clearMessage();
        project->changed = false;
        // The undo log's size before the drop; no row, not even an import, adds a record.
        const qsizetype records = project->undoLog->records.size();
        const int countBefore = boxes->stateCount();
        QSignalSpy changes(project, &Project::signalChanged);

        const std::unique_ptr<QMimeData> data = payload(Carrier(carrier), files);
        DrawArea* canvas = m_window->canvasView()->drawArea();
        const double zoom = canvas->getZoom();
        // The drop point is the model position (300, 200) scaled by the zoom; at zoom 1.5 it is
        // the pixel (450, 300).
        const DropAnswer answer =
            dropOnCanvas(canvas, data.get(), QPoint(int(300 * zoom), int(200 * zoom)));

        QCOMPARE(answer.entered, entered);
        QCOMPARE(answer.dropped, dropped);
        QStringList names;
        // Imported boxes are appended after the ones the machine had, so the new names start at
        // countBefore.
        for (int i = countBefore; i < boxes->stateCount(); ++i) {
            names << boxes->states.at(i)->name;
        }
        QCOMPARE(names, added);
        QCOMPARE(m_window->statusBar()->currentMessage(), status);
        QCOMPARE(m_boxes.asked.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            // box.arg(m_folder) fills in the folder, so the check also shows that the path arrived
            // whole; startsWith allows further text after it.
            QVERIFY2(m_boxes.asked.first().startsWith(box.arg(m_folder)),
                     qPrintable(m_boxes.asked.first()));
        }
        QCOMPARE(project->undoLog->records.size(), records);
        // A drop that imports nothing leaves the project unchanged, emits no change signal and
        // keeps the earlier selection.
        if (added.isEmpty()) {
            QVERIFY(!project->changed);
            QCOMPARE(changes.count(), 0);
            QCOMPARE(selection->selectedStates(), QList<GState*>{boxes->states.first()});
            return;
        }
        QVERIFY(project->changed);
        // An import marks the project changed and emits the change signal exactly once.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(project->currentMachine, boxes);
        // The imported boxes become the selection, replacing the box selected before.
        QCOMPARE(selection->selectedStates().size(), added.size());
        QVERIFY(!boxes->states.first()->selected);
        const GState* last = boxes->states.last();
        // The last imported box lands exactly on the drop point in model units.
        QCOMPARE(last->xpos, 300.0);
        QCOMPARE(last->ypos, 200.0);
        if (added.size() == 2) {
            // The first box keeps its offset of 200 units to the last one.
            const GState* first = boxes->states.at(countBefore);
            // With the last box at (300, 200), the kept offset puts the first one at (100, 200).
            QCOMPARE(first->xpos, 100.0);
            QCOMPARE(first->ypos, 200.0);
            // The connection between the two imported boxes is selected as well, and it ends at
            // the last box.
            QCOMPARE(selection->selectedTransitions().size(), 1);
            QCOMPARE(selection->selectedTransitions().first()->endState(), last);
        }
        if (Carrier(carrier) == Carrier::Library) {
            // A library drag is answered with MoveAction.
            QCOMPARE(answer.action, Qt::MoveAction);
        }
    }

    // The boxes of a dropped task selected around the drop point, for a
    // person to look at.
    void pictureOfADroppedTask()
    {
        QVERIFY(openBase());
        DrawArea* canvas = m_window->canvasView()->drawArea();
        const double zoom = canvas->getZoom();
        // The drop point is again the model position (300, 200) scaled by the zoom.
        QVERIFY(dropFileOnCanvas(canvas, m_folder + QStringLiteral("/pump.task"),
                                 QPoint(int(300 * zoom), int(200 * zoom)))
                    .dropped);
        // The picture is saved in a pictures folder beside the test program.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/drop_task.png")));
    }

    void truncatedLibraryPayloadIsIgnored()
    {
        Project* project = openBase();
        QVERIFY(project);
        project->changed = false;
        m_window->statusBar()->clearMessage();
        QMimeData data;
        const QByteArray whole = LibraryPayload::write(m_folder + QStringLiteral("/pump.task"));
        // The last three bytes of a valid payload are cut off.
        data.setData(LibraryPayload::mimeType(), whole.left(whole.size() - 3));
        // The pixel (10, 10) does not matter, since the payload itself is refused.
        const DropAnswer answer =
            dropOnCanvas(m_window->canvasView()->drawArea(), &data, QPoint(10, 10));
        QVERIFY(!answer.dropped);
        // The base project still has only its one box.
        QCOMPARE(project->zarnMachine->stateCount(), 1);
        QVERIFY(!project->changed);
        QVERIFY(m_window->statusBar()->currentMessage().isEmpty());
    }

    // With no project open, a dropped project file opens in this same window, unchanged and with
    // nothing selected.
    void projectFileOpensInAnEmptyWindow()
    {
        const DropAnswer answer =
            dropFileOnCanvas(m_window->canvasView()->drawArea(),
                             m_folder + QStringLiteral("/base.zarn"), QPoint(5, 5));
        QVERIFY(answer.entered);
        QVERIFY(answer.dropped);
        QVERIFY(m_window->project());
        QCOMPARE(m_window->project()->zarnMachine->stateCount(), 1);
        QVERIFY(!m_window->project()->changed);
        QVERIFY(m_window->canvasSelection()->selectedStates().isEmpty());
        QCOMPARE(MainWindow::lastMainWindow(), m_window.data());
    }

    void projectFileOnAProjectOpensASecondWindow()
    {
        Project* project = openBase();
        QVERIFY(project);
        project->changed = false;
        QSignalSpy changes(project, &Project::signalChanged);
        // The dropped project is a copy of base.zarn under another name.
        QVERIFY(QFile::copy(m_folder + QStringLiteral("/base.zarn"),
                            m_folder + QStringLiteral("/second.zarn")));

        const DropAnswer answer =
            dropFileOnCanvas(m_window->canvasView()->drawArea(),
                             m_folder + QStringLiteral("/second.zarn"), QPoint(5, 5));
        QVERIFY(answer.dropped);
        // The second window is read from lastMainWindow, which now names it instead of m_window.
        QPointer<MainWindow> second = MainWindow::lastMainWindow();
        QVERIFY(second && second != m_window);
        QVERIFY(second->project());
        // The first window keeps its project, with no change and no change signal.
        QCOMPARE(m_window->project(), project);
        QVERIFY(!project->changed);
        QCOMPARE(changes.count(), 0);
        // The test deletes the second window itself; cleanup only deletes m_window.
        delete second;
    }

private:
    // The window's project after the open; the callers check it is not null.
    Project* openBase()
    {
        m_window->fileOpenRecent(m_folder + QStringLiteral("/base.zarn"));
        return m_window->project();
    }

    std::unique_ptr<QMimeData> payload(Carrier carrier, const QStringList& files) const
    {
        QList<QUrl> urls;
        for (const QString& file : files) {
            // An entry with a colon is taken as a whole URL (the remote row), any other as a file
            // name in m_folder.
            urls << (file.contains(QLatin1Char(':'))
                         ? QUrl(file)
                         : QUrl::fromLocalFile(m_folder + QLatin1Char('/') + file));
        }
        switch (carrier) {
        case Carrier::Urls:
            return urlData(urls);
        case Carrier::Library:
            // The library payload carries only the first file's local path.
            return libraryData(urls.first().toLocalFile());
        case Carrier::Objects: {
            auto data = std::make_unique<QMimeData>();
            data->setData(QStringLiteral("text/corvane-objects"), QByteArray("<corvane/>"));
            return data;
        }
        // PlainText leaves the switch, so the plain-text payload below is built for it.
        case Carrier::PlainText:
            break;
        }
        auto data = std::make_unique<QMimeData>();
        data->setText(urls.first().toLocalFile());
        return data;
    }

    AnsweringMessages m_boxes;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    std::unique_ptr<MainControl> m_control;
    QPointer<MainWindow> m_window;
};

QTEST_MAIN(TestCanvasDrop)
#include "tst_canvasdrop.moc"
