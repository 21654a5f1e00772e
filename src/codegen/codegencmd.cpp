/*
 * Command-line generator. It makes its work folder with link/ at once and, when asked, collects
 * every task's parts on construction. It owns those parts and deletes them before removing the
 * work folder. collectProject appends to the parts already held rather than replacing them.
 */
#include "codegen/codegencmd.h"

#include "codegen/parttext.h"
#include "codegen/sourcewriter.h"

CodeGenCmd::CodeGenCmd(Project* project, CollectParts collect) : CodeGen(project)
{
    m_first = false;
    makeWorkFolder();
    if (collect == CollectParts::Yes) {
        collectProject();
    }
}

CodeGenCmd::~CodeGenCmd()
{
    qDeleteAll(m_parts);
    m_parts.clear();
    removeWorkFolder();
}

QString CodeGenCmd::generate()
{
    return QStringLiteral("not support");
}

bool CodeGenCmd::setPlatformDir(const QString& name)
{
    Q_UNUSED(name);
    return true;
}

void CodeGenCmd::collectProject()
{
    // The parts name tasks and their links by box codes: two boxes sharing a code would
    // link to the wrong task.
    SourceWriter::renumberNodes(project());
    m_parts += collectAllParts();
}

void CodeGenCmd::collectTask(Machine* task, PartText* parts)
{
    collectOneTask(task, parts);
}

void CodeGenCmd::collectState(GState* state, PartText* parts)
{
    collectOneState(state, parts);
}

QString CodeGenCmd::writeTaskSource(PartText* parts)
{
    // A null part writes nothing and reports no failure.
    return parts ? CodeGen::writeTaskSource(*parts, TaskSourceText::Dialect::Command) : QString();
}

void CodeGenCmd::notifyChanged()
{
    setChanged();
}
