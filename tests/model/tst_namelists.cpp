/*
 * Tests how Machine turns comma-separated name text into input, output and Moore output name lists
 * and back. Input names are split as written and neither trimmed nor expanded, while output names
 * are trimmed and have base[hi..lo] ranges expanded; both setters then cut or fill the list to the
 * count and set the count to the list's length. The static expandNameList and compressNameList
 * convert between lists and compact text, and a list compressed then expanded must come back
 * unchanged. Count-only setters, the text getters and the derived action and async name lists are
 * also checked.
 */
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QtTest>

class TstNameLists : public QObject
{
    Q_OBJECT

private slots:
    void inputNamesAreSplitNotExpanded_data();
    void inputNamesAreSplitNotExpanded();
    void outputNamesAreExpandedAndFilled_data();
    void outputNamesAreExpandedAndFilled();
    void expandNameList_data();
    void expandNameList();
    void compressNameList_data();
    void compressNameList();
    void compactTextReadsBack_data();
    void compactTextReadsBack();
    void hugeRangesStayOneName();
    void countSettersChangeOnlyTheCount();
    void eventNamesSurviveAsTheirCompactText();
    void actionFunctionNames();
    void asyncOutputNames();
};

void TstNameLists::inputNamesAreSplitNotExpanded_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // The blank in " b" is kept, and filler names count down to 0 at the end: with count 3 and two
    // names the third is "i_0".
    QTest::newRow("filled, blank kept") << 3 << "a, b" << QStringList{"a", " b", "i_0"};
    QTest::newRow("empty") << 0 << QString() << QStringList{};
    // Empty parts stay as empty names, and the list is cut to the count, so "b" is dropped.
    QTest::newRow("empty parts kept, cut") << 2 << "a,,b" << QStringList{"a", ""};
    // A negative count keeps every name and sets numin to 3.
    QTest::newRow("negative count keeps all") << -1 << "a,b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("range stays one event") << 1 << "e[1..0]" << QStringList{"e[1..0]"};
    QTest::newRow("filled from nothing") << 3 << QString() << QStringList{"i_2", "i_1", "i_0"};
}

void TstNameLists::inputNamesAreSplitNotExpanded()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    Machine m;
    // The count is preset to 7 so that the final check shows the setter replaced it.
    m.numin = 7;
    m.setInputNames(count, text);
    QCOMPARE(m.inputNames, names);
    // After a name setter the count and the list's length are equal.
    QCOMPARE(m.numin, int(names.size()));
}

void TstNameLists::outputNamesAreExpandedAndFilled_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("moore");
    // The range is expanded before the list is cut, so a count of 2 keeps the two highest indices.
    QTest::newRow("range") << 4 << "q[3..0]" << QStringList{"q[3]", "q[2]", "q[1]", "q[0]"}
                           << QStringList{"q[3]", "q[2]", "q[1]", "q[0]"};
    QTest::newRow("range cut") << 2 << "q[3..0]" << QStringList{"q[3]", "q[2]"}
                               << QStringList{"q[3]", "q[2]"};
    QTest::newRow("trimmed") << 2 << " on , off " << QStringList{"on", "off"}
                             << QStringList{"on", "off"};
    // Filler names differ by list: "o_" for outputs and "s_out" for Moore outputs, numbered
    // count-1-position, so positions 2 to 4 of 5 get 2, 1, 0.
    QTest::newRow("filled after names") << 5 << "a,b" << QStringList{"a", "b", "o_2", "o_1", "o_0"}
                                        << QStringList{"a", "b", "s_out2", "s_out1", "s_out0"};
    QTest::newRow("blank part keeps its place")
        << 3 << "q, ,r" << QStringList{"q", "", "r"} << QStringList{"q", "", "r"};
    QTest::newRow("empty part keeps its place, cut")
        << 2 << "a,,b" << QStringList{"a", ""} << QStringList{"a", ""};
    QTest::newRow("negative count keeps all")
        << -1 << "q[1..0],go" << QStringList{"q[1]", "q[0]", "go"}
        << QStringList{"q[1]", "q[0]", "go"};
    QTest::newRow("zero count empties") << 0 << "a,b" << QStringList{} << QStringList{};
}

void TstNameLists::outputNamesAreExpandedAndFilled()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, moore);
    Machine m;
    m.numout = 7;
    m.nummooreout = 7;
    m.setOutputNames(count, text);
    m.setMooreOutputNames(count, text);
    QCOMPARE(m.outputNames, outputs);
    QCOMPARE(m.mooreOutputNames, moore);
    QCOMPARE(m.numout, int(outputs.size()));
    QCOMPARE(m.nummooreout, int(moore.size()));
}

