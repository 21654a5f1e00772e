// Writing the generated sources: the exact file set, the user's files left alone, renumbered
// task boxes, and failures that name the file and cost only that file.
#include "codegen/generationrecord.h"
#include "codegen/hash64.h"
#include "codegen/sourcegenerator.h"
#include "codegen/sourcewriter.h"
#include "codegentest.h"
#include "model/gstate.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QPen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace codegentest;

namespace {
// Replaces whatever file is at path. Returns true only if the whole content was written. It plants
// user files and also overwrites generated ones.
bool touch(const QString& path, const QByteArray& content = "user file\n")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be read gives the "<unreadable>" marker. A missing file then shows up as a
// mismatch, not as empty bytes.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString& folder)
{
    // Lists hidden and system entries too, sorted by name, so the hidden generation record and any
    // leftover staging file show up in the listing.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A ring of tasks t0..t(n-1): each has a few states on the shared events, a slot, and a
// signal routed to the next task's slot, so that a task's text also reads its neighbour.
std::unique_ptr<Project> ringProject(int count)
{
    auto project = std::make_unique<Project>();
    const QFont font(QStringLiteral("Helvetica"), 8);
    // The connection machine, which gets one box per task below.
    Machine* zarn =
        project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"), QString(), QString(),
                                0, 0, QString(), 0, QString(), 0, QString(), font, font, 4, false);
    const QStringList events{QStringLiteral("evtA"), QStringLiteral("evtB")};
    QList<GState*> nodes;
    for (int t = 0; t < count; ++t) {
        const QString name = QStringLiteral("t%1").arg(t);
        // One box per task, spaced 100 units apart along a row.
        nodes << zarn->newState(name, QString(), t, nullptr, 100.0 * t, 0, 50, 1.0, QPen(Qt::black),
                                false, false, QString(), QString());
        Machine* task = project->newMachine(name, QStringLiteral("1.0"), QString(), QString(), 0, 0,
                                            QString(), 2, events.join(QLatin1Char(',')), 0,
                                            QString(), font, font, 4, true);
        // The block differs from task to task, so no two task texts are the same.
        task->block = QStringLiteral("static int n%1;\n").arg(t);
        QList<GState*> states;
        for (int s = 0; s < 3; ++s) {
            // Each state's code adds the state's index to the task's counter, which gives lines
            // such as "n17 += 1;". A later test edits exactly that line.
            const QString code = QStringLiteral("{\n    n%1 += %2;\n}").arg(t).arg(s);
            states << task->newState(QStringLiteral("s%1").arg(s), QString(), s, nullptr, 50.0 * s,
                                     0, 20, 1.0, QPen(Qt::black), false, false, code, code);
        }
        for (int s = 0; s < 3; ++s) {
            for (int k = 0; k < 2; ++k) {
                const IOInfoBin in(1, events.at(k), 0);
                const IOInfoBin out(2, QString(), 0);
                // On event k, state s goes to state (s+k+1) mod 3, and k is 0 or 1, so no state
                // loops to itself. For example, s2 on evtB goes to (2+1+1) mod 3 = 1. Every action
                // calls sigOut with the counter.
                states.at(s)->addTransition(project.get(), states.at((s + k + 1) % 3),
                                            new TransitionInfoBin(&in, &out), 0, 0, 0, 0, 0, 0, 0,
                                            0, QStringLiteral("{\n    sigOut(n%1);\n}").arg(t),
                                            true, false);
            }
        }
        // Every task provides sloSet(int v), which sets its counter to v.
        auto* slot = new Interface;
        slot->funType = QStringLiteral("void");
        slot->funName = QStringLiteral("sloSet");
        slot->parameterTypes = QStringList{QStringLiteral("int")};
        slot->parameterNames = QStringList{QStringLiteral("v")};
        slot->code = QStringLiteral("{\n    n%1 = v;\n}").arg(t);
        task->interface->providers << slot;
        // Every task also uses sigOut(int v), which has no code of its own.
        auto* signal = new Interface;
        signal->funType = QStringLiteral("void");
        signal->funName = QStringLiteral("sigOut");
        signal->parameterTypes = QStringList{QStringLiteral("int")};
        signal->parameterNames = QStringList{QStringLiteral("v")};
        task->interface->users << signal;
    }
    // Connection t runs from box t to box t+1, and the last box wraps to the first. It routes
    // sigOut to the next task's sloSet, which is why m5.c must call __cv_m6_sloSet.
    for (int t = 0; t < count; ++t) {
        const IOInfoBin in(1, QStringLiteral("sloSet"), 0);
        const IOInfoBin out(2, QStringLiteral("sigOut"), 0);
        nodes.at(t)->addTransition(project.get(), nodes.at((t + 1) % count),
                                   new TransitionInfoBin(&in, &out), 0, 0, 0, 0, 0, 0, 0, 0,
                                   QString(), true, false);
    }
    return project;
}
} // namespace

class TestSourceWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    }
    void writesGeneratedSetAndKeepsUserFiles_data();
    void writesGeneratedSetAndKeepsUserFiles();
    void nameRuleIsExact_data();
    void nameRuleIsExact();
    void unsavedProjectWritesNothing();
    void projectWithoutLiveTaskWritesNothing();
    void liveBoxesAreRenumberedBeforeWriting();
    void folderInTheWayOfAFileCostsOnlyThatFile();
    void fileNamedLikeTheSourceFolderIsReported();
    void linkNamedLikeASourceIsNotWrittenThrough();
    void unchangedFilesAreLeftAlone();
    void dirtyTaskIsNotWritten();
    void taskWithoutABoxIsReported();
    void unchangedTaskIsRewrittenWhenItsFileIsNot_data();
    void unchangedTaskIsRewrittenWhenItsFileIsNot();
    void manyTasksComeOutAsIfBuiltOneByOne();
    void recordHashDoesNotDependOnThePieces_data();
    void recordHashDoesNotDependOnThePieces();
};

void TestSourceWriter::writesGeneratedSetAndKeepsUserFiles_data()
{
    // The same checks run through both writing paths: genSourceFilesOnly, which is given the
    // project file, and genSourceExport, which is given a folder.
    QTest::addColumn<bool>("exportForm");
    QTest::newRow("beside the project") << false;
    QTest::newRow("export") << true;
}

void TestSourceWriter::writesGeneratedSetAndKeepsUserFiles()
{
    QFETCH(bool, exportForm);

    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    // Text that Latin-1 cannot hold must reach the file as it stands.
    project->zarnMachine->block = QStringLiteral("/* Grüße, \u20ac */");
    // Also in a task's own text, which goes to bytes piece by piece; a pair of surrogates
    // is one character of four bytes.
    const QString userText = QStringLiteral("/* Grüße, \u20ac \U0001D11E */");
    project->machineAt(0)->block = userText;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The plain form writes into a corvane folder next to the project file. The export form writes
    // into the folder it is passed.
    const QString folder = exportForm ? dir.filePath("out") : dir.filePath("corvane");
    // A folder named m7.c and a link named m8.c pointing outside take names that this two-task
    // project does not generate. Both must survive untouched.
    QVERIFY(QDir().mkpath(folder + "/m7.c"));
    QVERIFY(touch(dir.filePath("outside.c")));
    QVERIFY(QFile::link(dir.filePath("outside.c"), folder + "/m8.c"));
    // m5.c fits the generated-name rule but matches no task, so it is removed as stale, as the
    // listing shows. task.h is overwritten. The other names differ from generated ones by
    // extension, suffix or case, and they are kept.
    for (const char* name : {"notes.txt", "m1.cpp", "task.c.bak", "m5.c", "task.h", "M2.c"}) {
        QVERIFY(touch(folder + QLatin1Char('/') + QLatin1String(name)));
    }

    SourceWriter writer(project.get());
    const QStringList failures = exportForm ? writer.genSourceExport(folder)
                                            : writer.genSourceFilesOnly(dir.filePath("pair.zarn"));
    // An empty list means that every file was written.
    QCOMPARE(failures, QStringList());
    // The record of what was written is hidden: the source trees list the names above only.
    QCOMPARE(entries(folder),
             (QStringList{".corvane-generated", "M2.c", "globaltype.h", "m0.c", "m1.c", "m1.cpp",
                          "m7.c", "m8.c", "notes.txt", "task.c", "task.c.bak", "task.h"}));
    // The folder in the way and the link's target are left exactly as they were.
    QVERIFY(QFileInfo(folder + "/m7.c").isDir());
    QCOMPARE(contents(dir.filePath("outside.c")), QByteArray("user file\n"));
    QCOMPARE(contents(folder + "/notes.txt"), QByteArray("user file\n"));

    SourceGenerator generator(project.get());
    // Each task file holds the generator's text encoded as UTF-8, with nothing added and no line
    // endings converted.
    QCOMPARE(contents(folder + "/m0.c"), generator.machineCode(project->machineAt(0)).toUtf8());
    // The character outside the basic plane must appear as its four UTF-8 bytes.
    QVERIFY(contents(folder + "/m0.c").contains(userText.toUtf8()));
    QCOMPARE(contents(folder + "/m1.c"), generator.machineCode(project->machineAt(1)).toUtf8());
    QCOMPARE(contents(folder + "/task.c"), generator.taskCpp().toUtf8());
    // The global block's text, encoded as UTF-8, sits between the guard lines.
    QCOMPARE(contents(folder + "/globaltype.h"),
             QByteArray("#ifndef __GLOBALTYPE_H\n#define __GLOBALTYPE_H\n/* Gr\xc3\xbc\xc3\x9f"
                        "e, \xe2\x82\xac */\n#endif\n"));
    // The project has no header text, so task.h is the template applied to a line break followed
    // by the slot prototypes.
    QCOMPARE(contents(folder + "/task.h"),
             taskHeaderText(QStringLiteral("\n") + generator.zarnCodeHeader()).toUtf8());
    // No carriage return is written, whatever the platform.
    QVERIFY(!contents(folder + "/task.c").contains('\r'));
}

