#pragma once

#include <QString>

class CanvasWindow;
class DrawArea;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

// Files dropped on the canvas: a project file (".zarn") opens, a task or
// driver file (".task", ".driver") is imported into the open project as new
// task boxes, which are selected and centred on the drop point. The files
// come as a URL list from the desktop (first URL only) or as a library
// entry's payload. A drop that imports nothing changes nothing.
class CanvasDrop
{
public:
    CanvasDrop(DrawArea* canvas, CanvasWindow* window);

    void dragEnter(QDragEnterEvent* event);
    void drop(QDropEvent* event);

    // Opens the project file in the window (or a new window when it holds a
    // project).
    void inputZarn(const QString& path);
    // Adds the file's tasks to the project shown in the connection view;
    // true when boxes were added. Nothing happens in the state view or
    // without a project; a file the reader refuses is reported.
    bool inputTask(const QString& path);
    bool inputDriver(const QString& path);

private:
    enum class Kind
    {
        Other,
        Project,
        Task,
        Driver
    };
    static Kind kindOf(const QString& path);
    // The dropped file's path; empty when the data names no local file.
    static QString urlPath(const QMimeData* data);
    bool canImport() const;
    bool importFile(const QString& path);
    // Dispatches by kind; false when nothing was taken.
    bool input(Kind kind, const QString& path);
    void placeAddedBoxes(int countBefore, const QDropEvent* event);
    void invalidFileType();

    DrawArea* m_canvas;
    CanvasWindow* m_window;
};
