/*
 * Unit tests for the binary condition values (`IOInfoBin`) and transition payloads
 * (`TransitionInfoBin`). Small helpers build values from a text plus a flag string, and
 * data-driven slots run each table row through one operation. The operations covered are wildcard
 * expansion, counting, covering, overlap, ordering, copying, text forms and separators. Two tests
 * build a `Machine` or a `GState` with real transitions to check the answers that depend on a
 * state's other outgoing conditions. Helpers that return lists hand ownership to the caller, and
 * each test frees what it receives.
 */
#include "model/displaysettings.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/icheck.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QRegularExpression>
#include <QtTest>

#include <climits>
#include <memory>

namespace {
// Flags in a table cell: "i" inverted, "a" any, "d" default, "m" marked. Set as fields so
// that the text stays what the row says.
IOInfoBin* makeValue(const QString& text, const QString& flags = QString(), int type = 1)
{
    // Only the invert flag goes through the constructor's third argument. The other flags are
    // written to the fields directly, because `setAny(true)` would rewrite the text to "x" (see
    // `anyAndDefaultSetters`).
    auto* v = new IOInfoBin(type, text, flags.contains(QLatin1Char('i')) ? 1 : 0);
    v->any = flags.contains(QLatin1Char('a'));
    v->defaultCase = flags.contains(QLatin1Char('d'));
    v->mark = flags.contains(QLatin1Char('m'));
    return v;
}

// The flags apply to the input only, and the output is always an empty value of type 2. Both
// arguments may be temporaries because the `TransitionInfoBin` constructor keeps copies, as
// `transitionInfoCopies` checks. The kind is stored in the info's own `type` field, not in the
// values.
TransitionInfoBin* makeInfo(const QString& text, int kind, const QString& flags = QString())
{
    std::unique_ptr<IOInfoBin> in(makeValue(text, flags, 1));
    IOInfoBin out(2, 0);
    auto* info = new TransitionInfoBin(in.get(), &out);
    info->type = kind;
    return info;
}

// Takes over the list: returns its texts and deletes its values.
QStringList takeTexts(IOInfoList& list)
{
    // Texts are read before the values are deleted. The list is then cleared so the caller can
    // pass it to the next call without holding dangling pointers.
    QStringList texts;
    for (const IOInfo* v : list)
        texts.append(v->text());
    qDeleteAll(list);
    list.clear();
    return texts;
}

// Frees the values of a list when a check fails half-way.
struct OwnedValues
{
    // `QCOMPARE` returns from the test slot on failure, so values held here are still freed when a
    // check stops a test early.
    IOInfoList list;
    ~OwnedValues() { qDeleteAll(list); }
};

class Settings : public DisplaySettings
{
public:
    Settings(bool lineBreak, bool comma) : m_lineBreak(lineBreak), m_comma(comma) {}
    bool isLineBreakSeparator() const override { return m_lineBreak; }
    bool isCommaSeparator() const override { return m_comma; }

private:
    bool m_lineBreak;
    bool m_comma;
};

// The base class alone, to see what it answers before a derived class steps in.
class BareInfo : public TransitionInfo
{
public:
    // Every pure virtual member is overridden with a constant or a no-op, so any text the tests
    // see beyond "in" and "out" comes from `TransitionInfo`'s own defaults.
    TransitionInfo* clone() const override { return new BareInfo; }
    QString inputText(const Machine*, const DisplaySettings*) const override
    {
        return QStringLiteral("in");
    }
    QString outputText(const Machine*, const DisplaySettings*) const override
    {
        return QStringLiteral("out");
    }
    void setInputText(const QString&, int) override {}
    void setOutputText(const QString&, int) override {}
    void setInputBits(int) override {}
    void setOutputBits(int) override {}
    bool inputCovers(const IOInfo*) const override { return false; }
};
} // namespace

// Slots ending in `_data` declare columns and rows. Qt Test runs the matching slot once per row,
// and that slot reads the row with `QFETCH`.
class TestTransitionInfo : public QObject
{
    Q_OBJECT

private slots:
    void constructors();
    void expandPatterns_data();
    void expandPatterns();
    void expansionOfManyWildcardsIsBounded();
    void valueCount_data();
    void valueCount();
    void covers_data();
    void covers();
    void acceptedValues_data();
    void acceptedValues();
    void expand_data();
    void expand();
    void conditionsOverlap_data();
    void conditionsOverlap();
    void integrityAnswerIgnoresTransitionOrder_data();
    void integrityAnswerIgnoresTransitionOrder();
    void isSameValue_data();
    void isSameValue();
    void compareValues_data();
    void compareValues();
    void listOperations();
    void anyAndDefaultSetters();
    void copyCarriesEveryFieldAssignmentOnlyText_data();
    void copyCarriesEveryFieldAssignmentOnlyText();
    void transitionInfoCopies();
    void texts();
    void separator();
    void previousAndNextValue();
    void coveredValues();
    void mergeValueRanges();
};

void TestTransitionInfo::constructors()
{
    // A value built from a type and one flag argument has an empty but non-null text, all flags
    // false and a zero range.
    const IOInfoBin empty(2, 0);
    QCOMPARE(empty.type, 2);
    QVERIFY(empty.value.isEmpty());
    QVERIFY(!empty.value.isNull());
    QVERIFY(!empty.invert && !empty.any && !empty.defaultCase && !empty.mark && !empty.range);
    QCOMPARE(empty.rangeFrom, 0);
    QCOMPARE(empty.rangeTo, 0);

    QVERIFY(IOInfoBin(1, QStringLiteral("evA"), 1).invert);
    // The number 5 written in 4 bits, most significant first, gives "0101". In the next two lines,
    // 16 does not fit in 4 bits and a width of 0 leaves no room, so both give an empty text.
    QCOMPARE(IOInfoBin(1, 5, 4, 0).value, QStringLiteral("0101"));
    QCOMPARE(IOInfoBin(1, 16, 4, 0).value, QString());
    QCOMPARE(IOInfoBin(1, 3, 0, 0).value, QString());

    // A default-constructed info holds an input of type 1 and an output of type 2 with kind 0, so
    // callers may dereference `input` and `output` without checking them.
    const TransitionInfoBin bare;
    QCOMPARE(bare.input->type, 1);
    QCOMPARE(bare.output->type, 2);
    QCOMPARE(bare.type, 0);
    QCOMPARE(bare.inputText(), QString());

    // Missing values become empty ones instead of a crash later on.
    const TransitionInfoBin fromNothing(nullptr, nullptr);
    QVERIFY(fromNothing.input && fromNothing.output);
    QCOMPARE(fromNothing.output->type, 2);
    // With a null argument `inputCovers` answers false.
    QVERIFY(!fromNothing.inputCovers(nullptr));

    // `getRange` reports through its reference arguments and returns false until `setRange` has
    // marked the value as a range.
    IOInfoBin range(1, 0);
    int from = -1;
    int to = -1;
    QVERIFY(!range.getRange(from, to));
    range.setRange(3, 7);
    QVERIFY(range.getRange(from, to));
    QCOMPARE(from, 3);
    QCOMPARE(to, 7);
}

