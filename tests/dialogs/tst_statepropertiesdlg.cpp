/*
 * Tests the state properties dialog and the component properties dialog side by side, because they
 * share field and button names. A case queues a callback with DialogRunner::expect.
 * DialogRunner::exec then runs the dialog and calls that callback, which types or sets fields and
 * clicks OK (PushButton2) or Cancel (PushButton3), and exec returns the dialog's result.
 * InstalledMessages records the messages shown while it lives and answers confirmations with
 * confirmAnswer. enterSeam and leaveSeam bracket every case through init and cleanup.
 */
#include "dialogs/componentpropertiesdlgimpl.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/statepropertiesdlgimpl.h"
#include "installedmessages.h"
#include "model/project.h"
#include "seamanswers.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// The three line-edit texts the OK check looks at, in the order the dialogs check them.
struct Fields
{
    QString name;
    QString radius;
    QString width;
};

// Types the fields into a shown dialog as a user would, replacing what was
// there. Validators filter the keys as they do for a user.
void typeInto(QLineEdit* edit, const QString& text)
{
    // Selecting all and pressing Delete clears the old text. The key clicks that follow pass
    // through the field's validator one character at a time.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// What a press on OK gave: the messages shown and whether the dialog was
// still open afterwards.
struct OkOutcome
{
    // The information messages recorded while the dialog ran; a refused OK gives exactly one.
    QStringList messages;
    bool stillOpen = false;
    // Field texts read straight after the OK click, before any Cancel.
    Fields seen;
    // -1 until exec returns; then it is Accepted or Rejected.
    int result = -1;
};

// Works on either dialog type. Confirmations are answered with Cancel, the fields are set, and one
// queued callback clicks OK and records whether the dialog stayed open. If it did, the callback
// clicks Cancel, so exec returns Rejected for a refused OK instead of waiting.
template <typename Dialog> OkOutcome pressOk(Dialog& dialog, const Fields& fields)
{
    InstalledMessages recorder;
    recorder.confirmAnswer = MessageCancel;
    OkOutcome outcome;
    // The caller sets the fields directly, as the editing companions do.
    dialog.le_name->setText(fields.name);
    // setText is not filtered by a validator, so values such as an empty radius still reach the OK
    // check.
    dialog.le_radius->setText(fields.radius);
    dialog.le_linewidth->setText(fields.width);
    DialogRunner::expect([&](QDialog* d) {
        QTest::mouseClick(dialog.PushButton2, Qt::LeftButton);
        outcome.stillOpen = d->isVisible();
        outcome.seen = {dialog.le_name->text(), dialog.le_radius->text(),
                        dialog.le_linewidth->text()};
        // A refused OK leaves the dialog open; clicking Cancel is what lets exec return.
        if (d->isVisible())
            QTest::mouseClick(dialog.PushButton3, Qt::LeftButton);
    });
    outcome.result = DialogRunner::exec(&dialog);
    // Copied before the recorder goes out of scope at the end of this function.
    outcome.messages = recorder.informations;
    return outcome;
}

// The next widget that Tab reaches; labels sit in the focus chain too.
QWidget* nextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// Reads the preview label's background colour from its palette; the form test checks that the
// label fills its background.
QColor previewColour(const QLabel* preview)
{
    return preview->palette().color(preview->backgroundRole());
}

// Message texts are compared literally, so these must match what the dialogs show, character for
// character.
const QString noName = QStringLiteral("You must specify a name.");
const QString badRadius = QStringLiteral("Radius out of range.");
const QString badWidth = QStringLiteral("Linewidth out of range.");
const QString clash = QStringLiteral("Have same name with othe state.");

} // namespace

class TstStatePropertiesDlg : public QObject
{
    Q_OBJECT

private slots:
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void formsHaveTheirNamesTextsAndTabOrder();
    void validateRefusesInOrder_data();
    void validateRefusesInOrder();
    void nameFieldFiltersOnlyStateNames_data();
    void nameFieldFiltersOnlyStateNames();
    void acceptedDialogGivesBackWhatWasEntered();
    void colourChooser_data();
    void colourChooser();
    void setPlatformOffersTheProjectSeries_data();
    void setPlatformOffersTheProjectSeries();
};

