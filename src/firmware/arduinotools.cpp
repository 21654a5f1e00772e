/*
 * Prepares the Arduino toolkit from a chosen IDE program. arduinoUrl asks the host for the
 * program, starting in the folder of the current one when it names an arduino executable, and
 * stores the choice in the options for this run. It then calls updateArchives, which roots the kit
 * at that installation. For each Row, updateArchives copies the libc.a that sourceArchive finds
 * into a folder per architecture under homeFolder, then adds the kernel object with the kit's
 * archiver, or with the host's avr-ar when that fails.
 */
#include "firmware/arduinotools.h"

#include "files/options.h"
#include "firmware/builderarduino.h"
#include "firmware/buildlog.h"
#include "firmware/toolkit.h"
#include "firmware/toolkitforboard.h"
#include "services/boardhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// One architecture per row: arch is passed to the compiler as -mmcu and names the copy's folder,
// object is the kernel object's file name looked up in the host's resources.
struct Row
{
    const char* arch;
    const char* object;
};

const Row rows[] = {{"avr5", "task.644pa.o"}, {"avr51", "task.128rfa1.o"}, {"avr6", "task.2560.o"}};
} // namespace

ArduinoTools::ArduinoTools(BoardHost* host) : homeFolder(QDir::homePath()), m_host(host) {}

void ArduinoTools::arduinoUrl()
{
    Options* options = m_host->options();
    QString start = QDir::currentPath();
    if (options) {
        const QFileInfo current(options->arduinoPath);
        // Only a file named arduino or arduino_debug moves the dialog's start folder; anything
        // else leaves the current directory.
        if (current.isFile() && (current.fileName() == QLatin1String("arduino") ||
                                 current.fileName() == QLatin1String("arduino_debug"))) {
            start = current.absolutePath();
        }
    }
    const QString program =
        m_host->chooseProgram({QStringLiteral("arduino_debug"), QStringLiteral("arduino")}, start,
                              tr("select arduino path"));
    // An empty answer means no choice: neither the options nor any archive is touched.
    if (program.isEmpty()) {
        return;
    }
    // For this run: the builder reads it; the settings file is not written here.
    if (options) {
        options->arduinoPath = program;
    }
    updateArchives(program);
}

QString ArduinoTools::sourceArchive(const QString& root, const QString& arch) const
{
    const QString installed =
        root + QLatin1String("/hardware/tools/avr/avr/lib/") + arch + QLatin1String("/libc.a");
    if (QFileInfo(installed).isFile()) {
        return installed;
    }
    // The kit compiler knows where its own C library lies.
    BuilderArduino asker;
    QString answer;
    // Keeps the last non-empty trimmed line of the compiler's output as its answer.
    QObject::connect(&asker, &Builder::log, [&answer](const QString& line) {
        if (!line.trimmed().isEmpty()) {
            answer = line.trimmed();
        }
    });
    Builder::RunOptions options;
    options.endLimitMs = asker.toolLimitMs;
    const int code = asker.runProgram({toolkitForBoard(QStringLiteral("arduino"))->toolPath(0),
                                       QLatin1String("-mmcu=") + arch,
                                       QStringLiteral("-print-file-name=libc.a")},
                                      options);
    // A non-zero exit, no output, or an answer that is not a file all give an empty result, which
    // makes the row fail.
    return code == 0 && QFileInfo(answer).isFile() ? answer : QString();
}

bool ArduinoTools::updateArchives(const QString& program)
{
    const QString root = BuilderArduino::arduinoRootOf(program);
    Toolkit* kit = toolkitForBoard(QStringLiteral("arduino"));
    kit->setRootPath(root);
    const QString archiver = kit->toolPath(2);
    const ToolPaths tools = m_host->toolPaths();
    const QString fallback = tools.resource(QStringLiteral("avr-ar"));

    BuilderArduino builder;
    bool allDone = true;
    for (const Row& row : rows) {
        const QString arch = QString::fromLatin1(row.arch);
        const QString name = QString::fromLatin1(row.object);
        const QString found = tools.resource(name);
        // The name alone in the message when the program brings no such object.
        const QString object = found.isEmpty() ? name : found;
        const QString source = sourceArchive(root, arch);
        const QString folder = homeFolder + QLatin1String("/corvane/avr/") + arch;
        const QString copy = folder + QLatin1String("/libc.a");
        bool done = false;
        // A row goes on only when a source archive exists, the object is a file and the folder can
        // be made.
        if (!source.isEmpty() && QFileInfo(object).isFile() && QDir().mkpath(folder)) {
            // QFile::copy does not overwrite an existing file, so the old copy is removed first;
            // owner write permission is then added so the archiver can change the copy.
            QFile::remove(copy);
            done = QFile::copy(source, copy) &&
                   QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        }
        if (done) {
            // ar's r inserts or replaces the object, c creates the archive without a warning, and
            // s writes the symbol index.
            const QStringList words{QStringLiteral("rcs"), copy, object};
            done = builder.runProgram(QStringList{archiver} + words) == 0;
            // The fallback runs the same words, and only when the kit's archiver failed and the
            // fallback is an executable file.
            if (!done && !fallback.isEmpty() && QFileInfo(fallback).isExecutable()) {
                done = builder.runProgram(QStringList{fallback} + words) == 0;
            }
        }
        // A failed row is logged and the loop goes on with the next architecture; only the return
        // value records the failure.
        if (!done) {
            qCDebug(lcFirmware).noquote() << QStringLiteral("arch %1 libc.a error").arg(arch);
            m_host->logError(tr("Cannot add %1 to %2").arg(object, copy));
            allDone = false;
        }
    }
    return allDone;
}
