#pragma once

// A firmware image running on qemu-system-arm's STM32VLDISCOVERY board with USART1 connected
// to a TCP server of the test; the trace frames it sends are decoded as they come. Virtual
// time follows the instruction count, so a busy host cannot bunch several timer ticks together
// and reorder what the board sends. qemu is ended by its id when the board goes away.
#include "trace/tracedecoder.h"

#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QScopedPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class EmulatedBoard
{
public:
    explicit EmulatedBoard(const QString& qemu) : m_qemu(qemu)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~EmulatedBoard() { stop(); }

    // Starts the firmware and waits for its serial port; false with the reason in error().
    // `extra` goes to qemu after the board's own options (a GDB stub, a halted start).
    bool start(const QString& elf, const QStringList& extra = QStringList())
    {
        // The test listens and qemu connects to it, so the port is free by construction.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return fail(QStringLiteral("cannot listen: ") + m_server.errorString());
        const QStringList board{QStringLiteral("-M"),
                                QStringLiteral("stm32vldiscovery"),
                                QStringLiteral("-icount"),
                                QStringLiteral("shift=0,sleep=off"),
                                QStringLiteral("-nographic"),
                                QStringLiteral("-monitor"),
                                QStringLiteral("none"),
                                QStringLiteral("-serial"),
                                QStringLiteral("tcp:127.0.0.1:%1").arg(m_server.serverPort()),
                                QStringLiteral("-kernel"),
                                elf};
        m_process.start(m_qemu, board + extra);
        if (!m_process.waitForStarted(10000))
            return fail(QStringLiteral("cannot start ") + m_qemu);
        if (!m_server.waitForNewConnection(10000))
            return fail(QStringLiteral("qemu did not connect its serial port: ") + output());
        m_uart.reset(m_server.nextPendingConnection());
        return m_uart || fail(QStringLiteral("no serial connection"));
    }

    // Decodes USART1 until `count` messages have come or `timeoutMs` has passed, then listens
    // `quietMs` longer for anything that follows; qemu is ended afterwards.
    QList<TraceMessage> collect(int count, int timeoutMs, int quietMs)
    {
        QList<TraceMessage> got;
        if (!m_uart)
            return got;
        const TraceDecoder::Sink sink = [&got](const TraceMessage& message) {
            got.append(message);
        };
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired() &&
               m_process.state() == QProcess::Running) {
            if (m_uart->waitForReadyRead(200))
                m_decoder.feed(m_uart->readAll(), sink);
        }
        QDeadlineTimer quiet(quietMs);
        while (!quiet.hasExpired() && m_process.state() == QProcess::Running) {
            if (m_uart->waitForReadyRead(100))
                m_decoder.feed(m_uart->readAll(), sink);
        }
        stop();
        return got;
    }

    const TraceDecoder& decoder() const { return m_decoder; }
    QString error() const { return m_error; }
    // What qemu printed so far.
    QString output() { return m_output += QString::fromLocal8Bit(m_process.readAll()); }

private:
    bool fail(const QString& reason)
    {
        m_error = reason;
        return false;
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    QString m_qemu;
    QTcpServer m_server;
    QProcess m_process;
    QScopedPointer<QTcpSocket> m_uart;
    TraceDecoder m_decoder;
    QString m_error;
    QString m_output;
};
