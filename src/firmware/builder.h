#pragma once

#include "firmware/outputclassifier.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class Options;

// Builds a board's firmware with an outside tool chain and loads it onto the
// board. A builder runs its programs through runProgram, which reports each
// command line and the programs' output on the four log signals, and answers
// whether the work succeeded. The builders differ in what they run and where;
// the runner and its rules are one.
class Builder : public QObject
{
    Q_OBJECT

public:
    // How runProgram runs one command line.
    struct RunOptions
    {
        // Folders searched ahead of the inherited PATH, and after it.
        QStringList pathsBefore;
        QStringList pathsAfter;
        // Empty: the program's current folder.
        QString workingFolder;
        // "NAME=value" entries set over the inherited environment.
        QStringList environment;
        // How long the start and the whole run may take, in milliseconds.
        int startLimitMs = 30000;
        int endLimitMs = 30000;
        // Off: every output line goes to log. On: the classifier's rules pick
        // logError, logImportant or log.
        bool classify = false;
        OutputClassifier::Rules rules = OutputClassifier::Rules::Common;
    };

    explicit Builder(QObject* parent = nullptr);
    ~Builder() override;

    // Runs the build and, with upload, loads the result onto the board; true
    // when every program it ran ended with exit code 0.
    virtual bool build(bool upload) = 0;
    // Checks the generated source of the task with this id; the check's
    // diagnostic lines go to errors.
    virtual bool check(int id, QString& errors) = 0;
    // A ready command line (program first), extra program folders and a
    // working folder, for builders that run a command handed to them.
    virtual void setCommand(const QStringList& paths, const QStringList& command,
                            const QString& folder) = 0;

    // Runs one command line on the calling thread, any thread, bounded by the
    // options' limits. logCommand first; then the output as whole UTF-8 lines
    // as they come (zero bytes dropped), also when the program crashed or
    // passed its limit. Returns the exit code; -1 when the program could not
    // start, crashed, passed its limit or was stopped (the reason in red).
    int runProgram(const QStringList& commandLine, const RunOptions& options);

    // The file's text (UTF-8) up to its first zero byte; empty, with
    // "Cannot read file '%1'." in red, when it cannot be read.
    QString readFile(const QString& path);

    // Asks a running runProgram, from any thread, to end its child by its
    // id; later runs end at once. For a builder whose owner goes away.
    void requestStop();

    // The build's name: the make-file and Arduino builders work in the folder
    // of this name inside the user's build folder.
    QString name;
    // The board's serial port: "COM5" or a device path such as "/dev/ttyUSB0".
    QString port;
    // The serial baud rate of uploads.
    QString rate;
    // Extra program folders separated by ";", for the make-file and Arduino
    // builders.
    QString paths;
    // Words separated by single blanks, in which "{file}", "{rate}" and
    // "{port}" stand for the firmware file, rate and port.
    QString uploadCommand;
    // The application settings, not owned; the Arduino builder reads them.
    const Options* settings = nullptr;
    // Given by createBuilder to a command builder; nothing reads it.
    int option = 0;

signals:
    void logCommand(const QStringList& commandLine);
    void logImportant(const QString& line);
    void logError(const QString& line);
    void log(const QString& line);

private:
    std::atomic_bool m_stop{false};
};
