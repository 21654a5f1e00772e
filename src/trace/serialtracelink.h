#pragma once

#include "trace/tracefeed.h"
#include "trace/tracelinkparts.h"
#include "trace/tracemessage.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class SerialChannel;

// The serial trace link: opens the chosen port (a port of the given trace
// links), polls it every 10 ms and
// decodes what it brings with a decoder of its own, reset on every open.
// Every decoding call hands its messages over at once through messages(),
// so a display refreshes once per call. The link only receives.
//
// No decoder is ever re-entered: bytes that arrive while the messages of a
// call are being handled (a handler that spins the event loop) wait and are
// decoded when that call has returned. Closing the link drops them.
class SerialTraceLink : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollMs = 10;

    // The links are not defaulted: a default-constructible class has the metatype its
    // meta-object carries construct it, and that would link the linked parts into every
    // program that uses the class.
    explicit SerialTraceLink(TraceLinkSource links, QObject* parent = nullptr);
    ~SerialTraceLink() override;

    void setPort(const QString& portName, int baudRate);
    const QString& portName() const { return m_portName; }
    int baudRate() const { return m_baudRate; }

    // False when no port is chosen, there are no links or the port cannot be opened;
    // the reason is logged.
    bool openSerial();
    // Closes an open link and logs "Serial port closed."; nothing when closed.
    void closeSerial();
    bool isOpen() const;

    // The decoding entry: the bytes of one poll.
    void dataArrived(const QByteArray& bytes);

    const TraceDecoder::Counters& counters() const { return m_feed.counters(); }

signals:
    void log(const QString& text);
    void logImportant(const QString& text);
    void logError(const QString& text);
    // The messages of one decoding call, in order.
    void messages(const QList<TraceMessage>& messages);
    // The port went away; the link has closed itself.
    void comExit();

private:
    void notifyOnly();
    void closeSerialExit();
    void release();

    QString m_portName;
    int m_baudRate = 0;
    QTimer m_poll;
    TraceLinkSource m_links;
    QPointer<SerialChannel> m_serial;
    TraceFeed m_feed;
};
