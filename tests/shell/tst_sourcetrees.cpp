// The "Source Files" and "View Source Files" trees in a real window: what they
// list, and what a click opens in the editor or the viewer.

#include "sourcefilesfixture.h"

#include "codegen/sourcegenerator.h"
#include "services/codeeditor.h"
#include "shell/docks/mytreewidget.h"
#include "shell/docks/outputview.h"
#include "shell/docks/sourcetrees.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

namespace {

// One line per item, indented two spaces per depth: text, UserRole and UserRole+1 joined by "|",
// plus "|closed" for a collapsed item with children. For example "  task.h|Inc|task.h" is a child
// at depth 1 whose UserRole is "Inc".
void dump(QTreeWidgetItem* item, int depth, QStringList& lines)
{
    lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0) + QLatin1Char('|') +
                 item->data(0, Qt::UserRole).toString() + QLatin1Char('|') +
                 item->data(0, Qt::UserRole + 1).toString() +
                 (item->childCount() && !item->isExpanded() ? QStringLiteral("|closed")
                                                            : QString());
    // Pre-order recursion, so lines follow the order the tree shows.
    for (int i = 0; i < item->childCount(); ++i) {
        dump(item->child(i), depth + 1, lines);
    }
}

QStringList dump(QTreeWidget* tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        dump(tree->topLevelItem(i), 0, lines);
    }
    return lines;
}

QTreeWidgetItem* itemAt(QTreeWidget* tree, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QTreeWidgetItem* item = nullptr;
    // A task's name may hold "/": the last part is whatever follows the folder.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // Should several top-level items share the text, the last one wins.
        if (tree->topLevelItem(i)->text(0) == parts.first()) {
            item = tree->topLevelItem(i);
        }
    }
    // For "corvane/m1.c -a/b" the rest is "m1.c -a/b", slash included; for "corvane" alone it is
    // empty and the folder itself is returned.
    QString rest = path.mid(parts.first().size() + 1);
    while (item && !rest.isEmpty()) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount(); ++i) {
            const QString text = item->child(i)->text(0);
            // A child matches the whole rest or a prefix followed by "/"; after an exact match mid
            // past the end gives an empty rest and the loop ends.
            if (rest == text || rest.startsWith(text + QLatin1Char('/'))) {
                next = item->child(i);
                rest = rest.mid(text.size() + 1);
                break;
            }
        }
        // No matching child leaves next null, so an unknown path gives nullptr.
        item = next;
    }
    return item;
}

// "../x.c" points outside the project folder; the tree drops it and reports it in the output view.
const QByteArray boardList("Src/main.c\nSrc/domain.c\nInc/task.h\n../x.c\n");

} // namespace

class TestSourceTrees : public QObject
{
    Q_OBJECT

private slots:
    void treesListBoardAndGeneratedSources();
    void missingListStillListsGeneratedSources();
    void clicksOpenInTheEditor_data();
    void clicksOpenInTheEditor();
    void clickingATaskReadsTheEditedOneBack();
    void canvasShownClicksAreInert();
    void viewTreeOpensTheGeneratedFile();
};

void TestSourceTrees::treesListBoardAndGeneratedSources()
{
    SourceFilesWindow f;
    MainWindow& window = f.open(boardList);
    // The trees are checked after the code view is switched on.
    window.actions()->codeViewAct->trigger();
    const QStringList common{
        "Inc||Inc",
        "  task.h|Inc|task.h",
        "Src||Src",
        "  cvmain.c|Src|cvmain.c",
        "  domain.c|Src|domain.c",
        "corvane||corvane",
        "  globaltype.h|corvane|globaltype.h",
        "  m0.c -Blinker|corvane|m0.c -Blinker",
        "  m1.c -a/b|corvane|m1.c -a/b",
    };
    // Beyond the common entries the edit tree lists only task.h under corvane, while the view tree
    // lists task.c as well.
    QStringList edit = common;
    edit << "  task.h|corvane|task.h";
    QStringList read = common;
    read << "  task.c|corvane|task.c"
         << "  task.h|corvane|task.h";
    QCOMPARE(dump(window.docks()->sourceFilesTree()), edit);
    QCOMPARE(dump(window.docks()->viewSourceFilesTree()), read);
    QVERIFY(window.outputView()->toPlainText().contains(
        "Source list entry outside the project folder left out: ../x.c"));
}

