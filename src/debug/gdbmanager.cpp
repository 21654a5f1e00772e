/*
 * Runs one debug session: it starts the GDB server and GDB as child processes, talks to GDB's
 * machine interface through a token-keyed command queue, and turns the answers into the host's
 * views. startSession checks the project, tools and settings, starts both processes, wires the
 * source viewer's signals, and queues the first commands, ending with the connect. The connect's
 * answer leads to connected, which queues the setup commands and opens the SWO trace port. GDB's
 * output is split into lines, each read as a record, and result records are matched to their
 * queued command by token and handled by that command's reply kind. The tick expires unanswered
 * commands, flushes the queue and feeds the live display; endSession is the single path every end
 * takes.
 */
#include "debug/gdbmanager.h"

#include "debug/debuglog.h"
#include "debug/gdbdebugger.h"
#include "files/options.h"
#include "gdb/gdbcommands.h"
#include "gdb/mirecord.h"
#include "gdb/servercommandline.h"
#include "gdb/tokencounter.h"
#include "services/debughost.h"
#include "services/livedisplay.h"
#include "services/servicehost.h"
#include "services/sourceviewer.h"
#include "trace/swochannel.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

namespace {

// What GDB has to say before a session's end before it is ended by force.
constexpr int ExitWait = 1000;

// Returns the first file in the folder that matches the pattern, sorted by name without case, or
// an empty string when there is none or the folder does not exist.
QString firstFile(const QString& folder, const QString& pattern)
{
    const QStringList names =
        QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

// Delegates with TokenCounter::process() as the source of tokens.
GdbManager::GdbManager(QObject* parent, DebugHost* host, ServiceHost* services,
                       TraceLinkSource links)
    : GdbManager(parent, host, services, TokenCounter::process(), std::move(links))
{
}

// Taking ownership after delegating works because the pointer from get stays the same once it is
// moved into m_ownedHost.
GdbManager::GdbManager(QObject* parent, std::unique_ptr<DebugHost> host, ServiceHost* services,
                       TraceLinkSource links)
    : GdbManager(parent, host.get(), services, TokenCounter::process(), std::move(links))
{
    m_ownedHost = std::move(host);
}

GdbManager::GdbManager(QObject* parent, DebugHost* host, ServiceHost* services,
                       TokenCounter& tokens, TraceLinkSource links)
    : Debugger(parent), m_host(host), m_services(services), m_queue(tokens),
      m_links(std::move(links))
{
    // GDB's standard error is read separately, by readGdbStandardError, so it does not mix with
    // the machine interface lines on standard output.
    m_gdb.mergeErrorOutput = false;
    // The queue writes through this writer, and nothing is written while GDB is not running.
    m_queue.setWriter([this](const QByteArray& line) {
        if (m_gdb.state() == QProcess::Running)
            m_gdb.write(line);
    });
    m_tick.setInterval(DefaultTick);
    connect(&m_tick, &QTimer::timeout, this, &GdbManager::checkTimeout);
    connect(&m_gdb, &QProcess::readyReadStandardOutput, this, &GdbManager::readGdbStandardOutput);
    connect(&m_gdb, &QProcess::readyReadStandardError, this, &GdbManager::readGdbStandardError);
    connect(&m_gdb, &QProcess::finished, this, &GdbManager::gdbFinished);
    // Only a crash ends the session here; other process errors are not handled in this lambda.
    connect(&m_gdb, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::Crashed)
            endSession(tr("GDB crashed."));
    });
    connect(&m_server, &QProcess::readyReadStandardOutput, this, &GdbManager::readServerOutput);
    connect(&m_server, &QProcess::finished, this, &GdbManager::serverFinished);
}

GdbManager::~GdbManager()
{
    // No message and no window work from a window being destroyed: only the children end.
    m_active = false;
    m_tick.stop();
    closeTracePort();
    // Signals are cut before the processes are stopped, so gdbFinished and serverFinished cannot
    // run endSession on a manager that is being destroyed.
    m_gdb.disconnect(this);
    m_server.disconnect(this);
    m_gdb.stop();
    m_server.stop();
}

void GdbManager::setTickInterval(int milliseconds)
{
    m_tick.setInterval(milliseconds);
}

