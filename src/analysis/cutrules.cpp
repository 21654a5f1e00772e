/*
 * Extends a declaration's cut over what follows it, so its ";", trailing blanks and line breaks go
 * too. Each rule scans onward from the extent's end; at() gives a null character outside the text,
 * which matches nothing and ends every scan there.
 */
#include "analysis/cutrules.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QChar at(const QString& text, int i)
{
    return i >= 0 && i < text.size() ? text.at(i) : QChar();
}

// Takes up to `count` line breaks that follow each other directly.
int takeLineBreaks(const QString& text, int i, int count)
{
    // "\n\n\n" with count 2 advances by two.
    while (count-- > 0 && at(text, i) == QLatin1Char('\n')) {
        ++i;
    }
    return i;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

int functionCutEnd(const QString& text, int end)
{
    int i = end;
    while (isBlank(at(text, i))) {
        ++i;
    }
    // "  \n\nx" from 0 ends at 4; "  x" ends at 2.
    if (at(text, i) == QLatin1Char('\n')) {
        i = takeLineBreaks(text, i + 1, 1);
    }
    return i;
}

int dataCutEnd(const QString& text, int end)
{
    const int semicolon = text.indexOf(QLatin1Char(';'), end);
    // Without a ";" after the extent the cut runs to the text's end.
    if (semicolon < 0) {
        return int(text.size());
    }
    return functionCutEnd(text, takeLineBreaks(text, semicolon + 1, 2));
}

int idCutEnd(const QString& text, int end)
{
    // For " = 5;\n" after the name, this scan ends past ";" at 5 and the second past "\n" at 6: 6
    // wins.
    int first = end;
    for (;; ++first) {
        const QChar c = at(text, first);
        if (c == QLatin1Char(';')) {
            ++first;
            break;
        }
        if (!(isBlank(c) || c == QLatin1Char('\n') || c == QLatin1Char('=') || isDigit(c))) {
            break;
        }
    }
    int second = end;
    for (;; ++second) {
        const QChar c = at(text, second);
        if (c == QLatin1Char('\n')) {
            ++second;
            break;
        }
        if (!(isBlank(c) || c == QLatin1Char(';') || c == QLatin1Char('=') || isDigit(c))) {
            break;
        }
    }
    return qMax(first, second);
}

int statementCutEnd(const QString& text, int end)
{
    // For ";\n\nint" both scans end at 3: this one through ";" and two breaks, the second past ";"
    // and the same breaks.
    int first = end;
    for (;; ++first) {
        const QChar c = at(text, first);
        if (c == QLatin1Char(';')) {
            first = takeLineBreaks(text, first + 1, 2);
            break;
        }
        if (!(isBlank(c) || c == QLatin1Char('\n'))) {
            break;
        }
    }
    int second = end;
    for (;; ++second) {
        const QChar c = at(text, second);
        if (c == QLatin1Char('\n')) {
            second = takeLineBreaks(text, second + 1, 2);
            break;
        }
        if (!(isBlank(c) || c == QLatin1Char(';'))) {
            break;
        }
    }
    return qMax(first, second);
}
