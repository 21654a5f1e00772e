// The window's pacing of a trace session's changes: lines and lit marks reach
// the screen with the next frame, frames are at least 40 ms apart, and a
// frame paints on the canvas only where the marks went out and came in.

#include "answeringmessages.h"
#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "model/gstate.h"
#include "model/gtransition.h"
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
#include <QHash>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <functional>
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

    // A read of the board comes first in its frame: what it writes is in the
    // log when the frame's other work runs. While reads ask again their frames
    // are ReadFrameMs apart, and the last leaves no frame behind.
    void readsLeadTheirFrames()
    {
        MainWindow& w = *m_window;
        TracePacer* pacer = w.tracePacer();
        TraceLogView* log = w.docks()->traceLog();
        QTest::qWait(2 * TracePacer::FrameMs);
        const int before = pacer->frames();
        QElapsedTimer clock;
        clock.start();
        QList<qint64> readAt;
        QStringList seen;
        std::function<void()> read = [&] {
            readAt << clock.elapsed();
            w.traceLog(QString::number(readAt.size()));
            w.traceAtFrame([&seen, log] { seen << log->toPlainText().section('\n', -1); });
            if (readAt.size() < 4) {
                w.traceReadAtFrame(read);
            }
        };
        w.traceReadAtFrame(read);
        QTRY_COMPARE(readAt.size(), 4);
        QTest::qWait(3 * TracePacer::ReadFrameMs);
        QCOMPARE(seen, (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(pacer->frames() - before, 4);
        for (int i = 1; i < readAt.size(); ++i) {
            QVERIFY2(readAt.at(i) - readAt.at(i - 1) >= TracePacer::ReadFrameMs - 1,
                     qPrintable(QString::number(readAt.at(i) - readAt.at(i - 1))));
        }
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

    // What is lit before and after a frame, as "s0 s1" (states by index) and
    // "t01" (the transition from state 0 to state 1): the frame paints
    // exactly the marks that went out or came in, nothing when none did.
    void canvasPaintsWhereTheMarksChanged_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("painted");
        QTest::newRow("lit state moves") << "s0"
                                         << "s1"
                                         << "s0 s1";
        QTest::newRow("state and transition move") << "s0 t10"
                                                   << "s1 t01"
                                                   << "s0 t10 s1 t01";
        QTest::newRow("taken transition changes") << "s0 t10"
                                                  << "s0 t01"
                                                  << "t10 t01";
        QTest::newRow("a mark comes in") << "s0"
                                         << "s0 t01"
                                         << "t01";
        QTest::newRow("the same marks lit again") << "s0 t01"
                                                  << "s0 t01"
                                                  << "";
    }

    void canvasPaintsWhereTheMarksChanged()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, painted);
        MainWindow& w = *m_window;
        w.fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/codegen/live.zarn"));
        QVERIFY(w.project());
        Machine* task = w.project()->machineAt(0);
        QVERIFY(task && task->states.size() >= 2);
        w.setViewKind(ViewKind::States);
        w.project()->currentMachine = task;
        w.updateAll();
        DrawArea* canvas = w.canvasView()->drawArea();
        const auto transition = [task](int from, int to) -> GTransition* {
            for (GTransition* t : task->states.at(from)->outgoing) {
                if (t && !t->deleted && t->endState() == task->states.at(to)) {
                    return t;
                }
            }
            return nullptr;
        };
        const QHash<QString, GObject*> objects{{"s0", task->states.at(0)},
                                               {"s1", task->states.at(1)},
                                               {"t01", transition(0, 1)},
                                               {"t10", transition(1, 0)}};
        QVERIFY(!objects.values().contains(nullptr));
        const auto light = [&](const QString& lit) {
            for (GObject* object : objects) {
                object->selected = false;
            }
            for (const QString& name : lit.split(' ', Qt::SkipEmptyParts)) {
                objects.value(name)->selected = true;
            }
        };
        // Each mark's pixels, lit on its own.
        QRegion expected;
        for (const QString& name : painted.split(' ', Qt::SkipEmptyParts)) {
            light(name);
            expected += canvas->selectionMarksRect();
        }
        expected &= canvas->rect();

        // The first frame knows no earlier marks and paints the canvas whole.
        light(before);
        w.traceRepaint();
        w.tracePacer()->paintNow();
        QTest::qWait(2 * TracePacer::FrameMs);

        PaintRecorder recorder;
        canvas->installEventFilter(&recorder);
        light(after);
        w.traceRepaint();
        if (expected.isEmpty()) {
            QTest::qWait(3 * TracePacer::FrameMs);
            QVERIFY(recorder.painted.isEmpty());
        } else {
            QTRY_VERIFY(!recorder.painted.isEmpty());
            QCOMPARE(recorder.painted & expected, expected);
            QVERIFY((recorder.painted - expected).isEmpty());
        }
        canvas->removeEventFilter(&recorder);
    }

private:
    AnsweringMessages m_boxes;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestTracePacer)
#include "tst_tracepacer.moc"
