#pragma once

// The display choices that the text operations of transition values may consult.
// The window's options answer them; the model only needs these two questions, so it
// does not depend on the settings class itself.
class DisplaySettings
{
public:
    virtual ~DisplaySettings() = default;

    // A transition's tool tip puts a line break between condition and output.
    virtual bool isLineBreakSeparator() const = 0;
    // A transition's tool tip puts "," between condition and output (looked at only
    // when no line break is asked for).
    virtual bool isCommaSeparator() const = 0;
};
