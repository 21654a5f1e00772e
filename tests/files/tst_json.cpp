/*
 * Tests parseJson, serializeJson and the helpers from files/json.h. Table tests fix how the reader
 * handles lenient input: repeated, missing or trailing commas, trailing text, failures that empty
 * enclosing values, and the choice of number type by range. They also fix the writer's exact
 * bytes. Generated tests compare the reader with QJsonDocument on strict documents, check that
 * written text is accepted by QJsonDocument and reads back, and check that write-read-write gives
 * the same bytes. sameValue compares numbers by value, because the two readers may choose
 * different numeric types. Generator and generatedValue use seeded QRandomGenerator objects, so
 * each run is repeatable.
 */
#include "files/json.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

Q_DECLARE_METATYPE(QMetaType::Type)

namespace {

// Numbers of any type compare by value; containers member by member.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const auto isNumber = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    };
    if (isNumber(a) && isNumber(b)) {
        // Numbers compare as doubles, so uint 2 from one reader equals double 2.0 from the other.
        return a.toDouble() == b.toDouble();
    }
    if (a.typeId() == QMetaType::QVariantList && b.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size()) {
            return false;
        }
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x[i], y[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.typeId() == QMetaType::QVariantMap && b.typeId() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        // QVariantMap keys come out sorted, so comparing the key lists checks the same key set.
        if (x.keys() != y.keys()) {
            return false;
        }
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(it.value(), y.value(it.key()))) {
                return false;
            }
        }
        return true;
    }
    // QJsonDocument gives null as a null QVariant of type nullptr_t.
    if ((!a.isValid() || a.isNull()) && (!b.isValid() || b.isNull()) &&
        a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) {
        return true;
    }
    // Anything else must match in both type and value, so bool true and the string "true" differ.
    return a.typeId() == b.typeId() && a == b;
}

// A strict JSON document that both readers must agree on.
class Generator
{
public:
    explicit Generator(quint32 seed) : m_random(seed) {}

    QByteArray value(int depth)
    {
        // Kinds 6 and 7 are lists and objects. At depth above 4 only the six scalar kinds can come
        // up, which limits nesting.
        const int kind = int(m_random.bounded(depth > 4 ? 6 : 8));
        switch (kind) {
        case 0:
            return string();
        case 1:
            // These integers fit in int and may be negative.
            return QByteArray::number(qint64(m_random.bounded(-100000, 100000)));
        case 2:
            // The fraction has no leading zeros, so 5 gives something like "12.5". The point makes
            // the reader treat the text as a double.
            return QByteArray::number(m_random.bounded(-1000, 1000)) + '.' +
                   QByteArray::number(m_random.bounded(1000));
        case 3:
            return m_random.bounded(2) ? "true" : "false";
        case 4:
            return "null";
        case 5:
            // Values up to 4000000000 exceed int range and test the unsigned reading.
            return QByteArray::number(m_random.bounded(4000000000u));
        case 6: {
            QByteArray text = "[";
            const int count = int(m_random.bounded(5));
            for (int i = 0; i < count; ++i) {
                text += (i ? ", " : "") + value(depth + 1);
            }
            return text + "]";
        }
        default: {
            QByteArray text = "{ ";
            const int count = int(m_random.bounded(5));
            for (int i = 0; i < count; ++i) {
                QByteArray key = string();
                // Inserting the index after the opening quote keeps the keys of one object
                // distinct ("ab" at index 2 becomes "2ab"), so repeated-key handling never enters
                // the comparison.
                key.insert(1, QByteArray::number(i));
                // Line breaks between members test whitespace handling in the reader.
                text += (i ? ",\n" : "") + key + " : " + value(depth + 1);
            }
            return text + "}";
        }
        }
    }

private:
    QByteArray string()
    {
        // Each piece is already valid JSON string text: escapes as written, plus raw UTF-8 for
        // non-ASCII characters.
        static const char* const pieces[] = {"a",       "Büro",    "\\n",    "\\\"", "\\\\",
                                             "\\u00e9", "\\u4e2d", "\\/",    " ",    "x y",
                                             "\\t",     "日本",    "\\b\\f", "\\r"};
        QByteArray text = "\"";
        const int count = int(m_random.bounded(6));
        for (int i = 0; i < count; ++i) {
            text += pieces[m_random.bounded(int(std::size(pieces)))];
        }
        return text + "\"";
    }

