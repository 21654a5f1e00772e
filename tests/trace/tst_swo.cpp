// The SWO trace feed: the ITM packet filter alone, and the link to a trace port served by this
// test, whose trace bytes must decode into exactly the frames the port carried.
#include "trace/swofilter.h"
#include "trace/swolink.h"
#include "trace/tracedecoder.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Checks the SWO path from wire bytes to decoded frames. SwoFilter alone must turn 02 08 xx
// stimulus packets into trace bytes and count everything else as dropped. SwoLink, connected to a
// localhost QTcpServer that the test writes to, must pass its filtered bytes through traceBytes so
// that a TraceDecoder recovers exactly the frames sent. Frames come from TraceFrame::encode and
// are wrapped byte by byte, mixed with noise packets, and split at every position or in random
// chunks. The link tests also check its counters, that linkError fires once for a refused port or
// a closing peer and never for a local close, and that reopening forgets a half-read packet.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Each trace byte as the probe sends it: stimulus port 0, two payload bytes, 0x08 first.
QByteArray wrapped(const QByteArray& trace)
{
    QByteArray out;
    for (const char byte : trace)
        out.append('\x02').append('\x08').append(byte);
    return out;
}

// Other ITM packets and noise that hold no 02 08 and do not end in 0x02.
const QByteArrayList noise{hex("01 41"),   hex("03 01 02 03 04"), hex("00 00 00 00 00 80"),
                           hex("70"),      hex("ff fa 01 03"),    hex("02 09 07"),
                           hex("02 02 07")};

// Type 5 frame whose two data bytes are the high and low byte of i, so frameOf(300) carries 1 and
// 44 and decodes to the summary "5:1 44"; each such frame is 10 bytes.
QByteArray frameOf(int i)
{
    QByteArray data;
    data.append(char(i / 256)).append(char(i % 256));
    return TraceFrame::encode(5, data);
}

// Reduces messages to their summary strings so that whole lists compare with QCOMPARE and print
// readably on failure.
QStringList summaries(const QList<TraceMessage>& messages)
{
    QStringList out;
    for (const TraceMessage& message : messages)
        out << message.summary();
    return out;
}

} // namespace

class TestSwo : public QObject
{
    Q_OBJECT

private slots:
    void filterKeepsSecondPayloadByte_data();
    void filterKeepsSecondPayloadByte();
    void filterTakesPacketsSplitAnywhere();
    void filterDropsOtherPacketsBetweenFrames();
    void twoFiltersNeverMix();

    void linkDeliversExactlyTheFramesSent();
    void damagedPacketsCostOnlyTheirFrames();
    void refusedPortIsReportedOnce();
    void peerClosingIsReportedOnce();
    void reopenedLinkStartsWithAFreshFilter();

private:
    // The test owns the server, and peer is the socket the server accepted; QTcpServer creates
    // accepted sockets as its children.
    struct Port
    {
        QTcpServer server;
        QTcpSocket* peer = nullptr;
    };
    // Opens the link to a fresh server of the test and returns the server's end.
    bool openLink(SwoLink& link, Port& port);
};

// Each row feeds its chunks to one filter in turn: kept lists what each feed call returns, and
// dropped is droppedBytes at the end.
void TestSwo::filterKeepsSecondPayloadByte_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("kept");
    QTest::addColumn<int>("dropped");

    QTest::newRow("one packet") << QByteArrayList{hex("02 08 55")} << QByteArrayList{hex("55")}
                                << 0;
    QTest::newRow("split after the marker")
        << QByteArrayList{hex("02 08"), hex("55")} << QByteArrayList{QByteArray(), hex("55")} << 0;
    // 02 02 ends the first packet without taking the second 02 as a new header, so 02, 02, 08 and
    // 55 are all counted as dropped.
    QTest::newRow("second header resets")
        << QByteArrayList{hex("02 02 08 55")} << QByteArrayList{QByteArray()} << 4;
    // 02 09 spoils the first packet, dropping its header, marker and 55; the 02 08 56 after it is
    // whole, so 3 bytes are dropped and 56 is kept.
    QTest::newRow("other marker") << QByteArrayList{hex("02 09 55 02 08 56")}
                                  << QByteArrayList{hex("56")} << 3;
    // The payload slot takes any byte, including 02 and 08: the input reads as 02 08 [02] and then
    // 02 08 [08].
    QTest::newRow("payload may be a header byte")
        << QByteArrayList{hex("02 08 02 02 08 08")} << QByteArrayList{hex("02 08")} << 0;
    QTest::newRow("empty chunk") << QByteArrayList{QByteArray()} << QByteArrayList{QByteArray()}
                                 << 0;
}

void TestSwo::filterKeepsSecondPayloadByte()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, kept);
    QFETCH(int, dropped);

    SwoFilter filter;
    QByteArrayList got;
    for (const QByteArray& chunk : chunks)
        got << filter.feed(chunk);
    QCOMPARE(got, kept);
    QCOMPARE(filter.droppedBytes(), quint64(dropped));
}

