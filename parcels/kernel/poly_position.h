#pragma once
// The meetings of one segment with the edges of a polygon set, in order
// along the segment; the position of a point against a set (inside, outside,
// on the boundary) and the split of a segment into parts inside and outside
// a set.
#include "parcels/kernel/double_list.h"
#include "parcels/kernel/geometry_primitives.h"
#include "parcels/kernel/poly_set.h"

#include <vector>

namespace vialtro::parcels {

// One meeting of the segment under test with an edge vb1-vb2 of lstb.
class TIntersection : public TDoubleListNode {
public:
    static constexpr int32_t PoolCapacity = 128;
    void Init() override
    {
        TDoubleListNode::Init();
        I = TIntersectionResult{};
        vb1 = vb2 = nullptr;
        lstb = nullptr;
    }
    void CopyTo(TIntersection& Target) const
    {
        Target.I = I;
        Target.vb1 = vb1;
        Target.vb2 = vb2;
        Target.lstb = lstb;
    }
    TIntersectionType IntType() const { return I.IntType; }
    int32_t IntSubType() const { return I.IntSubType; }
    TEdgePos EdgePos() const { return I.EdgePos; }

    TIntersectionResult I;
    TVertex* vb1 = nullptr;
    TVertex* vb2 = nullptr;
    TVertexList* lstb = nullptr;
};

// Meetings along the segment: by the distance from its start (the middle of
// an overlap); within the tolerance, the meeting on the edge that comes
// first on the other ring goes first. Never equal.
class TIntersectionList : public TDoubleListOf<TIntersection> {
public:
    int32_t Compare(const TDoubleListNode* A, const TDoubleListNode* B) const override;
    TIntersection* First() const { return FirstT(); }
    TIntersection* Last() const { return LastT(); }
    TIntersection* AddAfterLast(const TIntersectionResult& I);
};

// An edge of a set as it was when gathered: meetings may since have put
// vertices between From and To, which the edge's runs then pass through.
struct TEdgeRun {
    TVertex* From = nullptr;
    TVertex* To = nullptr;
    TVertexList* List = nullptr;
};

class TIntersectionFinder {
public:
    // Into Runs, in ring and edge order, the edges of BSet that may meet a
    // segment lying within Box: those whose box comes within twice the
    // tolerance of it, and every degenerate edge (which raises when met).
    static void GatherEdges(const TPolySet& BSet, const TBox2& Box, std::vector<TEdgeRun>& Runs);
    // As the search over the whole set, over the gathered edges only; the
    // segment must lie within the box they were gathered for.
    void FindIntersections(const TVector2& va1, const TVector2& va2, const std::vector<TEdgeRun>& Runs,
                           TIntersectionList& lst);
    // Every meeting of va1-va2 with the edges of BSet (the closing edges of
    // rings included), sorted. Edges whose box is apart from the segment's
    // are passed over: they cannot meet it.
    void FindIntersections(const TVector2& va1, const TVector2& va2, const TPolySet& BSet, TIntersectionList& lst);
    void FindIntersections(const TVector2& va1, const TVector2& va2, TVertexList& BList, TIntersectionList& lst);
    void FindIntersections(const TVector2& va1, const TVector2& va2, const std::vector<TVertexList*>& BLines,
                           TIntersectionList& lst);
    // As the last, for the first meeting only: an edge that lies wholly
    // farther along the segment than a meeting already found (by more than
    // a millimetre) is passed over, so that the list, sorted, starts as the
    // list of every meeting does.
    void FindNearestIntersections(const TVector2& va1, const TVector2& va2, const std::vector<TVertexList*>& BLines,
                                  TIntersectionList& lst);

private:
    void AddMeetings(const TVector2& va1, const TVector2& va2, TVertexList& BList, TIntersectionList& lst);
    static void AddMeeting(const TVector2& va1, const TVector2& va2, double Side, TVertex* c, TVertex* d,
                           TVertexList& BList, TIntersectionList& lst);
};

class TPointPosFinder {
public:
    // Inside, outside or on the boundary of the set; pntOuter without lines.
    // Raises EGeometricError "Point_in_Polygon test failed" when no ray
    // meets the set, "PointPos test failed" when none decides.
    TPointPos PointInPolygon(const TPolySet& ASet, const TVector2& v);
    TPointPos PointInPolygon(TVertexList& AList, const TVector2& v);
    // The test ray of the last test.
    const TLine2& Line() const { return fLine; }
    // The ring the last test's ray met first.
    TVertexList* VertexList() const { return fVertexList; }

private:
    TPointPos Test(const std::vector<TVertexList*>& Lines, const TVector2& v);
    TLine2 fLine;
    TIntersectionList fIntersections;
    TIntersectionFinder fIntersectionFinder;
    TVertexList* fVertexList = nullptr;
};

class TLinePosFinder {
public:
    // Parts becomes the segment p1-p2 split where it meets the boundary of
    // BSet; the EdgePos of each vertex classifies the part that starts
    // there (inner, outer, or running along the boundary the same or the
    // opposite way). Raises EGeometricError "LinePos test failed" for a
    // part that cannot be placed.
    void LinePos(const TVector2& p1, const TVector2& p2, const TPolySet& BSet, TVertexList& Parts);

private:
    TLine2 fLine;
    TIntersectionList fIntersections;
    TPointPosFinder fPointPosFinder;
    TIntersectionFinder fIntersectionFinder;
};

}  // namespace vialtro::parcels