void TstNameLists::expandNameList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("single index") << "a[2..2]" << QStringList{"a[2]"};
    QTest::newRow("not a number") << "a[x..1]" << QStringList{"a[x..1]"};
    // Expansion needs base[hi..lo] with hi not below lo: text after the bracket is dropped, the
    // base is trimmed, and an upward, non-numeric or unclosed range stays one literal name.
    QTest::newRow("tail dropped") << "a[1..0]tail" << QStringList{"a[1]", "a[0]"};
    QTest::newRow("upward stays") << "led[0..3]" << QStringList{"led[0..3]"};
    QTest::newRow("base trimmed") << " led [1..0]" << QStringList{"led[1]", "led[0]"};
    QTest::newRow("negative") << "n[0..-1]" << QStringList{"n[0]", "n[-1]"};
    QTest::newRow("mixed") << "led[3..0],go,x[1],y[4..3]"
                           << QStringList{"led[3]", "led[2]", "led[1]", "led[0]",
                                          "go",     "x[1]",   "y[4]",   "y[3]"};
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("no closing bracket") << "a[1..0" << QStringList{"a[1..0"};
}

void TstNameLists::expandNameList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(Machine::expandNameList(text), names);
}

void TstNameLists::compressNameList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::newRow("example") << QStringList{"led[3]", "led[2]", "led[1]", "led[0]",
                                            "go",     "x[1]",   "y[4]",   "y[3]"}
                             << "led[3..0],go,x[1],y[4..3]";
    // A run needs the same base and each index one below the previous; a single indexed name, a
    // gap, an upward pair or a new base stays as separate names.
    QTest::newRow("single indexed") << QStringList{"a[1]", "b"} << "a[1],b";
    QTest::newRow("gap") << QStringList{"a[5]", "a[3]"} << "a[5],a[3]";
    QTest::newRow("upward") << QStringList{"a[0]", "a[1]"} << "a[0],a[1]";
    QTest::newRow("other base") << QStringList{"a[1]", "b[0]"} << "a[1],b[0]";
    // A repeat of the same indices starts a new run instead of merging.
    QTest::newRow("two runs") << QStringList{"a[1]", "a[0]", "a[1]", "a[0]"} << "a[1..0],a[1..0]";
    // An index with a leading zero is not treated as a number, so it never starts or joins a run.
    QTest::newRow("leading zero is no index") << QStringList{"a[01]", "a[0]"} << "a[01],a[0]";
    QTest::newRow("empty") << QStringList{} << QString();
}

void TstNameLists::compressNameList()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QCOMPARE(Machine::compressNameList(names), text);
}

void TstNameLists::compactTextReadsBack_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("e[3..0]") << QStringList{"e[3]", "e[2]", "e[1]", "e[0]"};
    QTest::newRow("negative run") << QStringList{"n[1]", "n[0]", "n[-1]"};
    QTest::newRow("mixed") << QStringList{"go", "x[7]", "x[6]", "stop", "y[2]"};
    QTest::newRow("blank names") << QStringList{"q", "", "r", ""};
    QTest::newRow("odd texts") << QStringList{"a[+1]", "a[0]", "b[]", "c[1]x"};
    // Reading trims a range's base, so a blank before the index must not
    // end up inside a range.
    QTest::newRow("blank before the index") << QStringList{"a [1]", "a [0]", "b\t[2]", "b\t[1]"};
}

void TstNameLists::compactTextReadsBack()
{
    QFETCH(QStringList, names);
    const QString text = Machine::compressNameList(names);
    // Compressing and then expanding must give back the same list, including blank names and texts
    // that only look like ranges.
    QCOMPARE(Machine::expandNameList(text), names);
}

void TstNameLists::hugeRangesStayOneName()
{
    const QStringList names =
        Machine::expandNameList(QStringLiteral("a[2147483647..-2147483648],b"));
    // A range spanning the whole int range stays one literal name, while 65536 names from
    // a[65535..0] are still produced.
    QCOMPARE(names, QStringList({"a[2147483647..-2147483648]", "b"}));
    QCOMPARE(Machine::expandNameList(QStringLiteral("a[65535..0]")).size(), 65536);
}

