/*
 * Tests TrustStore, which remembers a trusted or refused answer per folder in the file at
 * trustFilePath(). Answers are keyed by the canonical folder, so a link or a ".." detour reaches
 * the same answer. Each folder keeps one line, and a newer answer replaces the older one. init
 * deletes the file before every test, so no answer leaks between tests.
 */
#include "files/folders.h"
#include "files/truststore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Answer = TrustStore::Answer;

class TestTrustStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(trustFilePath()); }

    void answerIsKeptPerCanonicalFolder()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("a")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("b")));
        const QString a = root.filePath(QStringLiteral("a"));
        const QString b = root.filePath(QStringLiteral("b"));
        const QString link = root.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(a, link));

        QCOMPARE(TrustStore::answer(a), Answer::Unasked);
        // remember returns true once the answer is stored.
        QVERIFY(TrustStore::remember(a, false));
        QCOMPARE(TrustStore::answer(a), Answer::Refused);
        // The same folder reached through a link or a detour is the same folder.
        QCOMPARE(TrustStore::answer(link), Answer::Refused);
        QCOMPARE(TrustStore::answer(b + QStringLiteral("/../a")), Answer::Refused);
        QCOMPARE(TrustStore::answer(b), Answer::Unasked);

        // Remembering through the link rewrites a's line to trusted. After b is added, the file
        // holds two lines, which the count of newlines checks.
        QVERIFY(TrustStore::remember(link, true));
        QVERIFY(TrustStore::remember(b, false));
        QCOMPARE(TrustStore::answer(a), Answer::Trusted);
        QCOMPARE(TrustStore::answer(b), Answer::Refused);

        // One line per folder: the later answer replaced the earlier one.
        QFile file(trustFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 2);
    }

    void missingFolderIsNeverRemembered()
    {
        QTemporaryDir root;
        const QString gone = root.filePath(QStringLiteral("gone"));
        // A folder that does not exist is refused, and not even an empty trust file is created.
        QVERIFY(!TrustStore::remember(gone, true));
        QCOMPARE(TrustStore::answer(gone), Answer::Unasked);
        QVERIFY(!QFile::exists(trustFilePath()));
    }

    // Each row differs from a "trusted", tab, folder line in one way: another word, a space in
    // place of the tab, or a trailing slash. None may count as an answer.
    void foreignLinesTrustNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("another word") << QStringLiteral("yes\t%1\n");
        QTest::newRow("no tab") << QStringLiteral("trusted %1\n");
        QTest::newRow("longer path") << QStringLiteral("trusted\t%1/\n");
    }

    void foreignLinesTrustNothing()
    {
        QFETCH(QString, line);
        QTemporaryDir root;
        // The canonical form is used so that the written line names exactly the folder that answer
        // looks up.
        const QString folder = TrustStore::canonicalFolder(root.path());
        QVERIFY(writeSettingsFile(trustFilePath(), line.arg(folder)));
        QCOMPARE(TrustStore::answer(folder), Answer::Unasked);
        // Remembering works beside lines it cannot read.
        QVERIFY(TrustStore::remember(folder, true));
        QCOMPARE(TrustStore::answer(folder), Answer::Trusted);
    }
};

QTEST_GUILESS_MAIN(TestTrustStore)
#include "tst_truststore.moc"
