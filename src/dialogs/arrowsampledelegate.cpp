/*
 * Paints the rows of a list widget whose items may be LBArrowItem objects. Such a row draws its
 * own sample at the fixed sample size, and any other row falls back to the base delegate.
 */
#include "dialogs/arrowsampledelegate.h"

#include "dialogs/lbarrowitem.h"

#include <QListWidget>
#include <QPainter>

ArrowSampleDelegate::ArrowSampleDelegate(QListWidget* list)
    : QStyledItemDelegate(list), m_list(list)
{
}

void ArrowSampleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const auto* sample = dynamic_cast<const LBArrowItem*>(m_list->item(index.row()));
    if (!sample) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A row spans the viewport; the sample is centred on that width.
    painter->save();
    // Moving the origin to the row's top lets the item draw in row coordinates; save and restore
    // keep that translation from reaching the next row.
    painter->translate(0, option.rect.top());
    sample->paint(painter, m_list->viewport()->width(), option.state & QStyle::State_Selected,
                  m_list);
    painter->restore();
}

QSize ArrowSampleDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (dynamic_cast<const LBArrowItem*>(m_list->item(index.row())))
        return QSize(LBArrowItem::sampleWidth, LBArrowItem::sampleHeight);
    return QStyledItemDelegate::sizeHint(option, index);
}