// Prefers arm-none-eabi-gdb in the ARM folder, but only when it is an executable file; an empty
// ARM folder or a non-executable file falls through to the gdb-multiarch lookup.
QString GdbManager::gdbProgram(const ToolPaths& tools)
{
    const QString folder = tools.armFolder();
    if (!folder.isEmpty()) {
        const QFileInfo own(QDir(folder).filePath(QStringLiteral("arm-none-eabi-gdb")));
        if (own.isFile() && own.isExecutable())
            return own.absoluteFilePath();
    }
    return tools.program(QStringLiteral("gdb-multiarch"));
}

void GdbManager::configure()
{
    // startSession reads the program, port and speed from Options, so edits made here apply at the
    // next start.
    GdbDebugger::edit(m_host->options(), qobject_cast<QWidget*>(parent()));
}

void GdbManager::toggle()
{
    if (m_active)
        stopSession();
    else
        startSession();
}

// Every refusal in startSession goes through here: the warning is shown, the debug action is
// unchecked, and false is returned for the caller to pass on.
bool GdbManager::refuse(const QString& text)
{
    m_host->warningMessage(text);
    m_host->setDebugChecked(false);
    return false;
}

bool GdbManager::startSession()
{
    // When a session already runs or no project is open, nothing is done and the debug check is
    // left as it is.
    if (m_active || !m_host->hasProject())
        return false;
    // A disabled trace only warns; the session still starts.
    if (!m_host->traceEnabled())
        m_host->warningMessage(tr("menu:\"project->enable trace\" for enable trace!"));

    const QString folder = m_host->projectFolder();
    // The ELF is the first *.elf by name in the project's build folder; the link script is the
    // first *.ld in the project folder itself, and its file name is what ServerCommandLine gets to
    // name the device.
    const QString elfName =
        folder.isEmpty() ? QString() : firstFile(folder + QLatin1String("/build"), "*.elf");
    if (elfName.isEmpty())
        return refuse(tr("Open elf error."));
    const QString elf = folder + QLatin1String("/build/") + elfName;
    const QString linkScript = firstFile(folder, QStringLiteral("*.ld"));
    if (linkScript.isEmpty())
        return refuse(tr("Open link script error."));
    const QString device = ServerCommandLine::device(linkScript);

    Options& options = m_host->options();
    const QString server = ServerCommandLine::programFromSetting(options.jlinkUrl);
    if (server.isEmpty())
        return refuse(tr("Error: not found jlink server. Menu: Board-Jlink Configure"));
    // Empty port, speed and frequency are filled with ServerCommandLine's defaults and kept in
    // Options; the port is then checked, so a port that portValid refuses stops the start before
    // any process runs.
    if (options.jlinkPort.isEmpty())
        options.jlinkPort = ServerCommandLine::defaultPort();
    if (options.jlinkSpeed.isEmpty())
        options.jlinkSpeed = ServerCommandLine::defaultSpeed();
    if (options.jlinkFrequency.isEmpty())
        options.jlinkFrequency = ServerCommandLine::defaultFrequency();
    if (!ServerCommandLine::portValid(options.jlinkPort))
        return refuse(tr("Error: jlink port %1 is not valid. Menu: Board-Jlink Configure")
                          .arg(options.jlinkPort));

    const ToolPaths tools = m_host->toolPaths();
    const QString gdb = gdbProgram(tools);
    if (gdb.isEmpty()) {
        // The message names the configured ARM folder, or the program's own one when none is set.
        const QString folderText =
            tools.armFolder().isEmpty() ? tools.ownArmFolder() : tools.armFolder();
        return refuse(tr("open gdb error") + QLatin1Char('\n') +
                      tr("Cannot find %1 (looked in %2 and on the search path).")
                          .arg(QStringLiteral("arm-none-eabi-gdb"), folderText));
    }

    // The server is started first, in the project folder; stop is called even after a failed
    // start, before the refusal.
    m_server.arguments =
        ServerCommandLine::arguments(server, device, options.jlinkSpeed, options.jlinkPort);
    m_server.paths.clear();
    m_server.workingFolder = folder;
    // The last server line is reset so that a later exit message quotes only this session's
    // output.
    m_serverLastLine.clear();
    if (!m_server.startProcess()) {
        m_server.stop();
        return refuse(tr("Open gdb server error."));
    }

    // GDB runs the ELF in machine interface mode, and LC_ALL=C.UTF-8 fixes the locale of its
    // output.
    m_gdb.arguments =
        QStringList{gdb, QStringLiteral("--interpreter=mi"), QStringLiteral("--args"), elf};
    m_gdb.paths.clear();
    m_gdb.workingFolder = folder;
    m_gdb.extraEnvironment = QStringList{QStringLiteral("LC_ALL=C.UTF-8")};
    // When GDB fails to start, the server that is already running is stopped as well.
    if (!m_gdb.startProcess()) {
        m_gdb.stop();
        m_server.stop();
        return refuse(tr("open gdb error"));
    }

    // Session state is set only once both processes run: the queue and line buffer start empty,
    // and the trace port is the server port plus one, so 2331 gives 2332.
    m_active = true;
    m_runState = QStringLiteral("stopped");
    m_queue.clear();
    m_output.clear();
    m_tracePort = quint16(options.jlinkPort.toInt() + 1);
    m_tick.start();
    if (LiveDisplay* display = m_host->liveDisplay())
        display->resetTaskMemory();
    // The viewer's signals are never disconnected at the end, so UniqueConnection keeps a later
    // session from connecting them a second time.
    if (SourceViewer* viewer = reader()) {
        connect(viewer, &SourceViewer::addBreakPoint, this, &GdbManager::gdbAddBreakPoint,
                Qt::UniqueConnection);
        connect(viewer, &SourceViewer::removeBreakPoint, this, &GdbManager::gdbRemoveBreakPoint,
                Qt::UniqueConnection);
        connect(viewer, &SourceViewer::watchValue, this, &GdbManager::gdbAddWatchValue,
                Qt::UniqueConnection);
        connect(viewer, &SourceViewer::readPoint, this, &GdbManager::gdbReadPoint,
                Qt::UniqueConnection);
        connect(viewer, &SourceViewer::accessPoint, this, &GdbManager::gdbAccessPoint,
                Qt::UniqueConnection);
    }

    m_host->setDebugSession(true);
    m_host->setDebugChecked(true);
    m_host->showSwitch();
    m_host->setDebugProgress(0);
    // m_active is already true here, which post needs; the connect is queued last, and its Connect
    // answer leads to connected.
    gdbCommand(QStringLiteral("-enable-pretty-printing"));
    gdbCommand(QStringLiteral("-gdb-set target-async 1"));
    gdbCommand(QStringLiteral("-gdb-set pagination off"));
    gdbConnect(QLatin1String("localhost:") + options.jlinkPort);
    m_host->showDebugDocks(true);
    m_host->setTraceLogActive(true);
    // The viewer page is switched only when the code view is shown.
    if (m_host->codeViewShown())
        m_host->showViewerPage(true);
    m_host->updateAll();
    return true;
}

