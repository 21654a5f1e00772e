/*
 * Carries the telnet client's state and protocol work behind QtTelnet. It owns the socket; each
 * readyRead hands the bytes to rawData unchanged, adds them to pendingBytes and runs scan. scan
 * splits the bytes into IAC commands, handled by parseIAC, and text runs, handled by parseText.
 * Negotiations are answered in negotiate, and sub-negotiations go to authenticate or
 * answerTerminalType. Text drives the automated login before it is emitted as message. Every
 * outgoing command passes through sendCommand, which drops it while unconnected, and the NAWS
 * entry in optionStates decides whether the window size counts.
 */
#include "trace/qttelnetprivate.h"

#include "trace/qttelnet.h"
#include "trace/qttelnetauthnull.h"

#include <QLoggingCategory>
#include <QTcpSocket>

// Defined with the frame decoder: one category for the library.
Q_DECLARE_LOGGING_CATEGORY(lcTrace)

QtTelnetPrivate::QtTelnetPrivate(QtTelnet* owner)
    : owner(owner), loginPromptPattern(QStringLiteral("ogin:\\s*$")),
      passwordPromptPattern(QStringLiteral("assword:\\s*$"))
{
    // The first socket goes through setSocket too, so its signals are wired exactly like a
    // replacement's.
    setSocket(new QTcpSocket(this));
}

QtTelnetPrivate::~QtTelnetPrivate() = default;

void QtTelnetPrivate::setSocket(QTcpSocket* newSocket)
{
    // A null socket is ignored and the current one stays.
    if (!newSocket)
        return;
    if (socket) {
        // logout sends DO Logout only while connected, so an unconnected old socket is simply
        // dropped.
        owner->logout();
        socket->flush();
        socket->disconnect(this);
        // Deleted later: this may run inside one of the old socket's own signals.
        socket->deleteLater();
    }
    socket = newSocket;
    socket->setParent(this);
    // The new socket counts as unconnected until its connected signal reaches socketConnected.
    connected = false;
    connect(socket, &QTcpSocket::connected, this, &QtTelnetPrivate::socketConnected);
    connect(socket, &QTcpSocket::disconnected, this, &QtTelnetPrivate::socketConnectionClosed);
    connect(socket, &QTcpSocket::readyRead, this, &QtTelnetPrivate::socketReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, &QtTelnetPrivate::socketError);
}

void QtTelnetPrivate::sendCommand(const QByteArray& command)
{
    if (!connected || command.isEmpty())
        return;
    // A three-byte command equal to one sent before is withheld once and its record removed, so a
    // third copy is written again. Example: WILL Naws goes out, a second WILL Naws is swallowed,
    // and a third goes out.
    if (command.size() == 3) {
        const QPair<uchar, uchar> pair(uchar(command.at(1)), uchar(command.at(2)));
        if (sentCommands.contains(pair)) {
            sentCommands.removeAll(pair);
            return;
        }
        sentCommands.append(pair);
    }
    socket->write(command);
}

void QtTelnetPrivate::sendCommand(uchar operation, uchar option)
{
    const char command[] = {char(IAC), char(operation), char(option)};
    sendCommand(QByteArray(command, 3));
}

bool QtTelnetPrivate::hasValidWindowSize() const
{
    const QSize size = windowSizeNow();
    // windowSizeNow is (-1, -1) unless the peer has asked for NAWS, so this is false before that,
    // whatever size was set.
    return size.width() >= 0 && size.height() >= 0;
}

QSize QtTelnetPrivate::windowSizeNow() const
{
    return optionStates.value(Naws, false) ? windowSize : QSize(-1, -1);
}

void QtTelnetPrivate::sendWindowSize()
{
    if (!optionStates.value(Naws, false) || !hasValidWindowSize())
        return;
    // Each side goes as two bytes, high byte first: a width of 80 becomes 0 and 80, and a height
    // of 300 becomes 1 and 44.
    const int width = windowSize.width();
    const int height = windowSize.height();
    const char bytes[] = {char(IAC),           char(SB),           char(Naws),
                          char(width >> 8),    char(width & 0xFF), char(height >> 8),
                          char(height & 0xFF), char(IAC),          char(SE)};
    sendCommand(QByteArray(bytes, sizeof(bytes)));
}

