/*
 * Checks that each task of a sample project, rendered as code-view text, parsed and applied back
 * through ReadBack, leaves the machine exactly as it was, and that the text is stable. The data
 * rows name a project and its task count. Each row copies the code view into a temporary folder,
 * marks any "old" state deleted, snapshots the machine, then generates, parses and compiles the
 * text. It then applies the parse and compares the snapshot, repeats the cycle once to reach a
 * fixed point, and finally writes the build sources and syntax-checks the machine's C file.
 */
#include "readbacktest.h"

#include "analysis/readback.h"
#include "codegen/generationchecks.h"
#include "codegen/sourcegenerator.h"
#include "codegen/sourcewriter.h"

#include <QSignalSpy>
#include <QTest>

using namespace readbacktest;

// The gate of the code view: every task read back from its own code-view text is the task
// it was, and its text comes back byte for byte.
class TestRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void taskComesBackWhole_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<int>("task");
        const QList<QPair<QString, int>> rows{
            {QStringLiteral("codegen/pair.zarn"), 2},
            {QStringLiteral("codegen/trio.zarn"), 3},
            {QStringLiteral("codegen/road.zarn"), 2},
            {QStringLiteral("codeview/codeview.zarn"), 2},
        };
        for (const auto& row : rows) {
            // Each project gets one row per task index from zero up to its count, so the trio
            // project gives three rows, for tasks 0, 1 and 2.
            for (int i = 0; i < row.second; ++i) {
                QTest::addRow("%s task %d", qPrintable(row.first), i) << row.first << i;
            }
        }
    }

    void taskComesBackWhole()
    {
        QFETCH(QString, project);
        QFETCH(int, task);
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir));
        std::unique_ptr<Project> model = loadProject(project);
        QVERIFY(model);
        Machine* machine = model->machineAt(task);
        QVERIFY(machine);
        // The deleted state keeps its code and is in no text.
        if (GState* old = machine->stateByName(QStringLiteral("old"))) {
            old->deleted = true;
            for (GTransition* t : old->outgoing) {
                t->deleted = true;
            }
        }
        // The snapshot is taken after the deletion marks, so the later comparisons expect the
        // deleted state and its transitions to survive the read back unchanged.
        const QStringList before = picture(machine, true);
        SourceGenerator generator(model.get());
        const QString text = generator.machineCode(machine, true);
        QVERIFY(!text.isEmpty());

        GenerationChecks checks(model.get());
        QSignalSpy logged(&checks, &GenerationChecks::logError);
        auto parse = parseText(model.get(), machine, dir.path(), text);
        QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
        // clang-14 with the same flags agrees that the text compiles.
        QCOMPARE(runClang(*parse, model.get(), text).exitCode, 0);
        model->changed = false;
        // If the block is not already in normal form, the first apply normalizes it. Apply then
        // reports a change and sets the model's changed flag, and only in the other case must the
        // regenerated text equal the first text.
        const bool normalOnce = machine->block != normalBlock(machine->block);
        QCOMPARE(ReadBack::apply(machine, parse->result(), checks), normalOnce);
        QCOMPARE(model->changed, normalOnce);
        QCOMPARE(picture(machine), before);
        QCOMPARE(logged.count(), 0);

        const QString again = generator.machineCode(machine, true);
        if (!normalOnce) {
            QCOMPARE(again, text);
        }
        auto second = parseText(model.get(), machine, dir.path(), again);
        QVERIFY2(second->parseOk(), qPrintable(messages(*second)));
        model->changed = false;
        // The second parse must be a no-op: nothing applied, no change flag, and the same text
        // generated again.
        QVERIFY(!ReadBack::apply(machine, second->result(), checks));
        QVERIFY(!model->changed);
        QCOMPARE(generator.machineCode(machine, true), again);

        // The build form of the task read back still compiles.
        const QString projectFile = dir.filePath(QStringLiteral("roundtrip.zarn"));
        QCOMPARE(SourceWriter(model.get()).genSourceFilesOnly(projectFile), QStringList());
        // The node code of the machine picks which generated corvane/m<code>.c file the C compiler
        // checks below.
        const int id = generator.nodeOf(machine)->code;
        QProcess gcc;
        gcc.setProcessChannelMode(QProcess::MergedChannels);
        gcc.start(QStringLiteral(CORVANE_C_COMPILER),
                  {QStringLiteral("-fsyntax-only"), QStringLiteral("-I") + dir.filePath("Inc"),
                   QStringLiteral("-I") + dir.filePath("corvane"),
                   dir.filePath(QStringLiteral("corvane/m%1.c").arg(id))});
        // The compiler gets 60 seconds. On timeout it is killed and briefly awaited so the process
        // does not outlive the failing check.
        const bool finished = gcc.waitForFinished(60000);
        if (!finished) {
            gcc.kill();
            gcc.waitForFinished(5000);
        }
        QVERIFY(finished);
        QVERIFY2(gcc.exitCode() == 0, gcc.readAll().constData());
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
