// The Arduino tools command on a temporary installation: the program chosen through the
// host, our kernel objects added by the real avr-ar to copies of the C library under the
// home folder, the installed archives untouched, and a failing row that does not stop the
// next. Objects and an archiver planted in the folder the program runs in are never used.
#include "files/options.h"
#include "firmware/arduinotools.h"
#include "firmware/toolkit.h"
#include "firmware/toolkitforboard.h"
#include "recordingboardhost.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Answers the program question as a user would, and keeps the window's settings.
class ChoosingHost : public RecordingBoardHost
{
public:
    // Records the offered names joined by commas, then the start folder, then the title, so one
    // QStringList comparison checks all three; returns the preset answer, and the default empty
    // answer is what the cancelled-choice test uses.
    QString chooseProgram(const QStringList& names, const QString& folder,
                          const QString& title) override
    {
        asked << names.join(QLatin1Char(',')) << folder << title;
        return answer;
    }
    // Hands out the host's own Options, so a test can preset arduinoPath and check afterwards that
    // it was kept.
    Options* options() override { return &settings; }

    QString answer;
    QStringList asked;
    Options settings;
};

// SHA-256 of the file's bytes, or an empty array when the file cannot be opened.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// The members of an archive as avr-ar lists them.
QStringList members(const QString& archive)
{
    // avr-ar is found through the test's PATH; "t" lists the member names, one per line.
    QProcess process;
    process.start(QStringLiteral("avr-ar"), {"t", archive});
    // Waits up to 30 s; on timeout the process is killed and given 5 s to exit, and the empty
    // result makes every later contains() check fail.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    // Empty pieces are dropped, so the trailing newline adds no blank member.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The bytes of one member of an archive.
QByteArray member(const QString& archive, const QString& name)
{
    QProcess process;
    // "p" prints the named member's bytes to standard output, compared byte for byte with the
    // program's object.
    process.start(QStringLiteral("avr-ar"), {"p", archive, name});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return process.readAllStandardOutput();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // "<missing>" lets a comparison tell an absent file from an empty one; the own-archiver marker
    // check expects it when the wrapper never ran.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only if the open, the full write and adding the owner execute bit all succeed.
bool writeScript(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QString systemArchive(const QString& arch)
{
    QProcess process;
    // Asks avr-gcc which libc.a it links for this architecture; trimmed() drops the trailing
    // newline so the path can be opened.
    process.start(QStringLiteral("avr-gcc"), {"-mmcu=" + arch, "-print-file-name=libc.a"});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}
} // namespace

class TestArduinoTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsOnCopies_data();
    void rowsOnCopies();
    void commandChoosesTheProgram();
    void cancelledChoiceDoesNothing();

private:
    // Path of a file in the program's own resource folder inside the current temporary tree.
    QString own(const QString& name) const
    {
        return m_dir->filePath(QStringLiteral("program/resource/") + name);
    }

    // Replaced in each init(), so every test function starts from a fresh tree and the previous
    // one is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    // Working folder before init() changed it, restored by cleanup().
    QString m_savedFolder;
};

void TestArduinoTools::initTestCase()
{
#ifndef CORVANE_AVR_RESOURCE
    // A skip in initTestCase skips every test function of the class.
    QSKIP("the AVR kernel objects were not built (no avr-gcc)");
#else
    if (QStandardPaths::findExecutable(QStringLiteral("avr-ar")).isEmpty()) {
        QSKIP("avr-ar is not installed");
    }
#endif
}

// Builds the tree: ide is the installation with an empty arduino program file, work is where the
// program runs, program/tools and program/resource are the program's own folders, and home
// receives the archive copies.
void TestArduinoTools::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("ide/hardware/arduino/avr")));
    QVERIFY(root.mkpath(QStringLiteral("work/resource")));
    QVERIFY(root.mkpath(QStringLiteral("program/tools")));
    QVERIFY(root.mkpath(QStringLiteral("program/resource")));
    QVERIFY(root.mkpath(QStringLiteral("home")));
    m_program = m_dir->filePath(QStringLiteral("ide/arduino"));
    QFile program(m_program);
    QVERIFY(program.open(QIODevice::WriteOnly));
