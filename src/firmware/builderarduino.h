#pragma once

#include "firmware/builder.h"
#include "process/toolpaths.h"

#include <QProcess>

// Builds the sketch the Arduino generator wrote: arduino-builder, the IDE's compile
// driver, compiles <build folder>/<name>/corvane; the check compiles one task source
// with the kit's avr-gcc. The Arduino program is the one the options name
// (Options::arduinoPath); its installation root is that program's folder when it holds
// hardware/arduino/avr, else <folder>/../share/arduino as Debian lays it out.
class BuilderArduino : public Builder
{
    Q_OBJECT

public:
    explicit BuilderArduino(QObject* parent = nullptr);

    bool build(bool upload) override;
    bool check(int id, QString& errors) override;
    void setCommand(const QStringList& paths, const QStringList& command,
                    const QString& folder) override;

    using Builder::runProgram;
    // In the current folder, output shown plainly; the archiver's limit.
    int runProgram(const QStringList& commandLine);
    // In the build's folder, output classified or plain.
    int runLogged(const QStringList& commandLine, bool classify);
    // In the build's folder; the diagnostic lines of the output, each ended by a line
    // feed, in output, with the exit code. A check that did not end by itself gets its
    // end in output and -1: "Cannot start program %1", "<compiler> did not finish
    // within <limit> s.", "<compiler> crashed."; one that failed without a word says
    // "<compiler> exited with code <code>.".
    int runCheck(const QStringList& commandLine, QString& output);

    // The Arduino installation's root; empty without an Arduino program.
    QString arduinoRoot() const;
    static QString arduinoRootOf(const QString& program);
    // <build folder>/<name>.
    QString buildPath() const;

    // The board of the fully qualified board name arduino:avr:<board>.
    QString board = QStringLiteral("uno");
    // The user's build folder by default.
    QString buildRoot;
    // What relative words of the setting's paths are taken against: the running
    // program's folder.
    QString programFolder;
    // Where avr-gcc and arduino-builder are looked for when the Arduino installation
    // has none of its own.
    ToolPaths tools = ToolPaths::forProgram();
    // How long the build may run; the archiver and the check have a minute.
    int buildLimitMs = 600000;
    int toolLimitMs = 60000;

private slots:
    void programProcessReadyRead();
    void programProcessReadyReadError();
    void programProcessFinished(int exitCode, QProcess::ExitStatus status);

private:
    RunOptions options(const QString& workingFolder, int limitMs) const;
    QString compilerFolder() const;
};
