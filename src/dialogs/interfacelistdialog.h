#pragma once

#include "dialogs/codeeditormaker.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class CodeEditor;
class Interface;
class Machine;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// What the slot and the signal dialogs share. The dialog edits a copy of
// the task's list of its kind: "OK" and "Cancel" act on the function being
// edited; with none edited, either closes the dialog. However it closes
// ("OK", "Cancel", Escape, the close button), what was stored or removed
// goes into the task: a user who saw a function in the list must find it
// in the task. A text still being edited is dropped.
//
// A function is stored under the name its text gives, its code the body
// only. A text that is not one function, loses a parameter or names a
// function of the other list is refused without a message; the dialog
// stays in editing.
class InterfaceListDialog : public QDialog
{
    Q_OBJECT

public:
    ~InterfaceListDialog() override;

    void setMachine(Machine* machine);
    // Set once closing wrote a copy that stored or removed a function.
    bool changed() const { return m_changed; }
    bool editing() const { return m_editing; }

    QGridLayout* gridLayout_2 = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QListWidget* list = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QPushButton* PB_Add = nullptr;
    QPushButton* PB_Edit = nullptr;
    QPushButton* PB_Remove = nullptr;
    QLabel* TextLabel3 = nullptr;
    CodeEditor* te_code = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* PB_OK = nullptr;
    QPushButton* PB_Cancel = nullptr;

public slots:
    void changeText(const QString& name);
    void addSlot();
    void editSlot();
    void okSlot();
    void cancelSlot();
    void removeSlot();
    void done(int result) override;

protected:
    // `editsSlots` tells which list of the task is edited: slots, else signals.
    InterfaceListDialog(QWidget* parent, const CodeEditorMaker& maker, bool editsSlots,
                        const char* listName);

private:
    struct Entry;

    void setEditing(bool on);
    void loadCompletionWords();
    Entry* find(const QString& name) const;
    void writeBack();

    bool m_slots;
    bool m_changed = false;
    bool m_stored = false;
    bool m_editing = false;
    Machine* m_machine = nullptr;
    std::vector<std::unique_ptr<Entry>> m_entries;
    QStringList m_otherNames;
};
