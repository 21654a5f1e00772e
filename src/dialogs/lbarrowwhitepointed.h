#pragma once

#include "dialogs/lbarrowitem.h"

// The sample of arrow type 4: a notched head filled white.
class LBArrowWhitePointed : public LBArrowItem
{
public:
    LBArrowWhitePointed();

protected:
    void paintHead(QPainter* painter, int c) const override;
};
