// The Find dock in a real window: the editor search, the file-wide search
// through the event loop, and what a listed match opens.

#include "sourcefilesfixture.h"

#include "codegen/sourcegenerator.h"
#include "editor/codeeditwidget.h"
#include "editor/customtextedit.h"
#include "services/codeeditor.h"
#include "shell/docks/findpane.h"
#include "shell/frame/mainactions.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Returns null if the code editor's widget is not a QPlainTextEdit, and the tests below
// dereference the result without checking.
QPlainTextEdit* plainEdit(MainWindow& window)
{
    return qobject_cast<QPlainTextEdit*>(window.codeEditor()->editorWidget());
}

// Works through the form the way a user would: check the box, type the text, click Find. In these
// tests, checking cbCurrentFile asks for the search across the project's files, and leaving it
// unchecked searches only the editor text.
void find(MainWindow& window, const QString& text, bool allFiles)
{
    FindTextWidget* form = window.findPane()->form();
    form->cbCurrentFile->setChecked(allFiles);
    form->findTextInput->setText(text);
    QTest::mouseClick(form->findTextFind, Qt::LeftButton);
}

// Collects the result rows' texts in list order, so comparisons also check the order of the
// matches.
QStringList listed(MainWindow& window)
{
    QStringList lines;
    QListWidget* list = window.findPane()->form()->FindTextList;
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

const QByteArray boardList("Src/main.c\nSrc/domain.c\nInc/board.h\n");

void writeBoard(const QString& folder)
{
    writeBytes(folder + "/Src/cvmain.c", "int cnt;\nint main(void) { return cnt; }\n");
    writeBytes(folder + "/Src/domain.c", QByteArray("/* \xc3\xa4 */ int cnt2, cnt;\n"));
}

} // namespace

// QTest runs each private slot as a separate test case, and each one builds its own window through
// the fixture.
class TestFindPane : public QObject
{
    Q_OBJECT

private slots:
    void editorSearchIsLiteralAndWraps();
    void realEditorFindsAndPlacesTheCaret();
    void allFilesListsEveryMatch();
    void emptyFieldOnlyEmptiesTheList();
    void clickReadsTheTaskBackThenOpensTheFile();
    void clickWhileDebuggingShowsTheViewer();
    void twoWindowsSearchTheirOwnFolders();
    void newTextRestartsTheSearch();
    void unconnectedSlotsSearchTheEditor();
};

void TestFindPane::editorSearchIsLiteralAndWraps()
{
    SourceFilesWindow f;
    MainWindow& window = f.open(boardList);
    // The text is "axb Beta a.b beta", with "Beta" at offsets 4 to 7 and "a.b" at 9 to 11.
    window.codeEditor()->setText("axb Beta a.b beta");
    // The caret goes to the end, offset 17, so a forward search for "beta" has to wrap to the
    // start to find anything.
    QTextCursor end(plainEdit(window)->document());
    end.movePosition(QTextCursor::End);
    plainEdit(window)->setTextCursor(end);
    find(window, "beta", false);
    // Wrapped to the start, case-insensitive.
    QCOMPARE(plainEdit(window)->textCursor().selectedText(), QStringLiteral("Beta"));
    find(window, "a.b", false);
    // "a.b" starts at offset 9: a0 x1 b2 space3 B4 e5 t6 a7 space8 a9.
    QCOMPARE(plainEdit(window)->textCursor().selectionStart(), 9);
    // An editor search only moves the selection and leaves the result list empty.
    QVERIFY(listed(window).isEmpty());
}

void TestFindPane::realEditorFindsAndPlacesTheCaret()
{
    QWidget window;
    CustomTextEdit editor(&window);
    // The "ä" is a two-byte character in Scintilla's UTF-8 buffer, which the position checks below
    // depend on.
    editor.setText(QString::fromUtf8("ä Beta\nbeta"));
    QVERIFY(editor.findFirst("beta", false, false, false, true, true));
    QCOMPARE(editor.editWidget()->selectedText(), QStringLiteral("Beta"));
    QVERIFY(editor.findNext());
    int line = -1;
    int index = -1;
    editor.editWidget()->getSelection(&line, &index, &line, &index);
    QCOMPARE(line, 1);
    // Past "ä Beta": Scintilla counts the two bytes of "ä".
    editor.setAbsPosition(6);
    QCOMPARE(editor.editWidget()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 7L);
    // A position past the end is clamped to the document end: 7 bytes for "ä Beta", 1 for the
    // newline and 4 for "beta" make 12.
    editor.setAbsPosition(1000);
    QCOMPARE(editor.editWidget()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 12L);
}

