#pragma once

#include "gdb/micommand.h"

#include <QMap>

#include <functional>
#include <optional>

class TokenCounter;

// The commands of one session on their way to GDB. Both tables are ordered by token, so a
// flush writes in the order the commands were posted: with a hashed table an exit could go out
// before the pause queued ahead of it. At most five lines go out per flush, none while the
// answer to a waiting command is due, and a written command ages one step per tick.
class GdbCommandQueue
{
public:
    using Writer = std::function<void(const QByteArray& line)>;

    static constexpr int FlushLimit = 5;

    explicit GdbCommandQueue(TokenCounter& counter);

    // Receives each line, token and line end included.
    void setWriter(Writer writer) { m_writer = std::move(writer); }

    // Numbers the command, queues it and flushes; gives the token.
    int post(const MiCommand& command);
    void flush();
    // One tick: every written command ages by one. Gives the first command whose budget ran
    // out on this tick; each command expires once.
    std::optional<MiCommand> expire();
    // The answer to `token` has come: the command leaves the sent table and, when it was the
    // awaited one, releases the queue. Nothing for a token not written or already answered.
    std::optional<MiCommand> take(int token);
    // Queue, sent table and pending token emptied: the next session starts afresh.
    void clear();

    int pendingToken() const { return m_pending; }
    const QMap<int, MiCommand>& queued() const { return m_queue; }
    const QMap<int, MiCommand>& sent() const { return m_sent; }

private:
    TokenCounter& m_counter;
    Writer m_writer;
    QMap<int, MiCommand> m_queue;
    QMap<int, MiCommand> m_sent;
    int m_pending = -1;
};
