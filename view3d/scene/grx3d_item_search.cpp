// The searches of the plan drawing's items along a pick ray.
#include "view3d/scene/grx3d.h"

#include "graphics/grx_item.h"

#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double NearRay = 6;

// A distance an item gave: finite and not negative (the base's -98765 is
// none).
bool IsNear(double D) { return std::isfinite(D) && D >= 0 && D <= NearRay; }

}  // namespace

TGrxItem* TGrx3d::FindItemNear3(const vcTVector3& Ro, const vcTVector3& Rd, TFloatData& FloatData)
{
    vcTVector3 ro = Ro;
    ro.Y -= ElevationSum();
    FillGrxList(2);
    TGrxItem* nearest = nullptr;
    double best = NearRay;
    for (TGrxItem* item : GrxList) {
        TFloatData data;
        const double d = item->DistFromItem3(ro, Rd, data);
        if (IsNear(d) && d <= best) {
            best = d;
            nearest = item;
            FloatData = data;
        }
    }
    return nearest;
}

std::vector<TGrxItem*> TGrx3d::FindItemNearList3(const vcTVector3& Ro, const vcTVector3& Rd)
{
    vcTVector3 ro = Ro;
    ro.Y -= ElevationSum();
    FillGrxList(2);
    std::vector<TGrxItem*> near;
    for (TGrxItem* item : GrxList) {
        TFloatData data;
        if (IsNear(item->DistFromItem3(ro, Rd, data)))
            near.push_back(item);
    }
    return near;
}

}  // namespace vialtro
