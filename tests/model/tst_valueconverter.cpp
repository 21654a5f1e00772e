/*
 * Checks ValueConverter, which converts between ints, binary and hex text, escaped byte text, byte
 * buffers and IOInfoBin values. Most checks are table driven: a _data slot lists named rows and
 * the slot of the same name fetches each row and compares. Methods that write into a buffer are
 * given a QByteArray longer than the allowed maximum and filled with a guard value, so any write
 * past the limit shows up in the tail comparison. Output parameters start at values the method
 * should never leave in place, so a missing write is caught.
 */
#include "model/ioinfobin.h"
#include "model/valueconverter.h"

#include <QtTest>

#include <climits>

namespace {
// Each int is truncated to a char, so values 128 to 255 arrive as the matching high bytes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray a;
    for (int v : values)
        a.append(char(v));
    return a;
}

// Inclusive range of consecutive bytes. The counter is an int, so the loop still ends when to is
// the largest char value.
QByteArray range(char from, char to)
{
    QByteArray a;
    for (int c = from; c <= to; ++c)
        a.append(char(c));
    return a;
}

// Gives the unsigned byte view that the converter's byte methods take.
const unsigned char* data(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}
} // namespace

class TestValueConverter : public QObject
{
    Q_OBJECT

private slots:
    void intToBinary_data();
    void intToBinary();
    void binaryToInt_data();
    void binaryToInt();
    void binaryRoundTrip();
    void toIOInfoBinKeepsTextUnchanged();
    void hexToInt_data();
    void hexToInt();
    void bytesToEscaped_data();
    void bytesToEscaped();
    void escapedToBytes_data();
    void escapedToBytes();
    void escapedRoundTripOfEveryByte();
    void hexAndBinaryTexts_data();
    void hexAndBinaryTexts();
    void bytesToBinary_data();
    void bytesToBinary();
    void charClasses();
    void valueToIntAndHex_data();
    void valueToIntAndHex();
    void hexToIOInfoBin_data();
    void hexToIOInfoBin();
    void hexToBytes_data();
    void hexToBytes();
    void binaryToBytes_data();
    void binaryToBytes();
    void binaryToBytesWithManyWildcardsStopsAtTheBuffer();
    void valueToBytesFailsWithCountZero();
};

void TestValueConverter::intToBinary_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("expected");

    // Digits are padded on the left to the width: 5 in 4 bits is 0101.
    QTest::newRow("5 in 4") << 5 << 4 << "0101";
    QTest::newRow("15 in 4") << 15 << 4 << "1111";
    // 16 needs 5 bits; an empty string means the number does not fit the width.
    QTest::newRow("16 does not fit 4") << 16 << 4 << "";
    QTest::newRow("no width") << 0 << 0 << "";
    // Negative numbers do not fail; they give all zeros of the requested width.
    QTest::newRow("negative gives zeros") << -1 << 3 << "000";
    QTest::newRow("int min gives zeros") << INT_MIN << 4 << "0000";
    QTest::newRow("0 in 1") << 0 << 1 << "0";
    QTest::newRow("negative width") << 1 << -1 << "";
    // INT_MAX needs exactly 31 bits, so it fits 31 and fails at 30.
    QTest::newRow("int max in 31") << INT_MAX << 31 << QString(31, QLatin1Char('1'));
    QTest::newRow("int max does not fit 30") << INT_MAX << 30 << "";
    QTest::newRow("2^30 in 31") << (1 << 30) << 31 << "1" + QString(30, QLatin1Char('0'));
    // Widths from 32 to 64 pad with zeros; 65 and above give an empty string.
    QTest::newRow("32 digits") << 1 << 32 << QString(31, QLatin1Char('0')) + "1";
    QTest::newRow("int max in 64")
        << INT_MAX << 64 << QString(33, QLatin1Char('0')) + QString(31, QLatin1Char('1'));
    QTest::newRow("width beyond 64 fails") << 1 << 65 << "";
    QTest::newRow("huge width fails") << 1 << INT_MAX << "";
}

void TestValueConverter::intToBinary()
{
    QFETCH(int, number);
    QFETCH(int, bits);
    QFETCH(QString, expected);
    QCOMPARE(ValueConverter().intToBinary(number, bits), expected);
}

