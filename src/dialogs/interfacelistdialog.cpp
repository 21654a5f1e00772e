/*
 * Edits one of a task's two function lists, providers or users depending on editsSlots, on a
 * private copy. Each Entry mirrors one function and remembers the task object it came from.
 * Picking a list item shows that function in the code editor. Add and Edit unlock the editor and
 * lock the list; OK then reads the text with FunctionText::read into the copy, and Cancel drops
 * the edit. Only done writes the copy back, reusing, creating or deleting the task's Interface
 * objects.
 */
#include "dialogs/interfacelistdialog.h"

#include "dialogs/codeentryform.h"
#include "dialogs/formparts.h"
#include "dialogs/functiontext.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "services/codeeditor.h"

#include <QFont>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// A function of the copy, with the task's function it came from (none for
// one added here).
struct InterfaceListDialog::Entry
{
    // Null for an entry added in this dialog; writeBack gives it a new Interface.
    Interface* original = nullptr;
    QString funName;
    QString funType;
    QStringList parameterTypes;
    QStringList parameterNames;
    QString code;

    // Copies the five fields but leaves original untouched, so storing a parsed text keeps the
    // link to the task's function.
    void take(const Interface& f)
    {
        funName = f.funName;
        funType = f.funType;
        parameterTypes = f.parameterTypes;
        parameterNames = f.parameterNames;
        code = f.code;
    }
    void giveTo(Interface& f) const
    {
        f.funName = funName;
        f.funType = funType;
        f.parameterTypes = parameterTypes;
        f.parameterNames = parameterNames;
        f.code = code;
    }
};

