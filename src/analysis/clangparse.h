#pragma once

#include "analysis/tasksource.h"

#include <QList>
#include <QObject>
#include <QString>

class Machine;
class Project;

// Reads one task's C text back into the pieces the task model keeps. libclang parses the
// text from memory as UTF-8, with the project's compile-flags file or, without one, the
// default flags (the generated folder, the project's include folders, "-xc"); the task.h
// it includes is made in memory from the project's handle declarations and the text's
// slot prototypes, so nothing on disk is written. The results belong to this object.
// Nothing here shows a box: the caller reports failure().
class ClangParse : public QObject
{
    Q_OBJECT

public:
    enum class FailureKind
    {
        None,
        // The compile-flags file is there but cannot be read.
        FlagsUnreadable,
        // libclang gave no index or no translation unit.
        NoUnit,
        // An error in the text, or a fatal one anywhere.
        Errors,
        // The text breaks the naming contract (TaskSource::refusals).
        Refused,
    };

    struct Message
    {
        int line = 0;
        int column = 0;
        QString text;
        // Where the line is, for the user: empty in the text itself; a file of the project
        // folder relative to it; any other file by its absolute path.
        QString file;
    };

    struct Failure
    {
        FailureKind kind = FailureKind::None;
        QList<Message> messages;
        // A header was not found: the board's include folders may not be known yet.
        bool headerMissing = false;
    };

    explicit ClangParse(QObject* parent = nullptr);

    // The name the text is parsed under; empty: m.c in the generated folder.
    void setSourcePath(const QString& path) { m_sourcePath = path; }
    // <project folder>/.clang_complete; its folder is the project folder.
    void setClangCompletePath(const QString& path) { m_clangCompletePath = path; }
    void setProject(Project* project) { m_project = project; }
    // The task whose current names count besides the prefixes; may stay null.
    void setTask(Machine* task) { m_task = task; }
    // Whether libclang keeps the preprocessing record (the default): without it the text the
    // preprocessor skips reads as words. Off only to measure what the record costs.
    void setPreprocessingRecord(bool keep) { m_record = keep; }

    // True when the text parsed without errors and keeps the naming contract.
    bool parse(const QString& text);
    bool parseOk() const { return m_failure.kind == FailureKind::None; }
    const Failure& failure() const { return m_failure; }
    // Whether the last parse ran with the default flags (no compile-flags file).
    bool usedDefaultFlags() const { return m_defaultFlags; }
    // The compiler arguments of the last parse, the text's file name left out.
    QStringList arguments() const { return m_arguments; }
    // The file names the text and its in-memory headers were given.
    QString sourcePath() const { return m_usedSourcePath; }

    TaskSource& result() { return m_result; }
    const TaskSource& result() const { return m_result; }

    // The generated folder of a project folder, where task.h is looked up.
    static QString generatedFolder(const QString& projectFolder);
    // Where a task's source is parsed, named after its box (`taskName`), so
    // that two tasks' messages name different files. A "/" in the name must
    // not move the file into a folder where the generated headers are not
    // found.
    static QString taskSourcePath(const QString& projectFolder, QString taskName);

signals:
    void showMessage(const QString& text, int milliseconds);

private:
    QStringList readArguments(const QString& projectFolder);

    QString m_sourcePath;
    QString m_clangCompletePath;
    Project* m_project = nullptr;
    Machine* m_task = nullptr;
    bool m_record = true;
    bool m_defaultFlags = false;
    QStringList m_arguments;
    QString m_usedSourcePath;
    Failure m_failure;
    TaskSource m_result;
};
