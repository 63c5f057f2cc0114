#pragma once
// What the clipping of a terrain against a road reads of the road and
// gives back to it, without knowing the road model: the road's sections in
// station order with their profiles (plan points, right edge first), and
// the cut points it finds: the points of the terrain's cut line along each
// road edge between two sections, and the ground line across the first
// and the last section. Points are named by unique ids the road hands out,
// so that both sides can refer to them before the road has numbered them.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrainClipRoadOutline {
public:
    virtual ~TTerrainClipRoadOutline() = default;
    virtual int32_t SectionCount() const = 0;
    virtual double SectionStation(int32_t Section) const = 0;
    virtual std::vector<polyra::vcTVector3> SectionProfile(int32_t Section) const = 0;
    virtual int32_t NewUniqueId() = 0;
    // A point of the cut line along the strip from Section to the next one,
    // on Side 0 (right edge) or 1 (left edge); SideZ is the sign of the
    // road's height over the ground there, 0 for a point on the edge.
    virtual void AddSidePoint(int32_t Section, int32_t Side, int32_t SideZ, const polyra::vcTVector3& P,
                              int32_t UniqueId) = 0;
    // The next point of the ground line across the first or the last
    // section, at U (0 right edge, 1 left edge, by plan distance); a road
    // point at the same U and height becomes shared with the ground.
    virtual void AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId) = 0;
};

}  // namespace vialtro
