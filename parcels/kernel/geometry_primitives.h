#pragma once
// The plane primitives of the polygon kernel: the geometric assertion and
// its error, point distance, rectangle overlap, the projection of a point on
// a segment and the meeting of two segments, classified within one
// tolerance (crossing, touching at ends, overlapping the same or the
// opposite way).
//
// Sides: "inner" is the left of a segment (the inside of a counter-clockwise
// ring), "outer" its right.
#include "core/error.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace vialtro::parcels {

// Every comparison of lengths, in plan units (metres).
inline constexpr double GeomTolerance = 2e-5;
// Two segments are parallel when the angle between them is at most this
// (0.0001 degrees).
inline constexpr double ParallelAngle = 1.7453292519943296e-6;

struct TVector2 {
    double X = std::numeric_limits<double>::quiet_NaN();
    double Y = std::numeric_limits<double>::quiet_NaN();
};

struct TRect2 {
    double Left = 0, Bottom = 0, Right = 0, Top = 0;
};

enum class TEdgePos : uint8_t {
    edgeInner,
    edgeOuter,
    edgeCoSame,
    edgeCoDiff,
    edgeCrossingLR,
    edgeCrossingRL,
    edgeUndef
};
enum class TPointPos : uint8_t { pntInner, pntOuter, pntCoincident, pntUndef };
enum class TIntersectionType : uint8_t { intVertex, intSingle, intCoSame, intCoDiff, intNone };

// The meeting of A-B (first) and C-D (second).
struct TIntersectionResult {
    double LAB = 0;
    double LCD = 0;
    // One meeting: the distance from A along A-B and from C along C-D. An
    // overlap: the positions along A-B of its two ends.
    std::array<double, 2> s{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    // The meeting point twice, or the two ends of an overlap.
    std::array<TVector2, 2> P{};
    TIntersectionType IntType = TIntersectionType::intNone;
    // Which ends take part.
    int32_t IntSubType = 0;
    // Where C-D lies or runs relative to A-B.
    TEdgePos EdgePos = TEdgePos::edgeUndef;
};

// What a polygon operation raises on a contradiction of the geometry.
class EGeometricError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

void GeomAssert(bool Condition, const std::string& Message);

double PointDistance(const TVector2& a, const TVector2& b);
// True unless one lies wholly left, right, below or above the other;
// touching counts.
bool RectanglesOverlap(const TRect2& R1, const TRect2& R2);

struct TSegmentProjection {
    double Length = 0;
    // Along A-B from A.
    double Along = 0;
    // Positive left of A-B.
    double Across = 0;
    TVector2 Foot;
    TPointPos Side = TPointPos::pntUndef;
};
// Raises EGeometricError for a segment shorter than the tolerance.
TSegmentProjection ProjectPointOnSegment(const TVector2& A, const TVector2& B, const TVector2& P);

// Raises EGeometricError for a segment of zero length, or for collinear
// segments whose second one is shorter than the tolerance along the first;
// non-finite coordinates raise too.
TIntersectionResult IntersectSegments(const TVector2& A, const TVector2& B, const TVector2& C, const TVector2& D);

// The cell of coordinate v in a row of Count cells of width Size starting at
// Origin, clamped into the row (0 for a row without cells or a value that is
// not a number).
int32_t CellIndex(double v, double Origin, double Size, int32_t Count);

// "(x,y)" with each coordinate rounded to Digits decimals (12 significant
// digits at most), "NaN" for a NaN coordinate.
std::string PointText(const TVector2& p, int32_t Digits);

}  // namespace vialtro::parcels
