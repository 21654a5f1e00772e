// The J-Link GDB server's command line and the checks on its settings.
#include "gdb/servercommandline.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is run by QtTest as one test, and a slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class TestServerCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void deviceFromLinkScript_data();
    void deviceFromLinkScript();
    void ports_data();
    void ports();
    void argumentsAndStoredPath();
    void storedPathsReadBack_data();
    void storedPathsReadBack();
    void programsTheServerCanBe();
};

void TestServerCommandLine::deviceFromLinkScript_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("device");
    // The rows expect the part before the underscore, less its last two characters, so
    // "STM32F103C8Tx" gives "STM32F103C8".
    QTest::newRow("f103") << "STM32F103C8Tx_FLASH.ld"
                          << "STM32F103C8";
    QTest::newRow("f407") << "STM32F407VGTx_FLASH.ld"
                          << "STM32F407VG";
    // With no underscore, the whole name loses two characters: "STM32F103.ld" (12 characters)
    // gives the first 10, "STM32F103.".
    QTest::newRow("no underscore") << "STM32F103.ld"
                                   << "STM32F103.";
    QTest::newRow("two characters") << "ab_FLASH.ld"
                                    << "";
    // A part one character long is kept whole rather than emptied, unlike the two-character case
    // above.
    QTest::newRow("one character") << "a_FLASH.ld"
                                   << "a";
}

void TestServerCommandLine::deviceFromLinkScript()
{
    QFETCH(QString, file);
    QFETCH(QString, device);
    QCOMPARE(ServerCommandLine::device(file), device);
}

// Valid ports run from 1 to 65534, since arguments() also passes port + 1 as the trace port.
void TestServerCommandLine::ports_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("valid");
    QTest::newRow("default") << "2331" << true;
    QTest::newRow("one") << "1" << true;
    QTest::newRow("highest") << "65534" << true;
    // The trace port above would wrap to 0.
    QTest::newRow("65535") << "65535" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "23 1" << false;
    // ASCII digits and nothing around them.
    QTest::newRow("plus sign") << "+2331" << false;
    QTest::newRow("blank before") << " 2331" << false;
    QTest::newRow("blank after") << "2331 " << false;
    QTest::newRow("line feed after") << "2331\n" << false;
    QTest::newRow("minus") << "-1" << false;
    QTest::newRow("other digits") << QString::fromUtf8("\u0662\u0663\u0663\u0661") << false;
    QTest::newRow("beyond an int") << "99999999999999999999" << false;
    // Leading zeros are accepted as long as the text is only ASCII digits.
    QTest::newRow("leading zero") << "02331" << true;
}

void TestServerCommandLine::ports()
{
    QFETCH(QString, port);
    QFETCH(bool, valid);
    QCOMPARE(ServerCommandLine::portValid(port), valid);
}

void TestServerCommandLine::argumentsAndStoredPath()
{
    // The trace port follows the given port: 2331 yields -swoport 2332.
    QCOMPARE(
        ServerCommandLine::arguments("/opt/JLinkGDBServer", "STM32F100RB", "4000", "2331"),
        QStringList({"/opt/JLinkGDBServer", "-device", "STM32F100RB", "-endian", "little", "-if",
                     "SWD", "-speed", "4000", "-port", "2331", "-swoport", "2332", "-singlerun"}));
    // A stored setting holds '?' where the path has a blank, and programFromSetting turns it back
    // into a blank.
    const QString stored = QStringLiteral("C:/Program?Files/SEGGER/JLinkGDBServer.exe");
    const QString program = ServerCommandLine::programFromSetting(stored);
    QCOMPARE(program, QStringLiteral("C:/Program Files/SEGGER/JLinkGDBServer.exe"));
    QCOMPARE(ServerCommandLine::settingFromProgram(program), stored);
}

void TestServerCommandLine::storedPathsReadBack_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("setting");
    // Settings escape a real '?' as %3F and a real '%' as %25, so the '?' that stands for a blank
    // is never confused with one.
    QTest::newRow("blank") << "/opt/a b/JLinkGDBServer"
                           << "/opt/a?b/JLinkGDBServer";
    QTest::newRow("question mark kept") << "/opt/what?/JLinkGDBServer"
                                        << "/opt/what%3F/JLinkGDBServer";
    QTest::newRow("blank and question mark") << "/opt/a b?/JLinkGDBServer"
                                             << "/opt/a?b%3F/JLinkGDBServer";
    // Each '%' is escaped first, so "x%3F" becomes "x%253F" and decodes back to the literal text
    // "x%3F", not to "x?".
    QTest::newRow("percent") << "/opt/100%/x%3F/JLinkGDBServer"
                             << "/opt/100%25/x%253F/JLinkGDBServer";
}

// What is stored reads back as the same path, whatever the path holds.
void TestServerCommandLine::storedPathsReadBack()
{
    QFETCH(QString, program);
    QFETCH(QString, setting);
    QCOMPARE(ServerCommandLine::settingFromProgram(program), setting);
    QCOMPARE(ServerCommandLine::programFromSetting(setting), program);
}

void TestServerCommandLine::programsTheServerCanBe()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Creates an empty file under the temporary directory and optionally sets the owner's execute
    // bit, returning an empty string if the file cannot be opened.
    const auto make = [&](const QString& name, bool executable) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    };
    QVERIFY(QDir(dir.path()).mkpath("sub dir"));
    const QString server = make("sub dir/JLinkGDBServerCLExe", true);
    const QString plain = make("JLinkGDBServer", false);
    const QString other = make("gdb", true);
    // The link points at the executable server from a second name in the top directory.
    QVERIFY(QFile::link(server, dir.filePath("JLinkGDBServerLink")));

    // An empty refusal means the program is accepted: the name here is JLinkGDBServerCLExe and the
    // file is executable.
    QCOMPARE(ServerCommandLine::programRefusal(server), QString());
    // A file without execute permission is refused the same way as a path with no file at all.
    QCOMPARE(ServerCommandLine::programRefusal(plain),
             QStringLiteral("No program at %1.").arg(plain));
    QCOMPARE(ServerCommandLine::programRefusal(other),
             QStringLiteral("%1 is not a J-Link GDB server.").arg(other));
    const QString missing = dir.filePath("JLinkGDBServer.exe");
    QCOMPARE(ServerCommandLine::programRefusal(missing),
             QStringLiteral("No program at %1.").arg(missing));
    // The search finds the server inside "sub dir", and the list holds it alone, without the link,
    // the non-executable file or gdb.
    QCOMPARE(ServerCommandLine::search(dir.path()), QStringList{server});
    // Searching a directory that does not exist gives an empty list.
    QVERIFY(ServerCommandLine::search(dir.filePath("none")).isEmpty());
}

// The test runs without a GUI, and the .moc include builds the meta-object code that Q_OBJECT
// needs for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestServerCommandLine)
#include "tst_servercommandline.moc"