bool QtTelnetPrivate::promptsEmpty() const
{
    // With both patterns empty, no login dialogue is expected, so authentication alone leads to
    // loggedIn.
    return loginPromptPattern.pattern().isEmpty() && passwordPromptPattern.pattern().isEmpty();
}

void QtTelnetPrivate::socketConnected()
{
    // connected is set before the offers because sendCommand drops everything while it is false.
    connected = true;
    sendCommand(WILL, Authentication);
    sendCommand(DO, SuppressGoAhead);
    sendCommand(WILL, Linemode);
    sendCommand(DO, Status);
    // NAWS is offered only while the peer's recorded NAWS state is on and the size is not
    // negative.
    if (hasValidWindowSize())
        sendCommand(WILL, Naws);
}

void QtTelnetPrivate::socketConnectionClosed()
{
    connected = false;
    emit owner->loggedOut();
}

void QtTelnetPrivate::socketReadyRead()
{
    const QByteArray bytes = socket->readAll();
    // rawData gets every byte, commands included, before any parsing, so a stream that is not
    // telnet reaches its readers intact.
    emit owner->rawData(bytes);
    pendingBytes.append(bytes);
    scan();
}

void QtTelnetPrivate::socketError(QAbstractSocket::SocketError error)
{
    emit owner->connectionError(error);
}

void QtTelnetPrivate::scan()
{
    // Joined once per read: what stays pending is at most an unfinished command or character.
    const QByteArray data = pendingBytes.size() == 1 ? pendingBytes.first() : pendingBytes.join();
    // Any leftover from the last read is now at the front of data, so the list is refilled only
    // with what this pass cannot finish.
    pendingBytes.clear();
    const uchar* const bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qsizetype position = 0;
    while (position < size) {
        // A data mark means something only after IAC; on its own it is text like any byte.
        const qsizetype consumed = bytes[position] == IAC
                                       ? parseIAC(bytes + position, size - position)
                                       : parseText(bytes + position, size - position);
        // Zero means the rest begins with an unfinished command or character, so it is kept whole
        // for the next read to complete.
        if (consumed <= 0) {
            pendingBytes.append(data.mid(position));
            return;
        }
        position += consumed;
    }
}

qsizetype QtTelnetPrivate::parseIAC(const uchar* bytes, qsizetype size)
{
    // A lone IAC at the end of a read waits for its command byte.
    if (size < 2)
        return 0;
    const uchar command = bytes[1];
    if (command == WILL || command == WONT || command == DO || command == DONT) {
        if (size < 3)
            return 0;
        negotiate(command, bytes[2]);
        // IAC, the verb and the option make three bytes.
        return 3;
    }
    if (command != SB)
        return 2; // DM, NOP, GA, a doubled IAC or no command at all: nothing to do

    // The first IAC SE whose SE lies at index 3 or later, looked for only as far as a
    // sub-negotiation may reach.
    const qsizetype reach = qMin(size, MaxSubnegotiation);
    qsizetype close = -1;
    for (qsizetype i = 2; i + 1 < reach; ++i) {
        if (bytes[i] == IAC && bytes[i + 1] == SE) {
            close = i;
            break;
        }
    }
    if (close < 0) {
        // A read that is still shorter than MaxSubnegotiation may yet bring the IAC SE, so all of
        // it stays pending.
        if (size < MaxSubnegotiation)
            return 0;
        // A binary stream can hold many of these: the 1st, 10th, 100th ... are noted.
        ++abandonedSubnegotiations;
        quint64 power = 1;
        // power becomes the largest power of ten not above the count: it stays 1 for 1, becomes 10
        // for 15 and 100 for 100, and only counts equal to it are logged.
        while (power <= abandonedSubnegotiations / 10)
            power *= 10;
        if (abandonedSubnegotiations == power) {
            qCDebug(
                lcTrace,
                "telnet: sub-negotiation without IAC SE within %lld bytes skipped (%llu so far)",
                qlonglong(MaxSubnegotiation), abandonedSubnegotiations);
        }
        // Only IAC SB is skipped; the bytes after it are scanned again as text and commands.
        return 2;
    }
    const QByteArray subOption(reinterpret_cast<const char*>(bytes) + 2, close - 2);
    // IAC SB, the body and IAC SE are consumed together, so a five-byte body consumes nine bytes.
    const qsizetype consumed = subOption.size() + 4;
    if (subOption.isEmpty())
        return consumed;
    switch (uchar(subOption.at(0))) {
    case Naws:
        // A NAWS sub-negotiation from the peer is consumed without an answer.
        break;
    case Authentication:
        authenticate(subOption);
        break;
    case TerminalType:
        answerTerminalType(subOption);
        break;
    default:
        qCDebug(lcTrace, "QtTelnetPrivate::parseIAC: unknown suboption %d",
                int(uchar(subOption.at(0))));
        break;
    }
    return consumed;
}

