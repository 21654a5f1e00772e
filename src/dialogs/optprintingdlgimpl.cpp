/*
 * Keeps the Printing page's own copy of the header choice. init loads it from the options, and the
 * checkbox's clicked signal updates it.
 */
#include "dialogs/optprintingdlgimpl.h"

#include "files/options.h"

#include <QCheckBox>

OptPrintingDlgImpl::OptPrintingDlgImpl(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(cb_print_header, &QCheckBox::clicked, this, &OptPrintingDlgImpl::printHeaderClicked);
}

OptPrintingDlgImpl::~OptPrintingDlgImpl() = default;

void OptPrintingDlgImpl::init(const Options* options)
{
    // A null options leaves both the copy and the checkbox as they were.
    if (!options)
        return;
    printHeader = options->printHeader;
    cb_print_header->setChecked(printHeader);
}

void OptPrintingDlgImpl::printHeaderClicked()
{
    // clicked fires on user action and not on setChecked, so init sets the copy itself.
    printHeader = cb_print_header->isChecked();
}
