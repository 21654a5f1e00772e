#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

// What a live display remembers of each task, indexed by task id (the code
// of the task's node): the last state and event reported, the trace lines
// since the session started, and the last value of every traced variable,
// keyed "id-name" in key order. Pure data: no widget, no model.
//
// The trace lines pad each name to the longest name seen so far. That width
// is kept once per kind of display for the whole run of the program.
class TaskTraceMemory
{
public:
    enum class Kind
    {
        Serial, // the serial trace session's display
        Debug   // the debug session's display
    };

    // Lines kept per task: a board tracing at full rate would otherwise
    // fill memory within the hour.
    static constexpr int MaxLinesPerTask = 10000;

    struct Task
    {
        int code = 0;
        bool traced = true; // its traces are generated
    };

    explicit TaskTraceMemory(Kind kind);
    Kind kind() const { return m_kind; }

    // Sizes the memory by the highest code + 1, forgets everything, and
    // starts each task's lines with "Var trace disabled." when untraced. An
    // empty list leaves the memory as it was.
    void reset(const QList<Task>& tasks);
    int size() const { return m_lastState.size(); }

    void recordState(uint id, uint state);
    void recordEvent(uint id, uint event);
    int lastState(int id) const;
    int lastEvent(int id) const;

    // Widens the name width, builds the time-stamped line and, for a known
    // id, keeps it and the variable's value. Returns the line.
    QString traceLine(uint id, const QString& name, const QString& value);
    QStringList lines(int id) const;

    // The watch entries of one task (id >= 0) or of every task (id < 0), in
    // key order, as (key, value).
    QList<QPair<QString, QString>> watchRows(int id) const;

    // The clock of the time stamps; the local time unless a test sets one.
    void setClock(std::function<QTime()> clock);

    static int nameWidth(Kind kind);
    // Widens the kind's name width for a name seen while no line is kept.
    static void noteName(Kind kind, const QString& name);
    // Tests start from width 0.
    static void resetNameWidths();

private:
    // The local clock's stamp holds until its second is over: a board
    // tracing at full rate writes hundreds of lines a second, and reading
    // and formatting the local time for each was a large part of a line.
    QString stamp();

    Kind m_kind;
    QList<int> m_lastState;
    QList<int> m_lastEvent;
    QList<QStringList> m_lastTrace;
    QMap<QString, QString> m_watchValues;
    std::function<QTime()> m_clock;
    bool m_localClock = true;
    QString m_stamp;
    QElapsedTimer m_stampAge;
    qint64 m_stampLeftNs = 0;
};