void TestValueConverter::binaryToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("ok");

    QTest::newRow("0101") << "0101" << 5 << true;
    QTest::newRow("empty") << "" << 0 << true;
    // Any character other than '1' counts as 0, so "1x1" reads as 101, which is 5.
    QTest::newRow("other characters count 0") << "1x1" << 5 << true;
    QTest::newRow("31 ones") << QString(31, QLatin1Char('1')) << INT_MAX << true;
    // Leading zeros do not count towards overflow; only the value does, so 40 zeros and then 11
    // give 3.
    QTest::newRow("leading zeros beyond 31 digits")
        << QString(40, QLatin1Char('0')) + "11" << 3 << true;
    // 2^31 exceeds int, so the result is 0 with ok false.
    QTest::newRow("2^31 overflows") << "1" + QString(31, QLatin1Char('0')) << 0 << false;
    QTest::newRow("32 ones overflow") << QString(32, QLatin1Char('1')) << 0 << false;
    QTest::newRow("very long overflows") << QString(1000, QLatin1Char('1')) << 0 << false;
}

void TestValueConverter::binaryToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected flag, so the check proves the method wrote it.
    bool reportedOk = !ok;
    QCOMPARE(ValueConverter().binaryToInt(text, &reportedOk), expected);
    QCOMPARE(reportedOk, ok);
    // The call without an ok pointer must return the same value.
    QCOMPARE(ValueConverter().binaryToInt(text), expected);
}

void TestValueConverter::binaryRoundTrip()
{
    const ValueConverter c;
    for (int bits = 1; bits <= 31; ++bits) {
        // 1 << 31 would overflow int, so width 31 uses INT_MAX as its largest value.
        const int largest = bits == 31 ? INT_MAX : (1 << bits) - 1;
        // For each width, the text must be exactly that many digits long and parse back to the
        // same number.
        for (int number : {0, 1, largest / 2, largest}) {
            const QString text = c.intToBinary(number, bits);
            QCOMPARE(text.size(), bits);
            QCOMPARE(c.binaryToInt(text), number);
        }
    }
}

void TestValueConverter::toIOInfoBinKeepsTextUnchanged()
{
    // Text that is not binary is kept as is, with every flag cleared.
    const IOInfoBin v = ValueConverter().toIOInfoBin(4, QStringLiteral("evtGo"), 1);
    QCOMPARE(v.value, QStringLiteral("evtGo"));
    QCOMPARE(v.type, 1);
    QVERIFY(!v.invert && !v.any && !v.defaultCase && !v.mark && !v.range);
}

void TestValueConverter::hexToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("ok");

    QTest::newRow("ff") << "ff" << 255 << true;
    // Case does not matter: "aB" is 10 * 16 + 11, which is 171.
    QTest::newRow("mixed case") << "aB" << 171 << true;
    QTest::newRow("empty") << "" << 0 << true;
    QTest::newRow("not hexadecimal") << "1G" << 0 << false;
    // A blank is not skipped and fails like any other non-hex character.
    QTest::newRow("blank") << " 1" << 0 << false;
    QTest::newRow("int max") << "7FFFFFFF" << INT_MAX << true;
    QTest::newRow("2^31 overflows") << "80000000" << 0 << false;
    QTest::newRow("long overflows") << "FFFFFFFFFFFFFFFFFFFF" << 0 << false;
    // Leading zeros beyond eight digits are accepted as long as the value fits.
    QTest::newRow("leading zeros") << "00000000000000000000ff" << 255 << true;
}

void TestValueConverter::hexToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(bool, ok);
    // Starts at -7, so failing rows show that the method writes 0 rather than leaving the value.
    int value = -7;
    QCOMPARE(ValueConverter().hexToInt(text, value), ok);
    QCOMPARE(value, expected);
}

void TestValueConverter::bytesToEscaped_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    // 97 stays 'a'; 32 becomes \s and 10 becomes \n; 0 becomes \000; 45 and 92 get a backslash;
    // 255 becomes \0FF. Other bytes are written as \0 followed by two upper-case hex digits.
    QTest::newRow("mixed") << bytes({97, 32, 10, 0, 45, 92, 255}) << "a\\s\\n\\000\\-\\\\\\0FF";
    QTest::newRow("tab and return") << bytes({9, 13}) << "\\t\\r";
    // Only 15, 18, 19, 21 and 22 among the control bytes pass through raw. The 20 in between
    // becomes \014, because 20 is hex 14.
    QTest::newRow("plain control 15") << bytes({15}) << QString(QChar(15));
    QTest::newRow("plain controls 18 to 22")
        << bytes({18, 19, 20, 21, 22})
        << QString(QChar(18)) + QChar(19) + "\\014" + QChar(21) + QChar(22);
    // 33 and 126 are the printable ends and stay as they are; 127 is escaped as \07F.
    QTest::newRow("printable ends") << bytes({33, 126, 127}) << "!~\\07F";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestValueConverter::bytesToEscaped()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(ValueConverter().bytesToEscaped(data(input), int(input.size())), expected);
}

