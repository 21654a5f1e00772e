#pragma once

#include "codegen/codegen.h"

#include <QList>

class GState;
class Machine;

// Prepares a firmware project built by a make file: generate() writes the task sources,
// task.h, globaltype.h and task.c into the folder "link" of the work folder; the make file,
// start-up code and main source come from a platform folder copied in by setPlatformDir().
class CodeGenMakefile : public CodeGen
{
    Q_OBJECT

public:
    explicit CodeGenMakefile(Project* project, CollectParts collect = CollectParts::Yes);
    ~CodeGenMakefile() override;

    // Renumbers the live task boxes, collects afresh and writes link/; the failures joined
    // by line breaks, empty when every file was written.
    QString generate() override;
    // Copies the folder of that name in the current working folder into the work folder;
    // a name that is not one plain folder name is refused.
    bool setPlatformDir(const QString& name) override;

    void collectTaskParts();
    void collectTaskText(Machine* task, PartText* parts);
    void collectStateText(GState* state, PartText* parts);
    QString writeTaskSource(PartText* parts);

    const QList<PartText*>& parts() const { return m_parts; }

public slots:
    void notifyChanged() override;

private:
    void clearParts();

    QList<PartText*> m_parts;
    QStringList m_folderWarnings;
};
