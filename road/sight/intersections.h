#pragma once
// Crossings between sight curves and chords: a pooled list of segment
// intersections, the bounded and the infinite segment intersection, the
// crossings of a chord or of another curve with a curve, the clip of a
// curve by a chord, the insertion of crossing points into two curves and
// the plateau copy of a diagram whose unlimited stretches stand at 50000.
#include "road/sight/sight_curve.h"

#include <memory>
#include <vector>

namespace vialtro::sight {

// The value an unlimited stretch of a diagram takes in a plateau copy, and
// the level above which a value counts as unlimited.
inline constexpr double PlateauValue = 50000.0;
inline constexpr double UnlimitedAbove = 49999.0;

struct TMyIntersection {
    TMyIntersection* fPrev = nullptr;
    TMyIntersection* fNext = nullptr;
    // Segment one from Node1 to Node2, segment two from Node3 to Node4.
    pCurveNode Node1 = nullptr, Node2 = nullptr, Node3 = nullptr, Node4 = nullptr;
    // The crossing's parameters on segment one and on segment two.
    double s = 0, t = 0;
    // -1 segment two wholly on one side, 0 none, 1 a crossing, 2 a
    // collinear overlap (s, t bound it on segment one).
    int Result = 0;
    // Sides of Node3 and Node4 from segment one: -1 left, 0 on it, 1 right.
    int SideOf3 = 0, SideOf4 = 0;

    // The bounded intersection of the two segments (tolerance 1e-6).
    void CalculateSegments();
    // The same on the infinite lines.
    void Calculate();
    // The crossing point on segment two.
    void GetPoint(double& X, double& Y) const;
};
using pMyIntersection = TMyIntersection*;

class TMyIntersectionList {
public:
    explicit TMyIntersectionList(int PoolSize);
    ~TMyIntersectionList();
    TMyIntersectionList(const TMyIntersectionList&) = delete;
    TMyIntersectionList& operator=(const TMyIntersectionList&) = delete;

    int Count() const { return fCount; }
    pMyIntersection First() const { return fFirst; }
    pMyIntersection Last() const { return fLast; }
    int AvailableInPool() const { return fAvailableInPool; }

    // A new zeroed record, linked last.
    pMyIntersection AddAfterLast();
    void Clear();
    int DeleteNodeRange(pMyIntersection FromIntersection, pMyIntersection ToIntersection);
    // Inserts each crossing point into both curves (segment one's into
    // CurveA, segment two's into CurveB) and links the two new nodes.
    void InsertIntersections(TCurve& CurveA, TCurve& CurveB);

private:
    pMyIntersection AcquireItem();
    void ReleaseItem(pMyIntersection Item);

    pMyIntersection fFirst = nullptr;
    pMyIntersection fLast = nullptr;
    int fCount = 0;
    std::vector<pMyIntersection> fPool;
    int fAvailableInPool = 0;
};

// The crossings of the chord NodeA-NodeB with the segments of Curve, in
// curve order; a crossing at an inner vertex once. A collinear overlap is
// kept and logged.
void IntersectCurveWithChord(const TCurve& Curve, TMyIntersectionList& List, pCurveNode NodeA, pCurveNode NodeB);
// The same over the segments from node From to node To of Curve only (the
// nodes a sight chord can reach): the same crossings when the others lie
// beyond the chord's ends.
void IntersectCurveWithChord(const TCurve& Curve, TMyIntersectionList& List, pCurveNode NodeA, pCurveNode NodeB,
                             pCurveNode From, pCurveNode To);
// The same for a chord of two plain points; the records then name no
// chord nodes (Node1, Node2 empty).
void IntersectSegment(const TCurve& Curve, TMyIntersectionList& List, const vcTVector2& PointA,
                      const vcTVector2& PointB);
// Replaces each stretch of Curve lying left of the chord of List (made by
// IntersectCurveWithChord) by the chord. Raises EVialtroError on an overlap.
void ClipCurveByChord(TCurve& Curve, TMyIntersectionList& List);
// Every crossing of a segment of This (segment one) with one of Other.
// Segments with both nodes invalid take no part.
void IntersectCurve(const TCurve& This, const TCurve& Other, TMyIntersectionList& List);
// A copy of a diagram in which each run of invalid nodes is a plateau at
// 50000 with vertical ends.
std::unique_ptr<TCurve> MakeInfCurve(const TCurve& Source);

}  // namespace vialtro::sight
