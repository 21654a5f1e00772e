/*
 * Tests the editor wrapper around CodeEditWidget. It covers which edits raise modification
 * notices, the jump to a function body, diagnostics and variable lists from a libclang parse
 * against a temporary project with a compile-flags file, completion through that parse, a picture
 * of the editor, and interface parsing. ProjectFolder lays out the temporary project and writes
 * the flags file from a fixture. Editor puts a CustomTextEdit in a shown window, and useProject
 * points it at a folder before the text is set and checked. The helpers calls, entry and marked
 * turn spy records and marker masks into values QCOMPARE can compare.
 */
#include "codegen/sourcegenerator.h"
#include "editor/codeeditwidget.h"
#include "editor/customtextedit.h"
#include "model/interface.h"
#include "model/project.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The trailing slash lets fixture names be appended directly.
const QString data = QStringLiteral(CORVANE_TEST_DATA "/editor/");

// An unreadable fixture yields an empty string rather than a failure, so the test fails later at
// its comparisons or at writeFlags.
QString fixture(const QString& name)
{
    QFile file(data + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// A project folder in a temporary place: the project file, its generated
// folder with a task.h as the last generation left it, and a flags file
// made from a fixture.
struct ProjectFolder
{
    // Writes task.h with an #error line. Any parse that read this file from disk would stop on it,
    // so the clean-source tests can show that the header text comes from memory. If opening fails,
    // no header is written and the constructor reports nothing.
    ProjectFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("corvane"));
        QFile header(taskHeaderPath());
        if (header.open(QIODevice::WriteOnly)) {
            header.write(generatedHeader);
        }
    }

    QString projectFile() const { return dir.filePath(QStringLiteral("board.corvane")); }
    QString flagsPath() const { return dir.filePath(QStringLiteral(".clang_complete")); }
    QString taskHeaderPath() const { return dir.filePath(QStringLiteral("corvane/task.h")); }

    // @DIR@ and @DATA@ are replaced with the temporary folder and the absolute fixture folder, so
    // the flags name real paths. Returns false when the file cannot be opened or nothing is
    // written, which includes an empty fixture.
    bool writeFlags(const QString& fixtureName) const
    {
        QString text = fixture(fixtureName);
        text.replace(QLatin1String("@DIR@"), dir.path());
        text.replace(QLatin1String("@DATA@"), QDir(data).absolutePath());
        QFile file(flagsPath());
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    }

    // Declared first, so the folder exists before the others are built; QTemporaryDir removes it
    // on destruction.
    QTemporaryDir dir;
    Project project;
    // Default member initializers run before the constructor body, so the header written there
    // already has this text.
    QByteArray generatedHeader = "#error \"the generated task.h was read\"\n";
};

struct Editor
{
    // Both the window and the edit widget are sized so that popups and the grabbed picture have
    // room.
    Editor()
    {
        window.resize(700, 500);
        window.show();
        editor.editWidget()->resize(700, 500);
    }

    // The project is set before the flags path; the tests always call this before setText.
    void useProject(ProjectFolder& folder)
    {
        editor.setProject(&folder.project, folder.projectFile());
        editor.setCompileFlagsPath(folder.flagsPath());
    }

    QWidget window;
    CustomTextEdit editor{&window};
};

using Calls = QList<QList<QVariant>>;

// Copies each recorded call's arguments into a plain list, so the whole signal history compares in
// one QCOMPARE.
Calls calls(const QSignalSpy& spy)
{
    Calls result;
    for (const QList<QVariant>& call : spy) {
        result << call;
    }
    return result;
}

// The argument order is line, column, text and a flag, as the spies record them for showError and
// showVar.
QList<QVariant> entry(int line, int column, const QString& text, bool clear)
{
    return {line, column, text, clear};
}

// markersAtLine returns a bit mask of marker numbers, so marker 20 shows as bit 1 << 20.
bool marked(CodeEditWidget* widget, int line)
{
    return widget->markersAtLine(line) & (1 << 20);
}

} // namespace

