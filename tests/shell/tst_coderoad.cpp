// The code view on the road to the board: in a real window, blink's transition body is
// edited in the code view, read back on leaving, written, built with make and
// arm-none-eabi-gcc and run under qemu; the trace carries the edited values. Task Configure
// on the same road: the configuration constant blink traces takes the value chosen in the
// dialog, and the configured task builds without a diagnostic.

#include "codegentest.h"
#include "dialogs/dialogrunner.h"
#include "editor/configwindow.h"
#include "editor/slidersgroup.h"
#include "emulatedboard.h"
#include "files/filedialogs.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/codeeditor.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "shelltestservices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace codegentest;

namespace {
// Milliseconds each make run may take; past this waitForFinished gives up, endProcess runs on the
// unfinished build and the build counts as failed even if make would have succeeded later.
constexpr int BuildTimeoutMs = 90000;
// Passed to EmulatedBoard::collect together with QuietMs and the number of expected trace lines.
constexpr int RunTimeoutMs = 20000;
constexpr int QuietMs = 500;

// Builds the generated sources of `folder` with the road's make file; the compiler's output
// in `log`.
bool buildRoad(const QString& make, const QString& folder, QString* log)
{
    // Merged channels put the compiler's standard error into the same readAll, so the log holds
    // the diagnostics that configuredConstantRunsOnTheBoard scans for "warning:" and "error:".
    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    // GEN points make at the corvane folder under `folder`, where the caller's genSourceFilesOnly
    // output is built from, and O at its build folder, where the caller later looks for
    // build/fw.elf.
    build.start(make, {QStringLiteral("-f"), dataPath(QStringLiteral("road.mk")),
                       QStringLiteral("GEN=") + folder + QStringLiteral("/corvane"),
                       QStringLiteral("O=") + folder + QStringLiteral("/build"),
                       QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
    // When make cannot even start, `log` is left untouched and the build counts as failed.
    if (!build.waitForStarted(10000))
        return false;
    const bool finished = build.waitForFinished(BuildTimeoutMs);
    // The process is ended whether or not it finished, and its output is read only afterwards.
    endProcess(build);
    *log = QString::fromLocal8Bit(build.readAll());
    // Success needs all three: finished within BuildTimeoutMs, no crash, and exit code 0.
    return finished && build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0;
}

// An unreadable or missing file gives an empty array, so callers see it as a failed contains check
// rather than an error.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestCodeRoad : public QObject
{
    Q_OBJECT

private slots:
    void editedBodyRunsOnTheBoard()
    {
        const QString make = tool("make");
        const QString qemu = tool("qemu-system-arm");
        // Missing tools fail the test instead of skipping it, so a machine without the cross
        // toolchain cannot pass silently.
        if (make.isEmpty() || qemu.isEmpty() || tool("arm-none-eabi-gcc").isEmpty()) {
            QFAIL("make, arm-none-eabi-gcc or qemu-system-arm not found");
        }
        QTemporaryDir folder;
        const QString file = folder.filePath("road.zarn");
        // The fixture is copied so that saving and generating write only into the temporary
        // folder.
        QVERIFY(QFile::copy(dataPath(QStringLiteral("road.zarn")), file));

        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(file);
        QVERIFY(window->project());
        window->setViewKind(ViewKind::States);
        // With the state view on and task 0 current, cppAction enters the code view of task 0.
        window->project()->currentMachine = window->project()->machineAt(0);
        window->cppAction();
        QString text = window->codeEditor()->text();
        // Without this check a changed fixture would make the replace below a no-op and the
        // failure would only show in the trace comparison.
        QVERIFY(text.contains(QStringLiteral("xprintf(\"%d\", periods);")));
        text.replace(QStringLiteral("xprintf(\"%d\", periods);"),
                     QStringLiteral("xprintf(\"%d\", periods * 10);"));
        auto* edit = qobject_cast<QPlainTextEdit*>(window->codeEditor()->editorWidget());
        QTextCursor cursor(edit->document());
        cursor.select(QTextCursor::Document);
        // Replacing the whole document through a cursor is a user's edit, as typeText does in
        // tst_codeview, so leaving the view reads it back.
        cursor.insertText(text);
        // The second cppAction leaves the code view and reads the edited text back into the model.
        window->cppAction();
        // A clean task means the read-back parsed; a dirty one would keep the text raw and
        // generate the old body.
        QVERIFY(!window->project()->machineAt(0)->dirty);
        // Writes the generated sources that the make run below compiles from the corvane folder.
        window->genSourceFilesOnly();

        QProcess build;
        build.setProcessChannelMode(QProcess::MergedChannels);
        build.start(make, {QStringLiteral("-f"), dataPath(QStringLiteral("road.mk")),
                           QStringLiteral("GEN=") + folder.filePath("corvane"),
                           QStringLiteral("O=") + folder.filePath("build"),
                           QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
        QVERIFY(build.waitForStarted(10000));
        const bool finished = build.waitForFinished(BuildTimeoutMs);
        endProcess(build);
        // On failure the build's merged output is the message.
        QVERIFY2(finished && build.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(build.readAll())));

        EmulatedBoard board(qemu);
        QVERIFY2(board.start(folder.filePath("build/fw.elf")), qPrintable(board.error()));
        QStringList expected = roadTrace();
        for (QString& line : expected) {
            // Worked example: a fixture line "6:0 periods=3" becomes "6:0 periods * 10=30";
            // mid(12) takes what follows the 12-character prefix "6:0 periods=".
            if (line.startsWith(QLatin1String("6:0 periods="))) {
                line = QStringLiteral("6:0 periods * 10=%1").arg(line.mid(12).toInt() * 10);
            }
        }
        QStringList got;
        for (const TraceMessage& message :
             board.collect(int(expected.size()), RunTimeoutMs, QuietMs)) {
            got << message.summary();
        }
        // Count, order and text of every line must match.
        QCOMPARE(got, expected);
    }

    void configuredConstantRunsOnTheBoard()
    {
        const QString make = tool("make");
        const QString qemu = tool("qemu-system-arm");
        if (make.isEmpty() || qemu.isEmpty() || tool("arm-none-eabi-gcc").isEmpty()) {
            QFAIL("make, arm-none-eabi-gcc or qemu-system-arm not found");
        }
        // The road with a configuration constant in blink's block, traced after periods.
        QTemporaryDir folder;
        const QString file = folder.filePath("road.zarn");
        // The fixture holds the code XML-escaped (&#10; for a newline, &quot; for a quote), so the
        // strings searched and inserted are in that escaped form.
        QByteArray road = readAll(dataPath(QStringLiteral("road.zarn")));
        const QByteArray block = "#define PERIODS 4&#10;static int periods = 0;";
        const QByteArray traced = "xprintf(&quot;%d&quot;, periods);";
        // Pins the fixture's shape: the block must be there and the traced statement must occur
        // exactly twice, since the replace below acts on every occurrence.
        QVERIFY(road.contains(block) && road.count(traced) == 2);
        // Appends an enum and a cfgRate variable starting at RATE_LOW after the periods
        // declaration in blink's block.
        road.replace(block, block + "&#10;enum RATE { RATE_LOW, RATE_HIGH };"
                                    "&#10;enum RATE cfgRate = RATE_LOW;");
        // Every occurrence of the periods trace is followed by a trace of cfgRate.
        road.replace(traced, traced + "&#10;    xprintf(&quot;%d&quot;, cfgRate);");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The inner scope closes the file, so it is flushed before the window opens it.
            out.write(road);
        }

        ServiceFactory services = programServices();
        // The real program services are used, except that no file dialog object is made and
        // opening the desktop does nothing.
        services.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
        services.openDesktop = [](const QUrl&) { return false; };
        MainControl control(QStringLiteral("English"), services);
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(file);
        QVERIFY(window->project());

        // Task Configure on blink's box picks the other rate.
        DialogRunner::setTestMode(true);
        // Clearing first drops any handler left from earlier, so pending() below counts only this
        // test's handler.
        DialogRunner::clear();
        QStringList choices;
        DialogRunner::expect([&choices](QDialog* dialog) {
            for (SlidersGroup* row : static_cast<ConfigWindow*>(dialog)->rows) {
                // Only the row labelled cfgRate is changed; its combo box items are recorded in
                // order and the second one is chosen.
                if (row->findChild<QLabel*>()->text() != QLatin1String("cfgRate"))
                    continue;
                for (int i = 0; i < row->getBox()->count(); ++i)
                    choices << row->getBox()->itemText(i);
                row->getBox()->setCurrentIndex(1);
            }
            // The OK button is clicked for every dialog this handler gets, whether or not a
            // cfgRate row was found.
            QTest::mouseClick(static_cast<ConfigWindow*>(dialog)->okButton, Qt::LeftButton);
        });
        // The handler above runs on the configuration dialog opened for the first box of the
        // connection machine.
        window->taskConf(window->project()->zarnMachine->stateAt(0));
        // Read before clear(), which would reset it; 0 means the queued handler was used.
        const int pending = DialogRunner::pending();
        DialogRunner::clear();
        DialogRunner::setTestMode(false);
        QCOMPARE(pending, 0);
        QCOMPARE(choices, (QStringList{"RATE_LOW", "RATE_HIGH"}));
        // The choice reaches the task's block in the model before anything is saved.
        QVERIFY(window->project()->machineAt(0)->block.contains("cfgRate = RATE_HIGH"));

        // Saved, generated, built without a diagnostic and run.
        QVERIFY(window->fileSave());
        // The saved file must hold the whole declaration with the new value.
        QVERIFY(readAll(file).contains("enum RATE cfgRate = RATE_HIGH;"));
        window->genSourceFilesOnly();
        QString log;
        // The build log is the failure message.
        QVERIFY2(buildRoad(make, folder.path(), &log), qPrintable(log));
        QStringList diagnostics;
        // Any line of the merged make output holding "warning:" or "error:" counts as a
        // diagnostic.
        for (const QString& line : log.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("warning:")) || line.contains(QLatin1String("error:")))
                diagnostics << line;
        }
        QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.join(QLatin1Char('\n'))));

        EmulatedBoard board(qemu);
        QVERIFY2(board.start(folder.filePath("build/fw.elf")), qPrintable(board.error()));
        QStringList expected;
        for (const QString& line : roadTrace()) {
            expected << line;
            // RATE_HIGH is the second enumerator, value 1, so after each "6:0 periods=" line the
            // trace is expected to show "6:0 cfgRate=1".
            if (line.startsWith(QLatin1String("6:0 periods=")))
                expected << QStringLiteral("6:0 cfgRate=1");
        }
        QStringList got;
        for (const TraceMessage& message :
             board.collect(int(expected.size()), RunTimeoutMs, QuietMs)) {
            got << message.summary();
        }
        // The inserted cfgRate lines must appear right after their periods lines.
        QCOMPARE(got, expected);
    }
};

QTEST_MAIN(TestCodeRoad)
#include "tst_coderoad.moc"
