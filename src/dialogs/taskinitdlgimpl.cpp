/*
 * Lets the user reorder the project's tasks by moving rows of the box list, and writes the order
 * back on OK. The constructor lists every box that is not deleted, each row holding a pointer to
 * its box under BoxRole. Up and Down move the current row through moveCurrentRow. okProc rebuilds
 * the box list and the task list in row order, keeps the left-out entries owned, clears the undo
 * records and refreshes the window.
 */
#include "dialogs/taskinitdlgimpl.h"

#include "dialogs/formparts.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/projectwindow.h"
#include "model/undolog.h"

#include <QListWidget>
#include <QPushButton>
#include <QVariant>

namespace {

constexpr int BoxRole = Qt::UserRole;

} // namespace

TaskInitDlgImpl::TaskInitDlgImpl(Project* project, QWidget* parent, const char* name, bool modal,
                                 Qt::WindowFlags flags)
    : QDialog(parent, flags), m_project(project)
{
    prepareDialog(this, name, modal);
    setupUi(this);

    connect(pb_ok, &QPushButton::clicked, this, &TaskInitDlgImpl::okProc);
    connect(pbUp, &QPushButton::clicked, this, &TaskInitDlgImpl::on_pbUp_clicked);
    connect(pbDown, &QPushButton::clicked, this, &TaskInitDlgImpl::on_pbDown_clicked);

    // With no project or no connection machine the list stays empty, and OK only accepts.
    Machine* boxes = m_project ? m_project->zarnMachine : nullptr;
    if (!boxes)
        return;
    for (GState* box : std::as_const(boxes->states)) {
        if (box->deleted)
            continue;
        auto* item = new QListWidgetItem(box->name);
        // The box is stored as an untyped pointer, and boxOf casts it back.
        item->setData(BoxRole, QVariant::fromValue(static_cast<void*>(box)));
        listWidget->addItem(item);
    }
}

TaskInitDlgImpl::~TaskInitDlgImpl() = default;

GState* TaskInitDlgImpl::boxOf(const QListWidgetItem* item)
{
    return item ? static_cast<GState*>(item->data(BoxRole).value<void*>()) : nullptr;
}

void TaskInitDlgImpl::moveCurrentRow(int by)
{
    const int row = listWidget->currentRow();
    // Example: Up on row 2 gives target 1, while Up on row 0 gives -1 and nothing moves.
    const int target = row + by;
    if (row < 0 && by > 0 && listWidget->count() > 0) {
        // Down with no current row starts at the top and moves nothing.
        listWidget->setCurrentRow(0);
        return;
    }
    if (row < 0 || target < 0 || target >= listWidget->count())
        return;
    // The same item is taken out and put back, so its box pointer travels with it.
    QListWidgetItem* item = listWidget->takeItem(row);
    listWidget->insertItem(target, item);
    listWidget->setCurrentRow(target);
}

void TaskInitDlgImpl::on_pbUp_clicked()
{
    moveCurrentRow(-1);
}

void TaskInitDlgImpl::on_pbDown_clicked()
{
    moveCurrentRow(1);
}

void TaskInitDlgImpl::okProc()
{
    Machine* boxes = m_project ? m_project->zarnMachine : nullptr;
    if (!boxes) {
        accept();
        return;
    }
    // Task i belongs to box i; keep those pairs before the lists are
    // rebuilt.
    const QList<GState*> oldBoxes = boxes->states;
    const QList<Machine*> oldTasks = m_project->machines;
    boxes->states.clear();
    m_project->machines.clear();

    // taken marks each old box once, so a box met in a second row is skipped there.
    QList<bool> taken(oldBoxes.size(), false);
    for (int row = 0; row < listWidget->count(); ++row) {
        GState* box = boxOf(listWidget->item(row));
        // The box's position in the old list is also its task's position; a box missing from that
        // list gives -1 and is skipped.
        const int index = int(oldBoxes.indexOf(box));
        if (index < 0 || taken.at(index))
            continue;
        taken[index] = true;
        // The box's code becomes its row, so the third row gets code 2.
        box->setCode(row);
        boxes->states.append(box);
        // A box beyond the end of the old task list still takes its place, but adds no task.
        if (index < oldTasks.size())
            m_project->machines.append(oldTasks.at(index));
    }

    // What is left out stays owned: the boxes by the connection machine,
    // which owns every box it ever held, and the tasks by the project.
    for (int index = 0; index < oldBoxes.size(); ++index) {
        if (!taken.at(index))
            boxes->adoptState(oldBoxes.at(index));
    }
    for (int index = 0; index < oldTasks.size(); ++index) {
        Machine* task = oldTasks.at(index);
        // Only tasks dropped from the list and not already under the project get a new parent.
        if (!m_project->machines.contains(task) && task->parent() != m_project)
            task->setParent(m_project);
    }

    boxes->renumberStates();
    // The undo records of the connection view name list positions that no
    // longer hold.
    if (m_project->undoLog)
        m_project->undoLog->clear();
    // The project is marked changed only after both lists hold the new order.
    m_project->markChanged();
    // The window is redrawn so it shows the new order.
    if (m_project->window)
        m_project->window->updateAll();
    accept();
}
