#pragma once

#include <QObject>
#include <QString>

// The debugger manager as the window sees it: the GDB session with the
// J-Link GDB server, its run state and the commands of the Debug tool bar.
// The debugging library supplies the real one.
class Debugger : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // "running" or "stopped".
    virtual QString gdbState() const = 0;
    // Starts the session; false when it could not start.
    virtual bool startSession() = 0;
    virtual void stopSession() = 0;
    // Runs the J-Link settings dialog and keeps what was accepted.
    virtual void configure() = 0;

public slots:
    virtual void gdbLoad() = 0;
    virtual void gdbResume() = 0;
    virtual void gdbPause() = 0;
    virtual void gdbStepNext() = 0;
    virtual void gdbNextStruction() = 0;
    virtual void gdbStepInto() = 0;
    virtual void gdbStepOut() = 0;
    virtual void gdbReset() = 0;
    // Asks where the board stopped; the answer comes as gdbMarkLine.
    virtual void gdbGetPC() {}

signals:
    // The stop position: file, line and address.
    void gdbMarkLine(const QString& file, const QString& line, const QString& address);
};
