/*
 * Logs GDB notes under the corvane.gdb category, with a per-second cap kept in one static window.
 */
#include "gdb/gdblog.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcGdb, "corvane.gdb")

namespace {
constexpr int NotesPerSecond = 10;

struct NoteWindow
{
    QElapsedTimer clock;
    int notes = 0;
    quint64 suppressed = 0;
};
} // namespace

void gdbNote(const QByteArray& text)
{
    if (!lcGdb().isDebugEnabled())
        return;
    // Every reader runs on the GUI thread, so the window needs no lock.
    static NoteWindow window;
    // With 15 notes in one second, 10 are logged and 5 counted. The count is reported when the
    // first note after that second arrives, not when the second ends.
    if (!window.clock.isValid() || window.clock.elapsed() >= 1000) {
        if (window.suppressed > 0)
            qCDebug(lcGdb, "%llu notices suppressed", window.suppressed);
        window.clock.start();
        window.notes = 0;
        window.suppressed = 0;
    }
    if (window.notes >= NotesPerSecond) {
        ++window.suppressed;
        return;
    }
    ++window.notes;
    qCDebug(lcGdb).noquote() << QString::fromLatin1(text);
}
