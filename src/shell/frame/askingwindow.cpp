/*
 * Keeps a process-wide stack of command windows and the last window to take input, both as
 * QPointers, so a deleted window reads as null.
 */
#include "shell/frame/askingwindow.h"

#include <QList>
#include <QPointer>

namespace {

QList<QPointer<QWidget>>& askingStack()
{
    static QList<QPointer<QWidget>> stack;
    return stack;
}

QPointer<QWidget>& lastInput()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

AskingWindow::AskingWindow(QWidget* window)
{
    askingStack().append(window);
}

AskingWindow::~AskingWindow()
{
    // Removes the last entry whatever it holds, so scopes must end in reverse order of their
    // start.
    askingStack().removeLast();
}

QWidget* AskingWindow::current()
{
    const QList<QPointer<QWidget>>& stack = askingStack();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return lastInput().data();
}

void AskingWindow::markInput(QWidget* window)
{
    lastInput() = window;
}
