// The event list dialog: which names Add and Rename take, the order buttons
// and what OK reports of every event it was opened with.
#include "dialogs/eventpropertiesdlgimpl.h"
#include "seamanswers.h"

#include <QDir>
#include <QGroupBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Creates the picture folder when it is missing and returns the file's path inside it.
QString picturePath(const QString& file)
{
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    return QStringLiteral(CORVANE_PICTURES) + QLatin1Char('/') + file;
}

// Answers the next input box with the text, or cancels it for a null text.
void answer(const QString& text, QString* title = nullptr)
{
    // Queues one handler for the next input box. It checks the prompt, reports the title when
    // asked, and then either cancels or enters the text and accepts.
    DialogRunner::expect([text, title](QDialog* box) {
        auto* input = qobject_cast<QInputDialog*>(box);
        QVERIFY(input);
        QCOMPARE(input->labelText(), QStringLiteral("Input text for the new Event:"));
        if (title)
            *title = input->windowTitle();
        // A null string cancels the box, while an empty but non-null string is entered as an empty
        // answer.
        if (text.isNull()) {
            input->reject();
            return;
        }
        input->setTextValue(text);
        input->accept();
    });
}

// Plays the steps on the dialog: "add:<answer>", "rename:<answer>",
// "row:<n>", "up", "down", "remove".
void play(EventPropertiesDlgImpl& dialog, const QStringList& steps)
{
    // Add and rename queue their answer before the click that opens the box, because the box runs
    // as soon as the button is clicked.
    for (const QString& step : steps) {
        if (step.startsWith("add:")) {
            answer(step.mid(4));
            QTest::mouseClick(dialog.pb_add, Qt::LeftButton);
        } else if (step.startsWith("rename:")) {
            answer(step.mid(7));
            QTest::mouseClick(dialog.pbRename, Qt::LeftButton);
        } else if (step.startsWith("row:")) {
            // "row:-1" clears the current row, so the last data row can try the buttons with
            // nothing selected.
            dialog.listWidget->setCurrentRow(step.mid(4).toInt());
        } else if (step == "up") {
            QTest::mouseClick(dialog.pbUp, Qt::LeftButton);
        } else if (step == "down") {
            QTest::mouseClick(dialog.pbDown, Qt::LeftButton);
        } else if (step == "remove") {
            QTest::mouseClick(dialog.pb_remove, Qt::LeftButton);
        } else {
            // An unknown step fails the test and names the step.
            QFAIL(qPrintable(step));
        }
    }
}

using Renames = QMap<QString, QString>;

} // namespace

class TstEventPropertiesDlg : public QObject
{
    Q_OBJECT

private slots:
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void stepsGiveTheListAndTheRenames_data();
    void stepsGiveTheListAndTheRenames();
    void aThirtyThirdEventIsRefusedWithoutABox();
    void cancelledBoxesChangeNothing();
    void formHasItsNamesAndTexts();
};

void TstEventPropertiesDlg::stepsGiveTheListAndTheRenames_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<Renames>("renames");

    const QStringList two{"evtStart", "evtStop"};
    // This maps each starting name to itself, which is the report for events left untouched.
    const Renames same{{"evtStart", "evtStart"}, {"evtStop", "evtStop"}};
    QTest::newRow("unedited") << two << QStringList{} << two << same;
    QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{} << Renames{};
    // The prefix "evt" goes in front of an answer that lacks it, even one that starts with a
    // capital: "EvtX" becomes "evtEvtX". Added events get no map entry, because the map is keyed
    // by the names the dialog was opened with.
    QTest::newRow("prefix added") << QStringList{} << QStringList{"add:Start", "add:EvtX"}
                                  << QStringList{"evtStart", "evtEvtX"} << Renames{};
    // "Start" would become "evtStart", which already exists. "evtStart" is not prefixed again
    // because it already starts with "evt", so it is a duplicate too.
    QTest::newRow("duplicate refused")
        << two << QStringList{"add:Start", "add:evtStart"} << two << same;
    // "evtA" is not a duplicate of "evtAB", because names are compared whole, not by prefix.
    QTest::newRow("whole names only")
        << QStringList{"evtAB"} << QStringList{"add:evtA"} << QStringList{"evtAB", "evtA"}
        << Renames{{"evtAB", "evtAB"}};
    // Decision: names must be C identifiers.
    QTest::newRow("blank refused") << two << QStringList{"add:a b"} << two << same;
    QTest::newRow("comma refused") << two << QStringList{"add:a,b"} << two << same;
    QTest::newRow("range refused") << two << QStringList{"add:x[1..2]"} << two << same;
    // An empty answer becomes just the prefix, "evt", and is accepted.
    QTest::newRow("empty answer is the prefix")
        << two << QStringList{"add:"} << QStringList{"evtStart", "evtStop", "evt"} << same;
    QTest::newRow("rename to itself refused")
        << two << QStringList{"row:0", "rename:evtStart"} << two << same;
    QTest::newRow("rename to a blank name refused")
        << two << QStringList{"row:0", "rename:a b"} << two << same;
    // Decision: the map goes from each first name to the final one.
    QTest::newRow("rename twice") << QStringList{"evtA"}
                                  << QStringList{"row:0", "rename:B", "rename:C"}
                                  << QStringList{"evtC"} << Renames{{"evtA", "evtC"}};
    // A swap needs a temporary name: evtA becomes evtT, evtB becomes evtA, then evtT becomes evtB.
    // The map shows the two starting names exchanged.
    QTest::newRow("swap") << QStringList{"evtA", "evtB"}
                          << QStringList{"row:0",    "rename:T", "row:1",
                                         "rename:A", "row:0",    "rename:B"}
                          << QStringList{"evtB", "evtA"}
                          << Renames{{"evtA", "evtB"}, {"evtB", "evtA"}};
    // Once evtA is renamed, its old name is free again, and the newly added evtA gets no map
    // entry.
    QTest::newRow("rename, then the old name added")
        << QStringList{"evtA"} << QStringList{"row:0", "rename:B", "add:A"}
        << QStringList{"evtB", "evtA"} << Renames{{"evtA", "evtB"}};
    // A removed event maps to an empty string, even after it was renamed.
    QTest::newRow("rename, then remove")
        << two << QStringList{"row:0", "rename:Go", "remove"} << QStringList{"evtStop"}
        << Renames{{"evtStart", ""}, {"evtStop", "evtStop"}};
    // Up on the first row and down on the last row change nothing. Up on row 2 gives A C B, then
    // down on row 0 gives C A B.
    QTest::newRow("up and down") << QStringList{"evtA", "evtB", "evtC"}
                                 << QStringList{"row:0", "up", "row:2", "down",
                                                "row:2", "up", "row:0", "down"}
                                 << QStringList{"evtC", "evtA", "evtB"}
                                 << Renames{{"evtA", "evtA"}, {"evtB", "evtB"}, {"evtC", "evtC"}};
    QTest::newRow("no current entry")
        << two << QStringList{"row:-1", "up", "down", "remove"} << two << same;
}