void TestFindPane::allFilesListsEveryMatch()
{
    SourceFilesWindow f;
    writeBoard(f.folder());
    MainWindow& window = f.open(boardList);
    // With whole words on, "cnt2" in domain.c is not listed, which leaves three rows.
    window.findPane()->form()->cbWholeWords->setChecked(true);
    find(window, "cnt", true);
    // The file-wide search runs from the event loop, so it is still in progress right after the
    // click, and QTRY_VERIFY spins the loop until it ends.
    QVERIFY(window.findPane()->searching());
    QTRY_VERIFY(!window.findPane()->searching());
    QCOMPARE(listed(window),
             (QStringList{"in File Src/cvmain.c Found: cnt", "in File Src/cvmain.c Found: cnt",
                          "in File Src/domain.c Found: cnt"}));
    // Left for a person to look at.
    QWidget* pane = window.findPane()->form()->FindTextList->parentWidget();
    // mkpath creates the picture folder if it is missing, so that save() has somewhere to write.
    pane->resize(560, 210);
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    pane->grab().save(QStringLiteral(CORVANE_PICTURES "/findpane.png"));
    QListWidgetItem* last = window.findPane()->form()->FindTextList->item(2);
    // Each row carries the file's absolute path under Qt::UserRole.
    QCOMPARE(last->data(Qt::UserRole).toString(), f.folder() + "/Src/domain.c");
    QCOMPARE(last->data(Qt::UserRole + 1).toInt(), 21);
}

void TestFindPane::emptyFieldOnlyEmptiesTheList()
{
    SourceFilesWindow f;
    writeBoard(f.folder());
    MainWindow& window = f.open(boardList);
    find(window, "cnt", true);
    QTRY_VERIFY(!window.findPane()->searching());
    QVERIFY(!listed(window).isEmpty());
    // Searching with an empty field clears the old rows without starting a new search, so
    // searching() is already false without waiting.
    find(window, QString(), true);
    QVERIFY(!window.findPane()->searching());
    QVERIFY(listed(window).isEmpty());
}

void TestFindPane::clickReadsTheTaskBackThenOpensTheFile()
{
    SourceFilesWindow f;
    writeBoard(f.folder());
    MainWindow& window = f.open(boardList);
    Project* project = window.project();
    // Shows the generated code in the editor. The edit below replaces the whole document through a
    // QTextCursor so that it reaches the editor as a document change.
    window.actions()->codeViewAct->trigger();
    QString text = window.codeEditor()->text();
    text.replace("    ticks++;", "    ticks += 2;");
    QTextCursor cursor(plainEdit(window)->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);

    find(window, "cnt", true);
    QTRY_VERIFY(!window.findPane()->searching());
    QListWidget* list = window.findPane()->form()->FindTextList;
    // Whole words are off here, so the "cnt" inside "cnt2" also counts: two rows for cvmain.c and
    // two for domain.c.
    QCOMPARE(list->count(), 4);
    // The match after the "ä" in domain.c.
    QListWidgetItem* item = list->item(3);
    // Clicks the row's centre on the viewport so the list's own click handling runs, as a user's
    // click would.
    const QRect place = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());

    // Regenerating task 0 shows that the edited code was read back into the task before the file
    // opened.
    QVERIFY(
        SourceGenerator(project).machineCode(project->machineAt(0), true).contains("ticks += 2;"));
    QVERIFY(!project->codeMachine);
    QCOMPARE(window.codeEditor()->text(), QString::fromUtf8("/* ä */ int cnt2, cnt;\n"));
    QVERIFY(window.codeEditor()->isReadOnly());
    // The caret lands at character 21, the same offset the row carried in allFilesListsEveryMatch.
    QCOMPARE(plainEdit(window)->textCursor().position(), 21);
}

