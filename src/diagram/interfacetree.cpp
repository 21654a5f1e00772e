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
    const Machine* task = project ? project->currentMachine : nullptr;
    if (!task || task == project->zarnMachine) {
        m_shown.clear();
        clear();
        return;
    }
    const QList<QStringList> branches{functionNames(task->interface->users),
                                      functionNames(task->interface->providers), task->inputNames};
    // Every refresh of the window asks; the tree is built again only when
    // what it lists changed.
    if (topLevelItemCount() > 0 && branches == m_shown) {
        return;
    }
    m_shown = branches;
    clear();
    addBranch(this, QStringLiteral("signal"), branches.at(0));
    addBranch(this, QStringLiteral("slot"), branches.at(1));
    // One item per event, as the task holds them: the joined text would be
    // split at commas and compressed into ranges.
    addBranch(this, QStringLiteral("event"), branches.at(2));
    addBranch(this, QStringLiteral("timer"), {});
    expandAll();
}
