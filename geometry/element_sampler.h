#pragma once
// TElementSampler: the axis points of one element at many stations, the
// points AngleXYOfKiloPos answers, without the azimuth. What stays the same
// along the element is worked out once: the frame a clothoid is placed in,
// the start angle and turn of an arc. Other elements are asked station by
// station. The element and its vertex must not change while it is in use.
#include "geometry/kloth_element.h"

#include <cstdint>

namespace vialtro {

class TElementSampler {
public:
    TElementSampler() = default;
    explicit TElementSampler(const TKorElement& e);

    const TKorElement* Element() const { return FElement; }
    void At(double KPos, double& x, double& y) const;

private:
    enum class TKind : uint8_t { Other, Arc, Kloth };
    const TKorElement* FElement = nullptr;
    TKind FKind = TKind::Other;
    bool FLeft = false;
    double FTheta0 = 0.0;
    transition_detail::TTransitionFrame FFrame;
};

}  // namespace vialtro
