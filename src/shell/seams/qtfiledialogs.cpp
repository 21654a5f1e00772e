/*
 * Implements the file service's dialogs with Qt widgets. dialogFor hands out the right
 * QFileDialog, and getOpenFileName or getSaveFileName sets its mode for this call. run then shows
 * it modally and reads the chosen file. The project, board project, import and export dialogs are
 * made once through kept and then reused. The task dialog is made anew in makeDialog and deleted
 * after run. The state-code question is a message box that is made once and reused the same way.
 */
#include "shell/seams/qtfiledialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Callers mark their literals with QT_TRANSLATE_NOOP: lupdate does not see
// through this wrapper, and an unmarked text never reaches the translators.
QString trFileIO(const char* text)
{
    return QCoreApplication::translate("FileIO", text);
}

} // namespace

QtFileDialogs::QtFileDialogs(QWidget* window) : m_window(window) {}

QtFileDialogs::~QtFileDialogs()
{
    // These pointers are null if the window has already deleted the dialogs, and deleting a null
    // pointer does nothing.
    delete m_projectDialog;
    delete m_stm32Dialog;
    delete m_importDialog;
    delete m_exportDialog;
}

QString QtFileDialogs::getOpenFileName(Dialog dialog, const QString& filter)
{
    QFileDialog* fileDialog = dialogFor(dialog);
    if (!fileDialog) {
        // A kept dialog that the window has deleted is not made again, so its calls return an
        // empty name.
        return QString();
    }
    // The modes are set on every call because one kept dialog serves both opening and saving.
    fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog->setFileMode(QFileDialog::ExistingFile);
    return run(fileDialog, filter, dialog);
}

QString QtFileDialogs::getSaveFileName(Dialog dialog, const QString& selected,
                                       const QString& filter)
{
    QFileDialog* fileDialog = dialogFor(dialog);
    if (!fileDialog) {
        return QString();
    }
    fileDialog->setAcceptMode(QFileDialog::AcceptSave);
    fileDialog->setFileMode(QFileDialog::AnyFile);
    if (!selected.isEmpty()) {
        fileDialog->selectFile(selected);
    }
    return run(fileDialog, filter, dialog);
}

bool QtFileDialogs::askStateCodes(const QString& text)
{
    // Made at the first question, like the file dialogs.
    if (!m_stateCodeQuestion) {
        m_stateCodeQuestion = std::make_unique<QMessageBox>();
        m_stateCodeQuestion->setWindowTitle(QStringLiteral("corvane"));
        m_stateCodeQuestion->setIcon(QMessageBox::Critical);
        m_stateCodeQuestion->setStandardButtons(QMessageBox::Yes | QMessageBox::No |
                                                QMessageBox::Cancel);
        m_stateCodeQuestion->setDefaultButton(QMessageBox::Yes);
        m_stateCodeQuestion->setEscapeButton(QMessageBox::Cancel);
        m_stateCodeQuestion->button(QMessageBox::Yes)
            ->setText(trFileIO(QT_TRANSLATE_NOOP("FileIO", "Yes")));
        m_stateCodeQuestion->button(QMessageBox::No)
            ->setText(trFileIO(QT_TRANSLATE_NOOP("FileIO", "No")));
        m_stateCodeQuestion->button(QMessageBox::Cancel)
            ->setText(trFileIO(QT_TRANSLATE_NOOP("FileIO", "Cancel")));
        m_stateCodeQuestion->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    }
    m_stateCodeQuestion->setText(text);
    // Only Yes counts as true; No, Cancel and Escape all give false.
    return m_stateCodeQuestion->exec() == QMessageBox::Yes;
}

QFileDialog* QtFileDialogs::makeDialog(const QString& filter, bool contextHelp) const
{
    // The dialogs start in the working folder.
    auto* dialog = new QFileDialog(m_window, QString(), QDir(QString()).dirName(), QString());
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!filter.isEmpty()) {
        dialog->setNameFilter(filter);
    }
    if (!contextHelp) {
        // Only dialogs asked for without context help lose the title bar's help button; the import
        // dialog keeps it.
        dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    }
    return dialog;
}

QFileDialog* QtFileDialogs::kept(QPointer<QFileDialog>& dialog, bool& made, const char* filter,
                                 bool contextHelp)
{
    // made stays true after the first call, so a dialog deleted by its parent window leaves the
    // pointer null for good instead of being rebuilt.
    if (!made) {
        made = true;
        dialog = makeDialog(filter ? trFileIO(filter) : QString(), contextHelp);
    }
    return dialog;
}

QFileDialog* QtFileDialogs::dialogFor(Dialog dialog)
{
    switch (dialog) {
    case Dialog::Project:
        return kept(m_projectDialog, m_projectMade,
                    QT_TRANSLATE_NOOP("FileIO", "corvane zarn(*.zarn)"), false);
    case Dialog::BoardProject:
        return kept(m_stm32Dialog, m_stm32Made,
                    QT_TRANSLATE_NOOP("FileIO", "stm32cubemx project(*.ioc)"), false);
    case Dialog::Import:
        return kept(m_importDialog, m_importMade, nullptr, true);
    case Dialog::Export:
        return kept(m_exportDialog, m_exportMade, nullptr, false);
    case Dialog::Task:
        return makeDialog(trFileIO(QT_TRANSLATE_NOOP("FileIO", "corvane task(*.task)")), false);
    }
    return nullptr;
}

QString QtFileDialogs::run(QFileDialog* dialog, const QString& filter, Dialog kind)
{
    if (!filter.isEmpty()) {
        // A filter given to the call replaces the one set at creation: "A (*.a);;B (*.b)" becomes
        // two entries, and empty pieces are dropped.
        dialog->setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    }
    // exec runs an event loop in which the parent window may delete the dialog, so the guard is
    // checked before the dialog is touched again.
    QPointer<QFileDialog> guard(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    QString name;
    if (guard && accepted) {
        // value(0) gives an empty name when nothing was selected.
        name = guard->selectedFiles().value(0);
    }
    // The task dialog serves one call only.
    if (kind == Dialog::Task) {
        delete guard;
    }
    return name;
}

QString QtFileDialogs::getExistingDirectory(const QString& title, const QString& start)
{
    // The folder chooser is Qt's static dialog, made for each call and not kept.
    return QFileDialog::getExistingDirectory(m_window, title, start, QFileDialog::ShowDirsOnly);
}
