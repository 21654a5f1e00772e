#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcGdb)

// A diagnostic of the machine-interface reader or the breakpoint records. Broken GDB output can
// raise one per line, so a burst is cut to a few lines a second and the rest counted.
void gdbNote(const QByteArray& text);
