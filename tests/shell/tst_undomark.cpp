// Undo and the change mark in a real window on a copy of the code-view fixture. An edit
// that records no undo step, made after one that does, stands when Ctrl+Z takes the
// recorded edit back: the title keeps "(modified)", and closing asks the save question
// and writes that edit on Yes. A recorded edit alone, taken back, leaves the project as
// the file has it: no mark and no question.

#include "../analysis/readbacktest.h"
#include "answeringmessages.h"
#include "companionanswers.h"
#include "dialogs/codeentrydialog.h"
#include "dialogs/machinepropertiesdlgimpl.h"
#include "dialogs/providerproperties.h"
#include "dialogs/userproperties.h"
#include "editor/configwindow.h"
#include "editor/slidersgroup.h"
#include "model/undolog.h"
#include "objectwindow.h"
#include "services/codeeditor.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "shelltestservices.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <utility>

using namespace objects;

namespace {

// The fixture's connection view has the boxes led_ctl (100,100) and bus_io (300,100).
void enterTask(MainWindow& w, const char* box)
{
    rightClick(w, node(w, box));
    w.actions()->boxViewEntry->trigger();
    QCOMPARE(w.project()->taskName(shown(w)), QString::fromLatin1(box));
}

void addState(MainWindow& w, const char* name)
{
    w.setMode(CanvasMode::NewNode);
    answer::node({QString::fromLatin1(name)});
    leftClick(w, pixel(w, 300, 300));
    w.setMode(CanvasMode::Select);
    QVERIFY(node(w, name));
}

// Runs the menu entry with `handler` answering its dialog.
void answered(MainWindow& w, QAction* MainActions::*entry, DialogRunner::Handler handler)
{
    DialogRunner::expect(std::move(handler));
    (w.actions()->*entry)->trigger();
    QCOMPARE(DialogRunner::pending(), 0);
}

// A function added in the signal or slot dialog, which is then closed.
Step addFunction(QAction* MainActions::*entry, const QString& text)
{
    return [entry, text](MainWindow& w) {
        answered(w, entry, [text](QDialog* dialog) {
            auto* list = qobject_cast<InterfaceListDialog*>(dialog);
            QVERIFY(list);
            QTest::mouseClick(list->PB_Add, Qt::LeftButton);
            list->te_code->setText(text);
            QTest::mouseClick(list->PB_OK, Qt::LeftButton);
            QTest::mouseClick(list->PB_OK, Qt::LeftButton);
        });
    };
}

// The timer or block dialog's text with `from` replaced by `to`, then OK.
Step editCode(QAction* MainActions::*entry, const QString& from, const QString& to)
{
    return [=](MainWindow& w) {
        answered(w, entry, [=](QDialog* dialog) {
            auto* code = dynamic_cast<CodeEntryDialog*>(dialog);
            QVERIFY(code);
            QString text = code->te_description->text();
            QVERIFY(text.contains(from));
            code->te_description->setText(text.replace(from, to));
            QTest::mouseClick(code->PushButton19, Qt::LeftButton);
        });
    };
}

void typeInCodeView(MainWindow& w)
{
    w.actions()->codeViewAct->trigger();
    QVERIFY(w.codeViewShown());
    auto* edit = qobject_cast<QPlainTextEdit*>(w.codeEditor()->editorWidget());
    QVERIFY(edit);
    QTextCursor at = edit->document()->find(QStringLiteral("ticks++;"));
    QVERIFY(!at.isNull());
    at.insertText(QStringLiteral("ticks += 2;"));
    w.actions()->codeViewAct->trigger();
    QVERIFY(!w.codeViewShown());
}

void configureSlowMode(MainWindow& w)
{
    rightClick(w, node(w, "led_ctl"));
    answered(w, &MainActions::boxConfigureEntry, [](QDialog* dialog) {
        auto* config = qobject_cast<ConfigWindow*>(dialog);
        QVERIFY(config);
        for (SlidersGroup* row : config->rows) {
            if (row->findChild<QLabel*>()->text() == QLatin1String("cfgMode"))
                row->getBox()->setCurrentText(QStringLiteral("MODE_SLOW"));
        }
        QTest::mouseClick(config->okButton, Qt::LeftButton);
    });
}

void deleteBusBox(MainWindow& w)
{
    select(w, {node(w, "bus_io")});
    w.actions()->deleteEntry->trigger();
}

// A state added in led_ctl's view, whose record the return to the connection view drops.
void stateInAnotherView(MainWindow& w)
{
    enterTask(w, "led_ctl");
    addState(w, "Later");
    w.actions()->connectionViewAct->trigger();
}

void describeTask(MainWindow& w)
{
    answered(w, &MainActions::taskPropertyEntry, [](QDialog* dialog) {
        auto* settings = qobject_cast<MachinePropertiesDlgImpl*>(dialog);
        QVERIFY(settings);
        QCOMPARE(settings->windowTitle(), QStringLiteral("Task setting"));
        settings->te_description->setPlainText(QStringLiteral("blinks the board's LEDs"));
        QTest::mouseClick(settings->pb_ok, Qt::LeftButton);
    });
}

struct Row
{
    // Where the row starts from, in the window just opened on the fixture.
    Step view;
    Step recorded;
    // Null for a row whose recorded edit is taken back with nothing else made.
    Step unrecorded;
    // What the file holds after Yes, and what it does not.
    QByteArrayList kept;
    QByteArrayList gone;
};

} // namespace

