/*
 * Implements each of the three MessageHandler calls by appending its text to asked and returning
 * MessageOk, so a test can read afterwards which boxes were raised, in order.
 */
#pragma once

#include "messagehandler.h"
#include "messages.h"

#include <QStringList>

// Answers every box with Ok and keeps the texts.
class RecordingHandler : public MessageHandler
{
public:
    int warning(const QString& text) override { return record(text); }
    int confirm(const QString& text) override { return record(text); }
    int information(const QString& text) override { return record(text); }
    QStringList asked;

private:
    int record(const QString& text)
    {
        asked.append(text);
        return MessageOk;
    }
};
