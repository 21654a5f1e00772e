#pragma once

#include <QObject>
#include <QString>

class Machine;
class Project;
class Selection;

// The window's companion that turns the canvas selection into project XML
// and deletes it from the shown machine.
class Edit : public QObject
{
    Q_OBJECT

public:
    explicit Edit(QObject* parent = nullptr, const char* name = nullptr);
    ~Edit() override;

    // The selected objects (by their own flags) as a project document; false
    // and text untouched without a project or a machine.
    bool copy(Selection* selection, Project* project, Machine* machine, QString& text);
    // One undo step, then the listed transitions and states marked deleted;
    // the selection is left empty.
    void deleteSelection(Selection* selection, Machine* machine);
    // Reads project XML into the project; the first argument is not used.
    bool paste(int unused, Project* project, bool enabled, const QString& text);
};