void GdbManager::stopSession()
{
    endSession();
}

// Only the first call does the work: m_active is cleared before anything else, so a finished or
// crash signal raised while GDB is being stopped below returns here at once.
void GdbManager::endSession(const QString& reason)
{
    if (!m_active)
        return;
    m_active = false;
    m_tick.stop();
    closeTracePort();
    // GDB is asked to exit and given up to ExitWait ms before stop ends it.
    if (m_gdb.state() == QProcess::Running) {
        m_gdb.write("-gdb-exit\n");
        m_gdb.closeWriteChannel();
        m_gdb.waitForFinished(ExitWait);
    }
    m_gdb.stop();
    m_server.stop();
    m_queue.clear();
    m_output.clear();
    m_runState = QStringLiteral("stopped");
    // The viewer's tables hold GDB's breakpoint and watch numbers from this session, so they are
    // emptied.
    if (SourceViewer* viewer = reader())
        viewer->clearTables();
    if (LiveDisplay* display = m_host->liveDisplay())
        display->endSession();

    if (m_host->codeViewShown())
        m_host->showViewerPage(false);
    m_host->setDebugChecked(false);
    m_host->hideSwitch();
    m_host->setDebugProgress(0);
    m_host->setTraceLogActive(false);
    m_host->showDebugDocks(false);
    m_host->setDebugSession(false);
    m_host->updateAll();
    // sessionEnded is emitted only after the host has been switched out of debug mode.
    emit sessionEnded();

    // Only an end that was not asked for carries a reason; it is logged at once.
    if (!reason.isEmpty()) {
        qCInfo(lcDebug) << "session ended:" << reason;
        // Told after the handler that saw the end has returned: a modal box pumps events.
        QTimer::singleShot(0, this, [this, reason] {
            m_host->warningMessage(tr("The debug session ended: %1").arg(reason));
        });
    }
}

