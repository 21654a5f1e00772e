// The telnet client against a peer of the test on the loopback: what the peer sends, what the
// client answers and which signals it gives; reconnection, the urgent Synch byte, and a
// sub-negotiation that never ends.
#include "trace/qttelnet.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The client's opening offers: WILL AUTHENTICATION, DO SUPPRESS-GO-AHEAD, WILL LINEMODE,
// DO STATUS.
const QByteArray offers = hex("fffb25 fffd03 fffb22 fffd05");

// One client connected to one peer of the test.
class Session
{
public:
    Session()
        : messages(&telnet, &QtTelnet::message), raw(&telnet, &QtTelnet::rawData),
          loggedOut(&telnet, &QtTelnet::loggedOut), loggedIn(&telnet, &QtTelnet::loggedIn),
          loginRequired(&telnet, &QtTelnet::loginRequired)
    {
        server.listen(QHostAddress::LocalHost, 0);
    }

    // Connects and takes what the client writes first; false when no connection came.
    bool connect(QByteArray* opening = nullptr)
    {
        telnet.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        if (!QTest::qWaitFor([this] { return server.hasPendingConnections(); }, 5000))
            return false;
        peer.reset(server.nextPendingConnection());
        if (!QTest::qWaitFor(
                [this] { return telnet.socket()->state() == QAbstractSocket::ConnectedState; },
                5000))
            return false;
        const QByteArray first = written(offers.size());
        if (opening)
            *opening = first;
        return true;
    }

    // Sends bytes from the peer and waits until the client has read them all.
    bool send(const QByteArray& bytes)
    {
        const qsizetype before = receivedBytes();
        peer->write(bytes);
        peer->flush();
        return QTest::qWaitFor([&] { return receivedBytes() >= before + bytes.size(); }, 5000);
    }

    // What the client wrote: waits for `expected` bytes, or a short while when none are due.
    QByteArray written(qsizetype expected)
    {
        telnet.socket()->flush();
        QByteArray got;
        QDeadlineTimer deadline(expected > 0 ? 5000 : 100);
        while (!deadline.hasExpired() && (expected == 0 || got.size() < expected)) {
            QTest::qWait(5);
            got += peer->readAll();
        }
        return got;
    }

    qsizetype receivedBytes() const
    {
        qsizetype count = 0;
        for (const QList<QVariant>& chunk : raw)
            count += chunk.first().toByteArray().size();
        return count;
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const QList<QVariant>& message : messages)
            out << message.first().toString();
        return out;
    }

    QtTelnet telnet;
    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
    QSignalSpy messages;
    QSignalSpy raw;
    QSignalSpy loggedOut;
    QSignalSpy loggedIn;
    QSignalSpy loginRequired;
};

// A connected socket without a network: each feed is one read of the client, and what the
// client writes is kept. Lets a test cut the peer's bytes exactly where it wants.
class FeedSocket : public QTcpSocket
{
public:
    FeedSocket() { setOpenMode(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    void connectNow() { emit connected(); }
    void feed(const QByteArray& bytes)
    {
        m_incoming += bytes;
        emit readyRead();
    }
    qint64 bytesAvailable() const override { return m_incoming.size(); }

    QByteArray written;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, m_incoming.size());
        memcpy(data, m_incoming.constData(), size_t(count));
        m_incoming.remove(0, count);
        return count;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        written.append(data, size);
        return size;
    }

private:
    QByteArray m_incoming;
};

// What a client made of the peer's bytes fed in the given reads: its answers and the text of
// all its messages joined.
struct Meaning
{
    QByteArray answers;
    QString text;
    bool operator==(const Meaning& other) const
    {
        return answers == other.answers && text == other.text;
    }
};

Meaning meaningOf(const QByteArrayList& reads)
{
    QtTelnet telnet;
    auto* socket = new FeedSocket;
    telnet.setSocket(socket);
    Meaning meaning;
    QObject::connect(&telnet, &QtTelnet::message,
                     [&meaning](const QString& text) { meaning.text += text; });
    socket->connectNow();
    socket->written.clear(); // the opening offers
    for (const QByteArray& read : reads)
        socket->feed(read);
    meaning.answers = socket->written;
    return meaning;
}

