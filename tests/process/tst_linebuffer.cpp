/*
 * Tests a buffer that turns output chunks of any size into whole lines. feed returns the lines
 * completed so far, and flush returns the unfinished tail once and nothing after that. The rows
 * cover lines split across chunks, CR LF endings, empty lines and raw non-text bytes, and a
 * separate test checks the cap on line length.
 */
#include "process/linebuffer.h"

#include <QTest>

class TestLineBuffer : public QObject
{
    Q_OBJECT

private slots:
    void chunksGiveWholeLines_data();
    void chunksGiveWholeLines();
    void endlessLineComesOutInBoundedPieces();
};

void TestLineBuffer::chunksGiveWholeLines_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QList<QByteArray>>("flushed");

    using L = QList<QByteArray>;
    QTest::newRow("one chunk, two lines") << L{"a\nb\n"} << L{"a", "b"} << L{};
    QTest::newRow("line cut between reads")
        << L{"main.c:12:5: err", "or: x\nnext"} << L{"main.c:12:5: error: x"} << L{"next"};
    QTest::newRow("empty lines kept") << L{"\n\nx\n"} << L{"", "", "x"} << L{};
    // A CR at the end of one chunk followed by an LF in the next still counts as a single line
    // ending.
    QTest::newRow("CR LF") << L{"a\r", "\nb\r\n"} << L{"a", "b"} << L{};
    QTest::newRow("nothing") << L{""} << L{} << L{};
    QTest::newRow("bytes pass unchanged") << L{"\xe4\xff\n"} << L{"\xe4\xff"} << L{};
}

void TestLineBuffer::chunksGiveWholeLines()
{
    QFETCH(QList<QByteArray>, chunks);
    LineBuffer buffer;
    QList<QByteArray> lines;
    for (const QByteArray& chunk : chunks) {
        lines += buffer.feed(chunk);
    }
    QTEST(lines, "lines");
    QTEST(buffer.flush(), "flushed");
    // A second flush must be empty, because flush clears the tail.
    QVERIFY(buffer.flush().isEmpty());
}

void TestLineBuffer::endlessLineComesOutInBoundedPieces()
{
    LineBuffer buffer;
    // Two pieces of maxLine/2+1 bytes with no newline overrun the cap. If maxLine were 1000, the
    // two pieces would total 1002 bytes: feed emits one piece of exactly 1000, and 2 bytes are
    // left for flush.
    const QByteArray piece(LineBuffer::maxLine / 2 + 1, 'x');
    QVERIFY(buffer.feed(piece).isEmpty());
    const QList<QByteArray> lines = buffer.feed(piece);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().size(), LineBuffer::maxLine);
    QCOMPARE(buffer.flush().first().size(), 2);
}

QTEST_GUILESS_MAIN(TestLineBuffer)
#include "tst_linebuffer.moc"