void GdbManager::post(const MiCommand& command)
{
    // A command after the end has no GDB to go to.
    if (!m_active || command.command.isEmpty())
        return;
    m_queue.post(command);
}

void GdbManager::checkTimeout()
{
    // A command left unanswered too long ends the session; the seconds told are the tick budget
    // rounded up, so a budget of 5 ticks of 2000 ms gives (10000 + 999) / 1000 = 10 s, and 5 ticks
    // of 300 ms give 2 s.
    if (const std::optional<MiCommand> expired = m_queue.expire()) {
        const int seconds = (GdbCommands::TickBudget * m_tick.interval() + 999) / 1000;
        endSession(tr("GDB did not answer within %1 s.").arg(seconds));
        return;
    }
    // Otherwise the waiting commands are flushed, and the live display is fed an empty chunk on
    // every tick, with or without trace data.
    m_queue.flush();
    feed(QByteArray());
}

// Trace bytes and the tick's empty chunks both come here; nothing happens when the host has no
// live display.
void GdbManager::feed(const QByteArray& bytes)
{
    if (LiveDisplay* display = m_host->liveDisplay())
        display->onDataRx(bytes);
}

// The session ends either way; even a normal exit with code 0 ends it with a reason, so the user
// is told.
void GdbManager::gdbFinished(int exitCode, QProcess::ExitStatus status)
{
    if (status == QProcess::CrashExit)
        endSession(tr("GDB crashed."));
    else
        endSession(tr("GDB exited with code %1.").arg(exitCode));
}

// The rest of the server's output is read first, so the reason quotes the server's last non-empty
// line.
void GdbManager::serverFinished(int exitCode, QProcess::ExitStatus)
{
    readServerOutput();
    endSession(tr("The GDB server exited with code %1: %2")
                   .arg(exitCode)
                   .arg(QString::fromUtf8(m_serverLastLine)));
}

void GdbManager::readServerOutput()
{
    // Only the last non-empty trimmed line is kept, so a chunk "a\nb\n\n" leaves b; lines are
    // split per read, not across reads.
    const QList<QByteArray> lines = m_server.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            m_serverLastLine = trimmed;
    }
}

void GdbManager::readGdbStandardError()
{
    const QByteArray chunk = m_gdb.readAllStandardError();
    // Chunks that GdbReplies counts as noise are dropped; anything else goes only to the debug
    // log.
    if (!GdbReplies::stderrNoise(chunk))
        qCDebug(lcDebug) << "Unexpected GDB stderr:" << chunk;
}

void GdbManager::readGdbStandardOutput()
{
    m_output.append(m_gdb.readAllStandardOutput());
    // A line handled further up the stack takes the new lines in order after it.
    if (m_reading)
        return;
    // The loop stops as soon as a line ends the session, and the remaining lines are dropped,
    // since endSession clears m_output.
    m_reading = true;
    while (m_active) {
        const std::optional<QByteArray> line = m_output.nextLine();
        if (!line)
            break;
        handleLine(*line);
    }
    m_reading = false;
    // Flushing waits until the session is still live and m_output holds no partial line.
    if (m_active && m_output.atLineEnd())
        m_queue.flush();
}

