#pragma once

#include <QString>

class CodeGen;
class Project;

// The generator for a platform name (case-sensitive prefixes): "stm32..." gives the
// command-line generator, which collects the project at once; "arduino..." has none yet;
// any other name none. The project is the generator's parent and deletes it.
CodeGen* createCodeGen(const QString& platform, Project* project);
