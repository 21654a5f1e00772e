#pragma once

#include <QString>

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
    };

    static QString text(const PartText& parts, Dialect dialect);
};
