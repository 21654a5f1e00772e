// The generator family as objects on disk: which platform gets which generator, work
// folders that come and go with their generators and projects, platform folders copied in,
// and what generate() answers when it cannot do its work.
#include "codegen/codegencmd.h"
#include "codegen/createcodegen.h"
#include "codegen/parttext.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "othergentest.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace othergentest;

namespace {
// Work folders of the generators are made directly below this folder, one per generator.
QString buildPath()
{
    return QDir::homePath() + QStringLiteral("/corvane/build");
}

// Entries of the build folder, hidden ones included, unsorted; only compared with empty or
// one-entry lists, so order does not matter.
QStringList buildEntries()
{
    return QDir(buildPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Makes the parent folders first; true only when the file opened and every byte was written.
bool makeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An absent file reads as "<missing>" so comparisons show it.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

// Each private slot is one test; init() empties the home folder's corvane tree before every one.
class TestCodeGenFamily : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void factoryServesByPrefix_data();
    void factoryServesByPrefix();
    void deletingProjectDeletesGeneratorAndWorkFolder();
    void eachGeneratorHasItsOwnFolder();
    void destructionRemovesReadOnlyCopiesAndLinksButNotTheirTargets();
    void setPlatformDir_data();
    void setPlatformDir();
    void commandGeneratorAnswers();
    void commandGeneratorRenumbersSharedCodes();
    void notifyChangedEmptiesProjectWorkFolderName();
    void generateRefusesProjectWithoutLiveTask();
    void generateWithoutWorkFolderWritesNowhere();
    void generateReportsUnwritableFileAndWritesTheRest();
    void generateRenumbersBoxesAndRemovesStaleSources();
};

void TestCodeGenFamily::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
}

void TestCodeGenFamily::init()
{
    QDir(QDir::homePath() + QStringLiteral("/corvane")).removeRecursively();
}

// An empty className means the factory must return null for that platform.
void TestCodeGenFamily::factoryServesByPrefix_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("className");

    // Any name starting with "stm32" gets the command generator, and matching is case-sensitive,
    // so "STM32F407" and "Arduino" are refused.
    QTest::newRow("stm32f407") << "stm32f407"
                               << "CodeGenCmd";
    QTest::newRow("stm32") << "stm32"
                           << "CodeGenCmd";
    QTest::newRow("case-sensitive") << "STM32F407" << QString();
    QTest::newRow("arduino") << "arduino"
                             << "CodeGenArduino";
    QTest::newRow("arduino:uno") << "arduino:uno"
                                 << "CodeGenArduino";
    QTest::newRow("Arduino") << "Arduino" << QString();
    // The names of the other generators, and the empty string, are not platforms.
    QTest::newRow("makefile") << "makefile" << QString();
    QTest::newRow("command") << "command" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestCodeGenFamily::factoryServesByPrefix()
{
    QFETCH(QString, platform);
    QFETCH(QString, className);

    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    // Parented to the project, so the project's deletion frees it.
    CodeGen* generator = createCodeGen(platform, project.get());
    if (className.isEmpty()) {
        QVERIFY(!generator);
        // A refusal makes no work folder.
        QCOMPARE(buildEntries(), QStringList());
        return;
    }
    QVERIFY(generator);
    QCOMPARE(generator->metaObject()->className(), className.toLatin1());
    QCOMPARE(generator->parent(), project.get());
    // Only the command generator is checked further.
    if (className != QLatin1String("CodeGenCmd")) {
        return;
    }
    // The command generator collects at once.
    QCOMPARE(static_cast<CodeGenCmd*>(generator)->parts().size(), 2);
    QCOMPARE(generator->generate(), QStringLiteral("not support"));
}

void TestCodeGenFamily::deletingProjectDeletesGeneratorAndWorkFolder()
{
    auto* project = loadOther(QStringLiteral("road.zarn"));
    QVERIFY(project);
    // QPointer becomes null once the generator is destroyed, which shows the project deleted it.
    QPointer<CodeGen> generator = createCodeGen(QStringLiteral("stm32"), project);
    QVERIFY(generator);
    const QString folder = generator->workFolder().absolutePath();
    // The constructor makes the work folder with its link folder, and that link folder is the
    // source folder.
    QVERIFY(QFileInfo(folder + QLatin1String("/link")).isDir());
    QCOMPARE(generator->sourceFolder(), folder + QLatin1String("/link"));

    delete project;
    // Deleting the project destroys the generator, which removes its work folder.
    QVERIFY(generator.isNull());
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(buildEntries(), QStringList());
}

void TestCodeGenFamily::eachGeneratorHasItsOwnFolder()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    // Parented to the project but deleted by hand below; the stack one collects no parts because
    // of CollectParts::No.
    auto* first = new CodeGenMakefile(project.get());
    CodeGenCmd second(project.get(), CodeGen::CollectParts::No);
    QVERIFY(second.parts().isEmpty());
    QCOMPARE(first->parts().size(), 2);

