#pragma once

#include <memory>

class CodeEditor;
class DebugHost;
class QWidget;
class SourceViewer;

// What only the code view, the code dialogs and a debug session's source viewer need: the
// code editor and the viewer with the editing component they are built on. The program
// opens them from a module of their own at their first use (see shell/partsmodule.h);
// tests and benchmarks link them. The module hands out this table; a module whose version
// differs comes from another build and is refused.
struct CodeViewParts
{
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    // Made with the parent as their parent, as the factory's entries are.
    CodeEditor* (*codeEditor)(QWidget* parent) = nullptr;
    // The viewer keeps the host.
    SourceViewer* (*sourceViewer)(QWidget* window, std::unique_ptr<DebugHost> host) = nullptr;

    bool complete() const { return codeEditor && sourceViewer; }
};

// The name under which the module exports its only entry, a function taking nothing and
// returning the module's table.
inline constexpr char codeViewPartsEntry[] = "corvaneCodeViewParts";
using CodeViewPartsEntry = const CodeViewParts* (*)();
