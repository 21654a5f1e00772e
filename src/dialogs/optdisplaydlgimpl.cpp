/*
 * Mirrors the Display page's widgets in plain members that the caller reads after the dialog
 * closes. init() copies an Options object into both the members and the widgets. From then on each
 * click or text change updates its own member, and the three radio buttons map to connectionShow
 * 0, 1 or 2. The colour choosers keep a new colour only when the chooser returns a valid one.
 */
#include "dialogs/optdisplaydlgimpl.h"

#include "dialogs/dialogrunner.h"
#include "files/options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

OptDisplayDlgImpl::OptDisplayDlgImpl(QWidget* parent) : QDialog(parent)
{
    // setupUi runs first because the connections below need its widgets.
    setupUi(this);
    connect(cb_tooltips, &QCheckBox::clicked, this, &OptDisplayDlgImpl::tooltipsClicked);
    connect(cb_drawbox, &QCheckBox::clicked, this, &OptDisplayDlgImpl::drawBoxClicked);
    connect(le_start, &QLineEdit::textChanged, this, &OptDisplayDlgImpl::startDescChanged);
    connect(rbUser, &QRadioButton::clicked, this, &OptDisplayDlgImpl::on_rbUser_clicked);
    connect(rbProvider, &QRadioButton::clicked, this, &OptDisplayDlgImpl::on_rbProvider_clicked);
    connect(rbUserProvider, &QRadioButton::clicked, this,
            &OptDisplayDlgImpl::on_rbUserProvider_clicked);
}

OptDisplayDlgImpl::~OptDisplayDlgImpl() = default;

void OptDisplayDlgImpl::init(const Options* options)
{
    // Without options, the widgets and members keep whatever they already held.
    if (!options)
        return;
    tooltips = options->tooltips;
    cb_tooltips->setChecked(tooltips);
    drawBox = options->drawBox;
    cb_drawbox->setChecked(drawBox);
    le_start->setText(options->initialDescriptor);
    // setText() leaves an equal text alone without a signal, so the copy is
    // set here as well.
    startDescriptor = le_start->text();

    // The value from the options is kept even when no button stands for it.
    connectionShow = options->connectionShow;
    // Radio buttons in one box keep one of them checked; clearing all three
    // needs the exclusivity off for a moment.
    for (QRadioButton* button : {rbUser, rbProvider, rbUserProvider}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // For example, connectionShow 1 checks only rbProvider, while a value outside 0 to 2 leaves
    // all three buttons clear.
    if (connectionShow == 0)
        rbUser->setChecked(true);
    else if (connectionShow == 1)
        rbProvider->setChecked(true);
    else if (connectionShow == 2)
        rbUserProvider->setChecked(true);
}

void OptDisplayDlgImpl::tooltipsClicked()
{
    // clicked fires on user clicks, not on setChecked(), which is why init() sets the member
    // itself.
    tooltips = cb_tooltips->isChecked();
}

void OptDisplayDlgImpl::drawBoxClicked()
{
    drawBox = cb_drawbox->isChecked();
}

void OptDisplayDlgImpl::startDescChanged(const QString& text)
{
    startDescriptor = text;
}

void OptDisplayDlgImpl::on_rbUser_clicked()
{
    // All three buttons share one mapping from the checked button to the value.
    connectionShowChanged();
}

void OptDisplayDlgImpl::on_rbProvider_clicked()
{
    connectionShowChanged();
}

void OptDisplayDlgImpl::on_rbUserProvider_clicked()
{
    connectionShowChanged();
}

void OptDisplayDlgImpl::connectionShowChanged()
{
    // If no button is checked, connectionShow keeps its earlier value.
    if (rbUser->isChecked())
        connectionShow = 0;
    else if (rbProvider->isChecked())
        connectionShow = 1;
    else if (rbUserProvider->isChecked())
        connectionShow = 2;
}

void OptDisplayDlgImpl::chooseGridColor()
{
    // The chooser starts from the current grid colour.
    const QColor colour = DialogRunner::getColor(gridColor, this);
    // An invalid colour leaves the stored colour unchanged.
    if (colour.isValid())
        gridColor = colour;
}

void OptDisplayDlgImpl::chooseShadowColor()
{
    // The shadow colour follows the same rule: it changes only when the chooser returns a valid
    // colour.
    const QColor colour = DialogRunner::getColor(shadowColor, this);
    if (colour.isValid())
        shadowColor = colour;
}

void OptDisplayDlgImpl::shadowsClicked() {}