// Keeps the accepted connection as a bare descriptor.
class RawServer : public QTcpServer
{
public:
    qintptr descriptor = -1;

protected:
    void incomingConnection(qintptr socketDescriptor) override { descriptor = socketDescriptor; }
};

} // namespace

class TestQtTelnet : public QObject
{
    Q_OBJECT

private slots:
    void peerBytesGetTheirAnswers_data();
    void peerBytesGetTheirAnswers();
    void commandSplitAcrossChunksIsParsedOnce();
    void readsMeanWhatTheWholeMeans_data();
    void readsMeanWhatTheWholeMeans();
    void anyCutOfAStreamMeansTheSame();
    void sendDataWritesTextWithLineEnd();
    void closeEmitsLoggedOutTwice();
    void everySecondConnectionStartsWithoutOffers();
    void synchDataMarkArrivesAsUrgentData();
    void unfinishedSubnegotiationStaysBounded();
    void loginAutomationAnswersPrompts();
};

void TestQtTelnet::peerBytesGetTheirAnswers_data()
{
    QTest::addColumn<QByteArray>("peer");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("loggedOut");

    const auto row = [](const char* name, const QByteArray& peer, const QByteArray& answer,
                        const QStringList& messages = QStringList(), int loggedOut = 0) {
        QTest::newRow(name) << peer << answer << messages << loggedOut;
    };
    row("text runs end at NUL", QByteArray("ab\0cd", 5), QByteArray(), {"ab", "cd"});
    row("empty runs say nothing", QByteArray("\0\0x", 3), QByteArray(), {"x"});
    // A data mark stands only after IAC; alone it is a text byte (here no valid UTF-8).
    row("lone data mark is text", hex("f2 41 42"), QByteArray(),
        {QString::fromUtf8(hex("f24142"))});
    row("IAC ends a text run", hex("41 42 ff fb 01"), hex("fffe01"), {"AB"});
    row("NOP consumed", hex("ff f1 63 64"), QByteArray(), {"cd"});
    row("two-byte data mark consumed", hex("ff f2 78"), QByteArray(), {"x"});
    row("DO ECHO refused", hex("fffd01"), hex("fffc01"));
    row("DO ECHO twice answered once", hex("fffd01 fffd01"), hex("fffc01"));
    row("WILL ECHO refused", hex("fffb01"), hex("fffe01"));
    row("WILL ECHO twice answered once", hex("fffb01 fffb01"), hex("fffe01"));
    row("WILL ECHO thrice answered again", hex("fffb01 fffb01 fffb01"), hex("fffe01 fffe01"));
    row("WILL SUPPRESS-GO-AHEAD meets the own offer", hex("fffb03"), QByteArray());
    row("DO AUTHENTICATION after the offers", hex("fffd25"), QByteArray());
    row("DO then DONT AUTHENTICATION", hex("fffd25 fffe25"), hex("fffc25"));
    row("DONT for an option never agreed", hex("fffe01"), QByteArray());
    row("DO NAWS without a window size", hex("fffd1f"), hex("fffc1f"));
    row("WONT LOGOUT closes", hex("fffc12"), QByteArray(), {}, 2);
    row("terminal type", hex("fffa 18 01 fff0"), hex("fffa1800") + "UNKNOWN" + hex("fff0"));
    row("AUTHENTICATION NULL", hex("fffa 25 01 00 00 fff0"), hex("fffa 25 00 00 00 fff0"));
    row("unknown sub-option consumed", hex("fffa 63 01 fff0 7a"), QByteArray(), {"z"});
    row("empty sub-negotiation", hex("fffa fff0 7a"), QByteArray(), {"z"});
}

