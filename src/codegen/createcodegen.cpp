/*
 * Chooses a generator by case-sensitive platform prefix. "stm32" gives a command generator that
 * collects at once, "arduino" an Arduino sketch generator, and any other name null.
 */
#include "codegen/createcodegen.h"

#include "codegen/codegenarduino.h"
#include "codegen/codegencmd.h"
#include "codegen/codegenmakefile.h"

CodeGen* createCodeGen(const QString& platform, Project* project)
{
    QString kind;
    if (platform.startsWith(QLatin1String("stm32"))) {
        kind = QStringLiteral("command");
    } else if (platform.startsWith(QLatin1String("arduino"))) {
        kind = QStringLiteral("arduino");
    } else {
        return nullptr;
    }
    if (kind.startsWith(QLatin1String("command"))) {
        return new CodeGenCmd(project, CodeGenCmd::CollectParts::Yes);
    }
    // No platform name leads here; the kind stands for the make-file project generator.
    if (kind.startsWith(QLatin1String("makefile"))) {
        return new CodeGenMakefile(project);
    }
    // Reached for "arduino" platforms; like the others, the generator becomes a child of the
    // project.
    return new CodeGenArduino(project);
}
