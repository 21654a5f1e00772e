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
// UTF-8 with LF line breaks, and a file whose bytes would not change is left alone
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
    // Deletes the files of the folder that generation writes, but for the names in keep; other
    // files, folders and links stay. The failures as texts.
    static QStringList removeGeneratedFiles(const QString& folder,
                                            const QStringList& keep = QStringList());

private:
    QStringList writeInto(const QString& folder);
    bool hasLiveTask() const;
    void renumberNodes();

    Project* m_project;
};
