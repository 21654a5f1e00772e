/*
 * Tests the folder helpers from files/folders.h: settings-file paths under the home folder's
 * corvane/configure, the corvane/build folder, guarded recursive removal, recursive copying,
 * C-string escaping, identifier conversion, and lookups of the language folder and program files.
 * Before each test, init points HOME at a fresh temporary folder and makes a second temporary
 * folder that stands for a place outside home. After each test, cleanup restores HOME and the
 * working folder and then deletes both. The helpers makeTree and listTree build a fixed tree and
 * turn any tree into sorted "relative path=contents" strings. Tests compare these lists before and
 * after an operation to show that nothing else changed.
 */
#include "files/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <unistd.h>

// Every test gets a home folder of its own, so the settings and build folders
// start absent and nothing outside the temporary folders is touched.
class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settingsPathsLieInConfigure_data();
    void settingsPathsLieInConfigure();
    void settingsPathFallsBackToFoldersThatExist();
    void buildFolderIsCreatedOnceAndKept();

    void removeFolderRemovesWholeTree();
    void removeFolderRemovesLinksButNotTheirTargets();
    void removeFolderKeepsReadOnlyFile();
    void removeFolderRefuses_data();
    void removeFolderRefuses();

    void copyFolderCopiesTree();
    void copyFolderOverwritesOnlyWhenAsked();
    void copyFolderRefusesLoops();

    void escapeCStringEscapes_data();
    void escapeCStringEscapes();
    void identifiers_data();
    void identifiers();

    void languageFolderFallsBackToWorkingFolder();
    void programFilesAreFoundBesideTheProgram();
    void unusedHelpersMakeTheirFolders();

private:
    // Every path the tests expect is built from this, so it follows the HOME value set in init.
    QString home() const { return m_home->path(); }
    QString build() const { return home() + QStringLiteral("/corvane/build"); }
    static void writeFile(const QString& path, const QByteArray& data);
    static void makeTree(const QString& root);
    static QStringList listTree(const QString& root);

    // Owned per test; resetting the pointer in cleanup deletes the folder with everything below
    // it.
    std::unique_ptr<QTemporaryDir> m_home;
    // Stands for a folder outside home: a link target, a copy source, or a working folder.
    std::unique_ptr<QTemporaryDir> m_outside;
    // HOME as it was before init, put back in cleanup.
    QByteArray m_oldHome;
    QString m_oldCurrent;
};

void TestFolders::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_outside = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    QVERIFY(m_outside->isValid());
    m_oldHome = qgetenv("HOME");
    m_oldCurrent = QDir::currentPath();
    // QFile::encodeName gives the path in the local 8-bit encoding that environment variables use.
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

void TestFolders::cleanup()
{
    // The working folder goes back first, because some tests move into m_outside, which is deleted
    // two lines below.
    QDir::setCurrent(m_oldCurrent);
    qputenv("HOME", m_oldHome);
    m_home.reset();
    m_outside.reset();
}

void TestFolders::writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A failing QVERIFY here returns only from this helper; the calling test goes on but is
    // already marked failed.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // QFile::write returns the byte count written, so a short write fails here rather than later
    // as a wrong tree listing.
    QCOMPARE(file.write(data), data.size());
}

// Three levels with hidden entries and a file on every level.
void TestFolders::makeTree(const QString& root)
{
    // mkpath also creates the intermediate folders a and a/b, and on the next line .hidden.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/a/b/c")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/.hidden/d")));
    writeFile(root + QStringLiteral("/top.txt"), "top");
    writeFile(root + QStringLiteral("/.dot"), "dot");
    writeFile(root + QStringLiteral("/a/one.txt"), "one");
    writeFile(root + QStringLiteral("/a/b/two.txt"), "two");
    writeFile(root + QStringLiteral("/a/b/c/three.txt"), "three");
    writeFile(root + QStringLiteral("/.hidden/d/four.txt"), "four");
}