bool QtTelnetPrivate::accepts(uchar option) const
{
    switch (option) {
    case Authentication:
    case SuppressGoAhead:
    case Linemode:
    case Status:
    case Logout:
    case TerminalType:
        return true;
    case Naws:
        // NAWS follows hasValidWindowSize, which depends on the NAWS state already recorded from
        // the peer.
        return hasValidWindowSize();
    default:
        return false;
    }
}

void QtTelnetPrivate::negotiate(uchar operation, uchar option)
{
    // If the peer refuses Logout, this side ends the session through close.
    if (operation == WONT && option == Logout) {
        owner->close();
        return;
    }
    if (operation == DONT && option == Authentication) {
        // A peer that will not authenticate leaves the login to the prompts; with no prompt
        // patterns the client counts as logged in at once.
        if (promptsEmpty())
            emit owner->loggedIn();
        nullAuthentication = true;
    }

    const bool state = optionStates.value(option, false);
    // A DO for an option already on, or a DONT for one already off, needs no answer, while WILL
    // and WONT are answered every time.
    const bool replyNeeded = operation == DO     ? !state
                             : operation == DONT ? state
                                                 : true; // WILL, WONT: always
    if (!replyNeeded)
        return;

    switch (operation) {
    case DO:
        sendCommand(accepts(option) ? WILL : WONT, option);
        break;
    case DONT:
        sendCommand(WONT, option);
        break;
    case WILL:
        sendCommand(accepts(option) ? DO : DONT, option);
        break;
    default:
        // WONT, or any other verb that gets this far, is answered with DONT.
        sendCommand(DONT, option);
        break;
    }

    if (operation == DO || operation == DONT) {
        // Only the peer's DO and DONT are recorded, as on or off. A DO Naws then sends the current
        // size, which sendWindowSize skips if it is negative.
        optionStates.insert(option, operation == DO);
        if (option == Naws && optionStates.value(Naws))
            sendWindowSize();
    }
}

void QtTelnetPrivate::authenticate(const QByteArray& subOption)
{
    if (!currentAuth) {
        if (subOption.size() < 2 || uchar(subOption.at(1)) != Send)
            return;
        // The SEND body holds pairs of type and modifier after the option and sub-command, so
        // every second byte from index 2 is a type. For [option, Send, t1, m1, t2, m2], t1 is
        // tried before t2, and the first type with a method wins.
        for (qsizetype i = 2; i < subOption.size() && !currentAuth; i += 2)
            currentAuth = authMethods.value(uchar(subOption.at(i)));
        if (currentAuth) {
            emit owner->loginRequired();
        } else {
            // When no offered type has a method, the NULL method answers and the login then goes
            // by the prompts.
            nullMethod = std::make_unique<QtTelnetAuthNull>();
            currentAuth = nullMethod.get();
            nullAuthentication = true;
            if (promptsEmpty())
                loginDone = true;
        }
    }
    // Once chosen, the method answers this and every later AUTHENTICATION sub-negotiation.
    const QByteArray answer = currentAuth->authenticate(subOption);
    if (!answer.isEmpty())
        sendCommand(answer);
    if (currentAuth->state == QtTelnetAuth::AuthFailed) {
        emit owner->loginFailed();
    } else if (currentAuth->state == QtTelnetAuth::AuthSucceeded) {
        if (promptsEmpty())
            emit owner->loggedIn();
        // With the NULL method, loginDone waits for the command prompt in parseText unless it was
        // already set because no prompts are configured.
        if (!nullAuthentication)
            loginDone = true;
    }
}

