#include "services/boardhost.h"

BoardHost::~BoardHost() = default;
