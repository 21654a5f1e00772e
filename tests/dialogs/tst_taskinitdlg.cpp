/*
 * Tests the dialog that reorders a machine's boxes. Its Up and Down buttons must change only the
 * dialog's list until OK. OK then puts the boxes and the project's tasks into the chosen order and
 * renumbers the codes 0 to n-1. Each test builds a Fixture whose box i and task i are made
 * together, so a test can tell which task belongs to which box. It opens the dialog through
 * DialogRunner and plays moves in the callback, while the dialog is open. Cancel, same-named boxes
 * and deleted boxes are checked against the saved project text, the changed signal, the window's
 * update count and the undo log.
 */
#include "dialogs/dialogrunner.h"
#include "dialogs/taskinitdlgimpl.h"
#include "files/projectwriter.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/undolog.h"
#include "projectwindowdouble.h"
#include "seamanswers.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A project whose boxes carry the given names, each with its own task named
// "task:<box name>:<position>", and codes that are not yet 0 to n-1.
struct Fixture
{
    // Task i and box i are appended in the same pass, so the same index in tasks and boxes pairs a
    // task with its box; every test relies on this to find a box's task.
    explicit Fixture(const QStringList& names)
    {
        project.setWindow(&window);
        zarn = project.newZarnMachine("zarn", "1.0", "corvane", QString(), 0, 0, QString(), 0,
                                      QString(), 0, QString(), Machine::defaultFont(),
                                      Machine::defaultFont(), 4, false);
        for (int i = 0; i < names.size(); ++i) {
            tasks.append(project.newMachine(QStringLiteral("task:%1:%2").arg(names.at(i)).arg(i),
                                            "1.0", "me", QString(), 0, 0, QString(), 0, QString(),
                                            0, QString(), Machine::defaultFont(),
                                            Machine::defaultFont(), 4, true));
            // Codes start at 10 and step by 3, so three boxes get 10, 13 and 16; renumbering to 0
            // to n-1 on OK is then visible, and so is Cancel leaving 16 alone.
            boxes.append(zarn->newState(names.at(i), QString(), 10 + 3 * i, nullptr, 100 * i, 50,
                                        40, 1.0, QPen(), false, false, {}, {}));
        }
        // zarn is made current; the tests then expect the dialog to list its boxes.
        project.currentMachine = zarn;
    }

    QByteArray text()
    {
        // Serializes the whole project with Codes::KeepModel, so Cancel can be checked as a
        // byte-for-byte match and deleted tasks as absent text.
        return ProjectWriter::projectText(&project, false, false, nullptr,
                                          ProjectWriter::Codes::KeepModel, 2);
    }

    // Declared before project, so it is built first and destroyed last; project takes its address
    // when it is constructed.
    ProjectWindowDouble window;
    Project project{&window};
    Machine* zarn = nullptr;
    QList<Machine*> tasks;
    QList<GState*> boxes;
};

// Row texts from top to bottom, which is the order the tests expect the boxes to take after OK.
QStringList rows(const TaskInitDlgImpl& dialog)
{
    QStringList names;
    for (int row = 0; row < dialog.listWidget->count(); ++row)
        names.append(dialog.listWidget->item(row)->text());
    return names;
}

// Plays the moves: a digit makes that row current, 'n' leaves no row
// current, 'u' and 'd' click Up and Down.
void play(TaskInitDlgImpl& dialog, const QString& moves)
{
    // digitValue reaches only rows 0 to 9; any character other than a digit, n, u or d is ignored.
    for (const QChar move : moves) {
        if (move.isDigit())
            dialog.listWidget->setCurrentRow(move.digitValue());
        else if (move == QLatin1Char('n'))
            dialog.listWidget->setCurrentRow(-1);
        else if (move == QLatin1Char('u'))
            QTest::mouseClick(dialog.pbUp, Qt::LeftButton);
        else if (move == QLatin1Char('d'))
            QTest::mouseClick(dialog.pbDown, Qt::LeftButton);
    }
}

} // namespace

class TstTaskInitDlg : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after each test function, so every test runs between
    // enterSeam and leaveSeam.
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void formHasItsNamesAndTexts();
    void okReordersTasksWithTheirBoxes_data();
    void okReordersTasksWithTheirBoxes();
    void sameNamedBoxesKeepTheirOwnTasks();
    void deletedBoxesLeaveBothLists();
    void cancelLeavesTheProjectAsItWas();
};

