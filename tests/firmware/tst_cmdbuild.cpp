// The command builder's steps with Debian's ARM tool chain, the kit's own option lists and
// the firmware run under qemu: the line it writes on USART1 arrives.
#include "firmware/buildercmd.h"
#include "firmware/toolkitstm32.h"
#include "process/helpprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// One end-to-end test that needs the ARM compiler and qemu on PATH and drives a BuilderCmd with
// the option lists of the shared ToolkitStm32 instance.
class TestCmdBuild : public QObject
{
    Q_OBJECT

private slots:
    void buildsAndRunsTheFirmware();
};

void TestCmdBuild::buildsAndRunsTheFirmware()
{
    const QString path = qEnvironmentVariable("PATH");
    // Both are in the setup script's packages.
    QVERIFY(!HelpProcess::resolveProgram("arm-none-eabi-gcc", path).isEmpty());
    QVERIFY(!HelpProcess::resolveProgram("qemu-system-arm", path).isEmpty());
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    // The link writes its map into the current folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString data = QStringLiteral(CORVANE_TEST_DATA "/cmdbuild/");
    // No kit folder here: each tool comes from the search path.
    ToolkitStm32& kit = ToolkitStm32::instance();
    kit.setToolsFolder(dir.filePath(QStringLiteral("tools")));
    BuilderCmd builder;
    QStringList lines;
    // Both signals feed one list, which each failing step prints as its message.
    connect(&builder, &Builder::logError, this, [&](const QString& l) { lines << "red: " + l; });
    connect(&builder, &Builder::log, this, [&](const QString& l) { lines << l; });

    QStringList core;
    // util.c is compiled first and archived into libcore.a; the link below finds it because -L
    // names this folder.
    QVERIFY2(builder.compile(core, {data + "util.c"}, kit.cFlags(0), kit.cxxFlags(0),
                             kit.asmFlags(), dir.path()),
             qPrintable(lines.join('\n')));
    QVERIFY2(builder.archive(dir.filePath("libcore.a"), core), qPrintable(lines.join('\n')));
    QStringList objects;
    QVERIFY2(builder.compile(objects, {data + "boot.s", data + "main.c"}, kit.cFlags(0),
                             kit.cxxFlags(0), kit.asmFlags(), dir.path()),
             qPrintable(lines.join('\n')));
    const QString elf = dir.filePath("fw.elf");
    QVERIFY2(builder.link(elf, objects,
                          kit.linkFlags() + QStringList{"-nostartfiles", "-T", data + "link.ld",
                                                        "-L", dir.path()}),
             qPrintable(lines.join('\n')));
    QVERIFY(QFile::exists(dir.filePath("target.map")));
    QVERIFY(builder.makeBinary(elf, dir.filePath("fw.bin")));
    QVERIFY(builder.makeHex(elf, dir.filePath("fw.hex")));
    // Cleared so that the check below sees only what size logs.
    lines.clear();
    QVERIFY(builder.size(elf, {}));
    QVERIFY2(lines.join('\n').contains("fw.elf"), qPrintable(lines.join('\n')));
    // A binary of more than 8 bytes shows the image is not empty; the hex file only has to exist
    // and open.
    QVERIFY(QFileInfo(dir.filePath("fw.bin")).size() > 8);
    QVERIFY(QFile(dir.filePath("fw.hex")).open(QIODevice::ReadOnly));
    QDir::setCurrent(saved);

    QTcpServer server;
    // Port 0 lets the system pick a free port; qemu's serial port connects to it as a TCP client.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QProcess qemu;
    qemu.setProcessChannelMode(QProcess::MergedChannels);
    qemu.start(HelpProcess::resolveProgram("qemu-system-arm", path),
               {"-M", "stm32vldiscovery", "-nographic", "-monitor", "none", "-serial",
                QStringLiteral("tcp:127.0.0.1:%1").arg(server.serverPort()), "-kernel", elf});
    QVERIFY(qemu.waitForStarted(10000));
    QVERIFY(server.waitForNewConnection(10000));
    std::unique_ptr<QTcpSocket> uart(server.nextPendingConnection());
    QByteArray received;
    QDeadlineTimer deadline(30000);
    // Reads until a newline arrives, the 30 s deadline passes or qemu exits, waiting at most 200
    // ms per try so the other two conditions are checked often.
    while (!received.contains('\n') && !deadline.hasExpired() &&
           qemu.state() == QProcess::Running) {
        if (uart->waitForReadyRead(200)) {
            received += uart->readAll();
        }
    }
    qemu.kill();
    qemu.waitForFinished(10000);
    QCOMPARE(received, QByteArray("hello from the command builder\n"));
    // Clears the tools folder on the shared kit instance again.
    kit.setToolsFolder(QString());
}

QTEST_GUILESS_MAIN(TestCmdBuild)
#include "tst_cmdbuild.moc"
