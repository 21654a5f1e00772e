#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class Project;

// Writes the generated sources of a project: task.h, globaltype.h, one m<id>.c per live task
// and task.c. Every operation returns its failures as texts for the user (empty when all
// went well); a failure costs its own file only.
//
// Before writing, the live task boxes are renumbered 0..n-1 in list order as saving does,
// so the task sources and the tables of task.c always agree. Each file is written whole, as
// UTF-8 with LF line breaks; a file whose bytes would not change is not written again, so
// make rebuilds only what an edit reached. A task whose model and options are as at the
// last generation into the folder, and whose file still holds the bytes written then, is
// not even built (GenerationRecord). A generation's files go down as one durable batch
// (GeneratedFiles).
class SourceWriter
{
    Q_DECLARE_TR_FUNCTIONS(SourceWriter)

public:
    explicit SourceWriter(Project* project);

    // Into the folder "corvane" beside the project file; a project without a file writes
    // nothing and asks to be saved first.
    QStringList genSourceFilesOnly(const QString& projectFile);
    // Into a folder of the user's choice.
    QStringList genSourceExport(const QString& folder);

    static QString sourceFolder(const QString& projectFile);
    // True for the names generation writes: task.h, task.c, globaltype.h and m<digits>.c.
    static bool isGeneratedName(const QString& name);
    // Deletes the files of the folder that generation writes, but those named in keep; other
    // files, folders and links stay. The failures as texts.
    static QStringList removeGeneratedFiles(const QString& folder, const QStringList& keep = {});
    // Writes the bytes whole through a save file; a file that already holds them is left
    // untouched. The failure as a text, empty on success.
    static QString writeWhole(const QString& path, const QByteArray& bytes);
    // Gives the live task boxes the codes 0..n-1 in list order, the ids the task tables are
    // indexed by; marks the project changed only when a code changed.
    static void renumberNodes(Project* project);

private:
    QStringList writeInto(const QString& folder);
    bool hasLiveTask() const;

    Project* m_project;
};
