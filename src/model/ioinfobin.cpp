#include "model/ioinfobin.h"

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/modellog.h"
#include "model/transitioninfo.h"
#include "model/valueconverter.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {
const QChar wildcard = QLatin1Char('x');

bool isBit(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('1');
}

// The operations below answer questions about all expansions of a pattern b without
// listing them, so that a name full of "x" neither stalls nor exhausts memory. Each one
// gives the answer that enumerating the expansions would give.

// Some expansion of b matches the pattern p.
bool someExpansionMatches(const QString& b, const QString& p)
{
    if (b.size() != p.size())
        return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p.at(i) == wildcard)
            continue;
        if (b.at(i) == wildcard ? !isBit(p.at(i)) : p.at(i) != b.at(i))
            return false;
    }
    return true;
}

// Every expansion of b matches the pattern p.
bool everyExpansionMatches(const QString& b, const QString& p)
{
    if (b.size() != p.size())
        return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p.at(i) != wildcard && (b.at(i) == wildcard || p.at(i) != b.at(i)))
            return false;
    }
    return true;
}

// Every expansion of b matches one of the patterns. Splits b at a wildcard where the
// patterns disagree until one pattern takes all of a part; the budget bounds the work for
// texts built to defeat that (and the depth of the splits, so the stack stays small).
bool expansionsCovered(const QString& b, const QStringList& patterns, qint64& budget, int depth = 0)
{
    // Each step compares the part with every pattern, character by character.
    budget -= qint64(patterns.size() + 1) * (b.size() + 1);
    if (budget < 0 || depth > 128) {
        budget = -1;
        return false;
    }
    QStringList candidates;
    for (const QString& p : patterns) {
        if (everyExpansionMatches(b, p))
            return true;
        if (someExpansionMatches(b, p))
            candidates.append(p);
    }
    if (candidates.isEmpty())
        return false;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b.at(i) != wildcard)
            continue;
        for (const QString& p : candidates) {
            if (p.at(i) != wildcard) {
                QString low = b;
                low[i] = QLatin1Char('0');
                QString high = b;
                high[i] = QLatin1Char('1');
                return expansionsCovered(low, candidates, budget, depth + 1) &&
                       expansionsCovered(high, candidates, budget, depth + 1);
            }
        }
    }
    return false; // not reached: a candidate that takes part of b differs at some wildcard
}

// Some expansion of p equals some expansion of q.
bool patternsMeet(const QString& p, const QString& q)
{
    if (p.size() != q.size())
        return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar a = p.at(i);
        const QChar b = q.at(i);
        if (a == b)
            continue;
        if (a == wildcard && isBit(b))
            continue;
        if (b == wildcard && isBit(a))
            continue;
        return false;
    }
    return true;
}

// The enumerations run over 2^bits numbers; widths beyond what an int holds enumerate
// nothing rather than overflow.
bool enumerationEnd(int bits, qint64& end)
{
    if (bits < 0 || bits > 30)
        return false;
    end = qint64(1) << bits;
    return true;
}
} // namespace

IOInfoBin::IOInfoBin(int type, int invert) : IOInfo(type, invert), value(QLatin1String("")) {}

IOInfoBin::IOInfoBin(int type, const QString& text, int invert) : IOInfo(type, invert), value(text)
{
}

IOInfoBin::IOInfoBin(int type, int number, int bits, int invert)
    : IOInfo(type, invert), value(ValueConverter().intToBinary(number, bits))
{
}

IOInfoBin::IOInfoBin(const IOInfoBin& other) : IOInfo(other), value(other.value) {}

IOInfoBin& IOInfoBin::operator=(const IOInfoBin& other)
{
    if (this != &other)
        value = other.value;
    return *this;
}

IOInfoBin::~IOInfoBin() = default;

void IOInfoBin::setValue(const QString& text)
{
    value = text;
}

