/*
 * Gives the abstract message handler its out-of-line virtual destructor.
 */
#include "model/messagehandler.h"

MessageHandler::~MessageHandler() = default;
