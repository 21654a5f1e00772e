#pragma once

#include <QWidget>

// Marks the window that runs a command for as long as the command runs, so
// that the boxes the command raises open over that window and not over
// whichever window happens to be the newest. Scopes nest: the innermost
// living window wins.
class AskingWindow
{
public:
    explicit AskingWindow(QWidget* window);
    AskingWindow(const AskingWindow&) = delete;
    AskingWindow& operator=(const AskingWindow&) = delete;
    ~AskingWindow();

    // The innermost window running a command; else the window whose canvas
    // took the user's last press, key or drop (gestures on the canvas reach
    // the window's companions without passing a command); null when neither
    // lives.
    static QWidget* current();
    static void markInput(QWidget* window);
};