// Relative paths and contents of everything below root, sorted.
QStringList TestFolders::listTree(const QString& root)
{
    QStringList result;
    // Hidden brings in dot-entries such as .dot and .hidden. Without FollowSymlinks the iterator
    // lists links but does not descend into them, so targets outside the tree are not listed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString entry = QDir(root).relativeFilePath(path);
        // Only plain files get "=contents", for example "a/one.txt=one"; folders and links appear
        // as bare paths, so a link to a file is never read through.
        if (it.fileInfo().isFile() && !it.fileInfo().isSymLink()) {
            QFile file(path);
            // A file that cannot be opened is still listed, only without its contents.
            if (file.open(QIODevice::ReadOnly)) {
                entry += QLatin1Char('=') + QString::fromUtf8(file.readAll());
            }
        }
        result.append(entry);
    }
    // Sorting makes the snapshot independent of the order in which the file system returns
    // entries.
    result.sort();
    return result;
}

void TestFolders::settingsPathsLieInConfigure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("language") << QStringLiteral("language");
    QTest::newRow("rc") << QStringLiteral("rc");
    QTest::newRow("mru") << QStringLiteral("mru");
}

void TestFolders::settingsPathsLieInConfigure()
{
    QFETCH(QString, fileName);
    // Chooses one of three free functions by row name; any name other than language or rc goes to
    // mruFilePath.
    const std::function<QString()> pathOf = fileName == QLatin1String("language") ? languageFilePath
                                            : fileName == QLatin1String("rc")     ? optionsFilePath
                                                                                  : mruFilePath;
    // For the row "rc" this is HOME/corvane/configure/rc.
    const QString expected = home() + QStringLiteral("/corvane/configure/") + fileName;
    QCOMPARE(pathOf(), expected);
    // The call creates the folders on the way but not the file itself.
    QVERIFY(QFileInfo(home() + QStringLiteral("/corvane/configure")).isDir());
    QVERIFY(!QFileInfo::exists(expected));
    // The second call finds the folders in place.
    QCOMPARE(pathOf(), expected);
}

// Files named like the two folders stand in their way, the same as a home
// folder in which nothing can be created.
void TestFolders::settingsPathFallsBackToFoldersThatExist()
{
    // With a file named corvane in home, the corvane folder cannot be made.
    writeFile(home() + QStringLiteral("/corvane"), "in the way");
    writeFile(home() + QStringLiteral("/configure"), "in the way");
    // ignoreMessage makes the test fail if the message does not appear, so both debug lines are
    // required. The second one shows a further attempt at home/configure, which the file written
    // above also blocks. The path then ends directly in home.
    QTest::ignoreMessage(QtDebugMsg, "corvane not created");
    QTest::ignoreMessage(QtDebugMsg, "configure not created");
    QCOMPARE(optionsFilePath(), home() + QStringLiteral("/rc"));
}

void TestFolders::buildFolderIsCreatedOnceAndKept()
{
    const QDir first = buildFolder();
    QCOMPARE(first.absolutePath(), build());
    QVERIFY(first.exists());
    // A marker file shows whether the next buildFolder call keeps what is already in the folder.
    writeFile(build() + QStringLiteral("/keep.txt"), "kept");

    const QDir second = buildFolder();
    QCOMPARE(second.absolutePath(), build());
    QVERIFY(QFileInfo::exists(build() + QStringLiteral("/keep.txt")));
}

void TestFolders::removeFolderRemovesWholeTree()
{
    // The build folder is made through the helper because removeFolder only removes below it (see
    // removeFolderRefuses).
    buildFolder();
    const QString project = build() + QStringLiteral("/project");
    makeTree(project);
    const QString empty = build() + QStringLiteral("/empty");
    QVERIFY(QDir().mkpath(empty));
    const QString sibling = build() + QStringLiteral("/sibling");
    makeTree(sibling);
    // The sibling's snapshot shows that removal stays inside the named folder.
    const QStringList siblingBefore = listTree(sibling);

    QVERIFY(removeFolder(project));
    QVERIFY(!QFileInfo::exists(project));
    QVERIFY(removeFolder(empty));
    QVERIFY(!QFileInfo::exists(empty));

    // Removing a child leaves the build folder itself in place.
    QVERIFY(QFileInfo(build()).isDir());
    QCOMPARE(listTree(sibling), siblingBefore);
}

