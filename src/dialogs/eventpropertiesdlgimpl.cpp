/*
 * Runs the event list dialog. setEvents fills the list and tags each entry with its opening name.
 * The buttons add, rename, remove and reorder entries. OK emits updateEvent with the map from
 * renames() before accepting. New and renamed names pass eventName and listed before they reach
 * the list. Name prompts go through DialogRunner, so tests can answer them.
 */
#include "dialogs/eventpropertiesdlgimpl.h"

#include "dialogs/dialogrunner.h"
#include "dialogs/dialogslog.h"
#include "dialogs/formparts.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The name an entry had when the list was set; none for an added entry.
constexpr int openedRole = Qt::UserRole;

// Asks for a name in an input box over the dialog; false when cancelled.
bool askName(QWidget* parent, const QString& title, QString& answer)
{
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(
        QCoreApplication::translate("EventPropertiesDlgImpl", "Input text for the new Event:"));
    box.setTextEchoMode(QLineEdit::Normal);
    // Starts empty even for a rename, so the old name is not offered.
    box.setTextValue(QString());
    if (DialogRunner::exec(&box) != QDialog::Accepted)
        return false;
    answer = box.textValue();
    return true;
}

} // namespace

EventPropertiesDlgImpl::EventPropertiesDlgImpl(QWidget* parent, const char* name, bool modal,
                                               Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    prepareDialog(this, name, modal);
    connect(pb_add, &QPushButton::clicked, this, &EventPropertiesDlgImpl::addEvent);
    connect(pb_remove, &QPushButton::clicked, this, &EventPropertiesDlgImpl::removeEvent);
    connect(pbUp, &QPushButton::clicked, this, &EventPropertiesDlgImpl::on_pbUp_clicked);
    connect(pbDown, &QPushButton::clicked, this, &EventPropertiesDlgImpl::on_pbDown_clicked);
    connect(pbRename, &QPushButton::clicked, this, &EventPropertiesDlgImpl::on_pbRename_clicked);
    connect(pb_ok, &QPushButton::clicked, this, &EventPropertiesDlgImpl::on_pb_ok_clicked);
}

void EventPropertiesDlgImpl::setEvents(const QStringList& names)
{
    listWidget->clear();
    // Kept so renames() can report entries the user removed, which no longer have an item.
    m_opened = names;
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, listWidget);
        // Added entries get no such data, so renames() leaves them out.
        item->setData(openedRole, name);
    }
}

QStringList EventPropertiesDlgImpl::getEvents() const
{
    QStringList names;
    for (int row = 0; row < listWidget->count(); ++row)
        names << listWidget->item(row)->text();
    qCDebug(lcDialogs) << "events:" << names;
    return names;
}

QMap<QString, QString> EventPropertiesDlgImpl::renames() const
{
    QMap<QString, QString> map;
    // Every opening name starts mapped to empty, and the loop below overwrites those whose entry
    // still exists. Example: set with evtA and evtB, then evtA renamed to evtC, evtB removed and
    // evtD added, gives {evtA: evtC, evtB: ""}.
    for (const QString& name : m_opened)
        map.insert(name, QString());
    for (int row = 0; row < listWidget->count(); ++row) {
        const QListWidgetItem* item = listWidget->item(row);
        const QVariant opened = item->data(openedRole);
        if (opened.isValid())
            map.insert(opened.toString(), item->text());
    }
    return map;
}

QString EventPropertiesDlgImpl::eventName(const QString& typed) const
{
    // Example: "Tick" becomes "evtTick", "evtTick" stays as it is, "1x" becomes "evt1x" and
    // passes, and "a b" becomes "evta b" and fails. An empty answer gives "evt", which passes.
    const QString name =
        typed.startsWith(QLatin1String("evt")) ? typed : QStringLiteral("evt") + typed;
    // The name becomes a C function and a file entry: "a b", "a,b" or
    // "x[1..2]" would break the generated code or read back as other events.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch() ? name : QString();
}

bool EventPropertiesDlgImpl::listed(const QString& name) const
{
    return !listWidget->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

void EventPropertiesDlgImpl::addEvent()
{
    // Checked before asking, so at the limit the button does nothing and no prompt appears.
    if (listWidget->count() >= maxEvents)
        return;
    QString answer;
    if (!askName(this, QCoreApplication::translate("EventPropertiesDlgImpl", "New Event"), answer))
        return;
    const QString name = eventName(answer);
    // The duplicate test is exact and case-sensitive, so evtTick and evttick can both be listed.
    if (name.isEmpty() || listed(name))
        return;
    new QListWidgetItem(name, listWidget);
}

void EventPropertiesDlgImpl::removeEvent()
{
    // Deleting the item takes it out of the list. With no current item this deletes null, which
    // does nothing.
    delete listWidget->currentItem();
}

void EventPropertiesDlgImpl::on_pbRename_clicked()
{
    QListWidgetItem* item = listWidget->currentItem();
    if (!item)
        return;
    QString answer;
    if (!askName(this, QCoreApplication::translate("EventPropertiesDlgImpl", "rename  Event"),
                 answer))
        return;
    const QString name = eventName(answer);
    // Renaming to the entry's own name counts as listed and is ignored. A renamed item keeps its
    // opening name in its data, so renames() maps the old name to the new text.
    if (name.isEmpty() || listed(name))
        return;
    item->setText(name);
}

void EventPropertiesDlgImpl::on_pbUp_clicked()
{
    moveCurrent(-1);
}

void EventPropertiesDlgImpl::on_pbDown_clicked()
{
    moveCurrent(1);
}

void EventPropertiesDlgImpl::moveCurrent(int by)
{
    // Example: row 2 of 4 moved by 1 lands at row 3. Row 3 moved by 1 would leave the list, so
    // nothing happens. With no current row, row is -1 and the method returns.
    const int row = listWidget->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= listWidget->count())
        return;
    // takeItem removes the item without deleting it, so the same item, with its opening-name data,
    // is put back. setCurrentItem keeps the selection on it for repeated clicks.
    QListWidgetItem* item = listWidget->takeItem(row);
    listWidget->insertItem(target, item);
    listWidget->setCurrentItem(item);
}

void EventPropertiesDlgImpl::on_pb_ok_clicked()
{
    // Emitted before accept().
    emit updateEvent(renames());
    accept();
}
