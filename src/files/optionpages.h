#pragma once

#include <QString>

// What the options need from the options dialog's pages when it is accepted:
// the General page's language, the Display page's four values and the
// Printing page's flag. Keeps the settings code free of widgets.
class OptionPages
{
public:
    virtual ~OptionPages();

    // General page: the chosen language, "English" when the list is empty.
    virtual QString getLanguage() const = 0;

    // Display page.
    virtual bool tooltips() const = 0;
    virtual bool drawBox() const = 0;
    virtual QString initialDescriptor() const = 0;
    // 0 the signal, 1 the slot, 2 both.
    virtual int connectionShow() const = 0;

    // Printing page.
    virtual bool printHeader() const = 0;
};
