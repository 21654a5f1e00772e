/*
 * Tests the machine-properties dialog: its form and the slots it declares, the arrow-type list
 * whose row number is the arrow type, and the description kept as plain text. It also covers the
 * two font choosers and the arrow samples the list paints, checked pixel by pixel. Where a test
 * runs the dialog through DialogRunner, a handler registered with expect acts on the shown dialog
 * before it closes. expectChooser is given a font button, a handler for the font dialog that
 * button opens, and whether that dialog is accepted. Two tests save pictures of the dialog under
 * CORVANE_PICTURES.
 */
#include "dialogs/dialogrunner.h"
#include "dialogs/lbarrowfilled.h"
#include "dialogs/lbarrowfilledpointed.h"
#include "dialogs/lbarrowline.h"
#include "dialogs/lbarrowwhite.h"
#include "dialogs/lbarrowwhitepointed.h"
#include "dialogs/machinepropertiesdlgimpl.h"
#include "seamanswers.h"

#include <QDir>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// Makes the pictures folder when it is missing, so the saves in this file have somewhere to write.
QString picturePath(const QString& file)
{
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    return QStringLiteral(CORVANE_PICTURES) + QLatin1Char('/') + file;
}

} // namespace

class TstMachinePropertiesDlg : public QObject
{
    Q_OBJECT

private slots:
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void formHasItsNamesAndTexts();
    void rowIsTheArrowType_data();
    void rowIsTheArrowType();
    void descriptionComesBackUnchanged_data();
    void descriptionComesBackUnchanged();
    void fontChooser_data();
    void fontChooser();
    void samplesShowTheirHeads_data();
    void samplesShowTheirHeads();
    void selectedRowIsFramed();
    void pictureOfTheDialog();
};

void TstMachinePropertiesDlg::formHasItsNamesAndTexts()
{
    MachinePropertiesDlgImpl dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Machine Properties"));
    QCOMPARE(dialog.size(), QSize(337, 350));
    QCOMPARE(dialog.pb_statefont->text(), QStringLiteral("State Font"));
    QCOMPARE(dialog.pb_transfont->text(), QStringLiteral("Transition Font"));
    QCOMPARE(dialog.TextLabel11->text(), QStringLiteral("Arrow Type:"));
    QCOMPARE(dialog.label_2->text(), QStringLiteral("Description:"));
    QVERIFY(dialog.pb_ok->isDefault());
    QVERIFY(dialog.lb_statefont->text().isEmpty());
    QVERIFY(dialog.lb_transfont->text().isEmpty());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // From methodOffset on, the meta-object lists only the methods this class declares itself, not
    // those of QDialog. The comparison therefore pins exactly these five slots, in the order moc
    // records them.
    const QMetaObject* meta = dialog.metaObject();
    QStringList methods;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        methods.append(QString::fromLatin1(meta->method(i).methodSignature()));
    QCOMPARE(methods, (QStringList{"chooseSFont()", "chooseTFont()", "addEvent()", "removeEvent()",
                                   "drawITransClicked()"}));
}

void TstMachinePropertiesDlg::rowIsTheArrowType_data()
{
    QTest::addColumn<int>("type");
    // One row for each of the five arrow types, 0 to 4.
    for (int type = 0; type <= 4; ++type)
        QTest::addRow("type %d", type) << type;
}

