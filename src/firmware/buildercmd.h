#pragma once

#include "firmware/builder.h"

// The builder for STM32 boards. Its build runs one command line handed to it
// through setCommand, with extra folders after the inherited search path and
// a working folder, and reports the end through sgFinished. Beside it, the
// steps of a whole STM32 firmware build with the STM32 kit: compile, archive,
// link, binary and HEX images, size, and the serial flash loader. The steps
// and the build run wholly on the calling thread.
class BuilderCmd : public Builder
{
    Q_OBJECT

public:
    // How long the command of a build may run.
    static constexpr int buildLimitMs = 600000;

    explicit BuilderCmd(QObject* parent = nullptr);

    // Runs the command; sgFinished follows once, also after a failed start.
    bool build(bool upload) override;
    bool check(int id, QString& errors) override;
    void setCommand(const QStringList& paths, const QStringList& command,
                    const QString& folder) override;

    // Compiles each source by its type into objectFolder ("<file name>.o";
    // a repeated file name gets "-2.o", "-3.o", ...), appending each object
    // made to objects. A source of unknown type is reported and skipped; a
    // failed compile ends the step with false.
    bool compile(QStringList& objects, const QStringList& sources, const QStringList& cFlags,
                 const QStringList& cxxFlags, const QStringList& asmFlags,
                 const QString& objectFolder);
    bool archive(const QString& library, const QStringList& objects);
    // The link ends with "-lcore", the library archive made.
    bool link(const QString& output, const QStringList& objects, const QStringList& flags);
    bool makeBinary(const QString& input, const QString& output);
    bool makeHex(const QString& input, const QString& output);
    bool size(const QString& file, const QStringList& flags);
    // Loads the file through the serial flash loader; the board id chooses
    // the device name.
    bool download(const QString& file, const QString& boardId);

    // The steps' runner: the inherited environment and the current folder.
    int runProcess(const QStringList& commandLine, bool classify);
    // By the end of the name: ".c" 0; ".cpp", ".cxx", ".cc" 1; ".S", ".s" 2;
    // anything else 3.
    static int sourceType(const QString& fileName);

signals:
    void sgFinished(bool ok);

private:
    QStringList m_commandPaths;
    QStringList m_command;
    QString m_folder;
};
