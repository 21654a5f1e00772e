#pragma once

#include <QString>

class FileIO;
class Project;
class Selection;

// What the source generation commands need of their window: the project and its file,
// the file dialogs, the canvas selection, the desktop's file browser and the refresh. A
// window implements it; a test may implement it alone.
class ICheck;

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
    // The window's integrity check, with its result dialog.
    virtual ICheck* integrityCheck() = 0;
    virtual void setWaitCursor() = 0;
    virtual void setPreviousCursor() = 0;
};
