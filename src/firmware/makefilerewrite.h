#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The make file of our own, ".rule", written beside the make file that
// STM32CubeMX exported, which is never changed. It is the exported make file
// with the project's libraries (the folders under "Libs" that hold a
// "sources" file) added, the tools pinned to the ARM folder, and a target
// "header" that prints the compiler's include flags, definitions and sources.
//
// Header mode (no source text) lists the exported sources; build mode lists
// the generated sources and "Src/cvmain.c" in place of "Src/main.c", and
// keeps make's dependency files so that a changed header rebuilds what
// includes it. Works on bytes: what the make file holds passes unchanged,
// CR LF line ends become LF. A line that ends in CR as make reads it (one CR
// before its line feed is make's, none on a last line without one) ends in
// CR LF, so make reads it the same.
class MakefileRewrite
{
    Q_DECLARE_TR_FUNCTIONS(MakefileRewrite)

public:
    struct Library
    {
        QString name;
        // The lines of its "sources" file, empty ones left out.
        QList<QByteArray> sources;
        // The absolute paths of its "*.task" files.
        QStringList taskFiles;
    };

    // The libraries of the board project's folder, in name order ignoring
    // case; "." and ".." count when a "sources" file lies there.
    static QList<Library> scanLibraries(const QString& folder);

    // The text of ".rule". makefile: the exported make file's bytes, null when
    // there is none; sourceText: empty for header mode; armFolder: the folder
    // of arm-none-eabi-gcc. Only a line that begins a logical line (one that the line
    // before does not continue) counts as a "C_SOURCE" or "-include" line; a dropped
    // "-include" takes its continuation lines along. A build-mode make file without any
    // "C_SOURCE" line gets the generated sources on a line of their own; `note` then says so.
    static QByteArray ruleText(const QByteArray& makefile, const QList<Library>& libraries,
                               const QByteArray& sourceText, const QString& armFolder,
                               QString* note = nullptr);

    // Reads the folder, writes its ".rule". The failure as a text, empty on
    // success; the libraries' task files land in taskFiles, a remark for the build's output
    // (see ruleText) in note. A library folder whose name make or the shell cannot read as
    // one word refuses the whole rewrite, and no ".rule" is written.
    static QString write(const QString& folder, const QByteArray& sourceText,
                         const QString& armFolder, QStringList* taskFiles = nullptr,
                         QString* note = nullptr);
};
