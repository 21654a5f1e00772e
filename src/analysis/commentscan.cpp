#include "analysis/commentscan.h"

#include <algorithm>

namespace {

QChar charAt(QStringView text, int at)
{
    return at >= 0 && at < text.size() ? text.at(at) : QChar();
}

// The end of a "//" comment from `at`: its first line break that no splice takes.
int lineCommentEnd(QStringView text, int at)
{
    const int size = int(text.size());
    while (at < size) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('\\')) {
            const int next = afterSplices(text, at);
            at = next > at ? next : at + 1;
        } else if (isLineBreak(c)) {
            return at;
        } else {
            ++at;
        }
    }
    return size;
}

bool isInlineSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\f') ||
           c == QLatin1Char('\v');
}

// The last character before `at` that no splice takes, not before `floor`; -1 without one.
int beforeSplices(QStringView text, int at, int floor)
{
    int i = at - 1;
    while (i >= floor) {
        const QChar c = text.at(i);
        if (!isLineBreak(c)) {
            return i;
        }
        // "\r\n" and "\n\r" are one line break, as afterSplices reads them.
        int j = i - 1;
        if (j >= floor && isLineBreak(text.at(j)) && text.at(j) != c) {
            --j;
        }
        while (j >= floor && isInlineSpace(text.at(j))) {
            --j;
        }
        if (j < floor || text.at(j) != QLatin1Char('\\')) {
            return i;
        }
        i = j - 1;
    }
    return -1;
}

// The end of a "/*" comment from `at`, just past its "*/". Banners are long runs of stars,
// so the search goes from slash to slash: a comment ends at the first one whose character
// before, splices aside, is a star of the comment's own.
int blockCommentEnd(QStringView text, int at)
{
    const int size = int(text.size());
    const int start = at;
    while (at < size) {
        const qsizetype slash = text.indexOf(QLatin1Char('/'), at);
        if (slash < 0) {
            return size;
        }
        const int star = beforeSplices(text, int(slash), start);
        if (star >= 0 && text.at(star) == QLatin1Char('*')) {
            return int(slash) + 1;
        }
        at = int(slash) + 1;
    }
    return size;
}

// The index after the blanks, line splices and comments that start at `at`.
int afterBlanks(QStringView text, int at)
{
    for (;;) {
        if (at < text.size() && isClangBlank(text.at(at))) {
            ++at;
            continue;
        }
        const int next = qMax(afterSplices(text, at), commentEnd(text, at));
        if (next <= at) {
            return at;
        }
        at = next;
    }
}

} // namespace

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

int lineAt(QStringView text, int index)
{
    const QStringView before = text.first(qBound(0, index, int(text.size())));
    int line = int(before.count(QLatin1Char('\n'))) + 1;
    // A "\r" ends a line of its own unless a "\n" follows it.
    for (qsizetype at = before.indexOf(QLatin1Char('\r')); at >= 0;
         at = before.indexOf(QLatin1Char('\r'), at + 1)) {
        if (at + 1 >= text.size() || text.at(at + 1) != QLatin1Char('\n')) {
            ++line;
        }
    }
    return line;
}

int columnAt(QStringView text, int index)
{
    int start = qBound(0, index, int(text.size()));
    while (start > 0 && !isLineBreak(text.at(start - 1))) {
        --start;
    }
    return index - start + 1;
}

bool isIdentifierChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_' || u == u'$' || (u >= 0x80 && !isClangBlank(c));
}

bool isClangBlank(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f' || u == u'\v' ||
               u == 0;
    }
    return u == 0x85 || u == 0xa0 || u == 0x1680 || u == 0x180e || (u >= 0x2000 && u <= 0x200a) ||
           u == 0x2028 || u == 0x2029 || u == 0x202f || u == 0x205f || u == 0x3000;
}

int markEnd(QStringView text)
{
    return !text.isEmpty() && text.front() == QChar(0xfeff) ? 1 : 0;
}

QString quotedWords(QStringView words)
{
    constexpr qsizetype limit = 60;
    QString quoted;
    bool blank = false;
    for (const QChar c : words) {
        if (isClangBlank(c)) {
            blank = !quoted.isEmpty();
            continue;
        }
        if (blank) {
            quoted += QLatin1Char(' ');
            blank = false;
        }
        quoted += c;
        if (quoted.size() >= limit) {
            break;
        }
    }
    return quoted.left(limit);
}

int afterSplices(QStringView text, int at)
{
    // The compiler takes blanks between the backslash and the line break as a splice too,
    // with a warning, and "\r\n" as one line break.
    for (;;) {
        if (charAt(text, at) != QLatin1Char('\\')) {
            return at;
        }
        int i = at + 1;
        while (charAt(text, i) == QLatin1Char(' ') || charAt(text, i) == QLatin1Char('\t') ||
               charAt(text, i) == QLatin1Char('\f') || charAt(text, i) == QLatin1Char('\v')) {
            ++i;
        }
        if (!isLineBreak(charAt(text, i))) {
            return at;
        }
        const QChar first = text.at(i);
        ++i;
        if (isLineBreak(charAt(text, i)) && charAt(text, i) != first) {
            ++i;
        }
        at = i;
    }
}