void TestSourceWriter::nameRuleIsExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("generated");

    // Only task.h, task.c, globaltype.h and "m", then one or more digits, then ".c" count as
    // generated, and case matters. The false rows cover a missing number, another extension, a
    // letter in place of the dot, an extra prefix, a suffix and upper case.
    QTest::newRow("task.h") << "task.h" << true;
    QTest::newRow("task.c") << "task.c" << true;
    QTest::newRow("globaltype.h") << "globaltype.h" << true;
    QTest::newRow("m0.c") << "m0.c" << true;
    QTest::newRow("m123.c") << "m123.c" << true;
    QTest::newRow("m.c") << "m.c" << false;
    QTest::newRow("m1.cpp") << "m1.cpp" << false;
    QTest::newRow("m1xc") << "m1xc" << false;
    QTest::newRow("mm1.c") << "mm1.c" << false;
    QTest::newRow("task.c.bak") << "task.c.bak" << false;
    QTest::newRow("task.hpp") << "task.hpp" << false;
    QTest::newRow("M1.c") << "M1.c" << false;
}

void TestSourceWriter::nameRuleIsExact()
{
    QFETCH(QString, name);
    QFETCH(bool, generated);
    QCOMPARE(SourceWriter::isGeneratedName(name), generated);
}

void TestSourceWriter::unsavedProjectWritesNothing()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    // An empty project path stands for a project that was never saved, and it gives the single
    // failure asking for a save.
    const QStringList failures = SourceWriter(project.get()).genSourceFilesOnly(QString());
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().contains(QLatin1String("Save the project")));
}

void TestSourceWriter::projectWithoutLiveTaskWritesNothing()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    // With every box deleted, no live task is left.
    for (GState* node : project->zarnMachine->states) {
        node->deleted = true;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SourceWriter writer(project.get());
    // Both forms refuse with the same single message. The empty listing shows that not even the
    // corvane folder was created.
    QCOMPARE(writer.genSourceFilesOnly(dir.filePath("pair.zarn")),
             QStringList{"Must have at least one task!"});
    QCOMPARE(writer.genSourceExport(dir.path()), QStringList{"Must have at least one task!"});
    QCOMPARE(entries(dir.path()), QStringList());
}

