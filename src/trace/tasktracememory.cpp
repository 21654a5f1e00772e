/*
 * Keeps per-task display data in lists sized by reset() and indexed by task code, and builds
 * time-stamped, padded trace lines. Every call with an id outside the lists is ignored or answered
 * with -1 or empty, so reset() must come first. The name width is a function-level static per
 * Kind, so every instance of the same kind widens the same value. Time stamps come from a clock
 * function; only the local clock's stamp is cached for the rest of its second.
 */
#include "trace/tasktracememory.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// One width per Kind, shared by every instance for the whole run; only resetNameWidths() sets it
// back to 0.
int& widthOf(TaskTraceMemory::Kind kind)
{
    static int serialWidth = 0;
    static int debugWidth = 0;
    return kind == TaskTraceMemory::Kind::Serial ? serialWidth : debugWidth;
}
} // namespace

TaskTraceMemory::TaskTraceMemory(Kind kind)
    : m_kind(kind), m_clock([] { return QTime::currentTime(); })
{
}

void TaskTraceMemory::reset(const QList<Task>& tasks)
{
    if (tasks.isEmpty()) {
        // A list with no task leaves the old sizes and contents in place.
        return;
    }
    int highest = 0;
    for (const Task& task : tasks) {
        highest = std::max(highest, task.code);
    }
    // Codes {0, 3} give size 4: ids 1 and 2 get slots too, with state and event -1 and no lines.
    const int size = highest + 1;
    m_lastState = QList<int>(size, -1);
    m_lastEvent = QList<int>(size, -1);
    m_lastTrace = QList<QStringList>(size);
    m_watchValues.clear();
    for (const Task& task : tasks) {
        // A negative code has no slot; it only counted towards the highest code, which starts at
        // 0.
        if (task.code >= 0 && !task.traced) {
            m_lastTrace[task.code] =
                QStringList{QCoreApplication::translate("Simulator", "Var trace disabled.")};
        }
    }
}

void TaskTraceMemory::recordState(uint id, uint state)
{
    // The uint comparison also rejects ids too large for an int.
    if (id < uint(m_lastState.size())) {
        m_lastState[int(id)] = int(state);
    }
}

void TaskTraceMemory::recordEvent(uint id, uint event)
{
    if (id < uint(m_lastEvent.size())) {
        m_lastEvent[int(id)] = int(event);
    }
}

int TaskTraceMemory::lastState(int id) const
{
    return id >= 0 && id < m_lastState.size() ? m_lastState.at(id) : -1;
}

int TaskTraceMemory::lastEvent(int id) const
{
    return id >= 0 && id < m_lastEvent.size() ? m_lastEvent.at(id) : -1;
}

QString TaskTraceMemory::traceLine(uint id, const QString& name, const QString& value)
{
    noteName(m_kind, name);
    const int width = widthOf(m_kind);
    const QString time = stamp();
    // Hundreds of lines a second: each is built in one piece.
    QString line;
    // The 6 covers "[", "] " and " = "; the pad is covered by the max of the width and the name's
    // length.
    line.reserve(time.size() + std::max(width, int(name.size())) + value.size() + 6);
    line += QLatin1Char('[');
    line += time;
    line += QLatin1String("] ");
    line += name;
    if (name.size() < width) {
        // Pads to the kind's width: name "x" with width 5 gets 4 spaces before " = ".
        line.resize(line.size() + width - name.size(), QLatin1Char(' '));
    }
    line += QLatin1String(" = ");
    line += value;
    if (id < uint(m_lastTrace.size())) {
        QStringList& lines = m_lastTrace[int(id)];
        lines.append(line);
        if (lines.size() > MaxLinesPerTask) {
            // Drops the oldest lines, so a task holds at most MaxLinesPerTask of its newest lines.
            lines.remove(0, lines.size() - MaxLinesPerTask);
        }
        // A later value of the same task and name replaces the earlier one.
        m_watchValues.insert(QString::number(id) + QLatin1Char('-') + name, value);
    }
    return line;
}

QStringList TaskTraceMemory::lines(int id) const
{
    return id >= 0 && id < m_lastTrace.size() ? m_lastTrace.at(id) : QStringList();
}

QList<QPair<QString, QString>> TaskTraceMemory::watchRows(int id) const
{
    // The dash keeps id 1 from matching keys of task 11, which start "11-".
    const QString prefix = QString::number(id) + QLatin1Char('-');
    QList<QPair<QString, QString>> rows;
    for (auto it = m_watchValues.cbegin(); it != m_watchValues.cend(); ++it) {
        // A negative id selects every row.
        if (id < 0 || it.key().startsWith(prefix)) {
            rows.append({it.key(), it.value()});
        }
    }
    return rows;
}

void TaskTraceMemory::setClock(std::function<QTime()> clock)
{
    m_clock = std::move(clock);
    // A set clock is read for every stamp, so a test's clock changes show at once.
    m_localClock = false;
}

QString TaskTraceMemory::stamp()
{
    if (m_localClock && m_stampAge.isValid() && m_stampAge.nsecsElapsed() < m_stampLeftNs) {
        return m_stamp;
    }
    // The age runs from before the clock is read, and the clock's
    // milliseconds are rounded down while the timer is not the wall clock: so
    // the stamp is given up 2 ms before its second can end, and a line written
    // in the next second never carries it.
    m_stampAge.start();
    const QTime now = m_clock();
    m_stamp = now.toString(QStringLiteral("hh:mm:ss"));
    // At 12:00:00.250 the stamp holds for 748 ms; at .999 the time left is negative, so the next
    // call reads the clock again.
    m_stampLeftNs = qint64(998 - now.msec()) * 1000000;
    return m_stamp;
}

int TaskTraceMemory::nameWidth(Kind kind)
{
    return widthOf(kind);
}

void TaskTraceMemory::noteName(Kind kind, const QString& name)
{
    int& width = widthOf(kind);
    // The width only grows, and only resetNameWidths() sets it back to 0.
    width = std::max(width, int(name.size()));
}

void TaskTraceMemory::resetNameWidths()
{
    widthOf(Kind::Serial) = 0;
    widthOf(Kind::Debug) = 0;
}
