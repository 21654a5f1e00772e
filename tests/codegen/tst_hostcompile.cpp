// The generated sources compiled by the host's C compiler: the build form must compile
// without any diagnostic but the one GCC gives for the task structure's "extern ... =", link
// with a host main and send the trace the diagram dictates; the code-view form must pass a
// syntax check with warnings as errors.
#include "codegen/sourcegenerator.h"
#include "codegen/sourcewriter.h"
#include "codegentest.h"
#include "model/gstate.h"
#include "model/machine.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace codegentest;

namespace {
// A generous limit for each single compile, link or preprocessor run.
constexpr int CompileTimeoutMs = 60000;

// GCC has no switch for this warning, and the generated task structure needs the form.
bool allowedDiagnostic(const QString& line)
{
    // The line is matched by its message text, because no flag silences this diagnostic.
    return line.contains(QLatin1String("initialized and declared 'extern'"));
}

// Returns every non-blank stderr line except the allowed diagnostic, joined with newlines. An
// empty result means the compile was clean.
QString unexpectedDiagnostics(const QByteArray& output)
{
    QStringList bad;
    for (const QString& line : QString::fromLocal8Bit(output).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty() && !allowedDiagnostic(line)) {
            bad << line;
        }
    }
    return bad.join(QLatin1Char('\n'));
}
} // namespace

class TestHostCompile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildFormRunsOnTheHost_data();
    void buildFormRunsOnTheHost();
    void codeViewFormPassesSyntaxCheck_data();
    void codeViewFormPassesSyntaxCheck();
    void shippedKernelHasNoTestHooks();

private:
    // Path to the host C compiler, fixed at build time through CORVANE_C_COMPILER.
    QString m_cc;
};

void TestHostCompile::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    // If the configured compiler is not executable, initTestCase fails, and every test in the
    // class is skipped.
    m_cc = QStringLiteral(CORVANE_C_COMPILER);
    QVERIFY2(QFileInfo(m_cc).isExecutable(), qPrintable(m_cc));
}

// Each row gives a fixture, whether to delete its first box before export, and the decoded trace
// the linked program must send.
void TestHostCompile::buildFormRunsOnTheHost_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("road") << "road.zarn" << false << roadTrace();
    // The first of three boxes deleted: the others are renumbered 0 and 1 and send as such.
    QTest::newRow("trio without its first task") << "trio.zarn" << true << roadTrace();
    // Trace off: the empty sysInfo sends nothing.
    QTest::newRow("pair, trace off") << "pair.zarn" << false << QStringList();
}

void TestHostCompile::buildFormRunsOnTheHost()
{
    QFETCH(QString, fixture);
    QFETCH(bool, deleteFirst);
    QFETCH(QStringList, expected);

    std::unique_ptr<Project> project(loadProject(fixture));
    QVERIFY(project);
    if (deleteFirst) {
        project->zarnMachine->stateAt(0)->deleted = true;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // genSourceExport returns its failures as a list, so an empty list means every file was
    // written.
    QCOMPARE(SourceWriter(project.get()).genSourceExport(dir.path()), QStringList());
    // hostmain.c supplies main so the exported sources can link and run on the host.
    QVERIFY(QFile::copy(dataPath(QStringLiteral("hostmain.c")), dir.filePath("hostmain.c")));

    // Every .c file in the folder is compiled, hostmain.c included, and task.c must be among them.
    QStringList sources = QDir(dir.path()).entryList({QStringLiteral("*.c")}, QDir::Files);
    QVERIFY(sources.contains(QLatin1String("task.c")));
    QStringList objects;
    for (const QString& source : sources) {
        const QString object = source + QLatin1String(".o");
        // Plain diagnostic output puts each diagnostic on its own line, which lets the filter
        // below judge them line by line.
        const Run cc = run(m_cc,
                           {"-std=gnu99", "-Wall", "-Wno-unused-function",
                            "-fdiagnostics-plain-output", "-c", source, "-o", object},
                           CompileTimeoutMs, dir.path());
        QVERIFY2(cc.exitCode == 0, qPrintable(source + ": " + QString::fromLocal8Bit(cc.err)));
        // A zero exit code is not enough. Any warning other than the allowed one also fails the
        // source.
        QVERIFY2(unexpectedDiagnostics(cc.err).isEmpty(),
                 qPrintable(source + ":\n" + unexpectedDiagnostics(cc.err)));
        objects << object;
    }
    // The objects are linked, the program is run, and its trace is decoded into message summaries
    // that must equal the expected list.
    QCOMPARE(linkRunAndDecode(m_cc, objects, dir.path()), expected);
}

void TestHostCompile::codeViewFormPassesSyntaxCheck_data()
{
    QTest::addColumn<QString>("fixture");

    QTest::newRow("road") << "road.zarn";
    QTest::newRow("pair") << "pair.zarn";
}

// For each task, the code-view text is written as view<i>.c and syntax-checked in the export
// folder. Because of -Werror and the empty-stderr check, even the extern diagnostic allowed for
// the build form fails here.
void TestHostCompile::codeViewFormPassesSyntaxCheck()
{
    QFETCH(QString, fixture);

    std::unique_ptr<Project> project(loadProject(fixture));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(SourceWriter(project.get()).genSourceExport(dir.path()), QStringList());
    SourceGenerator generator(project.get());
    for (int i = 0; i < project->taskCount(); ++i) {
        QFile view(dir.filePath(QStringLiteral("view%1.c").arg(i)));
        QVERIFY(view.open(QIODevice::WriteOnly));
        // Passing true selects the code-view form of the machine's code.
        view.write(generator.machineCode(project->machineAt(i), true).toUtf8());
        view.close();
        const Run cc =
            run(m_cc,
                {"-std=gnu99", "-fsyntax-only", "-Wall", "-Werror", "-Wno-unused-function",
                 "-Wno-unused-const-variable", "-fdiagnostics-plain-output", view.fileName()},
                CompileTimeoutMs, dir.path());
        QVERIFY2(cc.exitCode == 0 && cc.err.isEmpty(),
                 qPrintable(project->machineAt(i)->name + ": " + QString::fromLocal8Bit(cc.err)));
    }
}

// Preprocesses the exported task.c. sysDumpState must appear, which shows the kernel text was
// really expanded, and none of the test-only hooks may survive.
void TestHostCompile::shippedKernelHasNoTestHooks()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("road.zarn")));
    QVERIFY(project);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(SourceWriter(project.get()).genSourceExport(dir.path()), QStringList());
    const Run cpp = run(m_cc, {"-E", "-P", "task.c"}, CompileTimeoutMs, dir.path());
    QCOMPARE(cpp.exitCode, 0);
    QVERIFY(cpp.out.contains("sysDumpState"));
    QVERIFY(!cpp.out.contains("testSetReady"));
    QVERIFY(!cpp.out.contains("testSetPrior"));
    QVERIFY(!cpp.out.contains("testCheckEvent"));
}

QTEST_GUILESS_MAIN(TestHostCompile)
#include "tst_hostcompile.moc"
