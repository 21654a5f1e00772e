#include "messagehandler.h"

MessageHandler::~MessageHandler() = default;