void TestValueConverter::escapedToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray digits = range('0', '9');
    // a-c expands to abc, and \d adds the ten digits 0 to 9.
    QTest::newRow("range and digit class") << "a-c\\d" << 64 << QByteArray("abc") + digits;
    // \0 takes exactly two hex digits, so \041 is 'A' and the following 4 is literal.
    QTest::newRow("hex escape then digit") << "\\0414" << 64 << QByteArray("A4");
    QTest::newRow("lone dash") << "-" << 64 << QByteArray("-");
    // A reversed range still comes out in ascending order from a to z.
    QTest::newRow("reversed range") << "z-a" << 64 << range('a', 'z');
    // A bad or short hex escape stops parsing, keeping only the bytes before it.
    QTest::newRow("bad hex escape") << "\\0G1" << 64 << QByteArray();
    QTest::newRow("short hex escape") << "a\\04" << 64 << QByteArray("a");
    // A leading dash stops at once. A trailing dash keeps the byte before it. A dash right after a
    // range, or a second dash, ends the parse.
    QTest::newRow("leading dash") << "-abc" << 64 << QByteArray();
    QTest::newRow("trailing dash keeps the byte before") << "ab-" << 64 << QByteArray("ab");
    QTest::newRow("dash after a range ends") << "a-c-e" << 64 << QByteArray("abc");
    QTest::newRow("double dash ends") << "a--b" << 64 << QByteArray("a");
    QTest::newRow("trailing backslash") << "ab\\" << 64 << QByteArray("ab");
    QTest::newRow("letter escapes")
        << "\\n\\r\\s\\t\\\\\\-\\q" << 64 << bytes({10, 13, 32, 9, '\\', '-', 'q'});
    // Escaped bytes can be range ends: \041 to \043 gives A to C.
    QTest::newRow("escaped ends of a range") << "\\041-\\043" << 64 << QByteArray("ABC");
    // \- can start a range: '-' to '/' gives bytes 45, 46 and 47.
    QTest::newRow("escaped dash starts a range") << "\\--/" << 64 << QByteArray("-./");
    // When \d is one end of a range, the result covers the digits plus the bytes between the other
    // end and the digits. \d-B adds ':' to 'B', and +-\d gives '+' to '9'. An end that is itself a
    // digit adds nothing.
    QTest::newRow("digits to a byte above") << "\\d-B" << 64 << digits + range(':', 'B');
    QTest::newRow("digits to a byte below") << "\\d-+" << 64 << digits + range('+', '/');
    QTest::newRow("digits to a digit") << "\\d-5" << 64 << digits;
    QTest::newRow("digits to digits") << "\\d-\\d" << 64 << digits;
    QTest::newRow("byte below to digits") << "+-\\d" << 64 << range('+', '9');
    QTest::newRow("byte above to digits") << "B-\\d" << 64 << range('0', 'B');
    QTest::newRow("digit to digits") << "5-\\d" << 64 << digits;
    // A Latin-1 character becomes its code as one byte; anything beyond Latin-1 becomes 0.
    QTest::newRow("latin-1 character") << QString(QChar(233)) << 64 << bytes({233});
    QTest::newRow("character beyond latin-1") << QString(QChar(0x20AC)) << 64 << bytes({0});
    // The maximum cuts the output even in the middle of a range or of the digit class.
    QTest::newRow("full buffer ends") << "abcdef" << 3 << QByteArray("abc");
    QTest::newRow("full buffer inside a range") << "a-z" << 5 << QByteArray("abcde");
    QTest::newRow("full buffer inside the digit class") << "\\d" << 4 << QByteArray("0123");
    QTest::newRow("no room") << "abc" << 0 << QByteArray();
    QTest::newRow("empty") << "" << 64 << QByteArray();
}