void TestTransitionInfo::expandPatterns_data()
{
    // Each row gives a text and the exact texts its expansion should yield, order included.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // The leftmost "x" varies fastest. For "xx": 00, then 10 (first place changed), then 01, then
    // 11.
    QTest::newRow("xx in order") << "xx" << QStringList{"00", "10", "01", "11"};
    QTest::newRow("1x0x") << "1x0x" << QStringList{"1000", "1100", "1001", "1101"};
    // An empty alternative still yields one empty text, so alternatives are never dropped.
    QTest::newRow("empty alternative kept") << "a|" << QStringList{"a", ""};
    QTest::newRow("empty text") << "" << QStringList{""};
    // Only lower-case "x" is a wildcard, even inside a name such as "exit".
    QTest::newRow("upper-case X is plain") << "X1" << QStringList{"X1"};
    QTest::newRow("no wildcard unchanged") << "evA" << QStringList{"evA"};
    QTest::newRow("x inside a name") << "exit" << QStringList{"e0it", "e1it"};
    // Alternatives are expanded one after another and duplicates are kept: "x" gives 0 and 1, then
    // the plain "1" adds a second "1".
    QTest::newRow("alternatives in order") << "x|1" << QStringList{"0", "1", "1"};
}

void TestTransitionInfo::expandPatterns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    // The value is built inverted, any and default, and of type 2, to show that expanded texts
    // keep the type and drop all three flags.
    std::unique_ptr<IOInfoBin> v(makeValue(text, QStringLiteral("iad"), 2));
    IOInfoList list;
    v->expandPatterns(list);
    for (const IOInfo* e : list) {
        QCOMPARE(e->type, 2);
        QVERIFY(!e->invert && !e->any && !e->defaultCase);
    }
    QCOMPARE(takeTexts(list), expected);

    // Appends, it does not replace.
    IOInfoList appended{new IOInfoBin(1, QStringLiteral("first"), 0)};
    v->expandPatterns(appended);
    QCOMPARE(takeTexts(appended), QStringList{"first"} + expected);
}

void TestTransitionInfo::expansionOfManyWildcardsIsBounded()
{
    // Forty wildcards would mean 2^40 texts. Expansion stops at `IOInfoBin::maxExpandedTexts` and
    // logs a warning. `ignoreMessage` makes that warning expected, and the test fails if it is not
    // emitted.
    const QString many(40, QLatin1Char('x'));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("expansion cut")));
    OwnedValues cut;
    IOInfoBin(1, many, 0).expandPatterns(cut.list);
    QCOMPARE(cut.list.size(), IOInfoBin::maxExpandedTexts);
    // The first texts of the full order, each once.
    QCOMPARE(cut.list.at(0)->text(), QString(40, QLatin1Char('0')));
    QCOMPARE(cut.list.at(1)->text(), "1" + QString(39, QLatin1Char('0')));
    QCOMPARE(cut.list.at(2)->text(), "01" + QString(38, QLatin1Char('0')));
    QSet<QString> distinct;
    for (const IOInfo* v : cut.list)
        distinct.insert(v->text());
    QCOMPARE(distinct.size(), IOInfoBin::maxExpandedTexts);

    // The limit holds across alternatives too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("expansion cut")));
    OwnedValues two;
    // Two alternatives of 2^15 texts each plus one more exceed the limit together, so the cap
    // counts across alternatives and does not reset for each one.
    IOInfoBin(1, QString(15, QLatin1Char('x')) + "|" + QString(15, QLatin1Char('x')) + "|a", 0)
        .expandPatterns(two.list);
    QCOMPARE(two.list.size(), IOInfoBin::maxExpandedTexts);

    // The tests built on expansion answer exactly, without listing the texts.
    const QString ones(40, QLatin1Char('1'));
    // `a` (all wildcards), `b` (all ones) and `c` (39 wildcards then "2") are far too wide to
    // list. `conditionsOverlap` and `covers` must still answer exactly, which requires them to
    // avoid the capped expansion.
    std::unique_ptr<TransitionInfoBin> a(makeInfo(many, 0));
    std::unique_ptr<TransitionInfoBin> b(makeInfo(ones, 0));
    std::unique_ptr<TransitionInfoBin> c(makeInfo(QString(39, QLatin1Char('x')) + "2", 0));
    QVERIFY(TransitionInfo::conditionsOverlap(a.get(), b.get()));
    // `b` ends in "1" and `c` in "2", so no value matches both.
    QVERIFY(!TransitionInfo::conditionsOverlap(b.get(), c.get()));
    QVERIFY(a->input->covers(b->input));
    QVERIFY(!b->input->covers(a->input));
    QVERIFY(a->input->covers(a->input));
    // Half the space each: together they take all of it.
    std::unique_ptr<IOInfoBin> halves(
        makeValue("0" + QString(39, QLatin1Char('x')) + "|1" + QString(39, QLatin1Char('x'))));
    QVERIFY(halves->covers(a->input));
    // "0x…x" and "x…x1" leave out every value that starts with 1 and ends with 0, so the union
    // does not cover everything.
    std::unique_ptr<IOInfoBin> notAll(makeValue("0" + QString(39, QLatin1Char('x')) + "|x" +
                                                QString(38, QLatin1Char('x')) + "1"));
    QVERIFY(!notAll->covers(a->input));
    // A staircase of patterns ("0x..", "10x..", "110.." .. "11..1") takes everything, but
    // needs one split per place: fine for 40 places; for 150 too deep, so the test gives
    // up with a warning and answers false rather than exhaust the stack.
    auto staircase = [](int width) {
        // For width w, row i is i ones, a zero, then w−i−1 wildcards. The final all-ones row makes
        // w+1 patterns that together cover all values; width 3 gives "0xx", "10x", "110", "111".
        QStringList stairs;
        for (int i = 0; i < width; ++i)
            stairs.append(QString(i, QLatin1Char('1')) + "0" +
                          QString(width - i - 1, QLatin1Char('x')));
        stairs.append(QString(width, QLatin1Char('1')));
        return std::unique_ptr<IOInfoBin>(makeValue(stairs.join(QLatin1Char('|'))));
    };
    QVERIFY(staircase(40)->covers(a->input));
    std::unique_ptr<IOInfoBin> wide(makeValue(QString(150, QLatin1Char('x'))));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cover test gave up")));
    QVERIFY(!staircase(150)->covers(wide.get()));

    // Once inverted, the all-wildcard input accepts nothing, matching the empty result for an
    // inverted "x" in `acceptedValues`, so it covers neither `b` nor `c`.
    a->input->invert = true;
    QVERIFY(!a->input->covers(b->input));
    // An "x" of the condition takes any character, so the "2" is matched as well.
    QVERIFY(!a->input->covers(c->input));
}