    QRandomGenerator m_random;
};

} // namespace

class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void nullAndEmptyTexts();
    void writes_data();
    void writes();
    void writeFailsWhole_data();
    void writeFailsWhole();
    void stringVariantsAndDates();
    void copyHelpers();
    void agreesWithQtOnStrictDocuments();
    void writerOutputIsJsonAndReadsBack();
    void writeReadWriteIsTheIdentity();
    void deepNestingFailsWithoutCrashing();
    void boundedFuzzNeverCrashes();
};

void TestJson::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QVariant>("expected");

    // Non-negative integers read as uint, so the expected values are written as 1u and 2u.
    const QVariantList oneTwo{QVariant(1u), QVariant(2u)};
    QTest::newRow("commas repeated and trailing") << "[1,,2,]" << true << QVariant(oneTwo);
    QTest::newRow("no commas") << "[1 2]" << true << QVariant(oneTwo);
    QTest::newRow("members without comma")
        << "{\"a\":1 \"b\":2}" << true << QVariant(QVariantMap{{"a", 1u}, {"b", 2u}});
    QTest::newRow("repeated key keeps the last")
        << "{\"a\":1,\"a\":2}" << true << QVariant(QVariantMap{{"a", 2u}});
    // A keyword with letters glued on fails inside a list, and the value handed back is an empty
    // list.
    QTest::newRow("keyword glued inside a list") << "[truex]" << false << QVariant(QVariantList());
    // At top level the text after the keyword counts as ignored trailing text, so this reads true.
    QTest::newRow("keyword glued at top level") << "truex" << true << QVariant(true);
    QTest::newRow("incomplete keyword") << "nul" << false << QVariant();
    QTest::newRow("null") << "null" << true << QVariant();
    QTest::newRow("false") << " false" << true << QVariant(false);
    QTest::newRow("trailing text ignored") << "[1] garbage" << true << QVariant(QVariantList{1u});
    QTest::newRow("unicode escape") << "\"caf\\u00e9\"" << true << QVariant(QStringLiteral("café"));
    QTest::newRow("short unicode escape") << "\"\\u00e\"" << false << QVariant();
    QTest::newRow("unknown escape adds nothing") << "\"a\\xb\"" << true << QVariant("ab");
    QTest::newRow("escapes") << "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"" << true
                             << QVariant(QStringLiteral("\"\\/\b\f\n\r\t"));
    QTest::newRow("control character kept") << "\"a\tb\"" << true << QVariant("a\tb");
    QTest::newRow("unterminated string") << "\"abc" << false << QVariant();
    QTest::newRow("unquoted key") << "{a:1}" << false << QVariant(QVariantMap());
    // A failure deep inside leaves only an empty map for the outermost value.
    QTest::newRow("error empties every enclosing value")
        << "{\"a\":[1,{\"b\":nul}]}" << false << QVariant(QVariantMap());
    QTest::newRow("uint") << "42" << true << QVariant(42u);
    QTest::newRow("int") << "-42" << true << QVariant(-42);
    // Integers choose their type by range: uint or int first, then qulonglong above uint and
    // qlonglong below int, and text beyond 64 bits.
    QTest::newRow("above uint") << "4294967296" << true << QVariant(qulonglong(4294967296ull));
    QTest::newRow("below int") << "-2147483649" << true << QVariant(qlonglong(-2147483649ll));
    QTest::newRow("twenty nines") << "99999999999999999999" << true
                                  << QVariant(QStringLiteral("99999999999999999999"));
    // Without a point, an exponent or minus inside the number makes the reader return the whole
    // token as text.
    QTest::newRow("exponent without point is text") << "1e5" << true << QVariant("1e5");
    QTest::newRow("negative exponent is text") << "-2E3" << true << QVariant("-2E3");
    QTest::newRow("1-2 is text") << "1-2" << true << QVariant("1-2");
    QTest::newRow("double with exponent") << "1.5e3" << true << QVariant(1500.0);
    // A malformed double or one out of range reads as 0.0 and still counts as success.
    QTest::newRow("bad double reads 0") << "1.2.3" << true << QVariant(0.0);
    QTest::newRow("double out of range reads 0") << "1.0e999" << true << QVariant(0.0);
    QTest::newRow("colon alone") << ":" << false << QVariant();
    QTest::newRow("unclosed array") << "[1, 2" << false << QVariant(QVariantList());
    QTest::newRow("whitespace only") << " \t\r\n" << false << QVariant();
}