void QtTelnetPrivate::answerTerminalType(const QByteArray& subOption)
{
    if (subOption.size() < 2 || uchar(subOption.at(1)) != Send)
        return;
    const char is[] = {char(IAC), char(SB), char(TerminalType), char(Is)};
    sendCommand(QByteArray(is, sizeof(is)));
    // The name is written between the two command pieces; the four-byte and two-byte pieces bypass
    // the record of three-byte commands.
    if (connected)
        socket->write(QStringLiteral("UNKNOWN").toLocal8Bit());
    const char end[] = {char(IAC), char(SE)};
    sendCommand(QByteArray(end, sizeof(end)));
}

bool QtTelnetPrivate::promptWantsAnswer(const QRegularExpression& pattern, QString& text,
                                        bool answered)
{
    // An empty pattern never asks for an answer.
    if (pattern.pattern().isEmpty() || !pattern.match(text).hasMatch())
        return false;
    // The first prompt, and one that comes again after its answer, is shown to the user.
    if (answered || firstPrompt) {
        emit owner->message(text);
        text.clear();
        emit owner->loginRequired();
        firstPrompt = false;
    }
    // The result is true only when the prompt has not been answered yet; a prompt that comes again
    // after its answer is shown to the user instead.
    return !answered;
}

namespace {

// How many bytes at the end of `bytes` begin a UTF-8 sequence that the next read may complete.
qsizetype unfinishedUtf8Tail(const uchar* bytes, qsizetype size)
{
    // At most three bytes are looked at, since a four-byte character cut short leaves at most
    // three. Example: for a tail of E2 82, the 82 is a continuation byte and E2 leads three bytes,
    // so 2 is returned.
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const uchar byte = bytes[size - back];
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        const qsizetype length = byte >= 0xF0 && byte <= 0xF4   ? 4
                                 : byte >= 0xE0 && byte <= 0xEF ? 3
                                 : byte >= 0xC2 && byte <= 0xDF ? 2
                                                                : 1;
        // A lead byte whose sequence is already complete, or a single-byte character, leaves
        // nothing unfinished.
        return back < length ? back : 0;
    }
    return 0;
}

} // namespace

qsizetype QtTelnetPrivate::parseText(const uchar* bytes, qsizetype size)
{
    // A run ends at NUL, which it consumes, and at IAC, which starts the next command however
    // the reads cut the stream.
    qsizetype length = 0;
    // A run that stops at IAC or NUL is complete; only a run that reaches the end of the read can
    // end in a cut character.
    while (length < size && bytes[length] != 0 && bytes[length] != IAC)
        ++length;
    qsizetype consumed = length;
    if (length < size) {
        if (bytes[length] == 0)
            ++consumed;
    } else {
        // A character cut by the read waits for its other bytes; as two halves it would be
        // two replacement characters.
        length -= unfinishedUtf8Tail(bytes, length);
        consumed = length;
        // Only part of one character is here, so nothing is consumed and scan keeps the bytes
        // pending.
        if (length == 0)
            return 0;
    }
    QString text = QString::fromLocal8Bit(reinterpret_cast<const char*>(bytes), length);

    // The prompts are watched only until the login is done, and only when the NULL method or the
    // peer's DONT Authentication leaves the login to them.
    if (!loginDone && nullAuthentication) {
        if (!commandPromptPattern.pattern().isEmpty() &&
            commandPromptPattern.match(text).hasMatch()) {
            emit owner->loggedIn();
            loginDone = true;
        } else {
            // promptWantsAnswer may show the text and clear it, and the second check then sees
            // only what the first one left.
            if (promptWantsAnswer(loginPromptPattern, text, loginSent)) {
                owner->sendData(userName);
                loginSent = true;
            }
            if (promptWantsAnswer(passwordPromptPattern, text, passwordSent)) {
                owner->sendData(password);
                passwordSent = true;
                password.fill(QLatin1Char(' '));
                password.clear();
            }
        }
    }
    // Text already shown and cleared by promptWantsAnswer is not emitted a second time.
    if (!text.isEmpty())
        emit owner->message(text);
    return consumed;
}
