#pragma once

// The message seam's double for every test area: answers every box, keeps
// what each one said, and answers questions from a list.

#include "model/messagehandler.h"
#include "model/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

class AnsweringMessages : public MessageHandler
{
public:
    int warning(const QString& text) override
    {
        asked << text;
        warnings << text;
        return MessageOk;
    }
    int confirm(const QString& text) override
    {
        asked << text;
        confirms << text;
        return replies.isEmpty() ? confirmAnswer : replies.takeFirst();
    }
    int information(const QString& text) override
    {
        asked << text;
        informations << text;
        return MessageOk;
    }

    // Every text, in the order the boxes came.
    QStringList asked;
    QStringList warnings;
    QStringList confirms;
    QStringList informations;
    // The answers to the next questions, in order; then confirmAnswer.
    QList<int> replies;
    int confirmAnswer = MessageOk;
};
