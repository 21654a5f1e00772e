/*
 * Tests the dialog runner in test mode. Handlers queued with expect are taken one per exec, in
 * order, and each gets the dialog already shown, so it can type into it, click it or close it. A
 * nested exec started from inside a handler takes the next queued handler. An exec with no handler
 * queued warns, returns Rejected and leaves the dialog hidden. The colour and font choosers go
 * through the same queue, and runs() records each run as text.
 */
#include "dialogs/dialogrunner.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A small dialog with a line edit, OK and Cancel, and a button that opens a
// second dialog through the runner.
class NameDialog : public QDialog
{
public:
    // The More button opens an inner dialog through the runner and keeps its result, so a handler
    // can start a nested run with a click.
    NameDialog()
    {
        setWindowTitle(QStringLiteral("Name"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit"));
        more = new QPushButton(QStringLiteral("More"), this);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(edit);
        layout->addWidget(more);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The inner dialog exists only for the length of its run. innerResult stays -1 until More
        // is clicked.
        connect(more, &QPushButton::clicked, this, [this] {
            QDialog inner(this);
            inner.setWindowTitle(QStringLiteral("Inner"));
            innerResult = DialogRunner::exec(&inner);
        });
    }
    QLineEdit* edit;
    QPushButton* more;
    int innerResult = -1;
};

// Looks through every button box in the dialog for the standard button and returns null when none
// has it.
QPushButton* button(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    const auto boxes = dialog->findChildren<QDialogButtonBox*>();
    for (QDialogButtonBox* box : boxes) {
        if (QPushButton* b = box->button(which))
            return b;
    }
    return nullptr;
}

} // namespace

class TstDialogRunner : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Test mode is turned on and the queue emptied before every test, so handlers left over
        // from a failed test cannot answer the next test's dialog.
        DialogRunner::setTestMode(true);
        DialogRunner::clear();
    }
    void cleanup() { DialogRunner::setTestMode(false); }

    void handlerActsOnTheShownDialog_data();
    void handlerActsOnTheShownDialog();
    void nestedRunsTakeTheNextHandler();
    void runWithoutHandlerIsRejected();
    void colourChooser();
    void fontChooser();
};

void TstDialogRunner::handlerActsOnTheShownDialog_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << true << false << int(QDialog::Accepted);
    QTest::newRow("Cancel") << false << false << int(QDialog::Rejected);
    QTest::newRow("Escape") << false << true << int(QDialog::Rejected);
}

void TstDialogRunner::handlerActsOnTheShownDialog()
{
    QFETCH(bool, ok);
    QFETCH(bool, escape);
    QFETCH(int, result);
    NameDialog dialog;
    bool wasVisible = false;
    DialogRunner::expect([&](QDialog* d) {
        // This is recorded inside the handler to show that the dialog is visible before the
        // handler runs.
        wasVisible = d->isVisible();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("edit"));
        QTest::keyClicks(edit, QStringLiteral("pump"));
        // Escape rejects the dialog in the same way as Cancel.
        if (escape)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            QTest::mouseClick(button(d, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), result);
    QVERIFY(wasVisible);
    QCOMPARE(dialog.edit->text(), QStringLiteral("pump"));
    // The handler was used up, so none is left queued.
    QCOMPARE(DialogRunner::pending(), 0);
    // NameDialog has no Q_OBJECT, so its class reads as QDialog, and the run is recorded with its
    // title as "QDialog Name".
    QCOMPARE(DialogRunner::runs(), QStringList{QStringLiteral("QDialog Name")});
}

void TstDialogRunner::nestedRunsTakeTheNextHandler()
{
    NameDialog dialog;
    QStringList order;
    DialogRunner::expect([&](QDialog* d) {
        order << d->windowTitle();
        // The click runs the inner exec before it returns, and that exec takes the second handler,
        // so "Inner" is recorded before "back".
        QTest::mouseClick(static_cast<NameDialog*>(d)->more, Qt::LeftButton);
        order << QStringLiteral("back");
        d->accept();
    });
    DialogRunner::expect([&](QDialog* d) {
        order << d->windowTitle();
        d->accept();
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.innerResult, int(QDialog::Accepted));
    QCOMPARE(order, (QStringList{"Name", "Inner", "back"}));
}

void TstDialogRunner::runWithoutHandlerIsRejected()
{
    NameDialog dialog;
    // ignoreMessage hides the runner's warning from the log and also fails the test if the warning
    // is not printed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no answer queued"));
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    // A null dialog also gives Rejected.
    QCOMPARE(DialogRunner::exec(nullptr), int(QDialog::Rejected));
}

void TstDialogRunner::colourChooser()
{
    DialogRunner::expect([](QDialog* d) {
        auto* chooser = qobject_cast<QColorDialog*>(d);
        QVERIFY(chooser);
        chooser->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    // getColor returns the colour the chooser held when it was accepted.
    QCOMPARE(DialogRunner::getColor(Qt::red, nullptr), QColor(10, 20, 30));

    DialogRunner::expect([](QDialog* d) { d->reject(); });
    // A rejected chooser gives an invalid colour.
    QVERIFY(!DialogRunner::getColor(Qt::red, nullptr).isValid());
}

void TstDialogRunner::fontChooser()
{
    const QFont initial(QStringLiteral("Helvetica"), 8);
    QFont chosen(QStringLiteral("Helvetica"), 14);
    bool ok = false;
    DialogRunner::expect([&](QDialog* d) {
        auto* chooser = qobject_cast<QFontDialog*>(d);
        QVERIFY(chooser);
        chooser->setCurrentFont(chosen);
        d->accept();
    });
    const QFont got = DialogRunner::getFont(&ok, initial, nullptr);
    QVERIFY(ok);
    QCOMPARE(got.pointSize(), 14);

    DialogRunner::expect([](QDialog* d) { d->reject(); });
    // On reject, the initial font comes back and ok is set to false.
    QCOMPARE(DialogRunner::getFont(&ok, initial, nullptr), initial);
    QVERIFY(!ok);
}

QTEST_MAIN(TstDialogRunner)
#include "tst_dialogrunner.moc"
