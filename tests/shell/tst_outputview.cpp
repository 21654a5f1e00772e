/*
 * Tests OutputView: each kind of line (plain, error, important, command) must get its own colour
 * and weight, and the next plain line must go back to grey and normal weight. This must hold even
 * when the user's cursor was left inside a coloured line or the log was just cleared. Empty text
 * must change neither the document nor the cursor, a long log must scroll to its end, and the
 * context menu's Clear must empty it. The two helpers turn a kind number into the matching log
 * call and read back the format of the last character written, and the data-driven tests share
 * them.
 */
#include "shell/docks/outputview.h"

#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace {

// The colour and weight of the paragraph that holds the last line.
QTextCharFormat lastLineFormat(const OutputView& view)
{
    // charFormat() gives the format of the character just before the cursor, so placing the cursor
    // at the end of the last block reads the last character that was written.
    QTextCursor cursor(view.document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    return cursor.charFormat();
}

// A line of a kind: 0 plain, 1 error, 2 important, 3 command, 4 command as a word list.
void writeLine(OutputView& view, int kind, const QString& text)
{
    // The kind numbers are the ones used in the data rows and in the looks table below.
    switch (kind) {
    case 0:
        view.log(text);
        break;
    case 1:
        view.logError(text);
        break;
    case 2:
        view.logImportant(text);
        break;
    case 3:
        view.logCommand(text);
        break;
    default:
        // Kind 4 and any other value land here; splitting "make -j4 all" on spaces gives three
        // words, and the row for kind 4 expects them joined back with spaces after the same ">>>>
        // " prefix as kind 3.
        view.logCommand(text.split(' '));
        break;
    }
}

} // namespace

class TstOutputView : public QObject
{
    Q_OBJECT

private slots:
    void eachKindOfLineHasItsLookAndPutsTheCursorBack_data();
    void eachKindOfLineHasItsLookAndPutsTheCursorBack();
    void eachKindKeepsItsLookWhereverTheCursorWasLeft_data();
    void eachKindKeepsItsLookWhereverTheCursorWasLeft();
    void emptyTextChangesNothing();
    void newLinesScrollToTheEnd();
    void clearFromTheContextMenuEmptiesTheLog();
};

void TstOutputView::eachKindOfLineHasItsLookAndPutsTheCursorBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    // Grey (160, 160, 164) is also the colour a new view starts with, which the test checks before
    // writing anything.
    QTest::newRow("log") << 0 << "plain"
                         << "plain" << QColor(160, 160, 164) << false;
    QTest::newRow("error") << 1 << "failed"
                           << "failed" << QColor(255, 0, 0) << false;
    QTest::newRow("important") << 2 << "done"
                               << "done" << QColor(0, 255, 0) << true;
    QTest::newRow("command") << 3 << "make all"
                             << ">>>> make all" << QColor(Qt::black) << false;
    QTest::newRow("command list") << 4 << "make -j4 all"
                                  << ">>>> make -j4 all" << QColor(Qt::black) << false;
}

void TstOutputView::eachKindOfLineHasItsLookAndPutsTheCursorBack()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);

    OutputView view;
    // The starting colour is checked first, so the later check of textColor() compares against
    // what the view began with.
    QCOMPARE(view.textColor(), QColor(160, 160, 164));
    writeLine(view, kind, text);
    QCOMPARE(view.document()->lastBlock().text(), shown);
    const QTextCharFormat format = lastLineFormat(view);
    QCOMPARE(format.foreground().color(), colour);
    // Weights above Bold also count as bold, so only "at least bold" versus "lighter" is tested.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);

    // Whatever the line was, the next plain line is grey and normal again.
    view.log("after");
    QCOMPARE(view.document()->lastBlock().text(), QString("after"));
    QCOMPARE(lastLineFormat(view).foreground().color(), QColor(160, 160, 164));
    QVERIFY(lastLineFormat(view).fontWeight() < QFont::Bold);
    // The view's own text colour must be restored as well, not just the format of the written
    // line, or text added later would inherit the last line's colour.
    QCOMPARE(view.textColor(), QColor(160, 160, 164));
}

void TstOutputView::eachKindKeepsItsLookWhereverTheCursorWasLeft_data()
{
    // The kind of the line clicked into, as writeLine takes it.
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QColor>("clickedColour");
    QTest::addColumn<bool>("clear");
    // Each row places the cursor in a line of this kind, then writes every kind after it; the
    // Clear row also empties the log before writing.
    QTest::newRow("cursor in a red line") << 1 << QColor(255, 0, 0) << false;
    QTest::newRow("cursor in a red line, then Clear") << 1 << QColor(255, 0, 0) << true;
    QTest::newRow("cursor in a bold line") << 2 << QColor(0, 255, 0) << false;
}