void TestSourceWriter::liveBoxesAreRenumberedBeforeWriting()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("trio.zarn")));
    QVERIFY(project);
    // Counts signalChanged emissions, so the test can tell whether writing modified the model.
    QSignalSpy changed(project.get(), &Project::signalChanged);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Codes already 0..n-1: nothing changes.
    QCOMPARE(SourceWriter(project.get()).genSourceExport(dir.path()), QStringList());
    // An export that renumbers nothing neither marks the project changed nor emits the signal.
    QVERIFY(!project->changed);
    QCOMPARE(changed.count(), 0);

    // A deleted first box: the others become 0 and 1, and task.c lists exactly those.
    project->zarnMachine->stateAt(0)->deleted = true;
    QCOMPARE(SourceWriter(project.get()).genSourceExport(dir.path()), QStringList());
    // Live boxes are renumbered in order before writing: box 1 becomes 0 and box 2 becomes 1.
    QCOMPARE(project->zarnMachine->stateAt(1)->code, 0);
    QCOMPARE(project->zarnMachine->stateAt(2)->code, 1);
    // Renumbering is a change to the model, so the project is marked changed and the signal is
    // emitted exactly once.
    QVERIFY(project->changed);
    QCOMPARE(changed.count(), 1);
    // Only two tasks remain, so the m2.c left by the first export is removed as stale.
    QCOMPARE(entries(dir.path()), (QStringList{".corvane-generated", "globaltype.h", "m0.c", "m1.c",
                                               "task.c", "task.h"}));
    QVERIFY(contents(dir.filePath("m0.c")).contains("__cv_data_0 = {"));
    // The route in m0.c already uses the target task's new number.
    QVERIFY(contents(dir.filePath("m0.c")).contains("__cv_m1_sloToggled(value);"));
    QVERIFY(contents(dir.filePath("task.c")).contains("#define TASK_NUM 2\n"));
}

void TestSourceWriter::folderInTheWayOfAFileCostsOnlyThatFile()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("corvane");
    // A folder at task.c's path makes only that file fail. The failure gives its native path, and
    // the other four files are still written.
    QVERIFY(QDir().mkpath(folder + "/task.c"));
    const QStringList failures =
        SourceWriter(project.get()).genSourceFilesOnly(dir.filePath("pair.zarn"));
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().startsWith(QStringLiteral("Cannot write file %1: ")
                                             .arg(QDir::toNativeSeparators(folder + "/task.c"))),
             qPrintable(failures.first()));
    for (const char* name : {"task.h", "globaltype.h", "m0.c", "m1.c"}) {
        QVERIFY2(QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).isFile(), name);
    }
}

void TestSourceWriter::fileNamedLikeTheSourceFolderIsReported()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file named corvane sits where the source folder should be. The result is one failure
    // that names it, and the file keeps its content.
    QVERIFY(touch(dir.filePath("corvane")));
    const QStringList failures =
        SourceWriter(project.get()).genSourceFilesOnly(dir.filePath("pair.zarn"));
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().contains(QDir::toNativeSeparators(dir.filePath("corvane"))),
             qPrintable(failures.first()));
    QCOMPARE(contents(dir.filePath("corvane")), QByteArray("user file\n"));
}

void TestSourceWriter::linkNamedLikeASourceIsNotWrittenThrough()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    QVERIFY(touch(dir.filePath("outside.c")));
    // Unlike m8.c in the first test, this link has a name the writer generates. The writer must
    // not write through it: m0.c fails, the link and its target stay as they were, and m1.c is
    // written.
    QVERIFY(QFile::link(dir.filePath("outside.c"), dir.filePath("out/m0.c")));
    const QStringList failures = SourceWriter(project.get()).genSourceExport(dir.filePath("out"));
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().contains(QLatin1String("m0.c")), qPrintable(failures.first()));
    QCOMPARE(contents(dir.filePath("outside.c")), QByteArray("user file\n"));
    QVERIFY(QFileInfo(dir.filePath("out/m0.c")).isSymLink());
    QVERIFY(QFileInfo(dir.filePath("out/m1.c")).isFile());
}

