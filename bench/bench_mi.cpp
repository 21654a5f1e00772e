// Machine-interface reading speed: a 10 MB transcript made of the recorded session's lines in
// their recorded mix, repeated. The path splits it into lines and reads each into its record
// with the whole value tree; the floor only splits it, copying each line out as the session's
// splitter does. Floor and path take turns within every round, the one that goes first
// alternating, so that a busy machine slows both alike; both are timed in the thread's CPU
// time, and the figures are medians of the rounds.
//
// Prints MB/s of both, the ratio path/floor with its goal (at most 5), and "ratio <figure>"
// last.

#include "gdb/mirecord.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr qsizetype TranscriptBytes = 10 * 1000 * 1000;
constexpr int Rounds = 31;

// The CPU time of this thread: on a machine shared with other jobs, time spent waiting for a
// core counts for neither side.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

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
    const auto timeSplit = [&] {
        const double start = threadSeconds();
        splitLines(transcript, [&sink](const QByteArray& line) { sink += line.size(); });
        splitTimes << threadSeconds() - start;
    };
    const auto timeRead = [&] {
        const double start = threadSeconds();
        splitLines(transcript, [&sink](const QByteArray& line) {
            const MiRecord record = MiRecord::read(line);
            sink += record.kind + record.results.size() + record.response.data.size();
        });
        readTimes << threadSeconds() - start;
    };
    for (int round = 0; round < Rounds; ++round) {
        if (round % 2 == 0) {
            timeSplit();
            timeRead();
        } else {
            timeRead();
            timeSplit();
        }
    }
    // The ratio of each round, so that a slow moment of the machine counts against one round.
    QList<double> ratios;
    for (int round = 0; round < Rounds; ++round)
        ratios << readTimes.at(round) / splitTimes.at(round);
    const double read = median(readTimes);
    const double split = median(splitTimes);
    const double ratio = median(ratios);
    std::printf(
        "bench_mi: %.1f MB of GDB output, %d interleaved rounds, thread CPU time (sink %lld)\n",
        megabytes, Rounds, qlonglong(sink));
    std::printf("  floor: split and copy lines      %8.1f MB/s\n", megabytes / split);
    std::printf("  path:  split and read records    %8.1f MB/s\n", megabytes / read);
    std::printf("  reading / bare split (median of the rounds' ratios): %.2f (goal: at most 5)\n",
                ratio);
    std::printf("ratio %.2f\n", ratio);
    return 0;
}
