#pragma once
// The one-click placement that texts and points share: PreCreate keeps the
// grip offset of a move, PreInsert the cursor, PreDone puts the anchor at
// cursor plus offset, or deletes a new item that was never placed.
#include "geometry/plane_geometry.h"

#include <cstdint>

namespace vialtro {

class TDrawingItem;

namespace one_click {
// PreCreate's answer after the base one: 1 for a new item (mode 0), -4
// for a move, with the grip offset from the anchor (x, y).
int32_t Create(TDrawingItem& Item, int32_t Mode, double x, double y);
int32_t Insert(TDrawingItem& Item, double px, double py, bool pfinal);
// -1 / -2 when never placed (moved item kept / new item deleted), else
// the new anchor in (x, y) and -4 (move) or -3 (created).
int32_t Done(TDrawingItem& Item, double& x, double& y, bool& placed);
// The anchor of the preview: cursor plus grip offset; false while the
// creation has not started.
bool PreviewAt(TDrawingItem& Item, double& x, double& y);

// Done, the anchor set through the item's SetX and SetY when placed.
template <class T>
int32_t PlaceDone(T& Item)
{
    double x, y;
    bool placed;
    const int32_t r = Done(Item, x, y, placed);
    if (placed) {
        Item.SetX(x);
        Item.SetY(y);
    }
    return r;
}

// The preview of a move, turn or scale of an item anchored at (X, Y):
// draw (x, y) at the previewed anchor, with Angle turned or Size scaled by
// ScaleX for the while.
template <class Draw>
void PreviewAnchored(double X, double Y, double& Angle, double& Size, double XOff, double YOff, double aAngle,
                     double ScaleX, double ScaleY, Draw&& draw)
{
    if (aAngle == Undefined && ScaleX == Undefined && ScaleY == Undefined) {
        draw(X + XOff, Y + YOff);
        return;
    }
    double x, y;
    if (aAngle != Undefined) {
        RotatePoint(XOff, YOff, X, Y, aAngle, x, y);
        const double keep = Angle;
        Angle += aAngle;
        draw(x, y);
        Angle = keep;
        return;
    }
    LerpPoint(XOff, YOff, X, Y, ScaleX, ScaleY, x, y);
    const double keep = Size;
    Size *= ScaleX;
    draw(x, y);
    Size = keep;
}
}  // namespace one_click

}  // namespace vialtro
