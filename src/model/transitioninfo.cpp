#include "model/transitioninfo.h"

#include "model/ioinfo.h"
#include "model/ioinfobin.h"

TransitionInfo::TransitionInfo() : input(nullptr), output(nullptr), type(0) {}

TransitionInfo::~TransitionInfo() = default;

QString TransitionInfo::label(const Machine*, const DisplaySettings*) const
{
    return inputText(nullptr, nullptr);
}

QString TransitionInfo::inputLabel(const Machine*, const DisplaySettings*) const
{
    return QLatin1String("");
}

QString TransitionInfo::outputLabel(const Machine*, const DisplaySettings*) const
{
    return QLatin1String("");
}

QString TransitionInfo::inputPlainText() const
{
    return QLatin1String("");
}

QString TransitionInfo::outputPlainText() const
{
    return QLatin1String("");
}

QString TransitionInfo::inputEscapedText() const
{
    return QLatin1String("");
}

QString TransitionInfo::outputEscapedText() const
{
    return QLatin1String("");
}

QString TransitionInfo::separator(const DisplaySettings*) const
{
    return QLatin1String("");
}

namespace {

// Whether some value satisfies the condition at all: an inverted pattern
// that takes every value accepts none.
bool acceptsSomething(const IOInfo* condition)
{
    IOInfoList accepted = condition->acceptedValues();
    const bool some = !accepted.isEmpty();
    qDeleteAll(accepted);
    return some;
}

// Some accepted value of one lies inside the other.
bool takesAcceptedValue(const IOInfo* taker, const IOInfo* giver)
{
    IOInfoList accepted = giver->acceptedValues();
    bool overlap = false;
    for (const IOInfo* v : accepted) {
        if (taker->covers(v)) {
            overlap = true;
            break;
        }
    }
    qDeleteAll(accepted);
    return overlap;
}

} // namespace

bool TransitionInfo::conditionsOverlap(const TransitionInfo* a, const TransitionInfo* b)
{
    // Every branch below is symmetric in a and b, so the integrity check's
    // answer does not depend on the order of a state's transitions.
    if (!a || !b || !a->input || !b->input)
        return false;
    const bool aDefault = a->input->isDefault();
    const bool bDefault = b->input->isDefault();
    if (aDefault && bDefault)
        return true;
    if (aDefault != bDefault)
        return false;
    if (a->type == 2 || b->type == 2)
        return a->type == 2 && b->type == 2 && IOInfo::isSameValue(a->input, b->input);
    // A condition that takes any value meets every condition that takes one.
    if (a->input->isAny())
        return acceptsSomething(b->input);
    if (b->input->isAny())
        return acceptsSomething(a->input);
    const auto* left = dynamic_cast<const IOInfoBin*>(a->input);
    const auto* right = dynamic_cast<const IOInfoBin*>(b->input);
    if (left && right)
        return IOInfoBin::expansionsMeet(left, right);
    return takesAcceptedValue(a->input, b->input) || takesAcceptedValue(b->input, a->input);
}
