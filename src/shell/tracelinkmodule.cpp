/*
 * Names the trace-link module's file and passes it, with its entry name, to ModuleParts.
 */
#include "shell/tracelinkmodule.h"

TraceLinkModule::TraceLinkModule(const QString& path)
    : ModuleParts(fileName(), traceLinkPartsEntry, QStringLiteral("trace link"), path)
{
}

QString TraceLinkModule::fileName()
{
    return QStringLiteral("corvane-tracelinks.so");
}
