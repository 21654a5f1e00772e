/*
 * Runs the chosen formatter program on a worker thread. receiveData stores the text and its
 * arguments and starts the thread. run starts the process, writes the text to it, then polls until
 * it ends, is asked to stop, or runLimit passes. Output goes out through sendData as it arrives,
 * cut at the first NUL byte. cfFinished reports each run once. The destructor sets m_stop, the
 * flag shared across threads, and waits for the worker.
 */
#include "editor/clangformat.h"

#include "editor/formattercommand.h"
#include "process/helpprocess.h"

#include <QDeadlineTimer>

#include <memory>

namespace {

// Each wait inside the loop lasts at most this long, so m_stop and the limit are checked about
// every 50 ms.
constexpr int pollStep = 50;
// How long the end of a run may take: the group's 1 s, its kill, and some air.
constexpr int endWait = 3000;
constexpr int killWait = 1000;

} // namespace

class ClangFormat::FormatBackground : public QThread
{
public:
    // The thread is a child of the owner and is deleted with it; the owner's destructor waits for
    // it first.
    FormatBackground(ClangFormat* owner) : QThread(owner), m_owner(owner) {}

protected:
    void run() override { m_owner->run(); }

private:
    ClangFormat* m_owner;
};

// Only the program is taken from the choice; the arguments are rebuilt for each text in
// receiveData.
ClangFormat::ClangFormat(QObject* parent, const ToolPaths& tools)
    : QObject(parent), m_program(FormatterCommand::choose(tools).program),
      m_thread(new FormatBackground(this))
{
}

ClangFormat::~ClangFormat()
{
    m_stop = true;
    // The run ends its child within endWait + killWait once asked.
    m_thread->wait(QDeadlineTimer(endWait + killWait + 2000));
    // After 3000 + 1000 + 2000 = 6000 ms a worker still running is waited for without a bound.
    if (m_thread->isRunning()) {
        m_thread->wait();
    }
}

void ClangFormat::receiveData(const QString& text)
{
    // A text that arrives during a run is dropped, not queued.
    if (m_thread->isRunning()) {
        return;
    }
    m_text = text;
    FormatterCommand command;
    command.program = m_program;
    m_arguments = command.arguments(text.toUtf8());
    // Cleared before the start, so a stop left over from an earlier run does not end this one at
    // once.
    m_stop = false;
    m_thread->start(QThread::currentThread()->priority());
}

void ClangFormat::run()
{
    auto process = std::make_unique<HelpProcess>();
    // The slots reach the process through m_process, and run on this thread because of the direct
    // connections.
    m_process = process.get();
    m_ok = false;
    process->arguments = m_arguments;
    process->mergeErrorOutput = false;
    process->startTimeout = runLimit;
    // Direct connections make the slots run on the worker thread while the process exists, instead
    // of being queued to the thread this object lives in.
    connect(process.get(), &QProcess::readyReadStandardOutput, this,
            &ClangFormat::programProcessReadyRead, Qt::DirectConnection);
    connect(process.get(), &QProcess::finished, this, &ClangFormat::programProcessFinished,
            Qt::DirectConnection);

    // A start failure reports false at once, and the text is never written.
    if (!process->startProcess()) {
        m_process = nullptr;
        emit cfFinished(false);
        return;
    }
    process->write(m_text.toUtf8());
    // Closing the input lets the formatter know it has the whole text.
    process->closeWriteChannel();

    QDeadlineTimer limit(runLimit);
    while (process->state() != QProcess::NotRunning) {
        if (m_stop || limit.hasExpired()) {
            // Its process group goes with it.
            process->stop();
            // A stopped or timed-out run counts as failed.
            m_ok = false;
            break;
        }
        // waitForFinished delivers readyReadStandardOutput and finished during the wait, so the
        // slots run inside this loop.
        process->waitForFinished(pollStep);
    }
    // Disconnected before the process is destroyed at the end of the scope, so no late signal
    // reaches the slots.
    disconnect(process.get(), nullptr, this, nullptr);
    m_process = nullptr;
    emit cfFinished(m_ok);
}

void ClangFormat::programProcessReadyRead()
{
    if (!m_process) {
        return;
    }
    const QByteArray bytes = m_process->readAllStandardOutput();
    // E.g. the bytes "int a;\0x" pass on "int a;".
    const int end = bytes.indexOf('\0');
    emit sendData(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
}

void ClangFormat::programProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Output still buffered when the end arrived is passed on first.
    programProcessReadyRead();
    // run reads m_ok only after the loop, so a crash or a non-zero exit code leaves the result
    // false.
    m_ok = exitStatus == QProcess::NormalExit && exitCode == 0;
}
