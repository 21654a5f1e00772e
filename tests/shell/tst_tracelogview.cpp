#include "shell/docks/tracelogview.h"

#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

namespace {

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

// Counts the paints of a widget and what they covered.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
    QRegion painted;
};

// What the window shows now, and what a fresh paint of the view gives.
bool screenIsFresh(TraceLogView& view)
{
    const QImage onScreen =
        view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return onScreen == painted;
}

// The colour of a row's ink: its pixel farthest from the background.
QColor inkOf(const QImage& image, const QRect& row, const QColor& background)
{
    QColor ink = background;
    int farthest = -1;
    for (int y = row.top(); y <= row.bottom() && y < image.height(); ++y) {
        for (int x = row.left(); x <= row.right() && x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = qAbs(pixel.red() - background.red()) +
                                 qAbs(pixel.green() - background.green()) +
                                 qAbs(pixel.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = pixel;
            }
        }
    }
    return ink;
}

QPoint middleOf(const QRect& rect, int x)
{
    return QPoint(x, rect.center().y());
}

} // namespace

class TstTraceLogView : public QObject
{
    Q_OBJECT

private slots:
    void linesKeepTheirLookAndOrder();
    void rowsFollowTheFont();
    void theLogKeepsItsNewestLines_data();
    void theLogKeepsItsNewestLines();
    void clearFromTheContextMenuEmptiesTheLog();
    void aFullLogFollowsItsEndWithoutPaintingItsBar();
    void aReaderScrolledUpKeepsHisPlace_data();
    void aReaderScrolledUpKeepsHisPlace();
    void keysAndWheelScroll_data();
    void keysAndWheelScroll();
    void theMouseSelectsAndTheSelectionIsCopied();
    void aWritePaintsOnlyItsRows_data();
    void aWritePaintsOnlyItsRows();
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
    view.log("after\r\nlast");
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
                                  {"after", grey, false},
                                  {"last", grey, false}};
    QCOMPARE(view.lineCount(), int(expected.size()));
    // The rows show each line in its colour.
    const QImage picture = view.viewport()->grab().toImage();
    const QColor background = view.viewport()->palette().color(QPalette::Base);
    for (int i = 0; i < expected.size(); ++i) {
        const Line& line = expected[i];
        QCOMPARE(view.lineText(i), line.text);
        const QTextCharFormat format = view.lineFormat(i);
        QCOMPARE(format.foreground().color(), line.colour);
        QCOMPARE(format.fontWeight() >= QFont::Bold, line.bold);
        const QColor ink = inkOf(picture, view.lineRect(i), background);
        QVERIFY2(qAbs(ink.red() - line.colour.red()) + qAbs(ink.green() - line.colour.green()) +
                         qAbs(ink.blue() - line.colour.blue()) <
                     40,
                 qPrintable(QString("row %1 painted %2").arg(i).arg(ink.name())));
    }
    QCOMPARE(view.toPlainText(), QString("a\nb\nfailed\n<b>1</b>&amp;\ndone\nafter\nlast"));
    // For a person to look at.
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    QVERIFY(view.grab().save(QStringLiteral(CORVANE_PICTURES "/tracelog.png")));
}

// Rows are as high as the font's lines, and a new font takes its new
// height; Ctrl and the wheel change the size as in any text view.
void TstTraceLogView::rowsFollowTheFont()
{
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log("first\nsecond");
    const qreal size = view.font().pointSizeF();
    const QPoint at(20, 20);
    QWheelEvent zoom(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &zoom);
    QCOMPARE(view.font().pointSizeF(), size + 2);
    QFont font = view.font();
    font.setPointSizeF(size * 2);
    view.setFont(font);
    QFont bold = font;
    bold.setBold(true);
    const int height = qMax(QFontMetrics(font).height(), QFontMetrics(bold).height());
    QVERIFY2(view.lineRect(0).height() >= height,
             qPrintable(QString::number(view.lineRect(0).height())));
    QVERIFY(view.lineRect(1).top() >= view.lineRect(0).bottom());
    QCOMPARE(view.lineAt(view.lineRect(1).center()), 1);
    QTRY_VERIFY(screenIsFresh(view));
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
    const int last = TraceLogView::KeptLines - 1;
    QCOMPARE(view.lineCount(), TraceLogView::KeptLines);
    QCOMPARE(view.lineText(0), QString::number(written - TraceLogView::KeptLines + 1));
    QCOMPARE(view.lineText(last - 1), QString::number(written - 1));
    QCOMPARE(view.lineText(last), QString("error"));
    QCOMPARE(view.lineFormat(last).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(view.lineFormat(last - 1).foreground().color(), QColor(160, 160, 164));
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
    QCOMPARE(view.lineCount(), 0);
    QCOMPARE(view.toPlainText(), QString());

    view.log("fresh");
    QCOMPARE(view.lineCount(), 1);
    QCOMPARE(view.lineText(0), QString("fresh"));
    QCOMPARE(view.lineFormat(0).foreground().color(), QColor(160, 160, 164));
    QTRY_VERIFY(screenIsFresh(view));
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
    const int last = view.lineCount() - 1;
    QCOMPARE(view.lineText(last), QString("20050"));
    QVERIFY(view.lineRect(last).top() >= 0);
    QVERIFY(view.lineRect(last).bottom() < view.viewport()->height());

    // Scrolled to the top, the bar paints its slider in its new place.
    bar->setValue(0);
    QTRY_VERIFY(barPaints.paints > 0);
}

void TstTraceLogView::aReaderScrolledUpKeepsHisPlace_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("top");
    QTest::newRow("lines come in below") << 500 << 100;
    // His lines stay while the oldest leave the log.
    QTest::newRow("a full log drops its oldest") << int(TraceLogView::KeptLines) << 5000;
}

