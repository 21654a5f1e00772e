/*
 * Names the code view's shared library and hands its file name, the codeViewPartsEntry symbol, a
 * label and an optional path to ModuleParts.
 */
#include "shell/codeviewmodule.h"

CodeViewModule::CodeViewModule(const QString& path)
    : ModuleParts(fileName(), codeViewPartsEntry, QStringLiteral("code view"), path)
{
}

QString CodeViewModule::fileName()
{
    return QStringLiteral("corvane-codeview.so");
}
