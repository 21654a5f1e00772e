#pragma once

#include "model/messagehandler.h"

class QWidget;

// Shows the model's messages as modal boxes titled "corvane" over the window
// whose command asks (AskingWindow); code with no window at hand gets the
// newest living main window, or the active window when none lives.
class MessageBoxHandler : public MessageHandler
{
public:
    MessageBoxHandler();
    ~MessageBoxHandler() override;

    int warning(const QString& text) override;
    int confirm(const QString& text) override;
    int information(const QString& text) override;

private:
    QWidget* parentWindow() const;
};