void TestTransitionInfo::valueCount_data()
{
    // Each row gives the text, the flags and the expected `valueCount`.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("expected");

    // An empty text counts as one value. The next rows add the counts of the alternatives without
    // removing duplicates: "0x|1" gives 2 + 1 = 3, and "x|x" gives 2 + 2 = 4.
    QTest::newRow("empty") << ""
                           << "" << 1;
    QTest::newRow("0x|1") << "0x|1"
                          << "" << 3;
    QTest::newRow("x|x") << "x|x"
                         << "" << 4;
    QTest::newRow("name") << "evA"
                          << "" << 1;
    // Only the lower-case "x" doubles the count, so "xX" counts 2.
    QTest::newRow("upper-case X") << "xX"
                                  << "" << 2;
    QTest::newRow("flags play no part") << "x"
                                        << "i" << 2;
    // 30 wildcards give 2^30, which still fits in an int. 2^31, a sum of two 2^30, or 2^80 would
    // overflow, so the count saturates at `INT_MAX`.
    QTest::newRow("30 wildcards") << QString(30, QLatin1Char('x')) << "" << (1 << 30);
    QTest::newRow("31 wildcards saturate") << QString(31, QLatin1Char('x')) << "" << INT_MAX;
    QTest::newRow("two of 30 saturate")
        << QString(30, QLatin1Char('x')) + "|" + QString(30, QLatin1Char('x')) << "" << INT_MAX;
    QTest::newRow("80 wildcards saturate") << QString(80, QLatin1Char('x')) << "" << INT_MAX;
}

void TestTransitionInfo::valueCount()
{
    QFETCH(QString, text);
    QFETCH(QString, flags);
    QFETCH(int, expected);
    std::unique_ptr<IOInfoBin> v(makeValue(text, flags));
    // The flags are passed only to show that inversion does not change the count.
    QCOMPARE(v->valueCount(), expected);
}

void TestTransitionInfo::covers_data()
{
    // A row says whether the first value (text and flags) covers the second, that is, whether it
    // accepts every value the second one accepts.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("otherText");
    QTest::addColumn<QString>("otherFlags");
    QTest::addColumn<bool>("expected");

    QTest::newRow("exit covers exit") << "exit"
                                      << ""
                                      << "exit"
                                      << "" << true;
    // The wildcard in "exit" also matches the "b" of "ebit", so covering is checked character by
    // character and not only on binary digits.
    QTest::newRow("exit covers ebit") << "exit"
                                      << ""
                                      << "ebit"
                                      << "" << true;
    QTest::newRow("evA not evB") << "evA"
                                 << ""
                                 << "evB"
                                 << "" << false;
    // An inverted text accepts what the plain text rejects: it covers a different name but not its
    // own text.
    QTest::newRow("inverted evA covers evB") << "evA"
                                             << "i"
                                             << "evB"
                                             << "" << true;
    QTest::newRow("inverted evA not evA") << "evA"
                                          << "i"
                                          << "evA"
                                          << "" << false;
    // A value flagged any covers a default one. A default covers a plain value with its own text
    // but not another default.
    QTest::newRow("any covers a default") << "q"
                                          << "a"
                                          << "z"
                                          << "d" << true;
    QTest::newRow("default not a default") << "z"
                                           << "d"
                                           << "z"
                                           << "d" << false;
    QTest::newRow("default goes on with its text") << "z"
                                                   << "d"
                                                   << "z"
                                                   << "" << true;
    // Only the first value's flags decide; the second is judged by its text alone.
    QTest::newRow("other's flags play no part") << "evA"
                                                << ""
                                                << "evA"
                                                << "ia" << true;
    QTest::newRow("x covers 0") << "x"
                                << ""
                                << "0"
                                << "" << true;
    QTest::newRow("0|1 covers x") << "0|1"
                                  << ""
                                  << "x"
                                  << "" << true;
    // A single "0" does not cover "x", because "x" also stands for 1.
    QTest::newRow("0 not x") << "0"
                             << ""
                             << "x"
                             << "" << false;
    // Texts of different lengths never cover one another, and "x" does not cover an empty text.
    QTest::newRow("length differs") << "ab"
                                    << ""
                                    << "abc"
                                    << "" << false;
    QTest::newRow("empty covers empty") << ""
                                        << ""
                                        << ""
                                        << "" << true;
    QTest::newRow("x not empty") << "x"
                                 << ""
                                 << ""
                                 << "" << false;
    QTest::newRow("inverted 1 covers 0") << "1"
                                         << "i"
                                         << "0"
                                         << "" << true;
    // An inverted "1" accepts 0 but not the 1 that "x" also stands for.
    QTest::newRow("inverted 1 not x") << "1"
                                      << "i"
                                      << "x"
                                      << "" << false;
    QTest::newRow("wildcard takes any character") << "ax"
                                                  << ""
                                                  << "aX"
                                                  << "" << true;
    QTest::newRow("ax covers a0|a1") << "ax"
                                     << ""
                                     << "a0|a1"
                                     << "" << true;
    QTest::newRow("upper-case X is no wildcard") << "X"
                                                 << ""
                                                 << "0"
                                                 << "" << false;
}

