/*
 * Tests MainControl's recent-file list, its default language, its platform query and its
 * build-folder purge, each through a fresh control built with the shell test services. The
 * recent-file tests set the public list directly, or load it from the mru file under the home
 * folder. Each then calls one method and compares the list. The platform test puts an executable
 * script where the control looks for its bundled Python, then waits on the control's run state.
 * The purge test dates entries with utimensat, checks which ones survive under the build folder,
 * and then removes that folder.
 */
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace {

// Makes count distinct paths, /p/0.zarn, /p/1.zarn and so on, in that order, so
// numbered(12).mid(0, 9) is the first nine of them.
QStringList numbered(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list.append(QStringLiteral("/p/%1.zarn").arg(i));
    }
    return list;
}

// An empty name gives the build folder itself, with a trailing slash, as the purge test uses when
// it cleans up.
QString buildPath(const QString& name)
{
    return QDir::homePath() + QStringLiteral("/corvane/build/") + name;
}

void writeFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Sets the entry's own read and modification times, never a link's target.
void setTimes(const QString& path, const QDateTime& read, const QDateTime& modified)
{
    // The first entry is the access time and the second the modification time; nanoseconds are
    // zero, so only whole seconds are set.
    const timespec times[2] = {{static_cast<time_t>(read.toSecsSinceEpoch()), 0},
                               {static_cast<time_t>(modified.toSecsSinceEpoch()), 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
             0);
}

} // namespace