#ifdef CORVANE_AVR_RESOURCE
    // The names pair with architectures in the checks: 644pa with avr5, 128rfa1 with avr51, 2560
    // with avr6.
    for (const char* name : {"task.644pa.o", "task.128rfa1.o", "task.2560.o"}) {
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_AVR_RESOURCE "/") + name, own(name)));
        // A downloaded folder's look-alikes, where the program is started.
        QFile planted(m_dir->filePath(QStringLiteral("work/resource/") + name));
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("planted object\n");
    }
#endif
    // Any run of this planted avr-ar appends "planted" to the marker in the tree's root, which
    // cleanup() turns into a failure.
    QVERIFY(writeScript(m_dir->filePath(QStringLiteral("work/resource/avr-ar")),
                        "#!/bin/sh\necho planted >> \"" +
                            m_dir->filePath(QStringLiteral("marker")).toUtf8() + "\"\nexit 0\n"));
    m_savedFolder = QDir::currentPath();
    // The program runs with work as its folder, so a lookup relative to it would meet the planted
    // files.
    QVERIFY(QDir::setCurrent(m_dir->filePath(QStringLiteral("work"))));
}

void TestArduinoTools::cleanup()
{
    // Restored before the check, because a failing QVERIFY2 returns at once and would leave the
    // process in the temporary folder.
    QDir::setCurrent(m_savedFolder);
    // The marker's contents are the failure message.
    QVERIFY2(!QFileInfo::exists(m_dir->filePath(QStringLiteral("marker"))),
             readAll(m_dir->filePath(QStringLiteral("marker"))).constData());
}

void TestArduinoTools::rowsOnCopies_data()
{
    // installedArchive puts a copy of the compiler's avr5 libc.a in the installation's tools tree;
    // missingObject deletes one of the program's objects; kitArchiverFails makes the
    // installation's avr-ar exit 1 and adds a wrapper as the program's own.
    QTest::addColumn<bool>("installedArchive");
    QTest::addColumn<QString>("missingObject");
    QTest::addColumn<bool>("kitArchiverFails");

    QTest::newRow("kit compiler's libc") << false << QString() << false;
    QTest::newRow("installation's libc") << true << QString() << false;
    QTest::newRow("avr51 fails, avr6 runs") << false << "task.128rfa1.o" << false;
    QTest::newRow("kit archiver fails: the program's own") << false << QString() << true;
}

