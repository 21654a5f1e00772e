/*
 * Sorts a tool output line into plain, error or warning by testing regular expressions in a fixed
 * order.
 */
#include "firmware/outputclassifier.h"

#include <QRegularExpression>

OutputClassifier::Kind OutputClassifier::classify(const QString& line) const
{
    // The patterns are static: they are compiled once and shared by every classifier.
    static const QRegularExpression cppError(QStringLiteral(".*\\.cpp:\\d+: error:"));
    static const QRegularExpression cppWarning(QStringLiteral(".*\\.cpp:\\d+: (warning|note):"));
    static const QRegularExpression anyError(QStringLiteral("error"));
    static const QRegularExpression anyWarning(QStringLiteral("(warning|note)"));

    // Errors are tested before warnings, so a line that matches both counts as an error.
    if (cppError.match(line).hasMatch()) {
        return Kind::Error;
    }
    if (cppWarning.match(line).hasMatch()) {
        return Kind::Warning;
    }
    // The looser patterns match anywhere in the line and are case sensitive, so "Error" in
    // capitals stays plain.
    if (m_rules == Rules::Firmware) {
        if (anyError.match(line).hasMatch()) {
            return Kind::Error;
        }
        if (anyWarning.match(line).hasMatch()) {
            return Kind::Warning;
        }
    }
    return Kind::Plain;
}
