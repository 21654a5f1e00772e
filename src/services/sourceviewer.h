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

public slots:
    // Shows the file and marks the line.
    virtual void showFileNunmber(const QString& file, const QString& line,
                                 const QString& address) = 0;
};