void TestSourceWriter::unchangedFilesAreLeftAlone()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("corvane");
    SourceWriter writer(project.get());
    QCOMPARE(writer.genSourceFilesOnly(dir.filePath("pair.zarn")), QStringList());
    // These are the names after the first generation, including the hidden record.
    const QStringList generated = entries(folder);
    // make decides by times: set them all back, then see which moved.
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    for (const QString& name : generated) {
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // m9.c fits the generated-name rule but matches no task, so it must be removed. Task 1's block
    // changes, so only m1.c's text differs.
    QVERIFY(touch(folder + "/m9.c"));
    project->machineAt(1)->block += QStringLiteral("\nstatic int added;\n");

    QCOMPARE(writer.genSourceFilesOnly(dir.filePath("pair.zarn")), QStringList());
    // The stale source is gone and nothing staged stays behind.
    QCOMPARE(entries(folder), generated);
    QStringList rewritten;
    for (const QString& name : generated) {
        // The record of what was written changes with it; make does not read it.
        if (name != QLatin1String(".corvane-generated") &&
            QFileInfo(folder + QLatin1Char('/') + name).lastModified() != old) {
            rewritten << name;
        }
    }
    // Only m1.c gets a new modification time. Files whose text did not change are not rewritten,
    // task.c and task.h included.
    QCOMPARE(rewritten, QStringList{"m1.c"});
    QCOMPARE(contents(folder + "/m1.c"),
             SourceGenerator(project.get()).machineCode(project->machineAt(1)).toUtf8());
}

// A task the connection view has no box for has no file name: it is named, the others are
// written.
void TestSourceWriter::taskWithoutABoxIsReported()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Taking the last box out leaves task dst without a box. The box is appended back right after
    // the call, so the model is again as it was loaded.
    GState* box = project->zarnMachine->states.takeLast();
    const QStringList failures =
        SourceWriter(project.get()).genSourceFilesOnly(dir.filePath("pair.zarn"));
    project->zarnMachine->states.append(box);
    // The failure names only the task. m0.c is still written and m1.c is not.
    QCOMPARE(failures, QStringList{QStringLiteral("Task dst has no task box.")});
    QVERIFY(QFileInfo(dir.filePath("corvane/m0.c")).isFile());
    QVERIFY(!QFileInfo::exists(dir.filePath("corvane/m1.c")));
}

// A task is left unbuilt only when its model and options are as at the last generation into
// that folder and its file still holds the bytes written then.
void TestSourceWriter::unchangedTaskIsRewrittenWhenItsFileIsNot_data()
{
    // Each row changes one thing after a first generation. After the second run, every task file
    // must again hold the generator's current bytes.
    QTest::addColumn<QString>("change");
    QTest::newRow("file deleted") << "deleted";
    QTest::newRow("file edited, same size") << "same size";
    QTest::newRow("file edited") << "edited";
    QTest::newRow("record spoiled, file edited") << "record";
    QTest::newRow("into another folder") << "other folder";
    QTest::newRow("trace option turned on") << "trace";
    QTest::newRow("a connected task's id") << "renumbered";
}

void TestSourceWriter::unchangedTaskIsRewrittenWhenItsFileIsNot()
{
    QFETCH(QString, change);
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString projectFile = dir.filePath("pair.zarn");
    QString folder = dir.filePath("corvane");
    QCOMPARE(SourceWriter(project.get()).genSourceFilesOnly(projectFile), QStringList());
    const QByteArray written = contents(folder + "/m0.c");
    // The first run leaves the hidden record in the folder.
    QVERIFY(QFileInfo::exists(folder + "/.corvane-generated"));

    if (change == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(folder + "/m0.c"));
    } else if (change == QLatin1String("same size")) {
        QByteArray edited = written;
        // Changes one byte in the middle to another letter, so the content differs while the size
        // stays the same.
        edited[edited.size() / 2] = edited.at(edited.size() / 2) == 'x' ? 'y' : 'x';
        QVERIFY(touch(folder + "/m0.c", edited));
    } else if (change == QLatin1String("edited")) {
        QVERIFY(touch(folder + "/m0.c", written + "/* mine */\n"));
    } else if (change == QLatin1String("record")) {
        // The record is overwritten with other text and m0.c with foreign content, so the record
        // no longer matches what is in the folder.
        QVERIFY(touch(folder + "/.corvane-generated", "corvane generation record 2\nm0.c\n"));
        QVERIFY(touch(folder + "/m0.c", "/* mine */\n"));
    } else if (change == QLatin1String("trace")) {
        // Trace on plus a traced box changes the generation options, not the task's own model.
        project->debug = true;
        project->zarnMachine->stateAt(0)->vartrace = true;
    } else if (change == QLatin1String("renumbered")) {
        // A new first task box: every id moves, also the ones the signals' routes name.
        project->zarnMachine->states.move(1, 0);
        // The task list is reordered the same way as the boxes.
        project->machines.move(1, 0);
    }

    SourceWriter writer(project.get());
    // The other-folder row exports into a fresh folder that holds no record from the first run.
    if (change == QLatin1String("other folder")) {
        folder = dir.filePath("out");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(writer.genSourceExport(folder), QStringList());
    } else {
        QCOMPARE(writer.genSourceFilesOnly(projectFile), QStringList());
    }
    SourceGenerator generator(project.get());
    for (int i = 0; i < 2; ++i) {
        Machine* task = project->machineAt(i);
        // nodeOf finds the task's box, so the file name follows any renumbering. For example,
        // after the swap, the file for each task follows its box's current code.
        QCOMPARE(contents(folder + QStringLiteral("/m%1.c").arg(generator.nodeOf(task)->code)),
                 generator.machineSource(task));
    }
    // task.c must also match the current generation.
    QCOMPARE(contents(folder + "/task.c"), generator.taskCpp().toUtf8());
}

