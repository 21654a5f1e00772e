#include "optionpages.h"

OptionPages::~OptionPages() = default;