void TstTaskInitDlg::formHasItsNamesAndTexts()
{
    Fixture f({"a"});
    TaskInitDlgImpl dialog(&f.project);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Task Init Order"));
    QCOMPARE(dialog.size(), QSize(480, 320));
    QCOMPARE(dialog.font().family(), QStringLiteral("Calibri"));
    QCOMPARE(dialog.font().pointSize(), 12);
    QCOMPARE(dialog.bg_moore->title(), QStringLiteral("Task Init Order"));
    QCOMPARE(dialog.pbUp->text(), QStringLiteral("Up"));
    QCOMPARE(dialog.pbDown->text(), QStringLiteral("Down"));
    QCOMPARE(dialog.pb_ok->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.pb_cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog.pb_ok->isDefault());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TstTaskInitDlg::okReordersTasksWithTheirBoxes_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("currentRow");

    // currentRow is the list's current row after the moves; -1 means no row is current.
    QTest::newRow("no move") << "" << QStringList{"A", "B", "C"} << -1;
    // Row 2 (C) is made current, the first u moves it to row 1 and the second to row 0, giving C,
    // A, B with row 0 current.
    QTest::newRow("last to the top") << "2uu" << QStringList{"C", "A", "B"} << 0;
    QTest::newRow("first to the bottom") << "0dd" << QStringList{"B", "C", "A"} << 2;
    QTest::newRow("middle down") << "1d" << QStringList{"A", "C", "B"} << 2;
    // Up on the first row and Down on the last row leave the order alone and keep that row
    // current.
    QTest::newRow("up on the first row") << "0u" << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("down on the last row") << "2d" << QStringList{"A", "B", "C"} << 2;
    QTest::newRow("up with no current row") << "nu" << QStringList{"A", "B", "C"} << -1;
    // Down with no current row only makes the first row current.
    QTest::newRow("down with no current row") << "nd" << QStringList{"A", "B", "C"} << 0;
    // The first d only makes row 0 current; the second moves A down to row 1, giving B, A, C with
    // row 1 current.
    QTest::newRow("down twice from no row") << "ndd" << QStringList{"B", "A", "C"} << 1;
}

