#pragma once

#include <QObject>

class EditCommandHost;
class QRandomGenerator;

// The window's commands on the canvas selection as a whole: Undo, Copy,
// Paste, Delete, Select All, Deselect All, the return to the connection
// view and the drag of the selection out of the window. The window's slots
// of the same names call these; Edit does the copying and deleting.
//
// Every command returns at once while the window holds no project.
class EditCommands : public QObject
{
    Q_OBJECT

public:
    EditCommands(EditCommandHost& host, QObject* parent);
    ~EditCommands() override;

    void editUndo();
    void editCopy();
    void editPaste();
    void editDelete();
    void editSelectAll();
    void editDeselectAll();
    void connectionView();
    // True when a drop took the data.
    bool dragSelection(bool copy);

    // Where Paste draws its offsets; the toolkit's global generator until
    // set. Not owned.
    void setRandom(QRandomGenerator* random) { m_random = random; }

private:
    EditCommandHost& m_host;
    QRandomGenerator* m_random;
};
