// The trace frame decoder: the frame layout's edge cases, frames split anywhere, several
// frames per call, independent decoders, and mutated frames that must never be read past
// their payload (the test build runs under AddressSanitizer).
#include "trace/tracedecoder.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// Feeds bytes to TraceDecoder and checks the messages it returns, compared through summary strings
// such as "5:1 2", together with its counters. The expected bytes show the frame layout: 55 AA 7E,
// then LEN, TYPE and data, SUM, XOR and 0D. The tests cover wrong checksums and end marks, bytes
// before a preamble, each frame type the decoder reads or rejects, and frames too short for their
// type. They also split input anywhere, batch many frames into one call, interleave two decoders,
// test reset, and run 20000 randomly damaged frames through the sink overload of feed.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray frame(int type, const QByteArray& data)
{
    return TraceFrame::encode(static_cast<unsigned char>(type), data);
}

// Lets values 128 to 255 be written as plain ints; each value is narrowed to char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values) {
        out.append(char(v));
    }
    return out;
}

QStringList decodeAll(TraceDecoder& decoder, const QByteArray& in)
{
    QStringList out;
    for (const TraceMessage& m : decoder.feed(in)) {
        out << m.summary();
    }
    return out;
}
} // namespace

class TestTraceDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.trace.debug=false"));
    }
    void decodesFrames_data();
    void decodesFrames();
    void frameSplitAtEveryPositionStillDecodes();
    void everyCompleteFrameOfACallIsDispatched();
    void decodersKeepTheirOwnState();
    void resetForgetsPartialFrame();
    void senderEncodingMatchesTheLayout();
    void mutatedFramesNeverReadPastTheirPayload();
};

