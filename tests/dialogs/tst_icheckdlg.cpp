/*
 * Checks the integrity-check dialog in two steps: first its form as built, then the results that
 * Machine::runIntegrityCheck writes into it through an ICheck for a three-state task. WindowDouble
 * is both the dialog's parent and the window the model reports to, and it counts the repaints
 * asked of it. Each data row runs the check twice on the same dialog, the second time with the
 * initial state removed. It then closes the dialog with OK, which repaints the task once and
 * clears the marks the check left on the states.
 */
#include "dialogs/icheckdlgimpl.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/icheck.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/projectwindow.h"
#include "model/transitioninfobin.h"
#include "projectwindowdouble.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

// Stands in for the main window: the dialog's parent widget, and the model's
// view of the window, whose canvas is repainted after a run.
class WindowDouble : public QWidget, public ProjectWindowCalls<ProjectWindow>
{
};

namespace {

// Gives the transition an input with value 1 named by event and an unnamed output with value 2,
// and takes its endpoints from the two states' positions.
void addTransition(GState* from, GState* to, const QString& event)
{
    const IOInfoBin input(1, event, 0);
    const IOInfoBin output(2, QString(), 0);
    from->addTransition(nullptr, to, new TransitionInfoBin(&input, &output), from->xpos, from->ypos,
                        to->xpos, to->ypos, 0, 0, 0, 0, QString(), true, false);
}

// Returns a null image when no label has that name, so a missing label fails the comparison
// instead of crashing.
QImage pictureOf(const ICheckDlgImpl* dialog, const char* name)
{
    const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->pixmap().toImage() : QImage();
}

// The placeholder makes a missing label show up readably in a failed comparison.
QString textOf(const ICheckDlgImpl* dialog, const char* name)
{
    const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace

class TstICheckDlg : public QObject
{
    Q_OBJECT

private slots:
    void formHasItsNamesAndTexts();
    void dialogShowsTheResults_data();
    void dialogShowsTheResults();
};

void TstICheckDlg::formHasItsNamesAndTexts()
{
    ICheckDlgImpl dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("ICheckDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Integrity Check"));
    QVERIFY(!dialog.isModal());
    // Both result pictures are 20 by 20 and must differ, so comparing a label's picture tells a
    // pass from a fail.
    QCOMPARE(dialog.passPixmap.size(), QSize(20, 20));
    QCOMPARE(dialog.failPixmap.size(), QSize(20, 20));
    QVERIFY(dialog.passPixmap.toImage() != dialog.failPixmap.toImage());
    const QList<QPair<const char*, const char*>> labels{
        {"lb_unambcond", "Unambiguous Conditions"},
        {"lb_startstate", "Initial state"},
        {"lb_endstate", "Final state"},
        {"lb_deadlocks", "No dead locks"},
        {"lb_statecodes", "Unambiguous state codes"},
        {"lb_completeness", "Completeness"},
        {"lb_statesreachable", "States reachable"},
        {"lb_endstatesreachable", "Final states reachable"},
        {"lb_transconnected", "Transitions connected"},
        {"lb_completeness_val", "100%"},
        {"lb_transconnected_val", "100%"},
    };
    // The two value labels listed here start at 100% before any run.
    for (const auto& [name, text] : labels)
        QCOMPARE(textOf(&dialog, name), QString::fromLatin1(text));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("pb_ok"));
    QVERIFY(ok && ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(dialog.findChild<QTextBrowser*>(QStringLiteral("tb_protocol")));
}

void TstICheckDlg::dialogShowsTheResults_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("task") << 0;
    // Type 2 is the case in which the completeness row is disabled and left empty.
    QTest::newRow("type 2") << 2;
}

void TstICheckDlg::dialogShowsTheResults()
{
    QFETCH(int, type);
    WindowDouble window;
    Machine task(nullptr, "task", "1.0", "me", QString(), type, 0, QString(), 1, "go", 0, QString(),
                 Machine::defaultFont(), Machine::defaultFont(), 4);
    // A (initial) -> B (final) on "x", which covers both input values; C is
    // reached by nothing.
    GState* a =
        task.newState("A", QString(), 0, nullptr, 100, 100, 40, 1.0, QPen(), false, false, {}, {});
    GState* b =
        task.newState("B", QString(), 1, nullptr, 300, 100, 40, 1.0, QPen(), true, false, {}, {});
    GState* c =
        task.newState("C", QString(), 2, nullptr, 300, 300, 40, 1.0, QPen(), false, false, {}, {});
    addTransition(a, b, "x");
    addTransition(c, b, "x");

    // Parented to the window, which deletes it at the end of the test; the raw pointer is only
    // borrowed.
    auto* dialog = new ICheckDlgImpl(&window, &window);
    ICheck check(dialog);
    task.runIntegrityCheck(&check);

    // After a run the dialog is shown and no progress dialog remains.
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->progressDialog());
    QCOMPARE(window.repaints, 1);
    const QImage pass = dialog->passPixmap.toImage();
    const QImage fail = dialog->failPixmap.toImage();
    QCOMPARE(pictureOf(dialog, "pm_unambcond"), pass);
    QCOMPARE(pictureOf(dialog, "pm_startstate"), pass);
    QCOMPARE(pictureOf(dialog, "pm_endstate"), pass);
    // Every state reaches the final B.
    QCOMPARE(pictureOf(dialog, "pm_deadlocks"), pass);
    QCOMPARE(pictureOf(dialog, "pm_statecodes"), pass);
    // Only A, the initial state, and B, reached from it, are reachable: 2 of 3 states, shown
    // rounded as 67%.
    QCOMPARE(textOf(dialog, "lb_statesreachable_val"), QStringLiteral("67%"));
    QCOMPARE(textOf(dialog, "lb_endstatesreachable_val"), QStringLiteral("100%"));
    QCOMPARE(textOf(dialog, "lb_transconnected_val"), QStringLiteral("100%"));
    auto* value = dialog->findChild<QLabel*>(QStringLiteral("lb_completeness_val"));
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("lb_completeness"));
    QCOMPARE(value->isEnabled(), type != 2);
    QCOMPARE(label->isEnabled(), type != 2);
    // A and C cover both values, B none: 4 of 6.
    QCOMPARE(value->text(), type == 2 ? QString() : QStringLiteral("67%"));
    const QString protocol =
        dialog->findChild<QTextBrowser*>(QStringLiteral("tb_protocol"))->toPlainText();
    // The browser shows the check's whole protocol, unchanged.
    QCOMPARE(protocol, check.protocol);
    QVERIFY(protocol.contains(QStringLiteral("  checking state:  C unreachable ")));
    // The marks stay on the states after the run and are cleared only when the dialog is closed.
    QVERIFY(c->marked && b->marked);

    // A second run on a changed task replaces the pictures; OK closes the
    // dialog and clears the marks.
    task.initialState = nullptr;
    task.runIntegrityCheck(&check);
    QCOMPARE(pictureOf(dialog, "pm_startstate"), fail);
    QCOMPARE(textOf(dialog, "lb_statesreachable_val"), QStringLiteral("0%"));
    // Created only now, so it counts just the repaint caused by OK.
    QSignalSpy repaints(&task, &Machine::repaint);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pb_ok")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(repaints.count(), 1);
    QVERIFY(!a->marked && !b->marked && !c->marked);
}

QTEST_MAIN(TstICheckDlg)
#include "tst_icheckdlg.moc"