void TestTransitionInfo::covers()
{
    QFETCH(QString, text);
    QFETCH(QString, flags);
    QFETCH(QString, otherText);
    QFETCH(QString, otherFlags);
    QFETCH(bool, expected);

    std::unique_ptr<IOInfoBin> v(makeValue(text, flags));
    std::unique_ptr<IOInfoBin> other(makeValue(otherText, otherFlags));
    // Each row is checked twice: once on the value directly and once through `inputCovers` on a
    // transition built from it, which must agree.
    QCOMPARE(v->covers(other.get()), expected);

    std::unique_ptr<TransitionInfoBin> info(makeInfo(text, 0, flags));
    QCOMPARE(info->inputCovers(other.get()), expected);
}

void TestTransitionInfo::acceptedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("expected");

    // `acceptedValues` returns what an inverted value lets through as plain values. Alternatives
    // stay unexpanded ("x|" gives "x" and ""), and an inverted "x" accepts nothing.
    QTest::newRow("inverted 1") << "1"
                                << "i" << QStringList{"0"};
    QTest::newRow("a|b") << "a|b"
                         << "" << QStringList{"a", "b"};
    QTest::newRow("alternatives not expanded") << "x|"
                                               << "" << QStringList{"x", ""};
    QTest::newRow("inverted x") << "x"
                                << "i" << QStringList{};
    QTest::newRow("inverted name") << "evA"
                                   << "i" << QStringList{"0", "1"};
}

void TestTransitionInfo::acceptedValues()
{
    QFETCH(QString, text);
    QFETCH(QString, flags);
    QFETCH(QStringList, expected);
    std::unique_ptr<IOInfoBin> v(makeValue(text, flags));
    // Every returned value must be non-inverted, whatever the input's flags.
    IOInfoList list = v->acceptedValues();
    for (const IOInfo* e : list)
        QVERIFY(!e->invert);
    QCOMPARE(takeTexts(list), expected);

    // `alternatives` yields one value per "|"-separated part, in order, with empty parts kept;
    // `QString::split` gives the reference list.
    IOInfoList parts = v->alternatives();
    QCOMPARE(takeTexts(parts), text.split(QLatin1Char('|')));
}

void TestTransitionInfo::expand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("complement");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("inverted");

    // With complement set, an inverted value is replaced by the plain values it accepts: inverted
    // "0" becomes "1". Without complement, it is expanded as written and stays inverted.
    QTest::newRow("inverted 0, complement") << "0"
                                            << "i" << true << QStringList{"1"} << false;
    QTest::newRow("inverted 0, no complement") << "0"
                                               << "i" << false << QStringList{"0"} << true;
    // Inverted "x|0" excludes every value, so its complement is empty.
    QTest::newRow("inverted x|0, complement") << "x|0"
                                              << "i" << true << QStringList{} << false;
    QTest::newRow("inverted name, complement") << "ab"
                                               << "i" << true << QStringList{"0", "1"} << false;
    QTest::newRow("plain x") << "x"
                             << "" << true << QStringList{"0", "1"} << false;
    QTest::newRow("plain x, no complement") << "x"
                                            << "" << false << QStringList{"0", "1"} << false;
}

// `valueList` must give the same texts as `expand` for the same complement setting.
void TestTransitionInfo::expand()
{
    QFETCH(QString, text);
    QFETCH(QString, flags);
    QFETCH(bool, complement);
    QFETCH(QStringList, expected);
    QFETCH(bool, inverted);

    std::unique_ptr<IOInfoBin> v(makeValue(text, flags));
    IOInfoList list;
    v->expand(list, complement);
    for (const IOInfo* e : list)
        QCOMPARE(e->invert, inverted);
    QCOMPARE(takeTexts(list), expected);

    v->valueList(list, complement);
    QCOMPARE(takeTexts(list), expected);
}