void TestSourceTrees::missingListStillListsGeneratedSources()
{
    SourceFilesWindow f;
    // With an empty source list the status bar reports the failure and only the generated corvane
    // folder is listed.
    MainWindow& window = f.open(QByteArray());
    window.actions()->codeViewAct->trigger();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("load source file failure."));
    QCOMPARE(dump(window.docks()->sourceFilesTree()),
             (QStringList{"corvane||corvane", "  globaltype.h|corvane|globaltype.h",
                          "  m0.c -Blinker|corvane|m0.c -Blinker", "  m1.c -a/b|corvane|m1.c -a/b",
                          "  task.h|corvane|task.h"}));
}

void TestSourceTrees::clicksOpenInTheEditor_data()
{
    QTest::addColumn<QString>("path");
    // "task" the task's source, "zarn" the global types, "header" task.h,
    // "file" the file's text, "missing", "failure", "folder" nothing at all.
    QTest::addColumn<QString>("opens");
    QTest::newRow("task") << "corvane/m0.c -Blinker"
                          << "task";
    QTest::newRow("task named with a slash") << "corvane/m1.c -a/b"
                                             << "task";
    QTest::newRow("task.h") << "corvane/task.h"
                            << "header";
    QTest::newRow("globaltype.h") << "corvane/globaltype.h"
                                  << "zarn";
    QTest::newRow("board file") << "Src/domain.c"
                                << "file";
    // Changed by decision: task.h outside the generated folder is a file.
    QTest::newRow("board task.h") << "Inc/task.h"
                                  << "file";
    QTest::newRow("missing") << "Src/cvmain.c"
                             << "missing";
    // Src/out.c is made a symlink to a file beside the temporary folder, so opening it must fail.
    QTest::newRow("link outside") << "Src/out.c"
                                  << "failure";
    // Changed by decision: a folder only opens or closes.
    QTest::newRow("folder") << "corvane"
                            << "folder";
}

void TestSourceTrees::clicksOpenInTheEditor()
{
    QFETCH(QString, path);
    QFETCH(QString, opens);
    SourceFilesWindow f;
    writeBytes(f.folder() + "/Src/domain.c", "int domain;\n");
    writeBytes(f.folder() + "/Inc/task.h", "/* board task.h */\n");
    writeBytes(f.dir->path() + "/../h29-outside.c", "secret\n");
    QFile::link(QFileInfo(f.dir->path() + "/../h29-outside.c").canonicalFilePath(),
                f.folder() + "/Src/out.c");
    MainWindow& window = f.open(boardList + "Src/out.c\n");
    Project* project = window.project();
    window.actions()->codeViewAct->trigger();
    // Start from another task's source.
    project->currentMachine = project->machineAt(1);
    project->codeMachine = project->machineAt(1);
    CodeEditor* editor = window.codeEditor();
    editor->setText("before");
    QTreeWidgetItem* item = itemAt(window.docks()->sourceFilesTree(), path);
    QVERIFY(item);
    // Kept so the folder row can check that the click flipped the expansion.
    const bool expanded = item->isExpanded();
    // Called directly with column 0, as a click on the item would call it.
    window.sourceTrees()->fileEditTreeChanged(item, 0);

    const QString full = f.folder() + "/" + path;
    if (opens == "task") {
        // codeFiles maps an item's text to its task, so the item opened must be that task's
        // source, editable.
        Machine* task = project->codeFiles.value(item->text(0));
        QVERIFY(task);
        QCOMPARE(project->currentMachine, task);
        QCOMPARE(project->codeMachine, task);
        QCOMPARE(editor->text(), SourceGenerator(project).machineCode(task, true));
        QVERIFY(!editor->isReadOnly());
    } else if (opens == "zarn") {
        QCOMPARE(project->codeMachine, project->zarnMachine);
        QCOMPARE(editor->text(), project->zarnMachine->block);
        QVERIFY(!editor->isReadOnly());
    } else if (opens == "header") {
        // task.h opens read-only with no code machine; its text has an include guard.
        QVERIFY(!project->codeMachine);
        QVERIFY(editor->text().contains("#ifndef"));
        QVERIFY(editor->isReadOnly());
    } else if (opens == "folder") {
        QCOMPARE(item->isExpanded(), !expanded);
        QCOMPARE(editor->text(), QStringLiteral("before"));
        QCOMPARE(project->codeMachine, project->machineAt(1));
    } else {
        QVERIFY(!project->codeMachine);
        QVERIFY(editor->isReadOnly());
        QCOMPARE(project->currentMachine, project->machineAt(1));
        if (opens == "file") {
            QFile file(full);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(editor->text(), QString::fromUtf8(file.readAll()));
        } else {
            QCOMPARE(editor->text(), QString());
            QCOMPARE(window.statusBar()->currentMessage(),
                     (opens == "missing" ? QStringLiteral("file %1 not exist")
                                         : QStringLiteral("open file %1 failure"))
                         .arg(full));
        }
    }
    QFile::remove(f.dir->path() + "/../h29-outside.c");
}

