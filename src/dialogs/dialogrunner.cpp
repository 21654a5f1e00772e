/*
 * Routes every modal run through one place so that tests can script it. A single RunnerState,
 * reached through state(), holds the test switch, the queue of handlers and the log of runs. exec
 * takes handlers first in, first out. In test form the colour, folder and font helpers build their
 * own dialogs, so the same exec path serves them. setTestMode(false) also empties the queue and
 * the log.
 */
#include "dialogs/dialogrunner.h"

#include "dialogs/dialogslog.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace {

// Shared by all static members. The function-local static is built on first use.
struct RunnerState
{
    bool testMode = false;
    QList<DialogRunner::Handler> handlers;
    QStringList runs;
};

RunnerState& state()
{
    static RunnerState s;
    return s;
}

} // namespace

int DialogRunner::exec(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    RunnerState& s = state();
    if (!s.testMode)
        return dialog->exec();

    // Logged before a handler is taken, so runs() also lists dialogs that found no handler.
    // Example entry: "QInputDialog New Event".
    s.runs.append(QString::fromLatin1(dialog->metaObject()->className()) + QLatin1Char(' ') +
                  dialog->windowTitle());
    Handler handler;
    if (!s.handlers.isEmpty())
        handler = s.handlers.takeFirst();
    else
        qCWarning(lcDialogs) << "no answer queued for dialog" << dialog->metaObject()->className()
                             << dialog->windowTitle() << "- rejected";

    // The handler runs once the dialog is shown and its modal loop is
    // running, as a user's input would arrive.
    QPointer<QDialog> guarded(dialog);
    // The zero timer fires only once exec below has entered its event loop. The QPointer covers a
    // handler that deletes the dialog. A dialog still visible afterwards is rejected, ending exec
    // with Rejected, so an empty handler means plain rejection.
    QTimer::singleShot(0, dialog, [guarded, handler] {
        if (guarded && handler)
            handler(guarded);
        if (guarded && guarded->isVisible())
            guarded->reject();
    });
    return dialog->exec();
}

QColor DialogRunner::getColor(const QColor& initial, QWidget* parent, const QString& title)
{
    if (!state().testMode)
        return QColorDialog::getColor(initial, parent, title);
    QColorDialog dialog(initial, parent);
    // A non-native chooser is made of Qt widgets that a handler can reach.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // A rejected run yields an invalid colour, as a cancelled QColorDialog::getColor does.
    if (exec(&dialog) != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

QString DialogRunner::getExistingDirectory(QWidget* parent, const QString& title,
                                           const QString& folder)
{
    if (!state().testMode)
        return QFileDialog::getExistingDirectory(parent, title, folder);
    QFileDialog dialog(parent, title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An accepted run with nothing selected also counts as cancelled.
    if (exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QFont DialogRunner::getFont(bool* ok, const QFont& initial, QWidget* parent, const QString& title)
{
    if (!state().testMode)
        return QFontDialog::getFont(ok, initial, parent, title);
    QFontDialog dialog(initial, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    const bool accepted = exec(&dialog) == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.selectedFont() : initial;
}

void DialogRunner::setTestMode(bool on)
{
    state().testMode = on;
    // Leaving test form drops leftover handlers and the run log, so a later test starts empty.
    if (!on)
        clear();
}

bool DialogRunner::testMode()
{
    return state().testMode;
}

void DialogRunner::expect(Handler handler)
{
    state().handlers.append(std::move(handler));
}

int DialogRunner::pending()
{
    return int(state().handlers.size());
}

// Clears the run log as well as the handlers.
void DialogRunner::clear()
{
    state().handlers.clear();
    state().runs.clear();
}

QStringList DialogRunner::runs()
{
    return state().runs;
}
