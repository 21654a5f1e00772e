/*
 * Routes warnings, confirmations and information to one process-wide handler; with none installed
 * each message is logged and answered with Ok.
 */
#include "model/messages.h"

#include "model/messagehandler.h"
#include "model/modellog.h"

namespace {

// Not owned; only setMessageHandler changes it, and null means logging.
MessageHandler* g_handler = nullptr;

} // namespace

int warningMessage(const QString& text)
{
    if (g_handler)
        return g_handler->warning(text);
    qCWarning(lcModel).noquote() << "warning:" << text;
    return MessageOk;
}

int confirmMessage(const QString& text)
{
    if (g_handler)
        return g_handler->confirm(text);
    // With no handler, every confirmation answers Ok.
    qCWarning(lcModel).noquote() << "confirm (answered Ok):" << text;
    return MessageOk;
}

int informationMessage(const QString& text)
{
    if (g_handler)
        return g_handler->information(text);
    qCInfo(lcModel).noquote() << "information:" << text;
    return MessageOk;
}

void setMessageHandler(MessageHandler* handler)
{
    g_handler = handler;
}

MessageHandler* messageHandler()
{
    return g_handler;
}