void TestValueConverter::escapedToBytes()
{
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QFETCH(QByteArray, expected);

    // Guard bytes after the maximum show that nothing is written past it.
    QByteArray buffer(maximum + 8, char(0x5A));
    // Starts at -1, so the method must set the length for the comparison to hold.
    int length = -1;
    ValueConverter().escapedToBytes(text, reinterpret_cast<unsigned char*>(buffer.data()), maximum,
                                    length);
    QCOMPARE(buffer.left(length), expected);
    QCOMPARE(buffer.mid(maximum), QByteArray(8, char(0x5A)));
}

void TestValueConverter::escapedRoundTripOfEveryByte()
{
    QByteArray all;
    // Every byte value from 0 to 255, escaped and parsed back, must reproduce the input exactly.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const ValueConverter c;
    const QString text = c.bytesToEscaped(data(all), int(all.size()));
    // 512 bytes is more than the 256 expected, so the buffer limit never cuts this round trip.
    QByteArray back(512, 0);
    int length = 0;
    c.escapedToBytes(text, reinterpret_cast<unsigned char*>(back.data()), int(back.size()), length);
    QCOMPARE(back.left(length), all);
}

void TestValueConverter::hexAndBinaryTexts_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // hexToBinary keeps the last bits: 2F is 00101111, and its last 6 are 101111. A wider width
    // does not pad beyond two hex digits' worth.
    QTest::newRow("hexToBinary last 6") << "hexToBinary" << 6 << "2F"
                                        << "101111";
    QTest::newRow("hexToBinary all when fewer") << "hexToBinary" << 12 << "2F"
                                                << "00101111";
    QTest::newRow("hexToBinary lower case") << "hexToBinary" << 8 << "ff"
                                            << "11111111";
    // A non-hex character counts as 0, so "gA" gives 0000 followed by A as 1010.
    QTest::newRow("hexToBinary non-digit is 0") << "hexToBinary" << 8 << "gA"
                                                << "00001010";
    QTest::newRow("hexToBinary no width") << "hexToBinary" << 0 << "F"
                                          << "";
    // binaryToHex groups the digits in fours from the right. 10101 splits into 1 and 0101, which
    // gives "15".
    QTest::newRow("binaryToHex byte") << "binaryToHex" << 0 << "11111111"
                                      << "FF";
    QTest::newRow("binaryToHex short first group") << "binaryToHex" << 0 << "10101"
                                                   << "15";
    QTest::newRow("binaryToHex three digits") << "binaryToHex" << 0 << "110"
                                              << "6";
    QTest::newRow("binaryToHex zero") << "binaryToHex" << 0 << "0000"
                                      << "0";
    // "2000" reads as 2 * 8, which is 16. That group is above 15 and is dropped, leaving only F
    // from 1111.
    QTest::newRow("binaryToHex group above 15 is dropped") << "binaryToHex" << 0 << "20001111"
                                                           << "F";
    // Non-digits count as 0, so "1x1x" is 1010, which is A.
    QTest::newRow("binaryToHex non-digit counts 0") << "binaryToHex" << 0 << "1x1x"
                                                    << "A";
    QTest::newRow("binaryToHex empty") << "binaryToHex" << 0 << ""
                                       << "";
}

void TestValueConverter::hexAndBinaryTexts()
{
    QFETCH(QString, operation);
    QFETCH(int, bits);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const ValueConverter c;
    if (operation == QLatin1String("hexToBinary"))
        QCOMPARE(c.hexToBinary(bits, input), expected);
    else
        QCOMPARE(c.binaryToHex(input), expected);
}

void TestValueConverter::bytesToBinary_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("hex");

    // 47 is 00101111, so its last 4 bits are 1111. Hex always covers every byte, whatever the
    // width.
    QTest::newRow("4 bits of 47") << 4 << bytes({47}) << "1111"
                                  << "2F";
    // With 16 bits, only the first two of the three bytes are used.
    QTest::newRow("two of three bytes") << 16 << bytes({1, 2, 3}) << "0000000100000010"
                                        << "010203";
    // Bytes 1 and 2 are 00000001 00000010; the last 9 bits of that are 100000010.
    QTest::newRow("9 bits take two bytes") << 9 << bytes({1, 2}) << "100000010"
                                           << "0102";
    QTest::newRow("hex of 10 and 255") << 8 << bytes({10, 255}) << "00001010"
                                       << "0AFF";
    QTest::newRow("no bytes") << 8 << QByteArray() << ""
                              << "";
    QTest::newRow("no width") << 0 << bytes({1}) << ""
                              << "01";
}

