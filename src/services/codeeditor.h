#pragma once

#include <QObject>

class QWidget;

// The code editor component as the window sees it: its editor widget is
// page 1 of the central stack, and it reports when its text becomes
// modified or unmodified. The C analysis library supplies the real one.
class CodeEditor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QWidget* editorWidget() const = 0;
    // The view commands' zoom while the code view is shown; an editor
    // without zoom ignores them.
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void zoomTo(int) {}
    // While the code view shows a task: its edited source goes back into
    // the task. An editor that edits nothing has nothing to give back.
    virtual void readBack() {}

signals:
    void modificationChanged(bool modified);
};
