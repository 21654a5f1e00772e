#pragma once

#include <QStyledItemDelegate>

class QListWidget;

// Paints the rows of the arrow type list: each row's LBArrowItem draws its
// own sample and its own selection; other rows are painted as usual.
class ArrowSampleDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ArrowSampleDelegate(QListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QListWidget* m_list;
};
