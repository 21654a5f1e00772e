/*
 * Gives the abstract page interface its only out-of-line definition, the destructor.
 */
#include "files/optionpages.h"

OptionPages::~OptionPages() = default;
