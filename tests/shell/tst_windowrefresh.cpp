/*
 * Drives a MainWindow built by MainControl with test services through its refresh paths, and
 * checks what the user would see: which actions are on, which tool bars show, the status labels,
 * the title, the canvas cursors, paint counts, shortcut clashes, translated texts, which window
 * each box opens over, and whether the layout holds across view switches. The helpers in the
 * anonymous namespaces read status labels by object name, put a diagram on the clipboard, count a
 * signal's connections and count paint events through event filters. init empties the clipboard
 * before every test function. boxesOpenOverTheWindowThatAsked switches on the global message and
 * dialog seams itself and turns them off again at its end.
 */
#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "services/debugger.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/frame/statusbar.h"
#include "shell/maincontrol.h"
#include "shell/seams/messageboxhandler.h"
#include "shelltestservices.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

QString labelText(MainWindow& window, const char* name)
{
    auto* label = window.statusBarWidget()->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// The clipboard takes ownership of the QMimeData, which is why it is never deleted here.
void putDiagramOnClipboard()
{
    auto* data = new QMimeData;
    data->setData("text/corvane-task", "<corvane/>");
    QGuiApplication::clipboard()->setMimeData(data);
}

// A debugger whose J-Link settings raise a warning, as a real one does when
// its settings cannot be written.
class WarningDebugger : public Debugger
{
public:
    using Debugger::Debugger;
    // The session always reports itself stopped and never running. Every command is a no-op except
    // configure.
    QString gdbState() const override { return QStringLiteral("stopped"); }
    bool startSession() override { return false; }
    void stopSession() override {}
    // This is the only override with an effect: the warning it raises carries no window, so
    // boxesOpenOverTheWindowThatAsked can check which window the box lands on.
    void configure() override { warningMessage(QStringLiteral("jlink settings")); }
    void toggle() override {}
    bool sessionRunning() const override { return false; }
    void gdbGetPC() override {}
    void gdbLoad() override {}
    void gdbResume() override {}
    void gdbPause() override {}
    void gdbStepNext() override {}
    void gdbNextStruction() override {}
    void gdbStepInto() override {}
    void gdbStepOut() override {}
    void gdbReset() override {}
};

// How many connections a signal has; receivers() is for the sender's own use.
struct ReceiverPeek : QObject
{
    static int count(const QObject* sender, const char* signal)
    {
        // receivers() is protected, but its address may be taken through a derived class, and the
        // member pointer can then be applied to any QObject. The signal must be in SIGNAL() form,
        // code prefix included.
        return (sender->*(&ReceiverPeek::receivers))(signal);
    }
};

int receiverCount(const QObject* sender, const char* signal)
{
    return ReceiverPeek::count(sender, signal);
}

// Counts the paint events of the widget it filters.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The count covers only paints delivered after the filter was installed.
            ++count;
        }
        // Returns false, so the widget still gets and handles its paint.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TstWindowRefresh : public QObject
{
    Q_OBJECT

private slots:
    // Without this, a diagram left by an earlier test function could enable paste in the next one.
    void init() { QGuiApplication::clipboard()->clear(); }
    void newWindowShowsTheEmptyConnectionView();
    void titleAndStatusFollowTheProject();
    void zoomLabelIsTheFactorInWholePercent_data();
    void zoomLabelIsTheFactorInWholePercent();
    void modeSetsTheCanvasCursor();
    void modeAndWaitCursorsAreSeenAfterAPan();
    void newProjectRefreshesTheWindowOnce();
    void selectionSignalsReachTheCanvasOnce_data();
    void selectionSignalsReachTheCanvasOnce();
    void pasteFollowsAnotherWindowsCopyOnFocusIn();
    void boxesOpenOverTheWindowThatAsked();
    void keysOfTheWindowAreNeverAmbiguous();
    void englishShowsTheMendedTexts();
    void logLinesGoToTheOutputView();
    void viewSwitchLeavesTheWindowLaidOut();
    void pictureOfBothViews();
};