void TestValueConverter::bytesToBinary()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QFETCH(QString, hex);
    const ValueConverter c;
    QCOMPARE(c.bytesToBinary(bits, data(input), int(input.size())), expected);
    QCOMPARE(c.bytesToHex(data(input), int(input.size())), hex);
    // A negative length gives an empty string.
    QCOMPARE(c.bytesToHex(data(input), -1), QString());
    const IOInfoBin v = c.bytesToIOInfoBin(bits, data(input), int(input.size()), 2);
    QCOMPARE(v.value, expected);
    QCOMPARE(v.type, 2);
    if (!input.isEmpty()) {
        // The single-byte methods must agree with the buffer methods called on a one-byte buffer.
        const unsigned char first = data(input)[0];
        QCOMPARE(c.byteToHex(first), hex.left(2));
        QCOMPARE(c.byteToBinary(bits, first), c.bytesToBinary(bits, &first, 1));
        QCOMPARE(c.byteToIOInfoBin(bits, first, 3).value, c.bytesToBinary(bits, &first, 1));
    }
}

void TestValueConverter::charClasses()
{
    const ValueConverter c;
    QCOMPARE(c.unescapeChar(QLatin1Char('n')), 10);
    QCOMPARE(c.unescapeChar(QLatin1Char('r')), 13);
    QCOMPARE(c.unescapeChar(QLatin1Char('s')), 32);
    QCOMPARE(c.unescapeChar(QLatin1Char('t')), 9);
    QCOMPARE(c.unescapeChar(QLatin1Char('q')), 'q');
    // A character beyond Latin-1 unescapes to 0.
    QCOMPARE(c.unescapeChar(QChar(0x20AC)), 0);
    int plain = 0;
    for (int b = 0; b < 256; ++b) {
        // The plain bytes are the five listed controls plus 33 to 126, which is 94 values, so 99
        // in all.
        const bool expected =
            b == 15 || b == 18 || b == 19 || b == 21 || b == 22 || (b >= 33 && b <= 126);
        QCOMPARE(c.isPlainChar(static_cast<unsigned char>(b)), expected);
        plain += expected;
    }
    QCOMPARE(plain, 99);
    // A plain byte needs no escape, so the result is empty, while '-' gets a backslash.
    QCOMPARE(c.escapeChar('a'), QString());
    QCOMPARE(c.escapeChar('-'), QStringLiteral("\\-"));
    QCOMPARE(c.valueText(IOInfoBin(1, QStringLiteral("evA"), 1)), QStringLiteral("evA"));
}

void TestValueConverter::valueToIntAndHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("intOk");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("hex");

    // toInt weighs the first character lowest; toHex reads the text most significant first.
    QTest::newRow("101") << "101" << true << 5 << "5";
    // Read lowest digit first, "0101" is 0 + 2 + 0 + 8, which is 10. toHex reads it the other way,
    // giving 5.
    QTest::newRow("0101") << "0101" << true << 10 << "5";
    QTest::newRow("five ones") << "11111" << true << 31 << "1F";
    QTest::newRow("empty") << "" << true << 0 << "";
    // Forty zeros are fine for toInt. toHex gives one digit per four characters, which makes ten
    // zeros.
    QTest::newRow("zeros beyond 31") << QString(40, QLatin1Char('0')) << true << 0 << "0000000000";
    // Thirty-one zeros then 1 weighs 2^31 in toInt, so it overflows; toHex still gives 00000001.
    QTest::newRow("2^31 overflows")
        << QString(31, QLatin1Char('0')) + "1" << false << 0 << "00000001";
    // Inside toInt, 'x' and '|' count as 0 but keep their place: "01x" is 2 and "0|1" is 4. toHex
    // gives nothing for either.
    QTest::newRow("wildcard has no hex") << "01x" << true << 2 << "";
    QTest::newRow("alternatives have no hex") << "0|1" << true << 4 << "";
}

void TestValueConverter::valueToIntAndHex()
{
    QFETCH(QString, text);
    QFETCH(bool, intOk);
    QFETCH(int, number);
    QFETCH(QString, hex);
    const ValueConverter c;
    const IOInfoBin v(1, text, 0);
    // Starts at -7, so the overflow rows show that the method writes 0.
    int n = -7;
    QCOMPARE(c.toInt(v, n), intOk);
    QCOMPARE(n, number);
    QCOMPARE(c.toHex(v), hex);
}

