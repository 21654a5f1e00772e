#include "codeview/linkedcodeview.h"
#include "shell/programservices.h"

// Apart from programservices.cpp so that the program, which opens the code view's parts
// from their module, links none of them.
namespace {

const CodeViewParts* linkedParts(QString*)
{
    return &linkedCodeViewParts();
}

} // namespace

ServiceFactory programServices()
{
    return programServices(std::nullopt, linkedParts);
}

ServiceFactory programServices(const ToolPaths& tools)
{
    return programServices(tools, linkedParts);
}