void TestFindPane::clickWhileDebuggingShowsTheViewer()
{
    SourceFilesWindow f;
    writeBoard(f.folder());
    MainWindow& window = f.open(boardList, true);
    // The window must be debugging before the click, since that is what sends the match to the
    // viewer.
    window.machineDebug();
    QVERIFY(window.debugRunning());
    // Marks line "2" of cvmain.c as the debugger's current line before the search runs.
    emit window.viewDebugger()->gdbMarkLine(f.folder() + "/Src/cvmain.c", "2", "0x0");
    find(window, "main", true);
    QTRY_VERIFY(!window.findPane()->searching());
    QCOMPARE(listed(window), QStringList{"in File Src/cvmain.c Found: main"});
    // Calls the slot directly with the only row rather than clicking on it.
    window.findPane()->textItemClicked(window.findPane()->form()->FindTextList->item(0));
    QCOMPARE(f.viewer()->shownFile, f.folder() + "/Src/cvmain.c");
    auto* page = qobject_cast<QPlainTextEdit*>(f.viewer()->viewerWidget());
    // Block 1 is the second line, where "main" sits in cvmain.c.
    QCOMPARE(page->textCursor().blockNumber(), 1);
    QVERIFY(page->isReadOnly());
    // The code editor stays empty: the match went to the viewer only.
    QCOMPARE(window.codeEditor()->text(), QString());
}

void TestFindPane::twoWindowsSearchTheirOwnFolders()
{
    SourceFilesWindow one;
    SourceFilesWindow two;
    writeBytes(one.folder() + "/a.c", "one\n");
    writeBytes(two.folder() + "/b.c", "one two\n");
    MainWindow& first = one.open("a.c\n");
    MainWindow& second = two.open("b.c\n");
    // Both searches are in progress at once. Each window has to list only its own folder's file,
    // though both files contain "one".
    find(first, "one", true);
    find(second, "one", true);
    QTRY_VERIFY(!first.findPane()->searching() && !second.findPane()->searching());
    QCOMPARE(listed(first), QStringList{"in File a.c Found: one"});
    QCOMPARE(listed(second), QStringList{"in File b.c Found: one"});
}

void TestFindPane::newTextRestartsTheSearch()
{
    SourceFilesWindow f;
    QByteArray list;
    // Enough text that the search takes several shots.
    const QByteArray content = QByteArray("old\n") + QByteArray(3 * 1024 * 1024, 'x') + "\nnew\n";
    // Three files of just over 3 MiB each, with "old" on the first line and "new" on the last.
    for (int i = 0; i < 3; ++i) {
        writeBytes(f.folder() + QStringLiteral("/f%1.c").arg(i), content);
        list += "f" + QByteArray::number(i) + ".c\n";
    }
    MainWindow& window = f.open(list);
    find(window, "old", true);
    // Stopping the timer and running one timeout by hand leaves the "old" search in progress, with
    // files still unread.
    window.findPane()->findTimer()->stop();
    window.findPane()->searchTimeout();
    QVERIFY(window.findPane()->searching());
    // A second Find with new text while the first search is running has to start over: the rows
    // below hold only "new" matches and none for "old".
    find(window, "new", true);
    QTRY_VERIFY_WITH_TIMEOUT(!window.findPane()->searching(), 20000);
    QCOMPARE(listed(window), (QStringList{"in File f0.c Found: new", "in File f1.c Found: new",
                                          "in File f2.c Found: new"}));
}

void TestFindPane::unconnectedSlotsSearchTheEditor()
{
    SourceFilesWindow f;
    MainWindow& window = f.open(boardList);
    window.codeEditor()->setText("one x one y one");
    FindPane* pane = window.findPane();
    pane->form()->findTextInput->setText("one");
    // These slots are called directly, without the buttons. In "one x one y one" the matches start
    // at 0, 6 and 12.
    pane->textFindNextClick();
    QCOMPARE(plainEdit(window)->textCursor().selectionStart(), 0);
    pane->textFindNextClick();
    QCOMPARE(plainEdit(window)->textCursor().selectionStart(), 6);
    // Searching backwards from the selection at 6 goes back to 0.
    pane->textFindPreClick();
    QCOMPARE(plainEdit(window)->textCursor().selectionStart(), 0);
    pane->form()->findTextInput->clear();
    // With the field cleared, the selection stays where it was.
    pane->textFindNextClick();
    QCOMPARE(plainEdit(window)->textCursor().selectionStart(), 0);
}

QTEST_MAIN(TestFindPane)
#include "tst_findpane.moc"
