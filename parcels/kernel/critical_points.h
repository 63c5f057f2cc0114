#pragma once
// The critical points of the parcel parts: where the boundary of an
// intersection result passes between edges of the zone and edges of the
// parcel, projected on their road and kept in station order.
#include "parcels/kernel/double_list.h"
#include "parcels/kernel/poly_set.h"

#include <cmath>
#include <limits>

namespace vialtro {
class TRoad;
}

namespace vialtro::parcels {

class TKthmCriticalPoint : public TDoubleListNode {
public:
    static constexpr int32_t PoolCapacity = 512;
    void Init() override
    {
        TDoubleListNode::Init();
        KmPos = std::numeric_limits<double>::quiet_NaN();
        Line = TLine2{};
        ClipLine = TLine2{};
        Dromos = nullptr;
        AxisDist = std::numeric_limits<double>::quiet_NaN();
    }

    // The station of the point's projection on Dromos.
    double KmPos = std::numeric_limits<double>::quiet_NaN();
    // Its first point is the critical point.
    TLine2 Line;
    TLine2 ClipLine;
    vialtro::TRoad* Dromos = nullptr;
    // The distance from the road axis.
    double AxisDist = std::numeric_limits<double>::quiet_NaN();
};

// Sorted by station; stations within the tolerance keep their order.
class TKthmCriticalPointList : public TDoubleListOf<TKthmCriticalPoint> {
public:
    TKthmCriticalPoint* First() const { return FirstT(); }
    TKthmCriticalPoint* AddAfterLast() { return AddAfterLastT(); }
    int32_t Compare(const TDoubleListNode* A, const TDoubleListNode* B) const override
    {
        const double a = static_cast<const TKthmCriticalPoint*>(A)->KmPos;
        const double b = static_cast<const TKthmCriticalPoint*>(B)->KmPos;
        if (std::fabs(a - b) < GeomTolerance)
            return 0;
        return a > b ? 1 : -1;
    }
};

}  // namespace vialtro::parcels
