// Trace decoding speed: a million frames as the firmware's sender builds them (state
// changes, postings and traced values), fed in 4096-byte and in 7-byte chunks.
//
// Prints MB/s, the multiple of a 4 Mbit/s link (500,000 bytes a second; goal at least 100)
// and the ratio to summing the same bytes in the same run, median of several rounds in
// which floor and decoding alternate; "ratio" last: the slower chunk size against the floor.

#include "trace/tracedecoder.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Frames = 1000000;
constexpr int Rounds = 5;
constexpr double LinkBytesPerSecond = 500000.0;

QByteArray pair(int a, int b)
{
    QByteArray out;
    out.append(char(a)).append(char(b));
    return out;
}

QByteArray senderStream()
{
    QByteArray stream;
    stream.reserve(Frames * 12);
    for (int i = 0; i < Frames; ++i) {
        const int id = i % 7;
        switch (i % 4) {
        case 0:
            stream += TraceFrame::encode(5, pair(id, i % 3));
            break;
        case 1:
            stream += TraceFrame::encode(4, pair(id, i % 32));
            break;
        case 2:
            stream += TraceFrame::encode(7, pair(id, i % 32));
            break;
        default:
            stream += TraceFrame::encode(6, pair(id, 5) + "count" + QByteArray::number(i));
            break;
        }
    }
    return stream;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Seconds to decode the stream fed in chunks of the given size; the messages counted.
double decode(const QByteArray& stream, int chunk, quint64& messages)
{
    TraceDecoder decoder;
    quint64 count = 0;
    const TraceDecoder::Sink sinkMessage = [&count](const TraceMessage&) { ++count; };
    QElapsedTimer clock;
    clock.start();
    for (qsizetype i = 0; i < stream.size(); i += chunk) {
        decoder.feed(stream.constData() + i, qMin<qsizetype>(chunk, stream.size() - i),
                     sinkMessage);
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    messages = count;
    return seconds;
}

} // namespace

int main()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.trace.debug=false"));
    const QByteArray stream = senderStream();
    const double megabytes = stream.size() / 1e6;
    const int chunks[] = {4096, 7};

    // The floor, touching every byte once, and the decoder in both chunk sizes, round by
    // round, so that all meet the same state of a shared machine.
    QList<double> floorTimes;
    QList<double> times[2];
    quint64 messages[2] = {0, 0};
    unsigned sink = 0;
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        unsigned sum = 0;
        for (const char c : stream) {
            sum += static_cast<unsigned char>(c);
        }
        sink += sum;
        floorTimes << clock.nsecsElapsed() / 1e9;
        for (int k = 0; k < 2; ++k) {
            times[k] << decode(stream, chunks[k], messages[k]);
        }
    }
    const double floorSeconds = median(floorTimes);

    std::printf("stream: %d frames, %.1f MB; median of %d interleaved rounds\n", Frames, megabytes,
                Rounds);
    std::printf("floor: summing every byte once: %.1f ms\n", floorSeconds * 1e3);
    double worst = 0;
    for (int k = 0; k < 2; ++k) {
        const double seconds = median(times[k]);
        const double rate = stream.size() / seconds;
        std::printf("chunks of %4d bytes: %8.1f ms  %7.1f MB/s  %6.0fx a 4 Mbit/s link (goal >= "
                    "100)  %5.1fx the byte sum (no goal)  messages %llu\n",
                    chunks[k], seconds * 1e3, rate / 1e6, rate / LinkBytesPerSecond,
                    seconds / floorSeconds, static_cast<unsigned long long>(messages[k]));
        worst = qMax(worst, seconds / floorSeconds);
    }
    // The slower chunk size against the floor.
    std::printf("ratio %.2f\n", worst);
    return sink == 0xFFFFFFFFu ? 1 : 0;
}