void TestJson::reads()
{
    QFETCH(QString, text);
    QFETCH(bool, success);
    QFETCH(QVariant, expected);
    // ok starts at the opposite of the expected result, so the test shows that parseJson sets it
    // in both directions.
    bool ok = !success;
    const QVariant value = parseJson(text, ok);
    QCOMPARE(ok, success);
    // QVariant equality can match values of different numeric types, so the type is checked on its
    // own.
    QCOMPARE(value.typeId(), expected.typeId());
    QCOMPARE(value, expected);
}

void TestJson::nullAndEmptyTexts()
{
    bool ok = false;
    // A null QString reads as an invalid variant with ok true.
    QVERIFY(!parseJson(QString(), ok).isValid());
    QVERIFY(ok);
    // An empty but non-null string is a failure instead.
    QVERIFY(!parseJson(QStringLiteral(""), ok).isValid());
    QVERIFY(!ok);
}

void TestJson::writes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("invalid") << QVariant() << QByteArray("null");
    QTest::newRow("1.0") << QVariant(1.0) << QByteArray("1.0");
    QTest::newRow("0.1") << QVariant(0.1) << QByteArray("0.1");
    // Whole doubles keep a point, for example 100.0, so they read back as doubles rather than
    // integers.
    QTest::newRow("100") << QVariant(100.0) << QByteArray("100.0");
    // A mantissa without "." gets one, so that the text reads back as a double, not as text.
    QTest::newRow("1e100") << QVariant(1e100) << QByteArray("1.0e+100");
    // At this size the writer switches to exponent form with a two-digit exponent.
    QTest::newRow("100000") << QVariant(100000.0) << QByteArray("1.0e+05");
    QTest::newRow("1e-7") << QVariant(1e-7) << QByteArray("1.0e-07");
    QTest::newRow("-2.5e-300") << QVariant(-2.5e-300) << QByteArray("-2.5e-300");
    QTest::newRow("lone high surrogate")
        << QVariant(QString(QChar(0xd800)) + "x") << QByteArray("\"\\ud800x\"");
    QTest::newRow("lone low surrogate in a key")
        << QVariant(QVariantMap{{QString(QChar(0xdc01)), 1u}}) << QByteArray("{\"\\udc01\":1}");
    QTest::newRow("low before high surrogate")
        << QVariant(QString(QChar(0xdc00)) + QChar(0xd800)) << QByteArray("\"\\udc00\\ud800\"");
    QTest::newRow("surrogate pair as UTF-8")
        << QVariant(QString::fromUtf8("\xf0\x9f\x98\x80")) << QByteArray("\"\xf0\x9f\x98\x80\"");
    // Decided: the shortest form that reads back the same value.
    QTest::newRow("1234567.0 (decided)") << QVariant(1234567.0) << QByteArray("1234567.0");
    QTest::newRow("0.1+0.2 (decided)") << QVariant(0.1 + 0.2) << QByteArray("0.30000000000000004");
    QTest::newRow("quote in key") << QVariant(QVariantMap{{"a\"b", true}})
                                  << QByteArray("{\"a\\\"b\":true}");
    QTest::newRow("slash unescaped") << QVariant("a/b") << QByteArray("\"a/b\"");
    // Decided: other control characters as \u00xx.
    QTest::newRow("control character (decided)")
        << QVariant(QString(QChar(1)) + "x") << QByteArray("\"\\u0001x\"");
    QTest::newRow("zero character (decided)")
        << QVariant(QString(QChar(0))) << QByteArray("\"\\u0000\"");
    QTest::newRow("non-ASCII as UTF-8") << QVariant("Büro") << QByteArray("\"B\xc3\xbcro\"");
    // Map members come out in key order, whatever order they were inserted in.
    QTest::newRow("map in key order")
        << QVariant(QVariantMap{{"b", 1}, {"a", QVariant()}}) << QByteArray("{\"a\":null,\"b\":1}");
    QTest::newRow("hash") << QVariant(QVariantHash{{"k", false}}) << QByteArray("{\"k\":false}");
    QTest::newRow("string list") << QVariant(QStringList{"x", "y"}) << QByteArray("[\"x\",\"y\"]");
    QTest::newRow("nested list") << QVariant(QVariantList{1u, QVariantList{-2, "t"}})
                                 << QByteArray("[1,[-2,\"t\"]]");
    QTest::newRow("ulonglong") << QVariant(qulonglong(18446744073709551615ull))
                               << QByteArray("18446744073709551615");
    QTest::newRow("longlong") << QVariant(qlonglong(-9000000000ll)) << QByteArray("-9000000000");
    QTest::newRow("byte array") << QVariant(QByteArray("raw")) << QByteArray("\"raw\"");
    // With no date format set, dates are written with Qt::TextDate.
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29))
                          << ("\"" + QDate(2024, 2, 29).toString(Qt::TextDate).toUtf8() + "\"");
}