// More tasks than threads build them: every file holds its task's text, the failures come
// in the order of the tasks and files, and a second generation keeps what still holds.
void TestSourceWriter::manyTasksComeOutAsIfBuiltOneByOne()
{
    const int count = 40;
    std::unique_ptr<Project> project = ringProject(count);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("corvane");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(touch(dir.filePath("outside.c")));
    // Links at m3.c and m26.c point outside the folder, so writing those two files fails.
    for (int t : {3, 26}) {
        QVERIFY(QFile::link(dir.filePath("outside.c"), folder + QStringLiteral("/m%1.c").arg(t)));
    }
    for (int t : {9, 31}) {
        // Dirty tasks fail as tasks, before any file is written for them.
        project->machineAt(t)->dirty = true;
    }
    const QString link = QStringLiteral("Cannot write file %1: it is a symbolic link");
    // Task errors come first, in task order (t9 before t31), then file errors in file order (m3
    // before m26), however the threads are scheduled.
    const QStringList expected{QStringLiteral("Have error for task: t9!"),
                               QStringLiteral("Have error for task: t31!"),
                               link.arg(QDir::toNativeSeparators(folder + "/m3.c")),
                               link.arg(QDir::toNativeSeparators(folder + "/m26.c"))};
    const QString projectFile = dir.filePath("ring.zarn");
    QCOMPARE(SourceWriter(project.get()).genSourceFilesOnly(projectFile), expected);

    SourceGenerator generator(project.get());
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    for (int t = 0; t < count; ++t) {
        const QString path = folder + QStringLiteral("/m%1.c").arg(t);
        // Each file is checked: links stay links, dirty tasks get no file, and every other file
        // holds its task's text and has its time set back for the second run.
        if (t == 3 || t == 26) {
            QVERIFY(QFileInfo(path).isSymLink());
        } else if (t == 9 || t == 31) {
            QVERIFY(!QFileInfo::exists(path));
        } else {
            QCOMPARE(contents(path), generator.machineSource(project->machineAt(t)));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    }
    // The ring routes task 5's signal to task 6's slot.
    QVERIFY(contents(folder + "/m5.c").contains("__cv_m6_sloSet(v);"));
    QCOMPARE(contents(dir.filePath("outside.c")), QByteArray("user file\n"));

    // Unchanged but for one file edited and one task's text: only those two are written.
    QByteArray edited = contents(folder + "/m17.c");
    // Changes m17.c's content and then sets its time back, so only the content shows the edit.
    edited.replace("n17 += 1;", "n17 += 7;");
    QVERIFY(touch(folder + "/m17.c", edited));
    {
        QFile file(folder + "/m17.c");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Changes task 22's text, so m22.c must be rebuilt.
    project->machineAt(22)->block += QStringLiteral("static int more;\n");
    // The same four failures come back on the second run.
    QCOMPARE(SourceWriter(project.get()).genSourceFilesOnly(projectFile), expected);
    QStringList rewritten;
    for (int t = 0; t < count; ++t) {
        const QString path = folder + QStringLiteral("/m%1.c").arg(t);
        if (t == 3 || t == 26 || t == 9 || t == 31) {
            continue;
        }
        QCOMPARE(contents(path), generator.machineSource(project->machineAt(t)));
        if (QFileInfo(path).lastModified() != old) {
            rewritten << QFileInfo(path).fileName();
        }
    }
    // Only the edited file and the changed task's file are rewritten. Every other file keeps its
    // old time and still holds the current text.
    QCOMPARE(rewritten, (QStringList{"m17.c", "m22.c"}));
}

QTEST_GUILESS_MAIN(TestSourceWriter)
// The record's hash is made of pieces (a key's inputs, a file read a part at a time) and
// must be the value of all the bytes at once, across the edges of its stripes, buffer and
// blocks. Its values are fixed: a record written on one machine is read on another.
void TestSourceWriter::recordHashDoesNotDependOnThePieces_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("piece");
    // Sizes sit at and around 64, 256 and 1024 and go beyond 65536. Pieces range from single bytes
    // to 65536, so pieces both split and span those sizes.
    for (int size : {0, 3, 63, 64, 65, 255, 256, 257, 1023, 1024, 1025, 5000, 70000}) {
        for (int piece : {1, 7, 64, 100, 300, 65536}) {
            QTest::addRow("%d bytes by %d", size, piece) << size << piece;
        }
    }
}

void TestSourceWriter::recordHashDoesNotDependOnThePieces()
{
    QFETCH(int, size);
    QFETCH(int, piece);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        // Bytes follow (i*7) mod 251, so they vary and repeat every 251 bytes. For example, byte
        // 40 is 280 mod 251 = 29.
        bytes[i] = char((i * 7) % 251);
    }
    const quint64 whole = GenerationRecord::hashOf(bytes);
    // The test expects an incremental hash started with this seed to give hashOf's value.
    Hash64 hash(0x9e3779b97f4a7c15ULL);
    for (int at = 0; at < size; at += piece) {
        // The last piece may be shorter: size 65 with pieces of 64 feeds 64 bytes and then 1.
        hash.add(bytes.constData() + at, qMin(piece, size - at));
    }
    QCOMPARE(hash.value(), whole);
    if (size > 0) {
        // Any byte changed, also in the last partial stripe, changes the value.
        for (int at : {0, size / 2, size - 1}) {
            QByteArray edited = bytes;
            edited[at] = char(edited.at(at) ^ 1);
            QVERIFY(GenerationRecord::hashOf(edited) != whole);
        }
        // Zeros after the bytes are not the same bytes.
        QVERIFY(GenerationRecord::hashOf(bytes + QByteArray(1, '\0')) != whole);
    }
    // The pinned checks run once, on the first row, not in every row.
    if (size == 0 && piece == 1) {
        // Pinned values.
        QByteArray pattern(1000, Qt::Uninitialized);
        for (int i = 0; i < pattern.size(); ++i) {
            pattern[i] = char((i * 7) % 251);
        }
        QCOMPARE(GenerationRecord::hashOf(QByteArray()), 0x05b7a56c902378daULL);
        QCOMPARE(GenerationRecord::hashOf(QByteArrayLiteral("abc")), 0x22abd2fb9fef53e2ULL);
        QCOMPARE(GenerationRecord::hashOf(pattern), 0x590a38afe50373b7ULL);
    }
}

#include "tst_sourcewriter.moc"

// A task whose raw text did not read back cannot build: its source is left out and named.
void TestSourceWriter::dirtyTaskIsNotWritten()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("corvane");
    QCOMPARE(SourceWriter(project.get()).genSourceFilesOnly(dir.filePath("pair.zarn")),
             QStringList());
    QVERIFY(QFileInfo(folder + "/m1.c").isFile());
    // Marking task dst dirty makes the next run report it by name.
    project->machineAt(1)->dirty = true;
    QCOMPARE(SourceWriter(project.get()).genSourceFilesOnly(dir.filePath("pair.zarn")),
             QStringList{QStringLiteral("Have error for task: dst!")});
    // The m1.c from the first run is removed rather than left stale, while m0.c stays.
    QVERIFY(!QFileInfo::exists(folder + "/m1.c"));
    QVERIFY(QFileInfo(folder + "/m0.c").isFile());
}
