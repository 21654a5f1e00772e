#include "transitioninfo.h"

#include "ioinfo.h"
#include "ioinfobin.h"

#include <QSet>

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

bool TransitionInfo::conditionsOverlap(const TransitionInfo* a, const TransitionInfo* b)
{
    if (!a || !b || !a->input || !b->input)
        return false;
    const bool aDefault = a->input->isDefault();
    const bool bDefault = b->input->isDefault();
    if (aDefault && bDefault)
        return true;
    if (aDefault != bDefault)
        return false;
    if (a->type == 2)
        return b->type == 2 && IOInfo::isSameValue(a->input, b->input);
    if (b->type == 2)
        return false;

    bool overlap = false;
    if (a->type == 0 && b->type == 0) {
        const auto* left = dynamic_cast<const IOInfoBin*>(a->input);
        const auto* right = dynamic_cast<const IOInfoBin*>(b->input);
        if (left && right)
            return IOInfoBin::expansionsMeet(left, right);
    }
    if (a->type == 0 && b->type == 0) {
        IOInfoList left;
        IOInfoList right;
        a->input->expand(left, true);
        b->input->expand(right, true);
        QSet<QString> texts;
        for (const IOInfo* v : left)
            texts.insert(v->text());
        for (const IOInfo* v : right) {
            if (texts.contains(v->text())) {
                overlap = true;
                break;
            }
        }
        qDeleteAll(left);
        qDeleteAll(right);
    } else {
        IOInfoList accepted = b->input->acceptedValues();
        for (const IOInfo* v : accepted) {
            if (a->input->covers(v)) {
                overlap = true;
                break;
            }
        }
        qDeleteAll(accepted);
    }
    return overlap;
}
