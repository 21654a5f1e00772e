/*
 * Checks how Options keeps its settings in three plain files, rc, mru and language, under the
 * configure folder of HOME, and how it reads hand-written or damaged ones back. init points HOME
 * at a fresh temporary folder before each test and cleanup restores it, so every test starts with
 * no files and leaves none behind. FakePages stands in for the dialog pages that applyDialog
 * copies from. The failure tests block a file name with a folder or cap the file size with a
 * resource limit, then check that the old file and the folder around it are unchanged.
 */
#include "files/folders.h"
#include "files/optionpages.h"
#include "files/options.h"
#include "files/serialsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

// Option pages as a user left them in the dialog.
class FakePages : public OptionPages
{
public:
    QString getLanguage() const override { return language; }
    bool tooltips() const override { return tips; }
    bool drawBox() const override { return box; }
    QString initialDescriptor() const override { return descriptor; }
    int connectionShow() const override { return show; }
    bool printHeader() const override { return header; }

    // These values all differ from the Options defaults checked in defaultsStayWithoutRcFile,
    // except the descriptor, so a test can tell which fields applyDialog took.
    QString language = QStringLiteral("German");
    bool tips = false;
    bool box = true;
    QString descriptor = QStringLiteral("init state");
    int show = 2;
    bool header = false;
};

} // namespace

// Every test gets a home folder of its own, so no settings file exists at the
// start and the real user's settings are never touched.
class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, once for every data row.
    void init();
    void cleanup();

    void defaultsStayWithoutRcFile();
    void rcFileHasFixedLayout_data();
    void rcFileHasFixedLayout();
    void rcRoundTripKeepsPairing_data();
    void rcRoundTripKeepsPairing();
    void rcReadsHandWrittenFiles_data();
    void rcReadsHandWrittenFiles();
    void rcWriteFailureLeavesWhatWasThere();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();

    void applyDialogTakesPagesAndWritesLanguage();
    void applyDialogKeepsPagesWhenLanguageCannotBeWritten();
    void readLanguageTakesFirstWord_data();
    void readLanguageTakesFirstWord();

    void mruRoundTrip();
    void mruReadStopsAtFirstEmptyLine_data();
    void mruReadStopsAtFirstEmptyLine();
    void mruMissingOrUnwritable();

private:
    // All three settings files the tests look at live in this folder inside the temporary home.
    QString configure() const { return m_home->path() + QStringLiteral("/corvane/configure"); }
    // Creates the parent folders first, so it can also plant a folder where a settings file would
    // go.
    static void writeFile(const QString& path, const QByteArray& data);
    static QByteArray readFile(const QString& path);

    // Owned here and reset in cleanup, which deletes the folder with whatever the test wrote.
    std::unique_ptr<QTemporaryDir> m_home;
    // The HOME value from before init, put back in cleanup.
    QByteArray m_oldHome;
};

void TestOptions::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_oldHome = qgetenv("HOME");
    // encodeName gives the path in the local file-name encoding, since environment values are
    // bytes.
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

void TestOptions::cleanup()
{
    qputenv("HOME", m_oldHome);
    m_home.reset();
}

void TestOptions::writeFile(const QString& path, const QByteArray& data)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

QByteArray TestOptions::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing or unreadable file yields this marker, which no expected content equals, so an
        // absent file never passes as an empty one.
        return QByteArray("<unreadable>");
    }
    return file.readAll();
}

void TestOptions::defaultsStayWithoutRcFile()
{
    Options options;
    SerialSettings serial;
    // Qt Test fails the test if this debug message never comes, so it also proves load reported
    // the missing file.
    QTest::ignoreMessage(QtDebugMsg, "options not loaded");
    QVERIFY(!options.load(serial));

    // With no rc file every field keeps its constructor value: tooltips and the header on, the box
    // off, no J-Link, colour or separators.
    QVERIFY(options.tooltips);
    QVERIFY(!options.drawBox);
    QCOMPARE(options.initialDescriptor, QStringLiteral("init state"));
    QVERIFY(options.printHeader);
    QCOMPARE(options.connectionShow, 0);
    QVERIFY(options.jlinkUrl.isEmpty());
    QVERIFY(options.jlinkSpeed.isEmpty());
    QVERIFY(options.jlinkPort.isEmpty());
    QVERIFY(options.jlinkFrequency.isEmpty());
    QVERIFY(!options.colour.isValid());
    QVERIFY(!options.commaSeparator);
    QVERIFY(!options.lineBreakSeparator);
    QVERIFY(serial.portName.isEmpty());
    QVERIFY(serial.baudRate.isEmpty());
}