// What a reader who scrolled up sees neither moves nor is painted again.
void TstTraceLogView::aReaderScrolledUpKeepsHisPlace()
{
    QFETCH(int, before);
    QFETCH(int, top);
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log(numbers(1, before).join('\n'));
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(top);
    QTest::qWait(50);
    const QPoint topRow = middleOf(view.lineRect(top), 10);
    QCOMPARE(view.lineText(view.lineAt(topRow)), QString::number(top + 1));
    const QImage seen = view.viewport()->grab().toImage();

    PaintCounter paints;
    view.viewport()->installEventFilter(&paints);
    for (int frame = 0; frame < 3; ++frame) {
        view.log(numbers(20001 + frame * 10, 20010 + frame * 10).join('\n'));
        QCoreApplication::processEvents();
    }
    QCOMPARE(paints.paints, 0);
    QCOMPARE(view.lineText(view.lineAt(topRow)), QString::number(top + 1));
    QCOMPARE(view.lineText(bar->value()), QString::number(top + 1));
    QVERIFY(view.viewport()->grab().toImage() == seen);
    QVERIFY(screenIsFresh(view));
}

void TstTraceLogView::keysAndWheelScroll_data()
{
    QTest::addColumn<int>("key"); // 0: the wheel a notch up
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("up") << int(Qt::Key_Up) << -1 << 0;
    QTest::newRow("down") << int(Qt::Key_Down) << 1 << 0;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << -1;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 1;
    QTest::newRow("home") << int(Qt::Key_Home) << -100000 << 0;
    QTest::newRow("end") << int(Qt::Key_End) << 100000 << 0;
    QTest::newRow("wheel") << 0 << -QApplication::wheelScrollLines() << 0;
}

// The view scrolls from the keyboard and the wheel; brought back to its end
// it follows the new lines again, elsewhere it stays.
void TstTraceLogView::keysAndWheelScroll()
{
    QFETCH(int, key);
    QFETCH(int, lines);
    QFETCH(int, pages);
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log(numbers(1, 500).join('\n'));
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(50);
    const int expected = qBound(0, 50 + lines + pages * bar->pageStep(), bar->maximum());
    if (key) {
        QTest::keyClick(&view, Qt::Key(key));
    } else {
        const QPoint at(20, 20);
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    }
    QCOMPARE(bar->value(), expected);
    const QString topLine = view.lineText(view.lineAt(middleOf(view.lineRect(expected), 10)));
    QCOMPARE(topLine, QString::number(expected + 1));

    view.log("new");
    if (key == Qt::Key_End) {
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(view.lineAt(middleOf(view.lineRect(500), 10)), 500);
    } else {
        QCOMPARE(bar->value(), expected);
    }
    QTRY_VERIFY(screenIsFresh(view));
}

