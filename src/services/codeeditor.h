#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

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

    // Replaces the whole text without reporting a modification.
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    // The words completion offers besides the language's own.
    virtual void setCompletionWords(const QStringList& words) = 0;

public slots:
    // Runs clang-format over the text and puts its output in place; the
    // text stays as it was when the formatter cannot run.
    virtual void formatText() = 0;

signals:
    void modificationChanged(bool modified);
};
