#include "dialogs/findfilesprogress.h"

#include "files/findfiles.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

FindFilesProgress* FindFilesProgress::attach(FindFiles* finder, QWidget* parent)
{
    auto* progress = new FindFilesProgress(finder, parent);
    finder->setProgress(
        [progress](int index, int count) { return progress->report(index, count); });
    return progress;
}

FindFilesProgress::FindFilesProgress(FindFiles* finder, QWidget* parent)
    : QObject(finder), m_parent(parent)
{
}

QProgressDialog* FindFilesProgress::dialog() const
{
    return m_dialog;
}

bool FindFilesProgress::report(int index, int count)
{
    if (!m_dialog) {
        if (count == 0) {
            // An empty walk (an empty library folder at every start) has
            // nothing to show or cancel; making the dialog cost more than
            // the walk.
            return true;
        }
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setWindowTitle(QCoreApplication::translate("FindFiles", "Find Files"));
        m_dialog->setCancelButtonText(QCoreApplication::translate("FindFiles", "&Cancel"));
        // Window-modal: nothing else in the window may start while the events run.
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setAutoReset(true);
        m_dialog->setAutoClose(true);
    }
    if (index == 0) {
        m_dialog->reset();
        m_dialog->setRange(0, count);
    }
    if (index >= count) {
        // The walk is over, an empty one too: reset hides the dialog and stops
        // the timer that would otherwise show it a few seconds later.
        m_dialog->reset();
        return true;
    }
    m_dialog->setLabelText(
        QCoreApplication::translate("FindFiles", "Searching file number %1 of %2...")
            .arg(index)
            .arg(count));
    m_dialog->setValue(index);
    // A short search never shows the dialog; while it is hidden nothing can
    // be cancelled and the window's events are left for later.
    if (m_dialog->isVisible()) {
        QCoreApplication::processEvents();
    }
    return !m_dialog->wasCanceled();
}
