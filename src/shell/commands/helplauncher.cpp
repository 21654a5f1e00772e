#include "shell/commands/helplauncher.h"

#include "dialogs/dialogrunner.h"
#include "files/folders.h"
#include "model/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kEndTimeoutMs = 3000;
constexpr int kKillTimeoutMs = 1000;

bool isProgram(const QFileInfo& info)
{
    return info.isFile() && info.isExecutable();
}

} // namespace

QString HelpLauncher::defaultProgram()
{
    return QStringLiteral("/usr/lib/qt6/bin/assistant");
}

QString HelpLauncher::pageUrl(const QString& page)
{
    return QStringLiteral("qthelp://corvane.manual/doc/") + page;
}

HelpLauncher::HelpLauncher(QObject* parent, const QString& program)
    : QObject(parent), m_program(program.isEmpty() ? defaultProgram() : program)
{
}

HelpLauncher::~HelpLauncher()
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(kEndTimeoutMs)) {
            process->kill();
            process->waitForFinished(kKillTimeoutMs);
        }
    }
    delete process;
}

QString HelpLauncher::findProgram() const
{
    const QFileInfo given(m_program);
    if (isProgram(given))
        return given.absoluteFilePath();
    // Empty and relative entries would mean the working folder, where a
    // planted "assistant" must never be started.
    const QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'));
    for (const QString& folder : folders) {
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            continue;
        const QFileInfo candidate(QDir(folder).filePath(QStringLiteral("assistant")));
        if (isProgram(candidate))
            return candidate.absoluteFilePath();
    }
    return QString();
}

void HelpLauncher::showLaunchFailure() const
{
    QMessageBox box(QMessageBox::Critical, tr("corvane"),
                    tr("Unable to launch Qt Assistant (%1)").arg(m_program), QMessageBox::Ok);
    DialogRunner::exec(&box);
}

bool HelpLauncher::start()
{
    if (!process) {
        process = new QProcess;
        // The viewer's own messages go where ours go instead of piling up
        // unread in the process buffers.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    if (process->state() == QProcess::Running)
        return true;

    const QString collection = programFile(QStringLiteral("help/corvane.qhc"));
    if (!QFileInfo(collection).isFile()) {
        warningMessage(tr("The manual %1 is missing.").arg(collection));
        return false;
    }
    const QString program = findProgram();
    if (program.isEmpty()) {
        showLaunchFailure();
        return false;
    }
    process->start(
        program,
        {QStringLiteral("-collectionFile"), collection, QStringLiteral("-enableRemoteControl")},
        QIODevice::ReadWrite);
    if (!process->waitForStarted(kStartTimeoutMs)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(kKillTimeoutMs);
        }
        showLaunchFailure();
        return false;
    }
    return true;
}

void HelpLauncher::showPage(const QString& page)
{
    if (!start())
        return;
    process->write(QByteArrayLiteral("SetSource ") + pageUrl(page).toUtf8() + '\n');
}