void TstEventPropertiesDlg::stepsGiveTheListAndTheRenames()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(Renames, renames);

    EventPropertiesDlgImpl dialog;
    dialog.setEvents(events);
    // updateEvent is emitted once, on OK, carrying the rename map.
    QSignalSpy told(&dialog, &EventPropertiesDlgImpl::updateEvent);
    // All the steps run inside the handler while the dialog is shown, and then OK closes it.
    DialogRunner::expect([&dialog, &steps](QDialog*) {
        play(dialog, steps);
        QTest::mouseClick(dialog.pb_ok, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.getEvents(), expected);
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.first().first().value<Renames>(), renames);
}

void TstEventPropertiesDlg::aThirtyThirdEventIsRefusedWithoutABox()
{
    QStringList names;
    // Thirty-two names fill the list, so a further add is refused.
    for (int i = 0; i < 32; ++i)
        names << QStringLiteral("evt%1").arg(i);
    EventPropertiesDlgImpl dialog;
    dialog.setEvents(names);
    // No answer is queued: a box would be rejected with a warning and counted.
    const int runs = int(DialogRunner::runs().size());
    QTest::mouseClick(dialog.pb_add, Qt::LeftButton);
    // No run was recorded, so no input box was opened.
    QCOMPARE(int(DialogRunner::runs().size()), runs);
    QCOMPARE(dialog.getEvents(), names);
}

void TstEventPropertiesDlg::cancelledBoxesChangeNothing()
{
    EventPropertiesDlgImpl dialog;
    dialog.setEvents({"evtA"});
    QString addTitle;
    QString renameTitle;
    // Both boxes are cancelled, and their titles are captured for the checks below.
    answer(QString(), &addTitle);
    QTest::mouseClick(dialog.pb_add, Qt::LeftButton);
    dialog.listWidget->setCurrentRow(0);
    answer(QString(), &renameTitle);
    QTest::mouseClick(dialog.pbRename, Qt::LeftButton);
    QCOMPARE(addTitle, QStringLiteral("New Event"));
    // The rename box title has two blanks in it, and it is compared exactly.
    QCOMPARE(renameTitle, QStringLiteral("rename  Event"));
    QCOMPARE(dialog.getEvents(), QStringList{"evtA"});
    // After the cancelled boxes, the map still shows evtA unchanged.
    QCOMPARE(dialog.renames(), (Renames{{"evtA", "evtA"}}));
}

void TstEventPropertiesDlg::formHasItsNamesAndTexts()
{
    EventPropertiesDlgImpl dialog;
    dialog.setEvents({"evtStart", "evtStop"});
    QCOMPARE(dialog.objectName(), QStringLiteral("EventPropertiesDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Events"));
    QCOMPARE(dialog.size(), QSize(480, 320));
    QCOMPARE(dialog.font().family(), QStringLiteral("Calibri"));
    QCOMPARE(dialog.bg_moore->title(), QStringLiteral("Task Events"));
    QCOMPARE(dialog.pbUp->text(), QStringLiteral("Priority down"));
    QCOMPARE(dialog.pbDown->text(), QStringLiteral("Priority up"));
    // OK is the default button, so Enter closes the dialog through it.
    QVERIFY(dialog.pb_ok->isDefault());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(picturePath("events.png")));
}

QTEST_MAIN(TstEventPropertiesDlg)
#include "tst_eventpropertiesdlg.moc"
