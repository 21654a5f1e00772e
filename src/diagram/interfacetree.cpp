#include "diagram/interfacetree.h"

#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"

#include <QHeaderView>

namespace {

QTreeWidgetItem* addBranch(QTreeWidget* tree, const QString& text, const QStringList& children)
{
    auto* branch = new QTreeWidgetItem(tree, QStringList{text});
    for (const QString& child : children) {
        new QTreeWidgetItem(branch, QStringList{child});
    }
    return branch;
}

QStringList functionNames(const QList<Interface*>& functions)
{
    QStringList names;
    for (const Interface* function : functions) {
        if (function) {
            names.append(function->funName);
        }
    }
    return names;
}

} // namespace

InterfaceTree::InterfaceTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
}

InterfaceTree::~InterfaceTree() = default;

void InterfaceTree::rebuild(const Project* project)
{
    clear();
    const Machine* task = project ? project->currentMachine : nullptr;
    if (!task || task == project->zarnMachine) {
        return;
    }
    addBranch(this, QStringLiteral("signal"), functionNames(task->interface->users));
    addBranch(this, QStringLiteral("slot"), functionNames(task->interface->providers));
    // One item per event, as the task holds them: the joined text would be
    // split at commas and compressed into ranges.
    addBranch(this, QStringLiteral("event"), task->inputNames);
    addBranch(this, QStringLiteral("timer"), {});
    expandAll();
}
