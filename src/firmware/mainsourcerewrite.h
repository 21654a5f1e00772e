#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The main source of our own, "Src/cvmain.c": STM32CubeMX's "Src/main.c",
// which is never changed, with the run-time kernel hooked in after the
// user-code marks, and with the trace flag on, the error handler and the
// assertion hook reporting file and line as trace messages. The same pass
// collects the include lines and the declarations of HAL handles that every
// task needs into the board header text.
//
// Works on bytes: what main.c holds passes unchanged, CR LF becomes LF; a line
// that ends in a CR of its own keeps it and so ends in CR LF.
class MainSourceRewrite
{
    Q_DECLARE_TR_FUNCTIONS(MainSourceRewrite)

public:
    struct Result
    {
        // 0 when the rewrite went through; else the number of its error.
        int error = 0;
        // The error-handler mark was never found; the rewrite went on.
        bool warned = false;
        QByteArray output;
        QByteArray headerText;
    };

    // tickHook: the text of the tick hook template, each line ending in LF.
    static Result rewrite(const QByteArray& mainSource, bool trace, const QByteArray& tickHook);

    // The text of a numbered error or of warning 18, number filled in.
    static QString message(int number);

    // The tick hook template as the resource holds it.
    static QByteArray tickHookText();

    struct Outcome
    {
        int error = 0;
        bool warned = false;
        // Set when cvmain.c was written (or already held these bytes).
        bool written = false;
        QByteArray headerText;
        // Why cvmain.c could not be written, for error 8.
        QString writeFailure;
    };
    // Reads "Src/main.c" of the board project's folder and writes
    // "Src/cvmain.c" beside it; on any error nothing is written.
    static Outcome write(const QString& folder, bool trace);
};
