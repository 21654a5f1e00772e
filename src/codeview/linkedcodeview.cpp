#include "codeview/linkedcodeview.h"

#include "debug/codereader.h"
#include "editor/customtextedit.h"
#include "services/debughost.h"

#include <QtGlobal>

// Builds one table of factories on first use: code editors are CustomTextEdit, and source viewers
// are CodeReader, which takes ownership of its host. The exported entry returns this table's
// address, which lasts for the program's life.
const CodeViewParts& linkedCodeViewParts()
{
    static const CodeViewParts parts = [] {
        CodeViewParts table;
        table.codeEditor = [](QWidget* parent) -> CodeEditor* {
            return new CustomTextEdit(parent);
        };
        table.sourceViewer = [](QWidget* window, std::unique_ptr<DebugHost> host) -> SourceViewer* {
            return new CodeReader(window, std::move(host));
        };
        return table;
    }();
    return parts;
}

// The module's entry, named by codeViewPartsEntry.
extern "C" Q_DECL_EXPORT const CodeViewParts* corvaneCodeViewParts()
{
    return &linkedCodeViewParts();
}
