#include "process/toolrun.h"

#include "process/helpprocess.h"

#include <QFileInfo>

namespace {
constexpr int termWait = 1000;
constexpr int killWait = 3000;
} // namespace

ToolRun::ToolRun(QObject* parent) : QObject(parent)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &ToolRun::limitPassed);
}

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
    if (m_started) {
        return false;
    }
    m_started = true;
    m_name = request.name.isEmpty() ? QFileInfo(request.program).fileName() : request.name;
    m_limitMs = request.limitMs;

    m_process = std::make_unique<HelpProcess>();
    m_process->arguments = QStringList{request.program} + request.arguments;
    m_process->paths = request.paths;
    m_process->workingFolder = request.workingFolder;
    m_process->extraEnvironment = request.environment;
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &ToolRun::readOutput);
    connect(m_process.get(), &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { childFinished(code, int(status)); });
    if (!m_process->startProcess()) {
        finish(false, -1, tr("cannot start %1: %2").arg(request.program, m_process->errorString()));
        return false;
    }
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
    readOutput();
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
    emit done(ok, exitCode, reason);
    disconnect(this, &ToolRun::output, nullptr, nullptr);
    disconnect(this, &ToolRun::done, nullptr, nullptr);
}

void ToolRun::endChild()
{
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        return;
    }
    // Ending the child by its id; the finished signal that follows is not ours
    // to report any more.
    m_process->blockSignals(true);
    m_process->terminate();
    if (!m_process->waitForFinished(termWait)) {
        m_process->kill();
        m_process->waitForFinished(killWait);
    }
    m_process->blockSignals(false);
}
