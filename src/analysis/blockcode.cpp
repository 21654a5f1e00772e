#include "analysis/blockcode.h"

#include <QStringList>

#include <algorithm>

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
    const QStringList lines = block.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            pendingBlank = any;
            continue;
        }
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
