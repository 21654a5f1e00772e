#pragma once

#include <QString>

#include <optional>

// The body of the one C function in the text: from its "{" to the matching "}", braces
// inside comments and string or character literals not counted. Nothing when the text has
// no body, its braces do not balance, or anything but blanks and comments stands between
// the ")" of the head and the "{", or after the "}". A text that is a body already gives
// itself.
std::optional<QString> functionBody(const QString& text);
