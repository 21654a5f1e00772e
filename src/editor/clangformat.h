#pragma once

#include "process/toolpaths.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class HelpProcess;

// A second clang-format runner that formats on a worker thread and hands the
// output back through signals, piece by piece as it arrives. Nothing in the
// program makes one; it shares the program choice and the arguments with the
// editor's format command.
class ClangFormat : public QObject
{
    Q_OBJECT

public:
    explicit ClangFormat(QObject* parent = nullptr,
                         const ToolPaths& tools = ToolPaths::forProgram());
    // Ends a running formatter (bounded) and waits for the worker.
    ~ClangFormat() override;

    // How long a run may take before it is ended as failed.
    int runLimit = 30000;

signals:
    void sendData(const QString& text);
    // Once per run: true when the formatter ended normally with exit code 0.
    void cfFinished(bool ok);

public slots:
    // Formats the text in the background; ignored while a run is under way.
    void receiveData(const QString& text);
    // The run's process, on the worker thread.
    void programProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void programProcessReadyRead();

private:
    class FormatBackground;

    void run();

    QString m_text;
    QStringList m_arguments;
    QString m_program;
    FormatBackground* m_thread;
    // Touched on the worker thread only, while a run is under way.
    HelpProcess* m_process = nullptr;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
};
