#pragma once

#include "codegen/codegen.h"

#include <QList>

class GState;
class Machine;

// Prepares an Arduino sketch: the sketch folder "corvane" in the work folder holds the
// sketch main corvane.ino and, in its folder "src", the task sources m<id>.cpp, task.h,
// globaltype.h and task.cpp, which ends with the kernel. Arduino compiles the sketch
// folder and its src and nothing beside them. A platform's libs, copied in by
// setPlatformDir(), may bring a sketch main of its own; it is never overwritten.
class CodeGenArduino : public CodeGen
{
    Q_OBJECT

public:
    explicit CodeGenArduino(Project* project);
    ~CodeGenArduino() override;

    // Empties src, renumbers the live task boxes, collects afresh and writes the sketch; the
    // failures one per line, empty when every file was written. src itself is the caller's
    // to make (sourceFolder()).
    QString generate() override;
    // Copies <working folder>/<name>/libs into the sketch folder; a name that is not one
    // plain folder name is refused.
    bool setPlatformDir(const QString& name) override;
    // <work>/corvane/src.
    QString sourceFolder() const override;
    // <work>/corvane.
    QString sketchFolder() const;

    void collectTaskParts();
    // Writes src/m<id>.cpp; the failure text, empty on success.
    QString writeTaskSource(const PartText& parts);

    const QList<PartText*>& parts() const { return m_parts; }

public slots:
    void notifyChanged() override;

private:
    void clearParts();
    // Removes the files of src, left folders alone; the failure text, empty on success.
    QString emptySourceFolder();
    QString writeSketchMain();

    QList<PartText*> m_parts;
    QStringList m_folderWarnings;
};
