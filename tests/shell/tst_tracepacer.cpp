// The window's pacing of a trace session's changes: lines and lit marks reach
// the screen with the next frame, frames are at least 40 ms apart, and a
// frame paints on the canvas only where the marks went out and came in.

#include "answeringmessages.h"
#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/frame/tracepacer.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <memory>

namespace {

// The regions the canvas is asked to paint.
class PaintRecorder : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }

    QRegion painted;
};

} // namespace

class TestTracePacer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        setMessageHandler(&m_boxes);
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), shellTestServices());
        m_window.reset(m_control->newWindow());
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        m_control.reset();
        setMessageHandler(nullptr);
    }

    void linesReachTheLogWithTheFrameInOrder()
    {
        MainWindow& w = *m_window;
        TraceLogView* log = w.docks()->traceLog();
        w.traceLog(QStringLiteral("a"));
        w.traceLog(QStringLiteral("b"));
        QCOMPARE(log->toPlainText(), QString());
        QTRY_COMPARE(log->toPlainText(), QString("a\nb"));
        // A coloured line comes after the lines that wait.
        w.traceLog(QStringLiteral("c"));
        w.traceLogError(QStringLiteral("error"));
        QCOMPARE(log->toPlainText(), QString("a\nb\nc\nerror"));
        // The clearing drops the lines that wait too.
        w.traceLog(QStringLiteral("d"));
        w.traceLogClear();
        w.tracePacer()->paintNow();
        QCOMPARE(log->toPlainText(), QString());
        QVERIFY(log->updatesEnabled());
    }

    // Work asked for the frame runs with it, once, after the log's lines.
    void workWaitsForTheFrame()
    {
        MainWindow& w = *m_window;
        TraceLogView* log = w.docks()->traceLog();
        QStringList seen;
        w.traceLog(QStringLiteral("line"));
        w.traceAtFrame([&seen, log] { seen << log->toPlainText(); });
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE(seen, QStringList{"line"});
        QTest::qWait(2 * TracePacer::FrameMs);
        QCOMPARE(seen, QStringList{"line"});
    }

    void framesAreAtLeastAFrameApart()
    {
        MainWindow& w = *m_window;
        TracePacer* pacer = w.tracePacer();
        QTest::qWait(2 * TracePacer::FrameMs);
        const int before = pacer->frames();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 400) {
            w.traceLog(QStringLiteral("line"));
            w.traceRepaint();
            QTest::qWait(2);
        }
        const qint64 elapsed = clock.elapsed();
        QTest::qWait(2 * TracePacer::FrameMs);
        const int frames = pacer->frames() - before;
        QVERIFY(frames >= 1);
        // The first frame may come at once, each later one a frame's time after the last.
        QVERIFY2(frames <= 2 + elapsed / TracePacer::FrameMs, qPrintable(QString::number(frames)));
    }

    void canvasPaintsWhereTheMarksChanged()
    {
        MainWindow& w = *m_window;
        w.fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/codegen/live.zarn"));
        QVERIFY(w.project());
        Machine* task = w.project()->machineAt(0);
        QVERIFY(task && task->states.size() >= 2);
        w.setViewKind(ViewKind::States);
        w.project()->currentMachine = task;
        w.updateAll();
        DrawArea* canvas = w.canvasView()->drawArea();
        GState* first = task->states.at(0);
        GState* second = task->states.at(1);

        // The first frame knows no earlier marks and paints the canvas whole.
        first->selected = true;
        w.traceRepaint();
        w.tracePacer()->paintNow();
        QTest::qWait(2 * TracePacer::FrameMs);
        const QRect firstMarks = canvas->selectionMarksRect();
        QVERIFY(!firstMarks.isEmpty());

        PaintRecorder recorder;
        canvas->installEventFilter(&recorder);
        first->selected = false;
        second->selected = true;
        const QRect secondMarks = canvas->selectionMarksRect();
        QVERIFY(!secondMarks.isEmpty());
        w.traceRepaint();
        QTRY_VERIFY(!recorder.painted.isEmpty());
        const QRegion expected = (QRegion(firstMarks) + secondMarks) & canvas->rect();
        QCOMPARE(recorder.painted & expected, expected);
        QVERIFY((recorder.painted - expected).isEmpty());
        canvas->removeEventFilter(&recorder);
    }

private:
    AnsweringMessages m_boxes;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestTracePacer)
#include "tst_tracepacer.moc"
