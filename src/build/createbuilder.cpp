/*
 * Maps a platform name to a builder kind by case-sensitive prefix, then makes that builder as a
 * child of the given parent. The caller gets null for any kind without a builder.
 */
#include "build/createbuilder.h"

#include "build/buildercmd.h"
#include "build/buildermakefile.h"

BuilderKind builderKindFor(const QString& platform)
{
    if (platform.startsWith(QLatin1String("arduino"))) {
        return BuilderKind::Arduino;
    }
    if (platform.startsWith(QLatin1String("stm32"))) {
        return BuilderKind::Command;
    }
    return BuilderKind::None;
}

Builder* createBuilder(QObject* parent, const QString& platform, int option)
{
    switch (builderKindFor(platform)) {
    case BuilderKind::Command: {
        auto* builder = new BuilderCmd(parent);
        // Only the command builder takes the option; the make-file builder is made without it.
        builder->option = option;
        return builder;
    }
    case BuilderKind::Makefile:
        return new BuilderMakefile(parent);
    case BuilderKind::Arduino:
        // The Arduino builder is not there yet.
        return nullptr;
    case BuilderKind::None:
        break;
    }
    return nullptr;
}
