#include "shell/docks/tracelogview.h"

#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

namespace {

QTextCharFormat lineFormat(const QTextBlock& block)
{
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    return cursor.charFormat();
}

QStringList numbers(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines << QString::number(i);
    return lines;
}

bool shown(TraceLogView& view, int width, int height)
{
    view.resize(width, height);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

} // namespace

class TstTraceLogView : public QObject
{
    Q_OBJECT

private slots:
    void linesKeepTheirLookAndOrder();
    void theLogKeepsItsNewestLines_data();
    void theLogKeepsItsNewestLines();
    void clearFromTheContextMenuEmptiesTheLog();
    void aFullLogFollowsItsEndWithoutPaintingItsBar();
    void aReaderScrolledUpKeepsHisPlace();
};

// Plain lines grey, errors red, important lines bold green, each for its
// own line only, in the order written; markup is shown as written.
void TstTraceLogView::linesKeepTheirLookAndOrder()
{
    TraceLogView view;
    QVERIFY(shown(view, 300, 160));
    view.log("a\nb");
    view.logError("failed");
    view.log("<b>1</b>&amp;");
    view.logImportant("done");
    view.log("after");
    view.log(QString());
    view.logError(QString());

    struct Line
    {
        QString text;
        QColor colour;
        bool bold;
    };
    const QColor grey(160, 160, 164);
    const QList<Line> expected = {{"a", grey, false},
                                  {"b", grey, false},
                                  {"failed", QColor(255, 0, 0), false},
                                  {"<b>1</b>&amp;", grey, false},
                                  {"done", QColor(0, 255, 0), true},
                                  {"after", grey, false}};
    QCOMPARE(view.document()->blockCount(), int(expected.size()));
    QTextBlock block = view.document()->firstBlock();
    for (const Line& line : expected) {
        QCOMPARE(block.text(), line.text);
        const QTextCharFormat format = lineFormat(block);
        QCOMPARE(format.foreground().color(), line.colour);
        QCOMPARE(format.fontWeight() >= QFont::Bold, line.bold);
        block = block.next();
    }
    // For a person to look at.
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    QVERIFY(view.grab().save(QStringLiteral(CORVANE_PICTURES "/tracelog.png")));
}

void TstTraceLogView::theLogKeepsItsNewestLines_data()
{
    QTest::addColumn<QList<int>>("writes"); // lines per write
    QTest::addColumn<int>("written");
    QTest::newRow("one line at a time past the cap") << QList<int>(10005, 1) << 10005;
    QTest::newRow("frames of many lines across the cap") << QList<int>{6000, 3999, 300, 2} << 10301;
    QTest::newRow("one write longer than the log") << QList<int>{12000} << 12000;
    QTest::newRow("a full log, then a write of the whole log") << QList<int>{10000, 10000} << 20000;
}

void TstTraceLogView::theLogKeepsItsNewestLines()
{
    QFETCH(QList<int>, writes);
    QFETCH(int, written);

    TraceLogView view;
    int next = 0;
    for (const int lines : writes) {
        view.log(numbers(next, next + lines - 1).join('\n'));
        next += lines;
    }
    QCOMPARE(next, written);
    // An error after a full log is kept, and the oldest line makes room.
    view.logError("error");
    QTextDocument* document = view.document();
    QCOMPARE(document->blockCount(), TraceLogView::KeptLines);
    QCOMPARE(document->firstBlock().text(), QString::number(written - TraceLogView::KeptLines + 1));
    QCOMPARE(document->lastBlock().previous().text(), QString::number(written - 1));
    QCOMPARE(document->lastBlock().text(), QString("error"));
    QCOMPARE(lineFormat(document->lastBlock()).foreground().color(), QColor(255, 0, 0));
}

void TstTraceLogView::clearFromTheContextMenuEmptiesTheLog()
{
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log("one");
    view.logError("two");

    QStringList offered;
    QTimer::singleShot(0, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* clear = nullptr;
        for (QAction* action : menu->actions()) {
            offered << action->text();
            if (action->text() == "Clear")
                clear = action;
        }
        menu->close();
        if (clear)
            clear->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    QVERIFY(offered.contains("Clear"));
    // Copying and selecting stay on offer.
    QVERIFY(!offered.filter(QRegularExpression("^&Copy")).isEmpty());
    QVERIFY(!offered.filter(QRegularExpression("^Select All")).isEmpty());
    QVERIFY(view.document()->isEmpty());

    view.log("fresh");
    QCOMPARE(view.document()->blockCount(), 1);
    QCOMPARE(view.document()->firstBlock().text(), QString("fresh"));
    QCOMPARE(lineFormat(view.document()->firstBlock()).foreground().color(), QColor(160, 160, 164));
}

// A full log at its end takes a frame's lines and drops as many: the lines
// in sight change, the scroll bar does not and is not painted again.
void TstTraceLogView::aFullLogFollowsItsEndWithoutPaintingItsBar()
{
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log(numbers(1, TraceLogView::KeptLines).join('\n'));
    QScrollBar* bar = view.verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->value(), bar->maximum());
    QTest::qWait(50);

    PaintCounter barPaints;
    PaintCounter linePaints;
    bar->installEventFilter(&barPaints);
    view.viewport()->installEventFilter(&linePaints);
    for (int frame = 0; frame < 5; ++frame) {
        view.log(numbers(20001 + frame * 10, 20010 + frame * 10).join('\n'));
        QCoreApplication::processEvents();
    }
    QVERIFY(linePaints.paints >= 5);
    QCOMPARE(barPaints.paints, 0);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(view.document()->lastBlock().text(), QString("20050"));
    QVERIFY(view.cursorRect(QTextCursor(view.document()->lastBlock())).bottom() <=
            view.viewport()->height());

    // Scrolled to the top, the bar paints its slider in its new place.
    bar->setValue(0);
    QTRY_VERIFY(barPaints.paints > 0);
}

void TstTraceLogView::aReaderScrolledUpKeepsHisPlace()
{
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log(numbers(1, 500).join('\n'));
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(100);
    view.log(numbers(501, 600).join('\n'));
    QCOMPARE(bar->value(), 100);
    QCOMPARE(view.cursorForPosition(QPoint(0, 0)).block().text(), QString("101"));
}

QTEST_MAIN(TstTraceLogView)
#include "tst_tracelogview.moc"
