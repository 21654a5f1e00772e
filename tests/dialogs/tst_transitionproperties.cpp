/*
 * Tests the transition dialog that offers event names in a non-editable combo box. It checks the
 * form and how setEvents turns comma-separated text, or a list, into entries. It also checks that
 * empty input keeps the previous offer. Finally it checks that getEvent returns the chosen entry
 * after OK, and an empty string when nothing is offered. Interactions run through DialogRunner,
 * whose callback drives the combo box and the buttons while the dialog is open.
 */
#include "dialogs/dialogrunner.h"
#include "dialogs/transitionproperties.h"
#include "seamanswers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The combo box entries in order, empty ones included.
QStringList offered(const TransitionProperties& dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.le_input->count(); ++i)
        names.append(dialog.le_input->itemText(i));
    return names;
}

} // namespace

class TstTransitionProperties : public QObject
{
    Q_OBJECT

private slots:
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void formHasItsNamesAndTexts();
    void setEventsOffersEachNameExactly_data();
    void setEventsOffersEachNameExactly();
    void emptyTextKeepsWhatWasOffered();
    void chosenEventComesBackAfterOk();
    void okWithNothingOfferedStillAccepts();
};

void TstTransitionProperties::formHasItsNamesAndTexts()
{
    TransitionProperties dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Transition"));
    QCOMPARE(dialog.size(), QSize(480, 120));
    QCOMPARE(dialog.TextLabel6->text(), QStringLiteral("Select the Event"));
    QCOMPARE(dialog.PushButton19->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.PushButton20->text(), QStringLiteral("Cancel"));
    QVERIFY(!dialog.le_input->isEditable());
    QCOMPARE(dialog.le_input->maximumHeight(), 30);
    QCOMPARE(dialog.le_input->minimumWidth(), 100);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             dialog.TextLabel6, dialog.le_input, dialog.PushButton19, dialog.PushButton20}) {
        QCOMPARE(widget->font().family(), QStringLiteral("Calibri"));
        QCOMPARE(widget->font().pointSize(), 12);
    }
    // Only checks that the named layout objects exist among the dialog's children, not how they
    // are arranged.
    QVERIFY(dialog.findChild<QObject*>("splitter"));
    QVERIFY(dialog.findChild<QObject*>("gridLayout"));
    QVERIFY(dialog.findChild<QObject*>("horizontalLayout"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TstTransitionProperties::setEventsOffersEachNameExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    // Empty text on a fresh dialog offers nothing, because empty input keeps the old offer and
    // there is none yet.
    QTest::newRow("nothing on a fresh dialog") << "" << QStringList();
    QTest::newRow("one") << "go" << QStringList{"go"};
    QTest::newRow("two in order") << "a,b" << QStringList{"a", "b"};
    // Splitting keeps empty pieces and trims nothing, so "a,,b" gives three entries and "a, b"
    // keeps the leading blank of " b".
    QTest::newRow("empty piece kept") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("blank kept") << "a, b" << QStringList{"a", " b"};
    // A trailing comma adds an empty last entry.
    QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
    // Names outside Latin-1 survive unchanged.
    QTest::newRow("non-Latin-1") << QString::fromUtf8("\u00e4n,\u4e8b\u4ef6,\u20ac")
                                 << QStringList{QString::fromUtf8("\u00e4n"),
                                                QString::fromUtf8("\u4e8b\u4ef6"),
                                                QString::fromUtf8("\u20ac")};
}

void TstTransitionProperties::setEventsOffersEachNameExactly()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);

    TransitionProperties dialog;
    dialog.setEvents(text);
    QCOMPARE(offered(dialog), names);
    // names.value(0) is an empty QString for an empty list, so the first entry must be current
    // after setEvents, and with no entries getEvent is empty.
    QCOMPARE(dialog.getEvent(), names.value(0));

    // The list form, which the editing companion passes, gives the same.
    TransitionProperties fromList;
    fromList.setEvents(names);
    QCOMPARE(offered(fromList), names);
}

void TstTransitionProperties::emptyTextKeepsWhatWasOffered()
{
    TransitionProperties dialog;
    QCOMPARE(dialog.getEvent(), QString());
    dialog.setEvents(QStringLiteral("a,b,c"));
    // c is made current before the two empty inputs, and both empty forms must leave it current.
    dialog.setCurrentEvent(2);
    dialog.setEvents(QString());
    dialog.setEvents(QStringList());
    QCOMPARE(offered(dialog), (QStringList{"a", "b", "c"}));
    QCOMPARE(dialog.getEvent(), QStringLiteral("c"));

    // A new text replaces the old offer.
    dialog.setEvents(QStringLiteral("x"));
    QCOMPARE(offered(dialog), QStringList{"x"});
}

void TstTransitionProperties::chosenEventComesBackAfterOk()
{
    TransitionProperties dialog;
    dialog.setEvents(QStringLiteral("start,stop,reset"));
    dialog.setCurrentEvent(1);
    DialogRunner::expect([&](QDialog*) {
        QCOMPARE(dialog.le_input->currentText(), QStringLiteral("stop"));
        dialog.le_input->setFocus();
        // With the combo box focused and not editable, Down moves the choice from stop to the next
        // entry, reset.
        QTest::keyClick(dialog.le_input, Qt::Key_Down);
        QTest::mouseClick(dialog.PushButton19, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.getEvent(), QStringLiteral("reset"));

    // The same dialog is run a second time; Cancel then returns Rejected.
    DialogRunner::expect([&](QDialog*) { QTest::mouseClick(dialog.PushButton20, Qt::LeftButton); });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Rejected));
}

void TstTransitionProperties::okWithNothingOfferedStillAccepts()
{
    TransitionProperties dialog;
    DialogRunner::expect([&](QDialog*) { QTest::mouseClick(dialog.PushButton19, Qt::LeftButton); });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    // OK accepts even with no entries, and getEvent then returns an empty string.
    QCOMPARE(dialog.getEvent(), QString());
}

QTEST_MAIN(TstTransitionProperties)
#include "tst_transitionproperties.moc"
