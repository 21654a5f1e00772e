#pragma once

#include "dialogs/lbarrowitem.h"

// The sample of arrow type 2: a triangle filled white.
class LBArrowWhite : public LBArrowItem
{
public:
    LBArrowWhite();

protected:
    void paintHead(QPainter* painter, int c) const override;
};