InterfaceListDialog::InterfaceListDialog(QWidget* parent, const CodeEditorMaker& maker,
                                         bool editsSlots, const char* listName)
    : QDialog(parent), m_slots(editsSlots)
{
    resize(800, 680);
    // Child widgets, the code editor included, take this font unless they set their own.
    setFont(QFont(QStringLiteral("Calibri"), 12));

    gridLayout_2 = new QGridLayout(this);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    list = new QListWidget(groupBox);
    // The caller chooses the list's object name.
    list->setObjectName(QString::fromLatin1(listName));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalLayout_2->addWidget(list);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    PB_Add = formButton(groupBox, "PB_Add");
    PB_Edit = formButton(groupBox, "PB_Edit");
    PB_Remove = formButton(groupBox, "PB_Remove");
    verticalLayout->addWidget(PB_Add);
    verticalLayout->addWidget(PB_Edit);
    verticalLayout->addWidget(PB_Remove);
    horizontalLayout_2->addLayout(verticalLayout);
    gridLayout->addLayout(horizontalLayout_2, 0, 0);
    gridLayout_2->addWidget(groupBox, 0, 0);

    TextLabel3 = formLabel(this, "TextLabel3");
    gridLayout_2->addWidget(TextLabel3, 1, 0);
    // The editor is made through the maker; the layout holds its widget.
    te_code = CodeEntryForm::newEditor(this, maker, "te_code");
    gridLayout_2->addWidget(te_code->editorWidget(), 2, 0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    PB_OK = formButton(this, "PB_OK");
    PB_Cancel = formButton(this, "PB_Cancel");
    horizontalLayout->addItem(formSpacer());
    horizontalLayout->addItem(formSpacer());
    horizontalLayout->addWidget(PB_OK);
    horizontalLayout->addItem(formSpacer());
    horizontalLayout->addWidget(PB_Cancel);
    horizontalLayout->addItem(formSpacer());
    gridLayout_2->addLayout(horizontalLayout, 3, 0);
    // A null name keeps the object name; only the modal flag is applied again and the help button
    // is removed.
    prepareDialog(this, nullptr, isModal());

    // Picking another list item replaces the editor's text with that function.
    connect(list, &QListWidget::currentTextChanged, this, &InterfaceListDialog::changeText);
    connect(PB_OK, &QPushButton::clicked, this, &InterfaceListDialog::okSlot);
    connect(PB_Cancel, &QPushButton::clicked, this, &InterfaceListDialog::cancelSlot);
    connect(PB_Add, &QPushButton::clicked, this, &InterfaceListDialog::addSlot);
    connect(PB_Edit, &QPushButton::clicked, this, &InterfaceListDialog::editSlot);
    connect(PB_Remove, &QPushButton::clicked, this, &InterfaceListDialog::removeSlot);
    // The dialog starts out browsing: list and buttons on, editor off.
    setEditing(false);
}

InterfaceListDialog::~InterfaceListDialog() = default;

void InterfaceListDialog::setMachine(Machine* machine)
{
    if (!machine)
        return;
    m_machine = machine;
    // m_slots chooses the list to edit; the other list only supplies names that may not be taken.
    const QList<Interface*>& own =
        m_slots ? machine->interface->providers : machine->interface->users;
    const QList<Interface*>& other =
        m_slots ? machine->interface->users : machine->interface->providers;
    for (Interface* f : own) {
        // Null functions never reach the copy, so they are left out of the list that writeBack
        // builds.
        if (!f)
            continue;
        auto entry = std::make_unique<Entry>();
        entry->original = f;
        entry->take(*f);
        m_entries.push_back(std::move(entry));
        // List rows and entries are added in the same order, and both are keyed by function name.
        list->addItem(f->funName);
    }
    for (const Interface* f : other) {
        if (f)
            m_otherNames << f->funName;
    }
    setEditing(false);
}

void InterfaceListDialog::setEditing(bool on)
{
    m_editing = on;
    // While editing, the list and its buttons are off, so the current item cannot change under an
    // edit.
    list->setEnabled(!on);
    PB_Add->setEnabled(!on);
    PB_Edit->setEnabled(!on);
    PB_Remove->setEnabled(!on);
    te_code->editorWidget()->setEnabled(on);
}

void InterfaceListDialog::loadCompletionWords()
{
    // Without a machine, the completer gets an empty word list.
    te_code->setCompletionWords(m_machine ? m_machine->actionFunctionNames() : QStringList());
}

InterfaceListDialog::Entry* InterfaceListDialog::find(const QString& name) const
{
    for (const auto& entry : m_entries) {
        if (entry->funName == name)
            return entry.get();
    }
    return nullptr;
}

void InterfaceListDialog::changeText(const QString& name)
{
    const Entry* entry = find(name);
    // An unknown name, such as the empty text of an emptied list, leaves the editor as it is.
    if (!entry)
        return;
    Interface shown;
    entry->giveTo(shown);
    te_code->setText(FunctionText::shown(shown));
}

void InterfaceListDialog::addSlot()
{
    setEditing(true);
    // Add starts from an empty editor, while Edit keeps the function already shown.
    te_code->setText(QString());
    loadCompletionWords();
}

void InterfaceListDialog::editSlot()
{
    setEditing(true);
    loadCompletionWords();
}

void InterfaceListDialog::okSlot()
{
    if (!m_editing) {
        accept();
        return;
    }
    Interface parsed;
    // A text that is not one readable function, or that uses a name from the other list, is
    // refused silently and editing goes on.
    if (!FunctionText::read(te_code->text(), parsed) || m_otherNames.contains(parsed.funName))
        return;
    Entry* same = find(parsed.funName);
    // A function with the same name is overwritten. So if an edit of f renames it to g, g is added
    // as a new entry and f stays.
    if (same) {
        same->take(parsed);
    } else {
        auto entry = std::make_unique<Entry>();
        entry->take(parsed);
        m_entries.push_back(std::move(entry));
        list->addItem(parsed.funName);
    }
    // Marks the copy as changed, so that closing writes it back.
    m_stored = true;
    setEditing(false);
}

void InterfaceListDialog::cancelSlot()
{
    if (!m_editing) {
        reject();
        return;
    }
    setEditing(false);
    // Cancelling an edit shows the selected function again, or leaves the editor empty when
    // nothing is selected.
    if (const QListWidgetItem* current = list->currentItem())
        changeText(current->text());
    else
        te_code->setText(QString());
}

void InterfaceListDialog::removeSlot()
{
    QListWidgetItem* current = list->currentItem();
    if (!current)
        return;
    const QString name = current->text();
    // Deleting the item takes it out of the list widget.
    delete current;
    // Every entry with that name goes; the task's own function is deleted only in writeBack.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(),
                       [&name](const std::unique_ptr<Entry>& e) { return e->funName == name; }),
        m_entries.end());
    m_stored = true;
    // With no current item left, the editor would still hold the removed function, so it is
    // cleared.
    if (!list->currentItem())
        te_code->setText(QString());
}

void InterfaceListDialog::done(int result)
{
    // Every close, whether by OK, Cancel or the title bar, writes back what was stored with OK or
    // Remove.
    writeBack();
    QDialog::done(result);
}

void InterfaceListDialog::writeBack()
{
    // When there is no machine, or nothing was stored since the last write, the task's list is
    // left alone.
    if (!m_machine || !m_stored)
        return;
    QList<Interface*>& own =
        m_slots ? m_machine->interface->providers : m_machine->interface->users;
    QList<Interface*> result;
    for (const auto& entry : m_entries) {
        // An entry added here gets its Interface now, and the task's list owns it from then on.
        if (!entry->original)
            entry->original = new Interface;
        Interface* f = entry->original;
        entry->giveTo(*f);
        result.append(f);
    }
    // The task owns its functions: those the copy no longer holds go now.
    for (Interface* f : std::as_const(own)) {
        // Only objects of the old list that are missing from the new one are deleted; reused
        // objects keep their address.
        if (!result.contains(f))
            delete f;
    }
    // The task's list now follows the order of the copy.
    own = result;
    // Records that the task's functions were rewritten.
    m_changed = true;
    // A second close writes nothing again.
    m_stored = false;
}
