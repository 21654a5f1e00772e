// The stand-ins that serve until the other subsystems are built: each
// command says once in the log that it is not available yet and changes
// nothing; the runner slots close their runner and report its end.

#include "files/serialsettings.h"
#include "model/project.h"
#include "process/helpprocess.h"
#include "services/servicehost.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"
#include "standins/boardcommandsstandin.h"
#include "standins/debuggerstandin.h"
#include "standins/tracedisplaystandin.h"

#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class RecordingHost : public ServiceHost
{
public:
    void logLine(const QString& text) override { lines.append(text); }
    void sbMessage(const QString& text, int milliseconds) override
    {
        messages.append(text + QLatin1Char('@') + QString::number(milliseconds));
    }
    QStringList lines;
    QStringList messages;
};

struct StandIns
{
    explicit StandIns(RecordingHost* host)
        : debugger(nullptr, host), trace(nullptr, host), board(nullptr, host)
    {
    }
    DebuggerStandIn debugger;
    TraceDisplayStandIn trace;
    BoardCommandsStandIn board;
};

using Use = std::function<void(StandIns&)>;

} // namespace

// Registers the std::function type so a QTest data column can carry a row's action.
Q_DECLARE_METATYPE(Use)

class TestStandIns : public QObject
{
    Q_OBJECT

private slots:
    void commandSaysItIsNotAvailable_data()
    {
        // Each row pairs an action with the one line it must log. The start rows also check that
        // the command reports failure, and the trace-port row checks that the settings come back
        // untouched.
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("line");
        QTest::newRow("start debug")
            << Use([](StandIns& s) { QVERIFY(!s.debugger.startSession()); })
            << "Start Debug is not available yet.";
        QTest::newRow("load firmware") << Use([](StandIns& s) { s.debugger.gdbLoad(); })
                                       << "Load the firmware is not available yet.";
        QTest::newRow("reset target") << Use([](StandIns& s) { s.debugger.gdbReset(); })
                                      << "Reset Target is not available yet.";
        QTest::newRow("start trace")
            << Use([](StandIns& s) { QVERIFY(!s.trace.startSimulation(nullptr)); })
            << "Start Trace is not available yet.";
        QTest::newRow("trace port") << Use([](StandIns& s) {
            SerialSettings serial{QStringLiteral("ttyUSB0"), QStringLiteral("115200")};
            s.trace.configurePort(serial);
            QCOMPARE(serial.portName, QStringLiteral("ttyUSB0"));
            QCOMPARE(serial.baudRate, QStringLiteral("115200"));
        }) << "Trace Configure... is not available yet.";
        QTest::newRow("build") << Use([](StandIns& s) { s.board.stm32Build(nullptr); })
                               << "Build is not available yet.";
        QTest::newRow("STM32CubeMX") << Use([](StandIns& s) { s.board.stm32Cube(nullptr); })
                                     << "Open STM32CubeMX is not available yet.";
        QTest::newRow("PlatformIO build")
            << Use([](StandIns& s) { s.board.platformBuild(nullptr, true); })
            << "PlatformIO is not available yet.";
    }

    void commandSaysItIsNotAvailable()
    {
        QFETCH(Use, use);
        QFETCH(QString, line);
        RecordingHost host;
        StandIns standIns(&host);
        use(standIns);
        // Comparing with a one-element list proves the command logged exactly once and nothing
        // more.
        QCOMPARE(host.lines, QStringList{line});
        QCOMPARE(standIns.debugger.gdbState(), QStringLiteral("stopped"));
        QVERIFY(!standIns.trace.running());
    }

    void traceAndDebugStayOffWithTheStandIns()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // fileNew gives the window a project that the trace flag can be set on.
        window->fileNew();
        // Past the trace-flag check, which comes before the display is asked.
        window->project()->debug = true;
        window->machineSimulate();
        // The canvas stays in Select mode, so the failed trace start left the window as it was.
        QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
        window->machineDebug();
        // The Output log holds both lines in call order, trace first and then debug.
        QCOMPARE(
            window->outputView()->toPlainText(),
            QStringLiteral("Start Trace is not available yet.\nStart Debug is not available yet."));
        QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
        QVERIFY(!window->debugRunning());
        QVERIFY(!window->project()->changed);
    }
};

QTEST_MAIN(TestStandIns)
#include "tst_standins.moc"