void TestArduinoTools::rowsOnCopies()
{
    QFETCH(bool, installedArchive);
    QFETCH(QString, missingObject);
    QFETCH(bool, kitArchiverFails);

    QString installed;
    if (installedArchive) {
        const QString folder =
            m_dir->filePath(QStringLiteral("ide/hardware/tools/avr/avr/lib/avr5"));
        QVERIFY(QDir().mkpath(folder));
        installed = folder + QLatin1String("/libc.a");
        // The copy is taken from the compiler's archive, so its hash must still equal
        // before["avr5"] at the end.
        QVERIFY(QFile::copy(systemArchive(QStringLiteral("avr5")), installed));
    }
    if (!missingObject.isEmpty()) {
        // Removing task.128rfa1.o makes only the avr51 row fail.
        QVERIFY(QFile::remove(own(missingObject)));
    }
    const QString ownMarker = m_dir->filePath(QStringLiteral("own-archiver"));
    if (kitArchiverFails) {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("ide/hardware/tools/avr/bin"))));
        QVERIFY(writeScript(m_dir->filePath(QStringLiteral("ide/hardware/tools/avr/bin/avr-ar")),
                            "#!/bin/sh\nexit 1\n"));
        // The wrapper notes each run in ownMarker, then execs the avr-ar found on PATH, so the
        // archives still come out right.
        QVERIFY(writeScript(own(QStringLiteral("avr-ar")), "#!/bin/sh\necho run >> \"" +
                                                               ownMarker.toUtf8() +
                                                               "\"\nexec avr-ar \"$@\"\n"));
    }
    // Hashes of the compiler's own archives taken before the command, for the untouched check at
    // the end.
    QMap<QString, QByteArray> before;
    for (const char* arch : {"avr5", "avr51", "avr6"}) {
        before.insert(arch, hashOf(systemArchive(QString::fromLatin1(arch))));
    }

    ChoosingHost host;
    host.tools =
        ToolPaths(m_dir->filePath(QStringLiteral("program/tools")), qEnvironmentVariable("PATH"));
    ArduinoTools tools(&host);
    tools.homeFolder = m_dir->filePath(QStringLiteral("home"));
    // True only when every row succeeded, which in these rows means no object was removed.
    QCOMPARE(tools.updateArchives(m_program), missingObject.isEmpty());
    // Three "run" lines: the program's own archiver was used once for each of the three
    // architectures.
    QCOMPARE(readAll(ownMarker),
             kitArchiverFails ? QByteArray("run\nrun\nrun\n") : QByteArray("<missing>"));
    // The arduino toolkit's root is the installation folder holding the program.
    QCOMPARE(toolkitForBoard(QStringLiteral("arduino"))->rootPath(),
             m_dir->filePath(QStringLiteral("ide")));

    // Copies live under home/corvane/avr/<architecture>/libc.a.
    const QString copies = tools.homeFolder + QLatin1String("/corvane/avr/");
    QVERIFY(members(copies + "avr5/libc.a").contains(QStringLiteral("task.644pa.o")));
    QVERIFY(members(copies + "avr6/libc.a").contains(QStringLiteral("task.2560.o")));
    // In the failing row avr51 lacks its object while avr5 and avr6 still gained theirs.
    QCOMPARE(members(copies + "avr51/libc.a").contains(QStringLiteral("task.128rfa1.o")),
             missingObject.isEmpty());
    // The objects added are the program's own.
    QCOMPARE(member(copies + "avr5/libc.a", QStringLiteral("task.644pa.o")),
             readAll(own(QStringLiteral("task.644pa.o"))));
    if (missingObject.isEmpty()) {
        // Nothing is logged when every add succeeds; otherwise there is exactly one red line
        // naming the missing object and the avr51 archive.
        QCOMPARE(host.lines, QStringList());
    } else {
        QCOMPARE(host.lines.size(), 1);
        QVERIFY2(host.lines.first().startsWith(QLatin1String("red: Cannot add ")) &&
                     host.lines.first().contains(missingObject) &&
                     host.lines.first().contains(QLatin1String("avr51/libc.a")),
                 qPrintable(host.lines.first()));
    }
    // The installed archives are never written.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Path and hash are looked up again, so a rewritten archive would show up as a changed
        // hash.
        QCOMPARE(hashOf(systemArchive(it.key())), it.value());
    }
    if (installedArchive) {
        QCOMPARE(hashOf(installed), before.value("avr5"));
    }
}

void TestArduinoTools::commandChoosesTheProgram()
{
    ChoosingHost host;
    host.settings.arduinoPath = m_program;
    // The user picks the same program that the settings already name.
    host.answer = m_program;
    host.tools =
        ToolPaths(m_dir->filePath(QStringLiteral("program/tools")), qEnvironmentVariable("PATH"));
    ArduinoTools tools(&host);
    tools.homeFolder = m_dir->filePath(QStringLiteral("home"));
    tools.arduinoUrl();
    // The folder of the program the settings name is where the choice starts.
    QCOMPARE(host.asked,
             (QStringList{"arduino_debug,arduino", m_dir->filePath("ide"), "select arduino path"}));
    QCOMPARE(host.settings.arduinoPath, m_program);
    // An avr6 copy under home shows that the choice went on to update the archives.
    QVERIFY(QFileInfo::exists(tools.homeFolder + "/corvane/avr/avr6/libc.a"));
}

void TestArduinoTools::cancelledChoiceDoesNothing()
{
    ChoosingHost host;
    // A program that does not exist makes the choice start in the current folder (work); the empty
    // answer cancels it.
    host.settings.arduinoPath = QStringLiteral("/nonexistent/arduino");
    ArduinoTools tools(&host);
    tools.homeFolder = m_dir->filePath(QStringLiteral("home"));
    tools.arduinoUrl();
    QCOMPARE(host.asked.value(1), QDir::currentPath());
    QCOMPARE(host.settings.arduinoPath, QStringLiteral("/nonexistent/arduino"));
    // Cancelling leaves the settings alone and creates no copies folder.
    QVERIFY(!QFileInfo::exists(tools.homeFolder + "/corvane"));
}

QTEST_GUILESS_MAIN(TestArduinoTools)
#include "tst_arduinotools.moc"
