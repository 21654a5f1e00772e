/*
 * Tests SourceList, which turns a list of source paths, one per line, into entries that stay
 * inside a project folder. The data-driven test feeds raw bytes to parse and checks the state, the
 * kept entries and the lines left out. The other tests read a fixture folder through read, check
 * the cap on entries, check how a missing list is reported, and check how isInside treats symbolic
 * links.
 */
#include "files/sourcelist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSourceList : public QObject
{
    Q_OBJECT

private slots:
    void linesBecomeEntries_data();
    void linesBecomeEntries();
    void fixtureListKeepsToTheProjectFolder();
    void longListIsBounded();
    void missingListIsReported();
    void insideFollowsLinks();
};

// Each row holds the raw list bytes, the entries expected in order, and the lines expected to be
// left out. Left-out lines keep their original text: "Src/../../y.c" climbs above the project
// folder, so it is reported as written, while "ok.c" is kept.
void TestSourceList::linesBecomeEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("leftOut");

    // Changed by decision: only a file named exactly main.c is replaced, in
    // its own folder.
    QTest::newRow("main replaced in place")
        << QByteArray("Src/main.c\nCore/Src/main.c\nmain.c\n")
        << QStringList{"Src/cvmain.c", "Core/Src/cvmain.c", "cvmain.c"} << QStringList{};
    // Only the exact name main.c is replaced, so domain.c, which ends in main.c, and main.cpp,
    // which starts with it, both stay unchanged.
    QTest::newRow("name ending in main.c kept")
        << QByteArray("Src/domain.c\nSrc/main.cpp\n") << QStringList{"Src/domain.c", "Src/main.cpp"}
        << QStringList{};
    // A trailing carriage return is dropped, and empty lines yield no entry.
    QTest::newRow("crlf and empty lines")
        << QByteArray("a.c\r\n\r\n\nb.c\r\n") << QStringList{"a.c", "b.c"} << QStringList{};
    QTest::newRow("no final line break")
        << QByteArray("a.c\nb.c") << QStringList{"a.c", "b.c"} << QStringList{};
    QTest::newRow("dot parts cleaned") << QByteArray("Src/./a.c\nSrc/x/../b.c\n")
                                       << QStringList{"Src/a.c", "Src/b.c"} << QStringList{};
    // Changed by decision: nothing outside the project folder is listed.
    QTest::newRow("outside left out")
        << QByteArray("../x.c\n/etc/hostname\nSrc/../../y.c\nok.c\n") << QStringList{"ok.c"}
        << QStringList{"../x.c", "/etc/hostname", "Src/../../y.c"};
    // The bytes are decoded as UTF-8, so the two-byte sequences become ü and ß.
    QTest::newRow("utf-8 name") << QByteArray("Src/gr\xc3\xbc\xc3\x9f.c\n")
                                << QStringList{QString::fromUtf8("Src/grüß.c")} << QStringList{};
}

void TestSourceList::linesBecomeEntries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, leftOut);
    SourceList list;
    list.parse(bytes);
    // parse alone is enough to reach the Read state; no file is involved.
    QCOMPARE(list.state(), SourceList::State::Read);
    QCOMPARE(list.entries(), entries);
    QCOMPARE(list.leftOut(), leftOut);
}

void TestSourceList::fixtureListKeepsToTheProjectFolder()
{
    SourceList list;
    // The fixture list mixes main.c replacement with lines outside the folder. Entries keep file
    // order, and outside lines appear only in leftOut.
    list.read(QStringLiteral(CORVANE_TEST_DATA "/config"));
    QCOMPARE(list.state(), SourceList::State::Read);
    QCOMPARE(list.entries(), (QStringList{"Src/cvmain.c", "Src/domain.c", "Core/Src/cvmain.c"}));
    QCOMPARE(list.leftOut(), (QStringList{"../x.c", "/etc/hostname"}));
}

void TestSourceList::longListIsBounded()
{
    QByteArray bytes;
    // This writes 70000 lines, f0.c to f69999.c. The size and last-entry checks hold only if the
    // first maxEntries lines are kept in order and the rest are dropped; f0.c to f65535.c is 65536
    // lines.
    for (int i = 0; i < 70000; ++i) {
        bytes += "f" + QByteArray::number(i) + ".c\n";
    }
    SourceList list;
    list.parse(bytes);
    QCOMPARE(list.entries().size(), SourceList::maxEntries);
    QCOMPARE(list.entries().last(), QStringLiteral("f65535.c"));
}

void TestSourceList::missingListIsReported()
{
    QTemporaryDir dir;
    SourceList list;
    // Entries are filled first, so the check shows that reading a folder with no list clears them
    // instead of keeping stale ones.
    list.parse("a.c\n");
    list.read(dir.path());
    QCOMPARE(list.state(), SourceList::State::Missing);
    QVERIFY(list.entries().isEmpty());
}

void TestSourceList::insideFollowsLinks()
{
    QTemporaryDir outer;
    const QString project = outer.path() + "/project";
    QVERIFY(QDir().mkpath(project + "/Src"));
    QFile inside(project + "/Src/a.c");
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();
    QFile secret(outer.path() + "/secret.c");
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.close();
    // out.c sits inside the project but links to a file outside it. in.c links to a file inside.
    // isInside must judge by the link target, not by where the link lives.
    QVERIFY(QFile::link(outer.path() + "/secret.c", project + "/out.c"));
    QVERIFY(QFile::link(project + "/Src/a.c", project + "/in.c"));

    QVERIFY(SourceList::isInside(project, project + "/Src/a.c"));
    QVERIFY(SourceList::isInside(project, project + "/in.c"));
    QVERIFY(!SourceList::isInside(project, project + "/out.c"));
    QVERIFY(!SourceList::isInside(project, project + "/missing.c"));
    // A missing file is not inside, and neither is the project folder itself.
    QVERIFY(!SourceList::isInside(project, project));
}

QTEST_GUILESS_MAIN(TestSourceList)
#include "tst_sourcelist.moc"