// The state dialog's tab order runs through seven widgets from the name field to Cancel. The
// component dialog's order is checked from the radius field on, and its name field has no
// validator.
void TstStatePropertiesDlg::formsHaveTheirNamesTextsAndTabOrder()
{
    StatePropertiesDlgImpl state;
    QCOMPARE(state.windowTitle(), QStringLiteral("State Properties"));
    QCOMPARE(state.size(), QSize(314, 410));
    QCOMPARE(state.le_radius->text(), QStringLiteral("40"));
    QCOMPARE(state.le_linewidth->text(), QStringLiteral("1"));
    QCOMPARE(state.TextLabel1->text(), QStringLiteral("Name:"));
    QCOMPARE(state.PushButton1->text(), QStringLiteral("Colour"));
    QVERIFY(state.PushButton2->isDefault());
    QVERIFY(state.lb_colorpreview->autoFillBackground());
    // No colour is set until one is chosen, so the circle's colour starts invalid.
    QVERIFY(!state.circle().colour.isValid());
    QVERIFY(!(state.windowFlags() & Qt::WindowContextHelpButtonHint));
    const QList<QWidget*> stateOrder{state.le_name,     state.le_radius,      state.le_linewidth,
                                     state.PushButton1, state.te_description, state.PushButton2,
                                     state.PushButton3};
    // Comparing object names makes a failure report the widgets involved.
    for (int i = 0; i + 1 < stateOrder.size(); ++i)
        QCOMPARE(nextTabStop(stateOrder.at(i))->objectName(), stateOrder.at(i + 1)->objectName());

    ComponentPropertiesDlgImpl box;
    QCOMPARE(box.windowTitle(), QStringLiteral("State Properties"));
    QCOMPARE(box.size(), QSize(480, 606));
    QCOMPARE(box.label->text(), QStringLiteral("Series"));
    QCOMPARE(box.label_3->text(), QStringLiteral("Name:"));
    QCOMPARE(box.le_name->minimumWidth(), 200);
    QCOMPARE(box.framework_cbox->minimumWidth(), 200);
    QCOMPARE(box.lb_colorpreview->minimumWidth(), 133);
    QVERIFY(!box.le_name->validator());
    const QList<QWidget*> boxOrder{box.le_radius,      box.le_linewidth, box.PushButton1,
                                   box.te_description, box.PushButton2,  box.PushButton3};
    for (int i = 0; i + 1 < boxOrder.size(); ++i)
        QCOMPARE(nextTabStop(boxOrder.at(i))->objectName(), boxOrder.at(i + 1)->objectName());
}

// Each row gives the fields, the other state names and the expected message for each dialog; an
// empty message means OK is accepted. The rows put radius in 5..500 and width in 1..10, checked in
// the order name, radius, width, clash. For example, radius "4" with width "0" reports only the
// radius.
void TstStatePropertiesDlg::validateRefusesInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QStringList>("otherNames");
    QTest::addColumn<QString>("stateMessage");
    QTest::addColumn<QString>("boxMessage");

    const QStringList none;
    QTest::newRow("empty name before bad radius and width") << ""
                                                            << "4"
                                                            << "0" << none << noName << noName;
    QTest::newRow("radius 4") << "s"
                              << "4"
                              << "1" << none << badRadius << badRadius;
    QTest::newRow("radius empty") << "s"
                                  << ""
                                  << "1" << none << badRadius << badRadius;
    QTest::newRow("radius 501") << "s"
                                << "501"
                                << "1" << none << badRadius << badRadius;
    QTest::newRow("radius before width") << "s"
                                         << "4"
                                         << "0" << none << badRadius << badRadius;
    QTest::newRow("radius 5") << "s"
                              << "5"
                              << "1" << none << ""
                              << "";
    QTest::newRow("radius 500") << "s"
                                << "500"
                                << "1" << none << ""
                                << "";
    QTest::newRow("width 0") << "s"
                             << "40"
                             << "0" << none << badWidth << badWidth;
    QTest::newRow("width 11") << "s"
                              << "40"
                              << "11" << none << badWidth << badWidth;
    QTest::newRow("width 1") << "s"
                             << "40"
                             << "1" << none << ""
                             << "";
    QTest::newRow("width 10") << "s"
                              << "40"
                              << "10" << none << ""
                              << "";
    // The state dialog finds the clash even though "Idle" and "idle" differ in case; the component
    // dialog does not check names, so it accepts.
    QTest::newRow("clash in another letter case")
        << "Idle"
        << "40"
        << "1" << QStringList{"idle", "run"} << clash << "";
    // Width is checked before the name clash, so with both wrong only the width message appears.
    QTest::newRow("width before clash") << "Idle"
                                        << "40"
                                        << "0" << QStringList{"idle"} << badWidth << badWidth;
    // The dialog's own name is not among the other names, so keeping it is no clash.
    QTest::newRow("edit keeps its own name") << "Idle"
                                             << "40"
                                             << "1" << QStringList{"run"} << ""
                                             << "";
}

