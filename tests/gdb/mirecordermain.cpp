// Records the GDB transcript fixture: mirecorder [<folder>] writes session.mi (GDB's standard
// output) and session.commands (the command lines written) into the folder, by default
// tests/data/gdb of the source tree.
#include "mirecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {
bool write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QDir folder(arguments.size() > 1 ? arguments.at(1)
                                           : QStringLiteral(CORVANE_TEST_DATA "/gdb"));
    MiRecorder recorder;
    if (!recorder.record(60000)) {
        std::fprintf(stderr, "mirecorder: %s\n", qPrintable(recorder.error()));
        return 1;
    }
    if (!write(folder.filePath(QStringLiteral("session.mi")), recorder.transcript()) ||
        !write(folder.filePath(QStringLiteral("session.commands")),
               recorder.commands().join('\n') + '\n')) {
        std::fprintf(stderr, "mirecorder: cannot write into %s\n", qPrintable(folder.path()));
        return 1;
    }
    if (!recorder.standardError().isEmpty())
        std::fprintf(stderr, "gdb's standard error:\n%s", recorder.standardError().constData());
    return 0;
}
