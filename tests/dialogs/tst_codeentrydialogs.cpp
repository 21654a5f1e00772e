// The code-entry dialogs: which functions the timer and action dialogs take,
// the text they propose, and "Format" run by the real clang-format.
#include "dialogs/actionproperties.h"
#include "dialogs/blockproperties.h"
#include "dialogs/functiontext.h"
#include "dialogs/globaltypedefine.h"
#include "dialogs/timerproperties.h"
#include "model/interface.h"
#include "seamanswers.h"
#include "services/codeeditor.h"
#include "standins/standinservices.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Creates the picture folder when it is missing and returns the file's path inside it.
QString picturePath(const QString& file)
{
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    return QStringLiteral(CORVANE_PICTURES) + QLatin1Char('/') + file;
}

// Runs the dialog through the seam with its OK pressed; true when it
// closed accepted.
template <class Dialog> bool okAccepts(Dialog& dialog, QPushButton* ok, const QString& text)
{
    // The text is set before the run, so the dialog checks that text when OK is clicked.
    dialog.setCode(text);
    // The queued handler clicks OK on the shown dialog. okAccepts is true only when that run ends
    // with Accepted.
    DialogRunner::expect([ok](QDialog*) { QTest::mouseClick(ok, Qt::LeftButton); });
    return DialogRunner::exec(&dialog) == QDialog::Accepted;
}

// clang-format's own output for the text, run here, bounded and ended by id.
QString clangFormat(const QString& text)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("clang-format"));
    if (program.isEmpty())
        return QString();
    QProcess formatter;
    // The test compares the dialog's result with this output exactly, so the style here has to be
    // the one Format applies.
    formatter.start(program, {QStringLiteral("-style"), QStringLiteral("WebKit")});
    if (!formatter.waitForStarted(10000))
        return QString();
    formatter.write(text.toUtf8());
    formatter.closeWriteChannel();
    if (!formatter.waitForFinished(10000)) {
        // A run that did not finish is killed and waited for before giving up, so the process is
        // reaped before the function returns.
        formatter.kill();
        formatter.waitForFinished(10000);
        return QString();
    }
    return QString::fromUtf8(formatter.readAllStandardOutput());
}

} // namespace

class TstCodeEntryDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init() { enterSeam(); }
    void cleanup() { leaveSeam(); }

    void actionFunctionsAreAccepted_data();
    void actionFunctionsAreAccepted();
    void emptyBodyShowsTheNineLines();
    void blockAndGlobalTypesTakeAnyText();
    void formatReplacesTheTextWithClangFormatsOutput();
    void formsHaveTheirNamesTextsAndSizes();
};

void TstCodeEntryDialogs::actionFunctionsAreAccepted_data()
{
    // Each row gives the typed text, whether OK accepts it, and the body read out when it is
    // accepted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("body");

    // Empty braces read as an empty body.
    QTest::newRow("empty body") << "void taskTimerAction()\n{\n}" << true << "";
    QTest::newRow("the default") << FunctionText::withBanner("task timer action code",
                                                             "void taskTimerAction()", "")
                                 << true << "";
    // Only void functions without parameters are taken, so an int result, an int parameter and a
    // static in front are each refused.
    QTest::newRow("int result") << "int taskTimerAction()\n{\n return 0;\n}" << false << "";
    QTest::newRow("an int parameter") << "void f(int a)\n{\n}" << false << "";
    QTest::newRow("static in front") << "static void f()\n{\n}" << false << "";
    // A parameter list of just "void" counts as no parameters, and the body keeps its braces
    // exactly as typed.
    QTest::newRow("parameter list void") << "void f(void)\n{ go(); }" << true << "{ go(); }";
    // A void pointer is a parameter; only a list of exactly void has none.
    QTest::newRow("void pointer parameter") << "void f(void *p)\n{\n}" << false << "";
    // Empty text and a bare declaration without a body are both refused.
    QTest::newRow("empty text") << "" << false << "";
    QTest::newRow("no body") << "void f();" << false << "";
    // A second function would be lost: refused.
    QTest::newRow("two functions") << "void f()\n{\n}\nvoid g()\n{\n}" << false << "";
    // Braces inside strings, comments and character literals are not counted, so the body ends at
    // the real closing brace.
    QTest::newRow("brace in a string")
        << "void f()\n{\n    puts(\"}\");\n}" << true << "{\n    puts(\"}\");\n}";
    QTest::newRow("brace in a comment")
        << "void f()\n{\n    /* } */ go();\n}" << true << "{\n    /* } */ go();\n}";
    QTest::newRow("brace in a char") << "void f()\n{ c = '}'; }" << true << "{ c = '}'; }";
    // A comment after the body is allowed and is not part of the body.
    QTest::newRow("comment after the body") << "void f()\n{ go(); }\n// done\n"
                                            << true << "{ go(); }";
    // Here the inner brace is never closed, so the outer function has no closing brace, and the
    // text is refused.
    QTest::newRow("unbalanced braces") << "void f()\n{\n    if (a) {\n}" << false << "";
}

void TstCodeEntryDialogs::actionFunctionsAreAccepted()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, body);

    TimerProperties timer(nullptr, standInServices().codeEditor);
    QCOMPARE(okAccepts(timer, timer.PushButton19, text), accepted);
    // A refused text stays as typed.
    QCOMPARE(timer.getCode(), text);
    ActionProperties action(nullptr, standInServices().codeEditor);
    QCOMPARE(okAccepts(action, action.ok, text), accepted);
    // For accepted texts, the body is checked through FunctionText::read directly, apart from
    // either dialog.
    if (accepted) {
        Interface function;
        QVERIFY(FunctionText::read(text, function));
        QCOMPARE(function.code, body);
    }
}

