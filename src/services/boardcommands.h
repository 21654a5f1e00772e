#pragma once

#include <QObject>

class Project;

// The board commands of the window (STM32CubeMX, make build, PlatformIO).
// The build library supplies the real ones.
class BoardCommands : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the project's STM32CubeMX project in the desktop's program for it.
    virtual void stm32Cube(Project* project) = 0;
    // Takes in the STM32CubeMX project beside the project file. A make
    // file can run any command: make runs only with makeAllowed, which the
    // window gives once the user trusts the project's folder.
    virtual void stm32Load(Project* project, bool makeAllowed) = 0;
    // Saves a project without a file (Save As) or a changed one, refuses
    // with a box what cannot be built, generates, rewrites the make file and
    // runs make in the project file's folder once the user trusts it.
    virtual void stm32Build(Project* project) = 0;
    // Opens the project's folder in the desktop's file browser.
    virtual void stm32Explore(Project* project) = 0;
    // Prepares an Arduino installation for the AVR boards; on no menu.
    virtual void arduinoUrl() = 0;

    // PlatformIO, reached by no menu: saves when changed, writes the
    // generated sources and runs PlatformIO's build, with upload its upload.
    virtual void platformBuild(Project* project, bool upload) = 0;
    // Creates the project's PlatformIO project, or installs its platform first.
    virtual void genProjectIni(Project* project) = 0;
    // Opens the project's PlatformIO folder in the desktop's file browser.
    virtual void explorehex(Project* project) = 0;
};
