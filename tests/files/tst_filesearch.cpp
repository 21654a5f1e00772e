#include "files/filesearch.h"
#include "files/findfiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(FileSearch::Options)

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

struct Run
{
    QList<FileMatch> matches;
    int steps = 0;
};

Run runToEnd(FileSearch& search)
{
    Run run;
    while (search.running()) {
        search.step(10);
        ++run.steps;
        run.matches += search.takeMatches();
    }
    run.matches += search.takeMatches();
    return run;
}

QStringList texts(const QList<FileMatch>& matches)
{
    QStringList out;
    for (const FileMatch& m : matches) {
        out << m.text;
    }
    return out;
}

} // namespace

class TestFileSearch : public QObject
{
    Q_OBJECT

private slots:
    void matchCarriesPathsTextAndOffset();
    void patternsMatchAsQt4Did_data();
    void patternsMatchAsQt4Did();
    void emptyTextStartsNothing();
    void searchStopsAtTheCap();
    void largeFileGoesInSlices();
    void onlyFilesInsideAreSearched();
    void countsEqualGrep_data();
    void countsEqualGrep();
    void findFilesListsNoLinks();
    void findFilesReportsProgressAndCancels();

private:
    QTemporaryDir m_dir;
};

void TestFileSearch::matchCarriesPathsTextAndOffset()
{
    const QString folder = m_dir.path() + "/entry";
    writeFile(folder + "/Src/a.c", "int cnt;\nint cnt2;\n");
    FileSearch search;
    search.start(folder, {"Src/a.c"}, "cnt", FileSearch::Options());
    const Run run = runToEnd(search);
    QCOMPARE(run.matches.size(), 2);
    QCOMPARE(run.matches[0].relativePath, QStringLiteral("Src/a.c"));
    QCOMPARE(run.matches[0].absolutePath, folder + "/Src/a.c");
    QCOMPARE(run.matches[0].text, QStringLiteral("cnt"));
    QCOMPARE(run.matches[0].offset, 7);
    QCOMPARE(run.matches[1].offset, 16);
    QCOMPARE(search.filesSearched(), 1);
    QCOMPARE(search.matchCount(), 2);
}

void TestFileSearch::patternsMatchAsQt4Did_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileSearch::Options>("options");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QList<qint64>>("offsets");

    const FileSearch::Options none;
    QTest::newRow("case-insensitive")
        << QByteArray("Cnt cnt CNT") << "cnt" << none << QStringList{"Cnt", "cnt", "CNT"}
        << QList<qint64>{3, 7, 11};
    QTest::newRow("case-sensitive") << QByteArray("Cnt cnt CNT") << "cnt"
                                    << FileSearch::Options(FileSearch::Option::CaseSensitive)
                                    << QStringList{"cnt"} << QList<qint64>{7};
    QTest::newRow("whole words") << QByteArray("cnt2 cnt xcnt cnt") << "cnt"
                                 << FileSearch::Options(FileSearch::Option::WholeWords)
                                 << QStringList{"cnt", "cnt"} << QList<qint64>{8, 17};
    QTest::newRow("whole words alternation")
        << QByteArray("ab abc b") << "ab|b" << FileSearch::Options(FileSearch::Option::WholeWords)
        << QStringList{"ab", "b"} << QList<qint64>{2, 8};
    QTest::newRow("dot is a pattern") << QByteArray("a.c abc") << "a.c" << none
                                      << QStringList{"a.c", "abc"} << QList<qint64>{3, 7};
    // Changed by decision: an invalid pattern is searched as plain text.
    QTest::newRow("invalid pattern plain")
        << QByteArray("foo(1); foo") << "foo(" << none << QStringList{"foo("} << QList<qint64>{4};
    // Changed by decision: empty matches are not listed and the scan ends.
    QTest::newRow("empty matches skipped")
        << QByteArray("baab") << "a*" << none << QStringList{} << QList<qint64>{};
    QTest::newRow("space class across lines")
        << QByteArray("x;\ny") << ";\\s" << none << QStringList{";\n"} << QList<qint64>{3};
    QTest::newRow("minimal") << QByteArray("abcabc") << "a.*c" << none << QStringList{"abc", "abc"}
                             << QList<qint64>{3, 6};
    QTest::newRow("dot spans lines")
        << QByteArray("a\nc") << "a.c" << none << QStringList{"a\nc"} << QList<qint64>{3};
    // Changed by decision: offsets count characters, not bytes.
    QTest::newRow("characters before") << QByteArray("\xc3\xa4\xc3\xa4 cnt") << "cnt" << none
                                       << QStringList{"cnt"} << QList<qint64>{6};
    QTest::newRow("non-ascii match") << QByteArray("\xc2\xb0"
                                                   "C x")
                                     << QString::fromUtf8("°c") << none
                                     << QStringList{QString::fromUtf8("°C")} << QList<qint64>{2};
}

