#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs one outside command-line program as a child process with a search
// path chosen by the caller ahead of the program's own, and where wanted a
// working folder of its own. The owner fills the three fields, connects the
// process signals it needs and calls startProcess; output, input and the end
// of the child are the QProcess base's.
//
// Every child leads a process group of its own, so that ending it ends
// whatever it started too (make's compilers, a script's sleep): stop() and
// the destructor signal the group by its id, never a process alone.
//
// The child's PATH never holds an empty or relative element (on Linux those
// mean the current folder), and the program is resolved to an absolute path
// before it starts: a program planted in the working folder never runs in
// place of the real tool.
class HelpProcess : public QProcess
{
    Q_OBJECT

public:
    HelpProcess();
    ~HelpProcess() override;

    // Starts the child from the fields: output channels merged unless
    // mergeErrorOutput is off, opened for reading and writing. Waits up to startTimeout for the
    // start; false, with one startFail(), when the program cannot be found or started or the start
    // is still pending after the wait (the child is then killed).
    bool startProcess();

    // Ends the child's process group: SIGTERM to the group, at most 1 s for
    // it to go, then SIGKILL to the group. Members left behind by a child
    // that already ended are ended the same way. Nothing happens when the
    // group is gone.
    void stop();

    // The id of the child's process group (the child's id) from its start
    // until the group is seen gone; 0 otherwise.
    qint64 processGroup() const { return m_group; }
    // Whether any process of the group still lives.
    static bool groupAlive(qint64 group);

    // The child's PATH: paths, then the given inherited search path, then
    // after, joined with ":", empty and relative entries dropped.
    static QString childSearchPath(const QStringList& paths, const QString& inherited,
                                   const QStringList& after = {});
    // The absolute path of the program: a name with a "/" as it is (made
    // absolute against the current folder), a bare name looked up in the
    // folders of searchPath. Empty when nothing executable is found.
    static QString resolveProgram(const QString& program, const QString& searchPath);

    // The first element is the program, the rest its arguments.
    QStringList arguments;
    // The folders searched before the program's own search path.
    QStringList paths;
    // The folders searched after it.
    QStringList pathsAfter;
    // Empty: the child starts in the program's current folder.
    QString workingFolder;
    // Set in the child's environment over the inherited one, each "NAME=value".
    QStringList extraEnvironment;

    int startTimeout = 30000;
    // Off: the error output stays apart from the standard output, for a
    // child whose standard output is its result.
    bool mergeErrorOutput = true;
    // On: the child writes where this program writes, for a child whose
    // output nobody reads.
    bool forwardOutput = false;

signals:
    void startFail();

private:
    bool failStart(const QString& reason);
    // Waits up to ms for the leader to finish and the group to empty.
    bool waitForGroup(int ms);

    qint64 m_group = 0;
};
