#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Runs every modal dialog, colour chooser and font chooser of the program.
// In its real form a run is QDialog::exec(). Tests queue handlers instead:
// each run takes the next handler, which gets the live, shown dialog and acts
// on its real widgets (typing, OK, Cancel, choosing a colour or font); the run
// then returns what exec() would. A dialog a handler leaves open is
// rejected, so a test never hangs on a modal loop.
class DialogRunner
{
public:
    using Handler = std::function<void(QDialog*)>;

    // Runs the dialog modally and returns its result code.
    static int exec(QDialog* dialog);
    // A colour chosen by the user; invalid when the chooser was cancelled.
    static QColor getColor(const QColor& initial, QWidget* parent,
                           const QString& title = QString());
    // A font chosen by the user; *ok tells whether the chooser was accepted,
    // and the initial font comes back when it was not.
    static QFont getFont(bool* ok, const QFont& initial, QWidget* parent,
                         const QString& title = QString());

    // An existing folder chosen by the user, folders only; empty when the chooser was
    // cancelled.
    static QString getExistingDirectory(QWidget* parent, const QString& title,
                                        const QString& folder);

    // Test form: while it is on, runs take queued handlers, and a run with
    // none queued is rejected with a warning instead of waiting for a user.
    static void setTestMode(bool on);
    static bool testMode();
    // Queues a handler for the next run.
    static void expect(Handler handler);
    // Handlers queued and not yet used.
    static int pending();
    // Drops the queued handlers.
    static void clear();
    // Every run so far in test form: the dialog's class name and title.
    static QStringList runs();
};
