#pragma once

#include "codegen/tasksourcetext.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>

class GState;
class Machine;
class PartText;
class Project;

// The family of generators for targets beside the project-wide writer, chosen by platform
// name (createCodeGen). A generator is a child of its project and dies with it; each keeps
// a work folder of its own inside the user's build folder and removes it when it goes.
// Failures are returned as texts; nothing here shows a box.
class CodeGen : public QObject
{
    Q_OBJECT

public:
    // Whether a constructor reads the project's tasks into text parts at once.
    enum class CollectParts
    {
        No,
        Yes
    };

    ~CodeGen() override;

    // Empty when the generator did its work, else a message for the user.
    virtual QString generate() = 0;
    // Whether the generator takes the platform folder of that name.
    virtual bool setPlatformDir(const QString& name) = 0;

    Project* project() const { return m_project; }
    QDir workFolder() const { return m_workFolder; }
    QString workFolderName() const { return m_workFolderName; }
    QString platformFolderName() const { return m_platformFolderName; }
    bool isChanged() const { return m_changed; }
    // Where generate() writes: here the folder "link" of the work folder.
    virtual QString sourceFolder() const;
    // What was reported on the way: folders not made, transitions left out.
    QStringList warnings() const { return m_warnings; }

    // Removes a folder tree inside the build folder; links are removed, never followed.
    static bool removeFolderTree(const QString& path);
    // Copies the tree below source into target, hidden entries left out; the copies are
    // writable by their owner, so the work folder can always be removed again.
    static bool copyFolder(const QString& source, const QString& target, bool replace);
    static bool copyFile(const QString& source, const QString& target, bool replace);

public slots:
    virtual void notifyChanged() = 0;

protected:
    explicit CodeGen(Project* project);

    // Whether makeWorkFolder() makes the source folder too.
    enum class SourceFolder
    {
        Make,
        Leave
    };

    // Makes <build folder>/<32 hex digits> and, unless left, sourceFolder(); what could not
    // be made goes to warnings().
    void makeWorkFolder(SourceFolder source = SourceFolder::Make);
    void removeWorkFolder();
    bool hasWorkFolder() const { return m_workFolderMade; }
    // The absolute path of the platform folder `name` under the working folder, or
    // empty when it is refused: one plain folder name only, so nothing above or beside
    // the working folder is reached, and only once the work folder exists.
    QString platformFolderPath(const QString& name) const;
    // Sets the changed flag; the project's work folder is no longer up to date.
    void setChanged();
    // The collector's work for the members; what it leaves out goes to warnings().
    QList<PartText*>
    collectAllParts(TaskSourceText::Dialect dialect = TaskSourceText::Dialect::Makefile);
    void collectOneTask(Machine* task, PartText* parts,
                        TaskSourceText::Dialect dialect = TaskSourceText::Dialect::Makefile);
    void collectOneState(GState* state, PartText* parts,
                         TaskSourceText::Dialect dialect = TaskSourceText::Dialect::Makefile);
    // Writes <work>/link/m<id>.c in the dialect; the failure text, empty on success.
    QString writeTaskSource(const PartText& parts, TaskSourceText::Dialect dialect) const;
    // Writes a file of the link folder whole, as UTF-8; the failure text, empty on success.
    QString writeSourceFile(const QString& name, const QString& text) const;

    QStringList m_warnings;
    QString m_platformFolderName;
    bool m_first = false;

private:
    Project* m_project;
    QDir m_workFolder;
    QString m_workFolderName;
    bool m_changed = false;
    bool m_workFolderMade = false;
};