void TestFolders::removeFolderRemovesLinksButNotTheirTargets()
{
    buildFolder();
    const QString outside = m_outside->path();
    makeTree(outside);
    const QStringList outsideBefore = listTree(outside);

    const QString project = build() + QStringLiteral("/project");
    QVERIFY(QDir().mkpath(project + QStringLiteral("/sub")));
    writeFile(project + QStringLiteral("/sub/own.txt"), "own");
    // Four links: to a whole folder outside, to a folder two levels down, to a file, and to a
    // target that does not exist.
    QVERIFY(QFile::link(outside, project + QStringLiteral("/folderlink")));
    QVERIFY(QFile::link(outside + QStringLiteral("/a"), project + QStringLiteral("/sub/deeplink")));
    QVERIFY(
        QFile::link(outside + QStringLiteral("/top.txt"), project + QStringLiteral("/filelink")));
    QVERIFY(QFile::link(outside + QStringLiteral("/missing"), project + QStringLiteral("/broken")));

    QVERIFY(removeFolder(project));
    QVERIFY(!QFileInfo::exists(project));
    // QFileInfo::exists follows links, so a broken link looks absent to it; isSymLink looks at the
    // link itself.
    QVERIFY(!QFileInfo(project + QStringLiteral("/broken")).isSymLink());
    // Removing the links must leave every target outside unchanged.
    QCOMPARE(listTree(outside), outsideBefore);
}

void TestFolders::removeFolderKeepsReadOnlyFile()
{
    // For root, write-permission checks do not hold, so a file with only owner-read permission
    // would not stay.
    if (geteuid() == 0) {
        QSKIP("root may delete a read-only file; this case shows only for a normal user");
    }
    buildFolder();
    const QString project = build() + QStringLiteral("/project");
    makeTree(project);
    const QString locked = project + QStringLiteral("/a/b/locked.txt");
    writeFile(locked, "locked");
    // With only owner-read set the file is not writable, and removeFolder is expected to leave it
    // and return false.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));

    // Removal goes on past the locked file. The deeper folder c is gone, while a/b stays because
    // it still holds the locked file.
    QVERIFY(!removeFolder(project));
    QVERIFY(QFileInfo::exists(locked));
    QVERIFY(QFileInfo(project + QStringLiteral("/a/b")).isDir());
    QVERIFY(!QFileInfo::exists(project + QStringLiteral("/a/b/c")));
    // Every other file is gone. Any entry that still has contents must be the locked one, and
    // folders that remain appear only as bare paths.
    for (const QString& entry : listTree(project)) {
        QVERIFY2(!entry.contains(QLatin1Char('=')) || entry.startsWith(QLatin1String("a/b/locked")),
                 qPrintable(entry));
    }
}

void TestFolders::removeFolderRefuses_data()
{
    // Paths are relative to the home folder; "@outside" stands for a folder
    // outside the home folder.
    QTest::addColumn<QString>("path");
    QTest::newRow("folder outside") << QStringLiteral("@outside");
    QTest::newRow("build folder itself") << QStringLiteral("corvane/build");
    QTest::newRow("settings folder") << QStringLiteral("corvane/configure");
    // After the .. steps are resolved, this names corvane/configure.
    QTest::newRow("climbing out with ..")
        << QStringLiteral("corvane/build/project/../../configure");
    QTest::newRow("link to a folder outside") << QStringLiteral("corvane/build/outlink");
    QTest::newRow("below a link to outside") << QStringLiteral("corvane/build/outlink/a");
    // The link's target lies inside the build folder, but the link itself is refused and the
    // project it points at survives (checked by homeBefore).
    QTest::newRow("link to a folder inside") << QStringLiteral("corvane/build/inlink");
    QTest::newRow("no such folder") << QStringLiteral("corvane/build/missing");
    QTest::newRow("a file") << QStringLiteral("corvane/build/file.txt");
    // An empty QString is passed on as it is and is not joined to the home path (see below).
    QTest::newRow("empty path") << QString();
}

