#pragma once

#include <QString>

class MessageHandler;

// Button codes the boxes answer with (those of QMessageBox).
constexpr int MessageOk = 1024;
constexpr int MessageCancel = 4194304;

// Modal boxes titled "corvane". They forward to the installed handler; with
// none installed the text goes to the log and the answer is Ok.
int warningMessage(const QString& text);
int confirmMessage(const QString& text);
int informationMessage(const QString& text);

// The handler is not owned; pass null to go back to logging.
void setMessageHandler(MessageHandler* handler);
MessageHandler* messageHandler();