Q_DECLARE_METATYPE(Row)

class TestUndoMark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { answer::enterSeams(&m_boxes); }
    void cleanupTestCase() { answer::leaveSeams(); }
    void cleanup() { DialogRunner::clear(); }

    void undoKeepsTheMarkOfWhatItCannotTakeBack_data();
    void undoKeepsTheMarkOfWhatItCannotTakeBack();

private:
    AnsweringMessages m_boxes;
};

void TestUndoMark::undoKeepsTheMarkOfWhatItCannotTakeBack_data()
{
    QTest::addColumn<Row>("row");
    const Step inLed = [](MainWindow& w) { enterTask(w, "led_ctl"); };
    const Step addExtra = [](MainWindow& w) { addState(w, "Extra"); };
    const QByteArray extra = ">Extra</state>";

    QTest::newRow("signal dialog")
        << Row{inLed,
               addExtra,
               addFunction(&MainActions::signalsEntry, QStringLiteral("void sigNew(int v)\n{\n}")),
               {"funName=\"sigNew\""},
               {extra}};
    QTest::newRow("slot dialog") << Row{
        inLed,
        addExtra,
        addFunction(&MainActions::slotsEntry, QStringLiteral("void sloNew(int v)\n{\n}")),
        {"funName=\"sloNew\""},
        {extra}};
    QTest::newRow("Timer dialog") << Row{inLed,
                                         addExtra,
                                         editCode(&MainActions::timerEntry,
                                                  QStringLiteral("tick();"),
                                                  QStringLiteral("tick();\n    ticks = 5;")),
                                         {"ticks = 5;"},
                                         {extra}};
    QTest::newRow("Block dialog") << Row{
        inLed,
        addExtra,
        editCode(&MainActions::blockEntry, QStringLiteral("static int ticks;"),
                 QStringLiteral("static int ticks;\nstatic int extra;")),
        {"static int extra;"},
        {extra}};
    QTest::newRow("code view read back")
        << Row{inLed, addExtra, typeInCodeView, {"ticks += 2;"}, {extra}};
    QTest::newRow("Task Configure")
        << Row{{}, deleteBusBox, configureSlowMode, {"cfgMode = MODE_SLOW", ">bus_io</state>"}, {}};
    QTest::newRow("task view's record dropped")
        << Row{{}, deleteBusBox, stateInAnotherView, {">Later</state>", ">bus_io</state>"}, {}};
    QTest::newRow("recorded edit alone") << Row{inLed, addExtra, {}, {}, {}};
    QTest::newRow("Task setting") << Row{inLed, describeTask, {}, {}, {}};
}

void TestUndoMark::undoKeepsTheMarkOfWhatItCannotTakeBack()
{
    QFETCH(Row, row);

    QTemporaryDir folder;
    QVERIFY(readbacktest::copyCodeview(folder));
    const QString path = folder.filePath(QStringLiteral("codeview.zarn"));
    QVERIFY(QFile::copy(readbacktest::dataPath(QStringLiteral("codeview/codeview.zarn")), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ServiceFactory services = shellTestServices();
    services.taskConfigurator = programServices().taskConfigurator;
    MainControl control(QStringLiteral("English"), services);
    std::unique_ptr<MainWindow> window(control.newWindow());
    MainWindow& w = *window;
    w.fileOpenRecent(path);
    QVERIFY(w.project());
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(!w.project()->changed);
    if (row.view)
        row.view(w);
    const QByteArray opened = text(w);

    row.recorded(w);
    if (row.unrecorded)
        row.unrecorded(w);
    QVERIFY(w.project()->changed);
    QCOMPARE(w.project()->undoLog->records.size(), 1);

    // The window has the keyboard again once the last dialog is gone; the
    // offscreen platform leaves a hidden dialog the active window.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.project()->undoLog->records.isEmpty());

    const bool standing = bool(row.unrecorded);
    QCOMPARE(w.project()->changed, standing);
    QCOMPARE(w.windowTitle().endsWith(QStringLiteral(" (modified)")), standing);
    if (!standing)
        QCOMPARE(text(w), opened);

    DialogRunner::clear();
    if (standing) {
        DialogRunner::expect([](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
    }
    w.actions()->closeAct->trigger();
    QVERIFY(!w.project());
    QCOMPARE(DialogRunner::pending(), 0);
    QCOMPARE(DialogRunner::runs().size(), standing ? 1 : 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    for (const QByteArray& part : std::as_const(row.kept))
        QVERIFY2(saved.contains(part), part.constData());
    for (const QByteArray& part : std::as_const(row.gone))
        QVERIFY2(!saved.contains(part), part.constData());
}

QTEST_MAIN(TestUndoMark)
#include "tst_undomark.moc"
