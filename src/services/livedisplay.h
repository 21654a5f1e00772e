#pragma once

#include <QByteArray>
#include <QObject>

// The live task display of a debug session as the debugging library sees
// it: the trace port's bytes go in, the shown task's picture comes out. The
// live trace library supplies the real one through the service factory.
class LiveDisplay : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Forgets every task's state, event, lines and values; each time GDB starts.
    virtual void resetTaskMemory() = 0;
    // Replays the remembered picture of the task with this id; clear
    // empties the trace log view first.
    virtual void taskInit(int id, bool clear) = 0;
    // Stops decoding, drops pending bytes, clears the traced selection and
    // emits sessionEnded() once; the memory stays. Calling it again does nothing.
    virtual void endSession() = 0;

public slots:
    // Bytes of the trace port; an empty array decodes nothing new.
    virtual void onDataRx(const QByteArray& bytes) = 0;

signals:
    void sessionEnded();
};
