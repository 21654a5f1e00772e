/*
 * Declares the text-valued transition condition, which owns its two IOInfoBin values and overrides
 * each virtual of TransitionInfo.
 */
#pragma once

#include "model/transitioninfo.h"

class IOInfoBin;

// The condition and output of a transition as two text values (IOInfoBin).
class TransitionInfoBin : public TransitionInfo
{
public:
    // Keeps copies of both values; the arguments stay the caller's. Kind 0.
    TransitionInfoBin(const IOInfoBin* in, const IOInfoBin* out);
    // Builds an empty input and an empty output value; the kind stays 0.
    TransitionInfoBin();
    // Clones each value of the other, keeping a null one null, and copies its kind; the base type
    // forbids copying, so copies are made at this level.
    TransitionInfoBin(const TransitionInfoBin& other);
    TransitionInfoBin& operator=(const TransitionInfoBin& other);
    ~TransitionInfoBin() override;

    // A heap copy made by the copy constructor; the caller owns it.
    TransitionInfo* clone() const override;
    QString label(const Machine* task = nullptr,
                  const DisplaySettings* settings = nullptr) const override;
    QString inputText(const Machine* task = nullptr,
                      const DisplaySettings* settings = nullptr) const override;
    QString outputText(const Machine* task = nullptr,
                       const DisplaySettings* settings = nullptr) const override;
    QString inputLabel(const Machine* task = nullptr,
                       const DisplaySettings* settings = nullptr) const override;
    QString outputLabel(const Machine* task = nullptr,
                        const DisplaySettings* settings = nullptr) const override;
    QString inputPlainText() const override;
    QString outputPlainText() const override;
    QString inputEscapedText() const override;
    QString outputEscapedText() const override;
    QString separator(const DisplaySettings* settings) const override;
    void setInputText(const QString& text, int bits) override;
    void setOutputText(const QString& text, int bits) override;
    void setInputBits(int bits) override;
    void setOutputBits(int bits) override;
    bool inputCovers(const IOInfo* value) const override;
};
