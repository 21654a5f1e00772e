/*
 * Lets the user pair a signal of the source task with a slot of the target task. showSignals fills
 * the left list from sourceSignals. Choosing a signal, by click, keyboard or selectSignal, refills
 * the right list with those targetSlots whose signature matches. OK accepts only when both lists
 * have a current item. The getters map the shown texts back to function names.
 */
#include "dialogs/zarnpropertiesdlgimpl.h"

#include "dialogs/formparts.h"
#include "model/interface.h"
#include "model/messages.h"

#include <QCursor>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

// Linear scan: with duplicate texts the first row wins. Null when no row matches.
QListWidgetItem* firstItemWithText(const QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text)
            return list->item(row);
    }
    return nullptr;
}

// Finds the function by comparing display texts, so two functions with the same text give the
// first one's name. Empty when nothing is current or no function in the list matches.
QString nameOfCurrent(const QListWidget* list, const QList<Interface*>& functions)
{
    const QListWidgetItem* current = list->currentItem();
    if (!current)
        return QString();
    for (const Interface* function : functions) {
        if (ZarnPropertiesDlgImpl::displayText(function) == current->text())
            return function->funName;
    }
    return QString();
}

} // namespace

ZarnPropertiesDlgImpl::ZarnPropertiesDlgImpl(QWidget* parent, const char* name, bool modal,
                                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    prepareDialog(this, name, modal);
    setupUi(this);

    // OK goes through validate rather than straight to accept.
    connect(PushButton19, &QPushButton::clicked, this, &ZarnPropertiesDlgImpl::validate);
    connect(sourceList, &QListWidget::itemClicked, this,
            qOverload<QListWidgetItem*>(&ZarnPropertiesDlgImpl::sourceClick));
    // The slot list follows the current signal however it was reached, so a
    // keyboard move can never pair a signal with a slot listed for another.
    connect(sourceList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { sourceClick(current); });
}

ZarnPropertiesDlgImpl::~ZarnPropertiesDlgImpl() = default;

// E.g. funType "void", funName "setLevel" and parameterTypes {"int","bool"} give "void
// setLevel(int,bool)". Because the text always holds "(" and ")", it is never empty.
QString ZarnPropertiesDlgImpl::displayText(const Interface* function)
{
    return function->funType + QLatin1Char(' ') + function->funName + QLatin1Char('(') +
           function->parameterTypes.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The same function gives "void (int,bool)". The name is left out, so a signal and a slot with
// different names can still match.
QString ZarnPropertiesDlgImpl::signature(const Interface* function)
{
    return function->funType + QStringLiteral(" (") +
           function->parameterTypes.join(QLatin1Char(',')) + QLatin1Char(')');
}

void ZarnPropertiesDlgImpl::reset() {}

void ZarnPropertiesDlgImpl::showSignals()
{
    sourceList->clear();
    targetList->clear();
    // The slot list is cleared too, since slots shown for an earlier signal would no longer
    // belong.
    const QIcon icon(QStringLiteral(":/images/win/signal.png"));
    for (const Interface* function : std::as_const(sourceSignals))
        sourceList->addItem(new QListWidgetItem(icon, displayText(function)));
}

void ZarnPropertiesDlgImpl::sourceClick(QListWidgetItem* item)
{
    // A null item, as when currentItemChanged reports no current row, passes an empty text. An
    // empty text matches no display text, so the slot list stays empty.
    sourceClick(item ? item->text() : QString());
}

void ZarnPropertiesDlgImpl::sourceClick(const QString& text)
{
    // Cleared first, so a text that matches no signal leaves no slots shown.
    targetList->clear();
    // Only the source task's signals are walked: a connection always goes
    // from a signal of the source to a slot of the target.
    for (const Interface* signal : std::as_const(sourceSignals)) {
        if (displayText(signal) != text)
            continue;
        // Only the first signal with this text is used; the return below ends the walk.
        const QString wanted = signature(signal);
        const QIcon icon(QStringLiteral(":/images/win/slot.png"));
        for (const Interface* slot : std::as_const(targetSlots)) {
            // E.g. the signal "void changed(int)" lists every target slot with signature "void
            // (int)", such as "void setValue(int)".
            if (signature(slot) == wanted)
                targetList->addItem(new QListWidgetItem(icon, displayText(slot)));
        }
        return;
    }
}

void ZarnPropertiesDlgImpl::selectSignal(const QString& text)
{
    // setCurrentItem already refills the slots through currentItemChanged when the current row
    // changes. The explicit call below also covers a text that is already current or is not in the
    // list.
    if (QListWidgetItem* item = firstItemWithText(sourceList, text))
        sourceList->setCurrentItem(item);
    sourceClick(text);
}

// Must follow selectSignal: every signal change refills the slot list and so drops its current
// item.
void ZarnPropertiesDlgImpl::selectSlot(const QString& text)
{
    if (QListWidgetItem* item = firstItemWithText(targetList, text))
        targetList->setCurrentItem(item);
}

QString ZarnPropertiesDlgImpl::getSignalName() const
{
    return nameOfCurrent(sourceList, sourceSignals);
}

QString ZarnPropertiesDlgImpl::getSlotName() const
{
    return nameOfCurrent(targetList, targetSlots);
}

int ZarnPropertiesDlgImpl::getType() const
{
    return 0;
}

// Without both current items the click does nothing, and the dialog stays open.
void ZarnPropertiesDlgImpl::validate()
{
    if (sourceList->currentItem() && targetList->currentItem())
        accept();
}

void ZarnPropertiesDlgImpl::binaryClicked() {}

void ZarnPropertiesDlgImpl::asciiClicked() {}

void ZarnPropertiesDlgImpl::freeTextClicked() {}

void ZarnPropertiesDlgImpl::anyClicked() {}

void ZarnPropertiesDlgImpl::defaultClicked() {}

void ZarnPropertiesDlgImpl::invertClicked() {}

void ZarnPropertiesDlgImpl::sourceDoubleClick(QListWidgetItem*) {}

void ZarnPropertiesDlgImpl::deleteSeedSlot()
{
    // Nothing offers this yet, and nothing says which pair it would remove:
    // it asks, and removes nothing.
    confirmMessage(tr("Are you sure to delete seed ?"));
}

void ZarnPropertiesDlgImpl::on_sourceList_customContextMenuRequested(const QPoint& point)
{
    // The list keeps the standard context menu, so this is not reached.
    if (!sourceList->itemAt(point))
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(tr("Delete"));
    connect(remove, &QAction::triggered, this, &ZarnPropertiesDlgImpl::deleteSeedSlot);
    menu.exec(QCursor::pos());
}
