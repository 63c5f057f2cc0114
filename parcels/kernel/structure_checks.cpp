/*
 * Cleans polygon sets in place and flags those whose edges do not meet as in a simple ring. The
 * two cleaning passes walk the lines by index, skip empty slots and call PackLines only after the
 * walk, so that an index keeps its meaning while lines are deleted. The filter leaves the lines
 * alone and puts its verdict into the set itself.
 */
#include "parcels/kernel/structure_checks.h"

#include <algorithm>
#include <cmath>

namespace vialtro::parcels {

void RemoveShortEdges(TPolySet& Set, double Tolerance)
{
    for (int32_t i = 0; i < Set.Count(); ++i) {
        TVertexList* l = Set.Line(i);
        if (!l)
            continue;
        for (TVertex* v = l->First(); v; v = v->NextV())
            while (TVertex* n = v->NextV()) {
                // Measured from the kept vertex v, not from the one just deleted: at 0, 0.4, 0.8
                // and 1.2 with Tolerance 1 the middle two go and 1.2 stays. The negation makes a
                // NaN distance end the run without deleting.
                if (!(PointDistance(v->Point, n->Point) < Tolerance))
                    break;
                l->DeleteRange(n, n);
            }
        if (l->Closed && l->Count() > 1 && PointDistance(l->Last()->Point, l->First()->Point) < GeomTolerance)
            l->DeleteRange(l->First(), l->First());
        // Only a line that came in empty gets here, since the deletions above leave at least one
        // vertex.
        if (l->Count() == 0)
            Set.DelLine(i);
    }
    Set.PackLines();
}

void RemoveShortEdges(const std::vector<TPolySet*>& Sets, double Tolerance)
{
    for (TPolySet* s : Sets)
        if (s)
            RemoveShortEdges(*s, Tolerance);
}

void NormalizeRings(TPolySet& Set, bool MakeCounterClockwise, bool DropSmall, double MinArea)
{
    for (int32_t i = 0; i < Set.Count(); ++i) {
        TVertexList* l = Set.Line(i);
        if (!l)
            continue;
        const double area = l->CalcSurface();
        // With MinArea 1, a line of area -0.5 is dropped under DropSmall and otherwise keeps its
        // direction; one of -4 can be reversed.
        if (DropSmall && std::fabs(area) < MinArea)
            Set.DelLine(i);
        else if (MakeCounterClockwise && area < -MinArea)
            l->Negate();
    }
    Set.PackLines();
}

void NormalizeRings(const std::vector<TPolySet*>& Sets, bool MakeCounterClockwise, bool DropSmall, double MinArea)
{
    for (TPolySet* s : Sets)
        if (s)
            NormalizeRings(*s, MakeCounterClockwise, DropSmall, MinArea);
}

void TSelfIntersectingFilter::Find(const std::vector<TPolySet*>& Sets)
{
    for (TPolySet* s : Sets)
        if (s)
            ProcessPolySet(*s);
}

void TSelfIntersectingFilter::ProcessPolySet(TPolySet& ASet)
{
    ASet.fIsSelfIntersecting = false;
    struct TEdge {
        TVector2 a, b;
        double minX, maxX, minY, maxY;
    };
    std::vector<TEdge> edges;
    ASet.ProcessEdges([&](TVertex* v1, TVertex* v2, TVertexList&, bool&) {
        edges.push_back(TEdge{v1->Point, v2->Point, std::min(v1->X(), v2->X()), std::max(v1->X(), v2->X()),
                              std::min(v1->Y(), v2->Y()), std::max(v1->Y(), v2->Y())});
    });
    // Each edge beside every edge whose box overlaps its own (with a margin
    // of twice the tolerance): the others cannot meet it.
    const double m = 2 * GeomTolerance;
    std::vector<size_t> order(edges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return edges[a].minX < edges[b].minX; });
    std::vector<int32_t> meetings(edges.size(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const TEdge& e = edges[order[k]];
        // Every edge meets itself.
        IntersectSegments(e.a, e.b, e.a, e.b);
        // The result of the call is not used, but it raises for an edge of zero length, even one
        // that is near no other.
        ++meetings[order[k]];
        // In order of left sides, the first box beginning beyond e ends the search. Each pair
        // comes up once, so both counts are raised here.
        for (size_t q = k + 1; q < order.size() && edges[order[q]].minX <= e.maxX + m; ++q) {
            const TEdge& f = edges[order[q]];
            if (f.minY > e.maxY + m || e.minY > f.maxY + m)
                continue;
            // Each edge's own view: the tolerances are measured along it.
            if (IntersectSegments(e.a, e.b, f.a, f.b).IntType != TIntersectionType::intNone)
                ++meetings[order[k]];
            if (IntersectSegments(f.a, f.b, e.a, e.b).IntType != TIntersectionType::intNone)
                ++meetings[order[q]];
        }
    }
    // This flags a plain open line as well, whose end edges lack a neighbour; a set without edges
    // is not flagged.
    ASet.fIsSelfIntersecting = std::any_of(meetings.begin(), meetings.end(), [](int32_t n) { return n != 3; });
}

}  // namespace vialtro::parcels