void TestTransitionInfo::conditionsOverlap_data()
{
    // A row gives two transitions (text, kind and flags each) and whether some input satisfies
    // both.
    QTest::addColumn<QString>("aText");
    QTest::addColumn<int>("aKind");
    QTest::addColumn<QString>("aFlags");
    QTest::addColumn<QString>("bText");
    QTest::addColumn<int>("bKind");
    QTest::addColumn<QString>("bFlags");
    QTest::addColumn<bool>("expected");

    QTest::newRow("same event") << "evA" << 0 << ""
                                << "evA" << 0 << "" << true;
    QTest::newRow("other event") << "evA" << 0 << ""
                                 << "evB" << 0 << "" << false;
    // Two defaults are taken to overlap, while a default and a plain condition do not, even with
    // the same text.
    QTest::newRow("two defaults") << "a" << 0 << "d"
                                  << "b" << 0 << "d" << true;
    QTest::newRow("one default") << "a" << 0 << "d"
                                 << "a" << 0 << "" << false;
    // Kind 2 meets only kind 2, and then only on matching text. Kinds 0 and 1 can meet one
    // another.
    QTest::newRow("kind 2 and kind 0") << "evA" << 2 << ""
                                       << "evA" << 0 << "" << false;
    QTest::newRow("kind 0 and kind 2") << "evA" << 0 << ""
                                       << "evA" << 2 << "" << false;
    QTest::newRow("kind 2 same") << "evA" << 2 << ""
                                 << "evA" << 2 << "" << true;
    QTest::newRow("kind 2 other") << "evA" << 2 << ""
                                  << "evB" << 2 << "" << false;
    QTest::newRow("wildcard name meets concrete") << "exit" << 0 << ""
                                                  << "e1it" << 0 << "" << true;
    QTest::newRow("x and 1") << "x" << 0 << ""
                             << "1" << 0 << "" << true;
    // An inverted "0" accepts 1, so it meets "1" but not "0", and in kind 1 it also meets "x".
    QTest::newRow("inverted 0 and 1") << "0" << 0 << "i"
                                      << "1" << 0 << "" << true;
    QTest::newRow("inverted 0 and 0") << "0" << 0 << "i"
                                      << "0" << 0 << "" << false;
    QTest::newRow("kind 1 covers") << "x" << 1 << ""
                                   << "0" << 1 << "" << true;
    QTest::newRow("kind 1 apart") << "0" << 1 << ""
                                  << "1" << 1 << "" << false;
    QTest::newRow("kind 1 same name") << "evA" << 1 << ""
                                      << "evA" << 1 << "" << true;
    QTest::newRow("kind 1 inverted 0 and 1") << "0" << 1 << "i"
                                             << "1" << 1 << "" << true;
    QTest::newRow("kind 1 inverted 0 and 0") << "0" << 1 << "i"
                                             << "0" << 1 << "" << false;
    QTest::newRow("kind 1 inverted 0 and x") << "0" << 1 << "i"
                                             << "x" << 1 << "" << true;
    QTest::newRow("kinds 0 and 1 meet") << "x" << 0 << ""
                                        << "1" << 1 << "" << true;
    QTest::newRow("kinds 0 and 1 apart") << "0" << 0 << ""
                                         << "1" << 1 << "" << false;
    QTest::newRow("wildcard names meet") << "exit|stop" << 1 << ""
                                         << "e0it" << 1 << "" << true;
    QTest::newRow("wildcard names apart") << "ex" << 1 << ""
                                          << "e1x" << 1 << "" << false;
    // An any value meets a name. It does not meet an inverted "x", which accepts nothing.
    QTest::newRow("any meets a name") << "x" << 0 << "a"
                                      << "evA" << 1 << "" << true;
    QTest::newRow("any and one that takes nothing") << "x" << 1 << "a"
                                                    << "x" << 1 << "i" << false;
    // Two inverted conditions on "0" both accept 1, so they overlap across kinds 1 and 0.
    QTest::newRow("two inverted") << "0" << 1 << "i"
                                  << "0" << 0 << "i" << true;
}

void TestTransitionInfo::conditionsOverlap()
{
    QFETCH(QString, aText);
    QFETCH(int, aKind);
    QFETCH(QString, aFlags);
    QFETCH(QString, bText);
    QFETCH(int, bKind);
    QFETCH(QString, bFlags);
    QFETCH(bool, expected);

    std::unique_ptr<TransitionInfoBin> a(makeInfo(aText, aKind, aFlags));
    std::unique_ptr<TransitionInfoBin> b(makeInfo(bText, bKind, bFlags));
    QCOMPARE(TransitionInfo::conditionsOverlap(a.get(), b.get()), expected);
    // Some value satisfies both, whichever comes first.
    QCOMPARE(TransitionInfo::conditionsOverlap(b.get(), a.get()), expected);
}

void TestTransitionInfo::integrityAnswerIgnoresTransitionOrder_data()
{
    // Each row gives two conditions on transitions from one state to another and whether the check
    // should call them unambiguous.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstFlags");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondFlags");
    QTest::addColumn<bool>("unambiguous");
    QTest::newRow("0 and x") << "0"
                             << ""
                             << "x"
                             << "" << false;
    QTest::newRow("inverted 1 and 0") << "1"
                                      << "i"
                                      << "0"
                                      << "" << false;
    QTest::newRow("inverted 1 and 1") << "1"
                                      << "i"
                                      << "1"
                                      << "" << true;
    QTest::newRow("0 and 1") << "0"
                             << ""
                             << "1"
                             << "" << true;
}

void TestTransitionInfo::integrityAnswerIgnoresTransitionOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, firstFlags);
    QFETCH(QString, second);
    QFETCH(QString, secondFlags);
    QFETCH(bool, unambiguous);
    // The same pair is added in both orders. The check must answer the same, so its verdict cannot
    // depend on which transition is looked at first.
    for (const bool reversed : {false, true}) {
        Machine task;
        GState* a = task.newState("A", QString(), 0, nullptr, 100, 100, 40, 1.0, QPen(), false,
                                  false, {}, {});
        GState* b = task.newState("B", QString(), 1, nullptr, 300, 100, 40, 1.0, QPen(), false,
                                  false, {}, {});
        const QStringList texts =
            reversed ? QStringList{second, first} : QStringList{first, second};
        const QStringList flags =
            reversed ? QStringList{secondFlags, firstFlags} : QStringList{firstFlags, secondFlags};
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<TransitionInfoBin> info(makeInfo(texts.at(i), 1, flags.at(i)));
            // `release` hands the info over to `addTransition`, so the test no longer deletes it.
            a->addTransition(nullptr, b, info.release(), 100, 100, 300, 100, 0, 0, 0, 0, QString(),
                             true, false);
        }
        ICheck check(nullptr);
        QCOMPARE(check.unambiguousConditions(&task, nullptr), unambiguous);
    }
}

void TestTransitionInfo::isSameValue_data()
{
    // A row compares two values, and the second may have another type.
    QTest::addColumn<QString>("aText");
    QTest::addColumn<QString>("aFlags");
    QTest::addColumn<QString>("bText");
    QTest::addColumn<QString>("bFlags");
    QTest::addColumn<int>("bType");
    QTest::addColumn<bool>("expected");

    // "a|a" matches "a" but "a|b" does not match itself, so the test pins the exact rule.
    QTest::newRow("a|a and a") << "a|a"
                               << ""
                               << "a"
                               << "" << 1 << true;
    QTest::newRow("a|b and a|b") << "a|b"
                                 << ""
                                 << "a|b"
                                 << "" << 1 << false;
    QTest::newRow("inverted and not") << "a"
                                      << "i"
                                      << "a"
                                      << "" << 1 << false;
    QTest::newRow("both inverted") << "a"
                                   << "i"
                                   << "a"
                                   << "i" << 1 << true;
    // Values of different types are never the same, and two any values are the same whatever their
    // texts.
    QTest::newRow("other type") << "a"
                                << ""
                                << "a"
                                << "" << 2 << false;
    QTest::newRow("both any") << "p"
                              << "a"
                              << "q"
                              << "a" << 1 << true;
    QTest::newRow("same text") << "evA"
                               << ""
                               << "evA"
                               << "" << 1 << true;
    QTest::newRow("other text") << "evA"
                                << ""
                                << "evB"
                                << "" << 1 << false;
    // Here "x" is compared as plain text, not as a wildcard, so it differs from "0".
    QTest::newRow("x is no wildcard here") << "x"
                                           << ""
                                           << "0"
                                           << "" << 1 << false;
}