void TestFolders::removeFolderRefuses()
{
    QFETCH(QString, path);
    buildFolder();
    makeTree(m_outside->path());
    // The settings folder gets a tree so that wrongly removing it would show in the home snapshot.
    makeTree(home() + QStringLiteral("/corvane/configure"));
    makeTree(build() + QStringLiteral("/project"));
    writeFile(build() + QStringLiteral("/file.txt"), "file");
    QVERIFY(QFile::link(m_outside->path(), build() + QStringLiteral("/outlink")));
    QVERIFY(QFile::link(build() + QStringLiteral("/project"), build() + QStringLiteral("/inlink")));
    const QStringList outsideBefore = listTree(m_outside->path());
    // The home snapshot covers build and configure. Links are not followed, so what lies behind
    // outlink is guarded by the outside snapshot instead.
    const QStringList homeBefore = listTree(home());

    if (path == QLatin1String("@outside")) {
        path = m_outside->path();
    } else if (!path.isEmpty()) {
        // For example, "corvane/build/file.txt" becomes HOME/corvane/build/file.txt.
        path = home() + QLatin1Char('/') + path;
    }
    QVERIFY(!removeFolder(path));
    QCOMPARE(listTree(m_outside->path()), outsideBefore);
    QCOMPARE(listTree(home()), homeBefore);
}

void TestFolders::copyFolderCopiesTree()
{
    const QString source = m_outside->path() + QStringLiteral("/source");
    makeTree(source);
    const QString target = m_outside->path() + QStringLiteral("/target");
    // The target does not exist beforehand; copyFolder has to create it, hidden entries included.
    QVERIFY(copyFolder(source, target, false));
    QCOMPARE(listTree(target), listTree(source));
}

void TestFolders::copyFolderOverwritesOnlyWhenAsked()
{
    const QString source = m_outside->path() + QStringLiteral("/source");
    makeTree(source);
    const QString target = m_outside->path() + QStringLiteral("/target");
    QVERIFY(QDir().mkpath(target));
    // A file that is already in the target stands in the copy's way.
    writeFile(target + QStringLiteral("/top.txt"), "old");

    // Without overwrite, the clash makes the copy fail and the old contents stay.
    QVERIFY(!copyFolder(source, target, false));
    QVERIFY(listTree(target).contains(QStringLiteral("top.txt=old")));

    // With overwrite the same call succeeds and the target matches the source entry for entry.
    QVERIFY(copyFolder(source, target, true));
    QCOMPARE(listTree(target), listTree(source));
}

void TestFolders::copyFolderRefusesLoops()
{
    const QString source = m_outside->path() + QStringLiteral("/source");
    makeTree(source);

    // Copying into a folder inside the source is refused before anything is copied. An a/inside/a
    // entry would show that recursion had started.
    QVERIFY(!copyFolder(source, source + QStringLiteral("/a/inside"), false));
    QVERIFY(!QFileInfo::exists(source + QStringLiteral("/a/inside/a")));

    // A link back up the tree is not followed.
    QVERIFY(QFile::link(source, source + QStringLiteral("/a/up")));
    const QString target = m_outside->path() + QStringLiteral("/target");
    // With this link in the source, the copy reports failure and does not recreate a/up in the
    // target.
    QVERIFY(!copyFolder(source, target, false));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/a/up")));
}

void TestFolders::escapeCStringEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("abc") << QStringLiteral("abc");
    // Each backslash is doubled and each quote gets a backslash in front: a\b"c becomes a\\b\"c.
    QTest::newRow("backslash and quote")
        << QStringLiteral("a\\b\"c") << QStringLiteral("a\\\\b\\\"c");
    // An input that already reads as an escaped quote gets no special treatment: its backslash is
    // doubled and its quote escaped, giving four characters.
    QTest::newRow("escaped quote stays escaped")
        << QStringLiteral("\\\"") << QStringLiteral("\\\\\\\"");
    QTest::newRow("empty") << QString() << QString();
}

void TestFolders::escapeCStringEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(escapeCString(text), expected);
}

