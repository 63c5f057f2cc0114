// The road's snap in the plan view, its removal from the plan and the
// renaming of its vertices and coded stations from their numbering.
#include "document/undo_client.h"
#include "geometry/segment_offset.h"
#include "graphics/grx.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_pick_visibility.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

double TRoad::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    double best = Undefined;
    const TGrx* grx = GetGrx();
    if (!grx)
        return best;
    const auto& visibility = RoadServices().PickVisibility;
    const TRoadPickVisibility vis = visibility ? visibility(*this) : TRoadPickVisibility{};
    const double nearPoint = grx->MouseSnapNearX;
    bool chosen = false;
    // A point candidate: taken when within the snap tolerance and no
    // farther than the best of the stage, or the first of it.
    const auto tryPoint = [&](double x, double y) {
        const double d = std::max(std::abs(xi - x), std::abs(yi - y));
        if ((d <= best || !chosen) && d < nearPoint) {
            sX = x;
            sY = y;
            SnapRes = 152;
            best = d;
            chosen = true;
            return true;
        }
        return false;
    };
    if (vis.SnapRoadKor) {
        bool byPoint = false, byFeature = false;
        for (const auto& pi : PIList) {
            byPoint = tryPoint(pi->X, pi->Y) || byPoint;
            double fx = 0, fy = 0;
            if (pi->SnapOnFeature(fx, fy, xi, yi, nearPoint)) {
                sX = fx;
                sY = fy;
                SnapRes = 152;
                best = 0;
                byFeature = true;
                break;
            }
        }
        if (byPoint)
            return best;
        if (byFeature)
            best = 0;
    }
    if (vis.SnapRoadDia && vis.SecVisible) {
        chosen = false;
        const TGrxItem* moving = grx->CurrentItem();
        for (const auto& d : DiaPlaceList) {
            if (d.get() == moving)
                continue;
            if (vis.SecLinesVisible) {
                TRealPoint L{}, R{};
                d->GetLeftRight(L, R);
                tryPoint(L.xi, L.yi);
                tryPoint(R.xi, R.yi);
                double t = 0;
                SegmentOffsetOfXY(xi, yi, L.xi, L.yi, R.xi, R.yi, t);
                const double ax = L.xi + t * (R.xi - L.xi), ay = L.yi + t * (R.yi - L.yi);
                if (std::abs(ax - xi) < grx->MouseClickNearX && std::abs(ay - yi) < grx->MouseClickNearY && t > 0 &&
                    t < 1) {
                    sX = ax;
                    sY = ay;
                    SnapRes = 151;
                    // The distance of the cursor from the section line is
                    // what later candidates compare with.
                    best = std::max(std::abs(ax - xi), std::abs(ay - yi));
                    chosen = true;
                }
            }
            tryPoint(d->X, d->Y);
        }
    }
    return best;
}

void TRoad::DeleteItem()
{
    // The owner hands the road over when it holds it; dropping it frees the
    // road. A road no list holds is left to whoever owns it.
    if (auto* owner = dynamic_cast<TUndoClient*>(Owner))
        owner->ExtractItem(this).reset();
}

void TRoad::ResetTopLabels()
{
    for (size_t i = 0; i < PIList.size(); ++i)
        PIList[i]->TopLabel = VertexLabelPrefix() + std::to_string(i + 1);
    ResetDiaLabels();
}

void TRoad::ResetDiaLabels()
{
    for (const auto& d : DiaPlaceList) {
        if (d->Code == 0)
            continue;
        const TRoadPI* pi = iPI(d->Koryfh);
        if (!pi)
            continue;
        // A code outside the prefix table keeps the station's name.
        if (d->Code < 0 || d->Code >= static_cast<int>(Options.cDiaName.size()))
            continue;
        d->Name = Options.cDiaName[static_cast<size_t>(d->Code)] + pi->TopLabelSuffix();
    }
}

}  // namespace vialtro