void TestValueConverter::hexToIOInfoBin_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // hexToIOInfoBin keeps the first digits when the width is short: 2F becomes 00101111, then cut
    // to 001011. hexToBinary keeps the last digits instead.
    QTest::newRow("full width") << 8 << "2F"
                                << "00101111";
    QTest::newRow("cut to the first digits") << 6 << "2F"
                                             << "001011";
    QTest::newRow("wider keeps the shorter text") << 12 << "2F"
                                                  << "00101111";
    // Lower-case hex digits are skipped here, so "2f" gives only the 0010 from '2'. Blanks and
    // dashes are skipped too.
    QTest::newRow("lower case skipped") << 8 << "2f"
                                        << "0010";
    QTest::newRow("others skipped") << 8 << "2 -F"
                                    << "00101111";
    QTest::newRow("no width") << 0 << "2F"
                              << "";
    QTest::newRow("negative width") << -3 << "2F"
                                    << "";
}

void TestValueConverter::hexToIOInfoBin()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const IOInfoBin v = ValueConverter().hexToIOInfoBin(width, text, 2);
    QCOMPARE(v.value, expected);
    QCOMPARE(v.type, 2);
    QVERIFY(!v.invert);
}

void TestValueConverter::hexToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("lastByteOnly");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("expected");

    // Whitespace is removed before parsing, so " 0a\tff\n" gives bytes 10 and 255.
    QTest::newRow("white space removed") << " 0a\tff\n" << 8 << false << true << bytes({10, 255});
    // An odd digit count gets a leading 0: "abc" becomes 0abc, which is bytes 0A and BC.
    QTest::newRow("odd count gets a leading 0")
        << "abc" << 8 << false << true << bytes({0x0A, 0xBC});
    // With lastByteOnly set, only the final byte, 03, is written.
    QTest::newRow("last byte only") << "010203" << 8 << true << true << bytes({3});
    // Running out of room still reports success, with the bytes that fit.
    QTest::newRow("buffer end") << "010203" << 2 << false << true << bytes({1, 2});
    QTest::newRow("not hexadecimal") << "0g" << 8 << false << false << QByteArray();
    // A full-width character outside ASCII fails even though it looks like a letter.
    QTest::newRow("non-ASCII") << QString(QChar(0xFF21)) << 8 << false << false << QByteArray();
    QTest::newRow("empty") << "" << 8 << false << true << QByteArray();
    // Unlike binaryToBytes, a maximum of 0 succeeds here, writing nothing.
    QTest::newRow("no room") << "01" << 0 << false << true << QByteArray();
}

void TestValueConverter::hexToBytes()
{
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QFETCH(bool, lastByteOnly);
    QFETCH(bool, ok);
    QFETCH(QByteArray, expected);
    QByteArray buffer(maximum + 4, char(0x5A));
    int length = -1;
    QCOMPARE(ValueConverter().hexToBytes(text, reinterpret_cast<unsigned char*>(buffer.data()),
                                         maximum, length, lastByteOnly),
             ok);
    QCOMPARE(buffer.left(length), expected);
    QCOMPARE(buffer.mid(maximum), QByteArray(4, char(0x5A)));
}

