/*
 * Runs external programs for builder subclasses and turns their output into log signals.
 * runProgram emits the command, runs it through ToolRun::runBlocking with m_stop as the stop flag,
 * splits the output into lines with LineBuffer and sorts each line into logError, logImportant or
 * log. It returns the exit code, or -1 when the program did not start or ended without one.
 * readFile reads UTF-8 text up to the first zero byte.
 */
#include "firmware/builder.h"

#include "firmware/buildlog.h"
#include "process/linebuffer.h"
#include "process/toolrun.h"

#include <QFile>
#include <QFileInfo>

Builder::Builder(QObject* parent) : QObject(parent) {}

Builder::~Builder() = default;

void Builder::requestStop()
{
    // The flag's address is what runProgram passes to ToolRun::runBlocking.
    m_stop = true;
}

int Builder::runProgram(const QStringList& commandLine, const RunOptions& options)
{
    emit logCommand(commandLine);
    // An empty command is logged with an empty name and returns -1 without starting anything.
    if (commandLine.isEmpty() || commandLine.first().isEmpty()) {
        emit logError(tr("Cannot start program %1").arg(QString()));
        return -1;
    }
    const OutputClassifier classifier(options.rules);
    LineBuffer buffer;
    const auto show = [&](const QList<QByteArray>& lines) {
        for (QByteArray bytes : lines) {
            // A stray zero byte is dropped rather than cutting the line at it.
            bytes.replace('\0', QByteArray());
            const QString line = QString::fromUtf8(bytes);
            const OutputClassifier::Kind kind =
                options.classify ? classifier.classify(line) : OutputClassifier::Kind::Plain;
            switch (kind) {
            case OutputClassifier::Kind::Error:
                emit logError(line);
                break;
            case OutputClassifier::Kind::Warning:
                emit logImportant(line);
                break;
            case OutputClassifier::Kind::Plain:
                emit log(line);
                break;
            }
        }
    };

    ToolRun::Request request;
    request.program = commandLine.first();
    request.arguments = commandLine.mid(1);
    request.paths = options.pathsBefore;
    request.pathsAfter = options.pathsAfter;
    request.workingFolder = options.workingFolder;
    request.environment = options.environment;
    request.startLimitMs = options.startLimitMs;
    request.limitMs = options.endLimitMs;
    const ToolRun::Outcome outcome = ToolRun::runBlocking(
        request, [&](const QByteArray& chunk) { show(buffer.feed(chunk)); }, &m_stop);
    // The flush after the run gives out a final line that had no line feed.
    show(buffer.flush());
    if (!outcome.started) {
        qCDebug(lcFirmware) << outcome.reason;
        emit logError(tr("Cannot start program %1").arg(commandLine.first()));
        return -1;
    }
    // A negative exit code is reported with the outcome's reason and returned as -1.
    if (outcome.exitCode < 0) {
        emit logError(outcome.reason);
        return -1;
    }
    return outcome.exitCode;
}

QString Builder::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit logError(tr("Cannot read file '%1'.").arg(QFileInfo(path).fileName()));
        return QString();
    }
    QByteArray bytes = file.readAll();
    const qsizetype zero = bytes.indexOf('\0');
    // The text stops at the first zero byte, so "ab\0cd" reads as "ab".
    if (zero >= 0) {
        bytes.truncate(zero);
    }
    return QString::fromUtf8(bytes);
}
