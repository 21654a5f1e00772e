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

void FindFilesProgress::setQuietTime(int ms)
{
    m_quietMs = ms;
}

void FindFilesProgress::makeDialog(int count)
{
    m_dialog = new QProgressDialog(m_parent);
    m_dialog->setWindowTitle(QCoreApplication::translate("FindFiles", "Find Files"));
    m_dialog->setCancelButtonText(QCoreApplication::translate("FindFiles", "&Cancel"));
    // Window-modal: nothing else in the window may start while the events run.
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoReset(true);
    m_dialog->setAutoClose(true);
    m_dialog->setRange(0, count);
    // The dialog's clock starts here; a late dialog shows at most the quiet
    // time later than one made at the first file.
    m_dialog->setValue(0);
}

bool FindFilesProgress::report(int index, int count)
{
    if (index == 0) {
        m_search.start();
    }
    if (!m_dialog) {
        // Nothing to show or cancel yet, and a hidden dialog would not let
        // the window's events run either.
        if (index >= count || m_search.elapsed() < m_quietMs) {
            return true;
        }
        makeDialog(count);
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