// Expected summaries come first, then the counters checksumErrors, droppedBytes, shortFrames and
// unknownTypes; the frames counter is checked as expected plus shortFrames.
void TestTraceDecoder::decodesFrames_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("checksumErrors");
    QTest::addColumn<int>("droppedBytes");
    QTest::addColumn<int>("shortFrames");
    QTest::addColumn<int>("unknownTypes");

    // Worked frame: LEN 03 covers TYPE 05 and data 01 02, and SUM 0B is 03+05+01+02. XOR is left
    // at 00 and the frame still decodes.
    const QByteArray state = hex("55 AA 7E 03 05 01 02 0B 00 0D");
    QTest::newRow("state, XOR not checked") << state << QStringList{"5:1 2"} << 0 << 0 << 0 << 0;
    // With a wrong SUM, all 10 bytes of the frame count as dropped and one checksum error is
    // recorded; decoding resumes at the next preamble.
    QTest::newRow("wrong SUM, next frame decodes") << hex("55 AA 7E 03 05 01 02 0C 00 0D") + state
                                                   << QStringList{"5:1 2"} << 1 << 10 << 0 << 0;
    // 0C stands where the closing 0D belongs. The 10 bytes are dropped without a checksum error,
    // since the SUM itself is right.
    QTest::newRow("missing end mark") << hex("55 AA 7E 03 05 01 02 0B 00 0C") + state
                                      << QStringList{"5:1 2"} << 0 << 10 << 0 << 0;
    QTest::newRow("leading garbage")
        << hex("00") + state << QStringList{"5:1 2"} << 0 << 1 << 0 << 0;
    // A byte that breaks the preamble can start the next one.
    QTest::newRow("stray 0x55 before a frame")
        << hex("55") + state << QStringList{"5:1 2"} << 0 << 1 << 0 << 0;
    // 00 breaks the preamble after 55 AA. The 7E after it cannot open a frame either, so 4 bytes
    // are dropped.
    QTest::newRow("broken preamble")
        << hex("55 AA 00 7E") + state << QStringList{"5:1 2"} << 0 << 4 << 0 << 0;
    QTest::newRow("ids, events and states 128 to 255")
        << frame(4, bytes({200, 255})) + frame(7, bytes({128, 31})) + frame(5, bytes({255, 254}))
        << QStringList{"4:200 255", "7:128 31", "5:255 254"} << 0 << 0 << 0 << 0;
    // Tick data is one byte followed by a 32-bit little-endian count: 10 27 00 00 is 0x2710, which
    // is 10000.
    QTest::newRow("tick 10000") << frame(8, hex("03 10 27 00 00")) << QStringList{"8:3 10000"} << 0
                                << 0 << 0 << 0;
    QTest::newRow("tick 2147483647")
        << frame(8, hex("03 FF FF FF 7F")) << QStringList{"8:3 2147483647"} << 0 << 0 << 0 << 0;
    // Trace data is a first byte, the name length 3, the name "cnt" and then the text "42". SUM is
    // 08+06+02+03+63+6E+74+34+32 = 446, whose low byte is 0xBE.
    QTest::newRow("trace cnt=42, LEN 8") << hex("55 AA 7E 08 06 02 03 63 6E 74 34 32 BE 00 0D")
                                         << QStringList{"6:2 cnt=42"} << 0 << 0 << 0 << 0;
    // The name length counts bytes, here 2 for the two-byte UTF-8 name, and both name and text are
    // read as UTF-8.
    QTest::newRow("trace text is UTF-8")
        << frame(6, bytes({1, 2}) + QByteArray("\xc3\xa4") + QByteArray("\xe2\x82\xac"))
        << QStringList{QStringLiteral("6:1 \u00e4=\u20ac")} << 0 << 0 << 0 << 0;
    // Error and assert data are the file name length, the file name and then the line as text,
    // summarised as "file:line"; LEN 10 is TYPE + 1 + 6 + 2.
    QTest::newRow("error main.c:77, LEN 10")
        << frame(9, bytes({6}) + "main.c" + "77") << QStringList{"9:main.c:77"} << 0 << 0 << 0 << 0;
    QTest::newRow("assert") << frame(10, bytes({3}) + "a.c" + "5") << QStringList{"10:a.c:5"} << 0
                            << 0 << 0 << 0;
    // These types decode to "T:?" and count as unknown types, yet they still count as frames.
    QTest::newRow("dumps and type 11 are unknown")
        << frame(0, bytes({1, 2})) + frame(1, QByteArray(8, 0)) + frame(3, QByteArray(8, 1)) +
               frame(11, QByteArray())
        << QStringList{"0:?", "1:?", "3:?", "11:?"} << 0 << 0 << 0 << 4;
    // LEN 0 announces 256 payload bytes; with a right SUM the frame counts like any other.
    QByteArray longData = bytes({1, 3}) + "abc" + QByteArray(250, 'x');
    // 2 + 3 + 250 = 255 data bytes plus TYPE make 256 payload bytes, which is the length LEN 0
    // stands for.
    QTest::newRow("LEN 0 is 256 payload bytes")
        << frame(6, longData) << QStringList{"6:1 abc=" + QString(250, QLatin1Char('x'))} << 0 << 0
        << 0 << 0;
    // Each of the first six frames is shorter than its type needs: an id pair with one byte or
    // none, a tick with three, a trace naming 9 bytes but carrying 3, an error naming 7 but
    // carrying 6, and an empty assert. Each counts as short and as a frame but yields no message,
    // and the state frame after them still decodes.
    QTest::newRow("short frames are dropped")
        << frame(4, bytes({1})) + frame(5, QByteArray()) + frame(8, hex("01 02 03")) +
               frame(6, bytes({1, 9}) + "abc") + frame(9, bytes({7}) + "main.c") +
               frame(10, QByteArray()) + state
        << QStringList{"5:1 2"} << 0 << 0 << 6 << 0;
}

