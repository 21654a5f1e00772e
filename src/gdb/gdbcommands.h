#pragma once

#include "gdb/micommand.h"

#include <QString>

// The commands a debug session sends, each with its exact text, reply kind and tick budget.
// Texts reach GDB as UTF-8, so a path or an expression with letters outside ASCII arrives
// as written instead of as "?".
class GdbCommands
{
public:
    // Ticks a command may wait for its answer: five ticks of the session's timer.
    static constexpr int TickBudget = 5;

    // A raw command that never expires.
    static MiCommand command(const QString& text);
    static MiCommand exit();
    static MiCommand reset();
    static MiCommand pause();
    static MiCommand pauseAll();
    static MiCommand stepNext();
    static MiCommand stepInto();
    static MiCommand nextInstruction();
    static MiCommand stepOut();
    static MiCommand load();
    static MiCommand connect(const QString& address);
    static MiCommand getPC();
    static MiCommand disassembly();
    static MiCommand resume();
    static MiCommand registerNames();
    static MiCommand registerValues();
    static MiCommand registerUpdate();
    static MiCommand locals();
    // Requires breakpointQuotable(file); a path that is not gives a command with empty text.
    static MiCommand addBreakPoint(const QString& file, int line);
    static MiCommand removeBreakPoint(int number);
    static MiCommand readPoint(const QString& expression);
    static MiCommand accessPoint(const QString& expression);
    static MiCommand addWatchValue(const QString& expression);
    static MiCommand removeWatchPoint(int number);
    static MiCommand removeWatchValue(const QString& name);
    static MiCommand updateWatchValue(const QString& name);
    static MiCommand updateAllWatchValues();

    // GDB's location syntax has no escape for a quote, and a control character would end or
    // break the command line, so such a path cannot name a breakpoint.
    static bool breakpointQuotable(const QString& file);
    // "Breakpoint not set: %1 cannot be quoted for GDB."
    static QString breakpointRefusal(const QString& file);
    // A line feed in an expression would start a second GDB command: control characters
    // become blanks.
    static QString watchExpression(const QString& expression);
};
