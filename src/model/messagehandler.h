#pragma once

#include <QString>

// Shows the message boxes that model and file code raise. The application
// installs one that opens real boxes; tests install one that answers.
class MessageHandler
{
public:
    virtual ~MessageHandler();

    virtual int warning(const QString& text) = 0;
    virtual int confirm(const QString& text) = 0;
    virtual int information(const QString& text) = 0;
};
