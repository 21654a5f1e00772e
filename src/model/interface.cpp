/*
 * Constructs and destroys an interface function record without a parent.
 */
#include "model/interface.h"

Interface::Interface() : QObject(nullptr) {}

Interface::~Interface() = default;
