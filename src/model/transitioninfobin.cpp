/*
 * Implements the text-valued transition condition. Both values are IOInfoBin objects owned here.
 * Every text and label call forwards to the matching value and yields empty text when that value
 * is null. Copies clone both values, and the label shows the input alone.
 */
#include "model/transitioninfobin.h"

#include "model/displaysettings.h"
#include "model/ioinfobin.h"
#include "model/valueconverter.h"

namespace {
// The byte form of a value, written as an escaped text.
QString escapedText(const IOInfo* value)
{
    if (!value)
        return QLatin1String("");
    // At most 1024 bytes are written; when toBytes fails, length is reset to 0 so an empty byte
    // run is escaped.
    unsigned char buffer[1024];
    int length = 0;
    if (!value->toBytes(buffer, int(sizeof buffer), length, false))
        length = 0;
    return ValueConverter().bytesToEscaped(buffer, length);
}

// A null value is replaced by a fresh IOInfoBin made from the given type and 0.
IOInfo* copyOrEmpty(const IOInfoBin* value, int type)
{
    return value ? value->clone() : new IOInfoBin(type, 0);
}
} // namespace

// The base constructor runs first and sets type to 0; the two values it left null are replaced
// with copies or empty ones.
TransitionInfoBin::TransitionInfoBin(const IOInfoBin* in, const IOInfoBin* out)
{
    input = copyOrEmpty(in, 1);
    output = copyOrEmpty(out, 2);
}

TransitionInfoBin::TransitionInfoBin()
{
    input = new IOInfoBin(1, 0);
    output = new IOInfoBin(2, 0);
}

// Starts from the base's null values, then clones each value of the other, keeping a null one
// null.
TransitionInfoBin::TransitionInfoBin(const TransitionInfoBin& other) : TransitionInfo()
{
    input = other.input ? other.input->clone() : nullptr;
    output = other.output ? other.output->clone() : nullptr;
    type = other.type;
}

TransitionInfoBin& TransitionInfoBin::operator=(const TransitionInfoBin& other)
{
    if (this == &other)
        return *this;
    // The old values go first; the self check above keeps them from being the ones cloned.
    delete input;
    delete output;
    input = other.input ? other.input->clone() : nullptr;
    output = other.output ? other.output->clone() : nullptr;
    type = other.type;
    return *this;
}

// Both values are freed here; the base destructor frees nothing.
TransitionInfoBin::~TransitionInfoBin()
{
    delete input;
    delete output;
}

TransitionInfo* TransitionInfoBin::clone() const
{
    return new TransitionInfoBin(*this);
}

QString TransitionInfoBin::label(const Machine* task, const DisplaySettings* settings) const
{
    return inputText(task, settings);
}

QString TransitionInfoBin::inputText(const Machine* task, const DisplaySettings* settings) const
{
    return inputLabel(task, settings);
}

QString TransitionInfoBin::outputText(const Machine* task, const DisplaySettings* settings) const
{
    return outputLabel(task, settings);
}

QString TransitionInfoBin::inputLabel(const Machine* task, const DisplaySettings* settings) const
{
    return input ? input->labelText(task, settings) : QLatin1String("");
}

QString TransitionInfoBin::outputLabel(const Machine* task, const DisplaySettings* settings) const
{
    return output ? output->labelText(task, settings) : QLatin1String("");
}

QString TransitionInfoBin::inputPlainText() const
{
    return input ? input->plainText() : QLatin1String("");
}

QString TransitionInfoBin::outputPlainText() const
{
    return output ? output->plainText() : QLatin1String("");
}

QString TransitionInfoBin::inputEscapedText() const
{
    return escapedText(input);
}

QString TransitionInfoBin::outputEscapedText() const
{
    return escapedText(output);
}

QString TransitionInfoBin::separator(const DisplaySettings* settings) const
{
    // A line-break setting wins over a comma setting; no settings, or neither, give "/".
    if (settings && settings->isLineBreakSeparator())
        return QStringLiteral("\n");
    if (settings && settings->isCommaSeparator())
        return QStringLiteral(",");
    return QStringLiteral("/");
}

// With no input value the text is dropped.
void TransitionInfoBin::setInputText(const QString& text, int bits)
{
    if (!input)
        return;
    input->setText(text, bits == -1 ? input->bitCount() : bits);
}

void TransitionInfoBin::setOutputText(const QString& text, int bits)
{
    if (!output)
        return;
    output->setText(text, bits == -1 ? output->bitCount() : bits);
}

void TransitionInfoBin::setInputBits(int bits)
{
    if (input)
        input->setBitCount(bits);
}

void TransitionInfoBin::setOutputBits(int bits)
{
    if (output)
        output->setBitCount(bits);
}

bool TransitionInfoBin::inputCovers(const IOInfo* value) const
{
    // False when either the condition or the value is null.
    return input && value && input->covers(value);
}
