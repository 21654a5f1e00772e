#pragma once

#include <QString>
#include <QTreeWidget>

// The tree of a project's source files: each "/"-separated path becomes
// nested items, one per part. An item carries its parent folder's path
// (Qt::UserRole) and its own part (Qt::UserRole + 1). Items are found by
// their exact text, so names holding "*", "?" or "[" match only themselves.
class MyTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit MyTreeWidget(QWidget* parent = nullptr);
    ~MyTreeWidget() override;

    // A new child goes before the existing children of its parent; a part
    // that exists already is reused.
    void addPathItem(const QString& path);
    // One item named text under the folder path, whatever text holds ("/"
    // included); the folder's items are added as by addPathItem.
    void addChildItem(const QString& folder, const QString& text);
    // The first item with the text whose parent folder path is parentPath;
    // null with an empty text. Clears the selection.
    QTreeWidgetItem* findPathItem(const QString& text, const QString& parentPath);
    // Selects every item with the text, and nothing else.
    void selectItems(const QString& text);
    void sortItemsAscending();
    void sortItemsDescending();
    void removeCurrentItem();
    void insertItemAfterCurrent(const QString& text);
};