void TestOptions::rcFileHasFixedLayout_data()
{
    // everything selects whether every field is set away from its default; expected is the whole
    // rc file, byte for byte.
    QTest::addColumn<bool>("everything");
    QTest::addColumn<QByteArray>("expected");

    // The translated default descriptor holds a blank; it goes out as one word.
    QTest::newRow("defaults") << false
                              << QByteArray("tooltips 1\n"
                                            "drawbox 0\n"
                                            "initial_descriptor init_state\n"
                                            "print_header 1\n"
                                            "connectionshow 0\n"
                                            "\n");
    // Empty J-Link and serial values leave no line at all, so the defaults row has five pairs and
    // this one eleven; a final empty line ends both.
    QTest::newRow("every setting") << true
                                   << QByteArray("tooltips 0\n"
                                                 "drawbox 1\n"
                                                 "initial_descriptor <none>\n"
                                                 "print_header 0\n"
                                                 "connectionshow 2\n"
                                                 "serial /dev/ttyUSB0\n"
                                                 "rate 115200\n"
                                                 "jlinkurl /opt/SEGGER/JLink?V7/JLinkGDBServer\n"
                                                 "jlinkspeed 4000\n"
                                                 "jlinkport 2331\n"
                                                 "jlinkfrequency 72000000\n"
                                                 "\n");
}

void TestOptions::rcFileHasFixedLayout()
{
    QFETCH(bool, everything);
    QFETCH(QByteArray, expected);

    Options options;
    SerialSettings serial;
    if (everything) {
        options.tooltips = false;
        options.drawBox = true;
        options.initialDescriptor = QStringLiteral("  ");
        options.printHeader = false;
        options.connectionShow = 2;
        options.jlinkUrl = QStringLiteral("/opt/SEGGER/JLink?V7/JLinkGDBServer");
        options.jlinkSpeed = QStringLiteral("4000");
        options.jlinkPort = QStringLiteral("2331");
        options.jlinkFrequency = QStringLiteral("72000000");
        // Set, but absent from the expected file: rc does not carry this path.
        options.arduinoPath = QStringLiteral("/usr/bin/arduino");
        serial.portName = QStringLiteral("/dev/ttyUSB0");
        serial.baudRate = QStringLiteral("115200");
    }
    QVERIFY(options.save(serial));
    QCOMPARE(readFile(configure() + QStringLiteral("/rc")), expected);
}

void TestOptions::rcRoundTripKeepsPairing_data()
{
    // Each row gives the two texts written and what load must return for them.
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QString>("jlinkUrl");
    QTest::addColumn<QString>("descriptorRead");
    QTest::addColumn<QString>("jlinkUrlRead");

    QTest::newRow("single words") << QStringLiteral("start") << QStringLiteral("/usr/bin/JLinkGDB")
                                  << QStringLiteral("start") << QStringLiteral("/usr/bin/JLinkGDB");
    // The default's blank goes out as "_" and comes back as the default, so
    // a restart does not change the initial label.
    QTest::newRow("the default, with a blank")
        << QStringLiteral("init state") << QStringLiteral("/opt/SEGGER/JLink V7/JLinkGDBServer")
        << QStringLiteral("init state") << QStringLiteral("/opt/SEGGER/JLink?V7/JLinkGDBServer");
    // Only the default gets its blank back; any other descriptor keeps the underscore after a
    // round trip.
    QTest::newRow("blanks") << QStringLiteral("wait state") << QString()
                            << QStringLiteral("wait_state") << QString();
    // Outer white space is cut and each inner blank, tab or line break becomes one character: two
    // blanks give "__" in the descriptor, and a blank or tab in the J-Link path gives '?'.
    QTest::newRow("padding, tabs and line breaks")
        << QStringLiteral(" \tfirst  state\n") << QStringLiteral("a\tb")
        << QStringLiteral("first__state") << QStringLiteral("a?b");
    // An empty descriptor must come back empty, not as the default.
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
    // Non-ASCII text survives; only its blank turns into "_".
    QTest::newRow("non-ASCII") << QStringLiteral("Anfangszustand \u00e4") << QString()
                               << QStringLiteral("Anfangszustand_\u00e4") << QString();
}