class TestMainControl : public QObject
{
    Q_OBJECT

private slots:
    void addRecentFileMovesToTheFrontAndKeepsTen_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");
        // A listed path moves to the front without being duplicated, and the other entries keep
        // their order.
        QTest::newRow("listed moves")
            << QStringList{"A", "B", "C"} << "B" << QStringList{"B", "A", "C"};
        QTest::newRow("new on empty") << QStringList{} << "A" << QStringList{"A"};
        // A new path on a full list of ten pushes out the last entry, /p/9.zarn, so the list stays
        // at ten.
        QTest::newRow("new on ten")
            << numbered(10) << "D" << (QStringList{"D"} + numbered(10).mid(0, 9));
        // A list already longer than ten is cut to ten on the next addition: D plus the first
        // nine.
        QTest::newRow("new on twelve")
            << numbered(12) << "D" << (QStringList{"D"} + numbered(12).mid(0, 9));
        QTest::newRow("Unicode path")
            << QStringList{"/p/a.zarn"} << QStringLiteral("/p/Проект.zarn")
            << QStringList{QStringLiteral("/p/Проект.zarn"), "/p/a.zarn"};
    }

    void addRecentFileMovesToTheFrontAndKeepsTen()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        MainControl control(QStringLiteral("English"), shellTestServices());
        control.recentFiles = before;
        control.addRecentFile(path);
        QCOMPARE(control.recentFiles, after);
    }

    void listReadFromTheFileIsCutAtTheFirstAddition()
    {
        QFile mru(QDir::homePath() + QStringLiteral("/corvane/configure/mru"));
        QVERIFY(QDir().mkpath(QFileInfo(mru).absolutePath()));
        QVERIFY(mru.open(QIODevice::WriteOnly));
        // The trailing newline must not become an empty thirteenth entry, as the comparison after
        // the window is made shows.
        mru.write(numbered(12).join(QLatin1Char('\n')).toUtf8() + "\n");
        mru.close();

        MainControl control(QStringLiteral("English"), shellTestServices());
        // The file has been read once newWindow returns, and all twelve entries are kept as read;
        // only the next addition cuts them to ten.
        std::unique_ptr<MainWindow> window(control.newWindow());
        QCOMPARE(control.recentFiles, numbered(12));
        control.addRecentFile(QStringLiteral("D"));
        QCOMPARE(control.recentFiles, QStringList{"D"} + numbered(12).mid(0, 9));
        // Removing the file keeps later tests from starting with this list.
        QVERIFY(mru.remove());
    }

    void removeRecentFile_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Every occurrence of the path is removed, not just the first.
        QTest::newRow("listed twice") << QStringList{"A", "X", "B", "X"} << QStringList{"A", "B"};
        QTest::newRow("not listed") << QStringList{"A", "B"} << QStringList{"A", "B"};
        // The comparison is case-sensitive: removing X leaves x.
        QTest::newRow("case counts") << QStringList{"x", "A"} << QStringList{"x", "A"};
    }

    void removeRecentFile()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        MainControl control(QStringLiteral("English"), shellTestServices());
        control.recentFiles = before;
        control.removeRecentFile(QStringLiteral("X"));
        QCOMPARE(control.recentFiles, after);
    }

    void emptyLanguageBecomesEnglish()
    {
        // An empty language name becomes English, both in the control and in the windows it makes.
        MainControl control(QString(), shellTestServices());
        QCOMPARE(control.interfaceLanguage, QStringLiteral("English"));
        std::unique_ptr<MainWindow> window(control.newWindow());
        QCOMPARE(window->interfaceLanguage(), QStringLiteral("English"));
    }

    void platformListTakesTheNamesOfTheReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");

        // The element 5 has no name field yet still yields an entry, an empty string, so the list
        // follows the reply's array element for element.
        QTest::newRow("list") << QByteArray("[{\"name\":\"ststm32\"},{\"name\":\"atmelavr\"},5]")
                              << QStringList{"ststm32", "atmelavr", ""};
        // A reply that is not JSON gives an empty list, and that list still replaces the old one.
        QTest::newRow("not json") << QByteArray("not json") << QStringList();
        // The reply closes the quoted printf argument, so the script prints a valid list and then
        // exits with status 1; the expected empty list shows that a failed run discards the
        // output.
        QTest::newRow("failed run")
            << QByteArray("[{\"name\":\"x\"}]'; exit 1; echo '") << QStringList();
    }

    void platformListTakesTheNamesOfTheReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        QTemporaryDir work;
        QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("tools/Python27"))));
        // The bundled Python answers with the reply whatever it is asked, and
        // counts its starts.
        const QString python = work.filePath(QStringLiteral("tools/Python27/python"));
        const QString starts = work.filePath(QStringLiteral("starts"));
        QFile script(python);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The 0.3 second sleep keeps the first run alive long enough for the second updatePlatform
        // call to find it running.
        script.write("#!/bin/sh\necho >> '" + starts.toUtf8() + "'\nsleep 0.3\nprintf '%s' '" +
                     reply + "'\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        MainControl control(QStringLiteral("English"), shellTestServices());
        control.platforms = QStringList{"old"};
        control.tools = ToolPaths(work.filePath(QStringLiteral("tools")), QString());
        control.updatePlatform();
        // A second query while the first runs is not started.
        control.updatePlatform();
        // Polls for up to five seconds until the control reports that no run is in progress.
        QTRY_VERIFY_WITH_TIMEOUT(!control.platformListRun(), 5000);
        QCOMPARE(control.platforms, names);
        QFile counted(starts);
        QVERIFY(counted.open(QIODevice::ReadOnly));
        // A single newline shows that the script started exactly once.
        QCOMPARE(counted.readAll(), QByteArray("\n"));
    }

    void purgeDeletesOnlyStaleFolders()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // Twenty-five and twenty-three hours back put the two dates on either side of the purge's
        // cut-off.
        const QDateTime old = now.addSecs(-25 * 3600);
        const QDateTime recent = now.addSecs(-23 * 3600);
        QTemporaryDir outside;
        writeFile(outside.filePath(QStringLiteral("precious.txt")));

        const QStringList folders = {"stale", "recent", "read-old-written-new"};
        for (const QString& name : folders) {
            QVERIFY(QDir().mkpath(buildPath(name) + "/inner"));
            writeFile(buildPath(name) + "/inner/file.txt");
        }
        // A plain file with old dates checks that only folders are purged.
        writeFile(buildPath("old-file.txt"));
        QVERIFY(QFile::link(outside.path(), buildPath("link")));
        // The dates are set after all the writes, because creating entries inside a folder changes
        // its modification time.
        setTimes(buildPath("stale"), old, old);
        setTimes(buildPath("recent"), recent, recent);
        // An old access time with a recent modification time must not make a folder stale.
        setTimes(buildPath("read-old-written-new"), old, recent);
        setTimes(buildPath("old-file.txt"), old, old);
        setTimes(buildPath("link"), old, old);
        // The link's target is dated old as well, so only not following the link can keep
        // precious.txt.
        setTimes(outside.path(), old, old);

        MainControl::purgeBuildFolder(now);

        QVERIFY(!QFileInfo::exists(buildPath("stale")));
        QVERIFY(QFileInfo::exists(buildPath("recent") + "/inner/file.txt"));
        QVERIFY(QFileInfo::exists(buildPath("read-old-written-new") + "/inner/file.txt"));
        QVERIFY(QFileInfo::exists(buildPath("old-file.txt")));
        QVERIFY(QFileInfo(buildPath("link")).isSymLink());
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("precious.txt"))));

        // Removes the whole build folder so that later tests start without these entries.
        QDir(buildPath(QString())).removeRecursively();
    }
};

QTEST_MAIN(TestMainControl)
#include "tst_maincontrol.moc"
