#pragma once

#include "dialogs/taskinitdlg.h"

#include <QDialog>

class GState;
class Project;
class QListWidgetItem;

// Reorders the project's tasks, which is their initialisation order. Each
// row carries its task box, so boxes with the same name keep their own
// tasks. Only OK touches the project: both lists take the new order, the
// boxes get the codes 0 to n-1, and the deleted boxes and their tasks leave
// the lists.
class TaskInitDlgImpl : public QDialog, public TaskInitDlg
{
    Q_OBJECT

public:
    explicit TaskInitDlgImpl(Project* project, QWidget* parent = nullptr,
                             const char* name = nullptr, bool modal = false,
                             Qt::WindowFlags flags = {});
    ~TaskInitDlgImpl() override;

    // The box a row stands for.
    static GState* boxOf(const QListWidgetItem* item);

public slots:
    void okProc();

private slots:
    void on_pbDown_clicked();
    void on_pbUp_clicked();

private:
    void moveCurrentRow(int by);

    Project* m_project;
};