// Each later key must still meet its own value after the descriptor and the
// J-Link path, whatever they held.
void TestOptions::rcRoundTripKeepsPairing()
{
    QFETCH(QString, descriptor);
    QFETCH(QString, jlinkUrl);
    QFETCH(QString, descriptorRead);
    QFETCH(QString, jlinkUrlRead);

    Options written;
    // The serial and J-Link values come after the descriptor in the file, so these checks catch a
    // value that spills into the next pair.
    SerialSettings serialWritten{QStringLiteral("/dev/ttyACM1"), QStringLiteral("57600")};
    written.tooltips = false;
    written.drawBox = true;
    written.initialDescriptor = descriptor;
    written.printHeader = false;
    written.connectionShow = 1;
    written.jlinkUrl = jlinkUrl;
    written.jlinkSpeed = QStringLiteral("auto");
    written.jlinkPort = QStringLiteral("2331");
    written.jlinkFrequency = QStringLiteral("8000000");
    QVERIFY(written.save(serialWritten));

    Options read;
    SerialSettings serialRead;
    QVERIFY(read.load(serialRead));
    QCOMPARE(read.tooltips, false);
    QCOMPARE(read.drawBox, true);
    QCOMPARE(read.initialDescriptor, descriptorRead);
    QCOMPARE(read.printHeader, false);
    QCOMPARE(read.connectionShow, 1);
    QCOMPARE(read.jlinkUrl, jlinkUrlRead);
    QCOMPARE(read.jlinkSpeed, QStringLiteral("auto"));
    QCOMPARE(read.jlinkPort, QStringLiteral("2331"));
    QCOMPARE(read.jlinkFrequency, QStringLiteral("8000000"));
    QCOMPARE(serialRead.portName, QStringLiteral("/dev/ttyACM1"));
    QCOMPARE(serialRead.baudRate, QStringLiteral("57600"));
}

void TestOptions::rcReadsHandWrittenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("tooltips");
    QTest::addColumn<bool>("printHeader");
    QTest::addColumn<int>("connectionShow");
    QTest::addColumn<QString>("descriptor");

    // The constructor's descriptor, which every row that sets none expects.
    const QString standard = QStringLiteral("init state");
    // A repeated key takes its last value.
    QTest::newRow("later pair wins")
        << QByteArray("tooltips 0\ntooltips 1\n") << true << true << 0 << standard;
    // The last line is read even without its line break.
    QTest::newRow("no final line break")
        << QByteArray("tooltips 0\nconnectionshow 2") << false << true << 2 << standard;
    // A value that is not a number reads as 0: print_header turns false and connectionshow stays
    // 0.
    QTest::newRow("not a number") << QByteArray("print_header abc\nconnectionshow x\n") << true
                                  << false << 0 << standard;
    // Although it comes first in the file, start_descriptor's "old" wins over initial_descriptor,
    // so pairs are not applied in file order.
    QTest::newRow("start_descriptor sorts after initial_descriptor")
        << QByteArray("start_descriptor old\ninitial_descriptor new\n") << true << true << 0
        << QStringLiteral("old");
    QTest::newRow("<none> is empty")
        << QByteArray("initial_descriptor <none>\n") << true << true << 0 << QString();
    // An unknown key is skipped, and a key with no value leaves its field at the default.
    QTest::newRow("unknown key and a key without value")
        << QByteArray("colour red\nconnectionshow 1\ntooltips") << true << true << 1 << standard;
    // Leading blanks, a tab between key and value, CR and empty lines are all tolerated.
    QTest::newRow("CRLF and extra blanks")
        << QByteArray("  tooltips\t0\r\n\r\nprint_header   0\r\n") << false << false << 0
        << standard;
    // An empty file still loads successfully, unlike a missing one, and leaves every default.
    QTest::newRow("empty file") << QByteArray() << true << true << 0 << standard;
}

void TestOptions::rcReadsHandWrittenFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, tooltips);
    QFETCH(bool, printHeader);
    QFETCH(int, connectionShow);
    QFETCH(QString, descriptor);

    writeFile(configure() + QStringLiteral("/rc"), content);
    Options options;
    SerialSettings serial;
    QVERIFY(options.load(serial));
    QCOMPARE(options.tooltips, tooltips);
    QCOMPARE(options.printHeader, printHeader);
    QCOMPARE(options.connectionShow, connectionShow);
    QCOMPARE(options.initialDescriptor, descriptor);
}

