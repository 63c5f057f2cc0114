#pragma once
// Picking an item drawn as a rectangle turned clockwise about its centre,
// with a rotation handle: a square of 10 pixels beyond its top-right corner
// that counts only while the item is the view's current one. The view's
// current sub-item (CurrentData.Item) is 1 on the handle, -1 on the body.
#include "graphics/grx_item.h"

namespace vialtro {

struct TTurnedFrame {
    double Xc = 0, Yc = 0;
    double Angle = 0;  // degrees, clockwise
    double HalfWidth = 0, HalfHeight = 0;
};

// Hit for a point strictly inside the frame or, on the current item,
// strictly inside the handle square (the sub-item then follows the
// pointer onto or off the handle, redrawing the current item); +infinity
// otherwise.
double TurnedFrameDistance(TGrxItem& Item, const TTurnedFrame& Frame, double xi, double yi, double Hit);
// Selects the item; on the item that was already the current one the
// sub-item becomes the handle or the body under the point (bounds
// included), redrawing the view when it changed. True when it stayed.
bool TurnedFrameSelectAt(TGrxItem& Item, const TTurnedFrame& Frame, double xi, double yi);

}  // namespace vialtro
