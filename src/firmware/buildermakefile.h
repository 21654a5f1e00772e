#pragma once

#include "firmware/builder.h"

// Builds a board's firmware by running make in the build's own folder (the
// folder of the build's name in the user's build folder) and, for an upload,
// runs the upload command on the first ".hex" file in its "build" folder.
// Its programs keep the system's environment with the builder's extra
// program folders first. Beside it, a scan of a source's "#include" lines
// that finds the libraries it uses and prepares a build folder for each.
class BuilderMakefile : public Builder
{
    Q_OBJECT

public:
    explicit BuilderMakefile(QObject* parent = nullptr);

    bool build(bool upload) override;
    bool check(int id, QString& errors) override;
    void setCommand(const QStringList& paths, const QStringList& command,
                    const QString& folder) override;

    // Runs in the build's folder with the words of paths (";"-separated,
    // relative to programFolder) ahead of the inherited search path.
    int runProcess(const QStringList& commandLine, bool classify);
    // Follows the "#include" lines of text: each name that maps to a library
    // folder (the first libraryRoots/<name> that exists) is scanned once,
    // with its "utility" folder, and gets a folder in buildFolder. Names that
    // map to no library are skipped. False, reported, when a folder cannot
    // be made.
    bool scanIncludes(const QString& text, QStringList& visited, const QString& buildFolder);
    // By the end of the name: ".c" 0; ".cpp", ".cxx", ".cc" 1; ".S" 2;
    // anything else 3 (".s" too).
    static int sourceType(const QString& fileName);

    // The build's folder and the firmware folder inside it.
    QString buildPath() const;
    QString firmwarePath() const;

    // The folders an included name is looked up in, in order.
    QStringList libraryRoots;
    // What the words of paths are relative to: the parent of the program's
    // tools folder by default.
    QString programFolder;
    // The user's build folder by default.
    QString buildRoot;
    // How long make and the upload may run.
    int limitMs = 600000;

private:
    bool scanFiles(const QString& folder, const QStringList& patterns, QStringList& visited,
                   const QString& buildFolder);
    QString libraryFolder(const QString& name) const;
};