void TestTraceDecoder::decodesFrames()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    QFETCH(int, checksumErrors);
    QFETCH(int, droppedBytes);
    QFETCH(int, shortFrames);
    QFETCH(int, unknownTypes);

    TraceDecoder decoder;
    QCOMPARE(decodeAll(decoder, input), expected);
    const TraceDecoder::Counters& c = decoder.counters();
    // Every input byte is counted, whether it ends in a message, a drop or a rejected frame.
    QCOMPARE(c.bytes, quint64(input.size()));
    QCOMPARE(c.checksumErrors, quint64(checksumErrors));
    QCOMPARE(c.droppedBytes, quint64(droppedBytes));
    QCOMPARE(c.shortFrames, quint64(shortFrames));
    QCOMPARE(c.unknownTypes, quint64(unknownTypes));
    QCOMPARE(c.frames, quint64(expected.size() + shortFrames));
}

void TestTraceDecoder::frameSplitAtEveryPositionStillDecodes()
{
    // Three frames of different types; every cut from 0 to the full length uses a fresh decoder.
    const QByteArray stream = frame(5, bytes({1, 2})) + frame(6, bytes({0, 1}) + "n" + "7") +
                              frame(8, hex("02 10 27 00 00"));
    const QStringList expected{"5:1 2", "6:0 n=7", "8:2 10000"};
    for (int cut = 0; cut <= stream.size(); ++cut) {
        TraceDecoder decoder;
        QStringList got = decodeAll(decoder, stream.left(cut));
        got += decodeAll(decoder, stream.mid(cut));
        QVERIFY2(got == expected,
                 qPrintable(QStringLiteral("split at %1: %2").arg(cut).arg(got.join(", "))));
    }
    // One byte per call.
    TraceDecoder decoder;
    QStringList got;
    for (const char c : stream) {
        got += decodeAll(decoder, QByteArray(1, c));
    }
    QCOMPARE(got, expected);
}

void TestTraceDecoder::everyCompleteFrameOfACallIsDispatched()
{
    // A board at 115200 baud sends about 1,150 frames a second: a call must not leave any of
    // the frames it was given for later.
    QByteArray burst;
    for (int i = 0; i < 1200; ++i) {
        // The id is the low byte and the value the high byte, so frame 1199 carries 175 and 4.
        burst += frame(5, bytes({i % 256, i / 256}));
    }
    TraceDecoder decoder;
    const QList<TraceMessage> messages = decoder.feed(burst);
    QCOMPARE(messages.size(), 1200);
    QCOMPARE(messages.last().id, 1199u % 256);
    QCOMPARE(messages.last().value, 1199u / 256);
    // An empty feed returns nothing, so the first call held back no complete frame.
    QVERIFY(decoder.feed(QByteArray()).isEmpty());
}

void TestTraceDecoder::decodersKeepTheirOwnState()
{
    const QByteArray a = frame(5, bytes({1, 1})) + frame(4, bytes({1, 2}));
    const QByteArray b = frame(6, bytes({2, 1}) + "v" + "9") + frame(7, bytes({2, 3}));
    TraceDecoder first;
    TraceDecoder second;
    QStringList gotA;
    QStringList gotB;
    // 3-byte chunks leave both decoders in the middle of a frame between calls.
    for (int i = 0; i < qMax(a.size(), b.size()); i += 3) {
        gotA += decodeAll(first, a.mid(i, 3));
        gotB += decodeAll(second, b.mid(i, 3));
    }
    QCOMPARE(gotA, (QStringList{"5:1 1", "4:1 2"}));
    QCOMPARE(gotB, (QStringList{"6:2 v=9", "7:2 3"}));
}

void TestTraceDecoder::resetForgetsPartialFrame()
{
    const QByteArray state = frame(5, bytes({1, 2}));
    TraceDecoder decoder;
    // The first six bytes stop inside the data, so nothing is complete yet.
    QVERIFY(decoder.feed(state.left(6)).isEmpty());
    // Reset also clears the counters, which is why bytes reads 0 afterwards.
    decoder.reset();
    QCOMPARE(decoder.counters().bytes, quint64(0));
    // The rest of the old frame is garbage to a fresh link; the next frame decodes.
    QCOMPARE(decodeAll(decoder, state.mid(6) + state), QStringList{"5:1 2"});
}