void TstMachinePropertiesDlg::rowIsTheArrowType()
{
    QFETCH(int, type);

    MachinePropertiesDlgImpl dialog;
    QCOMPARE(dialog.lbox_arrowtype->count(), 5);
    // The machine's arrow type opens as the current row, with its sample.
    dialog.lbox_arrowtype->setCurrentRow(type);
    int shownType = -1;
    // Runs while the dialog is shown; the references reach dialog and shownType, which outlive
    // exec.
    DialogRunner::expect([&](QDialog*) {
        // Records the type of the row that was current when the dialog opened.
        shownType = LBArrowItem::arrowTypeOf(dialog.lbox_arrowtype->currentItem());
        QCOMPARE(
            dialog.lbox_arrowtype->visualItemRect(dialog.lbox_arrowtype->currentItem()).height(),
            30);
        // The user picks another row and then comes back by clicking.
        dialog.lbox_arrowtype->setCurrentRow((type + 1) % 5);
        QListWidgetItem* wanted = dialog.lbox_arrowtype->item(type);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport at the
        // wanted row's centre.
        QTest::mouseClick(dialog.lbox_arrowtype->viewport(), Qt::LeftButton, {},
                          dialog.lbox_arrowtype->visualItemRect(wanted).center());
        QTest::mouseClick(dialog.pb_ok, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(shownType, type);
    QCOMPARE(dialog.lbox_arrowtype->currentRow(), type);

    const QListWidgetItem* item = dialog.lbox_arrowtype->item(type);
    // The row index selects the expected item class: line, filled, white, filled pointed and white
    // pointed for 0 to 4. The item's type must be UserType plus that same index.
    const bool rightClass[] = {dynamic_cast<const LBArrowLine*>(item) != nullptr,
                               dynamic_cast<const LBArrowFilled*>(item) != nullptr,
                               dynamic_cast<const LBArrowWhite*>(item) != nullptr,
                               dynamic_cast<const LBArrowFilledPointed*>(item) != nullptr,
                               dynamic_cast<const LBArrowWhitePointed*>(item) != nullptr};
    QVERIFY(rightClass[type]);
    QCOMPARE(item->type(), QListWidgetItem::UserType + type);
}

void TstMachinePropertiesDlg::descriptionComesBackUnchanged_data()
{
    QTest::addColumn<QString>("description");
    // Markup, a bare less-than sign and an entity with blanks around it must all come back as
    // typed, neither read as rich text nor trimmed.
    QTest::newRow("markup") << "<b>x</b>";
    QTest::newRow("less than") << "a < b";
    QTest::newRow("entity and blanks") << "  &amp; x  ";
}

void TstMachinePropertiesDlg::descriptionComesBackUnchanged()
{
    QFETCH(QString, description);

    MachinePropertiesDlgImpl dialog;
    dialog.te_description->setPlainText(description);
    // OK is clicked with no edit, so the text must survive the dialog's accept as it is.
    DialogRunner::expect([&](QDialog*) { QTest::mouseClick(dialog.pb_ok, Qt::LeftButton); });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.te_description->toPlainText(), description);

    // Typed, the same text stays text too.
    MachinePropertiesDlgImpl typed;
    DialogRunner::expect([&](QDialog*) {
        typed.te_description->setFocus();
        // keyClicks types the text one key at a time, as a user would.
        QTest::keyClicks(typed.te_description, description);
        QTest::mouseClick(typed.pb_ok, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&typed), int(QDialog::Accepted));
    QCOMPARE(typed.te_description->toPlainText(), description);
}

void TstMachinePropertiesDlg::fontChooser_data()
{
    QTest::addColumn<bool>("stateFont");
    QTest::addColumn<bool>("chooserAccepted");

    QTest::newRow("state font, chosen") << true << true;
    QTest::newRow("state font, cancelled") << true << false;
    QTest::newRow("transition font, chosen") << false << true;
    QTest::newRow("transition font, cancelled") << false << false;
}

void TstMachinePropertiesDlg::fontChooser()
{
    QFETCH(bool, stateFont);
    QFETCH(bool, chooserAccepted);

    MachinePropertiesDlgImpl dialog;
    // Lambdas, so the fonts are read when called, after exec, from whichever button the row tests.
    const auto font = [&] { return stateFont ? dialog.stateFont() : dialog.transFont(); };
    const auto otherFont = [&] { return stateFont ? dialog.transFont() : dialog.stateFont(); };
    QLabel* sample = stateFont ? dialog.lb_statefont : dialog.lb_transfont;
    QLabel* otherSample = stateFont ? dialog.lb_transfont : dialog.lb_statefont;
    QPushButton* button = stateFont ? dialog.pb_statefont : dialog.pb_transfont;

    const QFont before(QStringLiteral("Helvetica"), 8);
    // Both fonts start the same, so the untouched one can be compared with before at the end.
    dialog.setStateFont(before);
    dialog.setTransFont(before);
    // A marker text on the other sample shows whether the chooser rewrote it.
    otherSample->setText(QStringLiteral("other"));

    QFont picked = before;
    // Size 21 and italic make the picked font differ from before in ways the checks can see.
    picked.setPointSize(21);
    picked.setItalic(true);

    QFont offered;
    expectChooser(
        button,
        [&](QDialog* chooser) {
            auto* fontDialog = qobject_cast<QFontDialog*>(chooser);
            QVERIFY(fontDialog);
            offered = fontDialog->currentFont();
            fontDialog->setCurrentFont(picked);
        },
        chooserAccepted);
    DialogRunner::exec(&dialog);

    // Whether or not it was accepted, the chooser opened on the current font, size 8.
    QCOMPARE(offered.pointSize(), before.pointSize());
    if (chooserAccepted) {
        QCOMPARE(font().pointSize(), 21);
        QVERIFY(font().italic());
        QCOMPARE(sample->font().pointSize(), 21);
        // An accepted font is shown in the sample label, whose text becomes the font's family
        // name.
        QCOMPARE(sample->text(), font().family());
    } else {
        // A cancelled chooser leaves the font, the sample's font and its family text as
        // setStateFont or setTransFont left them.
        QCOMPARE(font(), before);
        QCOMPARE(sample->font(), before);
        QCOMPARE(sample->text(), before.family());
    }
    // Only the sample and font of the clicked button may change.
    QCOMPARE(otherFont(), before);
    QCOMPARE(otherSample->text(), QStringLiteral("other"));
}

void TstMachinePropertiesDlg::samplesShowTheirHeads_data()
{
    // Three pixels of each sample, its centre c: A inside every head, B in
    // the triangle but in the notch of the pointed heads, C on the shaft
    // inside the triangle but before the notch point.
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("atA");
    QTest::addColumn<QColor>("atB");
    QTest::addColumn<QColor>("atC");

    // The same grey is set as the list's base colour, so background pixels compare equal to it.
    const QColor background(128, 128, 128);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The plain line has no head, so A and B show the background and only C, on the shaft, is
    // black.
    QTest::newRow("0 line") << 0 << background << background << black;
    QTest::newRow("1 filled") << 1 << black << black << black;
    QTest::newRow("2 white") << 2 << white << white << white;
    // The pointed heads leave B, in their notch, unpainted, so it shows the background.
    QTest::newRow("3 filled pointed") << 3 << black << background << black;
    QTest::newRow("4 white pointed") << 4 << white << background << black;
}

void TstMachinePropertiesDlg::samplesShowTheirHeads()
{
    QFETCH(int, type);
    QFETCH(QColor, atA);
    QFETCH(QColor, atB);
    QFETCH(QColor, atC);

    MachinePropertiesDlgImpl dialog;
    QListWidget* list = dialog.lbox_arrowtype;
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(128, 128, 128));
    list->setPalette(palette);
    // With no current row, no selection frame is painted over the samples.
    list->setCurrentRow(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // What the list shows, painted through its delegate.
    const QImage shown = list->viewport()->grab().toImage();
    const QRect row = list->visualItemRect(list->item(type));
    QCOMPARE(row.height(), 30);
    // Centres a 34-pixel sample in the viewport: a viewport 200 pixels wide gives c = 83.
    const int c = (list->viewport()->width() - 34) / 2;
    // Scales logical coordinates to image pixels on screens with a device pixel ratio above 1.
    const int dpr = int(shown.devicePixelRatio());
    // y counts from the top of the row under test.
    auto pixel = [&](int x, int y) { return QColor(shown.pixel(x * dpr, (row.top() + y) * dpr)); };
    QCOMPARE(pixel(c + 27, 14), atA);
    QCOMPARE(pixel(c + 21, 17), atB);
    QCOMPARE(pixel(c + 22, 15), atC);
    // The shaft starts at c whatever the head.
    QCOMPARE(pixel(c + 2, 15), QColor(Qt::black));
}

void TstMachinePropertiesDlg::selectedRowIsFramed()
{
    MachinePropertiesDlgImpl dialog;
    QListWidget* list = dialog.lbox_arrowtype;
    list->setCurrentRow(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect row = list->visualItemRect(list->item(2));
    // The same row rect is grabbed before and after the row becomes current.
    const QImage plain = list->viewport()->grab(row).toImage();
    list->setCurrentRow(2);
    const QImage framed = list->viewport()->grab(row).toImage();
    // The frame marks the row at its edges, away from the sample, even
    // though the list does not have the keyboard focus.
    QVERIFY(!list->hasFocus());
    // The left 6-pixel strip of the row, over its full height, must change when the row becomes
    // current.
    const QRect edge(0, 0, 6, row.height());
    QVERIFY(plain.copy(edge) != framed.copy(edge));
    // The current row's arrow type is its row number, 2.
    QCOMPARE(LBArrowItem::arrowTypeOf(list->currentItem()), 2);
}

void TstMachinePropertiesDlg::pictureOfTheDialog()
{
    MachinePropertiesDlgImpl dialog;
    // Fixed fonts, a description and arrow type 4 give the saved picture known contents.
    dialog.setWindowTitle(QStringLiteral("Task setting"));
    dialog.setStateFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    dialog.setTransFont(QFont(QStringLiteral("DejaVu Serif"), 9));
    dialog.setDescription(QStringLiteral("Blinks the LED <twice> a second."));
    dialog.setArrowType(4);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(picturePath(QStringLiteral("machinepropertiesdlg.png"))));
    // The samples four times as large, pixel for pixel.
    const QImage samples = dialog.lbox_arrowtype->viewport()->grab().toImage();
    // FastTransformation scales by nearest neighbour, so each pixel becomes a 4 by 4 block with no
    // smoothing.
    QVERIFY(samples.scaled(samples.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(picturePath(QStringLiteral("machinepropertiesdlg-samples.png"))));
}

QTEST_MAIN(TstMachinePropertiesDlg)
#include "tst_machinepropertiesdlg.moc"
