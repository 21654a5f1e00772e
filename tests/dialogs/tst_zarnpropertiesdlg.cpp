/*
 * Tests the connection dialog, which lists one task's signals and, for the chosen signal, the
 * other task's slots with the same signature. After Connect it returns the chosen signal and slot
 * names. A Tasks object owns the Interface records and hands the dialog its four lists as raw
 * pointers through assignTo. assignTo resets the dialog first and then fills the signal list.
 * fillMotorAndLogger adds slots that fit a signal or differ in return type, parameter types or
 * their spelling. With these the tests check which slots are offered, that Connect needs both
 * choices, and that preselecting by display text works or finds nothing. InstalledMessages records
 * the confirmations and messages the dialog asks for.
 */
#include "dialogs/dialogrunner.h"
#include "dialogs/zarnpropertiesdlgimpl.h"
#include "installedmessages.h"
#include "model/interface.h"
#include "seamanswers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The four function lists of two tasks, owned here as a task would own them.
class Tasks
{
public:
    // The Interface stays alive in m_owned while the list gets a raw pointer; parameter names are
    // made up as p0, p1 and so on, so functions differ only in type, name and parameter types.
    Interface* add(QList<Interface*>& list, const QString& type, const QString& name,
                   const QStringList& parameterTypes = {})
    {
        m_owned.push_back(std::make_unique<Interface>());
        Interface* function = m_owned.back().get();
        function->funType = type;
        function->funName = name;
        function->parameterTypes = parameterTypes;
        for (int i = 0; i < parameterTypes.size(); ++i)
            function->parameterNames.append(QStringLiteral("p%1").arg(i));
        list.append(function);
        return function;
    }

    // Assigns the lists to the dialog as the editing companion does.
    void assignTo(ZarnPropertiesDlgImpl& dialog) const
    {
        // reset comes first so that a choice left by an earlier run is cleared, and showSignals
        // comes last, after all four lists are set.
        dialog.reset();
        dialog.sourceSlots = sourceSlots;
        dialog.sourceSignals = sourceSignals;
        dialog.targetSlots = targetSlots;
        dialog.targetSignals = targetSignals;
        dialog.showSignals();
    }

    QList<Interface*> sourceSlots;
    QList<Interface*> sourceSignals;
    QList<Interface*> targetSlots;
    QList<Interface*> targetSignals;

private:
    // The four lists point into these, so they are valid only while this Tasks lives.
    std::vector<std::unique_ptr<Interface>> m_owned;
};

// A sender with three signals and a receiver whose slots fit some of them.
void fillMotorAndLogger(Tasks& tasks)
{
    // The sender's three signals; the sorted source list shows them as read, put, tick.
    tasks.add(tasks.sourceSignals, "void", "tick");
    tasks.add(tasks.sourceSignals, "int", "read", {"char *"});
    tasks.add(tasks.sourceSignals, "void", "put", {"int", "unsigned char"});
    // onTick and also fit void tick(); int tick and void tick(int) share its name but not its
    // return type or parameters.
    tasks.add(tasks.targetSlots, "void", "onTick");
    tasks.add(tasks.targetSlots, "void", "also");
    tasks.add(tasks.targetSlots, "int", "tick");
    tasks.add(tasks.targetSlots, "void", "tick", {"int"});
    // take fits int read(char *); take2 differs only in writing char* without the space.
    tasks.add(tasks.targetSlots, "int", "take", {"char *"});
    tasks.add(tasks.targetSlots, "int", "take2", {"char*"});
    // store takes uint8_t where put sends unsigned char, so put has no fitting slot.
    tasks.add(tasks.targetSlots, "void", "store", {"int", "uint8_t"});
    // A signal of the target, which the slot list must never offer.
    tasks.add(tasks.targetSignals, "void", "ping");
}

QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

// Clicks the centre of the exact-match item in the viewport, so the list reacts as it would to a
// user's click; a missing text fails the test and names that text.
void clickRow(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

} // namespace

