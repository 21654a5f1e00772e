#pragma once

#include "codegen/codegen.h"

#include <QList>

class GState;
class Machine;

// The command-line generator for "stm32..." platforms: reads every task into text parts
// when it is made; writeTaskSource() writes one task's source into link/. generate() has
// nothing to do for it.
class CodeGenCmd : public CodeGen
{
    Q_OBJECT

public:
    CodeGenCmd(Project* project, CollectParts collect);
    ~CodeGenCmd() override;

    // Answers "not support".
    QString generate() override;
    // Takes any folder.
    bool setPlatformDir(const QString& name) override;

    void collectProject();
    void collectTask(Machine* task, PartText* parts);
    void collectState(GState* state, PartText* parts);
    // Writes <work>/link/m<id>.c; the failure text, empty on success.
    QString writeTaskSource(PartText* parts);

    const QList<PartText*>& parts() const { return m_parts; }

public slots:
    void notifyChanged() override;

private:
    QList<PartText*> m_parts;
};
