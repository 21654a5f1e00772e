#pragma once

#include "model/machine.h"
#include "trace/tasktracememory.h"
#include "trace/tracemessage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class TraceHost;

// Shows on the diagrams what the board's tasks report, for either session:
// the shown task's state and the transition its last event took are lit,
// traced values fill the watch tree and the trace log view, and the memory
// of every task lets the task selector replay a task's picture.
//
// Task ids are the codes of the tasks' nodes, state numbers count the
// task's live states and event numbers index its event names: the numbers
// the generated code sends.
//
// The two sessions differ only where the mode says: the watch tree's first
// column (the whole key, or the name alone), the texts of an unknown frame,
// and whether a target error ends the session.
class LiveTaskDisplay : public QObject
{
    Q_OBJECT

public:
    enum class Mode
    {
        Serial, // the serial trace session
        Debug   // the debug session's trace port
    };

    LiveTaskDisplay(Mode mode, TraceHost* host, QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    TaskTraceMemory& memory() { return m_memory; }

    // Sizes and fills the memory from the project's live task nodes.
    void resetMemory();
    // The machine whose selection the session lights and clears at its end.
    void setTracedMachine(Machine* machine);
    Machine* tracedMachine() const { return m_traced; }
    void clearTracedSelection();

    // The messages of one decoding call, in order; the canvas, the watch
    // tree and the log are refreshed once at the end. A message that ends the
    // session drops the ones after it; false then.
    bool handle(const QList<TraceMessage>& messages);
    // Replays a task's memory (id: its node's code).
    void taskInit(int id, bool clear);

    // The code of the shown task's node, -1 when there is none.
    int shownId() const;
    // A box open or waiting to open: further reports go to the log.
    bool boxPending() const { return m_boxQueued || m_boxOpen; }

signals:
    // A target error or assertion ended the serial session; the reason is
    // the text the box shows.
    void sessionEndRequested(const QString& reason);

private:
    void onState(uint id, uint state);
    void onStateEvent(uint id, uint event);
    void onTrace(uint id, const QString& name, const QString& value);
    void onTimelog(uint id, quint32 tick);
    bool onTargetError(const QString& file, const QString& line, bool assertion);
    void onUnknown();

    bool stateViewShown() const;
    Machine* shownMachine() const;
    void fillWatchTree(int id);
    void fillWaitingWatchTree();
    // A red line, each text at most once a second: a board in a loop must
    // not flood the log.
    void errorLine(const QString& text);
    void queueBox(const QString& text);
    void showBox();
    void refresh();
    // Trace lines of one decoding call go to the log together, as one write.
    void flushLines();

    Mode m_mode;
    TraceHost* m_host;
    TaskTraceMemory m_memory;
    QPointer<Machine> m_traced;
    bool m_repaint = false;
    QStringList m_lines;
    int m_watchId = -2; // the watch rows to show at the frame: -1 every task
    bool m_watchQueued = false;
    QHash<QString, qint64> m_errorShown;
    QElapsedTimer m_errorClock;
    QString m_boxText;
    QString m_endReason;
    // What the window shows, taken once for a decoding call's messages:
    // hundreds of messages a second would look it up each.
    struct Shown
    {
        bool stateView = false;
        Machine* machine = nullptr;
        int id = -1;
    };
    std::optional<Shown> m_shown;
    bool m_boxQueued = false;
    bool m_boxOpen = false;
};
