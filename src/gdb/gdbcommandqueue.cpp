/*
 * Numbers commands with the shared TokenCounter, holds them by token and writes them through the
 * writer. post queues a command and flushes, take removes an answered one and expire ages the
 * written ones. take frees the queue but does not flush, so queued commands go out only on a later
 * flush or post.
 */
#include "gdb/gdbcommandqueue.h"

#include "gdb/gdblog.h"
#include "gdb/tokencounter.h"

GdbCommandQueue::GdbCommandQueue(TokenCounter& counter) : m_counter(counter) {}

int GdbCommandQueue::post(const MiCommand& command)
{
    const int token = m_counter.next();
    m_queue.insert(token, command);
    flush();
    return token;
}

void GdbCommandQueue::flush()
{
    // Stops after five lines, or right after a command that waits for its reply. Commands posted
    // meanwhile stay queued until that token is taken and a later flush runs.
    for (int written = 0; written < FlushLimit && m_pending < 0 && !m_queue.isEmpty(); ++written) {
        const auto first = m_queue.begin();
        const int token = first.key();
        const MiCommand command = first.value();
        m_queue.erase(first);
        m_sent.insert(token, command);
        const QByteArray line = QByteArray::number(token) + command.command + '\n';
        qCDebug(lcGdb) << "SEND:" << line;
        if (m_writer)
            m_writer(line);
        if (command.waitsForReply)
            m_pending = token;
    }
}

std::optional<MiCommand> GdbCommandQueue::expire()
{
    std::optional<MiCommand> expired;
    for (auto it = m_sent.begin(); it != m_sent.end(); ++it) {
        // A command left behind keeps counting below zero, so it expires only once.
        if (--it.value().ticksLeft == 0 && !expired)
            expired = it.value();
    }
    return expired;
}

std::optional<MiCommand> GdbCommandQueue::take(int token)
{
    const auto found = m_sent.find(token);
    if (found == m_sent.end())
        return std::nullopt;
    const MiCommand command = found.value();
    m_sent.erase(found);
    if (command.waitsForReply && m_pending == token)
        m_pending = -1;
    return command;
}

void GdbCommandQueue::clear()
{
    m_queue.clear();
    m_sent.clear();
    m_pending = -1;
}