void GdbManager::handleLine(const QByteArray& line)
{
    // Each line is read as one machine interface record: results go to handleResult, async
    // run-state changes update m_runState, and stream output is left alone.
    const MiRecord record = MiRecord::read(line);
    switch (record.kind) {
    case MiRecord::Result:
        handleResult(record.response);
        break;
    case MiRecord::Async:
        switch (GdbReplies::asyncRunState(record.asyncClass)) {
        // A stop queues the refresh commands before the tool status is updated.
        case GdbReplies::RunState::Stopped:
            m_runState = QStringLiteral("stopped");
            refreshViews();
            m_host->updateToolStatus();
            break;
        case GdbReplies::RunState::Running:
            m_runState = QStringLiteral("running");
            m_host->updateToolStatus();
            break;
        case GdbReplies::RunState::Unchanged:
            // An async class that does not change the run state is logged, unless GdbReplies
            // ignores it or the record's type is '+'.
            if (!GdbReplies::asyncIgnored(record.asyncClass) && record.type != '+')
                qCDebug(lcDebug) << "IGNORED ASYNC OUTPUT" << record.asyncClass;
            break;
        }
        break;
    case MiRecord::Unrecognised:
        qCDebug(lcDebug) << "UNKNOWN RESPONSE TYPE" << line;
        break;
    case MiRecord::None:
    case MiRecord::Stream:
        break;
    }
}

void GdbManager::handleResult(MiResponse response)
{
    // A result whose token matches no command in the queue is dropped.
    const std::optional<MiCommand> command = m_queue.take(response.token);
    if (!command)
        return;
    // The command's cookie is carried into the response, so handlers such as breakpoint removal
    // and watch values get back what was posted with the command.
    response.cookie = command->cookie;
    // An error answer to a connect command ends the session; any other error is only logged.
    const bool connect = command->replyKind == MiReplyKind::Connect ||
                         command->replyKind == MiReplyKind::ConnectFailure;
    switch (response.resultClass) {
    case MiError:
        if (connect) {
            endSession(tr("GDB could not connect to the GDB server: %1")
                           .arg(GdbReplies::text(response.data.find("msg"))));
        } else {
            qCDebug(lcDebug) << "error answer" << response.token
                             << GdbReplies::text(response.data.find("msg"));
        }
        break;
    case MiRunning:
        m_runState = QStringLiteral("running");
        break;
    case MiExit:
        // GDB's exit answer only closes the trace port; the session itself ends when GDB's process
        // finishes.
        closeTracePort();
        break;
    case MiDone:
        handleDone(*command, response);
        break;
    case MiConnected:
        // Only a Connect command's connected answer runs connected; a ConnectFailure command that
        // gets one does nothing.
        if (command->replyKind == MiReplyKind::Connect)
            connected();
        break;
    case MiUnknown:
        qCDebug(lcDebug) << "UNEXPECTED RESPONSE" << response.token;
        break;
    }
}

void GdbManager::connected()
{
    // The setup commands are built with the stored SWO frequency.
    const QList<MiCommand> commands =
        GdbReplies::connectedCommands(m_host->options().jlinkFrequency);
    // The trace port opens once the probe sends, before the register names are asked.
    for (int i = 0; i + 1 < commands.size(); ++i)
        post(commands.at(i));
    openTracePort();
    post(commands.last());
}

void GdbManager::openTracePort()
{
    // The channel is made once and kept; later sessions only reopen it, on their own trace port.
    if (!m_swo) {
        QString reason;
        // With no link source, or one that returns null, no channel is made, and the reason the
        // source filled in, possibly empty, is logged.
        const TraceLinkParts* parts = m_links ? m_links(&reason) : nullptr;
        if (!parts) {
            // The session goes on without its trace.
            m_host->traceLogError(tr("SWO trace port %1: %2").arg(m_tracePort).arg(reason));
            return;
        }
        m_swo = parts->swoLink(this);
        // Trace bytes take the same path to the live display as the tick's empty chunks.
        connect(m_swo, &SwoChannel::traceBytes, this, &GdbManager::feed);
        connect(m_swo, &SwoChannel::linkError, this, [this](const QString& text) {
            m_host->traceLogError(tr("SWO trace port %1: %2").arg(m_tracePort).arg(text));
        });
    }
    m_swo->open(m_tracePort);
}

void GdbManager::closeTracePort()
{
    // Does nothing before the channel has been made.
    if (m_swo)
        m_swo->close();
}

// Queues every refresh command from GdbReplies; runs on each stop and on each Refresh answer.
void GdbManager::refreshViews()
{
    for (const MiCommand& command : GdbReplies::refreshCommands())
        post(command);
}

