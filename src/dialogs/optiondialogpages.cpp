/*
 * Ties the three option pages together for the options. fill pushes the stored values onto each
 * page, and the getters read back the copies the pages keep rather than their controls. The
 * constructor hands each page to the key handler.
 */
#include "dialogs/optiondialogpages.h"

#include "dialogs/embeddedpagekeys.h"
#include "dialogs/optdisplaydlgimpl.h"
#include "dialogs/optgeneraldlgimpl.h"
#include "dialogs/optprintingdlgimpl.h"

OptionDialogPages::OptionDialogPages(OptGeneralDlgImpl* general, OptDisplayDlgImpl* display,
                                     OptPrintingDlgImpl* printing)
    : general(general), display(display), printing(printing),
      m_keys(std::make_unique<EmbeddedPageKeys>())
{
    m_keys->watch(general);
    m_keys->watch(display);
    m_keys->watch(printing);
}

OptionDialogPages::~OptionDialogPages() = default;

void OptionDialogPages::fill(const Options* options, const QString& language)
{
    // init comes before setLanguage, because setLanguage can only select an item that init has
    // already listed.
    general->init();
    general->setLanguage(language);
    display->init(options);
    printing->init(options);
}

QString OptionDialogPages::getLanguage() const
{
    return general->getLanguage();
}

bool OptionDialogPages::tooltips() const
{
    // This is the Display page's copy, which changes only when one of its slots runs or init
    // refills it.
    return display->tooltips;
}

bool OptionDialogPages::drawBox() const
{
    return display->drawBox;
}

QString OptionDialogPages::initialDescriptor() const
{
    return display->startDescriptor;
}

int OptionDialogPages::connectionShow() const
{
    return display->connectionShow;
}

bool OptionDialogPages::printHeader() const
{
    return printing->printHeader;
}
