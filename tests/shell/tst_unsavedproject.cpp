// A new project that was never saved, in a real window: a task file dropped
// on it marks the title, and the keyboard's menu request opens the canvas's
// context menu for the selection and acts on the selected object.

#include "answeringmessages.h"
#include "canvasdrops.h"
#include "codeanswers.h"
#include "loopedtask.h"
#include "objectwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace objects;

namespace {

// How the user asks for the context menu without a mouse.
enum class Request
{
    MenuKey,
    ShiftF10,
    // What the platform makes of the Menu key on some desktops.
    PlatformEvent
};

void requestMenu(QWidget* target, Request request)
{
    switch (request) {
    case Request::MenuKey:
        QTest::keyClick(target, Qt::Key_Menu);
        break;
    case Request::ShiftF10:
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
        break;
    case Request::PlatformEvent: {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(target, &event);
        break;
    }
    }
}

} // namespace

class TstUnsavedProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { answer::enterSeams(&m_boxes); }
    void cleanupTestCase() { answer::leaveSeams(); }
    void init();
    void cleanup();

    void droppedTaskMarksTheTitle();
    void keyboardOpensTheSelectionsMenu_data();
    void keyboardOpensTheSelectionsMenu();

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

void TstUnsavedProject::keyboardOpensTheSelectionsMenu_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Menu key, state") << int(Request::MenuKey) << "B";
    QTest::newRow("Shift+F10, state") << int(Request::ShiftF10) << "B";
    QTest::newRow("platform request, state") << int(Request::PlatformEvent) << "B";
    QTest::newRow("Menu key, transition") << int(Request::MenuKey) << "A->B";
    QTest::newRow("Menu key, nothing selected") << int(Request::MenuKey) << "";
}

void TstUnsavedProject::keyboardOpensTheSelectionsMenu()
{
    QFETCH(int, request);
    QFETCH(QString, selected);

    MainWindow& w = *m_window;
    dropTasks();
    // The dropped task "pump", given two states and a transition, in its
    // state view.
    select(w, {node(w, "pump")});
    w.actions()->boxViewEntry->trigger();
    Machine* task = shown(w);
    QCOMPARE(task->name, QStringLiteral("pump"));
    task->newState(QStringLiteral("A"), QString(), 0, nullptr, 100, 100, 40, 1.0, QPen(), false,
                   false, QString(), QString());
    task->newState(QStringLiteral("B"), QString(), 1, nullptr, 300, 250, 40, 1.0, QPen(), false,
                   false, QString(), QString());
    GState* a = node(w, "A");
    GState* b = node(w, "B");
    a->addTransition(w.project(), b, condition(QString()), a->xpos, a->ypos, b->xpos, b->ypos, 0, 0,
                     0, 0, QString(), true, false);
    GTransition* ab = a->outgoing.last();
    w.updateAll();

    // The user clicks the state (or the empty canvas), which also gives the
    // keyboard to the canvas, and asks for the menu. The transition is
    // selected as Select All and a deselect would leave it.
    const QPoint at = selected == QStringLiteral("B") ? pixelOf(w, b) : pixel(w, 600, 450);
    leftClick(w, at);
    if (selected == QStringLiteral("A->B"))
        select(w, {}, {ab});
    QCOMPARE(w.canvasSelection()->selectedStates().size(), selected == QStringLiteral("B") ? 1 : 0);
    QCOMPARE(w.canvasSelection()->selectedTransitions().size(),
             selected == QStringLiteral("A->B") ? 1 : 0);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    requestMenu(focus, Request(request));

    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    if (selected.isEmpty()) {
        QCOMPARE(menu, w.actions()->canvasMenu);
        return;
    }
    if (selected == QStringLiteral("A->B")) {
        QCOMPARE(menu, w.actions()->transitionMenu);
        QCOMPARE(w.canvasSelection()->contextObject(), ab);
        QVERIFY((menu->pos() - canvas(w)->mapToGlobal(pixel(w, 200, 175))).manhattanLength() < 30);
        return;
    }
    QCOMPARE(menu, w.actions()->stateMenu);
    // The menu opens on the state.
    QCOMPARE(menu->pos(), canvas(w)->mapToGlobal(pixelOf(w, b)));

    // Its Entry Action acts on that state: the code view opens at B's entry function.
    QAction* entry = w.actions()->stateEntryActionEntry;
    QCOMPARE(entry->text(), QStringLiteral("&Entry Action"));
    QVERIFY(menu->actions().contains(entry));
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(DialogRunner::pending(), 0);
    QVERIFY(w.codeViewShown());
    auto* edit = qobject_cast<QPlainTextEdit*>(w.codeEditor()->editorWidget());
    QVERIFY(edit);
    const QString before = edit->document()->toPlainText().left(edit->textCursor().position());
    const int head = before.lastIndexOf(QStringLiteral("__cv_state_entry_"));
    QVERIFY(head >= 0);
    QVERIFY(before.mid(head).startsWith(QStringLiteral("__cv_state_entry_B(")));
}

QTEST_MAIN(TstUnsavedProject)
#include "tst_unsavedproject.moc"