void TstTaskInitDlg::okReordersTasksWithTheirBoxes()
{
    QFETCH(QString, moves);
    QFETCH(QStringList, order);
    QFETCH(int, currentRow);

    Fixture f({"A", "B", "C"});
    // A record is made before the dialog opens, so the last check can see that OK empties the undo
    // log.
    f.project.undoLog->recordMachineChange(f.zarn);
    QVERIFY(!f.project.undoLog->records.isEmpty());
    QSignalSpy changed(&f.project, &Project::signalChanged);

    TaskInitDlgImpl dialog(&f.project);
    QCOMPARE(rows(dialog), (QStringList{"A", "B", "C"}));
    int updatesBeforeOk = -1;
    DialogRunner::expect([&](QDialog*) {
        play(dialog, moves);
        QCOMPARE(rows(dialog), order);
        QCOMPARE(dialog.listWidget->currentRow(), currentRow);
        // Moving rows touches only the dialog.
        QCOMPARE(f.project.machines, f.tasks);
        QCOMPARE(f.zarn->states, f.boxes);
        // Read right before OK, so the final check counts only the updates caused by OK.
        updatesBeforeOk = f.window.updates;
        QTest::mouseClick(dialog.pb_ok, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));

    QCOMPARE(f.zarn->states.size(), 3);
    QCOMPARE(f.project.machines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        GState* box = f.zarn->states.at(i);
        QCOMPARE(box->name, order.at(i));
        // Codes become the new positions and replace the fixture's 10, 13 and 16.
        QCOMPARE(box->code, i);
        // Each task stays with its box.
        QCOMPARE(f.project.machines.at(i), f.tasks.at(f.boxes.indexOf(box)));
    }
    QVERIFY(f.project.changed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.window.updates, updatesBeforeOk + 1);
    QVERIFY(f.project.undoLog->records.isEmpty());
}

void TstTaskInitDlg::sameNamedBoxesKeepTheirOwnTasks()
{
    // Two boxes share the name motor, so matching tasks to boxes by name could swap them.
    Fixture f({"motor", "motor", "led"});
    TaskInitDlgImpl dialog(&f.project);
    DialogRunner::expect([&](QDialog*) {
        // Row 1 is the second motor box; moving it up must carry task:motor:1 to the front.
        play(dialog, "1u");
        QTest::mouseClick(dialog.pb_ok, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    // The second motor box is first now, and its own task with it.
    QCOMPARE(f.zarn->states, (QList<GState*>{f.boxes.at(1), f.boxes.at(0), f.boxes.at(2)}));
    QCOMPARE(f.project.machines, (QList<Machine*>{f.tasks.at(1), f.tasks.at(0), f.tasks.at(2)}));
    QCOMPARE(f.project.machines.first()->name, QStringLiteral("task:motor:1"));
    QCOMPARE(f.boxes.at(1)->code, 0);
    QCOMPARE(f.boxes.at(0)->code, 1);
}

void TstTaskInitDlg::deletedBoxesLeaveBothLists()
{
    Fixture f({"A", "B", "C", "D"});
    // B and D are deleted before the dialog opens, so it lists only A and C.
    f.zarn->deleteState(f.boxes.at(1));
    f.zarn->deleteState(f.boxes.at(3));
    TaskInitDlgImpl dialog(&f.project);
    QCOMPARE(rows(dialog), (QStringList{"A", "C"}));
    DialogRunner::expect([&](QDialog*) {
        // Row 1 is C; moving it up gives C, A.
        play(dialog, "1u");
        QTest::mouseClick(dialog.pb_ok, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(f.zarn->states, (QList<GState*>{f.boxes.at(2), f.boxes.at(0)}));
    // After OK, the tasks of B and D are gone from machines, so machines stays paired with states
    // position by position.
    QCOMPARE(f.project.machines, (QList<Machine*>{f.tasks.at(2), f.tasks.at(0)}));
    QCOMPARE(f.boxes.at(2)->code, 0);
    QCOMPARE(f.boxes.at(0)->code, 1);
    // What left the lists is still owned and goes with the project (the
    // sanitizer's leak check sees it otherwise).
    QVERIFY(f.zarn->ownsState(f.boxes.at(1)));
    QVERIFY(f.zarn->ownsState(f.boxes.at(3)));
    QCOMPARE(f.tasks.at(1)->parent(), &f.project);
    QCOMPARE(f.tasks.at(3)->parent(), &f.project);
    // The saved project holds only the live tasks.
    const QByteArray text = f.text();
    // Tasks are saved under their fixture names, so searching the text shows which tasks were
    // kept.
    QVERIFY(text.contains("task:A:0") && text.contains("task:C:2"));
    QVERIFY(!text.contains("task:B:1") && !text.contains("task:D:3"));
}

void TstTaskInitDlg::cancelLeavesTheProjectAsItWas()
{
    Fixture f({"A", "B", "C"});
    f.project.undoLog->recordMachineChange(f.zarn);
    // The text saved before the dialog opens; after Cancel the project must serialize to the same
    // bytes.
    const QByteArray before = f.text();
    QSignalSpy changed(&f.project, &Project::signalChanged);
    TaskInitDlgImpl dialog(&f.project);
    DialogRunner::expect([&](QDialog*) {
        // 2uu gives C, A, B and 0d then gives A, C, B, so the dialog's list differs from the
        // project when Cancel is clicked.
        play(dialog, "2uu0d");
        QTest::mouseClick(dialog.pb_cancel, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Rejected));
    QCOMPARE(f.text(), before);
    QCOMPARE(f.project.machines, f.tasks);
    QCOMPARE(f.zarn->states, f.boxes);
    // 16 is the fixture's code for box C: 10 + 3 * 2.
    QCOMPARE(f.boxes.at(2)->code, 16);
    QVERIFY(!f.project.changed);
    QCOMPARE(changed.count(), 0);
    // No update at all, where OK adds exactly one.
    QCOMPARE(f.window.updates, 0);
    // The record made before the dialog stays, where OK empties the log.
    QCOMPARE(f.project.undoLog->records.size(), 1);
}

QTEST_MAIN(TstTaskInitDlg)
#include "tst_taskinitdlg.moc"