void TstCodeEntryDialogs::emptyBodyShowsTheNineLines()
{
    // The empty body shows as nine lines, each ending in a newline: a three-line banner, a blank
    // line, the head, an opening brace, two empty lines and a closing brace.
    const QString expected = QStringLiteral("/* *******************************\n"
                                            "** task timer action code\n"
                                            "** ******************************/\n"
                                            "\n"
                                            "void taskTimerAction()\n"
                                            "{\n"
                                            "\n"
                                            "\n"
                                            "}\n");
    QCOMPARE(FunctionText::withBanner("task timer action code", "void taskTimerAction()", ""),
             expected);
    // A stored body comes back exactly, under the same banner and head.
    const QString body = QStringLiteral("{\n\tgo();  \n}");
    const QString shown = FunctionText::withBanner("b", "void h()", body);
    // A stored body replaces the empty brace pair verbatim, tab and trailing blanks included,
    // followed by a single newline.
    QVERIFY(shown.endsWith(QStringLiteral("void h()\n") + body + QLatin1Char('\n')));
    Interface function;
    QVERIFY(FunctionText::read(shown, function));
    QCOMPARE(function.code, body);
}

void TstCodeEntryDialogs::blockAndGlobalTypesTakeAnyText()
{
    BlockProperties block(nullptr, standInServices().codeEditor);
    // The block dialog accepts an empty text and gives it back empty.
    QVERIFY(okAccepts(block, block.PushButton19, QString()));
    QCOMPARE(block.getCode(), QString());
    GlobalTypeDefine types(nullptr, standInServices().codeEditor);
    // Text that is not a complete declaration is still accepted unchanged, so these two dialogs do
    // no function check.
    QVERIFY(okAccepts(types, types.PushButton19, QStringLiteral("typedef int (")));
    QCOMPARE(types.getCode(), QStringLiteral("typedef int ("));
}

void TstCodeEntryDialogs::formatReplacesTheTextWithClangFormatsOutput()
{
    // The input is badly spaced so that formatting has to change it, and the check below guards
    // that.
    const QString text = QStringLiteral("typedef struct{int a;   char b;}pair_t;\n#define  X 1\n");
    const QString expected = clangFormat(text);
    if (expected.isEmpty())
        QSKIP("clang-format is not installed");
    QVERIFY(expected != text);

    GlobalTypeDefine dialog(nullptr, standInServices().codeEditor);
    dialog.setCode(text);
    // Format leaves the dialog open; Cancel then closes it.
    DialogRunner::expect([&dialog, &expected](QDialog*) {
        QTest::mouseClick(dialog.PushButtonFomart, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.getCode(), expected);
        QTest::mouseClick(dialog.PushButton20, Qt::LeftButton);
    });
    // exec returns only after the handler has clicked Cancel, so the result is Rejected even
    // though Format ran.
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Rejected));
}

void TstCodeEntryDialogs::formsHaveTheirNamesTextsAndSizes()
{
    BlockProperties block(nullptr, standInServices().codeEditor);
    TimerProperties timer(nullptr, standInServices().codeEditor);
    GlobalTypeDefine types(nullptr, standInServices().codeEditor);
    ActionProperties action(nullptr, standInServices().codeEditor);
    // The action dialog's title comes from setTitle, so the test sets it before comparing.
    action.setTitle(QStringLiteral("Entry Action"));
    // Each entry gives a dialog, its title, its label text and the picture file. The action
    // dialog's label is left unchecked.
    const struct
    {
        QDialog* dialog;
        const char* title;
        const char* label;
        const char* picture;
    } forms[] = {
        {&block, "Block", "Task Block Code -- variable or private function", "block.png"},
        {&timer, "Timer", "Task Timer Code", "timer.png"},
        {&types, "Global type define", "Project global type define, or BSP header",
         "globaltype.png"},
        {&action, "Entry Action", nullptr, "action.png"},
    };
    for (const auto& form : forms) {
        QCOMPARE(form.dialog->windowTitle(), QString::fromLatin1(form.title));
        QCOMPARE(form.dialog->size(), QSize(800, 480));
        QVERIFY(!(form.dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(form.dialog->findChild<QWidget*>(QStringLiteral("te_description")));
        if (form.label) {
            auto* label = form.dialog->findChild<QLabel*>(QStringLiteral("TextLabel3"));
            QVERIFY(label);
            QCOMPARE(label->text(), QString::fromLatin1(form.label));
            QCOMPARE(label->font().family(), QStringLiteral("Calibri"));
        }
        // The timer's code is reset before every capture, so its picture shows the default text.
        timer.setCode(
            FunctionText::withBanner("task timer action code", "void taskTimerAction()", ""));
        form.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.dialog));
        QVERIFY(form.dialog->grab().save(picturePath(QString::fromLatin1(form.picture))));
        form.dialog->hide();
    }
    QCOMPARE(types.PushButtonFomart->text(), QStringLiteral("Format"));
    // Only the global type dialog has a Format button. For the block and timer dialogs, the member
    // is a null pointer.
    QVERIFY(!block.PushButtonFomart && !timer.PushButtonFomart);
    // Tab goes from OK to Cancel.
    QCOMPARE(timer.PushButton19->nextInFocusChain(), timer.PushButton20);
    // OK is the default button of the action dialog, so Enter presses it.
    QVERIFY(action.ok->isDefault());
}

QTEST_MAIN(TstCodeEntryDialogs)
#include "tst_codeentrydialogs.moc"
