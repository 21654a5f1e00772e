// One table for every command that may change the project: a fixture
// project in a real window, each command triggered as a user would, and
// what it must leave behind: the changed flag, how often signalChanged()
// fired and how many undo records it added. Each command that lands adds
// its rows.

#include "canvasdrops.h"
#include "canvasgestures.h"
#include "codeeditor.h"
#include "dialogrunner.h"
#include "maincontrol.h"
#include "mainwindow.h"
#include "messagehandler.h"
#include "messages.h"
#include "project.h"
#include "scrollview.h"
#include "shelltestservices.h"
#include "undolog.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A step of a row: acts on the window as a user would.
using Step = std::function<void(MainWindow&)>;

struct Command
{
    // Brings the window into the state the command starts from; what it
    // changes is not counted.
    Step prepare;
    Step trigger;
};

// Boxes are answered with Ok; a row that expects a question says so itself.
class OkHandler : public MessageHandler
{
public:
    int warning(const QString&) override { return MessageOk; }
    int confirm(const QString&) override { return MessageOk; }
    int information(const QString&) override { return MessageOk; }
};

void typeInEditor(MainWindow& window)
{
    QTest::keyClicks(window.codeEditor->editorWidget(), QStringLiteral("x"));
}

void undoInEditor(MainWindow& window)
{
    QTest::keyClick(window.codeEditor->editorWidget(), Qt::Key_Z, Qt::ControlModifier);
}

// Runs a window command whose dialog the handler answers.
Step answered(void (MainWindow::*command)(), DialogRunner::Handler handler)
{
    return [command, handler](MainWindow& window) {
        DialogRunner::setTestMode(true);
        DialogRunner::expect(handler);
        (window.*command)();
        DialogRunner::setTestMode(false);
    };
}

// A file of the drop fixtures dropped from the desktop onto the canvas.
Step dropped(const char* name)
{
    return [name](MainWindow& window) {
        dropFileOnCanvas(window.scrollView->drawArea(),
                         QStringLiteral(CORVANE_TEST_DATA "/drop/") + QLatin1String(name),
                         QPoint(200, 100));
    };
}

// A left-button gesture on the canvas, in canvas pixels.
Step onCanvas(QPoint from, QPoint to)
{
    return
        [from, to](MainWindow& window) { dragOnCanvas(window.scrollView->drawArea(), from, to); };
}

} // namespace

Q_DECLARE_METATYPE(Command)

class TestChangedFlag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setMessageHandler(&m_boxes); }
    void cleanupTestCase() { setMessageHandler(nullptr); }

    void command_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<int>("undoRecords");

        QTest::newRow("editor text modified") << Command{{}, typeInEditor} << true << 1 << 0;
        QTest::newRow("editor text back to unmodified")
            << Command{typeInEditor, undoInEditor} << false << 0 << 0;
        // Showing the state of the window changes nothing of the project.
        QTest::newRow("refresh") << Command{{}, [](MainWindow& w) { w.updateAll(); }} << false << 0
                                 << 0;
        QTest::newRow("canvas modes") << Command{{},
                                                 [](MainWindow& w) {
                                                     for (int mode : {1, 2, 3, 4, 0})
                                                         w.setMode(mode);
                                                 }}
                                      << false << 0 << 0;
        // The fixture's connection view has one task box at (100, 100).
        QTest::newRow("task box moved")
            << Command{{}, onCanvas({100, 100}, {130, 140})} << true << 1 << 1;
        QTest::newRow("task box clicked")
            << Command{{}, onCanvas({100, 100}, {100, 100})} << false << 0 << 0;
        QTest::newRow("rubber band")
            << Command{{}, onCanvas({20, 20}, {200, 200})} << false << 0 << 0;
        QTest::newRow("output line")
            << Command{{}, [](MainWindow& w) { w.logLine(QStringLiteral("make: done")); }} << false
            << 0 << 0;
        QTest::newRow("options OK")
            << Command{{}, answered(&MainWindow::editOptions, [](QDialog* d) { d->accept(); })}
            << false << 0 << 0;
        QTest::newRow("options Cancel")
            << Command{{}, answered(&MainWindow::editOptions, [](QDialog* d) { d->reject(); })}
            << false << 0 << 0;
        QTest::newRow("About") << Command{{},
                                          answered(&MainWindow::helpAbout,
                                                   [](QDialog* d) { d->accept(); })}
                               << false << 0 << 0;
        // The table's window has no file dialogs: the export is cancelled.
        // The written pictures and printouts have their own test.
        QTest::newRow("export SVG, cancelled")
            << Command{{}, [](MainWindow& w) { w.fileExportSVG(); }} << false << 0 << 0;
        QTest::newRow("print, cancelled")
            << Command{{}, answered(&MainWindow::filePrint, [](QDialog* d) { d->reject(); })}
            << false << 0 << 0;
        // The test's working folder holds no manual: a box says so.
        QTest::newRow("manual") << Command{{}, [](MainWindow& w) { w.helpManual(); }} << false << 0
                                << 0;
        QTest::newRow("task file dropped") << Command{{}, dropped("pump.task")} << true << 1 << 0;
        QTest::newRow("file of unknown type dropped")
            << Command{{}, dropped("base.zarn.txt")} << false << 0 << 0;
        QTest::newRow("refused task file dropped")
            << Command{{}, dropped("cut.task")} << false << 0 << 0;
    }

    void command()
    {
        QFETCH(Command, command);
        QFETCH(bool, changed);
        QFETCH(int, signalCount);
        QFETCH(int, undoRecords);

        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"));
        Project* project = window->project;
        QVERIFY(project);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        if (command.prepare) {
            command.prepare(*window);
        }
        project->changed = false;
        const qsizetype recordsBefore = project->undoLog->records.size();
        QSignalSpy changes(project, &Project::signalChanged);

        command.trigger(*window);

        QCOMPARE(project->changed, changed);
        QCOMPARE(changes.count(), signalCount);
        QCOMPARE(project->undoLog->records.size() - recordsBefore, qsizetype(undoRecords));
    }

private:
    OkHandler m_boxes;
};

QTEST_MAIN(TestChangedFlag)
#include "tst_changedflag.moc"