void TestFileSearch::patternsMatchAsQt4Did()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(FileSearch::Options, options);
    QFETCH(QStringList, found);
    QFETCH(QList<qint64>, offsets);
    const QString folder = m_dir.path() + "/patterns";
    writeFile(folder + "/a.c", content);
    FileSearch search;
    search.start(folder, {"a.c"}, text, options);
    const Run run = runToEnd(search);
    QCOMPARE(texts(run.matches), found);
    QList<qint64> got;
    for (const FileMatch& m : run.matches) {
        got << m.offset;
    }
    QCOMPARE(got, offsets);
}

void TestFileSearch::emptyTextStartsNothing()
{
    FileSearch search;
    search.start(m_dir.path(), {"a.c"}, QString(), FileSearch::Options());
    QVERIFY(!search.running());
    QVERIFY(!search.step(10));
}

void TestFileSearch::searchStopsAtTheCap()
{
    const QString folder = m_dir.path() + "/cap";
    writeFile(folder + "/a.c", QByteArray(6000, 'x'));
    writeFile(folder + "/b.c", QByteArray(6000, 'x'));
    FileSearch search;
    search.start(folder, {"a.c", "b.c"}, "x", FileSearch::Options());
    const Run run = runToEnd(search);
    QCOMPARE(run.matches.size(), FileSearch::maxMatches);
    QVERIFY(search.capped());
    QVERIFY(!search.running());
}

void TestFileSearch::largeFileGoesInSlices()
{
    const QString folder = m_dir.path() + "/large";
    QByteArray line(63, 'y');
    line += '\n';
    QByteArray content;
    while (content.size() < 3 * FileSearch::sliceBytes) {
        content += line;
    }
    // A match straddling the first slice's end, on a line of its own.
    const qint64 seam = FileSearch::sliceBytes - 2;
    const qint64 lineStart = content.lastIndexOf('\n', seam) + 1;
    content.replace(lineStart, 6, "marker");
    QVERIFY(lineStart + 6 > FileSearch::sliceBytes - 64);
    writeFile(folder + "/big.c", content);
    FileSearch search;
    search.start(folder, {"big.c"}, "marker", FileSearch::Options());
    const Run run = runToEnd(search);
    QVERIFY2(run.steps >= 3, qPrintable(QString::number(run.steps)));
    QCOMPARE(run.matches.size(), 1);
    QCOMPARE(run.matches[0].offset, lineStart + 6);
}

void TestFileSearch::onlyFilesInsideAreSearched()
{
    const QString outer = m_dir.path() + "/links";
    const QString folder = outer + "/project";
    writeFile(folder + "/a.c", "hit");
    writeFile(outer + "/secret.c", "hit");
    QVERIFY(QDir().mkpath(folder + "/Src"));
    QVERIFY(QFile::link(outer + "/secret.c", folder + "/out.c"));
    QVERIFY(QFile::link(folder + "/a.c", folder + "/in.c"));
    FileSearch search;
    search.start(folder, {"out.c", "Src", "missing.c", "in.c", "a.c"}, "hit",
                 FileSearch::Options());
    const Run run = runToEnd(search);
    QStringList paths;
    for (const FileMatch& m : run.matches) {
        paths << m.relativePath;
    }
    QCOMPARE(paths, (QStringList{"in.c", "a.c"}));
    QCOMPARE(search.filesSkipped(), 3);
    QCOMPARE(search.filesSearched(), 2);
}

