// The file-wide search as the Find dock runs it (stepped on a single-shot
// timer, entries into a QListWidget) against GNU grep over the same tree:
// 2,000 C files, 50 MB, about 2,000 hits. Prints medians of 7 rounds after a
// warm-up, the two alternating round by round, their ratio (goal at most 3)
// and the longest shot (goal at most 50 ms); then the longest shot over one
// 40 MB file, and "ratio" (pane search against grep) last.

#include "files/filesearch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Builds a fixed-seed tree of 2,000 C files in a temporary folder and times two searches over it.
// paneSearch drives FileSearch the way the dock does: a single-shot timer calls step, moves the
// taken matches into a QListWidget, and rearms itself until step reports nothing left. It records
// the total time and the slowest shot. grepRun times one grep process over the src folder. main
// runs each search once untimed, then alternates them in the timed rounds, and last searches one
// 40 MB file on its own.
constexpr int rounds = 7;
constexpr int stepMs = 10;

// Result of one pane search: totalMs runs from start until the loop exits, list items included;
// longestShotMs is the slowest timer callback; matches is the list's row count.
struct Figure
{
    double totalMs = 0;
    double longestShotMs = 0;
    int matches = 0;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Random words from the list until size bytes are reached, about one separator in ten a line
// break; the last word can run a few bytes past size, which the 64 spare bytes of reserve cover.
QByteArray fileText(QRandomGenerator& random, qint64 size, int hits)
{
    static const QList<QByteArray> words{"int",   "count",  "value", "state", "return", "if",
                                         "while", "static", "void",  "char",  "buffer", "next"};
    QByteArray text;
    text.reserve(size + 64);
    QList<qint64> at;
    for (int i = 0; i < hits; ++i) {
        at << random.bounded(size);
    }
    std::sort(at.begin(), at.end());
    int next = 0;
    while (text.size() < size) {
        // A hit goes in before the first word that starts at or past its sorted offset. An offset
        // that the final word jumps past is never written, so a file can hold fewer hits than
        // asked.
        if (next < at.size() && text.size() >= at.at(next)) {
            text += "needle_hit ";
            ++next;
        }
        text += words.at(random.bounded(words.size()));
        text += random.bounded(10) == 0 ? '\n' : ' ';
    }
    return text;
}

Figure paneSearch(const QString& folder, const QStringList& entries, const QString& text)
{
    QListWidget list;
    FileSearch search;
    QTimer timer;
    timer.setSingleShot(true);
    QEventLoop loop;
    Figure figure;
    QElapsedTimer whole;
    // One shot is a step plus turning its matches into items that carry the path and offset as
    // item data, so the list work counts in the shot's time.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QElapsedTimer shot;
        shot.start();
        const bool more = search.step(stepMs);
        for (const FileMatch& match : search.takeMatches()) {
            auto* item = new QListWidgetItem(QStringLiteral("in File ") + match.relativePath +
                                             QStringLiteral(" Found: ") + match.text);
            item->setData(Qt::UserRole, match.absolutePath);
            item->setData(Qt::UserRole + 1, match.offset);
            list.addItem(item);
        }
        figure.longestShotMs = std::max(figure.longestShotMs, shot.nsecsElapsed() / 1e6);
        if (more) {
            timer.start(0);
        } else {
            loop.quit();
        }
    });
    whole.start();
    search.start(folder, entries, text, FileSearch::Options());
    timer.start(0);
    loop.exec();
    figure.totalMs = whole.nsecsElapsed() / 1e6;
    figure.matches = list.count();
    return figure;
}

double grepRun(const QString& grep, const QString& folder, const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    // -r recursive, -F fixed string, -i ignoring case, -o one output line per match; the output is
    // read only to be dropped.
    process.start(grep, {QStringLiteral("-rFi"), QStringLiteral("-o"), text, folder});
    if (!process.waitForStarted(5000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    process.readAllStandardOutput();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString grep =
        QStandardPaths::findExecutable(QStringLiteral("grep"), {"/usr/bin", "/bin"});
    if (grep.isEmpty()) {
        std::printf("GNU grep not found\n");
        return 1;
    }
    QTemporaryDir dir;
    QRandomGenerator random(2029);
    QStringList entries;
    QByteArray list;
    for (int i = 0; i < 2000; ++i) {
        // Files spread over 20 folders by i mod 20, so file 47 goes to src/d7/f47.c; 2,000 files
        // of 25 KB make the 50 MB.
        const QString name = QStringLiteral("src/d%1/f%2.c").arg(i % 20).arg(i);
        QDir().mkpath(dir.path() + QStringLiteral("/src/d%1").arg(i % 20));
        QFile file(dir.path() + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly)) {
            return 1;
        }
        file.write(fileText(random, 25 * 1024, 1));
        entries << name;
        list += name.toUtf8() + '\n';
    }
    QFile dummy(dir.path() + QStringLiteral("/.dummy"));
    if (dummy.open(QIODevice::WriteOnly)) {
        dummy.write(list);
    }
    const QString text = QStringLiteral("needle_hit");
    // Untimed warm-up of both sides, so the tree's first read falls on neither side's timed
    // rounds.
    paneSearch(dir.path(), entries, text);
    grepRun(grep, dir.path() + QStringLiteral("/src"), text);

    QList<double> pane;
    QList<double> greps;
    double longest = 0;
    int matches = 0;
    for (int r = 0; r < rounds; ++r) {
        const Figure figure = paneSearch(dir.path(), entries, text);
        pane << figure.totalMs;
        // The slowest shot is the maximum over all rounds, not a median; matches keeps the last
        // round's count.
        longest = std::max(longest, figure.longestShotMs);
        matches = figure.matches;
        greps << grepRun(grep, dir.path() + QStringLiteral("/src"), text);
    }
    const double a = median(pane);
    const double b = median(greps);
    std::printf("find in files, 2000 files / 50 MB, %d matches\n", matches);
    std::printf("  pane search (median of %d): %.1f ms\n", rounds, a);
    std::printf("  grep -rFi   (median of %d): %.1f ms\n", rounds, b);
    std::printf("  a/b: %.2f (goal <= 3)\n", a / b);
    std::printf("  longest shot: %.1f ms (goal <= 50)\n", longest);

    // The big file lies outside src and is the only entry given, so it is searched alone and its
    // slowest shot shows what one file's work costs a shot.
    QDir().mkpath(dir.path() + QStringLiteral("/big"));
    QFile big(dir.path() + QStringLiteral("/big/large.c"));
    if (big.open(QIODevice::WriteOnly)) {
        big.write(fileText(random, 40 * 1024 * 1024, 100));
        big.close();
    }
    double bigLongest = 0;
    for (int r = 0; r < 3; ++r) {
        bigLongest =
            std::max(bigLongest,
                     paneSearch(dir.path(), {QStringLiteral("big/large.c")}, text).longestShotMs);
    }
    std::printf("one 40 MB file, longest shot: %.1f ms (goal <= 50)\n", bigLongest);
    std::printf("ratio %.2f\n", a / b);
    return 0;
}
