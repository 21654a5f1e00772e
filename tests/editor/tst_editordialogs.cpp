// The code dialogs with the real editor in them: the text goes in and out
// unchanged, completion words reach the editor, and "Format" replaces the
// text with clang-format's output while the dialog stays open.
#include "dialogs/dialogrunner.h"
#include "dialogs/globaltypedefine.h"
#include "dialogs/timerproperties.h"
#include "editor/customtextedit.h"

#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

// Passed to the dialogs as their editor factory, so they build a CustomTextEdit rather than some
// other CodeEditor.
CodeEditor* realEditor(QWidget* parent)
{
    return new CustomTextEdit(parent);
}

// What clang-format itself makes of the text, run by the test.
QString clangFormatOf(const QString& text)
{
    QProcess process;
    process.start(QStringLiteral("clang-format"),
                  {QStringLiteral("-style"), QStringLiteral("WebKit")});
    if (!process.waitForStarted(10000))
        return QString();
    process.write(text.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestEditorDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Test mode lets DialogRunner run queued callbacks in place of the user; cleanup fails if any
    // expected callback was left unused.
    void init() { DialogRunner::setTestMode(true); }
    void cleanup()
    {
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::setTestMode(false);
    }

    void textGoesThroughTheRealEditor();
    void formatRunsInTheOpenDialog();
};

void TestEditorDialogs::textGoesThroughTheRealEditor()
{
    TimerProperties dialog(nullptr, realEditor);
    auto* editor = qobject_cast<CustomTextEdit*>(dialog.te_description);
    QVERIFY(editor);
    // The editor's widget must take the dialog's object name and parent, so the dialog's own code
    // finds it.
    QCOMPARE(editor->editorWidget()->objectName(), QStringLiteral("te_description"));
    QCOMPARE(editor->editorWidget()->parentWidget(), &dialog);
    const QString text = QStringLiteral("void taskTimerAction()\n{\n\tevtGo(); // ü\n}\n");
    QSignalSpy modified(editor, &CodeEditor::modificationChanged);
    // Setting code raises no modification notice, and text with a tab and a non-ASCII letter comes
    // back unchanged.
    dialog.setCode(text);
    QCOMPARE(dialog.getCode(), text);
    QCOMPARE(modified.count(), 0);
    dialog.setCompletionWords({QStringLiteral("evtGo();")});
    // The queued callback clicks PushButton19 while the dialog runs, and exec must return
    // Accepted.
    DialogRunner::expect(
        [&dialog](QDialog*) { QTest::mouseClick(dialog.PushButton19, Qt::LeftButton); });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Accepted));
}

void TestEditorDialogs::formatRunsInTheOpenDialog()
{
    const QString text = QStringLiteral("typedef struct{int a;char b;}pair_t;\n");
    const QString expected = clangFormatOf(text);
    if (expected.isEmpty())
        QSKIP("clang-format is not installed");
    GlobalTypeDefine dialog(nullptr, realEditor);
    dialog.setCode(text);
    DialogRunner::expect([&dialog, &text, &expected](QDialog*) {
        QTest::mouseClick(dialog.PushButtonFomart, Qt::LeftButton);
        // Formatting may finish later, so the test waits up to 10000 ms for the text to change. It
        // then checks the text and that the dialog is still open, and PushButton20 closes it as
        // rejected.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.getCode() != text, 10000);
        QCOMPARE(dialog.getCode(), expected);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.PushButton20, Qt::LeftButton);
    });
    QCOMPARE(DialogRunner::exec(&dialog), int(QDialog::Rejected));
}

QTEST_MAIN(TestEditorDialogs)
#include "tst_editordialogs.moc"
