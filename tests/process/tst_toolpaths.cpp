/*
 * Tests how tool locations are found. make, and the folder holding arm-none-eabi-gcc, are taken
 * first from the tools folder given to ToolPaths when the files there are executable, and
 * otherwise from the search path string given as the second argument. Each row builds files under
 * a temporary root and compares against paths under that root; an empty expectation means an empty
 * QString. The explicit setters replace whatever was found.
 */
#include "process/toolpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void writeTool(const QString& path, bool executable)
{
    // The parent folders are created first, so a nested tool path can be written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // A file without the execute bit models an own tool that must be skipped.
    if (executable) {
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
}
} // namespace

class TestToolPaths : public QObject
{
    Q_OBJECT

private slots:
    void ownToolsFirstThenSearchPath_data();
    void ownToolsFirstThenSearchPath();
    void overridesWin();
};

void TestToolPaths::ownToolsFirstThenSearchPath_data()
{
    QTest::addColumn<bool>("ownTools");
    QTest::addColumn<bool>("ownExecutable");
    QTest::addColumn<bool>("onPath");
    QTest::addColumn<QString>("expectedMake");
    QTest::addColumn<QString>("expectedArm");

    // Expected paths are relative to the temporary root. The arm folder is the bin folder holding
    // the compiler, which sits under a version folder.
    QTest::newRow("own tools") << true << true << true << "tools/make/make"
                               << "tools/4.9/bin";
    QTest::newRow("own tools not executable") << true << false << true << "sys/make"
                                              << "sys";
    QTest::newRow("none of our own") << false << false << true << "sys/make"
                                     << "sys";
    // When a tool is found nowhere, both lookups return an empty string.
    QTest::newRow("nowhere") << false << false << false << ""
                             << "";
}

void TestToolPaths::ownToolsFirstThenSearchPath()
{
    QFETCH(bool, ownTools);
    QFETCH(bool, ownExecutable);
    QFETCH(bool, onPath);
    QFETCH(QString, expectedMake);
    QFETCH(QString, expectedArm);

    QTemporaryDir root;
    const QString base = root.path() + QLatin1Char('/');
    if (ownTools) {
        writeTool(base + "tools/make/make", ownExecutable);
        writeTool(base + "tools/4.9/bin/arm-none-eabi-gcc", ownExecutable);
    }
    if (onPath) {
        writeTool(base + "sys/make", true);
        writeTool(base + "sys/arm-none-eabi-gcc", true);
    }
    // A relative element never counts: it would be whatever folder make runs in.
    const ToolPaths paths(base + "tools", "rel:" + base + "sys");
    QCOMPARE(paths.make(), expectedMake.isEmpty() ? QString() : base + expectedMake);
    QCOMPARE(paths.armFolder(), expectedArm.isEmpty() ? QString() : base + expectedArm);
}

void TestToolPaths::overridesWin()
{
    // The given tools folder does not exist and the search path is empty, so only the setters can
    // supply values.
    ToolPaths paths(QStringLiteral("/nowhere/tools"), QString());
    paths.setMake(QStringLiteral("/x/make"));
    paths.setArmFolder(QStringLiteral("/x/bin"));
    QCOMPARE(paths.make(), QStringLiteral("/x/make"));
    QCOMPARE(paths.armFolder(), QStringLiteral("/x/bin"));
}

QTEST_GUILESS_MAIN(TestToolPaths)
#include "tst_toolpaths.moc"
