#pragma once

#include "model/projectwindow.h"
#include "model/selection.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

// Answers the model's calls on its window and counts them. Window is
// ProjectWindow or an interface that extends it, so the doubles of wider
// window interfaces share these answers.
template <class Window> class ProjectWindowCalls : public Window
{
public:
    Selection* canvasSelection() const override { return selection; }
    void resetCanvas() override { ++resets; }
    void updateAll() override { ++updates; }
    void sbMessage(const QString& text, int) override { messages.append(text); }
    void resizeCanvasNotSmaller(int width, int height) override
    {
        resizes.append(QSize(width, height));
    }
    void repaintViewport() override { ++repaints; }
    void setGroupMove(bool on) override { groupMove = on; }

    Selection* selection = nullptr;
    QList<QSize> resizes;
    QStringList messages;
    int repaints = 0;
    int resets = 0;
    int updates = 0;
    bool groupMove = false;
};

// Stands in for the main window as the model sees it and owns a canvas
// selection. It is a QObject so that projects can be its children, as they
// are the real window's.
class ProjectWindowDouble : public QObject, public ProjectWindowCalls<ProjectWindow>
{
public:
    ProjectWindowDouble() { selection = new Selection(this); }
};
