/*
 * Serves the board commands' requests from the main window. It forwards logging, status messages,
 * saving, selection and refresh, shows build and PlatformIO progress, and puts the make and
 * PlatformIO trust questions through FolderTrust. The window's docks and control may be absent,
 * and each use tests for them first. Build progress reuses the window's single progress dialog and
 * swaps its cancel connection. PlatformIO progress makes a new dialog for each run and deletes it
 * when closed.
 */
#include "shell/commands/windowboardhost.h"

#include "dialogs/dialogrunner.h"
#include "dialogs/findfiledialog.h"
#include "files/fileio.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "shell/commands/foldertrust.h"
#include "shell/docks/corvanelist.h"
#include "shell/docks/outputview.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/frame/windowcontrol.h"

#include <QDir>
#include <QDockWidget>
#include <QProgressDialog>

WindowBoardHost::WindowBoardHost(MainWindow* window, const ToolPaths& tools)
    : m_window(window), m_tools(tools)
{
}

void WindowBoardHost::log(const QString& text)
{
    m_window->outputView()->log(text);
}

void WindowBoardHost::logError(const QString& text)
{
    m_window->outputView()->logError(text);
}

void WindowBoardHost::logImportant(const QString& text)
{
    m_window->outputView()->logImportant(text);
}

void WindowBoardHost::showCleanOutput()
{
    m_window->outputView()->clear();
    if (m_window->docks() && m_window->docks()->outputDock) {
        m_window->docks()->outputDock->show();
        m_window->docks()->outputDock->raise();
    }
}

void WindowBoardHost::sbMessage(const QString& text, int milliseconds)
{
    m_window->sbMessage(text, milliseconds);
}

// The global qualifier calls the free function; an unqualified call would call this member again.
void WindowBoardHost::warningMessage(const QString& text)
{
    ::warningMessage(text);
}

bool WindowBoardHost::fileSave()
{
    return m_window->fileSave();
}

QString WindowBoardHost::projectFile() const
{
    // Without a file object the project file is an empty string.
    return m_window->fileIO() ? m_window->fileIO()->fileName() : QString();
}

void WindowBoardHost::selectTaskNode(GState* node)
{
    Project* project = m_window->project();
    Selection* selection = m_window->canvasSelection();
    if (project && selection) {
        // The node is selected alone, after the connection machine's selection is cleared. The
        // refresh runs even without a project.
        selection->deselectAll(project->zarnMachine);
        selection->selectState(node, true);
    }
    m_window->updateAll();
}

void WindowBoardHost::updateAll()
{
    m_window->updateAll();
}

bool WindowBoardHost::checkMachineFramework()
{
    return m_window->checkMachineFramework();
}

void WindowBoardHost::showDrivers(const QString& series)
{
    if (m_window->docks() && m_window->docks()->driverLibrary) {
        // The folder sits under the working folder. For example, series "F1" gives "<working
        // folder>/libs/driver/F1".
        m_window->docks()->driverLibrary->setDirectory(QDir::currentPath() +
                                                       QStringLiteral("/libs/driver/") + series);
    }
}

void WindowBoardHost::offerTask(const QString& name, const QString& path)
{
    if (m_window->docks() && m_window->docks()->taskLibrary) {
        m_window->docks()->taskLibrary->tryAddItem(name, path);
    }
}

void WindowBoardHost::showBuildProgress(const std::function<void()>& cancel)
{
    QProgressDialog* dialog = m_window->buildProgress();
    // A hung make must not hold the window for its whole limit.
    dialog->setCancelButtonText(QObject::tr("Cancel"));
    // The previous build's cancel is dropped, so each showing carries only the current cancel
    // function.
    QObject::disconnect(m_cancel);
    // The dialog is the context, so the connection also ends with the dialog.
    m_cancel = QObject::connect(dialog, &QProgressDialog::canceled, dialog, cancel);
    dialog->setValue(0);
    dialog->show();
}

void WindowBoardHost::setBuildProgress(int value)
{
    m_window->buildProgress()->setValue(value);
}

void WindowBoardHost::closeBuildProgress()
{
    // Disconnected first, so a later canceled signal cannot reach the finished build's cancel
    // function.
    QObject::disconnect(m_cancel);
    m_window->buildProgress()->reset();
    m_window->buildProgress()->hide();
}

void WindowBoardHost::showOutput()
{
    if (m_window->docks() && m_window->docks()->outputDock) {
        m_window->docks()->outputDock->show();
    }
}

void WindowBoardHost::showPlatformProgress(const std::function<void()>& cancel)
{
    // A new dialog for every build; the one before goes with its build.
    delete m_platformProgress;
    auto* dialog =
        new QProgressDialog(QStringLiteral("build..."), QObject::tr("Cancel"), 1, 4, m_window);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog appears only if the run lasts past 1 s.
    dialog->setMinimumDuration(1000);
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // A run can take half an hour: the window is not held that long without a way out.
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, cancel);
    m_platformProgress = dialog;
}

void WindowBoardHost::setPlatformProgress(int value, const QString& label)
{
    if (m_platformProgress) {
        m_platformProgress->setValue(value);
        m_platformProgress->setLabelText(label);
    }
}

void WindowBoardHost::closePlatformProgress()
{
    if (m_platformProgress) {
        // Closing a progress dialog counts as its Cancel.
        QObject::disconnect(m_platformProgress, &QProgressDialog::canceled, nullptr, nullptr);
        m_platformProgress->close();
        m_platformProgress->deleteLater();
        // The pointer is cleared, so later progress calls do nothing and the next show does not
        // delete this dialog again.
        m_platformProgress = nullptr;
    }
}

QStringList WindowBoardHost::platformNames() const
{
    return m_window->control() ? m_window->control()->platformNames() : QStringList();
}

void WindowBoardHost::updatePlatform()
{
    if (m_window->control()) {
        m_window->control()->updatePlatform();
    }
}

bool WindowBoardHost::trustMakeFolder(const QString& folder)
{
    // A refusal is reported in both the status bar and the output log.
    if (FolderTrust::allowForCommand(folder, m_window)) {
        return true;
    }
    m_window->sbMessage(FolderTrust::notTrustedText(), 0);
    m_window->outputView()->logError(FolderTrust::notTrustedText());
    return false;
}

bool WindowBoardHost::trustPlatformFolder(const QString& folder)
{
    // A PlatformIO refusal is not reported here; the caller gets only false.
    return FolderTrust::allowForPlatform(folder, m_window);
}

bool WindowBoardHost::openDesktop(const QUrl& url)
{
    return m_window->openDesktop(url);
}

ToolPaths WindowBoardHost::toolPaths() const
{
    // Returns a copy of the tool paths given at construction.
    return m_tools;
}

QString WindowBoardHost::chooseProgram(const QStringList& names, const QString& folder,
                                       const QString& title)
{
    FindFileDialog dialog(m_window, names, folder, title);
    // A cancelled dialog gives an empty string.
    return DialogRunner::exec(&dialog) == QDialog::Accepted ? dialog.selectedFile : QString();
}

Options* WindowBoardHost::options()
{
    // A pointer into the window's own options, valid while the window lives.
    return &m_window->options();
}
