#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What the serial trace link needs of the port it reads: open, read when told that bytes
// have come, close, and the one report that the port has gone. The port tells once that
// bytes have come and then keeps quiet until it is asked to tell again, so that a reader
// that reads at its own pace is not woken for every chunk in between. The port itself (Serial, on
// Qt SerialPort) comes from the trace links (trace/tracelinkparts.h), so that a program
// that has not traced yet has not loaded Qt SerialPort.
class SerialChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SerialChannel() override;

    // False with errorString() set when the port cannot be opened.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorString() const = 0;
    // The bytes the port holds now.
    virtual QByteArray readAvailable() = 0;
    // Asks for readyRead() when bytes wait, once: with the next pass of the event loop when
    // some wait already. An open port asks it itself.
    virtual void awaitBytes() = 0;

signals:
    // Bytes have come; not signalled again until awaitBytes().
    void readyRead();
    // The port went away; reported once.
    void comExit();
};