void TestFileSearch::countsEqualGrep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileSearch::Options>("options");
    QTest::addColumn<QString>("grepFlags");
    QTest::newRow("plain") << "cnt" << FileSearch::Options(FileSearch::Option::CaseSensitive)
                           << "-oF";
    QTest::newRow("case-insensitive") << "cnt" << FileSearch::Options() << "-oiF";
    QTest::newRow("whole words") << "cnt"
                                 << FileSearch::Options(FileSearch::Option::CaseSensitive |
                                                        FileSearch::Option::WholeWords)
                                 << "-owF";
}

void TestFileSearch::countsEqualGrep()
{
    QFETCH(QString, text);
    QFETCH(FileSearch::Options, options);
    QFETCH(QString, grepFlags);
    const QString grep = QStandardPaths::findExecutable("grep", {"/usr/bin", "/bin"});
    if (grep.isEmpty()) {
        QSKIP("GNU grep is not installed");
    }
    const QString folder = m_dir.path() + "/grep";
    QStringList entries;
    if (!QDir(folder).exists()) {
        QRandomGenerator random(29);
        const QList<QByteArray> words{"cnt", "Cnt", "CNT",   "cnt2", "xcnt", "cnt_a",
                                      "int", "x",   "(cnt)", "cn",   "t",    "count"};
        for (int f = 0; f < 40; ++f) {
            QByteArray content;
            for (int w = 0; w < 300; ++w) {
                content += words.at(random.bounded(words.size()));
                content += random.bounded(8) == 0 ? '\n' : ' ';
            }
            writeFile(folder + QStringLiteral("/d%1/f%2.c").arg(f % 4).arg(f), content);
        }
    }
    for (int f = 0; f < 40; ++f) {
        entries << QStringLiteral("d%1/f%2.c").arg(f % 4).arg(f);
    }
    FileSearch search;
    search.start(folder, entries, text, options);
    QMap<QString, int> ours;
    for (const FileMatch& m : runToEnd(search).matches) {
        ++ours[m.relativePath];
    }
    for (const QString& entry : entries) {
        QProcess process;
        process.start(grep, {grepFlags, text, folder + "/" + entry});
        QVERIFY(process.waitForStarted(5000));
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished(5000);
            QFAIL("grep did not finish");
        }
        const int theirs = process.readAllStandardOutput().count('\n');
        QCOMPARE(ours.value(entry), theirs);
    }
}

void TestFileSearch::findFilesListsNoLinks()
{
    const QString folder = m_dir.path() + "/tree";
    writeFile(folder + "/a.c", "text");
    writeFile(folder + "/sub/b.c", "text");
    writeFile(m_dir.path() + "/outside.c", "text");
    QVERIFY(QFile::link(m_dir.path() + "/outside.c", folder + "/link.c"));
    QVERIFY(QFile::link(folder, folder + "/sub/loop"));
    FindFiles finder;
    QCOMPARE(finder.find(QString(), QString(), folder),
             (QStringList{folder + "/a.c", folder + "/sub/b.c"}));
    QCOMPARE(finder.find("*.c", "text", folder),
             (QStringList{folder + "/a.c", folder + "/sub/b.c"}));
}

void TestFileSearch::findFilesReportsProgressAndCancels()
{
    const QString folder = m_dir.path() + "/progress";
    writeFile(folder + "/a.c", "text");
    writeFile(folder + "/b.c", "text");
    writeFile(folder + "/c.c", "text");
    FindFiles finder;
    QList<QPair<int, int>> calls;
    finder.setProgress([&calls](int index, int count) {
        calls.append({index, count});
        return index < 1;
    });
    QCOMPARE(finder.findFiles(folder, {"a.c", "b.c", "c.c"}, "text"), QStringList{folder + "/a.c"});
    QCOMPARE(calls, (QList<QPair<int, int>>{{0, 3}, {1, 3}}));
    calls.clear();
    finder.setProgress([&calls](int index, int count) {
        calls.append({index, count});
        return true;
    });
    QCOMPARE(finder.findFiles(folder, {"a.c", "b.c", "c.c"}, "text").size(), 3);
    QCOMPARE(calls.first(), qMakePair(0, 3));
}

QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
