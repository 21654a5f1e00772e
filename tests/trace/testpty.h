#pragma once

// A pseudo-terminal standing for a board on a serial port: the test writes
// frames and garbage to the master; the link opens the slave by its path,
// named in CORVANE_SERIAL_PORTS. Closing the master unplugs the board.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class TestPty
{
public:
    TestPty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) {
            m_path = QString::fromLocal8Bit(ptsname(m_master));
            fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~TestPty() { unplug(); }
    TestPty(const TestPty&) = delete;
    TestPty& operator=(const TestPty&) = delete;

    bool ok() const { return m_master >= 0 && !m_path.isEmpty(); }
    const QString& path() const { return m_path; }

    // Writes every byte, letting the event loop run while the far side is
    // full; false when the deadline passes first.
    bool write(const QByteArray& bytes, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            }
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    void unplug()
    {
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }

    // Names these ports for the port list, as a user does for qemu's pty.
    static void name(const QStringList& paths)
    {
        qputenv("CORVANE_SERIAL_PORTS", paths.join(QLatin1Char(':')).toLocal8Bit());
    }

private:
    int m_master = -1;
    QString m_path;
};