void IOInfoBin::expandPatterns(IOInfoList& list) const
{
    // Texts come out in the final order of the work list, so a text that would land beyond
    // the limit need not be made at all: the result is then the first texts in order.
    qsizetype room = maxExpandedTexts;
    bool cut = false;
    const QStringList parts = value.split(QLatin1Char('|'));
    for (const QString& alternative : parts) {
        if (room <= 0) {
            cut = true;
            break;
        }
        QStringList work{alternative};
        qsizetype position = 0;
        while (position < work.size()) {
            QString& current = work[position];
            const qsizetype at = current.indexOf(wildcard);
            if (at < 0) {
                list.append(new IOInfoBin(type, current, 0));
                ++position;
                continue;
            }
            QString one = current;
            one[at] = QLatin1Char('1');
            current[at] = QLatin1Char('0');
            if (work.size() < room)
                work.append(one);
            else
                cut = true;
        }
        room -= work.size();
    }
    if (cut)
        qCWarning(lcModel) << "pattern expansion cut at" << maxExpandedTexts
                           << "texts:" << value.left(80);
}

void IOInfoBin::spanRange(const IOInfo*, const IOInfo*) {}

bool IOInfoBin::covers(const IOInfo* other) const
{
    if (any)
        return true;
    if (!other)
        return false;
    if (defaultCase && other->isDefault())
        return false;

    const int w = std::max(bitCount(), other->bitCount());
    const QStringList patterns = widened(w).value.split(QLatin1Char('|'));
    const QStringList others = other->widened(w).value.split(QLatin1Char('|'));
    for (const QString& b : others) {
        if (invert) {
            for (const QString& p : patterns) {
                if (someExpansionMatches(b, p))
                    return false;
            }
        } else {
            qint64 budget = coverBudget;
            if (!expansionsCovered(b, patterns, budget)) {
                if (budget < 0)
                    qCWarning(lcModel) << "cover test gave up on" << b.left(80);
                return false;
            }
        }
    }
    return true;
}

bool IOInfoBin::expansionsMeet(const IOInfoBin* a, const IOInfoBin* b)
{
    if (!a || !b)
        return false;
    const QStringList left = a->concretePatterns();
    const QStringList right = b->concretePatterns();
    for (const QString& p : left) {
        for (const QString& q : right) {
            if (patternsMeet(p, q))
                return true;
        }
    }
    return false;
}

QStringList IOInfoBin::concretePatterns() const
{
    if (!invert)
        return value.split(QLatin1Char('|'));
    IOInfoList list;
    expand(list, true);
    QStringList texts;
    for (const IOInfo* v : list)
        texts.append(v->text());
    qDeleteAll(list);
    return texts;
}

QString IOInfoBin::text(const Machine*, const DisplaySettings*) const
{
    return value;
}

QString IOInfoBin::sortText(const Machine*, const DisplaySettings*) const
{
    return value;
}

QString IOInfoBin::labelText(const Machine*, const DisplaySettings*) const
{
    return value;
}

QString IOInfoBin::plainText() const
{
    return value;
}

bool IOInfoBin::toBytes(unsigned char*, int, int& length, bool) const
{
    length = 0;
    return true;
}

IOInfoBin IOInfoBin::widened(int) const
{
    return IOInfoBin(type, value, 0);
}

int IOInfoBin::toInt() const
{
    return 1;
}

void IOInfoBin::valueList(IOInfoList& list, bool complement) const
{
    expand(list, complement);
}

IOInfo* IOInfoBin::clone() const
{
    return new IOInfoBin(*this);
}

void IOInfoBin::setText(const QString& text, int)
{
    value = text;
}

void IOInfoBin::setBytes(const unsigned char* data, int length, int bits)
{
    value = ValueConverter().bytesToIOInfoBin(bits, data, length, type).value;
}

void IOInfoBin::setEscapedText(const QString& text, int bits)
{
    unsigned char buffer[1024];
    int length = 0;
    ValueConverter().escapedToBytes(text, buffer, int(sizeof buffer), length);
    setBytes(buffer, length, bits);
}