void TestSwo::filterTakesPacketsSplitAnywhere()
{
    // Three frames give 30 trace bytes and 90 wire bytes. Every cut from 0 to 90 uses a fresh
    // filter, so cuts between header and marker and between marker and payload are all tried.
    const QByteArray trace = frameOf(1) + frameOf(300) + frameOf(7);
    const QByteArray stream = wrapped(trace);
    for (int at = 0; at <= stream.size(); ++at) {
        SwoFilter filter;
        QByteArray got = filter.feed(stream.left(at));
        got += filter.feed(stream.mid(at));
        QVERIFY2(got == trace, qPrintable(QStringLiteral("split at %1").arg(at)));
        QCOMPARE(filter.droppedBytes(), quint64(0));
    }
}

void TestSwo::filterDropsOtherPacketsBetweenFrames()
{
    QByteArray stream;
    QByteArray trace;
    qsizetype noiseBytes = 0;
    for (int i = 0; i < 40; ++i) {
        const QByteArray frame = frameOf(i);
        trace += frame;
        for (const char byte : frame) {
            // The noise index mixes the frame number with the stream length so that neighbouring
            // bytes get different noise packets. Every trace byte has one in front, and
            // droppedBytes must equal their total, so no noise packet may swallow the packet after
            // it.
            const QByteArray& extra = noise.at((i + stream.size()) % noise.size());
            stream += extra + wrapped(QByteArray(1, byte));
            noiseBytes += extra.size();
        }
    }
    SwoFilter filter;
    QCOMPARE(filter.feed(stream), trace);
    QCOMPARE(filter.droppedBytes(), quint64(noiseBytes));
}

void TestSwo::twoFiltersNeverMix()
{
    const QByteArray a = frameOf(1) + frameOf(2);
    const QByteArray b = frameOf(3) + frameOf(4);
    const QByteArray streamA = wrapped(a);
    // The trailing lone 02 leaves the second filter holding a header when the loop ends; it yields
    // no byte, so gotB still equals b.
    const QByteArray streamB = wrapped(b) + hex("02");
    SwoFilter first;
    SwoFilter second;
    QByteArray gotA;
    QByteArray gotB;
    // Chunks of 4 and 5 bytes: each filter is left in the middle of a packet when the other
    // one runs.
    for (int i = 0; i * 4 < streamA.size() || i * 5 < streamB.size(); ++i) {
        // mid past the end returns an empty array, so the shorter stream keeps feeding empty
        // chunks while the longer one finishes.
        gotA += first.feed(streamA.mid(i * 4, 4));
        gotB += second.feed(streamB.mid(i * 5, 5));
    }
    QCOMPARE(gotA, a);
    QCOMPARE(gotB, b);
}

bool TestSwo::openLink(SwoLink& link, Port& port)
{
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    if (!port.server.listen(QHostAddress::LocalHost, 0))
        return false;
    link.open(port.server.serverPort());
    // The client resolves "localhost" through the event loop, so the wait must run it.
    if (!QTest::qWaitFor([&port] { return port.server.hasPendingConnections(); }, 5000))
        return false;
    // nextPendingConnection gives null when nothing is pending, hence the check.
    port.peer = port.server.nextPendingConnection();
    return port.peer != nullptr;
}

void TestSwo::linkDeliversExactlyTheFramesSent()
{
    SwoLink link;
    Port port;
    QVERIFY(openLink(link, port));
    TraceDecoder decoder;
    QList<TraceMessage> got;
    connect(&link, &SwoLink::traceBytes, this,
            [&](const QByteArray& bytes) { got += decoder.feed(bytes); });

    // A fixed seed gives the same noise placement and chunk sizes on every run.
    QRandomGenerator random(104);
    QStringList sent;
    QByteArray stream;
    qsizetype noiseBytes = 0;
    for (int i = 0; i < 300; ++i) {
        const QByteArray frame = frameOf(i);
        sent << QStringLiteral("5:%1 %2").arg(i / 256).arg(i % 256);
        for (const char byte : frame) {
            // About one trace byte in four gets a random noise packet in front, and noiseBytes
            // adds them up for the dropped counter.
            if (random.bounded(4) == 0) {
                const QByteArray& extra = noise.at(random.bounded(int(noise.size())));
                stream += extra;
                noiseBytes += extra.size();
            }
            stream += wrapped(QByteArray(1, byte));
        }
    }
    for (qsizetype at = 0; at < stream.size();) {
        // Writes of 1 to 700 bytes cut packets and frames at arbitrary places on the socket.
        const int size = 1 + random.bounded(700);
        port.peer->write(stream.mid(at, size));
        port.peer->flush();
        at += size;
    }
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), int(sent.size()), 10000);
    QCOMPARE(summaries(got), sent);
    QCOMPARE(decoder.counters().droppedBytes, quint64(0));
    QCOMPARE(decoder.counters().checksumErrors, quint64(0));
    const SwoLink::Counters counters = link.counters();
    QCOMPARE(counters.bytesIn, quint64(stream.size()));
    // Each trace byte takes three wire bytes. With 300 frames of 10 bytes, stream minus noise is
    // 9000, so traceBytesOut must be 3000 whatever noise was added.
    QCOMPARE(counters.traceBytesOut, quint64(stream.size() - noiseBytes) / 3);
    QCOMPARE(counters.bytesDropped, quint64(noiseBytes));
}

