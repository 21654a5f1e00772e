#pragma once

#include <QListWidgetItem>

class QPainter;
class QWidget;

// A row of the arrow type list: a 30 pixel high sample of one arrow head
// style, painted by ArrowSampleDelegate. The item's type is
// QListWidgetItem::UserType plus the arrow type it stands for.
class LBArrowItem : public QListWidgetItem
{
public:
    static constexpr int sampleHeight = 30;
    static constexpr int sampleWidth = 30;

    ~LBArrowItem() override;

    int arrowType() const;
    // The arrow type of a sample row; -1 for any other item.
    static int arrowTypeOf(const QListWidgetItem* item);

    // Paints the sample into a row that starts at (0, 0) and is as wide as
    // the list's viewport. A selected row gets the style's focus frame
    // instead of the usual highlight, so the black sample stays readable.
    void paint(QPainter* painter, int viewportWidth, bool selected, const QWidget* list) const;

protected:
    explicit LBArrowItem(int arrowType);

    // The head with its tip at (c + 34, 15), its back corners at (c + 20, 10)
    // and (c + 20, 20); the pen and a black brush are set.
    virtual void paintHead(QPainter* painter, int c) const = 0;

    static void paintTriangle(QPainter* painter, int c, const QColor& fill);
    static void paintNotched(QPainter* painter, int c, const QColor& fill);
};
