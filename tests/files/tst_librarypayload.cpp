// The bytes a library entry carries onto the canvas, and what the reader
// refuses.

#include "files/librarypayload.h"

#include <QMimeData>
#include <QTest>

// Each slot pins one side of the format: the exact bytes written, the inputs the reader turns
// down, and which clipboard type it will read.
class TestLibraryPayload : public QObject
{
    Q_OBJECT

private slots:
    // A 32-bit big-endian byte count, then UTF-16 big-endian code units.
    void writesTheFixedLayout()
    {
        // Ten characters, one of them outside Latin-1, so the count below is 0x14 = 20 bytes and
        // each character, ASCII or not, takes one two-byte unit.
        const QString path = QStringLiteral("/a/\u00c4\u0416.task");
        const QByteArray golden = QByteArray::fromHex("00000014"
                                                      "002f0061002f00c40416"
                                                      "002e007400610073006b");
        QCOMPARE(LibraryPayload::write(path), golden);
        QString read;
        QVERIFY(LibraryPayload::read(golden, &read));
        QCOMPARE(read, path);
    }

    void refusesWhatDoesNotReadBackWhole_data()
    {
        // Built by the writer so the cut rows below stay in step with the real layout.
        const QByteArray whole = LibraryPayload::write(QStringLiteral("/libs/task/motor.task"));
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("count only") << whole.left(4);
        QTest::newRow("cut in the text") << whole.left(whole.size() - 2);
        // A count of 3 cannot be whole two-byte units, even though three text bytes follow.
        QTest::newRow("odd byte count") << QByteArray::fromHex("00000003002f00");
        QTest::newRow("trailing bytes") << whole + QByteArray("x");
        QTest::newRow("null string") << QByteArray::fromHex("ffffffff");
        // A zero count, that is an empty path, is refused as well.
        QTest::newRow("empty string") << QByteArray::fromHex("00000000");
        // The count claims far more bytes than the two that follow.
        QTest::newRow("count beyond the data") << QByteArray::fromHex("7ffffffe002f");
    }

    void refusesWhatDoesNotReadBackWhole()
    {
        QFETCH(QByteArray, bytes);
        // Seeded so the check below proves that a refused read leaves the output alone.
        QString path = QStringLiteral("untouched");
        QVERIFY(!LibraryPayload::read(bytes, &path));
        QCOMPARE(path, QStringLiteral("untouched"));
    }

    void readsOnlyItsOwnFormat()
    {
        QMimeData data;
        QString path;
        data.setData(QStringLiteral("text/plain"),
                     LibraryPayload::write(QStringLiteral("/x.task")));
        // The same bytes under another type are refused: only mimeType() is looked at.
        QVERIFY(!LibraryPayload::read(&data, &path));
        data.setData(LibraryPayload::mimeType(), LibraryPayload::write(QStringLiteral("/x.task")));
        QVERIFY(LibraryPayload::read(&data, &path));
        QCOMPARE(path, QStringLiteral("/x.task"));
        // The cast picks the QMimeData overload; a null pointer is refused rather than read.
        QVERIFY(!LibraryPayload::read(static_cast<const QMimeData*>(nullptr), &path));
    }
};

QTEST_GUILESS_MAIN(TestLibraryPayload)
#include "tst_librarypayload.moc"
