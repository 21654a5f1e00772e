/*
 * Shows warnings, confirmations and information as modal message boxes, each over the last main
 * window passed to setLastMainWindow or, when that window is gone, over the application's active
 * window. Every box blocks in exec() and returns the code of the button that closed it.
 */
#include "messageboxhandler.h"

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

void MessageBoxHandler::setLastMainWindow(QWidget* window)
{
    m_lastMainWindow = window;
}

QWidget* MessageBoxHandler::parentWindow() const
{
    // The QPointer reads as null once the registered window is destroyed, so a closed window is
    // passed over.
    if (m_lastMainWindow)
        return m_lastMainWindow.data();
    return QApplication::activeWindow();
}

int MessageBoxHandler::warning(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, boxTitle(), text, QMessageBox::Ok, parentWindow());
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec();
}

int MessageBoxHandler::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, boxTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parentWindow());
    box.setDefaultButton(QMessageBox::Ok);
    // Escape answers Cancel, so a dismissed confirmation is never read as Ok.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec();
}

int MessageBoxHandler::information(const QString& text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Ok, parentWindow());
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec();
}
