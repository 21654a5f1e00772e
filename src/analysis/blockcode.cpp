#include "analysis/blockcode.h"

#include <QStringList>

#include <algorithm>

namespace {

// Whether a backslash ends the line, blanks after it aside.
bool endsWithSplice(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 &&
           (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t') ||
            line.at(end - 1) == QLatin1Char('\r') || line.at(end - 1) == QLatin1Char('\f') ||
            line.at(end - 1) == QLatin1Char('\v'))) {
        --end;
    }
    return end > 0 && line.at(end - 1) == QLatin1Char('\\');
}

} // namespace

QString blockCode(const QString& text, QList<CutRange> ranges)
{
    // The reader gives them in order as a rule; looking costs less than sorting.
    if (!std::is_sorted(ranges.cbegin(), ranges.cend())) {
        std::sort(ranges.begin(), ranges.end());
    }
    QString kept;
    kept.reserve(text.size());
    int from = 0;
    for (const CutRange& range : std::as_const(ranges)) {
        const int first = qBound(0, range.first, int(text.size()));
        const int second = qBound(0, range.second, int(text.size()));
        if (first > from) {
            kept += QStringView(text).mid(from, first - from);
        }
        from = qMax(from, second);
    }
    if (from < text.size()) {
        kept += QStringView(text).mid(from);
    }
    return normalBlock(kept);
}

QString normalBlock(const QString& block)
{
    QString result;
    result.reserve(block.size() + 1);
    bool pendingBlank = false;
    bool any = false;
    // Whether the line before ends with a backslash: the line break after it is a splice,
    // and the next line ends what it continues (a comment, a macro). Kept, even empty.
    bool spliced = false;
    // Whether the line written last is such an empty line: it stands for the blank lines
    // after it.
    bool blankWritten = false;
    const QStringList lines = block.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const bool continues = spliced;
        spliced = endsWithSplice(line);
        if (line.trimmed().isEmpty()) {
            if (continues) {
                result += QLatin1Char('\n');
                blankWritten = true;
            } else {
                pendingBlank = any && !blankWritten;
            }
            continue;
        }
        blankWritten = false;
        if (pendingBlank) {
            result += QLatin1Char('\n');
            pendingBlank = false;
        }
        result += line;
        result += QLatin1Char('\n');
        any = true;
    }
    return result;
}
