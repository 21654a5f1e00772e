#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class PartText;
class Project;

// The link-level texts of a project made by the generators beside the kernel: task.c with
// the tables the kernel indexes by task id and the kernel itself, task.h and globaltype.h.
// A template resource that cannot be read is a result, not a half-written text.
class TaskTablesText
{
    Q_DECLARE_TR_FUNCTIONS(TaskTablesText)

public:
    // task.c for the parts in box order (ids 0..n-1); the trace sender when trace is set.
    // Empty with the reason in *error when a template is missing.
    static QString text(const QList<PartText*>& parts, bool trace, QString* error);
    // task.h: the kernel interface inside an include guard.
    static QString taskHeader(QString* error);
    // globaltype.h: the project's global types inside an include guard.
    static QString globalTypes(const Project* project);
};
