/*
 * Connects the drawing settings form to values. The two fonts are held in members and echoed by
 * their sample labels. The arrow type is the current row of a list filled with the five samples in
 * type order, and the description lives in the text edit. The caller fills the widgets through the
 * setters before running the dialog; the font buttons open a chooser, and the getters read
 * everything back.
 */
#include "dialogs/machinepropertiesdlgimpl.h"

#include "dialogs/arrowsampledelegate.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/formparts.h"
#include "dialogs/lbarrowfilled.h"
#include "dialogs/lbarrowfilledpointed.h"
#include "dialogs/lbarrowline.h"
#include "dialogs/lbarrowwhite.h"
#include "dialogs/lbarrowwhitepointed.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Keeps the label and the member in step: the label shows the family name set in that very font,
// and the member stores the same font.
void showFont(QLabel* sample, QFont& font, const QFont& shown)
{
    sample->setText(shown.family());
    sample->setFont(shown);
    font = shown;
}

void chooseFont(QWidget* dialog, QLabel* sample, QFont& font)
{
    bool ok = false;
    // The chooser starts from the font currently held, and ok stays false unless the user
    // confirms.
    const QFont chosen = DialogRunner::getFont(&ok, font, dialog);
    // If the user does not confirm, both the label and the stored font stay as they were.
    if (ok)
        showFont(sample, font, chosen);
}

} // namespace

MachinePropertiesDlgImpl::MachinePropertiesDlgImpl(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    prepareDialog(this, name, modal);
    // setupUi keeps any object name the dialog already has.
    setupUi(this);

    // The row of a sample is its arrow type, so the order is fixed.
    lbox_arrowtype->setItemDelegate(new ArrowSampleDelegate(lbox_arrowtype));
    lbox_arrowtype->addItem(new LBArrowLine);
    lbox_arrowtype->addItem(new LBArrowFilled);
    lbox_arrowtype->addItem(new LBArrowWhite);
    lbox_arrowtype->addItem(new LBArrowFilledPointed);
    lbox_arrowtype->addItem(new LBArrowWhitePointed);
    // All five samples in view at once, so the choice needs no scrolling.
    lbox_arrowtype->setMinimumHeight(lbox_arrowtype->count() * LBArrowItem::sampleHeight +
                                     2 * lbox_arrowtype->frameWidth());

    connect(pb_statefont, &QPushButton::clicked, this, &MachinePropertiesDlgImpl::chooseSFont);
    connect(pb_transfont, &QPushButton::clicked, this, &MachinePropertiesDlgImpl::chooseTFont);
}

MachinePropertiesDlgImpl::~MachinePropertiesDlgImpl() = default;

void MachinePropertiesDlgImpl::setDescription(const QString& description)
{
    te_description->setPlainText(description);
}

QString MachinePropertiesDlgImpl::description() const
{
    return te_description->toPlainText();
}

void MachinePropertiesDlgImpl::setStateFont(const QFont& font)
{
    showFont(lb_statefont, m_stateFont, font);
}

void MachinePropertiesDlgImpl::setTransFont(const QFont& font)
{
    showFont(lb_transfont, m_transFont, font);
}

void MachinePropertiesDlgImpl::setArrowType(int arrowType)
{
    // The row equals the arrow type, because the samples were added in type order.
    lbox_arrowtype->setCurrentRow(arrowType);
}

int MachinePropertiesDlgImpl::arrowType() const
{
    // Returns -1 when no row is current.
    return lbox_arrowtype->currentRow();
}

void MachinePropertiesDlgImpl::chooseSFont()
{
    // Each font button edits only its own member and label.
    chooseFont(this, lb_statefont, m_stateFont);
}

void MachinePropertiesDlgImpl::chooseTFont()
{
    chooseFont(this, lb_transfont, m_transFont);
}

void MachinePropertiesDlgImpl::addEvent() {}

void MachinePropertiesDlgImpl::removeEvent() {}

void MachinePropertiesDlgImpl::drawITransClicked() {}