    // A work folder name is exactly 32 lowercase hex digits; \A and \z keep longer names from
    // matching.
    const QRegularExpression name(QStringLiteral("\\A[0-9a-f]{32}\\z"));
    QVERIFY(name.match(first->workFolderName()).hasMatch());
    QVERIFY(name.match(second.workFolderName()).hasMatch());
    QVERIFY(first->workFolderName() != second.workFolderName());
    for (const CodeGen* generator :
         {static_cast<CodeGen*>(first), static_cast<CodeGen*>(&second)}) {
        QCOMPARE(QDir(generator->sourceFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Deleting one generator removes its own folder and leaves the other's in place.
    delete first;
    QCOMPARE(buildEntries(), QStringList{second.workFolderName()});
    QVERIFY(QFileInfo(second.sourceFolder()).isDir());
}

void TestCodeGenFamily::destructionRemovesReadOnlyCopiesAndLinksButNotTheirTargets()
{
    QTemporaryDir working;
    QVERIFY(working.isValid());
    const QString platform = working.filePath(QStringLiteral("board"));
    QVERIFY(makeFile(platform + QLatin1String("/Makefile")));
    // The platform's Makefile is made read-only to see its copy removed all the same.
    QVERIFY(QFile::setPermissions(platform + QLatin1String("/Makefile"),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString outside = working.filePath(QStringLiteral("outside"));
    QVERIFY(makeFile(outside + QLatin1String("/keep.c")));
    const QString previous = QDir::currentPath();
    // setPlatformDir resolves names against the current folder.
    QVERIFY(QDir::setCurrent(working.path()));

    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    {
        CodeGenMakefile generator(project.get());
        QVERIFY(generator.setPlatformDir(QStringLiteral("board")));
        const QString folder = generator.workFolder().absolutePath();
        // The copy is writable even though its source is read-only.
        QVERIFY(QFileInfo(folder + QLatin1String("/Makefile")).isWritable());
        // One link to a folder and one to a file, both pointing outside the work folder.
        QVERIFY(QFile::link(outside, folder + QLatin1String("/linked")));
        QVERIFY(QFile::link(outside + QLatin1String("/keep.c"),
                            folder + QLatin1String("/link/keep.c")));
    }
    // The generator was destroyed at the end of the block, before this point.
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(buildEntries(), QStringList());
    // Removing the links leaves their targets and contents untouched.
    QCOMPARE(contents(outside + QLatin1String("/keep.c")), QByteArray("x"));
}

void TestCodeGenFamily::setPlatformDir_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("copied");

    // Refused: a name that does not exist, one that climbs out of the working folder, a path
    // rather than a name, and the working folder itself.
    QTest::newRow("missing") << "nothere" << false << QStringList();
    QTest::newRow("above the working folder") << "../x" << false << QStringList();
    QTest::newRow("a path, not a name") << "board/sub" << false << QStringList();
    QTest::newRow("the working folder itself") << "." << false << QStringList();
    // Nested folders keep their structure; hidden entries stay behind; a file of the work
    // folder with the same name is replaced.
    QTest::newRow("board") << "board" << true
                           << QStringList{"Makefile", "Src/main.c", "Src/sub/deep.h",
                                          "link/task.h"};
}

void TestCodeGenFamily::setPlatformDir()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QStringList, copied);

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString working = top.filePath(QStringLiteral("work"));
    // x exists one level above the working folder, and board/sub exists too, so "../x" and
    // "board/sub" are refused for their form and not because they are missing.
    QVERIFY(makeFile(top.filePath(QStringLiteral("x/Makefile"))));
    QVERIFY(makeFile(working + QLatin1String("/board/Makefile"), "all:\n"));
    QVERIFY(makeFile(working + QLatin1String("/board/Src/main.c")));
    QVERIFY(makeFile(working + QLatin1String("/board/Src/sub/deep.h")));
    QVERIFY(makeFile(working + QLatin1String("/board/.hidden")));
    QVERIFY(makeFile(working + QLatin1String("/board/.git/config")));
    QVERIFY(makeFile(working + QLatin1String("/board/link/task.h"), "new"));
    QVERIFY(makeFile(working + QLatin1String("/board/sub/Makefile")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working));

    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    CodeGenMakefile generator(project.get());
    const QString folder = generator.workFolder().absolutePath() + QLatin1Char('/');
    // An older task.h in the work folder, to show that the platform's copy replaces it.
    QVERIFY(makeFile(folder + QLatin1String("link/task.h"), "old"));
    const bool result = generator.setPlatformDir(name);
    // Restored before any check can return early.
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(result, accepted);
    QCOMPARE(generator.platformFolderName(), accepted ? name : QString());
    if (!accepted) {
        // After a refusal the work folder holds only its link folder, with nothing copied.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"link"});
        return;
    }
    for (const QString& file : copied) {
        QVERIFY2(QFileInfo(folder + file).isFile(), qPrintable(file));
    }
    QCOMPARE(contents(folder + QLatin1String("link/task.h")), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(folder + QLatin1String(".hidden")));
    QVERIFY(!QFileInfo::exists(folder + QLatin1String(".git")));
}

void TestCodeGenFamily::commandGeneratorAnswers()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    CodeGenCmd generator(project.get(), CodeGen::CollectParts::Yes);
    QCOMPARE(generator.generate(), QStringLiteral("not support"));
    // The command generator accepts any name, even one above the folder, but copies nothing and
    // records no platform name.
    QVERIFY(generator.setPlatformDir(QStringLiteral("../anything")));
    QCOMPARE(QDir(generator.sourceFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(generator.platformFolderName().isEmpty());
}

void TestCodeGenFamily::commandGeneratorRenumbersSharedCodes()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    QList<GState*> boxes = project->zarnMachine->states;
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(1)->name, QStringLiteral("counter"));
    // Both boxes are given one shared code, which the constructor must renumber.
    boxes.at(1)->code = boxes.at(0)->code;
    project->changed = false;
    QSignalSpy marked(project.get(), &Project::signalChanged);

    // The constructor numbers the boxes by position, 0 and 1, emits signalChanged once and marks
    // the project changed.
    CodeGenCmd generator(project.get(), CodeGen::CollectParts::Yes);
    QCOMPARE(boxes.at(0)->code, 0);
    QCOMPARE(boxes.at(1)->code, 1);
    QCOMPARE(marked.count(), 1);
    QVERIFY(project->changed);
    const QList<PartText*>& parts = generator.parts();
    QCOMPARE(parts.size(), 2);
    // Task ids are the positions as text; the task name comes from the box.
    QCOMPARE(parts.at(0)->taskId, QStringLiteral("0"));
    QCOMPARE(parts.at(1)->taskId, QStringLiteral("1"));
    QCOMPARE(parts.at(1)->taskName, QStringLiteral("counter"));
    // blink's signal reaches counter's slot, under counter's code.
    const QString calls = parts.at(0)->userBodies.join(QLatin1Char('|'));
    QVERIFY2(calls.contains(QLatin1String("m1_")) && !calls.contains(QLatin1String("m0_")),
             qPrintable(calls));

    // Codes already in order: nothing marked.
    project->changed = false;
    // Codes already 0 and 1: no signal and no change mark.
    CodeGenCmd again(project.get(), CodeGen::CollectParts::Yes);
    QCOMPARE(marked.count(), 1);
    QVERIFY(!project->changed);
}

void TestCodeGenFamily::notifyChangedEmptiesProjectWorkFolderName()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    // A name set beforehand, which the notification must clear.
    project->workFolderName = QStringLiteral("0123");
    CodeGenMakefile generator(project.get());
    QVERIFY(!generator.isChanged());
    // Called through the meta-object, as a connected signal would call it.
    QMetaObject::invokeMethod(&generator, &CodeGen::notifyChanged);
    QVERIFY(generator.isChanged());
    // The project forgets its work folder name once the generator is told of a change.
    QVERIFY(project->workFolderName.isEmpty());
}

