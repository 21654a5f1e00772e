/*
 * Shows the model's warnings, confirmations and notices as modal message boxes, each run through
 * DialogRunner::exec, and returns what that call returns.
 */
#include "shell/seams/messageboxhandler.h"

#include "dialogs/dialogrunner.h"
#include "shell/frame/askingwindow.h"
#include "shell/frame/mainwindow.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString boxTitle()
{
    return QStringLiteral("corvane");
}

} // namespace

MessageBoxHandler::MessageBoxHandler() = default;

MessageBoxHandler::~MessageBoxHandler() = default;

QWidget* MessageBoxHandler::parentWindow() const
{
    // The asking window comes first, so a box opened by a command sits over that command's window
    // rather than over another main window.
    if (QWidget* asking = AskingWindow::current())
        return asking;
    if (MainWindow* window = MainWindow::lastMainWindow())
        return window;
    return QApplication::activeWindow();
}

int MessageBoxHandler::warning(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, boxTitle(), text, QMessageBox::Ok, parentWindow());
    box.setDefaultButton(QMessageBox::Ok);
    return DialogRunner::exec(&box);
}

int MessageBoxHandler::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, boxTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parentWindow());
    box.setDefaultButton(QMessageBox::Ok);
    // Escape answers Cancel, so only Ok confirms.
    box.setEscapeButton(QMessageBox::Cancel);
    return DialogRunner::exec(&box);
}

int MessageBoxHandler::information(const QString& text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Ok, parentWindow());
    box.setDefaultButton(QMessageBox::Ok);
    return DialogRunner::exec(&box);
}