void TstStatePropertiesDlg::validateRefusesInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, radius);
    QFETCH(QString, width);
    QFETCH(QStringList, otherNames);
    QFETCH(QString, stateMessage);
    QFETCH(QString, boxMessage);
    const Fields fields{name, radius, width};

    StatePropertiesDlgImpl state;
    // Only the state dialog is given other names; the component dialog is never told any.
    state.setOtherNames(otherNames);
    const OkOutcome stateOutcome = pressOk(state, fields);
    QCOMPARE(stateOutcome.messages,
             stateMessage.isEmpty() ? QStringList() : QStringList{stateMessage});
    QCOMPARE(stateOutcome.stillOpen, !stateMessage.isEmpty());
    QCOMPARE(stateOutcome.result,
             int(stateMessage.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    // A refusal keeps every field as typed.
    QCOMPARE(stateOutcome.seen.name, name);
    QCOMPARE(stateOutcome.seen.radius, radius);
    QCOMPARE(stateOutcome.seen.width, width);

    ComponentPropertiesDlgImpl box;
    const OkOutcome boxOutcome = pressOk(box, fields);
    QCOMPARE(boxOutcome.messages, boxMessage.isEmpty() ? QStringList() : QStringList{boxMessage});
    QCOMPARE(boxOutcome.stillOpen, !boxMessage.isEmpty());
    QCOMPARE(boxOutcome.result, int(boxMessage.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    // For the component dialog only the name is compared after OK.
    QCOMPARE(boxOutcome.seen.name, name);
}

// Each row gives the typed text and what the state dialog's name field keeps; the component dialog
// keeps the typed text unchanged.
void TstStatePropertiesDlg::nameFieldFiltersOnlyStateNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stateName");

    // The state name validator drops blanks, underscores and dashes, so each of the first three
    // rows ends as "ab".
    QTest::newRow("blank") << "a b"
                           << "ab";
    QTest::newRow("underscore") << "a_b"
                                << "ab";
    QTest::newRow("dash") << "a-b"
                          << "ab";
    QTest::newRow("letters and digits") << "Run2"
                                        << "Run2";
}

void TstStatePropertiesDlg::nameFieldFiltersOnlyStateNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stateName);

    StatePropertiesDlgImpl state;
    DialogRunner::expect([&](QDialog*) {
        typeInto(state.le_name, typed);
        QTest::mouseClick(state.PushButton2, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&state), int(QDialog::Accepted));
    QCOMPARE(state.le_name->text(), stateName);

    ComponentPropertiesDlgImpl box;
    DialogRunner::expect([&](QDialog*) {
        typeInto(box.le_name, typed);
        QTest::mouseClick(box.PushButton2, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&box), int(QDialog::Accepted));
    // The component name field has no validator, so the text comes back exactly as typed.
    QCOMPARE(box.le_name->text(), typed);
}

void TstStatePropertiesDlg::acceptedDialogGivesBackWhatWasEntered()
{
    StatePropertiesDlgImpl state;
    state.le_name->setText("state3");
    // With the old name selected, typeInto must still replace it rather than leave "state3" in
    // place.
    state.le_name->selectAll();
    DialogRunner::expect([&](QDialog*) {
        typeInto(state.le_name, "Wait");
        typeInto(state.le_radius, "6000"); // the validator stops at 600
        // The field holds "600" after typing, and Backspace removes the last zero, leaving "60".
        QTest::keyClick(state.le_radius, Qt::Key_Backspace);
        typeInto(state.le_linewidth, "3");
        state.te_description->setFocus();
        // Markup characters typed into the description come back as plain text, unchanged.
        QTest::keyClicks(state.te_description, "a<b & <b>x</b>");
        QTest::mouseClick(state.PushButton2, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&state), int(QDialog::Accepted));
    QCOMPARE(state.le_name->text(), QStringLiteral("Wait"));
    QCOMPARE(state.le_radius->text(), QStringLiteral("60"));
    QCOMPARE(state.le_linewidth->text(), QStringLiteral("3"));
    QCOMPARE(state.te_description->toPlainText(), QStringLiteral("a<b & <b>x</b>"));

    // Cancel is a plain reject: the caller then reads nothing.
    DialogRunner::expect([&](QDialog*) { QTest::mouseClick(state.PushButton3, Qt::LeftButton); });
    QCOMPARE(DialogRunner::exec(&state), int(QDialog::Rejected));
}

void TstStatePropertiesDlg::colourChooser_data()
{
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("chooserAccepted");

    QTest::newRow("state, chosen") << false << true;
    QTest::newRow("state, cancelled") << false << false;
    QTest::newRow("box, chosen") << true << true;
    QTest::newRow("box, cancelled") << true << false;
}

// The chooser must open on the dialog's current colour. Only an accepted chooser changes both the
// circle colour and the preview; a cancelled one leaves both at before.
void TstStatePropertiesDlg::colourChooser()
{
    QFETCH(bool, box);
    QFETCH(bool, chooserAccepted);

    StatePropertiesDlgImpl stateDialog;
    ComponentPropertiesDlgImpl boxDialog;
    // The cast gives the conditional one common type, QDialog*.
    QDialog* dialog = box ? static_cast<QDialog*>(&boxDialog) : &stateDialog;
    QLabel* preview = box ? boxDialog.lb_colorpreview : stateDialog.lb_colorpreview;
    QPushButton* button = box ? boxDialog.PushButton1 : stateDialog.PushButton1;

    const QColor before(10, 20, 30);
    const QColor picked(200, 100, 50);
    // setColour is called on the concrete type, because each dialog's own method is used.
    if (box)
        boxDialog.setColour(before);
    else
        stateDialog.setColour(before);

    QColor offered;
    expectChooser(
        button,
        [&](QDialog* chooser) {
            auto* colourDialog = qobject_cast<QColorDialog*>(chooser);
            QVERIFY(colourDialog);
            offered = colourDialog->currentColor();
            colourDialog->setCurrentColor(picked);
        },
        chooserAccepted);
    // The result of exec is not checked here; only the colours that follow matter.
    DialogRunner::exec(dialog);
    QCOMPARE(offered, before);
    const QColor colour = box ? boxDialog.circle().colour : stateDialog.circle().colour;
    QCOMPARE(colour, chooserAccepted ? picked : before);
    QCOMPARE(previewColour(preview), chooserAccepted ? picked : before);
}

// Each row gives the project framework, the platform passed in, the entries expected in the combo
// and the entry that ends up current. Only the F4 and empty frameworks add an entry after All.
// Only "F4 / F4" ends on F4; every other row ends on All, including "empty / empty", where an
// empty entry is offered.
void TstStatePropertiesDlg::setPlatformOffersTheProjectSeries_data()
{
    QTest::addColumn<QString>("framework");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");

    const QStringList f4{"All", "F4"};
    const QStringList withEmpty{"All", ""};
    const QStringList onlyAll{"All"};
    QTest::newRow("F4 / F4") << "F4"
                             << "F4" << f4 << "F4";
    QTest::newRow("F4 / empty") << "F4"
                                << "" << f4 << "All";
    QTest::newRow("F4 / F1 not offered") << "F4"
                                         << "F1" << f4 << "All";
    QTest::newRow("empty / F4") << ""
                                << "F4" << withEmpty << "All";
    QTest::newRow("empty / empty") << ""
                                   << "" << withEmpty << "All";
    QTest::newRow("empty / F1") << ""
                                << "F1" << withEmpty << "All";
    QTest::newRow("All / F4") << "All"
                              << "F4" << onlyAll << "All";
    QTest::newRow("All / empty") << "All"
                                 << "" << onlyAll << "All";
    QTest::newRow("All / F1") << "All"
                              << "F1" << onlyAll << "All";
    QTest::newRow("icestorm / F4") << "icestorm"
                                   << "F4" << onlyAll << "All";
    QTest::newRow("icestorm / empty") << "icestorm"
                                      << "" << onlyAll << "All";
    QTest::newRow("icestorm / F1") << "icestorm"
                                   << "F1" << onlyAll << "All";
}

void TstStatePropertiesDlg::setPlatformOffersTheProjectSeries()
{
    QFETCH(QString, framework);
    QFETCH(QString, platform);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);

    Project project;
    project.framework = framework;
    ComponentPropertiesDlgImpl box;
    box.setProject(&project);
    // A second fill replaces the first instead of adding to it.
    box.setPlatform("F4");
    box.setPlatform(platform);

    // Collects the combo's entries in display order for a comparison with the row.
    QStringList offered;
    for (int i = 0; i < box.framework_cbox->count(); ++i)
        offered.append(box.framework_cbox->itemText(i));
    QCOMPARE(offered, entries);
    QCOMPARE(box.getPlatform(), current);

    // The choice survives the run and comes back after OK.
    box.le_name->setText("motor");
    // OK succeeds here because the name is set and radius and width keep their form values.
    DialogRunner::expect([&](QDialog*) { QTest::mouseClick(box.PushButton2, Qt::LeftButton); });
    QCOMPARE(DialogRunner::exec(&box), int(QDialog::Accepted));
    // Accepting the dialog does not change which entry is selected.
    QCOMPARE(box.getPlatform(), current);
}

// QTEST_MAIN supplies main, which builds the application object and runs every test slot of the
// class.
QTEST_MAIN(TstStatePropertiesDlg)
#include "tst_statepropertiesdlg.moc"