void TstOutputView::eachKindKeepsItsLookWhereverTheCursorWasLeft()
{
    QFETCH(int, clicked);
    QFETCH(QColor, clickedColour);
    QFETCH(bool, clear);

    struct Look
    {
        const char* written;
        const char* shown;
        QColor colour;
        bool bold;
    };
    // The index is the kind; the loop below stops at 3, so the word-list form (kind 4) is not used
    // here.
    const Look looks[] = {{"plain", "plain", QColor(160, 160, 164), false},
                          {"failed", "failed", QColor(255, 0, 0), false},
                          {"done", "done", QColor(0, 255, 0), true},
                          {"make all", ">>>> make all", QColor(Qt::black), false}};
    // A fresh view for each kind, so each write starts from a cursor that was left in the coloured
    // line and not from an earlier write.
    for (int kind = 0; kind < 4; ++kind) {
        const QByteArray where = QByteArray("next line of kind ") + QByteArray::number(kind);
        OutputView view;
        // The view must be shown and exposed so that cursorRect maps to real viewport pixels and
        // the mouse click lands on the text.
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.log("first");
        writeLine(view, clicked, "Build finished.");
        view.log("last");

        // A click into the middle of the coloured line moves the cursor there.
        QTextCursor inside(view.document()->findBlockByNumber(1));
        // Block 1 is the coloured line, because "first" is block 0; three characters in puts the
        // cursor inside "Build finished." so the character before it carries that line's colour.
        inside.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(inside).center());
        // These checks confirm the click really moved the cursor into the coloured text, so the
        // write that follows starts from a coloured position.
        QCOMPARE(view.textCursor().block().blockNumber(), 1);
        QCOMPARE(view.textCursor().charFormat().foreground().color(), clickedColour);
        // Clearing empties the document but comes after the click, so it tests whether a coloured
        // cursor format survives the clear.
        if (clear)
            view.onClear();

        writeLine(view, kind, looks[kind].written);
        QVERIFY2(view.document()->lastBlock().text() == QLatin1String(looks[kind].shown),
                 where.constData());
        const QTextCharFormat format = lastLineFormat(view);
        // On failure, the message gives the kind, the colour name and the numeric weight that were
        // actually found.
        const QByteArray got = where + ": " + format.foreground().color().name().toLatin1() +
                               ", weight " + QByteArray::number(format.fontWeight());
        QVERIFY2(format.foreground().color() == looks[kind].colour, got.constData());
        QVERIFY2((format.fontWeight() >= QFont::Bold) == looks[kind].bold, got.constData());
    }
}

void TstOutputView::emptyTextChangesNothing()
{
    OutputView view;
    view.log("first");
    view.log("second");
    // A cursor built on the document starts at position 0, the start of the first line.
    QTextCursor start(view.document());
    view.setTextCursor(start);
    // The HTML snapshot captures both text and formats, so any stray block or format change would
    // show up.
    const QString before = view.toHtml();

    // Null strings for the three plain-text kinds; logCommand is not tried here.
    view.log(QString());
    view.logError(QString());
    view.logImportant(QString());
    QCOMPARE(view.toHtml(), before);
    // The cursor stays at 0: with empty text there is no jump to the end, unlike a real line,
    // which moves the cursor there in the scrolling test.
    QCOMPARE(view.textCursor().position(), 0);
    QCOMPARE(view.document()->blockCount(), 2);
}

void TstOutputView::newLinesScrollToTheEnd()
{
    OutputView view;
    // A height of 120 is small enough that 200 lines overflow it, which the check on maximum() > 0
    // then confirms.
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (int i = 0; i < 200; ++i)
        view.log(QString("line %1").arg(i));
    // Lets the pending layout and scroll bar updates run before the position is read.
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(view.textCursor().atEnd());
}

void TstOutputView::clearFromTheContextMenuEmptiesTheLog()
{
    OutputView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.log("one");
    view.logError("two");

    bool found = false;
    // The zero timer depends on being fired from the event loop that runs while the context menu
    // event is handled, when the popup is already active; a failing QVERIFY inside only leaves the
    // lambda, and the check of found afterwards then fails.
    QTimer::singleShot(0, [&found] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            if (action->text() == "Clear") {
                found = true;
                // The menu is closed before Clear is triggered, so no popup is still open while
                // the log is emptied.
                menu->close();
                action->trigger();
                return;
            }
        }
        // Reached only if no action is named "Clear"; the popup is closed so the event can return
        // and the test fails on found.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    QVERIFY(found);
    QVERIFY(view.document()->isEmpty());

    // After the clear, the first new line must fill the single empty block rather than leave a
    // blank line above it.
    view.log("fresh");
    QCOMPARE(view.document()->blockCount(), 1);
    QCOMPARE(view.document()->firstBlock().text(), QString("fresh"));
}

QTEST_MAIN(TstOutputView)
#include "tst_outputview.moc"
