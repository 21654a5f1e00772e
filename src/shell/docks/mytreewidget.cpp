/*
 * Builds a tree of path parts. addPathItem splits a "/"-separated path and reuses or creates one
 * item per part, finding each through findPathItem by its exact text and its parent folder path.
 * addChildItem uses the same lookup to put a leaf under a folder. The other helpers sort, remove
 * or insert around the current item.
 */
#include "shell/docks/mytreewidget.h"

#include <QStringList>

namespace {

// Recursive matching lets findItems reach nested items, not only top-level ones.
constexpr auto exactText = Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchRecursive;

} // namespace

MyTreeWidget::MyTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setItemsExpandable(true);
    setStyleSheet(QStringLiteral("QTreeView::item:selected{background-color:rgba(255,0,0,100)}"));
}

MyTreeWidget::~MyTreeWidget() = default;

void MyTreeWidget::addPathItem(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    // For "a/b/c": "a" goes top-level with folder "", "b" goes under the item found as ("a", "")
    // with folder "a", and "c" goes under ("b", "a") with folder "a/b".
    for (int j = 0; j < parts.size(); ++j) {
        QTreeWidgetItem* parent = nullptr;
        if (j > 0) {
            parent = findPathItem(parts.at(j - 1), parts.mid(0, j - 1).join(QLatin1Char('/')));
        }
        const QString folder = parts.mid(0, j).join(QLatin1Char('/'));
        // An empty part (a leading or doubled "/") can never be found again,
        // so it would add a blank item on every call.
        if (parts.at(j).isEmpty() || findPathItem(parts.at(j), folder)) {
            continue;
        }
        auto* item = new QTreeWidgetItem;
        item->setText(0, parts.at(j));
        item->setData(0, Qt::UserRole, folder);
        item->setData(0, Qt::UserRole + 1, parts.at(j));
        if (parent) {
            parent->insertChild(0, item);
        } else {
            addTopLevelItem(item);
        }
    }
    expandAll();
}

void MyTreeWidget::addChildItem(const QString& folder, const QString& text)
{
    addPathItem(folder);
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    // For "x/y" this looks up "y" with parent path "x"; for "x", with no slash, it looks up "x"
    // with an empty parent path, which matches the empty folder that a top-level item stores.
    QTreeWidgetItem* parent =
        findPathItem(folder.mid(slash + 1), slash < 0 ? QString() : folder.left(slash));
    if (!parent || text.isEmpty()) {
        return;
    }
    // If the folder already has a child with the same text, nothing is added.
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text) {
            return;
        }
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, Qt::UserRole, folder);
    item->setData(0, Qt::UserRole + 1, text);
    parent->insertChild(0, item);
}

QTreeWidgetItem* MyTreeWidget::findPathItem(const QString& text, const QString& parentPath)
{
    if (text.isEmpty()) {
        return nullptr;
    }
    // Every lookup, including those made by addPathItem and addChildItem, drops the current
    // selection.
    clearSelection();
    const QList<QTreeWidgetItem*> found = findItems(text, exactText, 0);
    for (QTreeWidgetItem* item : found) {
        if (item->data(0, Qt::UserRole).toString() == parentPath) {
            return item;
        }
    }
    return nullptr;
}

void MyTreeWidget::selectItems(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    clearSelection();
    const QList<QTreeWidgetItem*> found = findItems(text, exactText, 0);
    for (QTreeWidgetItem* item : found) {
        item->setSelected(true);
    }
}

void MyTreeWidget::sortItemsAscending()
{
    sortItems(0, Qt::AscendingOrder);
}

void MyTreeWidget::sortItemsDescending()
{
    sortItems(0, Qt::DescendingOrder);
}

void MyTreeWidget::removeCurrentItem()
{
    QTreeWidgetItem* item = currentItem();
    if (!item) {
        return;
    }
    if (QTreeWidgetItem* parent = item->parent()) {
        parent->removeChild(item);
    } else {
        takeTopLevelItem(indexOfTopLevelItem(item));
    }
    // Deleting the detached item also deletes its children.
    delete item;
}

void MyTreeWidget::insertItemAfterCurrent(const QString& text)
{
    QTreeWidgetItem* current = currentItem();
    if (!current || text.isEmpty()) {
        return;
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    if (QTreeWidgetItem* parent = current->parent()) {
        parent->insertChild(parent->indexOfChild(current) + 1, item);
    } else {
        insertTopLevelItem(indexOfTopLevelItem(current) + 1, item);
    }
}
