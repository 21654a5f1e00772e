/*
 * Runs one tool either in the background, through start and the output and done signals, or in
 * place through runBlocking. In the background the object owns a HelpProcess and forwards
 * standard-output chunks. The run ends on whichever comes first: the child finishing, the
 * single-shot limit timer, stop or destruction. m_ended lets finish emit done at most once before
 * cutting off every receiver. runBlocking keeps its own local process and polls it against a limit
 * and a cancel flag.
 */
#include "process/toolrun.h"

#include "process/helpprocess.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {
// How often a blocking run looks at its limit and its cancel flag.
constexpr int blockingSlice = 50;

void fillProcess(HelpProcess* process, const ToolRun::Request& request)
{
    process->arguments = QStringList{request.program} + request.arguments;
    process->paths = request.paths;
    process->pathsAfter = request.pathsAfter;
    process->workingFolder = request.workingFolder;
    process->extraEnvironment = request.environment;
    process->startTimeout = request.startLimitMs;
}
} // namespace

ToolRun::ToolRun(QObject* parent) : QObject(parent)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &ToolRun::limitPassed);
}

// m_ended goes first so that nothing below emits done or output; a destroyed run reports nothing.
ToolRun::~ToolRun()
{
    m_ended = true;
    if (m_process) {
        m_process->disconnect(this);
    }
    endChild();
}

bool ToolRun::start(const Request& request)
{
    // One run per object: a second start is refused even after the first has ended.
    if (m_started) {
        return false;
    }
    m_started = true;
    // A program "/usr/bin/make" with no name gives "make" in messages.
    m_name = request.name.isEmpty() ? QFileInfo(request.program).fileName() : request.name;
    m_limitMs = request.limitMs;

    m_process = std::make_unique<HelpProcess>();
    fillProcess(m_process.get(), request);
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &ToolRun::readOutput);
    connect(m_process.get(), &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { childFinished(code, int(status)); });
    if (!m_process->startProcess()) {
        // done is emitted from inside start, with exit code -1, before start returns false.
        finish(false, -1, tr("cannot start %1: %2").arg(request.program, m_process->errorString()));
        return false;
    }
    // A limit of 0 or less leaves the run unlimited.
    if (m_limitMs > 0) {
        m_limit.start(m_limitMs);
    }
    return true;
}

void ToolRun::stop(const QString& reason)
{
    if (!isRunning()) {
        return;
    }
    endChild();
    finish(false, -1, reason);
}

bool ToolRun::isRunning() const
{
    return m_started && !m_ended;
}

qint64 ToolRun::processId() const
{
    return m_process && m_process->state() != QProcess::NotRunning ? m_process->processId() : 0;
}

qint64 ToolRun::processGroup() const
{
    return m_process ? m_process->processGroup() : 0;
}

// Chunks read after the end are emptied from the buffer and dropped.
void ToolRun::readOutput()
{
    const QByteArray chunk = m_process->readAllStandardOutput();
    if (!chunk.isEmpty() && !m_ended) {
        emit output(chunk);
    }
}

void ToolRun::childFinished(int exitCode, int status)
{
    if (m_ended) {
        return;
    }
    // Output still buffered is forwarded now, while output is still connected.
    readOutput();
    // What the child left running in its group ends with it.
    endChild();
    // A crash reports -1, a non-zero exit its code.
    if (status != QProcess::NormalExit) {
        finish(false, -1, tr("%1 crashed").arg(m_name));
    } else if (exitCode != 0) {
        finish(false, exitCode, tr("%1 exited with code %2").arg(m_name).arg(exitCode));
    } else {
        finish(true, 0, QString());
    }
}

void ToolRun::limitPassed()
{
    if (m_ended) {
        return;
    }
    // The group is ended first, then what it wrote up to then is forwarded. The seconds are whole:
    // 1500 ms shows as 1.
    endChild();
    readOutput();
    finish(false, -1, tr("%1 did not finish within %2 s").arg(m_name).arg(m_limitMs / 1000));
}

void ToolRun::finish(bool ok, int exitCode, const QString& reason)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_limit.stop();
    // Emitted before the disconnects, so each receiver hears done once and nothing from this
    // object afterwards.
    emit done(ok, exitCode, reason);
    disconnect(this, &ToolRun::output, nullptr, nullptr);
    disconnect(this, &ToolRun::done, nullptr, nullptr);
}

void ToolRun::endChild()
{
    if (!m_process) {
        return;
    }
    // Ending the child's group by its id; the finished signal that follows is
    // not ours to report any more.
    m_process->blockSignals(true);
    m_process->stop();
    m_process->blockSignals(false);
}

ToolRun::Outcome ToolRun::runBlocking(const Request& request,
                                      const std::function<void(const QByteArray&)>& output,
                                      const std::atomic_bool* cancel)
{
    const QString name =
        request.name.isEmpty() ? QFileInfo(request.program).fileName() : request.name;
    // Unlike start, a non-positive limit means blockingLimitMs, never no limit.
    const int limitMs = request.limitMs > 0 ? request.limitMs : blockingLimitMs;
    Outcome outcome;
    HelpProcess process;
    fillProcess(&process, request);
    if (!process.startProcess()) {
        outcome.reason = tr("cannot start %1: %2").arg(request.program, process.errorString());
        return outcome;
    }
    outcome.started = true;
    // Output is read even without a callback, so the buffer is emptied each time.
    const auto pass = [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        if (!chunk.isEmpty() && output) {
            output(chunk);
        }
    };
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = limitMs - clock.elapsed();
        const bool cancelled = cancel && cancel->load();
        if (left <= 0 || cancelled) {
            // The group is ended before the last read, so output up to the end is passed on.
            process.stop();
            pass();
            outcome.reason =
                cancelled ? tr("%1 was stopped").arg(name)
                          : tr("%1 did not finish within %2 s").arg(name).arg(limitMs / 1000);
            return outcome;
        }
        // Waits at most 50 ms at a time, so the limit and the cancel flag are looked at again at
        // that pace.
        process.waitForReadyRead(int(qMin<qint64>(left, blockingSlice)));
        pass();
    }
    pass();
    const QProcess::ExitStatus status = process.exitStatus();
    // Called after a normal end too, to end members the child left running in its group.
    process.stop();
    if (status != QProcess::NormalExit) {
        outcome.reason = tr("%1 crashed").arg(name);
    } else if (process.exitCode() != 0) {
        outcome.exitCode = process.exitCode();
        outcome.reason = tr("%1 exited with code %2").arg(name).arg(outcome.exitCode);
    } else {
        outcome.ok = true;
        outcome.exitCode = 0;
    }
    return outcome;
}
