#pragma once

#include <QByteArray>
#include <QString>

// The unescaped bytes of the quoted c-string at the cursor; the cursor moves past the closing
// quote, or to the end when there is none. A broken string gives empty bytes.
QByteArray miReadCString(const char*& cursor, const char* end);

// C-string escaping as GDB reads it back: the named control escapes, octal for the other
// control bytes and DEL, a backslash before a quote or a backslash.
QByteArray miEscape(const QByteArray& bytes);
QString miEscape(const QString& text);
