#pragma once

#include <QFont>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class Machine;
class ProjectWindow;
class UndoLog;

// The open project of one main window: its task machines, the connection
// machine (task i is node i of it), the root-element settings and the undo
// log. Machines are connected to the window's canvas as they enter.
class Project : public QObject
{
    Q_OBJECT

public:
    explicit Project(QObject* parent = nullptr, const char* name = nullptr);
    ~Project() override;

    Machine* machineAt(int index) const;
    int indexOfMachine(Machine* machine) const;
    // The name a user knows a task by: its box's name on the connection
    // view (every task's machine carries the same stored name). Without a
    // box, as for the connection machine, the machine's own name.
    QString taskName(const Machine* machine) const;
    int taskCount() const;
    Machine* liveTaskAt(int n) const;
    // The window that shows this project sets itself here when it takes the
    // project, and null when it lets go of it.
    void setWindow(ProjectWindow* shownIn);
    void addMachine(Machine* machine);
    Machine* setZarnMachine(Machine* machine);
    Machine* newMachine(const QString& name, const QString& version, const QString& author,
                        const QString& description, int type, int nummooreout,
                        const QString& mooreOutputNames, int numin, const QString& inputNames,
                        int numout, const QString& outputNames, const QFont& stateFont,
                        const QFont& transFont, int arrowtype, bool drawInitialArrow);
    Machine* newZarnMachine(const QString& name, const QString& version, const QString& author,
                            const QString& description, int type, int nummooreout,
                            const QString& mooreOutputNames, int numin, const QString& inputNames,
                            int numout, const QString& outputNames, const QFont& stateFont,
                            const QFont& transFont, int arrowtype, bool drawInitialArrow);

    Machine* currentMachine;
    Machine* codeMachine;
    QMap<QString, Machine*> codeFiles;
    QString boardProjectFile;
    QString headerText;
    bool codeEdited;
    QList<Machine*> machines;
    Machine* zarnMachine;
    QString type;
    QString board;
    QString framework;
    QString projectsetting;
    QString includesetting;
    QString platformFolder;
    // The project's work folder inside the user's build folder; empty while
    // it has none. The window that owns the project deletes that folder.
    QString workFolderName;
    // The window that shows the project as the model sees it; null until a
    // window takes the project (tests, importers).
    ProjectWindow* window;
    UndoLog* undoLog;
    bool changed;
    bool debug;

    // The one way the model is marked changed: every command that changed the
    // model ends here, after its undo record and its change. Sets the changed
    // flag and emits signalChanged() once; the window refreshes on that.
    void markChanged();
    // How many times markChanged() ran: the undo log tells by it whether a
    // change was its record's own or one made outside the log.
    quint64 changeCount() const { return m_changeCount; }

public slots:
    // The canvas asks every machine for a canvas at least this large.
    void updateCanvasSize(int width, int height, double zoom);

signals:
    void signalChanged();
    void signalDestory();

private:
    void connectMachine(Machine* machine);

    quint64 m_changeCount = 0;
};
