#pragma once

#include <functional>

class CodeEditor;
class QWidget;

// Makes the code editor a dialog owns, with the dialog as its parent (the
// services factory's codeEditor entry). Every form that shows code needs one.
using CodeEditorMaker = std::function<CodeEditor*(QWidget* parent)>;
