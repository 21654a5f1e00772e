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

signals:
    void modificationChanged(bool modified);
};