void TstWindowRefresh::newWindowShowsTheEmptyConnectionView()
{
    // A diagram is on the clipboard before the window exists, yet paste must be off below because
    // no project is open.
    putDiagramOnClipboard();
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    MainActions* a = window->actions();

    QCOMPARE(window->windowTitle(), QString("Corvane"));
    QCOMPARE(window->menuViewKind(), ViewKind::Connections);
    QCOMPARE(a->menuViewKind(), ViewKind::Connections);
    // With no project, only the file, help, option and call-tip commands are both visible and
    // enabled.
    for (QAction* enabled :
         {a->newAct, a->openAct, a->recentEntry, a->quitAct, a->optionsEntry, a->callTipAct,
          a->viewDefineAct, a->manualEntry, a->aboutEntry, a->aboutQtEntry}) {
        QVERIFY2(enabled->isVisible() && enabled->isEnabled(), qPrintable(enabled->text()));
    }
    for (QAction* disabled : {a->pasteAct, a->copyAct, a->saveAct, a->saveAsAct, a->printAct,
                              a->closeAct, a->deleteEntry, a->selectAct, a->zoomInAct, a->buildAct,
                              a->openCubeAct, a->jlinkConfigureAct})
        QVERIFY2(!disabled->isEnabled(), qPrintable(disabled->text()));
    for (QToolBar* bar : {a->monitorToolBar, a->codeToolBar, a->debugToolBar})
        QVERIFY(bar->isHidden());
    QVERIFY(!a->mainToolBar->isHidden());
    for (const char* label :
         {"positionLabel", "zoomLabel", "countLabel", "boardLabel", "serialLabel", "messageLabel"})
        QCOMPARE(labelText(*window, label), QString());
    // The window's own status bar is the StatusBar widget, not a second bar.
    QCOMPARE(window->statusBar(), window->statusBarWidget());
}

void TstWindowRefresh::titleAndStatusFollowTheProject()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("pump.zarn");
    // The copy goes into a temporary folder so the project opens under a known name; the title
    // then shows that file name, not its folder.
    QVERIFY(QFile::copy(CORVANE_TEST_DATA "/xml/minimal.zarn", path));
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    // The serial settings are made before the open, so the open's refresh writes them as
    // portName@baudRate.
    window->serial().portName = "ttyUSB0";
    window->serial().baudRate = "115200";
    window->fileOpenRecent(path);
    QVERIFY(window->project());
    QCOMPARE(window->windowTitle(), QString("pump.zarn"));
    QCOMPARE(labelText(*window, "zoomLabel"), QString("100%"));
    QCOMPARE(labelText(*window, "countLabel"), QString("0"));
    QCOMPARE(labelText(*window, "serialLabel"), QString("ttyUSB0@115200"));
    QCOMPARE(labelText(*window, "boardLabel"), window->project()->board);
    QVERIFY(window->actions()->saveAct->isEnabled());

    // The title follows the changed flag at the next refresh only.
    window->project()->changed = true;
    // Setting the flag alone refreshes nothing.
    QCOMPARE(window->windowTitle(), QString("pump.zarn"));
    window->updateAll();
    QCOMPARE(window->windowTitle(), QString("pump.zarn (modified)"));

    // The code view clears the labels.
    window->setCodeViewShown(true);
    window->updateAll();
    for (const char* label : {"zoomLabel", "countLabel", "boardLabel", "serialLabel"})
        QCOMPARE(labelText(*window, label), QString());
}

void TstWindowRefresh::zoomLabelIsTheFactorInWholePercent_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("percent");
    // The fraction is dropped when it is below half a percent: 0.8333 gives 83.33 and shows as 83.
    QTest::newRow("0.8333") << 0.8333 << 83;
    QTest::newRow("0.833") << 0.833 << 83;
    QTest::newRow("1.0") << 1.0 << 100;
    QTest::newRow("1.2") << 1.2 << 120;
    QTest::newRow("1.2 squared") << 1.2 * 1.2 << 144;
}

void TstWindowRefresh::zoomLabelIsTheFactorInWholePercent()
{
    QFETCH(double, factor);
    QFETCH(int, percent);
    QCOMPARE(StatusBar::zoomPercent(factor), percent);
}

