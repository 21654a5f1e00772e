#pragma once

#include <QString>
#include <QStringList>

// The compiler arguments a text is checked with, the way the firmware is
// compiled: the project's compile-flags file, one argument per line, or,
// without one, the include folders and the generated folder; then "-xc".
// libclang linked into this program does not know where its builtin headers
// are, so its resource folder goes in front of "-xc" unless the flags name one.
class CompileFlags
{
public:
    enum class Origin
    {
        FlagsFile,      // the compile-flags file was read
        IncludeFolders, // no file: the include folders and the generated folder
        None,           // neither: nothing to check with
        Defaults,       // neither, and the defaults were asked for
    };

    // includeFolders: one folder a line; only folders (or files) that exist
    // become "-I" arguments. generatedFolder: where task.h is looked up
    // without a flags file; empty for none.
    static CompileFlags read(const QString& flagsPath, const QString& includeFolders,
                             const QString& generatedFolder);

    // What every analysis of a project's task text runs with, so that the editor's checks
    // and the read-back agree: read() of the flags file in projectFolder, the include
    // folders and projectFolder's generated folder; without either, the generated folder
    // and "-xc".
    static CompileFlags forProject(const QString& projectFolder, const QString& includeFolders);
    // The folder the generated sources of a project folder live in.
    static QString generatedFolder(const QString& projectFolder);

    Origin origin() const { return m_origin; }
    // The lines of the flags file as read (empty unless origin is FlagsFile).
    QStringList fileLines() const { return m_fileLines; }
    // The complete list handed to libclang; empty when origin is None.
    QStringList arguments() const { return m_arguments; }

    // Puts "-resource-dir" and the builtin folder before "-xc" (or at the end)
    // unless the arguments already name one.
    static QStringList withResourceDir(QStringList arguments);
    // The folder holding libclang's builtin headers, found when the program
    // was configured; empty when none was found.
    static QString resourceDir();

private:
    Origin m_origin = Origin::None;
    QStringList m_fileLines;
    QStringList m_arguments;
};
