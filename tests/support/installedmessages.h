#pragma once

// The message-box double installed for its own lifetime, for a test that
// answers the boxes of one step only.

#include "answeringmessages.h"

class InstalledMessages : public AnsweringMessages
{
public:
    InstalledMessages() { setMessageHandler(this); }
    ~InstalledMessages() override { setMessageHandler(nullptr); }
    InstalledMessages(const InstalledMessages&) = delete;
    InstalledMessages& operator=(const InstalledMessages&) = delete;
};
