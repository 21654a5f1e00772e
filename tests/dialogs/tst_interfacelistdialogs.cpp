// The slot and signal dialogs: what a user's steps leave in the task, and
// that the dialog's OK alone writes its copy.
#include "dialogs/providerproperties.h"
#include "dialogs/userproperties.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "projectwindowdouble.h"
#include "seamanswers.h"
#include "services/codeeditor.h"
#include "standins/standinservices.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// CORVANE_PICTURES is set by the build; mkpath makes the folder when it is missing, so the later
// save has somewhere to write.
QString picturePath(const QString& file)
{
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    return QStringLiteral(CORVANE_PICTURES) + QLatin1Char('/') + file;
}

// Parameter types and names are parallel lists matched by index. The code holds the body only,
// with its braces, and no signature.
Interface* function(const QString& type, const QString& name, const QStringList& types,
                    const QStringList& names, const QString& code)
{
    auto* f = new Interface;
    f->funType = type;
    f->funName = name;
    f->parameterTypes = types;
    f->parameterNames = names;
    f->code = code;
    return f;
}

// A task with the slot sloA(int a) and the signal sigX().
struct Fixture
{
    // Every test that makes a Fixture rebuilds the same task, so the steps of one data row never
    // see another row's changes.
    Fixture()
    {
        task =
            project.newMachine("task", "1.0", "me", QString(), 0, 0, QString(), 0, QString(), 0,
                               QString(), Machine::defaultFont(), Machine::defaultFont(), 4, true);
        task->interface->providers.append(
            function("void", "sloA", {"int"}, {"a"}, QStringLiteral("{\n    go(a);\n}")));
        task->interface->users.append(function("void", "sigX", {}, {}, QString()));
    }

    // Each function as one line: type name(types names) code.
    static QStringList describe(const QList<Interface*>& list)
    {
        // A missing type reads as empty through value(i). Parameters are joined by a comma with no
        // blank, and the code follows the closing parenthesis directly, so sloA gives void
        // sloA(int a){\n    go(a);\n}.
        QStringList lines;
        for (const Interface* f : list) {
            QStringList parameters;
            for (int i = 0; i < f->parameterNames.size(); ++i)
                parameters << f->parameterTypes.value(i) + ' ' + f->parameterNames.at(i);
            lines << f->funType + ' ' + f->funName + '(' + parameters.join(',') + ')' + f->code;
        }
        return lines;
    }

    // Declared before project because members are built in declaration order and project takes the
    // window's address.
    ProjectWindowDouble window;
    Project project{&window};
    // Set in the constructor to the machine that newMachine returns.
    Machine* task = nullptr;
};

// Plays the steps on the shown dialog: "select:<name>", "add", "edit",
// "type:<text>", "ok", "cancel", "remove", and to close it "close-ok" or
// "escape".
void play(InterfaceListDialog* dialog, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step.startsWith("select:")) {
            // mid(7) drops the select: prefix; the step fails if no row has exactly that text.
            const auto items = dialog->list->findItems(step.mid(7), Qt::MatchExactly);
            QVERIFY2(!items.isEmpty(), qPrintable(step));
            dialog->list->setCurrentItem(items.first());
        } else if (step == "add") {
            QTest::mouseClick(dialog->PB_Add, Qt::LeftButton);
        } else if (step == "edit") {
            QTest::mouseClick(dialog->PB_Edit, Qt::LeftButton);
        } else if (step.startsWith("type:")) {
            // Typing is allowed only while the editor is enabled, that is after add or edit.
            QVERIFY(dialog->te_code->editorWidget()->isEnabled());
            dialog->te_code->setText(step.mid(5));
        } else if (step == "ok" || step == "close-ok") {
            // The one OK button both stores the edited entry and closes the dialog. So ok must be
            // used while an entry is being edited, and close-ok when none is.
            QVERIFY((step == "ok") == dialog->editing());
            QTest::mouseClick(dialog->PB_OK, Qt::LeftButton);
        } else if (step == "cancel") {
            QTest::mouseClick(dialog->PB_Cancel, Qt::LeftButton);
        } else if (step == "remove") {
            QTest::mouseClick(dialog->PB_Remove, Qt::LeftButton);
        } else if (step == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            // QFAIL and QVERIFY return from play, not from the test function, but the failure is
            // still recorded for the test.
            QFAIL(qPrintable(step));
        }
    }
}

} // namespace

class TstInterfaceListDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void stepsLeaveTheTask_data();
    void stepsLeaveTheTask();
    void aStoredFunctionIsShownAgain();
    void formsHaveTheirNamesAndTexts();
};

void TstInterfaceListDialogs::stepsLeaveTheTask_data()
{
    QTest::addColumn<bool>("slotList");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("changed");

    const QStringList unchanged{"void sloA(int a){\n    go(a);\n}"};
    // The stored signature is rebuilt in a normal form. char* becomes char *, and the parameter
    // char *p splits into type char * and name p, which describe joins as char * p.
    QTest::newRow("same name replaces")
        << true
        << QStringList{"select:sloA", "edit", "type:char* sloA(char *p)\n{ y(); }", "ok",
                       "close-ok"}
        << QStringList{"char * sloA(char * p){ y(); }"} << true;
    // A different name in the text adds a second slot beside sloA; the empty body {\n} is stored
    // as no code.
    QTest::newRow("renamed in the text adds")
        << true
        << QStringList{"select:sloA", "edit", "type:void sloB(int a)\n{\n}", "ok", "close-ok"}
        << QStringList{unchanged.first(), "void sloB(int a)"} << true;
    // A name used in the other list is refused. The OK stores nothing, Cancel ends the edit, and
    // the task stays unchanged.
    QTest::newRow("signal name refused in the slot list")
        << true << QStringList{"add", "type:void sigX()\n{\n}", "ok", "cancel", "close-ok"}
        << unchanged << false;
    QTest::newRow("slot name refused in the signal list")
        << false << QStringList{"add", "type:void sloA()\n{\n}", "ok", "cancel", "close-ok"}
        << QStringList{"void sigX()"} << false;
    // These rows are refused in the same way, each for one form of text: a parameter without a
    // name, a function pointer parameter, a default value, and two functions at once.
    QTest::newRow("no parameter name")
        << true << QStringList{"add", "type:void f(int)\n{\n}", "ok", "cancel", "close-ok"}
        << unchanged << false;
    QTest::newRow("function pointer parameter")
        << true
        << QStringList{"add", "type:void f(void (*cb)(int))\n{\n}", "ok", "cancel", "close-ok"}
        << unchanged << false;
    QTest::newRow("default value")
        << true << QStringList{"add", "type:void f(int a = 5)\n{\n}", "ok", "cancel", "close-ok"}
        << unchanged << false;
    QTest::newRow("two functions")
        << true
        << QStringList{"add", "type:void f()\n{\n}\nvoid g()\n{\n}", "ok", "cancel", "close-ok"}
        << unchanged << false;
    // Decision: the dialog edits a copy, so Remove acts when OK writes it.
    QTest::newRow("remove then OK")
        << true << QStringList{"select:sloA", "remove", "close-ok"} << QStringList{} << true;
    // Escape drops the edited copy, so the removal never reaches the task.
    QTest::newRow("remove then Escape")
        << true << QStringList{"select:sloA", "remove", "escape"} << unchanged << false;
    // An entry already stored in the copy is dropped too when the dialog is escaped.
    QTest::newRow("stored then Escape")
        << true << QStringList{"add", "type:void sloB()\n{\n}", "ok", "escape"} << unchanged
        << false;
    QTest::newRow("closed without storing")
        << true << QStringList{"close-ok"} << unchanged << false;
    // Remove with no entry selected after Cancel leaves the list as it was.
    QTest::newRow("add then cancel without an entry")
        << true << QStringList{"add", "cancel", "remove", "close-ok"} << unchanged << false;
    // In the signal list a pointer parameter is kept and written back as void * p.
    QTest::newRow("pointer parameter kept")
        << false << QStringList{"add", "type:void sigP(void *p)\n{\n}", "ok", "close-ok"}
        << QStringList{"void sigX()", "void sigP(void * p)"} << true;
}

