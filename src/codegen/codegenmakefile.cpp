/*
 * Generates a make-file project. The constructor makes the work folder with link/ and, by default,
 * collects the parts. generate() checks for live tasks and for the folder, renumbers, collects
 * afresh, removes the old generated files from link/, and writes each task's source plus task.h,
 * globaltype.h and task.c. The parts are owned here and deleted on recollection and destruction.
 * Folder warnings are saved so that each collection starts from them.
 */
#include "codegen/codegenmakefile.h"

#include "codegen/parttext.h"
#include "codegen/sourcegenerator.h"
#include "codegen/sourcewriter.h"
#include "codegen/tasktablestext.h"

#include "model/project.h"

CodeGenMakefile::CodeGenMakefile(Project* project, CollectParts collect) : CodeGen(project)
{
    m_first = false;
    makeWorkFolder();
    m_folderWarnings = m_warnings;
    if (collect == CollectParts::Yes) {
        collectTaskParts();
    }
}

CodeGenMakefile::~CodeGenMakefile()
{
    clearParts();
    removeWorkFolder();
}

void CodeGenMakefile::clearParts()
{
    qDeleteAll(m_parts);
    m_parts.clear();
}

void CodeGenMakefile::collectTaskParts()
{
    clearParts();
    m_warnings = m_folderWarnings;
    m_parts = collectAllParts();
}

void CodeGenMakefile::collectTaskText(Machine* task, PartText* parts)
{
    collectOneTask(task, parts);
}

void CodeGenMakefile::collectStateText(GState* state, PartText* parts)
{
    collectOneState(state, parts);
}

QString CodeGenMakefile::writeTaskSource(PartText* parts)
{
    return parts ? CodeGen::writeTaskSource(*parts, TaskSourceText::Dialect::Makefile) : QString();
}

QString CodeGenMakefile::generate()
{
    Project* owner = project();
    if (!owner) {
        return QString();
    }
    // Checked before the work folder, so a project without live tasks gets this message even when
    // the folder is missing.
    if (SourceGenerator(owner).liveTasks().isEmpty()) {
        return SourceWriter::tr("Must have at least one task!");
    }
    if (!hasWorkFolder()) {
        return workFolderName() + QLatin1String(" not created");
    }
    // The tables index tasks by their box codes.
    SourceWriter::renumberNodes(owner);
    collectTaskParts();

    // Failures from removing the old files start the list, so they come first in the returned
    // text.
    QStringList failures = SourceWriter::removeGeneratedFiles(sourceFolder());
    const auto keep = [&failures](const QString& failure) {
        if (!failure.isEmpty()) {
            failures << failure;
        }
    };
    for (const PartText* parts : std::as_const(m_parts)) {
        keep(CodeGen::writeTaskSource(*parts, TaskSourceText::Dialect::Makefile));
    }
    QString error;
    const QString header = TaskTablesText::taskHeader(&error);
    keep(error.isEmpty() ? writeSourceFile(QStringLiteral("task.h"), header) : error);
    // globaltype.h is always written here, even when the project has no global types.
    keep(writeSourceFile(QStringLiteral("globaltype.h"), TaskTablesText::globalTypes(owner)));
    const QString tables = TaskTablesText::text(m_parts, owner->debug, &error);
    keep(error.isEmpty() ? writeSourceFile(QStringLiteral("task.c"), tables) : error);
    return failures.join(QLatin1Char('\n'));
}

bool CodeGenMakefile::setPlatformDir(const QString& name)
{
    const QString platform = platformFolderPath(name);
    if (platform.isEmpty()) {
        return false;
    }
    m_platformFolderName = name;
    // The whole platform folder is copied into the root of the work folder, beside link/,
    // replacing files already there.
    return copyFolder(platform, workFolder().absolutePath(), true);
}

void CodeGenMakefile::notifyChanged()
{
    setChanged();
}