void TestTransitionInfo::isSameValue()
{
    QFETCH(QString, aText);
    QFETCH(QString, aFlags);
    QFETCH(QString, bText);
    QFETCH(QString, bFlags);
    QFETCH(int, bType);
    QFETCH(bool, expected);

    std::unique_ptr<IOInfoBin> a(makeValue(aText, aFlags));
    std::unique_ptr<IOInfoBin> b(makeValue(bText, bFlags, bType));
    QCOMPARE(IOInfo::isSameValue(a.get(), b.get()), expected);
    // A null second argument gives false.
    QVERIFY(!IOInfo::isSameValue(a.get(), nullptr));
}

void TestTransitionInfo::compareValues_data()
{
    QTest::addColumn<QString>("aText");
    QTest::addColumn<QString>("aFlags");
    QTest::addColumn<QString>("bText");
    QTest::addColumn<QString>("bFlags");
    QTest::addColumn<int>("expected");

    // Ordering puts non-inverted before inverted first. Texts then compare by UTF-16 code units
    // ("B" < "a"), with a prefix before its extensions. At equal text, marked comes before
    // unmarked.
    QTest::newRow("not inverted first") << "b"
                                        << ""
                                        << "a"
                                        << "i" << -1;
    QTest::newRow("inverted last") << "a"
                                   << "i"
                                   << "b"
                                   << "" << 1;
    QTest::newRow("a before b") << "a"
                                << ""
                                << "b"
                                << "" << -1;
    QTest::newRow("b after a") << "b"
                               << ""
                               << "a"
                               << "" << 1;
    QTest::newRow("code units: B before a") << "B"
                                            << ""
                                            << "a"
                                            << "" << -1;
    QTest::newRow("prefix first") << "ab"
                                  << ""
                                  << "abc"
                                  << "" << -1;
    QTest::newRow("equal") << "a"
                           << ""
                           << "a"
                           << "" << 0;
    QTest::newRow("both inverted equal") << "a"
                                         << "i"
                                         << "a"
                                         << "i" << 0;
    QTest::newRow("marked first") << "a"
                                  << "m"
                                  << "a"
                                  << "" << -1;
    QTest::newRow("unmarked after") << "a"
                                    << ""
                                    << "a"
                                    << "m" << 1;
    QTest::newRow("both marked") << "a"
                                 << "m"
                                 << "a"
                                 << "m" << 0;
    // Text outranks the mark: "b" marked still comes after plain "a".
    QTest::newRow("text before mark") << "b"
                                      << "m"
                                      << "a"
                                      << "" << 1;
}

void TestTransitionInfo::compareValues()
{
    QFETCH(QString, aText);
    QFETCH(QString, aFlags);
    QFETCH(QString, bText);
    QFETCH(QString, bFlags);
    QFETCH(int, expected);

    std::unique_ptr<IOInfoBin> a(makeValue(aText, aFlags));
    std::unique_ptr<IOInfoBin> b(makeValue(bText, bFlags));
    QCOMPARE(IOInfo::compareValues(a.get(), b.get()), expected);
    // Swapping the arguments must negate the result, and `valueLess` must agree with a result of
    // −1.
    QCOMPARE(IOInfo::compareValues(b.get(), a.get()), -expected);
    QCOMPARE(IOInfo::valueLess(a.get(), b.get()), expected == -1);
}

void TestTransitionInfo::listOperations()
{
    IOInfoList list{makeValue(QStringLiteral("a")), makeValue(QStringLiteral("b"), "i")};
    std::unique_ptr<IOInfoBin> a(makeValue(QStringLiteral("a")));
    std::unique_ptr<IOInfoBin> b(makeValue(QStringLiteral("b")));
    // `containsValue` matches text and invert flag together: plain "b" is not found while the list
    // holds an inverted "b".
    QVERIFY(IOInfo::containsValue(list, a.get()));
    QVERIFY(!IOInfo::containsValue(list, b.get()));
    QVERIFY(!IOInfo::containsValue(list, nullptr));

    // `setInvertAll` changes the values inside the list, so plain "a" is no longer found and "b"
    // is found only once it is inverted too.
    IOInfo::setInvertAll(list, true);
    QVERIFY(list.at(0)->invert && list.at(1)->invert);
    QVERIFY(!IOInfo::containsValue(list, b.get()));
    b->invert = true;
    QVERIFY(IOInfo::containsValue(list, b.get()));

    IOInfoList target;
    // `appendAll` appends the same pointers, not copies. Only `list` is freed, because freeing
    // `target` as well would delete each value twice.
    IOInfo::appendAll(target, list);
    QCOMPARE(target.size(), 2);
    QCOMPARE(target.at(0), list.at(0)); // the same objects
    qDeleteAll(list);
}

void TestTransitionInfo::anyAndDefaultSetters()
{
    IOInfoBin v(1, QStringLiteral("evA"), 1);
    v.defaultCase = true;
    // `setAny(true)` rewrites the text to "x" and clears invert and default. `setAny(false)`
    // leaves the text and the invert flag alone.
    v.setAny(true);
    QCOMPARE(v.value, QStringLiteral("x"));
    QVERIFY(v.isAny() && !v.invert && !v.isDefault());

    v.setValue(QStringLiteral("evB"));
    v.invert = true;
    v.setAny(false);
    QCOMPARE(v.value, QStringLiteral("evB"));
    QVERIFY(!v.isAny() && v.invert);

    v.any = true;
    // `setDefault(true)` clears any and invert but keeps the text. `setDefault(false)` touches
    // nothing else.
    v.setDefault(true);
    QVERIFY(v.isDefault() && !v.isAny() && !v.invert);
    QCOMPARE(v.value, QStringLiteral("evB"));
    v.invert = true;
    v.setDefault(false);
    QVERIFY(!v.isDefault() && v.invert);
}

