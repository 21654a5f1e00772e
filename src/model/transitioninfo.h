#pragma once

#include <QString>

class DisplaySettings;
class IOInfo;
class Machine;

// What fires a transition (its condition) and what it emits (its output), with the kind
// of its condition. Owns both values.
class TransitionInfo
{
public:
    TransitionInfo();
    virtual ~TransitionInfo();

    TransitionInfo(const TransitionInfo&) = delete;
    TransitionInfo& operator=(const TransitionInfo&) = delete;

    IOInfo* input;  // the condition, owned
    IOInfo* output; // the output, owned
    int type;       // kind of the condition: 0, 1 or 2

    virtual TransitionInfo* clone() const = 0;
    virtual QString label(const Machine* task = nullptr,
                          const DisplaySettings* settings = nullptr) const;
    virtual QString inputText(const Machine* task = nullptr,
                              const DisplaySettings* settings = nullptr) const = 0;
    virtual QString outputText(const Machine* task = nullptr,
                               const DisplaySettings* settings = nullptr) const = 0;
    virtual QString inputLabel(const Machine* task = nullptr,
                               const DisplaySettings* settings = nullptr) const;
    virtual QString outputLabel(const Machine* task = nullptr,
                                const DisplaySettings* settings = nullptr) const;
    virtual QString inputPlainText() const;
    virtual QString outputPlainText() const;
    virtual QString inputEscapedText() const;
    virtual QString outputEscapedText() const;
    virtual QString separator(const DisplaySettings* settings) const;
    // bits -1 stands for the condition's own bit count.
    virtual void setInputText(const QString& text, int bits) = 0;
    virtual void setOutputText(const QString& text, int bits) = 0;
    virtual void setInputBits(int bits) = 0;
    virtual void setOutputBits(int bits) = 0;
    virtual bool inputCovers(const IOInfo* value) const = 0;

    // The integrity check's ambiguity test for two transitions of one state.
    static bool conditionsOverlap(const TransitionInfo* a, const TransitionInfo* b);
};