void TestJson::writes()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, text);
    // ok starts false so that the writer has to set it.
    bool ok = false;
    QCOMPARE(serializeJson(value, ok), text);
    QVERIFY(ok);
}

void TestJson::writeFailsWhole_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("NaN (decided)") << QVariant(std::nan(""));
    QTest::newRow("infinity (decided)")
        << QVariant(QVariantList{1, std::numeric_limits<double>::infinity()});
    QTest::newRow("unconvertible in a list")
        << QVariant(QVariantList{1, QVariant::fromValue(QSize(1, 2))});
    QTest::newRow("unconvertible in a map")
        << QVariant(QVariantMap{{"a", QVariant::fromValue(QSize(1, 2))}});
}

void TestJson::writeFailsWhole()
{
    QFETCH(QVariant, value);
    // ok starts true so that the writer has to clear it.
    bool ok = true;
    const QByteArray text = serializeJson(value, ok);
    QVERIFY(!ok);
    // On failure the result is a null QByteArray, not partial text.
    QVERIFY(text.isNull());
    QVERIFY(serializeJsonString(value).isEmpty());
}

void TestJson::stringVariantsAndDates()
{
    // serializeJsonString returns a QString, so the non-ASCII characters compare as characters.
    QCOMPARE(serializeJsonString(QVariantList{"日本", 1.5}), QStringLiteral("[\"日本\",1.5]"));
    // The date formats are shared state; they are reset at the end of the test so that later tests
    // write dates with the default format.
    setJsonDateFormat(QStringLiteral("yyyy-MM-dd"));
    setJsonDateTimeFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    QCOMPARE(jsonDateFormat(), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(serializeJson(QDate(2024, 1, 2)), QByteArray("\"2024-01-02\""));
    QCOMPARE(serializeJson(QDateTime(QDate(2024, 1, 2), QTime(3, 4))),
             QByteArray("\"2024-01-02 03:04\""));
    setJsonDateFormat(QString());
    setJsonDateTimeFormat(QString());
    QVERIFY(jsonDateTimeFormat().isEmpty());
}

void TestJson::copyHelpers()
{
    QVariant target = 5;
    // Appending to a non-list replaces the old value with a list that holds only the new element.
    jsonAppend(target, "x");
    QCOMPARE(target, QVariant(QVariantList{"x"}));
    // Inserting into a non-map turns the target into a map; the hash becomes a map and the string
    // list a variant list.
    jsonInsert(target, "k", QVariantHash{{"inner", QStringList{"a"}}});
    QCOMPARE(target.typeId(), int(QMetaType::QVariantMap));
    const QVariant inner = target.toMap().value("k");
    QCOMPARE(inner.typeId(), int(QMetaType::QVariantMap));
    QCOMPARE(inner.toMap().value("inner"), QVariant(QVariantList{"a"}));
    // Empty containers copy to an invalid variant, while scalars copy unchanged.
    QVERIFY(!jsonCopy(QVariantMap()).isValid());
    QVERIFY(!jsonCopy(QStringList()).isValid());
    QCOMPARE(jsonCopy(QVariant(3)), QVariant(3));
}

void TestJson::agreesWithQtOnStrictDocuments()
{
    Generator generator(20240601);
    for (int i = 0; i < 400; ++i) {
        // The surrounding list gives QJsonDocument an array at top level, even when the generated
        // value is a scalar.
        const QByteArray text = "[" + generator.value(0) + "]";
        QJsonParseError error;
        const QJsonDocument oracle = QJsonDocument::fromJson(text, &error);
        // The generator writes only strict JSON, so Qt must accept every document.
        QVERIFY2(error.error == QJsonParseError::NoError, text.constData());
        bool ok = false;
        const QVariant ours = parseJson(QString::fromUtf8(text), ok);
        QVERIFY2(ok, text.constData());
        QVERIFY2(sameValue(ours, oracle.toVariant()), text.constData());
    }
}

void TestJson::writerOutputIsJsonAndReadsBack()
{
    Generator generator(7);
    for (int i = 0; i < 300; ++i) {
        // Wrapping the value in an object under the key v gives a top-level object.
        const QByteArray text = "{\"v\":" + generator.value(0) + "}";
        const QVariant value = parseJson(QString::fromUtf8(text));
        bool ok = false;
        const QByteArray written = serializeJson(value, ok);
        QVERIFY2(ok, text.constData());
        QJsonParseError error;
        const QJsonDocument oracle = QJsonDocument::fromJson(written, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, written.constData());
        // Qt's reading of the written text must equal the value, and so must parseJson's on the
        // next line.
        QVERIFY2(sameValue(value, oracle.toVariant()), written.constData());
        QVERIFY2(sameValue(parseJson(QString::fromUtf8(written)), value), written.constData());
    }
}

namespace {

// Values of the kinds the reader gives: doubles from any finite bit pattern, strings of any
// UTF-16 code units (lone surrogates too), integers at their limits, lists and maps.
QVariant generatedValue(QRandomGenerator& random, int depth)
{
    // Kinds 7 and 8 are lists and maps, and they can come up only while depth is at most 3.
    switch (random.bounded(depth > 3 ? 7 : 9)) {
    case 0: {
        double value;
        do {
            const quint64 bits = random.generate64();
            // memcpy turns 64 random bits into a double; NaN and infinity are drawn again because
            // the writer rejects them.
            memcpy(&value, &bits, sizeof(value));
        } while (!std::isfinite(value));
        return value;
    }
    case 1:
        // Scaling by ten to a power from -30 to 29 gives decimal values that need exponent form.
        return double(random.bounded(-1000000, 1000000)) * std::pow(10.0, random.bounded(-30, 30));
    case 2: {
        QString text;
        const int length = random.bounded(8);
        for (int i = 0; i < length; ++i) {
            static const char16_t units[] = {u'a', u'"',   u'\\',  u'\n',  0,      1,      0x7f,
                                             0xe9, 0x4e2d, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xfffd};
            // Three picks in four come from the list of awkward code units, the rest from anywhere
            // in the 16-bit range, lone surrogates included.
            text += random.bounded(4) ? QChar(units[random.bounded(int(std::size(units)))])
                                      : QChar(char16_t(random.bounded(0x10000)));
        }
        return text;
    }
    case 3:
        // Either any uint, or a negative int from -1 down to -2147483647.
        return random.bounded(2) ? QVariant(uint(random.generate()))
                                 : QVariant(-1 - int(random.bounded(0x7fffffff)));
    case 4:
        // The qulonglong has its top bit set, so it is always above the qlonglong maximum; the
        // qlonglong lies within 1000 of the minimum.
        return random.bounded(2) ? QVariant(qulonglong(random.generate64()) | (1ull << 63))
                                 : QVariant(qlonglong(std::numeric_limits<qlonglong>::min()) +
                                            qlonglong(random.bounded(1000)));
    case 5:
        return random.bounded(2) == 1;
    case 6:
        return QVariant();
    case 7: {
        QVariantList list;
        const int count = random.bounded(5);
        for (int i = 0; i < count; ++i)
            list << generatedValue(random, depth + 1);
        return list;
    }
    default: {
        QVariantMap map;
        const int count = random.bounded(5);
        for (int i = 0; i < count; ++i)
            map.insert(generatedValue(random, 4).toString() + QString::number(i),
                       generatedValue(random, depth + 1));
        return map;
    }
    }
}

} // namespace

// Writing what the reader gave, reading it and writing again gives the same bytes and an
// equal value: no number turns into text, no character into "?".
void TestJson::writeReadWriteIsTheIdentity()
{
    const quint32 seed = 8106;
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    int trials = 0;
    // The loop stops at 20000 trials or after three seconds, whichever comes first.
    while (trials < 20000 && clock.elapsed() < 3000) {
        const QVariant value = QVariantMap{{QStringLiteral("v"), generatedValue(random, 0)}};
        bool ok = false;
        const QByteArray first = serializeJson(value, ok);
        QVERIFY(ok);
        const QVariant read = parseJson(QString::fromUtf8(first), ok);
        QVERIFY(ok);
        const QByteArray second = serializeJson(read, ok);
        QVERIFY(ok);
        if (first != second || !sameValue(read, value)) {
            // The message gives the seed and trial number, so the case can be repeated, and
            // percent-encodes both outputs so control bytes show.
            QFAIL(qPrintable(QStringLiteral("seed %1, trial %2: %3 wrote back as %4")
                                 .arg(seed)
                                 .arg(trials)
                                 .arg(QString::fromLatin1(first.toPercentEncoding()),
                                      QString::fromLatin1(second.toPercentEncoding()))));
        }
        ++trials;
    }
    // Even on a slow machine, at least 101 trials must have run.
    QVERIFY(trials > 100);
}

void TestJson::deepNestingFailsWithoutCrashing()
{
    bool ok = true;
    // 100000 opening brackets with no closing ones must fail rather than use up the stack.
    parseJson(QString(100000, QLatin1Char('[')), ok);
    QVERIFY(!ok);
    // The limit is 1024 levels: 1025 fails, while exactly 1024 reads.
    const QString deep = QString(1025, QLatin1Char('[')) + QString(1025, QLatin1Char(']'));
    parseJson(deep, ok);
    QVERIFY(!ok);
    const QString allowed = QString(1024, QLatin1Char('[')) + QString(1024, QLatin1Char(']'));
    parseJson(allowed, ok);
    QVERIFY(ok);
}

void TestJson::boundedFuzzNeverCrashes()
{
    QRandomGenerator random(99);
    // Characters that matter to JSON; sizeof minus one below leaves out the terminating NUL.
    const char alphabet[] = "{}[]:,\"\\u0123456789-+.eEtruefalsn \n";
    Generator generator(3);
    for (int round = 0; round < 3000; ++round) {
        QByteArray text = generator.value(0);
        const int edits = 1 + int(random.bounded(4));
        // Editing stops early once a truncation has emptied the text.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const int at = int(random.bounded(int(text.size())));
            // Each edit removes one byte, inserts one from the alphabet, or cuts the text off. A
            // cut inside a multi-byte UTF-8 sequence leaves bytes that fromUtf8 replaces.
            switch (random.bounded(3)) {
            case 0:
                text.remove(at, 1);
                break;
            case 1:
                text.insert(at, alphabet[random.bounded(int(sizeof alphabet - 1))]);
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        bool ok = false;
        const QVariant value = parseJson(QString::fromUtf8(text), ok);
        // For texts that fail, only the absence of a crash is tested.
        if (!ok) {
            continue;
        }
        // Any success must come from text that is not blank, in line with the whitespace-only row
        // in reads_data.
        QVERIFY2(!QString::fromUtf8(text).trimmed().isEmpty(), text.constData());
        // Whatever was read writes out as JSON that Qt accepts inside a list.
        bool written = false;
        const QByteArray out = serializeJson(value, written);
        QVERIFY2(written, text.constData());
        QJsonParseError error;
        // The surrounding list lets Qt accept scalar output as well.
        QJsonDocument::fromJson("[" + out + "]", &error);
        QVERIFY2(error.error == QJsonParseError::NoError, out.constData());
    }
}

// Builds a main function with a QCoreApplication that runs every slot above.
QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