void TestQtTelnet::peerBytesGetTheirAnswers()
{
    QFETCH(QByteArray, peer);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, loggedOut);

    Session session;
    QByteArray opening;
    QVERIFY(session.connect(&opening));
    QCOMPARE(opening, offers);
    QVERIFY(session.send(peer));
    QCOMPARE(session.written(answer.size()).toHex(' '), answer.toHex(' '));
    QCOMPARE(session.messageTexts(), messages);
    QCOMPARE(session.raw.size(), 1);
    QCOMPARE(session.raw.first().first().toByteArray(), peer);
    QCOMPARE(session.loggedOut.size(), loggedOut);
    // With the default prompt patterns nothing here logs in or asks for a login.
    QCOMPARE(session.loggedIn.size(), 0);
    QCOMPARE(session.loginRequired.size(), 0);
}

void TestQtTelnet::commandSplitAcrossChunksIsParsedOnce()
{
    Session session;
    QVERIFY(session.connect());
    QVERIFY(session.send(hex("78 00 ff fd")));
    QCOMPARE(session.written(0), QByteArray());
    QCOMPARE(session.telnet.pendingByteCount(), qsizetype(2));
    QVERIFY(session.send(hex("01 79")));
    QCOMPARE(session.written(3), hex("fffc01"));
    QCOMPARE(session.raw.size(), 2);
    QCOMPARE(session.raw.at(0).first().toByteArray(), hex("78 00 ff fd"));
    QCOMPARE(session.raw.at(1).first().toByteArray(), hex("01 79"));
    QCOMPARE(session.messageTexts(), QStringList({"x", "y"}));
    QCOMPARE(session.telnet.pendingByteCount(), qsizetype(0));
}

void TestQtTelnet::readsMeanWhatTheWholeMeans_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, const QByteArrayList& reads, const QByteArray& answers,
                        const QString& text) { QTest::newRow(name) << reads << answers << text; };
    row("text then DO ECHO in one read", {hex("78 fffd01")}, hex("fffc01"), "x");
    row("text then DO ECHO, cut after the text", {hex("78"), hex("fffd01")}, hex("fffc01"), "x");
    row("text, NOP, text", {hex("61 fff1 62")}, QByteArray(), "ab");
    row("two-byte character in one read", {hex("c3a4")}, QByteArray(), QStringLiteral("\u00e4"));
    row("two-byte character cut", {hex("c3"), hex("a4")}, QByteArray(), QStringLiteral("\u00e4"));
    row("three-byte character cut twice", {hex("61 e2"), hex("82"), hex("ac 62")}, QByteArray(),
        QStringLiteral("a\u20acb"));
    row("four-byte character cut before a command", {hex("f09f98"), hex("80 fffd01")},
        hex("fffc01"), QString::fromUtf8(hex("f09f9880")));
    row("broken character stays broken however cut", {hex("c3"), hex("41")}, QByteArray(),
        QString::fromUtf8(hex("c341")));
    row("data mark at the start of a read is text", {hex("41"), hex("f2 42")}, QByteArray(),
        QString::fromUtf8(hex("41f242")));
    row("data mark after IAC", {hex("ff"), hex("f2 41")}, QByteArray(), "A");
}

void TestQtTelnet::readsMeanWhatTheWholeMeans()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(QByteArray, answers);
    QFETCH(QString, text);
    const Meaning cut = meaningOf(reads);
    QCOMPARE(cut.answers.toHex(' '), answers.toHex(' '));
    QCOMPARE(cut.text, text);
    const Meaning whole = meaningOf({reads.join()});
    QCOMPARE(whole.answers.toHex(' '), answers.toHex(' '));
    QCOMPARE(whole.text, text);
}

