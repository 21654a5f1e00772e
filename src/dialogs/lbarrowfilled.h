#pragma once

#include "dialogs/lbarrowitem.h"

// The sample of arrow type 1: a triangle filled black.
class LBArrowFilled : public LBArrowItem
{
public:
    LBArrowFilled();

protected:
    void paintHead(QPainter* painter, int c) const override;
};
