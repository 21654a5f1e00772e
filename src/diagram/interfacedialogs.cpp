/*
 * Gives the abstract dialog seam its out-of-line virtual destructor.
 */
#include "diagram/interfacedialogs.h"

InterfaceDialogs::~InterfaceDialogs() = default;
