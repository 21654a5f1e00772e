#pragma once

#include "services/codeviewparts.h"
#include "shell/partsmodule.h"

// The module of the code editor and the debug session's source viewer (and QScintilla under
// them), opened when the code view, a code dialog or a debug session first needs them.
class CodeViewModule : public ModuleParts<CodeViewParts>
{
public:
    // Without a path the module is looked for beside the program.
    explicit CodeViewModule(const QString& path = QString());

    // The module's file name beside the program.
    static QString fileName();
};
