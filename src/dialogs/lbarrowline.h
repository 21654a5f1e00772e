#pragma once

#include "dialogs/lbarrowitem.h"

// The sample of arrow type 0: an open head of two lines.
class LBArrowLine : public LBArrowItem
{
public:
    LBArrowLine();

protected:
    void paintHead(QPainter* painter, int c) const override;
};