void TestTraceDecoder::senderEncodingMatchesTheLayout()
{
    // Two data bytes: ten bytes in all, LEN 3, SUM over LEN, TYPE and data, XOR from the same
    // start value combined with the data.
    QCOMPARE(frame(5, bytes({1, 2})), hex("55 AA 7E 03 05 01 02 0B 0B 0D"));
    // 300 data bytes are cut to 255. With TYPE that makes 256 payload bytes, and the preamble,
    // LEN, SUM, XOR and end mark bring the frame to 263 bytes.
    QCOMPARE(frame(4, QByteArray(300, 1)).size(), 255 + 8);
}

void TestTraceDecoder::mutatedFramesNeverReadPastTheirPayload()
{
    // A fixed seed makes every run feed the same mutated frames.
    QRandomGenerator random(20261214);
    TraceDecoder decoder;
    quint64 dispatched = 0;
    quint64 fed = 0;
    // The sink overload of feed calls this once per message instead of returning a list.
    const TraceDecoder::Sink count = [&dispatched](const TraceMessage& m) {
        ++dispatched;
        // Every text comes from inside the payload.
        QVERIFY(m.name.size() <= TraceFrame::MaxPayload);
        QVERIFY(m.text.size() <= TraceFrame::MaxPayload);
    };
    for (int round = 0; round < 20000; ++round) {
        const int type = random.bounded(12);
        QByteArray data(random.bounded(8), Qt::Uninitialized);
        for (char& c : data) {
            c = char(random.bounded(256));
        }
        QByteArray f = frame(type, data);
        switch (random.bounded(4)) {
        case 0: // a wrong LEN with a SUM that fits what is sent
        {
            const int len = random.bounded(256);
            // f.size() - 7 leaves out the 4 leading bytes (preamble and LEN) and the 3 trailing
            // ones, keeping TYPE plus data.
            QByteArray payload = f.mid(4, f.size() - 7);
            // The payload is cut or extended to the length the random LEN announces. SUM starts at
            // LEN and adds each payload byte, so the checksum passes and only the type's own
            // length rules can reject the frame.
            payload.resize(TraceFrame::payloadLength(static_cast<unsigned char>(len)));
            unsigned char sum = static_cast<unsigned char>(len);
            for (const char c : payload) {
                sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
            }
            f = f.left(3) + char(len) + payload + char(sum) + char(0) + char(0x0D);
            break;
        }
        case 1: // a flipped byte
            // The changed byte can land anywhere, including on the preamble, LEN, SUM or end mark.
            f[random.bounded(f.size())] = char(random.bounded(256));
            break;
        case 2: // cut short
            f.truncate(random.bounded(f.size()));
            break;
        default:
            break;
        }
        // The chunk size runs from 1 to f.size() + 1, so a frame arrives whole or in pieces. The
        // decoder keeps its state across rounds, so leftovers of a cut frame meet the next frame's
        // bytes.
        const int chunk = 1 + random.bounded(f.size() + 1);
        for (int i = 0; i < f.size(); i += chunk) {
            const QByteArray part = f.mid(i, chunk);
            decoder.feed(part.constData(), part.size(), count);
        }
        fed += quint64(f.size());
    }
    const TraceDecoder::Counters& c = decoder.counters();
    QCOMPARE(c.bytes, fed);
    // Each frame the decoder counts either reached the sink once or was short.
    QCOMPARE(c.frames, dispatched + c.shortFrames);
    // Both counters must be above zero, so the mutations reached both the short-frame and the
    // checksum paths.
    QVERIFY(c.shortFrames > 0);
    QVERIFY(c.checksumErrors > 0);
}

QTEST_GUILESS_MAIN(TestTraceDecoder)
#include "tst_tracedecoder.moc"
