#pragma once

#include <QString>
#include <QStringList>

class MainControl;
class QTranslator;
struct ServiceFactory;

// Chooses the interface language and loads its translation from the folder
// "po" into the translator. That folder is looked for beside the program, then
// in the folder above it, and taken from the working folder only when neither
// holds one (programFile). The first word of the language file names it;
// without that file the locale decides ("French", "German", otherwise
// "English"). Without a "po" folder the result is "English" and nothing is
// loaded.
QString selectInterfaceLanguage(QTranslator& translator);

// Opens the windows the command line asks for, given the arguments after the
// program's own name (the toolkit's options already removed). None: one
// empty window. Otherwise the first is made the working folder and every
// further one is a project opened in a window of its own; with no further
// argument one empty window opens.
void openStartWindows(MainControl& control, const QStringList& arguments);

// The program: the application object from the command line, the interface
// language, the controller with the given services and the windows the
// command line asks for; returns when the last window has closed.
int runCorvane(int& argc, char** argv, const ServiceFactory& services);
