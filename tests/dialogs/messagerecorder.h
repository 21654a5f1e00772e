/*
 * Records every message-box text in one of three lists by kind and answers without a window:
 * warnings and information get MessageOk, confirmations get MessageCancel. It installs itself as
 * the handler on construction and clears the handler on destruction.
 */
#pragma once

#include "model/messagehandler.h"
#include "model/messages.h"

#include <QStringList>

// Answers the model's message boxes headlessly and keeps their texts.
// Installed for its lifetime.
class MessageRecorder : public MessageHandler
{
public:
    MessageRecorder() { setMessageHandler(this); }
    ~MessageRecorder() override { setMessageHandler(nullptr); }

    int warning(const QString& text) override
    {
        warnings.append(text);
        return MessageOk;
    }
    int confirm(const QString& text) override
    {
        confirmations.append(text);
        return MessageCancel;
    }
    int information(const QString& text) override
    {
        informations.append(text);
        return MessageOk;
    }

    QStringList warnings;
    QStringList confirmations;
    QStringList informations;
};
