/*
 * Tests rewriteConfigValues, where each ConfigEdit holds a 1-based line, a 0-based character
 * column, the name expected there and its replacement. The rows check where edits land and when
 * the text is left alone.
 */
#include "analysis/configvalues.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<ConfigEdit>)

class TestConfigValues : public QObject
{
    Q_OBJECT

private slots:
    void rewriteReplacesOnlyWhereTheNameStands_data();
    void rewriteReplacesOnlyWhereTheNameStands();
};

void TestConfigValues::rewriteReplacesOnlyWhereTheNameStands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<ConfigEdit>>("edits");
    QTest::addColumn<QString>("result");

    // Both columns count in the original text: M_X at 11 and M_LONGER_Y at 27. The first edit adds
    // six characters, but that does not shift the second edit's column.
    const QString two = "enum M a = M_X; enum M b = M_LONGER_Y;\n";
    QTest::newRow("two on one line, growing left")
        << two << QList<ConfigEdit>{{1, 11, "M_X", "M_WIDER_X"}, {1, 27, "M_LONGER_Y", "M_Z"}}
        << "enum M a = M_WIDER_X; enum M b = M_Z;\n";
    QTest::newRow("two on one line, given right first")
        << two << QList<ConfigEdit>{{1, 27, "M_LONGER_Y", "M_Z"}, {1, 11, "M_X", "M_WIDER_X"}}
        << "enum M a = M_WIDER_X; enum M b = M_Z;\n";
    QTest::newRow("characters before") << QString::fromUtf8("/* °C */ enum M a = M_X;\n")
                                       << QList<ConfigEdit>{{1, 20, "M_X", "M_Y"}}
                                       << QString::fromUtf8("/* °C */ enum M a = M_Y;\n");
    // Changed by decision: a place that does not read the name is left alone.
    QTest::newRow("place not reading its name")
        << "enum M a = DEFAULT;\n"
        << QList<ConfigEdit>{{1, 11, "M_X", "M_Y"}} << "enum M a = DEFAULT;\n";
    QTest::newRow("no final line break")
        << "int x;\nenum M a = M_X;" << QList<ConfigEdit>{{2, 11, "M_X", "M_Y"}}
        << "int x;\nenum M a = M_Y;";
    QTest::newRow("line out of range")
        << "enum M a = M_X;" << QList<ConfigEdit>{{3, 11, "M_X", "M_Y"}} << "enum M a = M_X;";
}

void TestConfigValues::rewriteReplacesOnlyWhereTheNameStands()
{
    QFETCH(QString, text);
    QFETCH(QList<ConfigEdit>, edits);
    QFETCH(QString, result);
    QCOMPARE(rewriteConfigValues(text, edits), result);
}

QTEST_GUILESS_MAIN(TestConfigValues)
#include "tst_configvalues.moc"