int IOInfoBin::bitCount() const
{
    return 1;
}

bool IOInfoBin::isBinary() const
{
    return true;
}

IOInfoList IOInfoBin::alternatives() const
{
    IOInfoList list;
    const QStringList parts = value.split(QLatin1Char('|'));
    for (const QString& part : parts)
        list.append(new IOInfoBin(type, part, 0));
    return list;
}

IOInfoList IOInfoBin::acceptedValues() const
{
    if (!invert)
        return alternatives();
    IOInfoList list;
    qint64 end = 0;
    if (!enumerationEnd(bitCount(), end))
        return list;
    for (qint64 i = 0; i < end; ++i) {
        auto* v = new IOInfoBin(type, int(i), bitCount(), 0);
        if (covers(v))
            list.append(v);
        else
            delete v;
    }
    return list;
}

int IOInfoBin::valueCount() const
{
    // Counted, not enumerated, so that a name full of "x" cannot overflow or stall.
    qint64 sum = 0;
    const QStringList parts = value.split(QLatin1Char('|'));
    for (const QString& part : parts) {
        const qsizetype wildcards = part.count(wildcard);
        if (wildcards >= 31)
            return std::numeric_limits<int>::max();
        sum += qint64(1) << wildcards;
        if (sum > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(sum);
}

void IOInfoBin::setBitCount(int) {}

IOInfo* IOInfoBin::previousValue() const
{
    const qint64 n = toInt();
    if (n == -1 || n - 1 < 0)
        return nullptr;
    return new IOInfoBin(type, int(n - 1), bitCount(), 0);
}

IOInfo* IOInfoBin::nextValue() const
{
    const qint64 n = toInt();
    qint64 end = 0;
    if (n == -1 || !enumerationEnd(bitCount(), end) || end <= n + 1)
        return nullptr;
    return new IOInfoBin(type, int(n + 1), bitCount(), 0);
}

void IOInfoBin::expand(IOInfoList& list, bool complement) const
{
    list.clear();
    if (!invert) {
        expandPatterns(list);
        return;
    }
    if (!complement) {
        list.append(clone());
        return;
    }
    // A number is left out when an expansion of the value equals it; asked pattern by
    // pattern rather than by listing the expansions.
    const QStringList patterns = value.split(QLatin1Char('|'));
    qint64 end = 0;
    if (enumerationEnd(bitCount(), end)) {
        for (qint64 i = 0; i < end; ++i) {
            auto* v = new IOInfoBin(type, int(i), bitCount(), 0);
            bool produced = false;
            for (const QString& p : patterns) {
                if (patternsMeet(p, v->value)) {
                    produced = true;
                    break;
                }
            }
            if (produced)
                delete v;
            else
                list.append(v);
        }
    }
}

void IOInfoBin::coveredValues(IOInfoList& list, const GState* state) const
{
    list.clear();
    if (!defaultCase) {
        expand(list, true);
        return;
    }
    qint64 end = 0;
    if (!enumerationEnd(bitCount(), end))
        return;
    for (qint64 i = 0; i < end; ++i) {
        auto* v = new IOInfoBin(type, int(i), bitCount(), 0);
        bool taken = false;
        if (state) {
            for (const GTransition* t : state->outgoing) {
                const IOInfo* condition = (t && t->info) ? t->info->input : nullptr;
                if (condition && !condition->isDefault() && condition->covers(v)) {
                    taken = true;
                    break;
                }
            }
        }
        if (taken)
            delete v;
        else
            list.append(v);
    }
}

void IOInfoBin::excludeValues(const IOInfoList&) {}

void IOInfoBin::setAny(bool on)
{
    IOInfo::setAny(on);
    if (on)
        value = QString(bitCount(), wildcard);
}

IOInfoList IOInfoBin::extraValues() const
{
    return {};
}
