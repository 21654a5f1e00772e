/*
 * Base for the arrow type sample rows. Each subclass passes its arrow type, which is kept in the
 * item's type, and paints only its head. paint() draws the focus frame for a selected row and a
 * 34-pixel shaft centred in the viewport. It then hands the shaft's left end to the subclass's
 * paintHead(), which may use the two static helpers for filled heads.
 */
#include "dialogs/lbarrowitem.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

// The arrow type is kept in the item's type rather than a field, so arrowType() can recover it:
// arrow type 3 gives type UserType + 3, and 3 comes back.
LBArrowItem::LBArrowItem(int arrowType) : QListWidgetItem(nullptr, UserType + arrowType)
{
    setSizeHint(QSize(sampleWidth, sampleHeight));
}

LBArrowItem::~LBArrowItem() = default;

int LBArrowItem::arrowType() const
{
    return type() - UserType;
}

int LBArrowItem::arrowTypeOf(const QListWidgetItem* item)
{
    const auto* sample = dynamic_cast<const LBArrowItem*>(item);
    // dynamic_cast yields null for a null item or an item of another class, so both give -1.
    return sample ? sample->arrowType() : -1;
}

void LBArrowItem::paint(QPainter* painter, int viewportWidth, bool selected,
                        const QWidget* list) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));

    if (selected) {
        const QRect row(0, 0, viewportWidth, sampleHeight);
        QStyleOptionFocusRect frame;
        // Without a list the frame keeps default options and the row background is left unfilled.
        if (list) {
            frame.initFrom(list);
            painter->fillRect(row, list->palette().brush(QPalette::Base));
            frame.backgroundColor = list->palette().color(QPalette::Window);
        }
        frame.rect = row;
        // Styles draw the frame only for keyboard focus; here it is the
        // selection itself and must always show.
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
        // With no list widget, the application's style draws the frame.
        const QStyle* style = list ? list->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, list);
        // Sets the black pen again in case the style's drawing left another one on the painter.
        painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    }

    // Centres the 34-pixel arrow: a 100-pixel viewport gives c = 33, so the shaft runs from x 33
    // to 67 at y 15, the middle of the 30-pixel row.
    const int c = (viewportWidth - 34) / 2;
    painter->drawLine(c, 15, c + 34, 15);
    // Black is the brush paintHead() starts with; the helpers replace it with their own fill.
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    paintHead(painter, c);
    painter->restore();
}

void LBArrowItem::paintTriangle(QPainter* painter, int c, const QColor& fill)
{
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    // The tip sits on the shaft's right end, and the back corners sit 14 pixels back and 5 pixels
    // above and below it.
    const QPolygon head{QPoint(c + 20, 10), QPoint(c + 34, 15), QPoint(c + 20, 20)};
    painter->drawPolygon(head, Qt::OddEvenFill);
}

void LBArrowItem::paintNotched(QPainter* painter, int c, const QColor& fill)
{
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    // The fourth point lies on the shaft at c + 24 and pulls the back edge forward, which makes
    // the notch.
    const QPolygon head{QPoint(c + 20, 10), QPoint(c + 34, 15), QPoint(c + 20, 20),
                        QPoint(c + 24, 15)};
    painter->drawPolygon(head, Qt::OddEvenFill);
}