void TstNameLists::countSettersChangeOnlyTheCount()
{
    Machine m;
    GState* a =
        m.newState("A", QString(), 0, nullptr, 100, 100, 40, 1.0, QPen(), false, false, {}, {});
    const IOInfoBin in(1, QStringLiteral("ev"), 0);
    const IOInfoBin out(2, QString(), 0);
    a->addTransition(nullptr, a, new TransitionInfoBin(&in, &out), 0, 0, 0, 0, 0, 0, 0, 0,
                     QString(), true, false);
    m.setInputNames(2, QStringLiteral("a,b"));
    // The count setters change only the count: the input names stay "a,b" even with numin 5, and
    // existing transition conditions keep their text.
    m.setNumInputs(5);
    m.setNumOutputs(3);
    m.setNumMooreOutputs(4);
    QCOMPARE(m.numin, 5);
    QCOMPARE(m.numout, 3);
    QCOMPARE(m.nummooreout, 4);
    QCOMPARE(m.inputNames, QStringList({"a", "b"}));
    QCOMPARE(a->outgoing.first()->info->inputText(), QStringLiteral("ev"));
}

void TstNameLists::eventNamesSurviveAsTheirCompactText()
{
    Machine m;
    m.setInputNames(2, QStringLiteral("e[1],e[0]"));
    // The getter compresses the stored names, so "e[1],e[0]" comes back as "e[1..0]";
    // inputNamesText2 gives the same text here.
    QCOMPARE(m.inputNamesText(), QStringLiteral("e[1..0]"));
    QCOMPARE(m.inputNamesText2(7), QStringLiteral("e[1..0]"));
    Machine reread;
    // Reading that text back as input names yields one event, "e[1..0]", because input names are
    // not expanded.
    reread.setInputNames(-1, m.inputNamesText());
    QCOMPARE(reread.inputNames, QStringList({"e[1..0]"}));

    m.setOutputNames(3, QStringLiteral("q[2],q[1],q[0]"));
    QCOMPARE(m.outputNamesText(), QStringLiteral("q[2..0]"));
    // Output names are expanded on reading, so the compressed text gives back the same three
    // names.
    reread.setOutputNames(3, m.outputNamesText());
    QCOMPARE(reread.outputNames, m.outputNames);
    m.setMooreOutputNames(2, QStringLiteral("s[1..0]"));
    QCOMPARE(m.mooreOutputNamesText(), QStringLiteral("s[1..0]"));

    // A blank name keeps its place through the compact text: no later name
    // shifts and no filler name appears at the end.
    m.setOutputNames(3, QStringLiteral("q, ,r"));
    m.setMooreOutputNames(3, QStringLiteral("q, ,r"));
    QCOMPARE(m.outputNames, QStringList({"q", "", "r"}));
    QCOMPARE(m.outputNamesText(), QStringLiteral("q,,r"));
    QCOMPARE(m.mooreOutputNamesText(), QStringLiteral("q,,r"));
    reread.setOutputNames(3, m.outputNamesText());
    reread.setMooreOutputNames(3, m.mooreOutputNamesText());
    QCOMPARE(reread.outputNames, QStringList({"q", "", "r"}));
    QCOMPARE(reread.mooreOutputNames, QStringList({"q", "", "r"}));
}

void TstNameLists::actionFunctionNames()
{
    Machine m;
    // Each input name becomes "name();", the empty one included, followed by the function names of
    // the interface providers and then the users, taken as they are.
    m.setInputNames(3, QStringLiteral("go,,stop"));
    auto* slot = new Interface;
    slot->funName = QStringLiteral("provided");
    auto* signal = new Interface;
    signal->funName = QStringLiteral("used");
    m.interface->providers.append(slot);
    m.interface->users.append(signal);
    QCOMPARE(m.actionFunctionNames(), QStringList({"go();", "();", "stop();", "provided", "used"}));

    Machine none;
    QCOMPARE(none.actionFunctionNames(), QStringList());
}

void TstNameLists::asyncOutputNames()
{
    Machine m;
    m.setMooreOutputNames(2, QStringLiteral("on,off"));
    // Each Moore output name gets the "_async" prefix, joined by the given separator.
    QCOMPARE(m.asyncOutputNamesText(","), QStringLiteral("_asyncon,_asyncoff"));
    QCOMPARE(m.asyncOutputNamesText(";"), QStringLiteral("_asyncon;_asyncoff"));
}

QTEST_MAIN(TstNameLists)
#include "tst_namelists.moc"
