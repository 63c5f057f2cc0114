/*
 * Finds which part of a turned rectangle lies under a point and keeps the view's sub-item in step
 * with it. Both pick functions first turn the point into the frame's own axes, so plain
 * comparisons with its edges suffice. The state they share with the pointer step is the view's
 * CurrentData: picking writes Item, the pointer step writes the preview point and phase.
 */
#include "graphics/turned_frame_pick.h"

#include "geometry/plane_geometry.h"
#include "graphics/grx.h"

#include <limits>

namespace vialtro {

namespace {

// Ten pixels in drawing units: a scale of 2 gives 5. Without a view or a positive scale it is 0,
// and the strict hover test then finds no handle.
double HandleSize(const TGrx* grx) { return grx && grx->ViewScaleX > 0 ? 10 / grx->ViewScaleX : 0; }

}  // namespace

double TurnedFrameDistance(TGrxItem& Item, const TTurnedFrame& F, double xi, double yi, double Hit)
{
    TGrx* grx = Item.GetGrx();
    double px, py;
    RotatePoint(F.Xc, F.Yc, xi, yi, F.Angle, px, py);
    const double right = F.Xc + F.HalfWidth, top = F.Yc + F.HalfHeight;
    double result = std::numeric_limits<double>::infinity();
    if (F.Xc - F.HalfWidth < px && px < right && F.Yc - F.HalfHeight < py && py < top)
        result = Hit;
    if (grx && grx->CurrentItem() == &Item) {
        const double d = HandleSize(grx);
        if (right < px && px < right + d && top < py && py < top + d) {
            result = Hit;
            if (grx->CurrentData.Item < 1) {
                grx->CurrentData.Item = 1;
                grx->ChangeCurrent();
            }
        } else if (grx->CurrentData.Item == 1) {
            grx->CurrentData.Item = -1;
            grx->ChangeCurrent();
        }
    }
    return result;
}

bool TurnedFrameSelectAt(TGrxItem& Item, const TTurnedFrame& F, double xi, double yi)
{
    TGrx* grx = Item.GetGrx();
    double px, py;
    RotatePoint(F.Xc, F.Yc, xi, yi, F.Angle, px, py);
    // Read before SelectItem, which may make this item the current one. True also implies a view,
    // so grx needs no check below.
    const bool wasCurrent = grx && grx->CurrentItem() == &Item;
    Item.SelectItem();
    if (!wasCurrent)
        return false;
    const double d = HandleSize(grx);
    const double right = F.Xc + F.HalfWidth, top = F.Yc + F.HalfHeight;
    const int part = right <= px && px <= right + d && top <= py && py <= top + d ? 1 : -1;
    const bool same = part == grx->CurrentData.Item;
    grx->CurrentData.Item = part;
    if (!same)
        grx->ChangeWorld();
    return same;
}

int TurnedFrameFollowPointer(TGrxItem& Item, double px, double py, bool pfinal)
{
    // The qualified call runs the base step rather than an override, so an override can call this
    // function without recursing.
    const int r = Item.TGrxItem::PreInsert(px, py, pfinal);
    if (r < 0)
        return r;
    TCurrentData& data = Item.GetGrx()->CurrentData;
    data.PreX = px;
    data.PreY = py;
    if (data.PrePhase < 0)
        data.PrePhase = 0;
    if (!pfinal)
        return r;
    data.PrePhase = 1;
    return 0;
}

}  // namespace vialtro
