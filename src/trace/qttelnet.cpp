/*
 * Forwards the public telnet calls to QtTelnetPrivate, which holds the socket and the protocol
 * state; most sends here do nothing until the socket has connected.
 */
#include "trace/qttelnet.h"

#include "trace/qttelnetprivate.h"

#include <QTcpSocket>

#include <sys/socket.h>

QtTelnet::QtTelnet(QObject* parent) : QObject(parent), d(std::make_unique<QtTelnetPrivate>(this)) {}

QtTelnet::~QtTelnet() = default;

void QtTelnet::connectToHost(const QString& host, quint16 port)
{
    // A connect made while already connected is ignored.
    if (d->connected)
        return;
    d->socket->connectToHost(host, port, QIODevice::ReadWrite);
}

void QtTelnet::close()
{
    if (!d->connected)
        return;
    // connected is cleared first, so any send made in reaction to loggedOut is dropped.
    d->connected = false;
    d->socket->close();
    emit loggedOut();
}

void QtTelnet::logout()
{
    d->sendCommand(QtTelnetPrivate::DO, QtTelnetPrivate::Logout);
}

void QtTelnet::sendControl(Control control)
{
    static const uchar codes[] = {
        QtTelnetPrivate::GA,   QtTelnetPrivate::IP,   QtTelnetPrivate::AYT, QtTelnetPrivate::AO,
        QtTelnetPrivate::EC,   QtTelnetPrivate::EL,   QtTelnetPrivate::BRK, QtTelnetPrivate::EOF_,
        QtTelnetPrivate::SUSP, QtTelnetPrivate::ABORT};
    // The enum's values index codes directly, so any value outside 0 to 9 is ignored.
    if (int(control) < 0 || int(control) >= int(sizeof(codes)))
        return;
    // The command is two bytes, IAC and the code, so it bypasses the record that sendCommand keeps
    // for three-byte commands.
    const char command[] = {char(QtTelnetPrivate::IAC), char(codes[control])};
    d->sendCommand(QByteArray(command, 2));
    // Interrupt, are-you-there and abort-output are followed by a synch, so the peer acts on them
    // ahead of any data it has queued.
    if (control == InterruptProcess || control == AreYouThere || control == AbortOutput)
        sendSync();
}

void QtTelnet::sendData(const QString& text)
{
    if (!d->connected)
        return;
    // Each line ends in CR, LF and NUL, so "ls" goes out as five bytes.
    d->socket->write(text.toLocal8Bit() + QByteArray("\r\n\0", 3));
}

void QtTelnet::sendSync()
{
    if (!d->connected)
        return;
    // The flush comes first so that ordinary data already written leaves before the urgent byte.
    d->socket->flush();
    // The data mark goes as urgent data, so the peer sees it ahead of what it has queued.
    const qintptr descriptor = d->socket->socketDescriptor();
    if (descriptor >= 0)
        ::send(int(descriptor), "\xF2", 1, MSG_OOB);
}

void QtTelnet::setCredentials(const QString& userName, const QString& password)
{
    d->userName = userName;
    d->password = password;
    // Clearing both flags lets the next login and password prompts be answered with the new
    // values.
    d->loginSent = false;
    d->passwordSent = false;
}

void QtTelnet::setLoginPromptPattern(const QRegularExpression& pattern)
{
    d->loginPromptPattern = pattern;
}

void QtTelnet::setPasswordPromptPattern(const QRegularExpression& pattern)
{
    d->passwordPromptPattern = pattern;
}

void QtTelnet::setCommandPromptPattern(const QRegularExpression& pattern)
{
    d->commandPromptPattern = pattern;
}

void QtTelnet::setWindowSize(int width, int height)
{
    setWindowSize(QSize(width, height));
}

void QtTelnet::setWindowSize(const QSize& size)
{
    // Validity also needs the peer's NAWS request, so with NAWS off nothing is sent. With it on, a
    // size that stays valid is sent at once, a size that turns valid is offered with WILL, and one
    // that turns negative is withdrawn with WONT.
    const bool validBefore = d->hasValidWindowSize();
    d->windowSize = size;
    const bool validAfter = d->hasValidWindowSize();
    if (validBefore && validAfter)
        d->sendWindowSize();
    else if (validAfter)
        d->sendCommand(QtTelnetPrivate::WILL, QtTelnetPrivate::Naws);
    else if (validBefore)
        d->sendCommand(QtTelnetPrivate::WONT, QtTelnetPrivate::Naws);
}

QSize QtTelnet::windowSize() const
{
    return d->windowSizeNow();
}

bool QtTelnet::hasValidWindowSize() const
{
    return d->hasValidWindowSize();
}

QTcpSocket* QtTelnet::socket() const
{
    return d->socket;
}

void QtTelnet::setSocket(QTcpSocket* socket)
{
    d->setSocket(socket);
}

qsizetype QtTelnet::pendingByteCount() const
{
    qsizetype count = 0;
    // The result is the length of the pieces that scan left unfinished.
    for (const QByteArray& chunk : d->pendingBytes)
        count += chunk.size();
    return count;
}

quint64 QtTelnet::abandonedSubnegotiations() const
{
    return d->abandonedSubnegotiations;
}
