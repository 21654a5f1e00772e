#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What the serial trace link needs of the port it reads: open, read when told that bytes
// have come, close, and the one report that the port has gone. The port itself (Serial, on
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

signals:
    // Bytes have come; none is signalled again while a handler of this runs.
    void readyRead();
    // The port went away; reported once.
    void comExit();
};
