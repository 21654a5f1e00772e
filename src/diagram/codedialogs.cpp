/*
 * Runs each interface dialog as a local object that lives only for the call. runCode is the shared
 * path for dialogs that edit one piece of code: the code and completion words go in, the dialog
 * runs through DialogRunner, and the code is written back only when the dialog is accepted.
 * runList is the shared path for dialogs that edit a machine's signal or slot lists, and it
 * reports whatever the dialog's changed flag says. Every dialog receives the stored
 * CodeEditorMaker.
 */
#include "diagram/codedialogs.h"

#include "dialogs/actionproperties.h"
#include "dialogs/blockproperties.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/eventpropertiesdlgimpl.h"
#include "dialogs/providerproperties.h"
#include "dialogs/timerproperties.h"
#include "dialogs/userproperties.h"

#include <utility>

namespace {

// Leaves code untouched unless the dialog returns Accepted, so a cancel keeps the caller's text.
template <class Dialog> bool runCode(Dialog& dialog, QString& code, const QStringList& words)
{
    dialog.setCode(code);
    dialog.setCompletionWords(words);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return false;
    code = dialog.getCode();
    return true;
}

// The exec result is ignored: the dialog's own changed flag decides the return value, however the
// dialog was closed.
bool runList(InterfaceListDialog& dialog, Machine* machine)
{
    dialog.setMachine(machine);
    DialogRunner::exec(&dialog);
    return dialog.changed();
}

} // namespace

CodeDialogs::CodeDialogs(CodeEditorMaker maker) : m_maker(std::move(maker)) {}

// names and renames are replaced only on accept; renames maps the old event names to the new ones
// as the dialog reports them.
bool CodeDialogs::editEvents(QWidget* parent, QStringList& names, QMap<QString, QString>& renames)
{
    EventPropertiesDlgImpl dialog(parent);
    dialog.setEvents(names);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return false;
    names = dialog.getEvents();
    renames = dialog.renames();
    return true;
}

bool CodeDialogs::editTimer(QWidget* parent, QString& code, const QStringList& words)
{
    TimerProperties dialog(parent, m_maker);
    return runCode(dialog, code, words);
}

bool CodeDialogs::editBlock(QWidget* parent, QString& code, const QStringList& words)
{
    BlockProperties dialog(parent, m_maker);
    return runCode(dialog, code, words);
}

bool CodeDialogs::editSignals(QWidget* parent, Machine* machine)
{
    UserProperties dialog(parent, m_maker);
    return runList(dialog, machine);
}

bool CodeDialogs::editSlots(QWidget* parent, Machine* machine)
{
    ProviderProperties dialog(parent, m_maker);
    return runList(dialog, machine);
}

// Only the action dialog takes a title; after setting it, the run follows the same code path as
// the timer and block dialogs.
bool CodeDialogs::editAction(QWidget* parent, const QString& title, QString& code,
                             const QStringList& words)
{
    ActionProperties dialog(parent, m_maker);
    dialog.setTitle(title);
    return runCode(dialog, code, words);
}
