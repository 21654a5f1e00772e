#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class HelpProcess;

// One run of an outside tool with a time limit. The child's output comes as
// output() chunks (standard error merged in); the run ends with exactly one
// done(), whatever happened: the program was missing or could not start, it
// ended, crashed, passed its limit or was stopped. ok is true only for exit
// code 0 after a normal exit; reason says what went wrong, empty when ok.
//
// A run serves once. At done() every connection to the run is dropped, so a
// receiver never hears of a run after its end, and the owner may delete the
// run from its done() slot with deleteLater(). A run destroyed while its child
// still runs ends the child's process group by its id and emits nothing.
class ToolRun : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        // An absolute path, or a name looked up in paths and then PATH.
        QString program;
        QStringList arguments;
        // Empty: the child starts in the program's current folder.
        QString workingFolder;
        // Folders searched ahead of the inherited PATH, in the child's PATH too.
        QStringList paths;
        // Folders searched after the inherited PATH.
        QStringList pathsAfter;
        // "NAME=value" entries set over the inherited environment.
        QStringList environment;
        // The time the child may run, in milliseconds; 0 for no limit.
        int limitMs = 0;
        // The tool's name in the reasons; the program's file name when empty.
        QString name;
        // How long the start may take, in milliseconds.
        int startLimitMs = 30000;
    };

    // The end of a blocking run: as done() reports it, and whether the child started.
    struct Outcome
    {
        bool ok = false;
        bool started = false;
        int exitCode = -1;
        QString reason;
    };

    // The limit of a blocking run whose request names none.
    static constexpr int blockingLimitMs = 30000;

    // Runs the child to its end on the calling thread, which may be any
    // thread and needs no event loop. The wait is always bounded (by the
    // request's limit, else blockingLimitMs); a child that passes it, or
    // that is still running when cancel turns true, is ended by its id.
    // Output chunks go to output as they come, on the calling thread.
    static Outcome runBlocking(const Request& request,
                               const std::function<void(const QByteArray&)>& output,
                               const std::atomic_bool* cancel = nullptr);

    explicit ToolRun(QObject* parent = nullptr);
    ~ToolRun() override;

    // Starts the child. False when it did not start; done() has then been
    // emitted already, before this returns.
    bool start(const Request& request);
    // Ends a running child by its id and reports done(false, -1, reason).
    // Nothing happens when no child runs.
    void stop(const QString& reason);

    bool isRunning() const;
    // The child's process id while it runs, else 0.
    qint64 processId() const;
    // The id of the child's process group until the group is ended; 0 before
    // the start and after.
    qint64 processGroup() const;

signals:
    void output(const QByteArray& chunk);
    void done(bool ok, int exitCode, const QString& reason);

private:
    void readOutput();
    void childFinished(int exitCode, int status);
    void limitPassed();
    void finish(bool ok, int exitCode, const QString& reason);
    void endChild();

    std::unique_ptr<HelpProcess> m_process;
    QTimer m_limit;
    QString m_name;
    int m_limitMs = 0;
    bool m_started = false;
    bool m_ended = false;
};
