#pragma once

#include <QString>

class Builder;
class QObject;

// The kinds of builder a platform name can lead to.
enum class BuilderKind
{
    None,
    Command,
    Makefile,
    Arduino
};

// "arduino…" gives Arduino, "stm32…" Command (letter case counts), anything
// else None. No name leads to Makefile.
BuilderKind builderKindFor(const QString& platform);

// A new builder for the platform, owned by parent; null when the platform
// names no builder that exists. A command builder gets option.
Builder* createBuilder(QObject* parent, const QString& platform, int option);
