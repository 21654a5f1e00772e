/*
 * Starts Qt Assistant on the manual's help collection and steers it to pages through its remote
 * control input. start makes the HelpProcess once and reuses it while it runs. Before starting, it
 * checks that the collection file exists and that a viewer program is found, then starts it with
 * the collection and remote control arguments. showPage calls start and then writes a SetSource
 * command with the page's qthelp URL. After a failed start the process object is kept, so the next
 * request tries again with it.
 */
#include "shell/commands/helplauncher.h"

#include "dialogs/dialogrunner.h"
#include "files/folders.h"
#include "model/messages.h"
#include "process/helpprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The start timeout in milliseconds: 30 s.
constexpr int kStartTimeoutMs = 30000;

// A folder, or a file without execute permission, does not count.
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

// An empty program means defaultProgram, so m_program is never empty.
HelpLauncher::HelpLauncher(QObject* parent, const QString& program)
    : QObject(parent), m_program(program.isEmpty() ? defaultProgram() : program)
{
}

HelpLauncher::~HelpLauncher()
{
    // The runner ends the viewer's process group as it goes.
    delete process;
}

QString HelpLauncher::findProgram() const
{
    const QFileInfo given(m_program);
    // The given file wins when it is runnable. Its absolute path is returned, so the start does
    // not depend on the working folder.
    if (isProgram(given))
        return given.absoluteFilePath();
    // Empty and relative entries would mean the working folder, where a
    // planted "assistant" must never be started.
    const QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'));
    // The first executable "assistant" in PATH order wins. For example, with "/opt/bin::/usr/bin"
    // the empty middle entry is skipped.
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
        process = new HelpProcess;
        // The viewer's own messages go where ours go instead of piling up
        // unread in the process buffers.
        process->forwardOutput = true;
        process->startTimeout = kStartTimeoutMs;
    }
    // A running viewer is reused. One the user has closed is not Running, so it is started again
    // with the same object.
    if (process->state() == QProcess::Running)
        return true;

    const QString collection = programFile(QStringLiteral("help/corvane.qhc"));
    // A missing collection goes to warningMessage rather than the launch failure box.
    if (!QFileInfo(collection).isFile()) {
        warningMessage(tr("The manual %1 is missing.").arg(collection));
        return false;
    }
    const QString program = findProgram();
    if (program.isEmpty()) {
        showLaunchFailure();
        return false;
    }
    // The program path leads the argument list, ahead of its options.
    process->arguments = {program, QStringLiteral("-collectionFile"), collection,
                          QStringLiteral("-enableRemoteControl")};
    if (!process->startProcess()) {
        showLaunchFailure();
        return false;
    }
    return true;
}

void HelpLauncher::showPage(const QString& page)
{
    if (!start())
        return;
    // Each command is one line ending in a newline.
    process->write(QByteArrayLiteral("SetSource ") + pageUrl(page).toUtf8() + '\n');
}
