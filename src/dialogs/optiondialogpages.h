#pragma once

#include "files/optionpages.h"

#include <memory>

class EmbeddedPageKeys;
class OptDisplayDlgImpl;
class OptGeneralDlgImpl;
class OptPrintingDlgImpl;
class Options;

// The three pages of a window's options dialog as the options see them when
// the dialog is accepted. The pages belong to the dialog.
class OptionDialogPages : public OptionPages
{
public:
    OptionDialogPages(OptGeneralDlgImpl* general, OptDisplayDlgImpl* display,
                      OptPrintingDlgImpl* printing);
    ~OptionDialogPages() override;

    // Shows the options and the language on the pages, dropping whatever was
    // edited there since: a cancelled dialog must leave no trace for the next
    // OK or for the window's close to take over.
    void fill(const Options* options, const QString& language);

    QString getLanguage() const override;
    bool tooltips() const override;
    bool drawBox() const override;
    QString initialDescriptor() const override;
    int connectionShow() const override;
    bool printHeader() const override;

    OptGeneralDlgImpl* const general;
    OptDisplayDlgImpl* const display;
    OptPrintingDlgImpl* const printing;

private:
    // Esc and Enter on any page cancel or accept the whole dialog.
    std::unique_ptr<EmbeddedPageKeys> m_keys;
};