void TestCodeGenFamily::generateRefusesProjectWithoutLiveTask()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    // With every box deleted no task is live and no part is collected.
    for (GState* node : project->zarnMachine->states) {
        node->deleted = true;
    }
    CodeGenMakefile generator(project.get());
    QVERIFY(generator.parts().isEmpty());
    // generate() refuses and writes nothing into the source folder.
    QCOMPARE(generator.generate(), QStringLiteral("Must have at least one task!"));
    QCOMPARE(QDir(generator.sourceFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCodeGenFamily::generateWithoutWorkFolderWritesNowhere()
{
    // A file where the build folder belongs: no work folder can be made.
    const QString corvane = QDir::homePath() + QStringLiteral("/corvane");
    // A plain file named build takes the place where work folders are made, so none can be made.
    QVERIFY(makeFile(corvane + QLatin1String("/build")));
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    {
        CodeGenMakefile generator(project.get());
        // The constructor records "<name> not created" as its one warning, and generate() answers
        // with the same text.
        const QString notCreated = generator.workFolderName() + QLatin1String(" not created");
        QCOMPARE(generator.warnings(), QStringList{notCreated});
        QCOMPARE(generator.generate(), notCreated);
    }
    // Nothing was made beside the blocking file, and no work-like folder appeared in the home
    // folder either.
    QCOMPARE(QDir(corvane).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"build"});
    const QRegularExpression workName(QStringLiteral("\\A[0-9a-f]{32}\\z"));
    QCOMPARE(QDir::home().entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(workName),
             QStringList());
}

void TestCodeGenFamily::generateReportsUnwritableFileAndWritesTheRest()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    CodeGenMakefile generator(project.get());
    const QString link = generator.sourceFolder() + QLatin1Char('/');
    // A folder where task.h belongs cannot be written over.
    QVERIFY(QDir().mkpath(link + QLatin1String("task.h")));

    // The failure is the path ending in a colon, then one line with the system's reason.
    const QString failure = generator.generate();
    QVERIFY2(
        failure.startsWith(QLatin1String("Cannot write file ") + link + QLatin1String("task.h:\n")),
        qPrintable(failure));
    QCOMPARE(failure.count(QLatin1Char('\n')), 1);
    // Every other file of the run is still written.
    for (const char* name : {"m0.c", "m1.c", "globaltype.h", "task.c"}) {
        QVERIFY2(QFileInfo(link + QLatin1String(name)).isFile(), name);
    }

    // Without its link folder nothing can be written, and each file says so.
    QVERIFY(QDir(link).removeRecursively());
    // With no link folder each file fails; at least five lines are expected, the first for m0.c,
    // since task sources are written before the link files.
    const QStringList failures = generator.generate().split(QLatin1Char('\n'));
    QVERIFY2(failures.size() >= 5, qPrintable(failures.join('\n')));
    QVERIFY(failures.first().startsWith(QLatin1String("Cannot write file ") + link +
                                        QLatin1String("m0.c:")));
}

