#pragma once

#include "trace/tracefeed.h"
#include "trace/tracelinkparts.h"
#include "trace/tracemessage.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class SerialChannel;

// The serial trace link: opens the chosen port (a port of the given trace
// links), reads it whenever bytes come, or at the ticks of a read clock when
// one is set, and decodes them with a decoder of its own, reset on every
// open. A quiet port costs nothing: no timer runs while nothing comes. Every
// decoding call hands its messages over at once through messages(). The link
// only receives.
//
// No decoder is ever re-entered: bytes that arrive while the messages of a
// call are being handled (a handler that spins the event loop) wait and are
// decoded when that call has returned. Closing the link drops them.
class SerialTraceLink : public QObject
{
    Q_OBJECT

public:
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

    // A display shows what came at its frames only: reading and decoding at
    // each chunk the port receives would wake the program and build the
    // display's changes several times a frame. With a clock, bytes that come
    // are read at its next tick (the clock runs the read it is given then),
    // and while they keep coming the port is read at every tick without
    // waking the program in between. Without one, bytes are read as they come.
    using ReadClock = std::function<void(std::function<void()> read)>;
    void setReadClock(ReadClock clock) { m_clock = std::move(clock); }

    // The decoding entry: the bytes of one read.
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
    void bytesCame();
    bool readPort();
    void readAtTick();
    void closeSerialExit();
    void release();

    QString m_portName;
    int m_baudRate = 0;
    TraceLinkSource m_links;
    QPointer<SerialChannel> m_serial;
    TraceFeed m_feed;
    ReadClock m_clock;
    // A read waits for the clock's tick; the port's open counts, so that a
    // read asked for in an earlier session finds nothing to do.
    bool m_readAsked = false;
    quint64 m_opens = 0;
};
