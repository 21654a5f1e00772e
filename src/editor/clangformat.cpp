#include "editor/clangformat.h"

#include "editor/formattercommand.h"
#include "process/helpprocess.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <memory>

namespace {

constexpr int pollStep = 50;
constexpr int endWait = 3000;
constexpr int killWait = 1000;

} // namespace

class ClangFormat::FormatBackground : public QThread
{
public:
    FormatBackground(ClangFormat* owner) : QThread(owner), m_owner(owner) {}

protected:
    void run() override { m_owner->run(); }

private:
    ClangFormat* m_owner;
};

ClangFormat::ClangFormat(QObject* parent) : QObject(parent), m_thread(new FormatBackground(this))
{
    const FormatterCommand command = FormatterCommand::choose();
    m_paths = command.paths;
}

ClangFormat::~ClangFormat()
{
    m_stop = true;
    // The run ends its child within endWait + killWait once asked.
    m_thread->wait(QDeadlineTimer(endWait + killWait + 2000));
    if (m_thread->isRunning()) {
        m_thread->wait();
    }
}

void ClangFormat::receiveData(const QString& text)
{
    if (m_thread->isRunning()) {
        return;
    }
    m_text = text;
    m_arguments = FormatterCommand().arguments(text.toUtf8());
    m_stop = false;
    m_thread->start(QThread::currentThread()->priority());
}

void ClangFormat::run()
{
    QStringList arguments = m_arguments;
    const QString name = arguments.takeFirst();
    // The extra folders go after the inherited search path; the program is
    // still looked up in them first, as the editor's format command does.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList inherited = environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'));
    const QString searchPath = HelpProcess::childSearchPath(inherited + m_paths, QString());
    environment.insert(QStringLiteral("PATH"), searchPath);
    const QString program =
        HelpProcess::resolveProgram(name, HelpProcess::childSearchPath(m_paths, searchPath));

    auto process = std::make_unique<QProcess>();
    m_process = process.get();
    m_ok = false;
    process->setProcessEnvironment(environment);
    if (!m_workingFolder.isEmpty()) {
        process->setWorkingDirectory(m_workingFolder);
    }
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setReadChannel(QProcess::StandardOutput);
    connect(process.get(), &QProcess::readyReadStandardOutput, this,
            &ClangFormat::programProcessReadyRead, Qt::DirectConnection);
    connect(process.get(), &QProcess::finished, this, &ClangFormat::programProcessFinished,
            Qt::DirectConnection);

    if (program.isEmpty()) {
        m_process = nullptr;
        emit cfFinished(false);
        return;
    }
    process->start(program, arguments, QIODevice::ReadWrite);
    if (!process->waitForStarted(runLimit)) {
        m_process = nullptr;
        emit cfFinished(false);
        return;
    }
    process->write(m_text.toUtf8());
    process->closeWriteChannel();

    QDeadlineTimer limit(runLimit);
    while (process->state() != QProcess::NotRunning) {
        if (m_stop || limit.hasExpired()) {
            process->terminate();
            if (!process->waitForFinished(endWait)) {
                process->kill();
                process->waitForFinished(killWait);
            }
            m_ok = false;
            break;
        }
        process->waitForFinished(pollStep);
    }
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
    const int end = bytes.indexOf('\0');
    emit sendData(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
}

void ClangFormat::programProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // Output still buffered when the end arrived is passed on first.
    programProcessReadyRead();
    m_ok = exitStatus == QProcess::NormalExit && exitCode == 0;
}
