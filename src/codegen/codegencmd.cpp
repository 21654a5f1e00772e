#include "codegen/codegencmd.h"

#include "codegen/parttext.h"
#include "codegen/taskcollector.h"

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
    TaskCollector collector(project());
    m_parts += collector.collectProject();
    m_warnings += collector.warnings();
}

void CodeGenCmd::collectTask(Machine* task, PartText* parts)
{
    TaskCollector collector(project());
    collector.collectTask(task, parts);
    m_warnings += collector.warnings();
}

void CodeGenCmd::collectState(GState* state, PartText* parts)
{
    TaskCollector collector(project());
    collector.collectState(state, parts);
    m_warnings += collector.warnings();
}

QString CodeGenCmd::writeTaskSource(PartText* parts)
{
    return parts ? CodeGen::writeTaskSource(*parts, TaskSourceText::Dialect::Command) : QString();
}

void CodeGenCmd::notifyChanged()
{
    setChanged();
}
