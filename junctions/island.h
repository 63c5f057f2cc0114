#pragma once
// TIsland: the plan outline of an island, of an outline segment along a road
// line or of a helper trace of an intersection: a chain of points, arcs and
// lines with cut and pen-up flags. Angles are degrees counter-clockwise from
// +x; an arc spans counter-clockwise from A1 to A2 and is passed from A1 to
// A2 when CCW is set, from A2 to A1 otherwise.
//
// The outline is measured and walked over its points and arcs only: a point
// adds its distance from the walking position, an arc right after a point
// first adds the gap (over 1 mm) from the position to its first point, then
// its length; lines add nothing and do not move the position. The walked
// lengths are kept between queries, so a point at length is found in
// O(log n); every change through the outline's own operations drops them,
// and an element changed in place must be followed by Changed().
#include "core/real_point.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vialtro {

class TPolygonPattern;

class TCloneable;
struct KlothItemType;

class TIslandElement {
public:
    enum class TKind { Point, Arc, Line };
    explicit TIslandElement(TKind kind) : Kind(kind) {}
    virtual ~TIslandElement() = default;
    const TKind Kind;
    bool OnCut = false;
    bool PenUp = false;
};

class TIslandPoint : public TIslandElement {
public:
    TIslandPoint() : TIslandElement(TKind::Point) {}
    TRealPoint P;
};

class TIslandArc : public TIslandElement {
public:
    TIslandArc() : TIslandElement(TKind::Arc) {}
    TRealPoint K;  // centre
    double R = 0;
    double A1 = 0, A2 = 0;
    bool CCW = false;
    // The counter-clockwise sweep A2 - A1 (plus 360 when negative) and the
    // length along it.
    double Sweep() const;
    double Length() const;
    // The point at a direction from the centre.
    TRealPoint PointAt(double angle) const;
    // The first and last point in the outline's running order.
    TRealPoint FirstPoint() const { return PointAt(CCW ? A1 : A2); }
    TRealPoint LastPoint() const { return PointAt(CCW ? A2 : A1); }
};

class TIslandLine : public TIslandElement {
public:
    TIslandLine() : TIslandElement(TKind::Line) {}
    TRealPoint P1, P2;
};

class TIsland {
public:
    // An empty outline belonging to the project aErgo.
    explicit TIsland(TCloneable* aErgo = nullptr) : myErgo(aErgo) {}
    TIsland(const TIsland&) = delete;
    TIsland& operator=(const TIsland&) = delete;

    TCloneable* myErgo = nullptr;
    bool Helper = false;
    bool Segments = false;
    int32_t ParId = -1;  // -1 none, -2 the grey helper colour
    bool Debug = false;
    uint8_t iType = 0;
    double PatternAngle = -1;  // negative: no hatch
    bool OnCut = true;         // cut flag of the elements added next
    double DistR = 0;
    bool UseColors = false;

    // The shared pattern the island is filled with: the island hatch when
    // PatternAngle is 0 or more, else the empty pattern; null while no
    // pattern source is set.
    TPolygonPattern* GetPattern() const;
    TPolygonPattern* Pattern() const { return GetPattern(); }
    // Where the shared patterns come from (they belong to the drawing
    // model): given whether the island is hatched, the pattern. Set once by
    // the plan.
    static std::function<TPolygonPattern*(bool Hatched)>& PatternSource();

    int Count() const { return static_cast<int>(FElements.size()); }
    const TIslandElement* Element(int i) const { return FElements[static_cast<size_t>(i)].get(); }
    // The element for a change in place; the walked lengths are dropped.
    TIslandElement* EditElement(int i);
    void Changed() { FWalkValid = false; }
    void Clear();

