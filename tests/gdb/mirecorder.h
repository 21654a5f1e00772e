#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// Records a real gdb-multiarch session against the test board under qemu-system-arm: builds
// tests/data/board into a temporary folder, starts qemu halted with a GDB stub, and drives GDB
// in machine-interface mode through the commands a debug session sends. GDB's standard output
// is kept byte for byte, with the temporary paths replaced by fixed ones.
class MiRecorder
{
public:
    // Where the transcript puts the board's build folder and its sources.
    static constexpr const char* FixedBuildFolder = "/tmp/corvane-board";
    static constexpr const char* FixedSourceFolder = "/corvane/tests/data/board";

    // Everything bounded by `budgetMs` in all; false with the reason in error().
    bool record(int budgetMs);

    const QByteArray& transcript() const { return m_transcript; }
    // The command lines written, each with its token.
    const QByteArrayList& commands() const { return m_commands; }
    const QByteArray& standardError() const { return m_standardError; }
    QString error() const { return m_error; }

private:
    bool fail(const QString& reason)
    {
        m_error = reason;
        return false;
    }

    QByteArray m_transcript;
    QByteArrayList m_commands;
    QByteArray m_standardError;
    QString m_error;
};