void GdbManager::handleDone(const MiCommand& command, const MiResponse& response)
{
    const MiValue& data = response.data;
    SourceViewer* viewer = reader();
    // Dispatches on the reply kind the command was posted with, not on the answer's content;
    // breakpoint and watch updates are skipped when the host has no source viewer.
    switch (command.replyKind) {
    case MiReplyKind::Refresh:
        refreshViews();
        break;
    case MiReplyKind::ProgramCounter:
        showProgramCounter(data);
        break;
    case MiReplyKind::Disassembly:
        showDisassembly(data);
        break;
    case MiReplyKind::RegisterNames:
        // Register names are kept so later value answers can be paired with them; values that
        // arrive before any names are paired with an empty list.
        m_registerNames = GdbReplies::registerNames(data);
        break;
    case MiReplyKind::RegisterValues: {
        QListWidget* list = m_host->registerList();
        list->clear();
        for (const QString& row : GdbReplies::registerRows(m_registerNames, data)) {
            auto* item = new QListWidgetItem(row, list);
            // Register rows get no flags, so they can be neither selected nor clicked.
            item->setFlags(Qt::NoItemFlags);
        }
        break;
    }
    case MiReplyKind::Locals: {
        QListWidget* list = m_host->localList();
        list->clear();
        list->addItems(GdbReplies::localRows(data));
        break;
    }
    case MiReplyKind::BreakpointAdded:
        if (viewer) {
            const QPair<QString, int> added = GdbReplies::breakpointAdded(data);
            // The viewer files the breakpoint under the key and GDB number that GdbReplies reads
            // from the answer.
            viewer->setBreakpoint(added.first, added.second);
        }
        break;
    case MiReplyKind::BreakpointRemoved:
        if (viewer)
            viewer->removeBreakpointNumber(response.cookie.toInt());
        break;
    case MiReplyKind::ReadPointAdded:
    case MiReplyKind::AccessPointAdded:
        if (viewer) {
            if (const auto added = GdbReplies::watchpointAdded(data))
                viewer->setWatchpoint(added->first, added->second);
            // The breakpoint view is refreshed even when no watchpoint could be read from the
            // answer.
            viewer->refreshBreakpoints();
        }
        break;
    case MiReplyKind::WatchAdded:
        if (viewer) {
            if (const auto watch = GdbReplies::watchAdded(response.cookie, data))
                viewer->setWatch(watch->name, watch->expression, watch->value);
            viewer->refreshWatchValues();
        }
        // Adding a watch also asks for all watch values again, with or without a viewer.
        gdbUpdateAllWatchValue();
        break;
    case MiReplyKind::WatchValue:
        if (viewer) {
            const QPair<QString, QString> value = GdbReplies::watchValue(response.cookie, data);
            viewer->setWatchValue(value.first, value.second);
            viewer->refreshWatchValues();
        }
        break;
    case MiReplyKind::WatchValues:
        if (viewer) {
            for (const auto& value : GdbReplies::watchValues(data))
                viewer->setWatchValue(value.first, value.second);
            viewer->refreshWatchValues();
        }
        break;
    default:
        qCDebug(lcDebug) << "none cmd callback type" << int(command.replyKind);
        break;
    }
}

