#pragma once

#include "messagehandler.h"

#include <QPointer>
#include <QWidget>

// Shows the model's messages as modal boxes titled "corvane" over the most
// recently created main window. A window that has gone away is not used: the
// box then opens over the active window, or without parent.
class MessageBoxHandler : public MessageHandler
{
public:
    MessageBoxHandler();
    ~MessageBoxHandler() override;

    void setLastMainWindow(QWidget* window);

    int warning(const QString& text) override;
    int confirm(const QString& text) override;
    int information(const QString& text) override;

private:
    QWidget* parentWindow() const;

    QPointer<QWidget> m_lastMainWindow;
};