void TstWindowRefresh::modeSetsTheCanvasCursor()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    // Each mode sets the viewport's cursor: the SizeAll shape for pan, the actions' own zoom
    // pixmap for zoom, and the arrow for session.
    window->setMode(CanvasMode::Pan);
    QCOMPARE(window->canvasInputMode(), CanvasMode::Pan);
    QCOMPARE(window->canvasViewport()->cursor().shape(), Qt::SizeAllCursor);
    window->setMode(CanvasMode::Zoom);
    QCOMPARE(window->canvasViewport()->cursor().pixmap().toImage(),
             window->actions()->zoomCursor.pixmap().toImage());
    // The session mode also checks the trace action, and going back to Select unchecks it.
    window->setMode(CanvasMode::Session);
    QVERIFY(window->actions()->traceAct->isChecked());
    QCOMPARE(window->canvasViewport()->cursor().shape(), Qt::ArrowCursor);
    window->setMode(CanvasMode::Select);
    QVERIFY(!window->actions()->traceAct->isChecked());
}

void TstWindowRefresh::modeAndWaitCursorsAreSeenAfterAPan()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->fileNew();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    DrawArea* canvas = window->canvasView()->drawArea();
    const QPoint at(40, 40);
    // A middle-button click on the canvas goes through its pan handling. The checks below read the
    // cursor from the draw area itself rather than from the viewport that modeSetsTheCanvasCursor
    // reads.
    QTest::mousePress(canvas, Qt::MiddleButton, Qt::NoModifier, at);
    QTest::mouseRelease(canvas, Qt::MiddleButton, Qt::NoModifier, at);

    // What the user sees over the canvas is the canvas's own cursor.
    window->setMode(CanvasMode::Zoom);
    QCOMPARE(canvas->cursor().pixmap().toImage(), window->actions()->zoomCursor.pixmap().toImage());
    window->setWaitCursor();
    QCOMPARE(canvas->cursor().shape(), Qt::WaitCursor);
    // The wait cursor is undone before the mode changes, so Select's arrow is checked on a canvas
    // with no wait cursor left.
    window->setPreviousCursor();
    window->setMode(CanvasMode::Select);
    QCOMPARE(canvas->cursor().shape(), Qt::ArrowCursor);
}

void TstWindowRefresh::newProjectRefreshesTheWindowOnce()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    // Each refresh tells the status bar the zoom once.
    QSignalSpy refreshes(window.get(), &MainWindow::updateStatusZoom);
    window->fileNew();
    // A second emission would mean fileNew refreshes the window twice.
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(labelText(*window, "zoomLabel"), QString("100%"));
}

void TstWindowRefresh::selectionSignalsReachTheCanvasOnce_data()
{
    QTest::addColumn<QByteArray>("signal");
    // SIGNAL() adds the code prefix that receivers() needs in order to match the signal.
    QTest::newRow("all selected") << QByteArray(SIGNAL(allSelected()));
    QTest::newRow("objects pasted") << QByteArray(SIGNAL(objectsPasted()));
}

void TstWindowRefresh::selectionSignalsReachTheCanvasOnce()
{
    QFETCH(QByteArray, signal);
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    // A second connection would repeat the canvas's work on every emission.
    QCOMPARE(receiverCount(window.get(), signal.constData()), 1);

    if (signal.contains("allSelected")) {
        // One emit, one repaint of the canvas.
        window->fileNew();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The filter goes on only after the window is exposed, so the first paints of the new
        // project are not counted.
        PaintCounter paints;
        window->canvasView()->drawArea()->installEventFilter(&paints);
        emit window->allSelected();
        // No events are processed between the emission and this check, so the one paint must be
        // delivered during the emission itself.
        QCOMPARE(paints.count, 1);
    }
}

void TstWindowRefresh::pasteFollowsAnotherWindowsCopyOnFocusIn()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->fileNew();
    QVERIFY(window->project());
    QVERIFY(!window->actions()->pasteAct->isEnabled());

    // Another window copies: nothing watches the clipboard.
    putDiagramOnClipboard();
    // A clipboard change by itself does not re-enable paste.
    QVERIFY(!window->actions()->pasteAct->isEnabled());
    QFocusEvent popupClosed(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(window.get(), &popupClosed);
    // A focus-in caused by a closing popup does not recheck the clipboard.
    QVERIFY(!window->actions()->pasteAct->isEnabled());
    QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(window.get(), &activated);
    // A focus-in from window activation does recheck the clipboard, and paste follows what is on
    // it.
    QVERIFY(window->actions()->pasteAct->isEnabled());
}