// A generated peer stream (text in several scripts, stray bytes, NUL, negotiations, two-byte
// commands and sub-negotiations) gives the same answers and text in one read as cut anywhere.
// The login automation stays off: it works on each text run, as the protocol's prompts do.
void TestQtTelnet::anyCutOfAStreamMeansTheSame()
{
    const quint32 seed = 43114;
    QRandomGenerator random(seed);
    const QList<QByteArray> pieces{"a",
                                   "Z",
                                   "login",
                                   QByteArray("\0", 1),
                                   hex("c3a4"),
                                   hex("e282ac"),
                                   hex("f09f9880"),
                                   hex("f2"),
                                   hex("80"),
                                   hex("c3"),
                                   hex("e2 82"),
                                   hex("fe"),
                                   hex("ff f1"),
                                   hex("ff f2"),
                                   hex("ff f9"),
                                   hex("ff ff"),
                                   hex("fffa 18 01 fff0"),
                                   hex("fffa 1f 00 50 00 18 fff0"),
                                   hex("fffa 63 01 02 fff0"),
                                   hex("fffa fff0")};
    const uchar operations[] = {0xfb, 0xfc, 0xfd, 0xfe};
    const uchar options[] = {1, 3, 5, 24, 31, 34, 99};

    QElapsedTimer clock;
    clock.start();
    int trials = 0;
    while (trials < 2000 && clock.elapsed() < 3000) {
        QByteArray stream;
        const int parts = 1 + random.bounded(24);
        for (int i = 0; i < parts; ++i) {
            if (random.bounded(3) == 0) {
                const char command[] = {char(0xff), char(operations[random.bounded(4)]),
                                        char(options[random.bounded(int(sizeof(options)))])};
                stream.append(command, 3);
            } else {
                stream += pieces.at(random.bounded(int(pieces.size())));
            }
        }
        QByteArrayList reads;
        qsizetype from = 0;
        while (from < stream.size()) {
            const qsizetype length = 1 + random.bounded(int(stream.size() - from));
            reads << stream.mid(from, length);
            from += length;
        }
        const Meaning whole = meaningOf({stream});
        const Meaning cut = meaningOf(reads);
        if (!(cut == whole)) {
            QByteArrayList shown;
            for (const QByteArray& read : reads)
                shown << read.toHex();
            QFAIL(qPrintable(QStringLiteral("seed %1, trial %2: reads %3 answer %4 / text %5, "
                                            "whole %6 / %7")
                                 .arg(seed)
                                 .arg(trials)
                                 .arg(QString::fromLatin1(shown.join('|')))
                                 .arg(QString::fromLatin1(cut.answers.toHex()))
                                 .arg(cut.text)
                                 .arg(QString::fromLatin1(whole.answers.toHex()))
                                 .arg(whole.text)));
        }
        ++trials;
    }
    QVERIFY(trials > 100);
}

void TestQtTelnet::sendDataWritesTextWithLineEnd()
{
    Session session;
    session.telnet.sendData(QStringLiteral("ls")); // not connected: nothing, no harm
    QVERIFY(session.connect());
    session.telnet.sendData(QStringLiteral("ls"));
    QCOMPARE(session.written(5), QByteArray("ls\r\n\0", 5));
}

void TestQtTelnet::closeEmitsLoggedOutTwice()
{
    Session session;
    session.telnet.close();
    QCOMPARE(session.loggedOut.size(), 0);
    QVERIFY(session.connect());
    session.telnet.close();
    QTRY_COMPARE(session.loggedOut.size(), 2);
    QTest::qWait(50);
    QCOMPARE(session.loggedOut.size(), 2);
}

// A silent peer never answers the offers, so they stay recorded; the next connection drops
// each of them once, and the one after offers again.
void TestQtTelnet::everySecondConnectionStartsWithoutOffers()
{
    Session session;
    const QList<QByteArray> expected{offers, QByteArray(), offers};
    for (const QByteArray& opening : expected) {
        QByteArray got;
        QVERIFY(session.connect(&got));
        if (opening.isEmpty())
            got += session.written(0);
        QCOMPARE(got, opening);
        session.telnet.close();
        QTRY_VERIFY(session.peer->state() != QAbstractSocket::ConnectedState ||
                    session.peer->bytesAvailable() == 0);
    }
}

