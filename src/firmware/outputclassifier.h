#pragma once

#include <QString>

// Sorts a line of a tool's output by what it reports, with the patterns every
// output log uses: a C++ diagnostic with file and line is an error or a
// warning. The firmware build adds two looser rules after these, so that gcc's
// C diagnostics (".c", with a column) are coloured too: any "error" is an
// error, any "warning" or "note" (even inside another word) a warning.
class OutputClassifier
{
public:
    enum class Kind
    {
        Plain,
        Error,
        Warning
    };
    enum class Rules
    {
        Common,
        Firmware
    };

    explicit OutputClassifier(Rules rules = Rules::Common) : m_rules(rules) {}

    Kind classify(const QString& line) const;

private:
    Rules m_rules;
};
