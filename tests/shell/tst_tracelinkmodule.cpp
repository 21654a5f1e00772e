// The program's way to the serial port, its list and the SWO trace port: the trace links
// module, opened when a trace is configured or started, by a test program linked as the
// program is (it exports what the module takes from it and needs neither Qt SerialPort nor
// Qt Network itself); and a trace without the module.

#include "../trace/testpty.h"
#include "dialogs/dialogrunner.h"
#include "model/project.h"
#include "modulewindow.h"
#include "services/tracedisplay.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/frame/tracepacer.h"
#include "shell/programservices.h"
#include "shell/tracelinkmodule.h"
#include "trace/serialchannel.h"
#include "trace/swochannel.h"

#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestTraceLinkModule : public QObject
{
    Q_OBJECT

private:
    ModuleWindow m_window;

    // A shown window with the program's services, the trace links from the module at
    // modulePath, in the state view of its first task with the project's trace enabled.
    MainWindow& openWindow(const QString& modulePath)
    {
        MainWindow& window =
            m_window.open(moduleServices(QStringLiteral(CORVANE_CODEVIEW_MODULE), modulePath));
        window.project()->debug = true;
        // The trace starts from the state view of a task.
        window.setViewKind(ViewKind::States);
        window.project()->currentMachine = window.project()->machineAt(0);
        window.updateAll();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
        return window;
    }

    static QString traceLog(MainWindow& window)
    {
        window.tracePacer()->paintNow();
        return window.docks()->traceLog()->toPlainText();
    }

    // The ports the trace's port dialog offers; the dialog is cancelled.
    static QStringList offeredPorts(MainWindow& window)
    {
        QStringList ports;
        DialogRunner::expect([&ports](QDialog* dialog) {
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("selPort"));
            for (int i = 0; list && i < list->count(); ++i)
                ports << list->itemText(i);
            dialog->reject();
        });
        window.actions()->traceConfigureAct->trigger();
        return ports;
    }

private slots:
    void initTestCase() { DialogRunner::setTestMode(true); }

    void cleanup()
    {
        m_window.close();
        qunsetenv("CORVANE_SERIAL_PORTS");
    }

    // First: nothing else in this program opens the module.
    void theModuleOpensWhenATraceIsConfigured()
    {
        TestPty pty;
        QVERIFY(pty.ok());
        qputenv("CORVANE_SERIAL_PORTS", pty.path().toLocal8Bit());
        MainWindow& window = openWindow(QStringLiteral(CORVANE_TRACELINKS_MODULE));
        QVERIFY(!mapped("/corvane-tracelinks.so"));
        QVERIFY(!mapped("/libQt6SerialPort"));
        QVERIFY(!mapped("/libQt6Network"));

        QVERIFY(offeredPorts(window).contains(pty.path()));
        QVERIFY(mapped("/corvane-tracelinks.so"));
        QVERIFY(mapped("/libQt6SerialPort"));

        // The trace reads the board through the module's port, and its going away reaches
        // the link through the program's own signal.
        window.serial().portName = pty.path();
        window.serial().baudRate = QStringLiteral("115200");
        window.actions()->traceAct->trigger();
        QTRY_VERIFY(traceLog(window).contains(QStringLiteral("Serial port opened.")));
        pty.unplug();
        QTRY_VERIFY(traceLog(window).contains(QStringLiteral("Serial port exit.")));
    }

    // The module's channels derive from the program's own meta-objects, not copies of them:
    // with copies, a cast of the program's would fail and its connections would not hold.
    void theModulesChannelsAreTheProgramsClasses()
    {
        TraceLinkModule module(QStringLiteral(CORVANE_TRACELINKS_MODULE));
        const TraceLinkParts* parts = module.parts();
        QVERIFY2(parts, qPrintable(module.errorString()));

        std::unique_ptr<SerialChannel> port(
            parts->serialPort(QStringLiteral("/nonexistent/tty"), 115200, nullptr));
        QCOMPARE(port->metaObject()->superClass(), &SerialChannel::staticMetaObject);
        QVERIFY(!port->open());
        QVERIFY(!port->errorString().isEmpty());

        std::unique_ptr<SwoChannel> swo(parts->swoLink(nullptr));
        QCOMPARE(swo->metaObject()->superClass(), &SwoChannel::staticMetaObject);
        QVERIFY(mapped("/libQt6Network"));
        // Nothing listens on port 1 of localhost: the refusal arrives once.
        QSignalSpy errors(swo.get(), &SwoChannel::linkError);
        swo->open(1);
        QTRY_COMPARE(errors.count(), 1);
    }

    // Without the module no port is offered, and a trace with a port chosen before fails
    // with the loader's reason; the project is untouched.
    void withoutTheModuleTheTraceSaysWhy()
    {
        TestPty pty;
        QVERIFY(pty.ok());
        qputenv("CORVANE_SERIAL_PORTS", pty.path().toLocal8Bit());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("corvane-tracelinks.so"));
        MainWindow& window = openWindow(path);

        QVERIFY(offeredPorts(window).isEmpty());
        window.serial().portName = pty.path();
        window.serial().baudRate = QStringLiteral("115200");
        window.actions()->traceAct->trigger();
        const QString log = traceLog(window);
        QVERIFY2(log.contains(QStringLiteral("Open failed:")) && log.contains(path),
                 qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("Serial port opened.")));
        QVERIFY(!window.traceDisplay()->running());
        QVERIFY(!window.project()->changed);
    }
};

QTEST_MAIN(TestTraceLinkModule)
#include "tst_tracelinkmodule.moc"
