// A bounded fuzz run of the machine-interface reader: lines of the recorded session mutated
// (bytes flipped, cut anywhere, brackets, quotes, "(" and backslashes put in or taken out),
// deep nesting and megabyte lines. Each line is read from a buffer of exactly its size, so the
// address sanitizer catches any read past it; none may crash, hang or take more than linear
// time.
#include "gdb/mirecord.h"
#include "gdb/mitext.h"

#include "transcriptcheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QtTest>

#include <cstring>
#include <iterator>
#include <memory>

namespace {

// The line in a heap block of exactly its size, so that nothing past it is readable.
class ExactLine
{
public:
    explicit ExactLine(const QByteArray& line)
        : m_size(line.size()), m_bytes(new char[size_t(qMax<qsizetype>(m_size, 1))])
    {
        memcpy(m_bytes.get(), line.constData(), size_t(m_size));
    }
    QByteArray view() const { return QByteArray::fromRawData(m_bytes.get(), m_size); }
    const char* begin() const { return m_bytes.get(); }
    const char* end() const { return m_bytes.get() + m_size; }

private:
    qsizetype m_size;
    std::unique_ptr<char[]> m_bytes;
};

// Everything the session would do with a line: read it, walk its tree with the lookups, write
// it, read the text back.
int exercise(const QByteArray& line)
{
    const ExactLine exact(line);
    const MiRecord record = MiRecord::read(exact.view());
    int weight = int(record.kind);
    QList<MiValue> values(record.results.begin(), record.results.end());
    values << record.response.data;
    for (const MiValue& value : values) {
        QList<MiValue> found;
        value.findAll("value", found);
        weight += int(found.size()) + int(value.findBelow("line").data().size());
        weight += int(value.address() & 1);
        MiValue back;
        back.readText(value.text());
    }
    // The readers on the bare bytes as well, from every kind of start.
    const char* cursor = exact.begin();
    MiValue node;
    node.readNode(cursor, exact.end());
    cursor = exact.begin();
    MiValue body;
    body.readTupleBody(cursor, exact.end());
    return weight + int(node.kind()) + int(body.size());
}

const char inserts[] = {'[', ']', '{', '}', '"', '(', '\\', ',', '=', '\0'};

QByteArray mutate(QByteArray line, QRandomGenerator& random)
{
    const int edits = 1 + random.bounded(4);
    for (int e = 0; e < edits; ++e) {
        const qsizetype size = line.size();
        const qsizetype at = size > 0 ? random.bounded(int(size)) : 0;
        switch (random.bounded(5)) {
        case 0: // flip a byte
            if (size > 0)
                line[at] = char(line.at(at) ^ (1 << random.bounded(8)));
            break;
        case 1: // cut anywhere
            line.truncate(random.bounded(int(size) + 1));
            break;
        case 2: // put in a structural byte
            line.insert(at, inserts[random.bounded(int(sizeof(inserts)))]);
            break;
        case 3: // take out a structural byte
            for (qsizetype i = at; i < size; ++i) {
                if (strchr("[]{}\"(\\", line.at(i)) && line.at(i) != '\0') {
                    line.remove(i, 1);
                    break;
                }
            }
            break;
        default: // repeat a piece
            line.insert(at, line.mid(at, random.bounded(16)));
            break;
        }
    }
    return line;
}

QByteArrayList fixtureLines()
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/gdb/session.mi"));
    return file.open(QIODevice::ReadOnly) ? transcriptLines(file.readAll()) : QByteArrayList();
}