void TstWindowRefresh::boxesOpenOverTheWindowThatAsked()
{
    MessageBoxHandler boxes;
    setMessageHandler(&boxes);
    // Boxes go to the handler, and dialogs go through the seam, where note is queued once for each
    // box expected.
    DialogRunner::setTestMode(true);
    ServiceFactory services = shellTestServices();
    // Each window's debugger is a WarningDebugger whose parent is that window.
    services.debugger = [](QWidget* window, ServiceHost*) { return new WarningDebugger(window); };
    MainControl control(QStringLiteral("English"), services);
    std::unique_ptr<MainWindow> older(control.newWindow());
    std::unique_ptr<MainWindow> newer(control.newWindow());
    older->fileNew();
    // J-Link configuration is off without a project, as newWindowShowsTheEmptyConnectionView
    // checks, so older is given one first.
    QVERIFY(older->actions()->jlinkConfigureAct->isEnabled());

    QList<QWidget*> parents;
    // Each box must carry the debugger's text; its parent is recorded, and accepting it lets the
    // asking call return.
    auto note = [&parents](QDialog* box) {
        QCOMPARE(qobject_cast<QMessageBox*>(box)->text(), QString("jlink settings"));
        parents << box->parentWidget();
        box->accept();
    };
    DialogRunner::expect(note);
    older->actions()->jlinkConfigureAct->trigger();
    // Code without a window at hand asks over the newest window.
    DialogRunner::expect(note);
    warningMessage(QStringLiteral("jlink settings"));
    // The first box came from older's own action and opens over older; the second had no window
    // and opens over newer, the window made last.
    QCOMPARE(parents, QList<QWidget*>({older.get(), newer.get()}));

    // With the newest window gone, the older one is the newest living one.
    newer.reset();
    DialogRunner::expect(note);
    warningMessage(QStringLiteral("jlink settings"));
    QCOMPARE(parents.last(), older.get());

    // The global seams are reset here, or the boxes of later test functions would still be routed
    // to this handler.
    DialogRunner::setTestMode(false);
    DialogRunner::clear();
    setMessageHandler(nullptr);
}

namespace {

// A QtMessageHandler is a plain function pointer and cannot capture anything, so the collected
// messages live at namespace scope.
QStringList g_warnings;

void catchWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Warnings, critical and fatal messages are kept; Qt reports an ambiguous shortcut as a
    // warning.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

} // namespace

void TstWindowRefresh::keysOfTheWindowAreNeverAmbiguous()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    // Shortcuts reach actions only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->fileNew();
    QList<QAction*> calls;
    const QList<QAction*> all = window->findChildren<QAction*>();
    for (QAction* action : all) {
        // Only the keys are under test: the commands themselves stay away.
        action->disconnect(window.get());
        connect(action, &QAction::triggered, action, [&calls, action] { calls << action; });
    }
    g_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(catchWarnings);
    // Ctrl+E is pressed before any view switch, and the first trigger recorded must be the
    // call-tip action.
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    // In each view listed, every action's shortcut is sent, so a key shared by actions that are on
    // together in any view shows up as an Ambiguous warning.
    for (int view : {1, 2, 1}) {
        window->setViewKind(ViewKind(view));
        window->updateAll();
        for (QAction* action : all) {
            if (!action->shortcut().isEmpty())
                QTest::keySequence(window.get(), action->shortcut());
        }
    }
    // The previous handler comes back before the checks, so their failure output is printed as
    // usual.
    qInstallMessageHandler(previous);
    QVERIFY2(g_warnings.filter("Ambiguous").isEmpty(), qPrintable(g_warnings.join('\n')));
    QVERIFY(!calls.isEmpty());
    QCOMPARE(calls.first(), window->actions()->callTipAct);
    // The state menu's Entry Action carries no key of its own.
    QVERIFY(!calls.contains(window->actions()->stateEntryActionEntry));
}

void TstWindowRefresh::englishShowsTheMendedTexts()
{
    QTranslator english;
    // The translator is installed before the window is created and removed at the end, so it
    // affects only this test function.
    QVERIFY(english.load(QStringLiteral("English"), QStringLiteral(CORVANE_QM_DIR)));
    QCoreApplication::installTranslator(&english);
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->fileNew();
    MainActions* a = window->actions();
    QCOMPARE(a->straightenAct->text(), QString("Straighten connection"));
    QCOMPARE(a->editConnectionAct->text(), QString("&Edit Connection..."));
    QCOMPARE(a->editConnectionAct->toolTip(), QString("edit connection between signal and slot."));
    QCOMPARE(a->gdbResumeAct->text(), QString("Start/Continue"));
    QCOMPARE(a->connectionViewAct->text(), QString("Connection View"));
    QCOMPARE(a->closeAct->toolTip(), QString("close the corvane project."));
    // The straighten action's text and tooltip move from connection to transition only after the
    // refresh that follows the view change.
    window->setViewKind(ViewKind::States);
    window->updateAll();
    QCOMPARE(a->straightenAct->text(), QString("Straighten transition"));
    QCOMPARE(a->straightenAct->toolTip(), QString("Straighten transition"));
    QCoreApplication::removeTranslator(&english);
}

