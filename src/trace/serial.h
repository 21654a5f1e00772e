#pragma once

#include "trace/serialchannel.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// One serial port of the trace link: 8N1 at the given baud rate, no flow
// control; readyRead() tells when bytes have come. It opens only a port that
// is present now (SerialPortList), and reports once, through comExit(), that
// the port has gone: a failed read, a hang-up (a pty whose far side closed,
// a board unplugged) or the port missing from the list at the once-a-second
// check, made when the port's device node or the kernel's device behind it
// is no longer as it was at open.
//
// Qt SerialPort opens the port and sets it up (its lock, its settings, its
// errors), for writing only: its reading wakes the program for every chunk
// the port receives, whether the reader wants the bytes now or not. The bytes
// are read from a descriptor of the port's own, watched only while
// awaitBytes() asks for it.
class Serial : public SerialChannel
{
    Q_OBJECT

public:
    // The most one read takes from the port; the rest waits for the next.
    static constexpr int BufferSize = 131072;

    Serial(const QString& portName, int baudRate, QObject* parent = nullptr);
    ~Serial() override;

    // Opens the port for reading and writing; false with errorString() set
    // when it is absent, already open, refused or busy.
    bool open() override;
    void close() override;
    bool isOpen() const override;
    QString errorString() const override;
    const QString& portName() const { return m_portName; }

    // The bytes the port holds now, at most BufferSize.
    QByteArray readAvailable() override;
    void awaitBytes() override;

private:
    void bytesCame();
    bool hungUp() const;
    void closeReader();
    void onError(QSerialPort::SerialPortError error);
    void checkPresent();
    void exitOnce();

    // Which device node the port's path names now, and whether the kernel
    // still has its device; absent when the path names nothing.
    struct DeviceNode
    {
        bool present = false;
        quint64 device = 0;
        quint64 inode = 0;
        quint64 rdev = 0;
        bool kernelEntry = false;
        bool operator==(const DeviceNode& other) const
        {
            return present == other.present && device == other.device && inode == other.inode &&
                   rdev == other.rdev && kernelEntry == other.kernelEntry;
        }
    };
    static DeviceNode deviceNode(const QString& path);

    QString m_portName;
    int m_baudRate;
    QSerialPort m_port;
    int m_reader = -1;
    QSocketNotifier* m_readable = nullptr;
    QTimer m_presence;
    QString m_error;
    DeviceNode m_node;
    bool m_exitQueued = false;
};