bool sameTree(const MiValue& a, const MiValue& b)
{
    if (a.kind() != b.kind() || a.name() != b.name() || a.data() != b.data() ||
        a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameTree(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// The record as GDB would write it: token and class, or type and class, then each result.
QByteArray recordText(const MiRecord& record)
{
    QByteArray out;
    if (record.kind == MiRecord::Result) {
        if (record.response.token >= 0)
            out += QByteArray::number(record.response.token);
        out += '^' + miResultClassName(record.response.resultClass);
        if (record.response.data.isValid()) {
            for (const MiValue& result : record.response.data)
                out += ',' + result.text();
            if (record.response.data.isEmpty())
                out += ',';
        }
    } else {
        out += record.type + record.asyncClass;
        for (const MiValue& result : record.results)
            out += ',' + result.text();
    }
    return out;
}

// Lines made of random names (any byte but the structural ones and "="), c-strings of any
// bytes, tuples, lists and stray bytes.
QByteArray generatedValue(QRandomGenerator& random, int depth);

QByteArray generatedName(QRandomGenerator& random)
{
    QByteArray name;
    const int length = random.bounded(6);
    for (int i = 0; i < length; ++i) {
        const char c = char(random.bounded(1, 256));
        if (!strchr(",{}[]\"=", c))
            name += c;
    }
    return name;
}

QByteArray generatedResult(QRandomGenerator& random, int depth)
{
    const QByteArray value = generatedValue(random, depth);
    return random.bounded(4) ? generatedName(random) + '=' + value : value;
}

QByteArray generatedValue(QRandomGenerator& random, int depth)
{
    switch (random.bounded(depth > 4 ? 2 : 4)) {
    case 0: {
        QByteArray bytes;
        const int length = random.bounded(6);
        for (int i = 0; i < length; ++i)
            bytes += char(random.bounded(256));
        return '"' + miEscape(bytes) + '"';
    }
    case 1:
        return QByteArray(1, ",{}[]\"=(\\ x"[random.bounded(11)]); // stray
    default: {
        const bool tuple = random.bounded(2);
        QByteArray out(1, tuple ? '{' : '[');
        const int count = random.bounded(4);
        for (int i = 0; i < count; ++i)
            out += (i ? "," : "") + generatedResult(random, depth + 1);
        return out + (tuple ? '}' : ']');
    }
    }
}

// Median time of reading `line` into its record a few times, in nanoseconds.
qint64 readTime(const QByteArray& line)
{
    QList<qint64> times;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        const MiRecord record = MiRecord::read(line);
        times << clock.nsecsElapsed() + (record.kind == MiRecord::None ? 1 : 0);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

class TestMiFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mutatedSessionLinesAreSafe();
    void acceptedRecordsReadBackTheSame();
    void deepNestingIsCut_data();
    void deepNestingIsCut();
    void longLinesTakeLinearTime_data();
    void longLinesTakeLinearTime();
};

void TestMiFuzz::initTestCase()
{
    // Broken lines raise diagnostics by the thousand; the reader's work is what counts here.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.gdb.debug=false"));
}

void TestMiFuzz::mutatedSessionLinesAreSafe()
{
    const QByteArrayList lines = fixtureLines();
    QVERIFY(lines.size() > 50);
    QRandomGenerator random(31);
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    long long weight = 0;
    // Bounded by count and by time, whichever comes first.
    while (runs < 30000 && clock.elapsed() < 20000) {
        weight += exercise(mutate(lines.at(random.bounded(int(lines.size()))), random));
        ++runs;
    }
    QVERIFY(runs > 1000);
    QVERIFY(weight > 0);
}

// For every record the reader accepts, its text form reads back into the same tree: from
// generated lines and from mutated lines of the recorded session.
void TestMiFuzz::acceptedRecordsReadBackTheSame()
{
    const QByteArrayList lines = fixtureLines();
    QVERIFY(lines.size() > 50);
    const quint32 seed = 9105;
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    int accepted = 0;
    int runs = 0;
    static const char* const heads[] = {"^done", "12^error", "*stopped", "=thread-created", "+x"};
    while (runs < 100000 && clock.elapsed() < 3000) {
        QByteArray line;
        if (random.bounded(2)) {
            line = mutate(lines.at(random.bounded(int(lines.size()))), random);
        } else {
            line = heads[random.bounded(int(std::size(heads)))];
            const int count = random.bounded(5);
            for (int i = 0; i < count; ++i)
                line += ',' + generatedResult(random, 0);
        }
        ++runs;
        const MiRecord record = MiRecord::read(line);
        if (record.kind != MiRecord::Result && record.kind != MiRecord::Async)
            continue;
        ++accepted;
        const QByteArray text = recordText(record);
        const MiRecord again = MiRecord::read(text);
        bool same = again.kind == record.kind && again.type == record.type &&
                    again.asyncClass == record.asyncClass &&
                    again.response.token == record.response.token &&
                    again.response.resultClass == record.response.resultClass &&
                    sameTree(again.response.data, record.response.data) &&
                    again.results.size() == record.results.size();
        for (qsizetype i = 0; same && i < record.results.size(); ++i)
            same = sameTree(again.results.at(i), record.results.at(i));
        if (!same) {
            QFAIL(qPrintable(QStringLiteral("seed %1, run %2: %3\nwritten %4")
                                 .arg(seed)
                                 .arg(runs)
                                 .arg(QString::fromLatin1(line.toPercentEncoding()),
                                      QString::fromLatin1(text.toPercentEncoding()))));
        }
    }
    QVERIFY(accepted > 100);
}

void TestMiFuzz::deepNestingIsCut_data()
{
    QTest::addColumn<QByteArray>("line");
    const QByteArray deep(100000, '[');
    QTest::newRow("lists") << "^done,a=" + deep;
    QTest::newRow("lists closed") << "^done,a=" + deep + QByteArray(100000, ']');
    QTest::newRow("tuples") << "^done,a=" + QByteArray(100000, '{');
    QTest::newRow("named tuples") << "^done," + QByteArray("a={").repeated(50000);
    QTest::newRow("mixed") << "*stopped," + QByteArray("x=[{y=").repeated(30000);
    QTest::newRow("bare") << deep;
}

void TestMiFuzz::deepNestingIsCut()
{
    QFETCH(QByteArray, line);
    QVERIFY(exercise(line) >= 0);
}

void TestMiFuzz::longLinesTakeLinearTime_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QByteArray>("head");

    QTest::newRow("values") << QByteArray(R"({number="1",value="0x0"},)")
                            << QByteArray("^done,v=[");
    QTest::newRow("escapes") << QByteArray(R"(\"\\\n\303)") << QByteArray("^done,s=\"");
    QTest::newRow("unclosed strings") << QByteArray(R"(",")") << QByteArray("^done,s=[\"");
    QTest::newRow("names without =") << QByteArray("abc,") << QByteArray("^done,x=[");
    QTest::newRow("empty values") << QByteArray("a=,") << QByteArray("*stopped,x=[");
    QTest::newRow("commas") << QByteArray(",") << QByteArray("=x,");
    QTest::newRow("open brackets") << QByteArray("[]{") << QByteArray("^done,");
}

// A tenfold longer line may take about tenfold the time, never the square of it.
void TestMiFuzz::longLinesTakeLinearTime()
{
    QFETCH(QByteArray, piece);
    QFETCH(QByteArray, head);
    const QByteArray small = head + piece.repeated(100000 / piece.size());
    const QByteArray large = head + piece.repeated(1000000 / piece.size());
    QVERIFY(exercise(large) >= 0);
    const qint64 smallTime = readTime(small);
    const qint64 largeTime = readTime(large);
    QVERIFY2(largeTime < 40 * smallTime + 20000000,
             qPrintable(QStringLiteral("100 kB: %1 ms, 1 MB: %2 ms")
                            .arg(smallTime / 1e6)
                            .arg(largeTime / 1e6)));
}

QTEST_GUILESS_MAIN(TestMiFuzz)
#include "tst_mifuzz.moc"
