#pragma once

#include <QObject>

class Machine;
struct SerialSettings;

// The live task display of the serial trace session as the window sees it.
// The trace library supplies the real one.
class TraceDisplay : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts the display for the machine; false when it cannot start.
    virtual bool startSimulation(Machine* machine) = 0;
    virtual void stopSimulation() = 0;
    virtual bool running() const = 0;
    // Runs the serial port dialog and keeps the chosen port and baud rate.
    virtual void configurePort(SerialSettings& serial) = 0;
    // Replays the remembered picture of the task with this id (its node's
    // code); clear empties the trace log view first.
    virtual void taskInit(int id, bool clear) = 0;

public slots:
    // The task with this index entered the state with this index.
    virtual void onState(unsigned task, unsigned state) = 0;
    virtual void closeDlg() = 0;

signals:
    // The display's 1000 ms tick.
    void timeOut();
    // The session ended, whatever ended it: once per session.
    void sessionEnded();
    // The session ended without the user's stop (the port went away, a
    // target error or assertion); after sessionEnded().
    void sessionLost(const QString& reason);
};