void TstInterfaceListDialogs::stepsLeaveTheTask()
{
    QFETCH(bool, slotList);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(bool, changed);

    Fixture f;
    std::unique_ptr<InterfaceListDialog> dialog;
    // Both dialogs are driven through their shared base, so the same steps and checks serve either
    // list.
    if (slotList)
        dialog = std::make_unique<ProviderProperties>(nullptr, standInServices().codeEditor);
    else
        dialog = std::make_unique<UserProperties>(nullptr, standInServices().codeEditor);
    dialog->setMachine(f.task);
    // Captured by reference; both outlive the handler, which runs inside exec.
    DialogRunner::expect([&dialog, &steps](QDialog*) { play(dialog.get(), steps); });
    // The result is not compared because some rows close by OK and others by Escape.
    DialogRunner::exec(dialog.get());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->changed(), changed);
    // The task's list is compared after exec, so it shows what the dialog wrote back, or failed to
    // write.
    QCOMPARE(Fixture::describe(slotList ? f.task->interface->providers : f.task->interface->users),
             expected);
    QStringList listed;
    for (int row = 0; row < dialog->list->count(); ++row)
        listed << dialog->list->item(row)->text();
    // No two rows may show the same text. A replaced entry, as in same name replaces, must not
    // stay listed beside its new form.
    QCOMPARE(listed.size(), QSet<QString>(listed.begin(), listed.end()).size());
}

void TstInterfaceListDialogs::aStoredFunctionIsShownAgain()
{
    Fixture f;
    ProviderProperties dialog(nullptr, standInServices().codeEditor);
    dialog.setMachine(f.task);
    // The editor stays disabled until a row is selected.
    QVERIFY(!dialog.te_code->editorWidget()->isEnabled());
    dialog.list->setCurrentRow(0);
    // Selecting the row rebuilds the text as the signature, a line break and the stored body.
    QCOMPARE(dialog.te_code->text(), QStringLiteral("void sloA(int a)\n{\n    go(a);\n}"));
    // An empty body shows as a pair of braces, which stores nothing again.
    f.task->interface->providers.first()->code.clear();
    // A fresh dialog is set on the task so that it reads the cleared code.
    ProviderProperties again(nullptr, standInServices().codeEditor);
    again.setMachine(f.task);
    again.list->setCurrentRow(0);
    QCOMPARE(again.te_code->text(), QStringLiteral("void sloA(int a)\n{\n}"));
}

void TstInterfaceListDialogs::formsHaveTheirNamesAndTexts()
{
    Fixture f;
    ProviderProperties slotDialog(nullptr, standInServices().codeEditor);
    UserProperties signals_(nullptr, standInServices().codeEditor);
    slotDialog.setMachine(f.task);
    signals_.setMachine(f.task);
    // A selected row puts code into the slot dialog's editor for its picture.
    slotDialog.list->setCurrentRow(0);
    // One entry of expected texts per dialog, so both forms run through the same checks.
    const struct
    {
        InterfaceListDialog* dialog;
        const char* title;
        const char* group;
        const char* label;
        const char* list;
        const char* picture;
    } forms[] = {
        {&slotDialog, "Slot", "Task Interface Slot", "Interface Slot Code", "providerList",
         "slots.png"},
        {&signals_, "Singal", "Task Interface Signal", "Interface Signal Code", "userList",
         "signals.png"},
    };
    for (const auto& form : forms) {
        QCOMPARE(form.dialog->windowTitle(), QString::fromLatin1(form.title));
        QCOMPARE(form.dialog->groupBox->title(), QString::fromLatin1(form.group));
        QCOMPARE(form.dialog->TextLabel3->text(), QString::fromLatin1(form.label));
        QCOMPARE(form.dialog->list->objectName(), QString::fromLatin1(form.list));
        QCOMPARE(form.dialog->size(), QSize(800, 680));
        QCOMPARE(form.dialog->font().family(), QStringLiteral("Calibri"));
        QVERIFY(form.dialog->findChild<QWidget*>(QStringLiteral("te_code")));
        QVERIFY(!(form.dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        form.dialog->show();
        // Waiting for exposure lets the window be laid out and painted before grab; the grab is
        // then saved as a PNG under CORVANE_PICTURES.
        QVERIFY(QTest::qWaitForWindowExposed(form.dialog));
        QVERIFY(form.dialog->grab().save(picturePath(QString::fromLatin1(form.picture))));
        form.dialog->hide();
    }
}

QTEST_MAIN(TstInterfaceListDialogs)
#include "tst_interfacelistdialogs.moc"
