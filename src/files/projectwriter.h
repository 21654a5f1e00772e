#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>

class GObject;
class QIODevice;
class Machine;
class MimeMachine;
class Project;

// Turns a project, or the chosen part of it, into a document of the project
// vocabulary: project, task and driver files, the clipboard copy and the drag
// payload.
//
// The text forms are what goes into files and payloads; their bytes depend on
// the model alone (attribute order, real numbers and layout are fixed), so
// saving an unchanged project twice gives the same file. The document forms
// return the same content as a DOM document.
//
// Saving renumbers the state codes of every machine it visits, and the model
// keeps the new codes. Copy and drag leave the model alone: the written
// document gets the same contiguous codes, computed on the side, because
// task ids (and with them generated file names) and the codes held by undo
// records must not change under a copy.
class ProjectWriter
{
public:
    enum class Codes
    {
        RenumberModel, // save: the model takes the written codes
        KeepModel      // copy, drag: only the document gets contiguous codes
    };

    // The whole project (onlySelected off) or the selected task boxes,
    // connections and tasks; forTask leaves out the root's board and
    // framework (task files). alwaysInclude passes the selection filter even
    // when it is not selected.
    static QByteArray projectText(Project* project, bool onlySelected, bool forTask,
                                  GObject* alwaysInclude, Codes codes, int indent);
    // The drag payload: the selection filter applies inside the tasks too.
    static QByteArray dragText(Project* project, bool onlySelected, GObject* alwaysInclude,
                               int indent);
    // One task alone; shortForm leaves out path, command and table.
    static QByteArray taskText(Project* project, Machine* machine, bool shortForm, Codes codes,
                               int indent);

    // The document forms.
    static QDomDocument toDocument(Project* project, bool onlySelected, bool forTask,
                                   GObject* alwaysInclude = nullptr,
                                   Codes codes = Codes::RenumberModel);
    static QDomDocument toDragDocument(Project* project, bool onlySelected,
                                       GObject* alwaysInclude = nullptr);
    static QDomDocument toTaskDocument(Project* project, Machine* machine);
    static QDomDocument toTaskDocumentShort(Project* project, Machine* machine);

    // What a file written to a device came to: whether every write went
    // out, and where characters that XML cannot hold were left out (the
    // task or machine, the element and the attribute), each place once.
    struct FileResult
    {
        bool written = false;
        QStringList dropped;
    };
    // The project file and the task or driver file, streamed into device
    // as they are written; the same bytes as the text forms below.
    static FileResult writeProjectFile(Project* project, QIODevice* device);
    static FileResult writeTaskFile(Project* project, const QString& path, QIODevice* device);

    // What the file commands and the edit commands write.
    static QByteArray projectFileText(Project* project);
    // A task file when the path ends with "task", a driver file otherwise:
    // the selected task boxes with their tasks.
    static QByteArray taskFileText(Project* project, const QString& path);
    static QByteArray copyText(Project* project);
    // New payload objects; the clipboard or the drag takes ownership.
    static MimeMachine* copyMime(Project* project);
    static MimeMachine* dragMime(Project* project);
};