void TestFolders::identifiers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("upper");
    // Blanks at the ends are dropped, and each inner blank becomes one underscore, so two blanks
    // give two underscores.
    QTest::newRow("words") << QStringLiteral("  motor speed ") << QStringLiteral("motor_speed")
                           << QStringLiteral("MOTOR_SPEED");
    QTest::newRow("two blanks") << QStringLiteral("a  b") << QStringLiteral("a__b")
                                << QStringLiteral("A__B");
    // Tabs and line breaks count as blanks, both at the ends and inside.
    QTest::newRow("tab and line break")
        << QStringLiteral("\ta\tb\nc\n") << QStringLiteral("a_b_c") << QStringLiteral("A_B_C");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QString() << QString();
}

void TestFolders::identifiers()
{
    QFETCH(QString, text);
    QFETCH(QString, identifier);
    QFETCH(QString, upper);

    // Both functions change their argument in place and return it, so the input is copied afresh
    // before each call and both results are checked.
    QString changed = text;
    QCOMPARE(toIdentifier(changed), identifier);
    QCOMPARE(changed, identifier);
    changed = text;
    QCOMPARE(toUpperIdentifier(changed), upper);
    QCOMPARE(changed, upper);
}

void TestFolders::languageFolderFallsBackToWorkingFolder()
{
    const QString work = m_outside->path();
    QVERIFY(QDir::setCurrent(work));
    // Without a po folder in the working folder, languageFolder logs this and returns the working
    // folder.
    QTest::ignoreMessage(QtDebugMsg, "Not find the languange folder");
    // canonicalPath resolves links in the temporary path, and the result is compared in that form.
    QCOMPARE(languageFolder().absolutePath(), QDir(work).canonicalPath());

    QVERIFY(QDir().mkdir(work + QStringLiteral("/po")));
    // Once po exists in the working folder, it is returned instead.
    QCOMPARE(languageFolder().absolutePath(), QDir(work).canonicalPath() + QStringLiteral("/po"));
}

// Started with a folder named, the program still finds its translations,
// manual and libraries: beside itself or one folder up (the build tree
// keeps the program in src/), whatever the working folder.
void TestFolders::programFilesAreFoundBesideTheProgram()
{
    // The process id in the name keeps this probe from clashing with other runs that create
    // folders beside the same program.
    const QString name =
        QStringLiteral("programfile-probe-%1").arg(QCoreApplication::applicationPid());
    const QString work = m_outside->path();
    QVERIFY(QDir::setCurrent(work));
    QVERIFY(QDir().mkpath(work + QLatin1Char('/') + name));
    // With no folder of that name beside the program or one level up, programFile returns the path
    // in the working folder.
    QCOMPARE(programFile(name), QDir(work).absoluteFilePath(name));

    const QDir program(QCoreApplication::applicationDirPath());
    // The program's folder is tried first, then its parent. Each candidate is created, checked and
    // removed again, so the next pass finds only its own.
    for (const QString& folder :
         {program.absolutePath(),
          QDir::cleanPath(program.absoluteFilePath(QStringLiteral("..")))}) {
        const QString beside = folder + QLatin1Char('/') + name;
        QVERIFY(QDir().mkpath(beside + QStringLiteral("/libs")));
        QCOMPARE(programFile(name), beside);
        // A path below the name resolves against the same folder.
        QCOMPARE(programFile(name + QStringLiteral("/libs")), beside + QStringLiteral("/libs"));
        QVERIFY(QDir(beside).removeRecursively());
    }
    // With both candidates removed, the lookup falls back to the working folder again.
    QCOMPARE(programFile(name), QDir(work).absoluteFilePath(name));
}

void TestFolders::unusedHelpersMakeTheirFolders()
{
    QVERIFY(QDir::setCurrent(m_outside->path()));
    // tools/build is made relative to the working folder, which is m_outside here.
    makeToolsBuildFolder();
    QVERIFY(QFileInfo(m_outside->path() + QStringLiteral("/tools/build")).isDir());

    // The folder is under the home folder set in init and exists after the call.
    const QDir old = oldSettingsFolder();
    QCOMPARE(old.absolutePath(), home() + QStringLiteral("/Application Data/plom"));
    QVERIFY(old.exists());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, which applicationDirPath and applicationPid in
// programFilesAreFoundBesideTheProgram need.
QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
