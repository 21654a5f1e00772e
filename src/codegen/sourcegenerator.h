#pragma once

#include <QCoreApplication>
#include <QString>

class GState;
class Interface;
class Machine;
class Project;

// A template resource's text, each line followed by a line break; *ok false when it
// cannot be read.
QString templateText(const QString& path, bool* ok = nullptr);

// The whole task.h around a text (the handle declarations, "\n" and the slot prototypes).
QString taskHeaderText(const QString& text);

// Turns a project into the texts of its firmware sources: one source per task (in the build
// form for the compiler, or in the code-view form in which every user text stands once under
// a fixed function name), the slot prototypes of task.h, globaltype.h and task.c with the
// task tables and the kernel. Reads the model only; the same model gives the same texts.
//
// Names are put into identifiers as they stand: an invalid C name yields a source the
// compiler rejects with file and line.
//
// The const functions read the model through const access only and keep no state of their
// own, so several threads may call them at once while nothing changes the model: a large
// project's task sources are built side by side.
class SourceGenerator
{
    Q_DECLARE_TR_FUNCTIONS(SourceGenerator)

public:
    explicit SourceGenerator(const Project* project);

    // The source of one task; empty when the task has no node (reason in error()).
    QString machineCode(const Machine* task, bool codeView = false);
    // The same as UTF-8 bytes, built as such: what is written to disk.
    QByteArray machineSource(const Machine* task, bool codeView = false);
    // machineSource without a reason for an empty text.
    QByteArray taskSource(const Machine* task, bool codeView = false) const;
    // A key of everything the build form of machineSource reads, far cheaper than the
    // text: the same key, the same text. Empty when the task has no node.
    QByteArray machineKey(const Machine* task) const;
    QString zarnCodeHeader() const;
    QString globalTypeText() const;
    QString taskCpp() const;

    // Why the last machineCode call returned no text; empty after a success.
    QString error() const { return m_error; }

    // The task's node in the connection machine, null when there is none.
    GState* nodeOf(const Machine* task) const;
    // The live nodes in list order with their tasks; a node without a task is skipped.
    QList<QPair<GState*, Machine*>> liveTasks() const;

private:
    const Project* m_project;
    QString m_error;
};
