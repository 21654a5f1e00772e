/*
 * A tree of type rows with board rows beneath them. Subclasses place rows through findRow and
 * field, and a double click on a board row is turned into sgDoubleClink.
 */
#include "dialogs/boardtreewidget.h"

#include <QTreeWidgetItemIterator>

BoardTreeWidget::BoardTreeWidget(QWidget* parent, const QString& name, const QStringList& headers)
    : QTreeWidget(parent), m_name(name)
{
    setColumnCount(int(headers.size()));
    setHeaderLabels(headers);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &BoardTreeWidget::itemDoubleClicked);
}

void BoardTreeWidget::addType(const QString& type)
{
    auto* row = new QTreeWidgetItem(this, 0);
    row->setText(0, type);
}

void BoardTreeWidget::itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!item || !item->parent()) {
        return;
    }
    // Double clicking board "uno" under "AVR" in a six-column tree emits ["AVR", "uno", then that
    // row's other five column texts].
    QStringList row{item->parent()->text(0)};
    for (int column = 0; column < columnCount(); ++column) {
        row.append(item->text(column));
    }
    emit sgDoubleClink(row);
}

QTreeWidgetItem* BoardTreeWidget::findRow(const QString& text) const
{
    // The iterator needs a non-const tree, hence the cast; the loop only reads.
    for (QTreeWidgetItemIterator it(const_cast<BoardTreeWidget*>(this)); *it; ++it) {
        if ((*it)->text(0) == text) {
            return *it;
        }
    }
    return nullptr;
}

QString BoardTreeWidget::field(const QStringList& fields, qsizetype index)
{
    return fields.value(index);
}
