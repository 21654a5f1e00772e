#include "codegen/functionbody.h"

namespace {
// Moves i past a comment or a literal that starts at i; false when none starts there.
// An unterminated comment or literal runs to the end of the text.
bool skipCommentOrLiteral(const QString& text, qsizetype& i)
{
    const qsizetype n = text.size();
    const QChar c = text.at(i);
    if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
        i = end < 0 ? n : end;
        return true;
    }
    if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        i = end < 0 ? n : end + 2;
        return true;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        qsizetype j = i + 1;
        while (j < n && text.at(j) != c && text.at(j) != QLatin1Char('\n')) {
            j += text.at(j) == QLatin1Char('\\') ? 2 : 1;
        }
        i = qMin(j + 1, n);
        return true;
    }
    return false;
}

// Only blanks and comments from `from` up to `to`.
bool onlyBlanksAndComments(const QString& text, qsizetype from, qsizetype to)
{
    qsizetype i = from;
    while (i < to) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('/') && skipCommentOrLiteral(text, i)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

std::optional<QString> functionBody(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype open = -1;
    qsizetype lastParen = -1;
    qsizetype i = 0;
    while (i < n) {
        if (skipCommentOrLiteral(text, i)) {
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            open = i;
            break;
        }
        if (c == QLatin1Char(')')) {
            lastParen = i;
        }
        ++i;
    }
    if (open < 0) {
        return std::nullopt;
    }
    // The head ends with ")"; a text that starts with "{" is a body already.
    const qsizetype headEnd = lastParen < 0 ? 0 : lastParen + 1;
    if (lastParen < 0 && !onlyBlanksAndComments(text, 0, open)) {
        return std::nullopt;
    }
    if (!onlyBlanksAndComments(text, headEnd, open)) {
        return std::nullopt;
    }
    int depth = 0;
    i = open;
    while (i < n) {
        if (skipCommentOrLiteral(text, i)) {
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth == 0) {
            if (!onlyBlanksAndComments(text, i + 1, n)) {
                return std::nullopt;
            }
            return text.mid(open, i - open + 1);
        }
        ++i;
    }
    return std::nullopt;
}