void TestSwo::damagedPacketsCostOnlyTheirFrames()
{
    SwoLink link;
    Port port;
    QVERIFY(openLink(link, port));
    TraceDecoder decoder;
    QStringList got;
    connect(&link, &SwoLink::traceBytes, this,
            [&](const QByteArray& bytes) { got += summaries(decoder.feed(bytes)); });

    // Frame 10 gets a stray trace byte inside its data, frame 20 loses a packet to a 0x02 in
    // front of it. Each costs its own frame and, at most, the one that follows.
    const QList<int> touched{10, 20};
    QByteArray stream;
    QStringList intact;
    for (int i = 0; i < 40; ++i) {
        // Offset 6 * 3 lies after the packets of bytes 0 to 5 of the 10-byte frame, which is
        // between its first and second data byte. Frame 10 thus gains 0x33 as an extra data byte,
        // and frame 20 loses the packet carrying its second data byte.
        QByteArray packets = wrapped(frameOf(i));
        if (i == 10)
            packets.insert(6 * 3, hex("02 08 33"));
        else if (i == 20)
            packets.insert(6 * 3, hex("02"));
        stream += packets;
        // A damaged frame may take the next one with it, so frames 10, 11, 20 and 21 are not
        // required.
        if (!touched.contains(i) && !touched.contains(i - 1))
            intact << QStringLiteral("5:0 %1").arg(i);
    }
    port.peer->write(stream);
    port.peer->flush();
    // Frame 39 is the last one sent, so its arrival shows that the whole stream has been read.
    QTRY_VERIFY_WITH_TIMEOUT(got.contains(QStringLiteral("5:0 39")), 10000);
    for (const QString& frame : intact)
        QVERIFY2(got.contains(frame), qPrintable(frame));
    // At least frames 10 and 20 of the 40 must be missing.
    QVERIFY(got.size() <= 38);
    QVERIFY(decoder.counters().checksumErrors + decoder.counters().droppedBytes > 0);
    // The stray 0x02, and the header, marker and payload of the packet it spoiled.
    QCOMPARE(link.counters().bytesDropped, quint64(4));
}

void TestSwo::refusedPortIsReportedOnce()
{
    // A port that was free a moment ago: nothing listens there now.
    quint16 free;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        free = probe.serverPort();
    }
    SwoLink link;
    QSignalSpy errors(&link, &SwoLink::linkError);
    link.open(free);
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
    // The pause gives a repeated error time to arrive before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(errors.size(), 1);
    QVERIFY(!errors.first().first().toString().isEmpty());
}

void TestSwo::peerClosingIsReportedOnce()
{
    SwoLink link;
    Port port;
    QSignalSpy errors(&link, &SwoLink::linkError);
    QVERIFY(openLink(link, port));
    port.peer->write(wrapped(frameOf(1)));
    port.peer->flush();
    port.peer->close();
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
    QTest::qWait(100);
    QCOMPARE(errors.size(), 1);
    // The reported text must be the error string of the link's own socket, reached through
    // telnet().
    QCOMPARE(errors.first().first().toString(), link.telnet().socket()->errorString());

    // Closing a link of one's own is no error.
    SwoLink second;
    Port other;
    QSignalSpy quiet(&second, &SwoLink::linkError);
    QVERIFY(openLink(second, other));
    // Closing only once the socket is connected makes the test cover an established connection,
    // not an attempt still in progress.
    QTRY_VERIFY(second.telnet().socket()->state() == QAbstractSocket::ConnectedState);
    second.close();
    QTest::qWait(100);
    QCOMPARE(quiet.size(), 0);
}

void TestSwo::reopenedLinkStartsWithAFreshFilter()
{
    SwoLink link;
    QByteArray got;
    connect(&link, &SwoLink::traceBytes, this, [&](const QByteArray& bytes) { got += bytes; });
    {
        Port port;
        QVERIFY(openLink(link, port));
        // The link ends in the middle of a packet.
        port.peer->write(hex("02 08 41 02 08"));
        port.peer->flush();
        // Waiting for all five bytes ensures the link has read the dangling 02 08 before it
        // closes.
        QTRY_COMPARE(link.counters().bytesIn, quint64(5));
        link.close();
    }
    Port port;
    QVERIFY(openLink(link, port));
    // If the filter survived the reopen, 42 would be the payload of the pending 02 08 and got
    // would read "ABC". A fresh filter drops 42 instead, which is the single dropped byte.
    port.peer->write(hex("42 02 08 43"));
    port.peer->flush();
    // bytesIn must reach 4, not 9, so the counters also start over on open.
    QTRY_COMPARE(link.counters().bytesIn, quint64(4));
    QCOMPARE(got, QByteArray("AC"));
    QCOMPARE(link.counters().bytesDropped, quint64(1));
}

// Runs the tests under a QCoreApplication, whose event loop the socket waits use.
QTEST_GUILESS_MAIN(TestSwo)
#include "tst_swo.moc"
