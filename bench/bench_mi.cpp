// Machine-interface reading speed: a 10 MB transcript made of the recorded session's lines in
// their recorded mix, repeated. (a) splits it into lines and reads each into its record with
// the whole value tree; (b), the floor, only splits it, copying each line out as the session's
// splitter does. Median of 7 rounds each, in the same run.
//
// Prints MB/s of both and the ratio a/b; the goal is a/b at most 5.

#include "gdb/mirecord.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype TranscriptBytes = 10 * 1000 * 1000;
constexpr int Rounds = 7;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Calls `take` with every line of `text`, copied out, without its line end.
template <typename Take> void splitLines(const QByteArray& text, Take take)
{
    const char* const begin = text.constData();
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            break;
        qsizetype length = end - start;
        if (length > 0 && begin[end - 1] == '\r')
            --length;
        take(QByteArray(begin + start, length));
        start = end + 1;
    }
}

} // namespace

int main()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.gdb.debug=false"));
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/gdb/session.mi"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_mi: cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    const QByteArray session = file.readAll();
    QByteArray transcript;
    transcript.reserve(TranscriptBytes + session.size());
    while (transcript.size() < TranscriptBytes)
        transcript += session;
    const double megabytes = transcript.size() / 1e6;

    QList<double> readTimes;
    QList<double> splitTimes;
    qsizetype sink = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        splitLines(transcript, [&sink](const QByteArray& line) { sink += line.size(); });
        splitTimes << clock.nsecsElapsed() / 1e9;

        clock.restart();
        splitLines(transcript, [&sink](const QByteArray& line) {
            const MiRecord record = MiRecord::read(line);
            sink += record.kind + record.results.size() + record.response.data.children.size();
        });
        readTimes << clock.nsecsElapsed() / 1e9;
    }
    const double read = median(readTimes);
    const double split = median(splitTimes);
    std::printf("bench_mi: %.1f MB of GDB output (sink %lld)\n", megabytes, qlonglong(sink));
    std::printf("  (a) split and read records: %8.1f MB/s\n", megabytes / read);
    std::printf("  (b) split and copy lines:   %8.1f MB/s\n", megabytes / split);
    std::printf("  a/b %.2f (goal: at most 5)\n", read / split);
    return 0;
}