void TestTransitionInfo::copyCarriesEveryFieldAssignmentOnlyText_data()
{
    // One row per flag, plus "r" for range. The letter "r" is not one `makeValue` reads, so the
    // range is set by hand.
    QTest::addColumn<QString>("flag");
    QTest::newRow("invert") << "i";
    QTest::newRow("any") << "a";
    QTest::newRow("default") << "d";
    QTest::newRow("mark") << "m";
    QTest::newRow("range") << "r";
}

void TestTransitionInfo::copyCarriesEveryFieldAssignmentOnlyText()
{
    QFETCH(QString, flag);
    std::unique_ptr<IOInfoBin> source(makeValue(QStringLiteral("evA"), flag, 2));
    if (flag == QLatin1String("r"))
        source->setRange(2, 9);

    // Checks every field against the source. The text is compared with a literal so that a copy
    // which loses it is caught.
    auto same = [&](const IOInfo& v) {
        QCOMPARE(v.type, source->type);
        QCOMPARE(v.invert, source->invert);
        QCOMPARE(v.any, source->any);
        QCOMPARE(v.defaultCase, source->defaultCase);
        QCOMPARE(v.mark, source->mark);
        QCOMPARE(v.range, source->range);
        QCOMPARE(v.rangeFrom, source->rangeFrom);
        QCOMPARE(v.rangeTo, source->rangeTo);
        QCOMPARE(v.text(), QStringLiteral("evA"));
    };
    // The copy constructor and `clone` carry every field across.
    const IOInfoBin copy(*source);
    same(copy);
    std::unique_ptr<IOInfo> clone(source->clone());
    same(*clone);

    // Assignment copies the text only: type, flags and range keep the target's own values.
    IOInfoBin assigned(1, 0);
    assigned = *source;
    QCOMPARE(assigned.value, QStringLiteral("evA"));
    QCOMPARE(assigned.type, 1);
    QVERIFY(!assigned.invert && !assigned.any && !assigned.defaultCase && !assigned.mark &&
            !assigned.range);

    // The flags reach a transition's object through its constructor's copies.
    IOInfoBin out(2, QStringLiteral("sig"), 0);
    // The info's constructor copies its arguments with all flags, so the transition's input
    // matches the source field by field.
    const TransitionInfoBin info(source.get(), &out);
    same(*info.input);

    // Self-assignment must leave the value unchanged.
    IOInfoBin& self = *source;
    *source = self;
    same(*source);
}

void TestTransitionInfo::transitionInfoCopies()
{
    IOInfoBin in(1, QStringLiteral("evA"), 0);
    IOInfoBin out(2, QStringLiteral("sig"), 0);
    TransitionInfoBin info(&in, &out);
    QCOMPARE(info.type, 0);
    // Changing the argument after construction does not reach the info, which holds its own
    // copies.
    in.setValue(QStringLiteral("changed")); // the arguments stay the caller's
    QCOMPARE(info.inputText(), QStringLiteral("evA"));
    info.type = 2;

    // Copy construction, `clone` and assignment each make new input and output objects and carry
    // the kind over.
    const TransitionInfoBin copy(info);
    QVERIFY(copy.input != info.input && copy.output != info.output);
    QCOMPARE(copy.type, 2);
    QCOMPARE(copy.outputText(), QStringLiteral("sig"));

    std::unique_ptr<TransitionInfo> clone(info.clone());
    QVERIFY(clone->input != info.input);
    QCOMPARE(clone->type, 2);
    QCOMPARE(clone->inputText(), QStringLiteral("evA"));

    TransitionInfoBin target;
    target = info;
    QVERIFY(target.input != info.input);
    QCOMPARE(target.inputText(), QStringLiteral("evA"));
    QCOMPARE(target.type, 2);

    // Self-assignment must keep the same input object, not free and rebuild it.
    IOInfo* before = info.input;
    TransitionInfoBin& self = info;
    info = self;
    QCOMPARE(info.input, before);
    QCOMPARE(info.inputText(), QStringLiteral("evA"));
}

void TestTransitionInfo::texts()
{
    IOInfoBin in(1, QStringLiteral("slotA"), 0);
    IOInfoBin out(2, QStringLiteral("sigB"), 0);
    TransitionInfoBin info(&in, &out);
    const Settings settings(false, false);

    // With neither separator option, `label` shows only the input text. Names like these have no
    // escaped form, so the escaped texts are empty.
    QCOMPARE(info.label(nullptr, &settings), QStringLiteral("slotA"));
    QCOMPARE(info.inputText(), QStringLiteral("slotA"));
    QCOMPARE(info.outputText(), QStringLiteral("sigB"));
    QCOMPARE(info.inputLabel(), QStringLiteral("slotA"));
    QCOMPARE(info.outputLabel(), QStringLiteral("sigB"));
    QCOMPARE(info.inputPlainText(), QStringLiteral("slotA"));
    QCOMPARE(info.outputPlainText(), QStringLiteral("sigB"));
    QCOMPARE(info.inputEscapedText(), QString());
    QCOMPARE(info.outputEscapedText(), QString());
    QCOMPARE(info.input->sortText(), QStringLiteral("slotA"));

    // An empty output text with a width of 7 stays empty. The setters with a width of 9 leave
    // `bitCount` at 1 for the name "evC".
    info.setInputText(QStringLiteral("evC"), -1);
    info.setOutputText(QString(), 7);
    info.setInputBits(9);
    info.setOutputBits(9);
    QCOMPARE(info.inputText(), QStringLiteral("evC"));
    QCOMPARE(info.outputText(), QString());
    QCOMPARE(info.input->bitCount(), 1);

    unsigned char buffer[4];
    int length = -1;
    // The test works on `in`, which still holds "slotA" because the info copied it. A name yields
    // no bytes: `toBytes` succeeds with length 0, and `widened` leaves the text as it was.
    QVERIFY(in.toBytes(buffer, 4, length, false));
    QCOMPARE(length, 0);
    QCOMPARE(in.toInt(), 1);
    QVERIFY(in.isBinary());
    QVERIFY(in.extraValues().isEmpty());
    QCOMPARE(in.widened(8).value, QStringLiteral("slotA"));

    const unsigned char bytes[] = {0x41, 0x42};
    // `setBytes` with 8 bits fills the text with 8 binary digits, one per requested bit.
    in.setBytes(bytes, 2, 8);
    QCOMPARE(in.value, QStringLiteral("01000001"));
    // Escaped text gives as many digits as the width passed. A malformed escape leaves the text
    // empty.
    in.setEscapedText(QStringLiteral("\\042"), 4);
    QCOMPARE(in.value, QStringLiteral("0010"));
    in.setEscapedText(QStringLiteral("\\0G1"), 8); // malformed: no byte, so no digits
    QCOMPARE(in.value, QString());

    // At the base-class level, `label` falls back to `inputText`, and the input and output labels,
    // plain texts and escaped texts are empty.
    const BareInfo bare;
    QCOMPARE(bare.label(), QStringLiteral("in"));
    QCOMPARE(bare.inputLabel(), QString());
    QCOMPARE(bare.outputLabel(), QString());
    QCOMPARE(bare.inputPlainText(), QString());
    QCOMPARE(bare.inputEscapedText(), QString());
}

