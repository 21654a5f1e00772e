// A new project that was never saved, in a real window: a task file dropped
// on it marks the title.

#include "answeringmessages.h"
#include "canvasdrops.h"
#include "objectwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QTest>

#include <memory>

using namespace objects;

class TstUnsavedProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { answer::enterSeams(&m_boxes); }
    void cleanupTestCase() { answer::leaveSeams(); }
    void init();
    void cleanup();

    void droppedTaskMarksTheTitle();

private:
    // Drops the fixture's task file on the connection view.
    void dropTasks();

    AnsweringMessages m_boxes;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
};

void TstUnsavedProject::init()
{
    DialogRunner::clear();
    m_control = std::make_unique<MainControl>(QStringLiteral("English"), shellTestServices());
    m_window.reset(m_control->newWindowEx());
    QVERIFY(m_window->project());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TstUnsavedProject::cleanup()
{
    closePopups();
    if (m_window && m_window->project())
        m_window->project()->changed = false;
    m_window.reset();
    m_control.reset();
    QCOMPARE(DialogRunner::pending(), 0);
}

void TstUnsavedProject::dropTasks()
{
    const DropAnswer answer =
        dropFileOnCanvas(canvas(*m_window), QStringLiteral(CORVANE_TEST_DATA "/drop/pump.task"),
                         pixel(*m_window, 300, 200));
    QVERIFY(answer.dropped);
}

void TstUnsavedProject::droppedTaskMarksTheTitle()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Corvane"));
    dropTasks();
    QVERIFY(m_window->project()->changed);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Corvane (modified)"));
}

QTEST_MAIN(TstUnsavedProject)
#include "tst_unsavedproject.moc"
