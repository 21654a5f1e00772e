#pragma once

#include "process/toolpaths.h"
#include "services/servicefactory.h"
#include "trace/tracelinkparts.h"

#include <QString>

#include <functional>
#include <optional>

struct CodeViewParts;

// Where the code editor and the source viewer come from: the parts, or null with the
// reason why there are none.
using CodeViewSource = std::function<const CodeViewParts*(QString* reason)>;

// The services the program runs with: the subsystems' own classes and the
// desktop's file dialogs. The code view's parts and the trace's links come from
// their modules, opened at their first use (beside the program without a path).
ServiceFactory moduleServices(const QString& codeViewPath = QString(),
                              const QString& traceLinkPath = QString());
// The same with the code view's parts and the trace's links linked in (tests and
// benchmarks; see linkedservices.cpp).
ServiceFactory programServices();
// The same with the board commands taking make and the ARM tools from tools
// instead of the program's tools folder and the search path.
ServiceFactory programServices(const ToolPaths& tools);
// Without tools, the program's own; with the code view's parts from codeView and
// the trace's links from traceLinks.
ServiceFactory programServices(const std::optional<ToolPaths>& tools,
                               const CodeViewSource& codeView, const TraceLinkSource& traceLinks);
