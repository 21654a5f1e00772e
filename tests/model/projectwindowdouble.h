#pragma once

#include "projectwindow.h"
#include "selection.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

// Stands in for the main window as the model sees it: counts every call and
// owns a canvas selection. It is a QObject so that projects can be its
// children, as they are the real window's.
class ProjectWindowDouble : public QObject, public ProjectWindow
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

    Selection* selection = new Selection(this);
    QList<QSize> resizes;
    QStringList messages;
    int repaints = 0;
    int resets = 0;
    int updates = 0;
    bool groupMove = false;
};
