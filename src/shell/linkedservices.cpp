#include "codeview/linkedcodeview.h"
#include "shell/programservices.h"

// Apart from programservices.cpp so that the program, which opens the code view's parts
// and the trace's links from their modules, links none of them.
namespace {

const CodeViewParts* linkedParts(QString*)
{
    return &linkedCodeViewParts();
}

} // namespace

ServiceFactory programServices()
{
    return programServices(std::nullopt, linkedParts, linkedTraceLinks());
}

ServiceFactory programServices(const ToolPaths& tools)
{
    return programServices(tools, linkedParts, linkedTraceLinks());
}