void TestQtTelnet::synchDataMarkArrivesAsUrgentData()
{
    // A peer on the bare descriptor, so that nothing reads the urgent byte before the test.
    RawServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QtTelnet telnet;
    telnet.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    QVERIFY(QTest::qWaitFor([&] { return server.descriptor >= 0; }, 5000));
    const int peer = int(server.descriptor);
    QVERIFY(QTest::qWaitFor(
        [&] { return telnet.socket()->state() == QAbstractSocket::ConnectedState; }, 5000));

    const auto normal = [peer](qsizetype expected) {
        QByteArray got;
        (void)QTest::qWaitFor(
            [&] {
                char buffer[64];
                const ssize_t n = ::recv(peer, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (n > 0)
                    got.append(buffer, n);
                return got.size() >= expected;
            },
            5000);
        return got;
    };
    QCOMPARE(normal(offers.size()), offers);
    // Qt's sockets take urgent data in line; this peer keeps it apart.
    const int inLine = 0;
    QCOMPARE(::setsockopt(peer, SOL_SOCKET, SO_OOBINLINE, &inLine, sizeof(inLine)), 0);

    telnet.sendControl(QtTelnet::InterruptProcess);
    char urgent = 0;
    QVERIFY(QTest::qWaitFor([&] { return ::recv(peer, &urgent, 1, MSG_OOB | MSG_DONTWAIT) == 1; },
                            5000));
    QCOMPARE(uchar(urgent), uchar(0xF2));
    QCOMPARE(normal(2), hex("fff4"));

    // A control without the Synch writes its two bytes only.
    telnet.sendControl(QtTelnet::GoAhead);
    QCOMPARE(normal(2), hex("fff9"));
    ::close(peer);
}

// Decision: on a binary stream "IAC SB" is data; without IAC SE the pending bytes stay within
// 4096, and every received byte still reaches rawData as it came.
void TestQtTelnet::unfinishedSubnegotiationStaysBounded()
{
    Session session;
    QVERIFY(session.connect());
    qsizetype mostPending = 0;
    connect(&session.telnet, &QtTelnet::rawData, this,
            [&] { mostPending = qMax(mostPending, session.telnet.pendingByteCount()); });

    QRandomGenerator random(114);
    QByteArray stream = hex("fffa 18");
    stream.reserve(10 * 1024 * 1024 + 3);
    while (stream.size() < 10 * 1024 * 1024) {
        // No IAC in the data, so the sub-negotiation can only be given up, never closed.
        const quint32 word = random.generate();
        for (int i = 0; i < 4; ++i) {
            const char byte = char((word >> (8 * i)) & 0xFF);
            stream.append(byte == '\xFF' ? '\x01' : byte);
        }
    }
    session.peer->write(stream);
    QVERIFY(QTest::qWaitFor([&] { return session.receivedBytes() >= stream.size(); }, 60000));

    QByteArray received;
    for (const QList<QVariant>& chunk : session.raw)
        received += chunk.first().toByteArray();
    QVERIFY(received == stream);
    QVERIFY2(mostPending <= 4096, qPrintable(QString::number(mostPending)));
    QVERIFY(session.telnet.pendingByteCount() <= 4096);
    QCOMPARE(session.telnet.abandonedSubnegotiations(), quint64(1));
}

void TestQtTelnet::loginAutomationAnswersPrompts()
{
    Session session;
    session.telnet.setCredentials(QStringLiteral("user"), QStringLiteral("secret"));
    QVERIFY(session.connect());
    // The peer refuses authentication: the prompts are answered from now on.
    QVERIFY(session.send(hex("fffe25")));
    QVERIFY(session.send(QByteArray("login: ", 8)));
    QCOMPARE(session.written(7), QByteArray("user\r\n\0", 7));
    QVERIFY(session.send(QByteArray("Password: ", 11)));
    QCOMPARE(session.written(9), QByteArray("secret\r\n\0", 9));
    QCOMPARE(session.loginRequired.size(), 1);
    // The first prompt is shown as it comes; the password prompt after it is plain text.
    QCOMPARE(session.messageTexts(), QStringList({"login: ", "Password: "}));
}

QTEST_GUILESS_MAIN(TestQtTelnet)
#include "tst_qttelnet.moc"