class TestCustomTextEdit : public QObject
{
    Q_OBJECT

private slots:
    // Typing before any setText raises no notice, and setText itself raises none. The first typing
    // after setText gives true, and undoing both keys gives false. A later setText resets
    // silently, since the count stays 2, and the next key gives the third notice.
    void modificationNoticeOnlyForTheUsersEdits()
    {
        Editor e;
        QSignalSpy notices(&e.editor, &CodeEditor::modificationChanged);
        CodeEditWidget* widget = e.editor.editWidget();
        widget->setFocus();
        QTest::keyClicks(widget, QStringLiteral("ab"));
        QCOMPARE(notices.count(), 0);

        e.editor.setText(QStringLiteral("int a;\n"));
        QCOMPARE(notices.count(), 0);
        QCOMPARE(e.editor.text(), QStringLiteral("int a;\n"));
        QTest::keyClicks(widget, QStringLiteral("xy"));
        QCOMPARE(calls(notices), (Calls{{true}}));
        widget->undo();
        widget->undo();
        QCOMPARE(calls(notices), (Calls{{true}, {false}}));

        e.editor.setText(QStringLiteral("int b;\n"));
        QCOMPARE(notices.count(), 2);
        QTest::keyClick(widget, Qt::Key_Z);
        QCOMPARE(notices.count(), 3);
    }