// Tests run as root, so a folder in the way of the file name makes the write
// fail: whatever stands there stays as it was.
void TestOptions::rcWriteFailureLeavesWhatWasThere()
{
    // A folder named rc with a file inside takes the place of the rc file.
    writeFile(configure() + QStringLiteral("/rc/inside"), "untouched");
    Options options;
    SerialSettings serial;
    QTest::ignoreMessage(QtDebugMsg, "options not saved");
    QVERIFY(!options.save(serial));
    QCOMPARE(readFile(configure() + QStringLiteral("/rc/inside")), QByteArray("untouched"));
    // Nothing else appears next to it, so a failed save leaves no partial file behind.
    QCOMPARE(QDir(configure()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("rc")});
}

void TestOptions::failedWriteKeepsOldFile_data()
{
    // Each row names the file under test and the debug message its failed write must print.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("rc") << QStringLiteral("rc") << QByteArray("options not saved");
    QTest::newRow("mru") << QStringLiteral("mru") << QByteArray("mru files not saved");
    QTest::newRow("language") << QStringLiteral("language")
                              << QByteArray("language could not be saved");
}

// A file-size limit makes the write itself fail part way, even for root: the
// previous file must come through byte for byte.
void TestOptions::failedWriteKeepsOldFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, message);

    const QString path = configure() + QLatin1Char('/') + fileName;
    // Written before the limit is set; at six bytes it is under the 16-byte cap.
    const QByteArray old("old 1\n");
    writeFile(path, old);

    Options options;
    SerialSettings serial;
    FakePages pages;
    // A 200-byte language and twenty paths of 37 characters each are far past the 16-byte cap, as
    // is the default rc content.
    pages.language = QString(200, QLatin1Char('x'));
    const QStringList paths(20, QStringLiteral("/a/long/enough/path/to/a/project.zarn"));

    rlimit saved{};
    // Kept so the limit can be put back afterwards.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process; ignoring it
    // makes the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, to 16 bytes, so setrlimit can raise it again without privilege.
    small.rlim_cur = 16;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);

    QTest::ignoreMessage(QtDebugMsg, message.constData());
    bool written = false;
    if (fileName == QLatin1String("rc")) {
        written = options.save(serial);
    } else if (fileName == QLatin1String("mru")) {
        written = Options::saveMru(paths);
    } else {
        // applyDialog writes the language file itself and gives back no result.
        options.applyDialog(pages);
    }

    // Limit and handler are restored before any check, since a failing check returns from the test
    // and would leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QCOMPARE(readFile(path), old);
    // Only the original file is left, with no partial copy beside it.
    QCOMPARE(QDir(configure()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
}

void TestOptions::applyDialogTakesPagesAndWritesLanguage()
{
    Options options;
    FakePages pages;
    // Two blanks, which become two underscores when taken from the page.
    pages.descriptor = QStringLiteral("go  on");
    int menuRefreshes = 0;
    // The callback is counted to show that applyDialog calls it exactly once.
    options.applyDialog(pages, [&menuRefreshes] { ++menuRefreshes; });

    QCOMPARE(menuRefreshes, 1);
    // The language goes out as one line ending in a line break.
    QCOMPARE(readFile(configure() + QStringLiteral("/language")), QByteArray("German\n"));
    QCOMPARE(options.tooltips, false);
    QCOMPARE(options.drawBox, true);
    QCOMPARE(options.initialDescriptor, QStringLiteral("go__on"));
    QCOMPARE(options.connectionShow, 2);
    QCOMPARE(options.printHeader, false);

    SerialSettings serial;
    QVERIFY(options.save(serial));
    // The descriptor is saved with its underscores, directly before print_header.
    QVERIFY(readFile(configure() + QStringLiteral("/rc"))
                .contains("\ninitial_descriptor go__on\nprint_header 0\n"));
    QCOMPARE(Options::readLanguage(), QStringLiteral("German"));

    // OK on an untouched field keeps its text, blanks and all.
    Options untouched;
    FakePages same;
    untouched.applyDialog(same);
    QCOMPARE(untouched.initialDescriptor, QStringLiteral("init state"));
}

void TestOptions::applyDialogKeepsPagesWhenLanguageCannotBeWritten()
{
    // A folder named language blocks the language file.
    writeFile(configure() + QStringLiteral("/language/inside"), "untouched");
    Options options;
    FakePages pages;
    int menuRefreshes = 0;
    QTest::ignoreMessage(QtDebugMsg, "language could not be saved");
    options.applyDialog(pages, [&menuRefreshes] { ++menuRefreshes; });

    // Even with the language write failing, the callback runs and every page value is taken.
    QCOMPARE(menuRefreshes, 1);
    QCOMPARE(options.tooltips, false);
    QCOMPARE(options.drawBox, true);
    QCOMPARE(options.initialDescriptor, QStringLiteral("init state"));
    QCOMPARE(options.connectionShow, 2);
    QCOMPARE(options.printHeader, false);
    // The blocking folder and its file are left alone.
    QCOMPARE(readFile(configure() + QStringLiteral("/language/inside")), QByteArray("untouched"));
}

void TestOptions::readLanguageTakesFirstWord_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("language");

    QTest::newRow("one line") << true << QByteArray("German\n") << QStringLiteral("German");
    // Only the first blank-separated word counts: leading white space is skipped and later words
    // and lines are ignored.
    QTest::newRow("blanks and a second word")
        << true << QByteArray("  \t French  German\nEnglish") << QStringLiteral("French");
    // An empty file gives an empty but non-null string; a missing file gives a null one.
    QTest::newRow("empty file") << true << QByteArray() << QStringLiteral("");
    QTest::newRow("no file") << false << QByteArray() << QString();
}

