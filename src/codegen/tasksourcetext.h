#pragma once

#include <QString>
#include <QStringList>

class PartText;

// The C source of one task, m<id>.c, from its text parts. Each generator family member
// has its dialect: the same sections in the same order, with the member's own comment
// texts and line rules.
class TaskSourceText
{
public:
    enum class Dialect
    {
        // The make-file project generator.
        Makefile,
        // The command-line generator.
        Command,
        // The Arduino sketch generator: C++ sources, plain static helpers, a trace macro.
        Arduino,
    };

    // What the Arduino dialect needs beyond the task's parts.
    struct Context
    {
        // The project's trace flag: the task's own flag traces only when this one is set too.
        bool projectTrace;
        // Whether the project has global types, so globaltype.h is written.
        bool globalTypes;
        // Receives what the writer found doubtful; may be null.
        QStringList* warnings;
    };

    static QString text(const PartText& parts, Dialect dialect);
    static QString text(const PartText& parts, Dialect dialect, const Context& context);
};
