/*
 * Checks the test harness itself: the GUI platform must be offscreen, and the home path must lie
 * in the test-env home folder. A shown window is closed from inside the event loop, which must
 * then return 0 and delete the window.
 */
#include <QApplication>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

// Proves the test harness: the application object starts offscreen inside a
// private home folder, opens a window and leaves its event loop cleanly.
class TestAppStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsOffscreenInPrivateHome()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        const QString home = QDir::homePath();
        QVERIFY2(home.contains(QStringLiteral("test-env/home")), qPrintable(home));
    }

    void windowClosesAndLoopQuits()
    {
        auto* window = new QMainWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("corvane"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QPointer<QMainWindow> guard(window);
        // The close runs once exec starts. WA_DeleteOnClose then queues the deletion, and
        // lastWindowClosed quits the loop with code 0.
        QTimer::singleShot(0, window, &QWidget::close);
        // If the window never closes, this exits with code 1 after five seconds, so the comparison
        // fails instead of hanging.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
        QCOMPARE(QCoreApplication::exec(), 0);
        // Deferred deletions are flushed here so the window is actually destroyed and the guard
        // becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

QTEST_MAIN(TestAppStart)
#include "tst_appstart.moc"