// Drags, double and triple clicks select; Ctrl+C and the menu's Copy put
// the selection on the clipboard; lines leaving the log leave it too.
void TstTraceLogView::theMouseSelectsAndTheSelectionIsCopied()
{
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log("alpha beta\ngamma delta\nepsilon");
    QWidget* rows = view.viewport();
    const int right = rows->width() - 2;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();

    // From the start of the first line to the end of the second, and back.
    QTest::mousePress(rows, Qt::LeftButton, {}, middleOf(view.lineRect(0), 1));
    QTest::mouseMove(rows, middleOf(view.lineRect(1), right));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, middleOf(view.lineRect(1), right));
    QCOMPARE(view.selectedText(), QString("alpha beta\ngamma delta"));
    QTest::mousePress(rows, Qt::LeftButton, {}, middleOf(view.lineRect(2), right));
    QTest::mouseMove(rows, middleOf(view.lineRect(1), 1));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, middleOf(view.lineRect(1), 1));
    QCOMPARE(view.selectedText(), QString("gamma delta\nepsilon"));
    // Ctrl+C is the log's while it has the focus, not the window's.
    QAction windowCopy;
    windowCopy.setShortcut(QKeySequence::Copy);
    view.addAction(&windowCopy);
    QSignalSpy windowCopied(&windowCopy, &QAction::triggered);
    QApplication::setActiveWindow(&view);
    view.setFocus();
    QTRY_VERIFY(view.hasFocus());
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString("gamma delta\nepsilon"));
    QCOMPARE(windowCopied.count(), 0);
    QTRY_VERIFY(screenIsFresh(view));
    // For a person to look at.
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    QVERIFY(view.grab().save(QStringLiteral(CORVANE_PICTURES "/tracelog-selected.png")));

    // Shift and a click stretch the selection.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, middleOf(view.lineRect(0), 1));
    QCOMPARE(view.selectedText(), QString("alpha beta\ngamma delta\nepsilon"));
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, middleOf(view.lineRect(2), 1));
    QCOMPARE(view.selectedText(), QString("epsilon"));

    // A double click takes a word, a third click its line.
    const int inDelta = view.fontMetrics().horizontalAdvance("gamma de") + 2;
    QTest::mouseDClick(rows, Qt::LeftButton, {}, middleOf(view.lineRect(1), inDelta));
    QCOMPARE(view.selectedText(), QString("delta"));
    QTest::mousePress(rows, Qt::LeftButton, {}, middleOf(view.lineRect(1), inDelta));
    QTest::mouseRelease(rows, Qt::LeftButton, {}, middleOf(view.lineRect(1), inDelta));
    QCOMPARE(view.selectedText(), QString("gamma delta"));

    // The menu's Copy, then everything from the keyboard.
    clipboard->clear();
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        menu->close();
        for (QAction* action : actions) {
            if (action->text().startsWith("&Copy")) {
                QVERIFY(action->isEnabled());
                action->trigger();
            }
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            rows->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(rows, &event);
    QCOMPARE(clipboard->text(), QString("gamma delta"));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), view.toPlainText());

    // Selected lines that leave a full log leave the selection.
    view.log(numbers(1, TraceLogView::KeptLines - 3).join('\n'));
    QCOMPARE(view.selectedText(), QString("alpha beta\ngamma delta\nepsilon"));
    view.log("x\ny");
    QCOMPARE(view.lineText(0), QString("epsilon"));
    QCOMPARE(view.selectedText(), QString("epsilon"));
    view.log("z");
    QCOMPARE(view.selectedText(), QString());
    view.clear();
    QCOMPARE(view.selectedText(), QString());
}

void TstTraceLogView::aWritePaintsOnlyItsRows_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("perWrite");
    QTest::addColumn<int>("writesPerPaint"); // the lines, then an error line
    QTest::newRow("a line at a time below a short log") << 2 << 1 << 1;
    QTest::newRow("a line at a time, scrolling") << 30 << 1 << 1;
    QTest::newRow("frames, scrolling") << 30 << 7 << 1;
    QTest::newRow("frames and errors, scrolling") << 30 << 3 << 2;
    QTest::newRow("a line at a time, full log") << int(TraceLogView::KeptLines) << 1 << 1;
    QTest::newRow("frames, full log") << int(TraceLogView::KeptLines) << 7 << 1;
    QTest::newRow("frames and errors, full log") << int(TraceLogView::KeptLines) << 3 << 2;
}

// A write at the end moves the pixels shown and paints only the rows of its
// lines (and the part row at the bottom); what the window then shows must be
// what a fresh paint of the log gives.
void TstTraceLogView::aWritePaintsOnlyItsRows()
{
    QFETCH(int, before);
    QFETCH(int, perWrite);
    QFETCH(int, writesPerPaint);
    TraceLogView view;
    QVERIFY(shown(view, 300, 200));
    view.log(numbers(1, before).join('\n'));
    QTest::qWait(50);
    PaintCounter paints;
    view.viewport()->installEventFilter(&paints);
    const int rowHeight = view.lineRect(0).height();
    const int newRows = perWrite + writesPerPaint - 1;
    for (int write = 0; write < 4; ++write) {
        const int first = 20001 + write * perWrite;
        paints.painted = QRegion();
        view.log(numbers(first, first + perWrite - 1).join('\n'));
        if (writesPerPaint > 1)
            view.logError("error");
        QTest::qWait(30);
        QVERIFY(paints.painted.boundingRect().height() <= (newRows + 1) * rowHeight);
        QVERIFY(paints.painted.boundingRect().intersects(view.lineRect(view.lineCount() - 1)));
    }
    QVERIFY(paints.paints >= 4);
    QScrollBar* bar = view.verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(screenIsFresh(view));
}

QTEST_MAIN(TstTraceLogView)
#include "tst_tracelogview.moc"
