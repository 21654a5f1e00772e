/*
 * Builds every MiCommand the session sends. make fills in the text, the reply kind and the
 * five-tick budget, and the builders add what a reply handler needs back: the breakpoint number or
 * watch expression, in cookie or text. Breakpoint paths are checked and escaped, and watch
 * expressions have control characters blanked before they go into a command line.
 */
#include "gdb/gdbcommands.h"

#include <QCoreApplication>

namespace {

MiCommand make(const QByteArray& text, MiReplyKind kind)
{
    MiCommand command;
    command.command = text;
    command.replyKind = kind;
    command.ticksLeft = GdbCommands::TickBudget;
    return command;
}

bool isControl(QChar c)
{
    // Below 0x20 and DEL cover ASCII, and the Other_Control category adds the C1 range; a tab
    // counts too.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

} // namespace

MiCommand GdbCommands::command(const QString& text)
{
    MiCommand command = make(text.toUtf8(), MiReplyKind::None);
    // A budget of zero: the queue's expire takes it below zero on the first tick, so it never
    // reaches zero and never expires.
    command.ticksLeft = 0;
    return command;
}

MiCommand GdbCommands::exit()
{
    return make("-gdb-exit", MiReplyKind::None);
}

MiCommand GdbCommands::reset()
{
    return make("monitor reset", MiReplyKind::Refresh);
}

MiCommand GdbCommands::pause()
{
    return make("-exec-interrupt", MiReplyKind::Refresh);
}

MiCommand GdbCommands::pauseAll()
{
    return make("-exec-interrupt  --all", MiReplyKind::Refresh);
}

MiCommand GdbCommands::stepNext()
{
    return make("-exec-next", MiReplyKind::Refresh);
}

MiCommand GdbCommands::stepInto()
{
    return make("-exec-step", MiReplyKind::Refresh);
}

MiCommand GdbCommands::nextInstruction()
{
    return make("-exec-next-instruction", MiReplyKind::Refresh);
}

MiCommand GdbCommands::stepOut()
{
    return make("-exec-finish", MiReplyKind::Refresh);
}

MiCommand GdbCommands::load()
{
    return make("-target-download", MiReplyKind::Refresh);
}

MiCommand GdbCommands::connect(const QString& address)
{
    MiCommand command = make("-target-select remote " + address.toUtf8(), MiReplyKind::Connect);
    // The only builder here that sets waitsForReply; until its answer is taken, the queue writes
    // nothing after it.
    command.waitsForReply = true;
    return command;
}

MiCommand GdbCommands::getPC()
{
    return make("-data-evaluate-expression $pc", MiReplyKind::ProgramCounter);
}

MiCommand GdbCommands::disassembly()
{
    // Mode 4 pairs each instruction with its own file and line in address order; the
    // older source-centric mode 1 files every instruction of a window that crosses into
    // another source file under the first file's lines, so at the start of a function
    // (the reset, a step into main) the arrow landed in the wrong file.
    return make("-data-disassemble -s \"$pc-16\" -e \"$pc+16\" -- 4", MiReplyKind::Disassembly);
}

MiCommand GdbCommands::resume()
{
    return make("-exec-continue", MiReplyKind::Resume);
}

MiCommand GdbCommands::registerNames()
{
    return make("-data-list-register-names", MiReplyKind::RegisterNames);
}

MiCommand GdbCommands::registerValues()
{
    return make("-data-list-register-values x", MiReplyKind::RegisterValues);
}

MiCommand GdbCommands::registerUpdate()
{
    return make("-data-list-changed-registers", MiReplyKind::RegisterChanges);
}

MiCommand GdbCommands::locals()
{
    return make("-stack-list-locals --all-values", MiReplyKind::Locals);
}

MiCommand GdbCommands::addBreakPoint(const QString& file, int line)
{
    if (!breakpointQuotable(file))
        return make(QByteArray(), MiReplyKind::BreakpointAdded);
    QString path = file;
    path.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    const QString text = QStringLiteral("-break-insert \"\\\"%1\\\":%2\"").arg(path).arg(line);
    return make(text.toUtf8(), MiReplyKind::BreakpointAdded);
}

MiCommand GdbCommands::removeBreakPoint(int number)
{
    MiCommand command =
        make("-break-delete " + QByteArray::number(number), MiReplyKind::BreakpointRemoved);
    // The number travels in the cookie so the handler of the reply knows which breakpoint was
    // removed.
    command.cookie = number;
    return command;
}

MiCommand GdbCommands::readPoint(const QString& expression)
{
    const QString clean = watchExpression(expression);
    MiCommand command = make("-break-watch -r " + clean.toUtf8(), MiReplyKind::ReadPointAdded);
    // The cleaned expression is kept in text, not cookie, for the handler of the reply.
    command.text = clean;
    return command;
}

MiCommand GdbCommands::accessPoint(const QString& expression)
{
    const QString clean = watchExpression(expression);
    MiCommand command = make("-break-watch -a " + clean.toUtf8(), MiReplyKind::AccessPointAdded);
    command.text = clean;
    return command;
}

MiCommand GdbCommands::addWatchValue(const QString& expression)
{
    const QString clean = watchExpression(expression);
    MiCommand command = make("-var-create - * " + clean.toUtf8(), MiReplyKind::WatchAdded);
    // watchAdded reads the expression back from this cookie and drops a reply whose cookie is
    // empty.
    command.cookie = clean;
    return command;
}

MiCommand GdbCommands::removeWatchPoint(int number)
{
    return make("-break-delete " + QByteArray::number(number), MiReplyKind::WatchPointRemoved);
}

MiCommand GdbCommands::removeWatchValue(const QString& name)
{
    const QString clean = watchExpression(name);
    MiCommand command = make("-var-delete " + clean.toUtf8(), MiReplyKind::WatchValue);
    command.text = clean;
    return command;
}

MiCommand GdbCommands::updateWatchValue(const QString& name)
{
    const QString clean = watchExpression(name);
    MiCommand command = make("-var-evaluate-expression " + clean.toUtf8(), MiReplyKind::WatchValue);
    // watchValue pairs this cookie with the value in the reply.
    command.cookie = clean;
    return command;
}

MiCommand GdbCommands::updateAllWatchValues()
{
    MiCommand command = make("-var-update --all-values *", MiReplyKind::WatchValues);
    // The cookie holds an empty string rather than an invalid QVariant.
    command.cookie = QString(QLatin1String(""));
    return command;
}

bool GdbCommands::breakpointQuotable(const QString& file)
{
    for (const QChar c : file) {
        // A double quote or control character anywhere refuses the whole path; an empty path
        // passes.
        if (c == QLatin1Char('"') || isControl(c))
            return false;
    }
    return true;
}

QString GdbCommands::breakpointRefusal(const QString& file)
{
    return QCoreApplication::translate("GdbCommands",
                                       "Breakpoint not set: %1 cannot be quoted for GDB.")
        .arg(file);
}

QString GdbCommands::watchExpression(const QString& expression)
{
    QString clean = expression;
    for (QChar& c : clean) {
        // Each control character becomes one blank, so the length stays the same and a line feed
        // can no longer end the command early.
        if (isControl(c))
            c = QLatin1Char(' ');
    }
    return clean;
}
