#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The source viewer of a debug session as the window sees it: its viewer
// widget is page 2 of the central stack, and the debugger's stop position
// is shown through showFileNunmber. The debugging library supplies the real one.
class SourceViewer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QWidget* viewerWidget() const = 0;
    // Shows a file's text read-only, records it as the shown file and
    // refreshes the breakpoint marks; in the file where the board stopped,
    // the stop line gets the cursor and the program-counter mark.
    virtual void showSource(const QString&, const QString&) {}

    // The session's tables of GDB's breakpoints, watchpoints and watches, which the viewer
    // marks. The debugger fills them from GDB's replies and the views follow with the
    // refresh calls; a viewer that marks nothing ignores them.
    virtual void setBreakpoint(const QString& /*key*/, int /*number*/) {}
    // Every entry with the number leaves, then the breakpoint views are rebuilt.
    virtual void removeBreakpointNumber(int /*number*/) {}
    virtual void setWatchpoint(const QString& /*expression*/, int /*number*/) {}
    virtual void setWatch(const QString& /*name*/, const QString& /*expression*/,
                          const QString& /*value*/)
    {
    }
    virtual void setWatchValue(const QString& /*name*/, const QString& /*value*/) {}
    // A new session's GDB numbers its breakpoints afresh.
    virtual void clearTables() {}
    virtual void refreshBreakpoints() {}
    virtual void refreshWatchValues() {}

public slots:
    // Shows the file and marks the line.
    virtual void showFileNunmber(const QString& file, const QString& line,
                                 const QString& address) = 0;

signals:
    // What the user asks of the session in the viewer.
    void addBreakPoint(const QString& file, int line);
    void removeBreakPoint(int number);
    void watchValue(const QString& expression);
    void readPoint(const QString& expression);
    void accessPoint(const QString& expression);
};