void TestSourceTrees::clickingATaskReadsTheEditedOneBack()
{
    SourceFilesWindow f;
    MainWindow& window = f.open(boardList);
    Project* project = window.project();
    window.actions()->codeViewAct->trigger();
    // The code view opens on machine 0's source.
    QCOMPARE(project->codeMachine, project->machineAt(0));
    QString text = window.codeEditor()->text();
    QVERIFY(text.contains("    ticks++;"));
    text.replace("    ticks++;", "    ticks += 2;");
    auto* edit = qobject_cast<QPlainTextEdit*>(window.codeEditor()->editorWidget());
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    QVERIFY(project->codeEdited);

    // Clicking another task first reads the edited text back into machine 0, so its generated code
    // holds "ticks += 2;" while machine 1 becomes current.
    window.sourceTrees()->fileEditTreeChanged(
        itemAt(window.docks()->sourceFilesTree(), "corvane/m1.c -a/b"), 0);
    QVERIFY(
        SourceGenerator(project).machineCode(project->machineAt(0), true).contains("ticks += 2;"));
    QCOMPARE(project->currentMachine, project->machineAt(1));
}

void TestSourceTrees::canvasShownClicksAreInert()
{
    SourceFilesWindow f;
    MainWindow& window = f.open(boardList, true);
    // Toggled twice, the code view is closed again; then a tree click must change neither the
    // editor text nor the current machine.
    window.actions()->codeViewAct->trigger();
    window.actions()->codeViewAct->trigger();
    QVERIFY(!window.codeViewShown());
    window.codeEditor()->setText("kept");
    window.sourceTrees()->fileEditTreeChanged(
        itemAt(window.docks()->sourceFilesTree(), "corvane/task.h"), 0);
    QCOMPARE(window.codeEditor()->text(), QStringLiteral("kept"));
    QCOMPARE(window.project()->currentMachine, window.project()->machineAt(0));
}

void TestSourceTrees::viewTreeOpensTheGeneratedFile()
{
    SourceFilesWindow f;
    MainWindow& window = f.open(boardList + "Src/com1.c\n", true);
    // The debugger must be running for gdbMarkLine to mark a line in the viewer.
    window.machineDebug();
    QVERIFY(window.debugRunning());
    window.actions()->codeViewAct->trigger();
    QVERIFY(window.codeViewShown());
    writeBytes(f.folder() + "/corvane/m0.c", "int m0;\nint stop;\n");
    const QString generated = f.folder() + "/corvane/m0.c";
    // Line "2" of the generated m0.c is marked; the viewer puts its cursor on zero-based block 1.
    emit window.viewDebugger()->gdbMarkLine(generated, "2", "0x0");
    // Changed by decision: only a task's item is narrowed to its m<code>.c.
    writeBytes(f.folder() + "/Src/com1.c", "int com1;\n");
    writeBytes(f.folder() + "/Src/m1.c", "int m1;\n");

    window.sourceTrees()->fileReadTreeChanged(
        itemAt(window.docks()->viewSourceFilesTree(), "corvane/m0.c -Blinker"), 0);
    // The task's item opens the generated file the mark was set in, read-only, on the marked line.
    QCOMPARE(f.viewer()->shownFile, generated);
    auto* page = qobject_cast<QPlainTextEdit*>(f.viewer()->viewerWidget());
    QCOMPARE(page->toPlainText(), QStringLiteral("int m0;\nint stop;\n"));
    QCOMPARE(page->textCursor().blockNumber(), 1);
    QVERIFY(page->isReadOnly());

    window.sourceTrees()->fileReadTreeChanged(
        itemAt(window.docks()->viewSourceFilesTree(), "Src/com1.c"), 0);
    QCOMPARE(f.viewer()->shownFile, f.folder() + "/Src/com1.c");
    // com1.c has no mark, so its cursor stays on block 0.
    QCOMPARE(page->textCursor().blockNumber(), 0);

    window.sourceTrees()->fileReadTreeChanged(
        itemAt(window.docks()->viewSourceFilesTree(), "Src/cvmain.c"), 0);
    // A missing file keeps the previous file shown and sets a status message.
    QCOMPARE(f.viewer()->shownFile, f.folder() + "/Src/com1.c");
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("file %1 not exist").arg(f.folder() + "/Src/cvmain.c"));
}

QTEST_MAIN(TestSourceTrees)
#include "tst_sourcetrees.moc"
