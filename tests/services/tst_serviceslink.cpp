// Links the services library and the tests' stand-ins and nothing of the shell:
// a subsystem library built the same way needs no main window to exist.

#include "services/debugger.h"
#include "services/servicehost.h"
#include "standins/standinservices.h"

#include <QTest>
#include <QWidget>

#include <memory>

namespace {

class LogHost : public ServiceHost
{
public:
    void logLine(const QString& text) override { lines.append(text); }
    void sbMessage(const QString&, int) override {}
    QStringList lines;
};

} // namespace

class TestServicesLink : public QObject
{
    Q_OBJECT

private slots:
    void standInServesWithoutTheShell()
    {
        LogHost host;
        QWidget window;
        const ServiceFactory services = standInServices();
        QVERIFY(services.debugger);
        std::unique_ptr<Debugger> debugger(services.debugger(&window, &host));
        debugger->setParent(nullptr);
        QVERIFY(!debugger->startSession());
        QCOMPARE(host.lines, QStringList{QStringLiteral("Start Debug is not available yet.")});
    }
};

QTEST_MAIN(TestServicesLink)
#include "tst_serviceslink.moc"