void TestValueConverter::binaryToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("oneByte");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("expected");

    // Blanks are ignored. Short texts are padded at the left, so 101 gives 5.
    QTest::newRow("two bytes with blanks")
        << "00000001 00000010" << 8 << false << true << bytes({1, 2});
    QTest::newRow("short text padded") << "101" << 8 << false << true << bytes({5});
    // Nine digits take two bytes: 1 and then 00000001.
    QTest::newRow("nine digits take two bytes")
        << "100000001" << 8 << false << true << bytes({1, 1});
    // With oneByte set, only the last 8 digits count: 11100001 is 225.
    QTest::newRow("one byte keeps the last 8") << "111100001" << 8 << true << true << bytes({225});
    // Each wildcard is written as both 0 and 1, and the bytes of each expansion follow in turn.
    // "X1" gives 01 and 11, which are 1 and 3.
    QTest::newRow("wildcard writes both") << "x" << 8 << false << true << bytes({0, 1});
    QTest::newRow("upper-case wildcard") << "X1" << 8 << false << true << bytes({1, 3});
    QTest::newRow("two wildcards") << "xx" << 8 << false << true << bytes({0, 1, 2, 3});
    // Wildcards fail when oneByte is set, as does any character other than 0, 1 or x.
    QTest::newRow("wildcard not with one byte") << "x" << 8 << true << false << QByteArray();
    QTest::newRow("other character") << "102" << 8 << false << false << QByteArray();
    // No room, or too little room for every expansion, fails. Seventeen ones need 3 bytes, and "x"
    // needs 2.
    QTest::newRow("no room") << "1" << 0 << false << false << QByteArray();
    QTest::newRow("too long for the buffer")
        << QString(17, QLatin1Char('1')) << 2 << false << false << QByteArray();
    QTest::newRow("second expansion does not fit") << "x" << 1 << false << false << QByteArray();
    QTest::newRow("wildcards fill the buffer exactly")
        << "xx" << 4 << false << true << bytes({0, 1, 2, 3});
    QTest::newRow("wildcards one byte short") << "xx" << 3 << false << false << QByteArray();
    // Each expansion of the nine digits takes two bytes: 0 00000000 gives 0, 0 and 1 00000000
    // gives 1, 0.
    QTest::newRow("wildcards in a two-byte text")
        << "x00000000" << 4 << false << true << bytes({0, 0, 1, 0});
    QTest::newRow("empty") << "" << 8 << false << true << QByteArray();
}

void TestValueConverter::binaryToBytes()
{
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QFETCH(bool, oneByte);
    QFETCH(bool, ok);
    QFETCH(QByteArray, expected);
    QByteArray buffer(maximum + 4, char(0x5A));
    // Starts at -1, so a failed row that leaves nothing written must still set the count.
    int count = -1;
    QCOMPARE(ValueConverter().binaryToBytes(text, reinterpret_cast<unsigned char*>(buffer.data()),
                                            maximum, count, oneByte, 0),
             ok);
    QCOMPARE(buffer.left(count), expected);
    QCOMPARE(buffer.mid(maximum), QByteArray(4, char(0x5A)));
}

void TestValueConverter::binaryToBytesWithManyWildcardsStopsAtTheBuffer()
{
    // 2^40 texts would never finish; the buffer bounds the work.
    unsigned char buffer[16];
    int count = -1;
    // Forty wildcards would mean 2^40 expansions; the 16-byte buffer stops the work early with a
    // failure and a count of 0.
    QVERIFY(!ValueConverter().binaryToBytes(QString(40, QLatin1Char('x')), buffer, 16, count, false,
                                            0));
    QCOMPARE(count, 0);

    // A long text of wildcards: each one would nest the conversion one level deeper, each
    // level with its own copies of the text. Without the bound this never returns, and
    // the test's time-out reports it.
    QVERIFY(!ValueConverter().binaryToBytes(QString(200000, QLatin1Char('x')), buffer, 16, count,
                                            false, 0));
    QCOMPARE(count, 0);

    // With an offset the bytes go after it.
    unsigned char shifted[4] = {9, 9, 9, 9};
    // Binary 11 is 3, written at offset 2. Byte 1 before the offset stays 9, and the count is 1.
    QVERIFY(ValueConverter().binaryToBytes(QStringLiteral("11"), shifted, 2, count, false, 2));
    QCOMPARE(count, 1);
    QCOMPARE(int(shifted[2]), 3);
    QCOMPARE(int(shifted[1]), 9);
}

void TestValueConverter::valueToBytesFailsWithCountZero()
{
    const ValueConverter c;
    unsigned char buffer[4];
    int count = -1;
    // Text that is not binary cannot become bytes, so the call fails with a count of 0.
    QVERIFY(!c.toBytes(IOInfoBin(1, QStringLiteral("evA"), 0), buffer, 4, count, false));
    QCOMPARE(count, 0);
    // The blank is dropped, so "0000001 1" reads as 00000011, which is 3.
    QVERIFY(c.toBytes(IOInfoBin(1, QStringLiteral("0000001 1"), 0), buffer, 4, count, false));
    QCOMPARE(count, 1);
    QCOMPARE(int(buffer[0]), 3);
}

QTEST_GUILESS_MAIN(TestValueConverter)
#include "tst_valueconverter.moc"