    // Appended when Index is negative, else inserted at Index (0..Count).
    TIslandPoint* AddPoint(TRealPoint P, int Index = -1);
    TIslandArc* AddArc(TRealPoint K, double R, double A1, double A2, bool CCW, int Index = -1);
    // The arc through three points (P1 and P2 its ends, PM on it), appended
    // with CCW cleared; nothing for collinear points.
    TIslandArc* AddArc(TRealPoint P1, TRealPoint P2, TRealPoint PM);
    TIslandArc* AddCircle(TRealPoint K, double R);
    TIslandLine* AddLine(TRealPoint P1, TRealPoint P2);
    // Four three-point arcs along the clothoid item; the last one added
    // (nothing when every quarter was collinear).
    TIslandArc* AddCloth(const KlothItemType& Params);
    // Sets PenUp of a last element that is a point.
    bool PenUpLastPoint();
    // The largest distance from an element's end to the start of the next
    // one, the last element's end to the first one's start included: how
    // far the outline is from closing (0 for none, a point or a circle, a
    // line's length for a line alone; infinity for a value that is no
    // number).
    double LargestGap() const;

    double GetLength() const;
    TRealPoint GetPointAtLength(double L) const;
    // Angle: to the right of travel on a straight piece, the direction from
    // the centre on an arc; onCut and myElement those of the element there
    // ((0, 0), false and nothing when none holds it).
    TRealPoint GetPointAtLength(double L, double& Angle, bool& onCut, const TIslandElement*& myElement) const;

    // Where the segment P1-P2 crosses the outline within EndDist of its
    // searched end (the start for kinds 13, 16, 17 and 20, else the end):
    // T the crossing, CrossLength its length along the outline (-1 none).
    bool GetLineSectSingle(TRealPoint P1, TRealPoint P2, double EndDist, TRealPoint& T, double& CrossLength) const;
    // GetLineSectSingle, then with EndDist / 2 when nothing was found.
    bool GetLineSect(TRealPoint P1, TRealPoint P2, double EndDist, TRealPoint& T, double& CrossLength) const;
    // The same search in four sub-ranges with one evaluation budget.
    bool GetLineSect4(TRealPoint P1, TRealPoint P2, double EndDist, TRealPoint& T, double& CrossLength) const;
    // A crossing anywhere, without its length.
    bool GetLineSect(TRealPoint P1, TRealPoint P2, TRealPoint& T) const;

    // The element at crossLength and two points describing it for a trim;
    // a beep and the points untouched when no element holds it.
    void GetItemsForTrim(double crossLength, TRealPoint& pEnd, TRealPoint& pCenter,
                         const TIslandElement*& myElement) const;
    // Cuts the outline at crossLength and removes the part beyond it (for
    // kinds 17 and 20 the part before it); OnCut receives the cut flag of
    // the element next to the cut on the removed side, else the flag there.
    void TrimToEnd(double crossLength, bool& OnCut);

    // The evaluation budget of one search.
    static constexpr int MaxEvaluations = 100;

private:
    bool SearchesFromStart() const { return iType == 13 || iType == 16 || iType == 17 || iType == 20; }
    bool Reversed() const { return iType == 17 || iType == 20; }
    bool ChordCrossInRange(TRealPoint P1, TRealPoint P2, double x, double y, TRealPoint& T, int& Count) const;
    bool ChordCrossBetween(TRealPoint P1, TRealPoint P2, double x, double y, TRealPoint Px, TRealPoint Py,
                           TRealPoint& T, int& Count) const;
    double CrossLengthInRange(TRealPoint P1, TRealPoint P2, double x, double y, TRealPoint& T, int& Count) const;
    template <class E>
    E* Insert(std::unique_ptr<E> e, int Index);
    void Walk() const;

    std::vector<std::unique_ptr<TIslandElement>> FElements;
    // The walk: per element the walked length at its end (gap and own
    // length included), the gap before it, and the position and cut flag
    // on entering it.
    struct TWalkStep {
        double End = 0;
        double Begin = 0;
        double Gap = 0;
        TRealPoint From;
        bool CutBefore = false;
    };
    mutable std::vector<TWalkStep> FWalk;
    mutable double FLength = 0;
    mutable bool FWalkValid = false;
};

using TIslandArray = std::vector<TIsland*>;

}  // namespace vialtro
