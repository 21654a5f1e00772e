/*
 * Maps a platform name to a builder kind and makes the builder of that kind, with the given parent
 * as its owner.
 */
#include "firmware/createbuilder.h"

#include "firmware/builderarduino.h"
#include "firmware/buildercmd.h"
#include "firmware/buildermakefile.h"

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
    // Only the command builder takes the caller's option; the other kinds ignore it.
    case BuilderKind::Command: {
        auto* builder = new BuilderCmd(parent);
        builder->option = option;
        return builder;
    }
    // builderKindFor never returns Makefile, so this case is reached only by a kind set some other
    // way.
    case BuilderKind::Makefile:
        return new BuilderMakefile(parent);
    case BuilderKind::Arduino: {
        auto* builder = new BuilderArduino(parent);
        // "arduino:mega" builds for the mega; a bare "arduino" for the uno.
        const qsizetype colon = platform.indexOf(QLatin1Char(':'));
        // The colon needs at least one character after it: "arduino:mega" sets board to "mega",
        // while "arduino:" and "arduino" leave the builder's own board.
        if (colon >= 0 && colon + 1 < platform.size()) {
            builder->board = platform.mid(colon + 1);
        }
        return builder;
    }
    case BuilderKind::None:
        break;
    }
    // Kind None ends here, so the caller gets null.
    return nullptr;
}