void TestTransitionInfo::separator()
{
    const TransitionInfoBin info;
    const Settings nothing(false, false);
    const Settings comma(false, true);
    const Settings lineBreak(true, false);
    const Settings both(true, true);
    // The default separator is "/", also for null settings. Comma gives ",", and line break wins
    // when both options are set.
    QCOMPARE(info.separator(&nothing), QStringLiteral("/"));
    QCOMPARE(info.separator(nullptr), QStringLiteral("/"));
    QCOMPARE(info.separator(&comma), QStringLiteral(","));
    QCOMPARE(info.separator(&lineBreak), QStringLiteral("\n"));
    QCOMPARE(info.separator(&both), QStringLiteral("\n"));

    const BareInfo bare;
    // The base class gives an empty separator even when comma is selected.
    QCOMPARE(bare.separator(&comma), QString());
}

void TestTransitionInfo::previousAndNextValue()
{
    // For type 3, every text tried, including a name and an empty text, gives a non-inverted "0"
    // of the same type as previous value and no next value.
    for (const QString& text : {QStringLiteral("1"), QStringLiteral("evA"), QString()}) {
        const IOInfoBin v(3, text, 1);
        std::unique_ptr<IOInfo> previous(v.previousValue());
        QVERIFY(previous);
        QCOMPARE(previous->text(), QStringLiteral("0"));
        QCOMPARE(previous->type, 3);
        QVERIFY(!previous->invert);
        QVERIFY(!v.nextValue());
    }
}

void TestTransitionInfo::coveredValues()
{
    // A default condition covers what the other conditions of its state leave over.
    GState state;
    // State has a plain "0", another default "x" and, later, a deleted "1". Only non-default
    // conditions take values away from the fallback.
    GTransition zero;
    GTransition deletedOne;
    GTransition otherDefault;
    zero.info = makeInfo(QStringLiteral("0"), 0);
    deletedOne.info = makeInfo(QStringLiteral("1"), 0);
    deletedOne.deleted = true;
    otherDefault.info = makeInfo(QStringLiteral("x"), 0, QStringLiteral("d"));
    state.outgoing = {&zero, &otherDefault};

    std::unique_ptr<IOInfoBin> fallback(makeValue(QStringLiteral("z"), QStringLiteral("d")));
    IOInfoList list;
    // From one-place values "0" and "1", the plain "0" takes "0" and the other default takes
    // nothing, which leaves "1".
    fallback->coveredValues(list, &state);
    QCOMPARE(takeTexts(list), QStringList{"1"});

    // Adding the deleted "1" takes the last value away, so the result is empty.
    state.outgoing.append(&deletedOne); // deleted transitions count too
    fallback->coveredValues(list, &state);
    QCOMPARE(takeTexts(list), QStringList{});

    // With no state, nothing is taken away and the fallback covers every value of its width.
    fallback->coveredValues(list, nullptr);
    QCOMPARE(takeTexts(list), (QStringList{"0", "1"}));

    std::unique_ptr<IOInfoBin> plain(makeValue(QStringLiteral("ax")));
    // A value that is not a default ignores the state and lists its own expansion.
    plain->coveredValues(list, &state);
    QCOMPARE(takeTexts(list), (QStringList{"a0", "a1"}));
    // Called on the empty list left by `takeTexts`.
    plain->excludeValues(list);
    // Empties `outgoing` before the local transitions go out of scope, so the state keeps no
    // pointers to them.
    state.outgoing.clear();
}

void TestTransitionInfo::mergeValueRanges()
{
    IOInfoList conditions{makeValue(QStringLiteral("evB")), makeValue(QStringLiteral("evA")),
                          makeValue(QStringLiteral("evB")), makeValue(QStringLiteral("c"), "i")};
    IOInfoList target;
    // Without complement, the duplicate "evB" is merged, the plain values come sorted and marked,
    // and the inverted "c" stays last and unmarked.
    IOInfo::mergeValueRanges(conditions, target, false);
    QStringList texts;
    for (const IOInfo* v : target)
        texts.append(v->text() + (v->invert ? "!" : "") + (v->mark ? "*" : ""));
    QCOMPARE(texts, (QStringList{"evA*", "evB*", "c!"}));
    qDeleteAll(target);
    target.clear();

    // With the complement the inverted condition becomes the values it accepts.
    IOInfo::mergeValueRanges(conditions, target, true);
    QCOMPARE(target.size(), 3);
    for (const IOInfo* v : target)
        QVERIFY(!v->invert);
    qDeleteAll(target);
    // The merge does not take over the input list, so its values are freed here separately from
    // `target`.
    qDeleteAll(conditions);
}

QTEST_GUILESS_MAIN(TestTransitionInfo)
#include "tst_transitioninfo.moc"