class TstZarnPropertiesDlg : public QObject
{
    Q_OBJECT

private slots:
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void formHasItsNamesAndTexts();
    void textsOfAFunction();
    void signalListsTheSlotsThatFit_data();
    void signalListsTheSlotsThatFit();
    void slotOfTheSourceWithTheSameTextChangesNothing();
    void slotListFollowsAKeyboardMove();
    void editingPreselectsThePair();
    void vanishedNamesPreselectNothing();
    void connectNeedsBothChoices();
    void deleteSeedRemovesNothing();
};

void TstZarnPropertiesDlg::formHasItsNamesAndTexts()
{
    ZarnPropertiesDlgImpl dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Connection"));
    QCOMPARE(dialog.size(), QSize(616, 479));
    QCOMPARE(dialog.label->text(), QStringLiteral("Signal"));
    QCOMPARE(dialog.label_2->text(), QStringLiteral("Slot"));
    QCOMPARE(dialog.PushButton19->text(), QStringLiteral("Connect"));
    QCOMPARE(dialog.PushButton20->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog.PushButton19->isDefault());
    QVERIFY(dialog.sourceList->isSortingEnabled());
    QVERIFY(dialog.targetList->isSortingEnabled());
    QCOMPARE(dialog.getType(), 0);
    QVERIFY(dialog.sourceSlots.isEmpty() && dialog.sourceSignals.isEmpty() &&
            dialog.targetSlots.isEmpty() && dialog.targetSignals.isEmpty());
}

void TstZarnPropertiesDlg::textsOfAFunction()
{
    Interface function;
    function.funType = "int";
    function.funName = "take";
    function.parameterTypes = QStringList{"char *", "int"};
    function.parameterNames = QStringList{"buffer", "size"};
    // displayText joins type, name and parameter types with commas and no spaces; parameter names
    // are left out.
    QCOMPARE(ZarnPropertiesDlgImpl::displayText(&function), QStringLiteral("int take(char *,int)"));
    // signature drops the name, so for "int take(char *,int)" it gives "int (char *,int)".
    QCOMPARE(ZarnPropertiesDlgImpl::signature(&function), QStringLiteral("int (char *,int)"));
    function.parameterTypes.clear();
    // With no parameter types the parentheses stay empty.
    QCOMPARE(ZarnPropertiesDlgImpl::displayText(&function), QStringLiteral("int take()"));
}

void TstZarnPropertiesDlg::signalListsTheSlotsThatFit_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QStringList>("offered");
    // slotName is the slot name the row expects after Connect, with the first offered text
    // clicked.
    QTest::addColumn<QString>("slotName");

    // void() takes any void() slot whatever its name, and not the slots
    // named like it with another return type or parameter list.
    QTest::newRow("void()") << "void tick()" << QStringList{"void also()", "void onTick()"}
                            << "also";
    // Parameter types compare as written: "char *" is not "char*".
    QTest::newRow("pointer written apart")
        << "int read(char *)" << QStringList{"int take(char *)"} << "take";
    // Two names for one type differ too.
    QTest::newRow("another name for the type")
        << "void put(int,unsigned char)" << QStringList() << "";
}