void GdbManager::showDisassembly(const MiValue& data)
{
    QListWidget* list = m_host->disassemblyList();
    list->clear();
    // Each row keeps its address in item data; instruction rows also keep their full name, file
    // name and line, which is where showProgramCounter reads them.
    for (const GdbReplies::DisassemblyRow& row : GdbReplies::disassembly(data)) {
        auto* item = new QListWidgetItem(row.text, list);
        item->setData(GdbReplies::AddressRole, row.address);
        if (!row.heading) {
            item->setData(GdbReplies::FullNameRole, row.fullName);
            item->setData(GdbReplies::FileNameRole, row.fileName);
            item->setData(GdbReplies::LineRole, row.line);
        }
        // A disabled row cannot be selected in a Qt view, and the program counter's row is
        // shown by selecting it: instruction rows are enabled, headings are not.
        item->setFlags(row.heading ? Qt::ItemIsSelectable
                                   : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

void GdbManager::showProgramCounter(const MiValue& data)
{
    QListWidget* list = m_host->disassemblyList();
    QStringList addresses;
    for (int i = 0; i < list->count(); ++i)
        addresses << list->item(i)->data(GdbReplies::AddressRole).toString();
    // The program counter answer is matched against the addresses of the rows already shown, so
    // nothing happens before a disassembly answer has filled the list.
    const int row = GdbReplies::programCounterRow(addresses, data);
    if (row < 0)
        return;
    QListWidgetItem* item = list->item(row);
    item->setSelected(true);
    // The selected row's full name, line and file name are sent out through gdbMarkLine.
    emit gdbMarkLine(item->data(GdbReplies::FullNameRole).toString(),
                     item->data(GdbReplies::LineRole).toString(),
                     item->data(GdbReplies::FileNameRole).toString());
}

SourceViewer* GdbManager::reader() const
{
    // Asked of the host on each call and may be null; each caller in this file checks it.
    return m_host->sourceViewer();
}

void GdbManager::gdbCommand(const QString& text)
{
    // Each gdb slot below builds its command in GdbCommands and goes through post, so all of them
    // are dropped while no session runs.
    post(GdbCommands::command(text));
}

void GdbManager::gdbExit()
{
    post(GdbCommands::exit());
}

void GdbManager::gdbLoad()
{
    post(GdbCommands::load());
}

void GdbManager::gdbResume()
{
    post(GdbCommands::resume());
}

void GdbManager::gdbPause()
{
    post(GdbCommands::pause());
}

void GdbManager::gdbPauseAll()
{
    post(GdbCommands::pauseAll());
}

void GdbManager::gdbStepNext()
{
    post(GdbCommands::stepNext());
}

void GdbManager::gdbNextStruction()
{
    post(GdbCommands::nextInstruction());
}

void GdbManager::gdbStepInto()
{
    post(GdbCommands::stepInto());
}

void GdbManager::gdbStepOut()
{
    post(GdbCommands::stepOut());
}

void GdbManager::gdbReset()
{
    post(GdbCommands::reset());
}

void GdbManager::gdbConnect(const QString& address)
{
    post(GdbCommands::connect(address));
}

void GdbManager::gdbGetPC()
{
    post(GdbCommands::getPC());
}

void GdbManager::gdbDisassembly()
{
    post(GdbCommands::disassembly());
}

void GdbManager::gdbRegisterNames()
{
    post(GdbCommands::registerNames());
}

void GdbManager::gdbRegisterValues()
{
    post(GdbCommands::registerValues());
}

void GdbManager::gdbRegisterUpdate()
{
    post(GdbCommands::registerUpdate());
}

void GdbManager::gdbLocal()
{
    post(GdbCommands::locals());
}

void GdbManager::gdbAddBreakPoint(const QString& file, int line)
{
    // A file that GdbCommands cannot quote is refused with a status-bar message for 3000 ms
    // instead of being sent.
    if (!GdbCommands::breakpointQuotable(file)) {
        m_host->sbMessage(GdbCommands::breakpointRefusal(file), 3000);
        return;
    }
    post(GdbCommands::addBreakPoint(file, line));
}

void GdbManager::gdbRemoveBreakPoint(int number)
{
    post(GdbCommands::removeBreakPoint(number));
}

void GdbManager::gdbAddWatchValue(const QString& expression)
{
    post(GdbCommands::addWatchValue(expression));
}

void GdbManager::gdbUpdateAllWatchValue()
{
    post(GdbCommands::updateAllWatchValues());
}

void GdbManager::gdbUpdateWatchValue(const QString& name)
{
    post(GdbCommands::updateWatchValue(name));
}

void GdbManager::gdbRemoveWatchValue(const QString& name)
{
    post(GdbCommands::removeWatchValue(name));
}

void GdbManager::gdbReadPoint(const QString& expression)
{
    post(GdbCommands::readPoint(expression));
}

void GdbManager::gdbAccessPoint(const QString& expression)
{
    post(GdbCommands::accessPoint(expression));
}

void GdbManager::gdbRemoveWatchPoint(int number)
{
    post(GdbCommands::removeWatchPoint(number));
}