void TestOptions::readLanguageTakesFirstWord()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(QString, language);

    if (present) {
        writeFile(configure() + QStringLiteral("/language"), content);
    } else {
        QTest::ignoreMessage(QtDebugMsg, "language file could not be opened.");
    }
    const QString read = Options::readLanguage();
    QCOMPARE(read, language);
    // QString compares null and empty as equal, so this line checks that difference on its own.
    QCOMPARE(read.isNull(), language.isNull());
}

void TestOptions::mruRoundTrip()
{
    // One path has a blank and one a non-ASCII letter; the mru file keeps blanks and stores UTF-8,
    // one path per line.
    const QStringList paths{QStringLiteral("/home/user/my boards/blinky.zarn"),
                            QStringLiteral("/home/user/\u00fcbung/motor.zarn"),
                            QStringLiteral("/srv/a.zarn")};
    QVERIFY(Options::saveMru(paths));
    QCOMPARE(readFile(configure() + QStringLiteral("/mru")),
             QStringLiteral("/home/user/my boards/blinky.zarn\n/home/user/\u00fcbung/motor.zarn\n"
                            "/srv/a.zarn\n")
                 .toUtf8());

    // Seeded with a stale entry so the check shows that loadMru replaces the list rather than
    // appending to it.
    QStringList read{QStringLiteral("stale entry")};
    QVERIFY(Options::loadMru(read));
    QCOMPARE(read, paths);

    // An empty list still saves, and reads back as empty.
    QVERIFY(Options::saveMru({}));
    QVERIFY(Options::loadMru(read));
    QVERIFY(read.isEmpty());
}

void TestOptions::mruReadStopsAtFirstEmptyLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("paths");

    // Reading ends at the first empty line, so /c.zarn is dropped.
    QTest::newRow("third line empty")
        << QByteArray("/a.zarn\n/b.zarn\n\n/c.zarn\n")
        << QStringList{QStringLiteral("/a.zarn"), QStringLiteral("/b.zarn")};
    // A line of blanks ends the list just like an empty one.
    QTest::newRow("blank line counts as empty")
        << QByteArray("/a.zarn\n   \n/c.zarn\n") << QStringList{QStringLiteral("/a.zarn")};
    // Each line is trimmed of blanks, tabs and CR, and the last one is kept without its line
    // break.
    QTest::newRow("padding and no final line break")
        << QByteArray("  /a.zarn \r\n\t/b.zarn")
        << QStringList{QStringLiteral("/a.zarn"), QStringLiteral("/b.zarn")};
    // An empty file loads successfully as an empty list.
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestOptions::mruReadStopsAtFirstEmptyLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, paths);

    writeFile(configure() + QStringLiteral("/mru"), content);
    QStringList read;
    QVERIFY(Options::loadMru(read));
    QCOMPARE(read, paths);
}

void TestOptions::mruMissingOrUnwritable()
{
    QStringList read{QStringLiteral("stale entry")};
    QTest::ignoreMessage(QtDebugMsg, "mru files not opened");
    // With no mru file load fails, yet it still clears the stale entry.
    QVERIFY(!Options::loadMru(read));
    QVERIFY(read.isEmpty());

    // A folder named mru blocks the save, which must fail and leave the folder's file alone.
    writeFile(configure() + QStringLiteral("/mru/inside"), "untouched");
    QTest::ignoreMessage(QtDebugMsg, "mru files not saved");
    QVERIFY(!Options::saveMru({QStringLiteral("/a.zarn")}));
    QCOMPARE(readFile(configure() + QStringLiteral("/mru/inside")), QByteArray("untouched"));
}

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