void TstWindowRefresh::logLinesGoToTheOutputView()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->stm32Build();
    // The message is read from the last block, so earlier lines in the output view do not matter.
    QCOMPARE(window->outputView()->document()->lastBlock().text(),
             QString("Build is not available yet."));
}

// Where every part of the window stands, by name and type.
QMap<QString, QRect> partPlaces(const MainWindow& window)
{
    QMap<QString, QRect> places;
    // Only direct, visible children are kept, keyed by class name and object name; two visible
    // children sharing both leave only the last one in the map.
    for (const QWidget* part : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part->isVisible())
            places.insert(QString::fromLatin1(part->metaObject()->className()) + QLatin1Char(' ') +
                              part->objectName(),
                          part->geometry());
    }
    return places;
}

// Counts the paints of any widget while it is on.
class PaintCount : public QObject
{
public:
    // The filter is on only around the event processing under test; returning false lets every
    // event through.
    bool on = false;
    QStringList painted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (on && event->type() == QEvent::Paint)
            painted << QString::fromLatin1(watched->metaObject()->className());
        return false;
    }
};

void TstWindowRefresh::viewSwitchLeavesTheWindowLaidOut()
{
    // The switch paints at once: the docks, tool bars and scroll bars it
    // showed and hid must already stand where they stay, or the window is
    // painted half laid out and then laid out and painted again. Laid out
    // piecemeal, the docks also came back in other sizes.
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    // A fixed size keeps the places comparable between switches.
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/shell/pump.zarn"));
    QVERIFY(window->project());
    // The layout and paints left by the open are settled before any places are taken or paints
    // counted.
    QCoreApplication::processEvents();
    PaintCount paints;
    qApp->installEventFilter(&paints);
    // Back in a view, the docks stand as they stood there before.
    QMap<ViewKind, QMap<QString, QRect>> seen{{ViewKind::Connections, partPlaces(*window)}};
    for (ViewKind view : {ViewKind::States, ViewKind::Connections, ViewKind::States}) {
        const QMap<QString, QRect> before = partPlaces(*window);
        if (view == ViewKind::States) {
            window->canvasSelection()->selectState(window->project()->zarnMachine->states.at(0),
                                                   true);
            window->componentView();
        } else {
            window->connectionView();
        }
        QCOMPARE(window->canvasViewKind(), view);
        const QMap<QString, QRect> switched = partPlaces(*window);
        // The switch must already have moved or shown or hidden parts by the time it returns.
        QVERIFY(switched != before);
        paints.on = true;
        // The posted events are delivered with paints counted; none may paint, and nothing may
        // move.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        paints.on = false;
        QCOMPARE(partPlaces(*window), switched);
        QCOMPARE(paints.painted, QStringList());
        QVERIFY(window->layout()->isEnabled());
        // A view seen before must come back exactly as it stood then, docks included.
        if (seen.contains(view))
            QCOMPARE(partPlaces(*window), seen.value(view));
        seen.insert(view, switched);
    }
}

void TstWindowRefresh::pictureOfBothViews()
{
    // The tool bars and menus of both views, to look at.
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->showNormal();
    window->resize(1100, 300);
    window->fileNew();
    // The folder is created if needed; a failed save fails the test.
    QVERIFY(QDir().mkpath(CORVANE_PICTURES));
    QVERIFY(window->grab().save(CORVANE_PICTURES "/window-connection.png"));
    // The state view's tool bars and menus appear only after the refresh that follows the view
    // change.
    window->setViewKind(ViewKind::States);
    window->updateAll();
    QVERIFY(window->grab().save(CORVANE_PICTURES "/window-state.png"));
}

// Q_OBJECT in a .cpp file needs the generated moc file included at its end.
QTEST_MAIN(TstWindowRefresh)
#include "tst_windowrefresh.moc"
