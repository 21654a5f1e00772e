#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Project;
class QWidget;

// The code editor component as the window sees it: its editor widget is
// page 1 of the central stack, and it reports when its text becomes
// modified or unmodified. The editor library supplies the real one.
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
    // Replaces the whole text without a modification notice.
    virtual void setText(const QString&) {}
    virtual QString text() const { return QString(); }
    virtual void setReadOnly(bool) {}
    virtual bool isReadOnly() const { return false; }
    // The file the text stands for, the project's compile-flags file, and
    // the include folders (one a line) used when there is no such file.
    virtual void setFilePath(const QString&) {}
    virtual void setCompileFlagsPath(const QString&) {}
    virtual void setIncludeFolders(const QString&) {}
    // The open project and the path of its file (the model holds no path);
    // null for none.
    virtual void setProject(Project*, const QString&) {}
    // The words completion offers besides the language's own, replacing
    // those given before.
    virtual void setCompletionWords(const QStringList&) {}
    // Selects the first match from the cursor on; false when there is none.
    virtual bool findFirst(const QString&, bool /*regex*/, bool /*caseSensitive*/,
                           bool /*wholeWords*/, bool /*wrap*/, bool /*forward*/)
    {
        return false;
    }
    // The next match of the last findFirst.
    virtual bool findNext() { return false; }
    // Puts the cursor at a character index of the text; past the end, at the end.
    virtual void setAbsPosition(int) {}

public slots:
    virtual void startFomart() {}
    virtual void gotoFunctionBody(const QString&) {}
    // Gives the editor the keyboard focus and puts the cursor there (0-based).
    virtual void gotoPosition(int, int) {}
    // The checks of the text; false when they could not run.
    virtual bool updateError() { return false; }
    virtual bool updateCompletion() { return false; }
    // A completion list, or a call tip for the call around the cursor.
    virtual void varDef() {}
    virtual void callTipEx() {}

signals:
    void modificationChanged(bool modified);
    // Lines and columns 1-based; clear empties the receiving list first, and
    // line 0 carries no entry.
    void showError(int line, int column, const QString& text, bool clear);
    void showVar(int line, int column, const QString& name, bool clear);
    void showMessage(const QString& text, int milliseconds);
};
