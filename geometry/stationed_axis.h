#pragma once
// The stationing of a road axis as the plane geometry needs it: which
// station a plan point has, and which point the axis has at a station. The
// road implements it; stations are in metres along the axis.
#include "core/real_point.h"

namespace vialtro {

class TStationedAxis {
public:
    virtual ~TStationedAxis() = default;
    // The station of a plan point, its offset from the axis discarded;
    // Undefined (-98765) when the point has none.
    virtual double KmPosOfPoint(TRealPoint P) const = 0;
    // The axis point at a station, and the azimuth there as the result;
    // a station off the axis gives the azimuth Undefined.
    virtual double ItemsofAxis(double CurKilo, TRealPoint& AxPoint) const = 0;
};

}  // namespace vialtro
