#pragma once

#include <QString>

class Interface;

// Reads one C function held as text (a slot, a signal, the timer function, an
// entry or exit action) into `target`: name, return type, parameter types and
// names, and the text without its comments. True when the head and its
// parameters were understood. Fields are written as each step succeeds, so a
// failed parse may leave the name and return type written; callers pass a
// fresh Interface. Regular expressions and string work only, no libclang.
bool parsePrototype(Interface& target, QString text);

// The text with its C comments taken out (literals are kept as they are); a
// comment that took line breaks with it leaves one.
QString removeComments(const QString& text);
