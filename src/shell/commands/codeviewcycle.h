#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CodeViewHost;
class Machine;
class QListWidgetItem;
class QTemporaryDir;

// A task edited as one C source: entering the code view regenerates the task's source and
// shows it, leaving it (and saving, and the connection view) reads the edited text back
// into the task. A text that does not read back is kept whole as the task's block and the
// task marked dirty; it is shown as typed until it reads back. Also the jumps into the
// generated functions, the editor's commands and the error and declaration lists.
class CodeViewCycle : public QObject
{
    Q_OBJECT

public:
    explicit CodeViewCycle(CodeViewHost* host, QObject* parent = nullptr);
    ~CodeViewCycle() override;

    // The editor file path of a task box and the source item text of the tree.
    static QString sourceItemText(int code, const QString& name);

public slots:
    // Enters the code view, or leaves it.
    void cppAction();
    void setBlock();
    // False when the shown task's text did not read back.
    bool getBlock();
    void timerAction();
    void entryAction();
    void exitAction();
    void transitionCodeAction();
    void editorTextChanged(bool modified);
    void cppCheckAction();
    void formatCodeAction();
    void showDeclare();
    void showCallTips();
    // Reads the text back (when it was edited) and shows the canvas: the tool bar's way
    // out, also taken by the connection view, Close and closing the window.
    void leave();
    // The project goes: the canvas is shown and the editor emptied, nothing read back.
    void forgetProject();
    void showError(int line, int column, const QString& text, bool clear = false);
    void showVar(int line, int column, const QString& name, bool clear = false);
    void errorItemChanged(QListWidgetItem* item);
    void varItemChanged(QListWidgetItem* item);

signals:
    // The code view was entered: the source trees are rebuilt.
    void entered();

private:
    bool active() const;
    bool listsActive() const;
    void enter();
    void showCanvas();
    // Writes the project's sources; the failures go to the log.
    void generate();
    QString projectFolder() const;
    // Asks before a read-back marks transitions or connections deleted.
    bool removalsAccepted(const Machine* task, const QStringList& removals) const;
    void jumpTo(const QString& function);
    // A failed command: the status bar for 5 s and a red line in the Output log.
    void failed(const QString& text);
    void showCodeOf(Machine* task);
    void gotoPlace(const QString& text);

    CodeViewHost* m_host;
    bool m_defaultFlagsTold = false;
    // The analysis folder of a project without a file; the program's own.
    mutable std::unique_ptr<QTemporaryDir> m_scratch;
};
