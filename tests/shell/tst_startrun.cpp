// The program as its run command starts it, in one process: toolkit
// options, a working folder and a project on the command line, one window,
// and a clean end once that window closes.

#include "model/project.h"
#include "shell/frame/mainwindow.h"
#include "shell/shelllog.h"
#include "shell/startup.h"
#include "shelltestservices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// These are globals rather than captures because the pre-routine and the timer slots take no
// state. Each failed check adds its text here, and main prints them all at the end.
QStringList failures;
bool inspected = false;
QString expectedFolder;

void check(bool condition, const char* what)
{
    if (!condition) {
        failures.append(QString::fromLatin1(what));
    }
}

// Runs once the event loop starts. It gathers the MainWindow top-level widgets, checks the start
// state, and then closes each window so the run can end.
void inspectAndClose()
{
    inspected = true;
    QList<MainWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<MainWindow*>(widget)) {
            windows.append(window);
        }
    }
    check(windows.size() == 1, "exactly one window opens");
    // QApplication consumes "-style fusion", so those words must not remain among the arguments.
    check(!QApplication::arguments().contains(QStringLiteral("-style")),
          "the toolkit's options are not arguments");
    check(QDir::currentPath() == expectedFolder, "the folder becomes the working folder");
    check(!lcShell().isDebugEnabled() && !QLoggingCategory::defaultCategory()->isDebugEnabled(),
          "debug lines stay out of the user's terminal");
    check(lcShell().isWarningEnabled(), "warnings still reach it");
    for (MainWindow* window : windows) {
        check(window->project() != nullptr, "the window holds the project");
        check(window->isMaximized(), "the window is maximised");
        window->close();
    }
}

void scheduleInspection()
{
    // A zero timer fires only when the event loop runs, so by then the window that runCorvane
    // opens already exists.
    QTimer::singleShot(0, qApp, &inspectAndClose);
    // The run must end by itself once the window has closed.
    QTimer::singleShot(20000, qApp, [] {
        failures.append(QStringLiteral("the program did not end"));
        // Exit code 3 makes the result check in main fail as well.
        QCoreApplication::exit(3);
    });
}

} // namespace

int main(int, char**)
{
    // The run decides about debug output as a user's program would.
    qunsetenv("QT_LOGGING_RULES");
    QTemporaryDir work;
    // A non-ASCII folder name checks that the path survives the round trip through the local 8-bit
    // encoding.
    expectedFolder = work.filePath(QStringLiteral("Ördner"));
    QDir().mkdir(expectedFolder);
    QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"),
                expectedFolder + QStringLiteral("/board.zarn"));

    // The byte arrays own the text that argv points into, so they must outlive the run. argv ends
    // with a null entry after its five arguments.
    QByteArrayList arguments = {"corvane", "-style", "fusion", QFile::encodeName(expectedFolder),
                                "board.zarn"};
    QList<char*> argv;
    for (QByteArray& argument : arguments) {
        argv.append(argument.data());
    }
    argv.append(nullptr);
    int argc = int(arguments.size());

    // Pre-routines run when the application object is constructed, so the timers are set up inside
    // runCorvane before its loop starts.
    qAddPreRoutine(scheduleInspection);
    const int result = runCorvane(argc, argv.data(), shellTestServices());

    check(result == 0, "the event loop ends with 0");
    check(inspected, "the windows were inspected");
    check(MainWindow::lastMainWindow() == nullptr, "no window outlives the run");
    for (const QString& failure : failures) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(failure));
    }
    std::printf("%s\n", failures.isEmpty() ? "PASS" : "FAIL");
    return failures.isEmpty() ? 0 : 1;
}
