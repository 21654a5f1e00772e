#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// What the answer to a command does to the debug views; the numbers are the ones the reply
// handling has always used, so traces of old sessions still read the same.
enum class MiReplyKind
{
    None = 0,
    Refresh = 1,
    Test = 3,
    ConnectFailure = 4,
    Connect = 5,
    ProgramCounter = 6,
    Disassembly = 7,
    Resume = 10,
    RegisterNames = 11,
    RegisterValues = 12,
    RegisterChanges = 13,
    Locals = 14,
    BreakpointAdded = 15,
    BreakpointRemoved = 16,
    ReadPointAdded = 17,
    AccessPointAdded = 18,
    WatchAdded = 19,
    WatchPointRemoved = 20,
    WatchValue = 21,
    WatchValues = 22
};

// One request to GDB. The token is not part of it: the queue numbers the command when it is
// posted and keys its tables by that number.
class MiCommand
{
public:
    // The machine-interface text without token and line end.
    QByteArray command;
    // Handed back with the answer: a breakpoint number, a variable name, an expression.
    QVariant cookie;
    // Nothing more is written to GDB until this command's answer has been taken.
    bool waitsForReply = false;
    // Ticks the command may stay unanswered once written; 0 never expires.
    int ticksLeft = 0;
    MiReplyKind replyKind = MiReplyKind::None;
    // The expression or variable name of a watch command.
    QString text;

    bool operator==(const MiCommand& other) const
    {
        return command == other.command && cookie == other.cookie &&
               waitsForReply == other.waitsForReply && ticksLeft == other.ticksLeft &&
               replyKind == other.replyKind && text == other.text;
    }
};