int commentEnd(QStringView text, int at)
{
    if (charAt(text, at) != QLatin1Char('/')) {
        return -1;
    }
    const int next = afterSplices(text, at + 1);
    const QChar c = charAt(text, next);
    if (c == QLatin1Char('*')) {
        return blockCommentEnd(text, next + 1);
    }
    if (c == QLatin1Char('/')) {
        return lineCommentEnd(text, next + 1);
    }
    return -1;
}

bool startsLogicalLine(QStringView text, int at)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (at > 0 && isBlank(text.at(at - 1))) {
        --at;
    }
    if (at <= markEnd(text)) {
        return true;
    }
    if (text.at(at - 1) != QLatin1Char('\n')) {
        return false;
    }
    // A splice: a backslash, then blanks (a carriage return among them) up to the break.
    int i = at - 2;
    while (i >= 0 && (isBlank(text.at(i)) || text.at(i) == QLatin1Char('\r') ||
                      text.at(i) == QLatin1Char('\f') || text.at(i) == QLatin1Char('\v'))) {
        --i;
    }
    return i < 0 || text.at(i) != QLatin1Char('\\');
}

int literalEnd(QStringView text, int at)
{
    const QChar quote = charAt(text, at);
    const int size = int(text.size());
    int i = at + 1;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            const int next = afterSplices(text, i);
            // A splice goes first; otherwise the backslash escapes the next character,
            // which may itself stand after a splice.
            i = next > i ? next : afterSplices(text, i + 1) + 1;
        } else if (c == quote) {
            return i + 1;
        } else if (isLineBreak(c)) {
            return i;
        } else {
            ++i;
        }
    }
    return size;
}

int directiveEnd(QStringView text, int at)
{
    const int size = int(text.size());
    while (at < size) {
        const QChar c = text.at(at);
        const int next = c == QLatin1Char('\\')                            ? afterSplices(text, at)
                         : c == QLatin1Char('/')                           ? commentEnd(text, at)
                         : c == QLatin1Char('"') || c == QLatin1Char('\'') ? literalEnd(text, at)
                                                                           : -1;
        if (next > at) {
            at = next;
        } else if (isLineBreak(c)) {
            return at;
        } else {
            ++at;
        }
    }
    return size;
}

int pragmaOperatorEnd(QStringView text, int at)
{
    static const QLatin1String keyword("_Pragma");
    const int size = int(text.size());
    if (!text.mid(at).startsWith(keyword) || (at > 0 && isIdentifierChar(text.at(at - 1)))) {
        return -1;
    }
    int i = at + int(keyword.size());
    // A backslash may splice the name on or start a universal character in it.
    if (i < size && (isIdentifierChar(text.at(i)) || text.at(i) == QLatin1Char('\\'))) {
        return -1;
    }
    i = afterBlanks(text, i);
    if (charAt(text, i) != QLatin1Char('(')) {
        return -1;
    }
    i = afterBlanks(text, i + 1);
    // The operator takes a wide or Unicode literal too, and drops its prefix.
    for (const QLatin1String prefix :
         {QLatin1String("u8"), QLatin1String("u"), QLatin1String("U"), QLatin1String("L")}) {
        if (text.mid(i).startsWith(prefix) && charAt(text, i + int(prefix.size())) == u'"') {
            i += int(prefix.size());
            break;
        }
    }
    if (charAt(text, i) != QLatin1Char('"')) {
        return -1;
    }
    const int literal = literalEnd(text, i);
    if (literal <= i + 1 || text.at(literal - 1) != QLatin1Char('"')) {
        return -1;
    }
    i = afterBlanks(text, literal);
    return charAt(text, i) == QLatin1Char(')') ? i + 1 : -1;
}

std::pair<int, int> trailingWords(QStringView text, int from, int to,
                                  const QList<std::pair<int, int>>& blank)
{
    int first = -1;
    int last = -1;
    // Whether only blanks and comments stand before `at` on its logical line.
    bool lineStart = startsLogicalLine(text, from);
    auto skipped = std::lower_bound(
        blank.cbegin(), blank.cend(), from,
        [](const std::pair<int, int>& range, int at) { return range.second <= at; });
    int at = qMax(from, markEnd(text));
    while (at < to) {
        while (skipped != blank.cend() && skipped->second <= at) {
            ++skipped;
        }
        if (skipped != blank.cend() && skipped->first <= at) {
            at = skipped->second;
            continue;
        }
        const QChar c = text.at(at);
        if (isLineBreak(c)) {
            lineStart = true;
            ++at;
            continue;
        }
        if (isClangBlank(c)) {
            ++at;
            continue;
        }
        const int splice = afterSplices(text, at);
        const int comment = commentEnd(text, at);
        if (splice > at || comment >= 0) {
            at = qMax(splice, comment);
            continue;
        }
        if (c == QLatin1Char('#') && lineStart) {
            at = directiveEnd(text, at);
            continue;
        }
        lineStart = false;
        const int pragma = c == QLatin1Char('_') ? pragmaOperatorEnd(text, at) : -1;
        if (pragma > at) {
            at = pragma;
            continue;
        }
        const int end =
            c == QLatin1Char('"') || c == QLatin1Char('\'') ? literalEnd(text, at) : at + 1;
        if (c == QLatin1Char(';') || c == QLatin1Char('}')) {
            first = -1;
        } else if (first < 0) {
            first = at;
        }
        last = qMin(end, to) - 1;
        at = end;
    }
    return first < 0 ? std::pair(-1, -1) : std::pair(first, last);
}
