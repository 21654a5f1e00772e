// The code view on the road to the board: in a real window, blink's transition body is
// edited in the code view, read back on leaving, written, built with make and
// arm-none-eabi-gcc and run under qemu; the trace carries the edited values.

#include "codegentest.h"
#include "emulatedboard.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/codeeditor.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace codegentest;

namespace {
constexpr int BuildTimeoutMs = 90000;
constexpr int RunTimeoutMs = 20000;
constexpr int QuietMs = 500;
} // namespace

class TestCodeRoad : public QObject
{
    Q_OBJECT

private slots:
    void editedBodyRunsOnTheBoard()
    {
        const QString make = tool("make");
        const QString qemu = tool("qemu-system-arm");
        if (make.isEmpty() || qemu.isEmpty() || tool("arm-none-eabi-gcc").isEmpty()) {
            QFAIL("make, arm-none-eabi-gcc or qemu-system-arm not found");
        }
        QTemporaryDir folder;
        const QString file = folder.filePath("road.zarn");
        QVERIFY(QFile::copy(dataPath(QStringLiteral("road.zarn")), file));

        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(file);
        QVERIFY(window->project());
        window->setViewKind(ViewKind::States);
        window->project()->currentMachine = window->project()->machineAt(0);
        window->cppAction();
        QString text = window->codeEditor()->text();
        QVERIFY(text.contains(QStringLiteral("xprintf(\"%d\", periods);")));
        text.replace(QStringLiteral("xprintf(\"%d\", periods);"),
                     QStringLiteral("xprintf(\"%d\", periods * 10);"));
        auto* edit = qobject_cast<QPlainTextEdit*>(window->codeEditor()->editorWidget());
        QTextCursor cursor(edit->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        window->cppAction();
        QVERIFY(!window->project()->machineAt(0)->dirty);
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
        QVERIFY2(finished && build.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(build.readAll())));

        EmulatedBoard board(qemu);
        QVERIFY2(board.start(folder.filePath("build/fw.elf")), qPrintable(board.error()));
        QStringList expected = roadTrace();
        for (QString& line : expected) {
            if (line.startsWith(QLatin1String("6:0 periods="))) {
                line = QStringLiteral("6:0 periods * 10=%1").arg(line.mid(12).toInt() * 10);
            }
        }
        QStringList got;
        for (const TraceMessage& message :
             board.collect(int(expected.size()), RunTimeoutMs, QuietMs)) {
            got << message.summary();
        }
        QCOMPARE(got, expected);
    }
};

QTEST_MAIN(TestCodeRoad)
#include "tst_coderoad.moc"
