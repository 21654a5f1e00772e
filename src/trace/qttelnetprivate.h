#pragma once

#include <QAbstractSocket>
#include <QByteArrayList>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QRegularExpression>
#include <QSize>

#include <memory>

class QTcpSocket;
class QtTelnet;
class QtTelnetAuth;

// The protocol half of QtTelnet: the socket, the option states, the parser of received bytes
// and the login automation. Owned by its QtTelnet, without a Qt parent.
class QtTelnetPrivate : public QObject
{
    Q_OBJECT

public:
    // Telnet commands (RFC 854) and the options and sub-negotiation codes the client knows.
    enum Code : uchar
    {
        SE = 240,
        NOP = 241,
        DM = 242,
        BRK = 243,
        IP = 244,
        AO = 245,
        AYT = 246,
        EC = 247,
        EL = 248,
        GA = 249,
        SB = 250,
        WILL = 251,
        WONT = 252,
        DO = 253,
        DONT = 254,
        IAC = 255,
        EOF_ = 236,
        SUSP = 237,
        ABORT = 238
    };
    enum Option : uchar
    {
        Echo = 1,
        SuppressGoAhead = 3,
        Status = 5,
        Logout = 18,
        TerminalType = 24,
        Naws = 31,
        Linemode = 34,
        Authentication = 37
    };
    enum SubCommand : uchar
    {
        Is = 0,
        Send = 1
    };

    // An unfinished sub-negotiation never holds more than this: on a binary stream "IAC SB"
    // is ordinary data and would otherwise keep the rest of the session pending.
    static constexpr qsizetype MaxSubnegotiation = 4096;

    explicit QtTelnetPrivate(QtTelnet* owner);
    ~QtTelnetPrivate() override;

    void setSocket(QTcpSocket* newSocket);
    // The one path for commands: nothing while disconnected; a three-byte command that was
    // sent before is dropped once and forgotten, so an answer to an own offer is not sent.
    void sendCommand(const QByteArray& command);
    void sendCommand(uchar operation, uchar option);
    void sendWindowSize();
    bool hasValidWindowSize() const;
    QSize windowSizeNow() const;
    bool promptsEmpty() const;

    QMap<uchar, bool> optionStates;
    QList<QPair<uchar, uchar>> sentCommands;
    QtTelnet* owner;
    QTcpSocket* socket = nullptr;
    QByteArrayList pendingBytes;
    QSize windowSize{-1, -1};
    bool connected = false;
    bool loginDone = false;
    bool loginSent = false;
    bool passwordSent = false;
    bool firstPrompt = true;
    // The methods the client could use; nothing registers one, so it stays empty.
    QMap<int, QtTelnetAuth*> authMethods;
    // The method in use: one of authMethods, or the null method made when none fits.
    QtTelnetAuth* currentAuth = nullptr;
    std::unique_ptr<QtTelnetAuth> nullMethod;
    bool nullAuthentication = false;
    QRegularExpression loginPromptPattern;
    QRegularExpression passwordPromptPattern;
    QRegularExpression commandPromptPattern;
    QString userName;
    QString password;
    quint64 abandonedSubnegotiations = 0;

public slots:
    void socketConnected();
    void socketConnectionClosed();
    void socketReadyRead();
    void socketError(QAbstractSocket::SocketError error);

private:
    void scan();
    qsizetype parseIAC(const uchar* bytes, qsizetype size);
    qsizetype parseText(const uchar* bytes, qsizetype size);
    // True when a matching prompt still wants its answer.
    bool promptWantsAnswer(const QRegularExpression& pattern, QString& text, bool answered);
    void negotiate(uchar operation, uchar option);
    void authenticate(const QByteArray& subOption);
    void answerTerminalType(const QByteArray& subOption);
    bool accepts(uchar option) const;
};
