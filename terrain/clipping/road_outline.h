#pragma once
// What the clipping of a terrain against a road reads of the road and
// gives back to it, without knowing the road model: the road's sections in
// station order with their profiles (plan points, right edge first), and
// the cut points it finds: the points of the terrain's cut line along each
// road edge between two sections, the ground line across the first and the
// last section with the places where it crosses the section's profile, and
// on request the kept ground itself. Points are named by unique ids the
// road hands out, so that both sides can refer to them before the road has
// numbered them.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace vialtro {

// A place where the ground line across an end section crosses the road's
// profile: on the profile's segment from point ProfileSegment to the next at
// ProfileT, and on the ground line's segment from point GroundSegment to the
// next at GroundT (both rows as they stood before any crossing was added).
struct TTerrainClipCapCrossing {
    int32_t ProfileSegment = 0;
    double ProfileT = 0;
    int32_t GroundSegment = 0;
    double GroundT = 0;
    polyra::vcTVector3 Pos{};
    double U = 0;  // across the section, 0 right edge, 1 left edge
    int32_t UniqueId = 0;
};

class TTerrainClipRoadOutline {
public:
    virtual ~TTerrainClipRoadOutline() = default;
    virtual int32_t SectionCount() const = 0;
    virtual double SectionStation(int32_t Section) const = 0;
    virtual std::vector<polyra::vcTVector3> SectionProfile(int32_t Section) const = 0;
    // The unique ids of the profile's points, in the profile's order.
    virtual std::vector<int32_t> SectionProfileIds(int32_t Section) const = 0;
    virtual int32_t NewUniqueId() = 0;
    // A point of the cut line along the strip from Section to the next one,
    // on Side 0 (right edge) or 1 (left edge); SideZ is the sign of the
    // road's height over the ground there, 0 for a point on the edge.
    virtual void AddSidePoint(int32_t Section, int32_t Side, int32_t SideZ, const polyra::vcTVector3& P,
                              int32_t UniqueId) = 0;
    // The next point of the ground line across the first or the last
    // section, at U (0 right edge, 1 left edge, by plan distance); a road
    // point at the same U and height becomes shared with the ground, and its
    // id is answered instead of UniqueId.
    virtual int32_t AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId) = 0;
    // The crossings of the end section's ground line with its profile, once
    // the whole ground line is in: each becomes a point shared by both rows.
    virtual void AddCapCrossings(int32_t Section, const std::vector<TTerrainClipCapCrossing>& Crossings) = 0;

    // The kept ground copied into the road: a ground point of its own (the
    // road's index of it is answered), a ground triangle and a ground line.
    // Corners and line points are such indexes, or the ids of the road's
    // points and of the cut points it was given.
    virtual int32_t NewTerrainVertex(const polyra::vcTVector3& P) = 0;
    virtual void NewTerrainTriangle(int32_t V1, int32_t V2, int32_t V3) = 0;
    virtual void NewTerrainLine(int32_t POBType, const std::vector<int32_t>& Points) = 0;
};

}  // namespace vialtro
