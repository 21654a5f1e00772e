#pragma once

#include <QString>

class FileIO;
class Project;
class Selection;

// What the source generation commands need of their window: the project and its file,
// the file dialogs, the canvas selection, the desktop's file browser and the refresh. A
// window implements it; a test may implement it alone.
class SourceCommandHost
{
public:
    virtual ~SourceCommandHost();

    virtual Project* commandProject() const = 0;
    virtual QString codeProjectFile() const = 0;
    virtual FileIO* canvasFileIO() const = 0;
    virtual Selection* canvasSelection() const = 0;
    // Shows the folder in the desktop's file browser; false without one.
    virtual bool openFolder(const QString& folder) = 0;

    virtual void updateAll() = 0;
    virtual void repaintViewport() = 0;
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    virtual void logError(const QString& text) = 0;
};
