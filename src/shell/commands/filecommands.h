#pragma once

#include <QObject>
#include <QString>

class FileCommandHost;
class Project;
class QMenu;

// The project-level file commands of a main window: New, Open, Open Recent,
// Save, Save As, Close and the task box's Save. The window's slots of the
// same names call these; the window holds no command bodies.
//
// A window holds at most one project: New and Open in a window that holds
// one hand over to a new window, and this window changes in nothing.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    FileCommands(FileCommandHost& host, QObject* parent);
    ~FileCommands() override;

    void fileNew();
    void fileOpen();
    // A null name asks with the file dialog.
    void fileOpenRecent(const QString& name);
    // Fills the Open Recent submenu from the recent-files file; each entry
    // opens the path it shows.
    void refreshMRU(QMenu* menu);
    bool fileSave();
    bool fileSaveAs();
    bool fileClose();
    void taskSave();

    // The save question: true when the command may go on (nothing changed,
    // "No", or "Yes" and the save went through).
    bool askSave();
    // Unselects the connections whose two ends are not both selected; they
    // stay listed in the selection.
    void filterSelection();

    // Deletes the project's work folder in the user's build folder.
    static void removeWorkFolder(const Project* project);

private:
    void takeIn(Project* project);
    // Hands the board interface the project and whether its folder's make
    // file may run.
    void loadBoardProject();
    // After a save that wrote the project, before naming the file it had.
    void followBoardFolder(const QString& before);
    // After a save that wrote the project.
    void written(bool toRecent);
    void openFailed(const QString& shownPath);
    void addRecent(const QString& path);
    // True when the project's file may be written: it holds nothing this
    // version could not read, or the user accepted to write over it.
    bool laterFileMayGo();

    FileCommandHost& m_host;
};