void TestCodeGenFamily::generateRenumbersBoxesAndRemovesStaleSources()
{
    // trio has three boxes; with the first deleted only two tasks remain.
    std::unique_ptr<Project> project(loadOther(QStringLiteral("trio.zarn")));
    QVERIFY(project);
    project->zarnMachine->stateAt(0)->deleted = true;
    project->changed = false;
    CodeGenMakefile generator(project.get());
    const QString link = generator.sourceFolder() + QLatin1Char('/');
    // m2.c is a source a three-task run would leave; notes.txt is not a generated name.
    QVERIFY(makeFile(link + QLatin1String("m2.c")));
    QVERIFY(makeFile(link + QLatin1String("notes.txt")));
    QSignalSpy changed(project.get(), &Project::signalChanged);

    // The live boxes are renumbered 0 and 1, marking the project changed once.
    QCOMPARE(generator.generate(), QString());
    QVERIFY(project->changed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(project->zarnMachine->stateAt(1)->code, 0);
    QCOMPARE(project->zarnMachine->stateAt(2)->code, 1);
    // m2.c is removed as stale, while notes.txt is kept.
    QCOMPARE(QDir(link).entryList(QDir::Files, QDir::Name),
             (QStringList{"globaltype.h", "m0.c", "m1.c", "notes.txt", "task.c", "task.h"}));
    QCOMPARE(generator.parts().size(), 2);
    // The first part is the former second box, now with id "0".
    QCOMPARE(generator.parts().at(0)->taskId, QStringLiteral("0"));

    // Numbered already: nothing changes the second time.
    QCOMPARE(generator.generate(), QString());
    // Boxes already numbered: a second run emits no further signal.
    QCOMPARE(changed.count(), 1);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestCodeGenFamily)
#include "tst_codegenfamily.moc"
