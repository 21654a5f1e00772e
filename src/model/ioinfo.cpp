/*
 * Implements the base behaviour of a condition value: flags for inversion, a range, any and
 * default, plus helpers that compare, test and merge lists of values. covers() and
 * mergeValueRanges() rely on virtual members that subclasses supply, such as value lists,
 * expansion, cloning and neighbour values, and delete the temporaries they allocate.
 * compareValues() defines the sort order the merge depends on.
 */
#include "model/ioinfo.h"

#include "model/ioinfobin.h"

#include <QSet>

#include <algorithm>

// A non-zero invert argument sets the flag; a new value is no range, not any and not default.
IOInfo::IOInfo(int type, int invert)
    : type(type), mark(false), invert(invert != 0), range(false), rangeFrom(0), rangeTo(0),
      any(false), defaultCase(false)
{
}

IOInfo::~IOInfo() = default;

bool IOInfo::covers(const IOInfo* other) const
{
    // An any condition covers everything, even a null one.
    if (any)
        return true;
    if (!other)
        return false;
    // A default condition does not cover another default.
    if (defaultCase && other->isDefault())
        return false;

    IOInfoList own;
    IOInfoList others;
    valueList(own, false);
    // Coverage is by value text: every value of other must appear among this one's values.
    other->valueList(others, false);
    QSet<QString> ownTexts;
    for (const IOInfo* v : own)
        ownTexts.insert(v->text());
    bool result = true;
    for (const IOInfo* v : others) {
        if (!ownTexts.contains(v->text())) {
            result = false;
            break;
        }
    }
    qDeleteAll(own);
    qDeleteAll(others);
    return result;
}

int IOInfo::valueCount() const
{
    return 1;
}

void IOInfo::setBitCount(int) {}

void IOInfo::excludeValues(const IOInfoList&) {}

bool IOInfo::getRange(int& from, int& to) const
{
    from = rangeFrom;
    to = rangeTo;
    return range;
}

void IOInfo::setRange(int from, int to)
{
    rangeFrom = from;
    rangeTo = to;
    range = true;
}

bool IOInfo::isAny() const
{
    return any;
}

void IOInfo::setAny(bool on)
{
    any = on;
    if (on) {
        // Any and default exclude each other, and turning either on clears the inversion.
        defaultCase = false;
        invert = false;
    }
}

bool IOInfo::isDefault() const
{
    return defaultCase;
}

void IOInfo::setDefault(bool on)
{
    defaultCase = on;
    if (on) {
        any = false;
        invert = false;
    }
}

int IOInfo::compareValues(const IOInfo* a, const IOInfo* b)
{
    // Inverted values sort after all others, then sort text decides; on equal text a marked value,
    // a range start, comes before an unmarked range end.
    if (a->invert && !b->invert)
        return 1;
    if (b->invert && !a->invert)
        return -1;
    const int c = QString::compare(a->sortText(), b->sortText(), Qt::CaseSensitive);
    if (c < 0)
        return -1;
    if (c > 0)
        return 1;
    if (a->mark == b->mark)
        return 0;
    return a->mark ? -1 : 1;
}

bool IOInfo::valueLess(const IOInfo* a, const IOInfo* b)
{
    return compareValues(a, b) == -1;
}

// Matches by compareValues, so the mark matters: a start and an end with the same text are
// different entries.
bool IOInfo::containsValue(const IOInfoList& list, const IOInfo* v)
{
    if (!v)
        return false;
    for (const IOInfo* e : list) {
        if (e && compareValues(e, v) == 0)
            return true;
    }
    return false;
}

void IOInfo::setInvertAll(const IOInfoList& list, bool flag)
{
    for (IOInfo* e : list) {
        if (e)
            e->invert = flag;
    }
}

void IOInfo::appendAll(IOInfoList& target, const IOInfoList& source)
{
    target.append(source);
}

bool IOInfo::isSameValue(const IOInfo* a, const IOInfo* b)
{
    if (!a || !b)
        return false;
    if (a->type != b->type || a->invert != b->invert)
        return false;
    // If only one side is any, their values are still compared.
    if (a->any && b->any)
        return true;

    const int w = std::max(a->bitCount(), b->bitCount());
    const QStringList pa = a->widened(w).value.split(QLatin1Char('|'));
    const QStringList pb = b->widened(w).value.split(QLatin1Char('|'));
    // Every alternative of one against every alternative of the other: "a|a" equals "a",
    // while "a|b" does not even equal itself.
    for (const QString& x : pa) {
        for (const QString& y : pb) {
            if (x != y)
                return false;
        }
    }
    return true;
}

void IOInfo::mergeValueRanges(const IOInfoList& conditions, IOInfoList& target, bool flag)
{
    IOInfoList collected;
    for (const IOInfo* condition : conditions) {
        if (!condition)
            continue;
        IOInfoList expanded;
        condition->expand(expanded, flag);
        for (const IOInfo* e : expanded) {
            // Non-inverted values, or all when flag is set, become a marked clone of their first
            // accepted value and an unmarked clone of their last; a one-value range gives two
            // clones of the same value.
            if (!e->invert || flag) {
                IOInfoList accepted = e->acceptedValues();
                if (!accepted.isEmpty()) {
                    IOInfo* first = accepted.first()->clone();
                    first->mark = true;
                    collected.append(first);
                    collected.append(accepted.last()->clone());
                }
                qDeleteAll(accepted);
            } else {
                collected.append(e->clone());
            }
        }
        qDeleteAll(expanded);
    }
    std::stable_sort(collected.begin(), collected.end(), valueLess);

    // A marked value opens a range and the matching unmarked value closes it; a range that
    // starts right after the previous one ends is joined to it.
    const IOInfo* start = nullptr;
    const IOInfo* end = nullptr;
    // depth counts ranges open at this point of the sorted sweep; overlapping ranges nest and
    // close as one when depth returns to 0, so ranges a..b and c..d sorted as a, c, b, d give
    // depths 1, 2, 1, 0 and the single range a..d.
    int depth = 0;
    auto flush = [&]() {
        if (!start)
            return;
        IOInfo* spanned = start->clone();
        // With no end seen, the range spans start alone; a range already in target is dropped.
        spanned->spanRange(start, end ? end : start);
        if (containsValue(target, spanned))
            delete spanned;
        else
            target.append(spanned);
        start = nullptr;
        end = nullptr;
    };
    auto adjoins = [](const IOInfo* previousEnd, const IOInfo* nextStart) {
        bool joined = false;
        if (IOInfo* after = previousEnd->nextValue()) {
            joined = isSameValue(after, nextStart);
            delete after;
        }
        if (!joined) {
            if (IOInfo* before = nextStart->previousValue()) {
                joined = isSameValue(before, previousEnd);
                delete before;
            }
        }
        return joined;
    };

    for (const IOInfo* v : collected) {
        if (v->invert && !flag) {
            // An inverted value closes the pending range and is added on its own, unless already
            // present.
            flush();
            IOInfo* copy = v->clone();
            if (containsValue(target, copy))
                delete copy;
            else
                target.append(copy);
            continue;
        }
        if (v->mark) {
            // A new start that adjoins the last end extends the pending range instead of flushing
            // it: with c next after b, a..b and c..d become a..d.
            if (depth == 0 && !(start && end && adjoins(end, v))) {
                flush();
                start = v;
            }
            ++depth;
        } else if (depth > 0) {
            --depth;
            if (depth == 0)
                end = v;
        }
    }
    // The last pending range is written after the sweep; target keeps the entries appended to it,
    // while the collected clones are freed.
    flush();
    qDeleteAll(collected);
}
