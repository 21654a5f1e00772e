#pragma once

#include "dialogs/lbarrowitem.h"

// The sample of arrow type 3: a notched head filled black.
class LBArrowFilledPointed : public LBArrowItem
{
public:
    LBArrowFilledPointed();

protected:
    void paintHead(QPainter* painter, int c) const override;
};
