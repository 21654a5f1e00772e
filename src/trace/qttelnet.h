#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QRegularExpression>
#include <QSize>

#include <memory>

class QTcpSocket;
class QtTelnetPrivate;

// A telnet client (RFC 854, options after RFC 855) over a TCP socket. It answers the peer's
// option negotiations and sub-negotiations, turns received text into `message`, can automate a
// login, and hands every received chunk untouched to its users through `rawData`, so a plain
// byte stream such as a probe's trace port can be read through it as well.
class QtTelnet : public QObject
{
    Q_OBJECT

public:
    enum Control
    {
        GoAhead = 0,
        InterruptProcess = 1,
        AreYouThere = 2,
        AbortOutput = 3,
        EraseCharacter = 4,
        EraseLine = 5,
        Break = 6,
        EndOfFile = 7,
        Suspend = 8,
        Abort = 9
    };
    Q_ENUM(Control)

    explicit QtTelnet(QObject* parent = nullptr);
    ~QtTelnet() override;

    void connectToHost(const QString& host, quint16 port);
    // The password is wiped once it has been sent.
    void setCredentials(const QString& userName, const QString& password);
    void setLoginPromptPattern(const QRegularExpression& pattern);
    void setPasswordPromptPattern(const QRegularExpression& pattern);
    void setCommandPromptPattern(const QRegularExpression& pattern);
    void setWindowSize(int width, int height);
    void setWindowSize(const QSize& size);
    // The size offered through NAWS while the peer has asked for it, else (-1, -1).
    QSize windowSize() const;
    bool hasValidWindowSize() const;
    QTcpSocket* socket() const;
    // Takes the socket over; the one in use is logged out and deleted.
    void setSocket(QTcpSocket* socket);

    // Received bytes waiting for the rest of a command; an unfinished sub-negotiation is
    // given up beyond 4096 bytes, and each one given up is counted.
    qsizetype pendingByteCount() const;
    quint64 abandonedSubnegotiations() const;

public slots:
    void close();
    void logout();
    void sendControl(QtTelnet::Control control);
    void sendData(const QString& text);
    void sendSync();

signals:
    void loginRequired();
    void loginFailed();
    void loggedIn();
    void loggedOut();
    void connectionError(QAbstractSocket::SocketError error);
    void message(const QString& text);
    void rawData(const QByteArray& bytes);

private:
    friend class QtTelnetPrivate;
    std::unique_ptr<QtTelnetPrivate> d;
};
