/*
 * Drives the host kernel from a test through a small command language and reads its state back as
 * text. The constructor resets kernel and harness and routes every trace send into g_output
 * through captureTrace; run then executes semicolon-separated commands; value turns a key into a
 * state string; mismatches compares a list of key=value expectations against value. The captured
 * bytes and lock depths live in file-level globals shared by all instances, and the destructor
 * unregisters the callback, so only one script should exist at a time.
 */
#include "kernelscript.h"

#include "hosttask.h"

#include <QStringList>

namespace {
// Global because captureTrace receives only the data and its length.
QByteArray g_output;
QList<int> g_lockDepth;

void captureTrace(uint8_t* data, uint32_t len)
{
    g_output.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(len));
    // One entry per send, so this list counts sends, not bytes.
    g_lockDepth.append(hostLockDepth());
}

QString idList(const uint8_t* ids, int n)
{
    if (n == 0)
        return QStringLiteral("-");
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << QString::number(ids[i]);
    return parts.join(QLatin1Char(','));
}
} // namespace

KernelScript::KernelScript()
{
    hostReset();
    clearOutput();
    // The reset comes first, so the callback starts with a kernel in its zero state.
    sysRegisterInfoPath(captureTrace);
}

KernelScript::~KernelScript()
{
    sysRegisterInfoPath(nullptr);
}

QByteArray KernelScript::output()
{
    return g_output;
}

QList<int> KernelScript::lockDepthAtSend()
{
    return g_lockDepth;
}

void KernelScript::clearOutput()
{
    g_output.clear();
    g_lockDepth.clear();
}

QList<int> KernelScript::frameTypes(const QByteArray& bytes)
{
    QList<int> types;
    qsizetype pos = 0;
    // Each frame holds its length byte at offset 3 and its type at offset 4 and spans length + 7
    // bytes; with length 2 the next frame starts 9 bytes on. Fewer than 8 remaining bytes end the
    // walk.
    while (pos + 8 <= bytes.size()) {
        const auto len = static_cast<quint8>(bytes.at(pos + 3));
        types << static_cast<quint8>(bytes.at(pos + 4));
        pos += len + 7;
    }
    return types;
}

bool KernelScript::run(const QString& script)
{
    // Empty pieces are skipped, so a trailing ';' is fine; a piece of only spaces becomes an
    // unknown command.
    const QStringList commands = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& command : commands) {
        const QStringList w = command.simplified().split(QLatin1Char(' '));
        const QString& op = w.at(0);
        // A missing or non-numeric argument reads as 0.
        auto arg = [&w](int i) { return i < w.size() ? w.at(i).toUInt() : 0u; };
        if (op == QLatin1String("post")) {
            taskPostEvent(uint8_t(arg(1)), uint8_t(arg(2)));
        } else if (op == QLatin1String("prior")) {
            taskPriorEvent(uint8_t(arg(1)), uint8_t(arg(2)));
        } else if (op == QLatin1String("run")) {
            // Each run's return value is kept for the "ret" key.
            m_runResults << QString::number(sysRun());
        } else if (op == QLatin1String("tick")) {
            sysSetTick(arg(1));
        } else if (op == QLatin1String("timer")) {
            taskSetTick(uint8_t(arg(1)), arg(2));
        } else if (op == QLatin1String("state")) {
            taskSetState(uint8_t(arg(1)), uint8_t(arg(2)));
        } else if (op == QLatin1String("init")) {
            sysInit();
        } else if (op == QLatin1String("trace") && w.size() == 4) {
            const QByteArray name = w.at(2).toLatin1();
            sysTrace(uint8_t(arg(1)), name.constData(), "%d", w.at(3).toInt());
        } else if (op == QLatin1String("info")) {
            // The payload is the bytes 0, 1, 2 and so on; a length of 0 sends a null pointer.
            QByteArray data(int(arg(2)), '\0');
            for (int i = 0; i < data.size(); ++i)
                data[i] = char(i);
            sysInfo(uint8_t(arg(1)),
                    data.isEmpty() ? nullptr : reinterpret_cast<uint8_t*>(data.data()),
                    uint32_t(data.size()));
        } else if (op == QLatin1String("dumpstate")) {
            sysDumpState();
        } else if (op == QLatin1String("dumpevent")) {
            sysDumpEvent();
        } else if (op == QLatin1String("dumptimer")) {
            sysDumpTimeOut();
        } else if (op == QLatin1String("testready")) {
            testSetReady(uint8_t(arg(1)));
        } else if (op == QLatin1String("testprior")) {
            testSetPrior(uint8_t(arg(1)));
        } else if (op == QLatin1String("check")) {
            m_checkResults << QString::number(testCheckEvent(uint8_t(arg(1))));
        } else if (op == QLatin1String("clear")) {
            clearOutput();
        } else {
            // Commands before the unknown one have already taken effect.
            m_error = QStringLiteral("unknown command: ") + command;
            return false;
        }
    }
    return true;
}

QString KernelScript::value(const QString& key) const
{
    auto indexed = [&key](const char* prefix) { return key.mid(int(qstrlen(prefix))).toUInt(); };
    if (key == QLatin1String("ready")) {
        // max 255 keeps the count within uint8_t.
        uint8_t ids[256];
        return idList(ids, hostReadyList(ids, 255));
    }
    if (key == QLatin1String("fast"))
        return QString::number(hostFastCount());
    if (key == QLatin1String("active"))
        return QString::number(sysActiveCount());
    if (key == QLatin1String("clock"))
        return QString::number(sysGetTick());
    if (key == QLatin1String("min"))
        return QString::number(sysMinimalTime());
    if (key == QLatin1String("ret"))
        return m_runResults.isEmpty() ? QStringLiteral("-") : m_runResults.join(QLatin1Char(','));
    if (key == QLatin1String("check"))
        return m_checkResults.join(QLatin1Char(','));
    if (key == QLatin1String("calls")) {
        const QString log = QString::fromLatin1(hostLogText());
        return log.isEmpty() ? QStringLiteral("-")
                             : log.split(QLatin1Char(' ')).join(QLatin1Char(','));
    }
    if (key == QLatin1String("frames")) {
        const QList<int> types = frameTypes(g_output);
        QStringList parts;
        for (int t : types)
            parts << QString::number(t);
        return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char(','));
    }
    // Prefix keys come after the exact ones; "ev3" reads task 3's event bits.
    if (key.startsWith(QLatin1String("ev"))) {
        const uint id = indexed("ev");
        // In hexadecimal, so 5 means events 0 and 2; only this key checks the id range.
        return id < sysTaskNum() ? QString::number(taskEvent[id], 16) : QStringLiteral("<range>");
    }
    if (key.startsWith(QLatin1String("tick")))
        return QString::number(taskGetTick(uint8_t(indexed("tick"))));
    if (key.startsWith(QLatin1String("tsr")))
        return QString::number(hostTimerCalls(uint8_t(indexed("tsr"))));
    if (key.startsWith(QLatin1String("state")))
        return QString::number(taskGetState(uint8_t(indexed("state"))));
    return QStringLiteral("<unknown key>");
}

QString KernelScript::mismatches(const QString& expected) const
{
    QStringList out;
    const QStringList pairs = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        // A pair without '=' gives indexOf -1, so key and expected value are both the whole pair.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(eq);
        const QString want = pair.mid(eq + 1);
        const QString got = value(key);
        if (got != want)
            out << QStringLiteral("%1: expected %2, got %3").arg(key, want, got);
    }
    // An empty string means every expectation held.
    return out.join(QLatin1Char('\n'));
}
