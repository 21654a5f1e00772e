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

public slots:
    // Shows the file and marks the line.
    virtual void showFileNunmber(const QString& file, const QString& line,
                                 const QString& address) = 0;
};
