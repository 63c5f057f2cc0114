#pragma once
// Picking an item drawn as a rectangle turned clockwise about its centre,
// with a rotation handle: a square of 10 pixels beyond its top-right corner
// that counts only while the item is the view's current one. The view's
// current sub-item (CurrentData.Item) is 1 on the handle, -1 on the body.
// Such an item is placed, dragged by its body or turned by its handle
// under the pointer through one shared pointer step of the insertion
// protocol.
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
// The pointer step of the insertion protocol for such an item: -1 when
// the item is not the view's preview item; otherwise the pointer becomes
// the preview point (CurrentData.PreX/PreY), the first move starts the
// drag (PrePhase 0) and the final click takes the place (PrePhase 1).
// Answers 0 then, as the protocol's PreInsert does.
int TurnedFrameFollowPointer(TGrxItem& Item, double px, double py, bool pfinal);

}  // namespace vialtro
