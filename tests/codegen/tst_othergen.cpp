// The sources of the generators beside the kernel, compiled for real: every file of the
// link folder by the host's gcc and by arm-none-eabi-gcc without a single diagnostic, then
// linked with a host main, run, and its trace decoded. Both dialects, the road project, the
// road behind a deleted first box and a task that uses all 32 events.
#include "othergentest.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using codegentest::dataPath;
using codegentest::linkRunAndDecode;
using codegentest::Run;
using codegentest::run;
using codegentest::tool;
using namespace othergentest;

namespace {
constexpr int CompileTimeoutMs = 60000;

// Selects the project for a row: road.zarn, trio.zarn with its first box deleted, or the 32-event
// project from wideProject.
enum class Fixture
{
    Road,
    TrioWithoutFirst,
    Wide
};
} // namespace

// Both types are registered as metatypes so QTest columns can hold them.
Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(TaskSourceText::Dialect)

class TestOtherGen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linkFolderCompilesAndRuns_data();
    void linkFolderCompilesAndRuns();

private:
    QString m_cc;
    QString m_armCc;
};

void TestOtherGen::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    m_cc = QStringLiteral(CORVANE_C_COMPILER);
    QVERIFY2(QFileInfo(m_cc).isExecutable(), qPrintable(m_cc));
    m_armCc = tool("arm-none-eabi-gcc");
    QVERIFY2(!m_armCc.isEmpty(), "arm-none-eabi-gcc not found");
}

void TestOtherGen::linkFolderCompilesAndRuns_data()
{
    QTest::addColumn<TaskSourceText::Dialect>("dialect");
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QStringList>("expected");

    // Every fixture runs under both dialects, and the dialect name prefixes each row's name.
    const QList<QPair<const char*, TaskSourceText::Dialect>> dialects{
        {"makefile", TaskSourceText::Dialect::Makefile},
        {"command", TaskSourceText::Dialect::Command}};
    for (const auto& [name, dialect] : dialects) {
        QTest::addRow("%s: road", name) << dialect << Fixture::Road << roadTrace();
        // The others are renumbered 0 and 1 and trace as such.
        QTest::addRow("%s: trio without its first box", name)
            << dialect << Fixture::TrioWithoutFirst << roadTrace();
        // Event 31 is posted as number 31: as a mask it overflowed the kernel's uint8_t.
        QTest::addRow("%s: 32 events", name) << dialect << Fixture::Wide << wideTrace();
    }
}

void TestOtherGen::linkFolderCompilesAndRuns()
{
    QFETCH(TaskSourceText::Dialect, dialect);
    QFETCH(Fixture, fixture);
    QFETCH(QStringList, expected);

    std::unique_ptr<Project> project(fixture == Fixture::Wide ? wideProject()
                                     : fixture == Fixture::Road
                                         ? loadOther(QStringLiteral("road.zarn"))
                                         : loadOther(QStringLiteral("trio.zarn")));
    QVERIFY(project);
    if (fixture == Fixture::TrioWithoutFirst) {
        project->zarnMachine->stateAt(0)->deleted = true;
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QString failure;
        QString folder;
        // The make-file dialect must generate without warnings. Its source folder is then copied
        // into the temporary folder.
        if (dialect == TaskSourceText::Dialect::Makefile) {
            CodeGenMakefile generator(project.get());
            failure = generator.generate();
            QVERIFY2(generator.warnings().isEmpty(), qPrintable(generator.warnings().join('\n')));
            folder = generator.sourceFolder();
            QVERIFY(CodeGen::copyFolder(folder, dir.path(), true));
        } else {
            // Nodes are renumbered before the command generator runs, so the trio's remaining
            // boxes are numbered 0 and 1.
            SourceWriter::renumberNodes(project.get());
            CodeGenCmd generator(project.get(), CodeGen::CollectParts::Yes);
            failure = writeCommandLink(generator);
            QVERIFY(CodeGen::copyFolder(generator.sourceFolder(), dir.path(), true));
        }
        // The generation failure text is checked once, whichever dialect produced it.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QVERIFY(QFile::copy(dataPath(QStringLiteral("hostmain.c")), dir.filePath("hostmain.c")));

    const QStringList flags{"-std=gnu99", "-Wall", "-Wno-unused-function",
                            "-fdiagnostics-plain-output"};
    QStringList objects;
    for (const QString& source : QDir(dir.path()).entryList({QStringLiteral("*.c")}, QDir::Files)) {
        const QString object = source + QLatin1String(".o");
        const Run cc = run(m_cc, flags + QStringList{"-c", source, "-o", object}, CompileTimeoutMs,
                           dir.path());
        // No diagnostic at all is tolerated here: stderr must be empty as well as the exit code
        // zero.
        QVERIFY2(cc.exitCode == 0 && cc.err.isEmpty(),
                 qPrintable(source + ":\n" + QString::fromLocal8Bit(cc.err)));
        objects << object;
        // hostmain.c's object is kept for the link, but the file is skipped for the ARM check
        // because it is host-only.
        if (source == QLatin1String("hostmain.c")) {
            continue;
        }
        // The ARM compiler only checks syntax, for a Cortex-M3 in Thumb mode, with the same
        // warning flags.
        const Run arm = run(m_armCc,
                            QStringList{"-mcpu=cortex-m3", "-mthumb"} + flags +
                                QStringList{"-fsyntax-only", source},
                            CompileTimeoutMs, dir.path());
        QVERIFY2(arm.exitCode == 0 && arm.err.isEmpty(),
                 qPrintable("arm " + source + ":\n" + QString::fromLocal8Bit(arm.err)));
    }
    // The host objects are linked, run, and their trace decoded. The result must equal the trace
    // for the row's fixture.
    QCOMPARE(linkRunAndDecode(m_cc, objects, dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestOtherGen)
#include "tst_othergen.moc"
