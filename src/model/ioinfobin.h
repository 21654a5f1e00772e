#pragma once

#include "model/ioinfo.h"

#include <QString>
#include <QStringList>

// A value kept as a text. The text is a pattern of "0", "1" and "x" (either bit) with "|"
// between alternatives; in practice it is an event, slot or signal name, and the pattern
// operations then treat every lower-case "x" inside the name as a wildcard.
class IOInfoBin : public IOInfo
{
public:
    IOInfoBin(int type, int invert);
    IOInfoBin(int type, const QString& text, int invert);
    // The text is the number written with bits binary digits; empty when it does not fit.
    IOInfoBin(int type, int number, int bits, int invert);
    // Copies every field.
    IOInfoBin(const IOInfoBin& other);
    // Copies the value text only; type, flags and range of this value stay.
    IOInfoBin& operator=(const IOInfoBin& other);
    ~IOInfoBin() override;

    QString value;

    void setValue(const QString& text);
    // Appends one new value per concrete text of every alternative, in expansion order.
    void expandPatterns(IOInfoList& list) const;

    void spanRange(const IOInfo* first, const IOInfo* last) override;
    bool covers(const IOInfo* other) const override;
    QString text(const Machine* task = nullptr,
                 const DisplaySettings* settings = nullptr) const override;
    QString sortText(const Machine* task = nullptr,
                     const DisplaySettings* settings = nullptr) const override;
    QString labelText(const Machine* task = nullptr,
                      const DisplaySettings* settings = nullptr) const override;
    QString plainText() const override;
    bool toBytes(unsigned char* buffer, int maximum, int& length, bool oneByte) const override;
    IOInfoBin widened(int bits) const override;
    int toInt() const override;
    void valueList(IOInfoList& list, bool complement) const override;
    IOInfo* clone() const override;
    void setText(const QString& text, int bits) override;
    void setBytes(const unsigned char* data, int length, int bits) override;
    void setEscapedText(const QString& text, int bits) override;
    int bitCount() const override;
    bool isBinary() const override;
    IOInfoList alternatives() const override;
    IOInfoList acceptedValues() const override;
    int valueCount() const override;
    void setBitCount(int bits) override;
    IOInfo* previousValue() const override;
    IOInfo* nextValue() const override;
    void expand(IOInfoList& list, bool complement) const override;
    void coveredValues(IOInfoList& list, const GState* state) const override;
    void excludeValues(const IOInfoList& list) override;
    void setAny(bool on) override;
    IOInfoList extraValues() const override;

    // Whether some text of a's expand (list, true) equals some text of b's, answered without
    // listing the expansions.
    static bool expansionsMeet(const IOInfoBin* a, const IOInfoBin* b);

    // Upper bound of the texts one expansion produces; a pattern with more wildcards is
    // cut there (with a warning) instead of exhausting memory.
    static constexpr int maxExpandedTexts = 65536;
    // Upper bound of the character comparisons of one cover test, and of its depth of
    // splits (128); only texts built to defeat it get there, and the test then answers
    // false with a warning.
    static constexpr qint64 coverBudget = qint64(1) << 26;

private:
    // The patterns whose expansions are the texts of expand (list, true).
    QStringList concretePatterns() const;
};