    void gotoFunctionBodyPutsTheCursorInTheBody_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("line");
        QTest::newRow("several lines") << "int a;\nvoid f(void)\n{\n    a = 1;\n    a = 2;\n}\n"
                                       << "f" << 4;
        QTest::newRow("one line") << "int a;\nvoid f(void) { a = 1; }\n"
                                  << "f" << 1;
        QTest::newRow("exact before prefix (changed)")
            << "void __cv_event_A_BC(void)\n{\n}\nvoid __cv_event_A_B(void)\n{\n}\n"
            << "__cv_event_A_B" << 4;
        // No function is named "start" exactly, so the first one whose name starts with it,
        // startX, is used.
        QTest::newRow("prefix as fallback") << "void startX(void)\n{\n}\nvoid startY(void)\n{\n}\n"
                                            << "start" << 1;
        QTest::newRow("definition before prototype (changed)")
            << "void f(void);\nint a;\nvoid f(void)\n{\n    a = 1;\n}\n"
            << "f" << 4;
        QTest::newRow("prototype only") << "int a;\nvoid f(void);\n"
                                        << "f" << 1;
        QTest::newRow("none") << "int a;\nvoid g(void)\n{\n}\n"
                              << "f" << -1;
        QTest::newRow("does not parse") << "}}}} ((( \""
                                        << "f" << -1;
    }

    // The cursor is put at (0, 2) first, so a failed search can be seen to leave it there.
    void gotoFunctionBodyPutsTheCursorInTheBody()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, line);
        Editor e;
        e.editor.setText(text);
        e.editor.editWidget()->setCursorPosition(0, 2);
        QSignalSpy messages(&e.editor, &CodeEditor::showMessage);
        e.editor.gotoFunctionBody(name);
        int atLine = -1;
        int atIndex = -1;
        e.editor.editWidget()->getCursorPosition(&atLine, &atIndex);
        if (line < 0) {
            // On failure the message names the function and comes with the value 3000.
            QCOMPARE(calls(messages), (Calls{{"Error find function: " + name, 3000}}));
            QCOMPARE(atLine, 0);
            QCOMPARE(atIndex, 2);
        } else {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(atLine, line);
            QCOMPARE(atIndex, 0);
        }
    }

    void errorOnLine12IsMarkedAndListed()
    {
        ProjectFolder folder;
        QVERIFY(folder.writeFlags(QStringLiteral("clang_complete.host")));
        Editor e;
        e.useProject(folder);
        e.editor.setText(fixture(QStringLiteral("error12.c")));
        e.editor.editWidget()->markerAdd(2, 20);
        QSignalSpy errors(&e.editor, &CodeEditor::showError);
        QSignalSpy vars(&e.editor, &CodeEditor::showVar);
        QVERIFY(e.editor.updateError());
        QCOMPARE(calls(errors),
                 (Calls{entry(0, 0, QString(), true),
                        entry(12, 15, "use of undeclared identifier 'undefinedThing'", true)}));
        // The variable entries carry the flag false, unlike the leading entry.
        QCOMPARE(calls(vars),
                 (Calls{entry(0, 0, QString(), true), entry(3, 1, "counter", false),
                        entry(5, 1, "sloGo", false), entry(10, 1, "__cv_timer_service", false)}));
        for (int line = 0; line < 14; ++line) {
            QCOMPARE(marked(e.editor.editWidget(), line), line == 11);
        }
    }

    void cleanSourcesGiveNoDiagnostics_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("handles");
        QTest::addColumn<QString>("source");
        // The generated task.h on the disk would stop the parse with #error:
        // the one in memory declares sloLater, used before its definition.
        QTest::newRow("slot prototypes in memory only") << "clang_complete.host"
                                                        << "extern int handle;"
                                                        << "slotfirst.c";
        // The header text has a syntax error, yet no diagnostic may come from it.
        QTest::newRow("a task.h diagnostic is ignored") << "clang_complete.host"
                                                        << "int broken = ;"
                                                        << "slotfirst.c";
        // The ARM flags file is used with a different source.
        QTest::newRow("ARM on newlib") << "clang_complete.arm"
                                       << "extern int handle;"
                                       << "board.c";
    }

    // headerText is the project's task.h text in memory. After the check, the file on disk must
    // still hold the #error text, so the check neither reads nor writes it.
    void cleanSourcesGiveNoDiagnostics()
    {
        QFETCH(QString, flags);
        QFETCH(QString, handles);
        QFETCH(QString, source);
        ProjectFolder folder;
        QVERIFY(folder.writeFlags(flags));
        folder.project.headerText = handles;
        Editor e;
        e.useProject(folder);
        e.editor.setText(fixture(source));
        QSignalSpy errors(&e.editor, &CodeEditor::showError);
        QVERIFY(e.editor.updateError());
        QCOMPARE(calls(errors), (Calls{entry(0, 0, QString(), true)}));
        QFile header(folder.taskHeaderPath());
        QVERIFY(header.open(QIODevice::ReadOnly));
        QCOMPARE(header.readAll(), folder.generatedHeader);
    }

    void checksWithoutFlagsOrWithRejectedFlags_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("includeFolders");
        QTest::addColumn<Calls>("messages");
        QTest::addColumn<Calls>("errors");
        QTest::addColumn<bool>("markKept");
        QTest::addColumn<bool>("result");
        // The read-back's default flags: the generated folder only, so the board's header
        // is missing, as it is for the read-back.
        QTest::newRow("no flags, no folders: the default flags")
            << QString() << QString() << Calls{}
            << Calls{entry(0, 0, QString(), true), entry(5, 10, "'board.h' file not found", true)}
            << false << true;
        // With include folders naming the fixture "inc" folder, board.h is found and no error
        // remains.
        QTest::newRow("include folders instead of the flags file")
            << QString() << QString(data + "inc") << Calls{} << Calls{entry(0, 0, QString(), true)}
            << false << true;
        // The flag -std=c99x is refused. The user gets a message, the error list gets only its
        // leading entry, and both update calls return false.
        QTest::newRow("flags libclang rejects (changed)")
            << "-std=c99x\n"
            << QString()
            << Calls{{"libclang could not parse the text with these compile flags.", 3000}}
            << Calls{entry(0, 0, QString(), true)} << false << false;
    }

    void checksWithoutFlagsOrWithRejectedFlags()
    {
        QFETCH(QString, flags);
        QFETCH(QString, includeFolders);
        QFETCH(Calls, messages);
        QFETCH(Calls, errors);
        QFETCH(bool, markKept);
        QFETCH(bool, result);
        ProjectFolder folder;
        // For the rows with no flags, no flags file exists at flagsPath at all.
        if (!flags.isEmpty()) {
            QFile file(folder.flagsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(flags.toUtf8());
        }
        Editor e;
        e.useProject(folder);
        e.editor.setIncludeFolders(includeFolders);
        e.editor.setText(fixture(QStringLiteral("board.c")));
        e.editor.editWidget()->markerAdd(1, 20);
        QSignalSpy messageSpy(&e.editor, &CodeEditor::showMessage);
        QSignalSpy errorSpy(&e.editor, &CodeEditor::showError);
        QCOMPARE(e.editor.updateError(), result);
        QCOMPARE(calls(messageSpy), messages);
        QCOMPARE(calls(errorSpy), errors);
        QCOMPARE(marked(e.editor.editWidget(), 1), markKept);
        // updateCompletion must succeed or fail exactly as updateError did with the same flags.
        QCOMPARE(e.editor.updateCompletion(), result);
    }

    void nonAsciiTextKeepsCharacterColumns()
    {
        ProjectFolder folder;
        QVERIFY(folder.writeFlags(QStringLiteral("clang_complete.host")));
        Editor e;
        e.useProject(folder);
        // The two letters before the error take two bytes each in UTF-8. The expected column 18
        // counts characters from 1 ("m" of "missing" is the 18th), where bytes would give 20.
        e.editor.setText(QStringLiteral("/* \u00e4\u00f6 */ int x = missing;\n"));
        QSignalSpy errors(&e.editor, &CodeEditor::showError);
        QVERIFY(e.editor.updateError());
        QCOMPARE(calls(errors),
                 (Calls{entry(0, 0, QString(), true),
                        entry(1, 18, "use of undeclared identifier 'missing'", true)}));
    }

    void completionAfterPrinOffersPrintf_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "    prin";
        QTest::newRow("umlaut before the caret") << "    /* \u00e4 */ prin";
    }

    void completionAfterPrinOffersPrintf()
    {
        QFETCH(QString, line);
        ProjectFolder folder;
        QVERIFY(folder.writeFlags(QStringLiteral("clang_complete.host")));
        Editor e;
        e.useProject(folder);
        const QString text = "#include <stdio.h>\nvoid f(void)\n{\n" + line + "\n}\n";
        e.editor.setText(text);
        e.editor.editWidget()->setCursorPosition(3, line.size());
        QSignalSpy vars(&e.editor, &CodeEditor::showVar);
        QVERIFY(e.editor.updateCompletion());
        // At least two variable entries are expected: the leading empty one and at least one found
        // name.
        QVERIFY(vars.count() >= 2);
        // The list asked at once shows when the words are ready.
        e.editor.varDef();
        QTRY_VERIFY_WITH_TIMEOUT(e.editor.editWidget()->isListActive(), 10000);
        QTest::keyClick(e.editor.editWidget(), Qt::Key_Return);
        // Return accepts "printf" in place of "prin"; only that word changes.
        QCOMPARE(e.editor.text(), QString(text).replace("prin\n", "printf\n"));
    }

    // Page 1 as the user sees it after Check Code and Ctrl+W, for a person
    // to look at: the error mark and an open completion list.
    void pictureOfTheEditorWithMarksAndList()
    {
        ProjectFolder folder;
        QVERIFY(folder.writeFlags(QStringLiteral("clang_complete.host")));
        Editor e;
        e.useProject(folder);
        e.editor.setText(fixture(QStringLiteral("picture.c")));
        QVERIFY(e.editor.updateError());
        e.editor.editWidget()->setCursorPosition(14, 8);
        QVERIFY(e.editor.updateCompletion());
        e.editor.varDef();
        QTRY_VERIFY_WITH_TIMEOUT(e.editor.editWidget()->isListActive(), 10000);
        QVERIFY(marked(e.editor.editWidget(), 13));

        QPixmap picture = e.window.grab();
        QPainter painter(&picture);
        // Popups such as the completion list are separate top-level windows that window.grab()
        // does not capture. Each visible one is painted at its position mapped into the window.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != &e.window && top->isVisible()) {
                painter.drawPixmap(e.window.mapFromGlobal(top->mapToGlobal(QPoint(0, 0))),
                                   top->grab());
            }
        }
        painter.end();
        QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
        // The picture is saved to a folder fixed at build time, created first if it is missing.
        QVERIFY(picture.save(QStringLiteral(CORVANE_PICTURES "/editor-page1.png")));
    }

    // No project is set: the function name and parameter names come from the editor text alone.
    void parseInterfaceReadsTheWholeText()
    {
        Editor e;
        e.editor.setText(QStringLiteral("void sloStart(int a)\n{\n}\n"));
        Interface target;
        QVERIFY(e.editor.parseInterface(target));
        QCOMPARE(target.funName, QStringLiteral("sloStart"));
        QCOMPARE(target.parameterNames, QStringList{"a"});
    }
};

QTEST_MAIN(TestCustomTextEdit)
#include "tst_customtextedit.moc"