void TstZarnPropertiesDlg::signalListsTheSlotsThatFit()
{
    QFETCH(QString, signal);
    QFETCH(QStringList, offered);
    QFETCH(QString, slotName);

    Tasks tasks;
    fillMotorAndLogger(tasks);
    ZarnPropertiesDlgImpl dialog;
    tasks.assignTo(dialog);
    QCOMPARE(texts(dialog.sourceList),
             (QStringList{"int read(char *)", "void put(int,unsigned char)", "void tick()"}));
    // No signal is chosen yet, so no slot is offered.
    QVERIFY(dialog.targetList->count() == 0);

    int result = -1;
    DialogRunner::expect([&](QDialog*) {
        clickRow(dialog.sourceList, signal);
        QCOMPARE(texts(dialog.targetList), offered);
        if (!offered.isEmpty())
            clickRow(dialog.targetList, offered.first());
        QTest::mouseClick(dialog.PushButton19, Qt::LeftButton);
    });
    result = DialogRunner::exec(&dialog);
    // With nothing offered no slot can be chosen, and Connect alone does not accept, so the run
    // ends Rejected.
    QCOMPARE(result, int(offered.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
    if (!offered.isEmpty()) {
        // The signal name is cut from the display text: for "int read(char *)", section(' ', 1)
        // gives "read(char *)" and section('(', 0, 0) gives "read".
        QCOMPARE(dialog.getSignalName(), signal.section(' ', 1).section('(', 0, 0));
        QCOMPARE(dialog.getSlotName(), slotName);
    }
}

void TstZarnPropertiesDlg::slotOfTheSourceWithTheSameTextChangesNothing()
{
    // The source task also provides a slot that reads exactly like its
    // signal; the list still offers the target's slots, never its signals,
    // so the chosen pair always has a slot name.
    Tasks tasks;
    fillMotorAndLogger(tasks);
    tasks.add(tasks.sourceSlots, "void", "tick");
    ZarnPropertiesDlgImpl dialog;
    tasks.assignTo(dialog);
    // sourceClick is driven with the signal's display text instead of a mouse click.
    dialog.sourceClick(QStringLiteral("void tick()"));
    QCOMPARE(texts(dialog.targetList), (QStringList{"void also()", "void onTick()"}));
    dialog.selectSignal(QStringLiteral("void tick()"));
    dialog.selectSlot(QStringLiteral("void onTick()"));
    QCOMPARE(dialog.getSignalName(), QStringLiteral("tick"));
    QCOMPARE(dialog.getSlotName(), QStringLiteral("onTick"));
}

void TstZarnPropertiesDlg::slotListFollowsAKeyboardMove()
{
    Tasks tasks;
    fillMotorAndLogger(tasks);
    ZarnPropertiesDlgImpl dialog;
    tasks.assignTo(dialog);
    DialogRunner::expect([&](QDialog*) {
        clickRow(dialog.sourceList, "int read(char *)");
        clickRow(dialog.targetList, "int take(char *)");
        dialog.sourceList->setFocus();
        // End moves to the last sorted row, void tick(), and the slot list is rebuilt for that
        // signal.
        QTest::keyClick(dialog.sourceList, Qt::Key_End);
        QCOMPARE(dialog.sourceList->currentItem()->text(), QStringLiteral("void tick()"));
        // The old slot is gone with the old signal.
        QCOMPARE(texts(dialog.targetList), (QStringList{"void also()", "void onTick()"}));
        QVERIFY(!dialog.targetList->currentItem());
        // Connect with no slot chosen must keep the dialog open.
        QTest::mouseClick(dialog.PushButton19, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        clickRow(dialog.targetList, "void onTick()");
        QTest::mouseClick(dialog.PushButton19, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.getSignalName(), QStringLiteral("tick"));
    QCOMPARE(dialog.getSlotName(), QStringLiteral("onTick"));
}

void TstZarnPropertiesDlg::editingPreselectsThePair()
{
    Tasks tasks;
    fillMotorAndLogger(tasks);
    ZarnPropertiesDlgImpl dialog;
    // A former run leaves its choice behind; the next preparation starts
    // afresh.
    tasks.assignTo(dialog);
    // Choices left by an earlier preparation, which the second assignTo must clear.
    dialog.selectSignal(QStringLiteral("void tick()"));
    dialog.selectSlot(QStringLiteral("void also()"));
    tasks.assignTo(dialog);
    QVERIFY(!dialog.sourceList->currentItem());
    QCOMPARE(dialog.getSignalName(), QString());

    // Preselection by display text happens before exec, and the callback then finds both rows
    // current.
    dialog.selectSignal(QStringLiteral("int read(char *)"));
    dialog.selectSlot(QStringLiteral("int take(char *)"));
    DialogRunner::expect([&](QDialog*) {
        QCOMPARE(dialog.sourceList->currentItem()->text(), QStringLiteral("int read(char *)"));
        QCOMPARE(dialog.targetList->currentItem()->text(), QStringLiteral("int take(char *)"));
        QTest::mouseClick(dialog.PushButton19, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.getSignalName(), QStringLiteral("read"));
    QCOMPARE(dialog.getSlotName(), QStringLiteral("take"));
}

void TstZarnPropertiesDlg::vanishedNamesPreselectNothing()
{
    Tasks tasks;
    fillMotorAndLogger(tasks);
    ZarnPropertiesDlgImpl dialog;
    tasks.assignTo(dialog);
    // No signal has this text, so nothing becomes current, the slot list stays empty and
    // selectSlot finds no row for also.
    dialog.selectSignal(QStringLiteral("void gone()"));
    dialog.selectSlot(QStringLiteral("void also()"));
    QVERIFY(!dialog.sourceList->currentItem());
    QVERIFY(!dialog.targetList->currentItem());
    QCOMPARE(dialog.targetList->count(), 0);
    QCOMPARE(dialog.getSignalName(), QString());
    QCOMPARE(dialog.getSlotName(), QString());
}

void TstZarnPropertiesDlg::connectNeedsBothChoices()
{
    // A task without signals: nothing to choose, and Connect stays silent.
    Tasks empty;
    empty.add(empty.targetSlots, "void", "onTick");
    InstalledMessages recorder;
    // Any confirmation is answered Cancel; the test then checks that no information or warning is
    // shown either.
    recorder.confirmAnswer = MessageCancel;
    ZarnPropertiesDlgImpl dialog;
    empty.assignTo(dialog);
    QCOMPARE(dialog.sourceList->count(), 0);
    bool stayedOpen = false;
    DialogRunner::expect([&](QDialog* d) {
        QTest::mouseClick(dialog.PushButton19, Qt::LeftButton);
        stayedOpen = d->isVisible();
    });
    // Connect leaves the dialog open, and the run ends Rejected.
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
    QVERIFY(recorder.informations.isEmpty() && recorder.warnings.isEmpty());

    // A signal without a fitting slot leaves the slot list empty.
    Tasks tasks;
    fillMotorAndLogger(tasks);
    tasks.assignTo(dialog);
    stayedOpen = false;
    DialogRunner::expect([&](QDialog* d) {
        // put has no fitting slot, so the slot list stays empty and Connect cannot accept; Cancel
        // then ends the run.
        clickRow(dialog.sourceList, "void put(int,unsigned char)");
        QCOMPARE(dialog.targetList->count(), 0);
        QTest::mouseClick(dialog.PushButton19, Qt::LeftButton);
        stayedOpen = d->isVisible();
        QTest::mouseClick(dialog.PushButton20, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
}

void TstZarnPropertiesDlg::deleteSeedRemovesNothing()
{
    Tasks tasks;
    fillMotorAndLogger(tasks);
    ZarnPropertiesDlgImpl dialog;
    tasks.assignTo(dialog);
    // Nothing offers it: the list keeps the standard context menu.
    QCOMPARE(dialog.sourceList->contextMenuPolicy(), Qt::DefaultContextMenu);
    InstalledMessages recorder;
    // The confirmation is answered Cancel, so deleteSeedSlot asks once and leaves the signals and
    // the list at three.
    recorder.confirmAnswer = MessageCancel;
    dialog.deleteSeedSlot();
    QCOMPARE(recorder.confirms, QStringList{"Are you sure to delete seed ?"});
    QCOMPARE(dialog.sourceSignals.size(), 3);
    QCOMPARE(dialog.sourceList->count(), 3);
}

QTEST_MAIN(TstZarnPropertiesDlg)
#include "tst_zarnpropertiesdlg.moc"
