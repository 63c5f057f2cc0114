/*
 * Finds where a segment meets polygon edges and, from that, where a point or a line lies relative
 * to polygons. All searches end in AddMeeting, which filters an edge cheaply before the exact test
 * and appends a node; the list is sorted along the segment afterwards. TPointPosFinder shoots rays
 * and reads the position off the nearest meeting, and TLinePosFinder cuts a line at its meetings
 * and asks the point finder about the stretches still open. Each finder keeps its last line and
 * meetings as members, so one object cannot serve two calls at once.
 */
#include "parcels/kernel/poly_position.h"

#include "core/translate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

// The place of a meeting along the segment. An overlap from 2 to 6 sorts by its middle, 4; a
// single meeting sorts by its own distance.
double Key(const TIntersection& n)
{
    const TIntersectionType t = n.I.IntType;
    if (t == TIntersectionType::intCoSame || t == TIntersectionType::intCoDiff)
        return (n.I.s[0] + n.I.s[1]) / 2;
    return n.I.s[0];
}

bool BoxesApart(const TVector2& a1, const TVector2& a2, const TVector2& b1, const TVector2& b2)
{
    // Twice the tolerance of margin: a meeting within it is still found.
    const double m = 2 * GeomTolerance;
    return std::max(a1.X, a2.X) + m < std::min(b1.X, b2.X) || std::max(b1.X, b2.X) + m < std::min(a1.X, a2.X) ||
           std::max(a1.Y, a2.Y) + m < std::min(b1.Y, b2.Y) || std::max(b1.Y, b2.Y) + m < std::min(a1.Y, a2.Y);
}

bool Between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Whether the nearest meeting of a ray from the point decides its position.
bool Decides(const TIntersection& n)
{
    using enum TIntersectionType;
    // Accepted are a true crossing and the cases where the ray's start lies on the boundary. With
    // the others the side cannot be read from one edge, and Test goes on to another ray.
    const int32_t s = n.I.IntSubType;
    switch (n.I.IntType) {
    case intVertex: return s == 2 || s == 4;
    case intSingle: return s == 1 || s == 5;
    case intCoSame: return Between(s, 4, 9);
    case intCoDiff: return s == 1 || s == 2 || Between(s, 6, 9);
    default: return false;
    }
}

TPointPos Answer(const TIntersection& n)
{
    using enum TIntersectionType;
    const int32_t s = n.I.IntSubType;
    switch (n.I.IntType) {
    case intVertex: return TPointPos::pntCoincident;
    case intSingle:
        if (s == 1)
            return TPointPos::pntCoincident;
        // A crossing of kind edgeCrossingLR leads inwards, so the ray began outside. This depends
        // on the direction of the ring: a reversed ring gives the opposite answer, which the union
        // of sets relies on.
        if (s == 5)
            return n.I.EdgePos == TEdgePos::edgeCrossingLR ? TPointPos::pntOuter : TPointPos::pntInner;
        return TPointPos::pntUndef;
    case intCoSame: return Between(s, 4, 9) ? TPointPos::pntCoincident : TPointPos::pntUndef;
    case intCoDiff: return s == 1 || s == 2 || Between(s, 6, 9) ? TPointPos::pntCoincident : TPointPos::pntUndef;
    default: return TPointPos::pntUndef;
    }
}

}  // namespace

int32_t TIntersectionList::Compare(const TDoubleListNode* A, const TDoubleListNode* B) const
{
    const auto& a = *static_cast<const TIntersection*>(A);
    const auto& b = *static_cast<const TIntersection*>(B);
    const double ka = Key(a), kb = Key(b);
    // Meetings closer than the tolerance are ordered by the ring: when the edge of a ends at the
    // vertex where the edge of b starts, a comes first.
    if (std::fabs(ka - kb) < GeomTolerance)
        return a.vb2 == b.vb1 ? -1 : 1;
    return ka < kb ? -1 : 1;
}

TIntersection* TIntersectionList::AddAfterLast(const TIntersectionResult& I)
{
    TIntersection* n = AddAfterLastT();
    n->I = I;
    return n;
}

namespace {

// The bound of the distance from the segment's line beyond which an edge
// wholly on one side cannot meet it: a few tolerances, and no less than the
// collinearity bound of the meeting test.
double SideBound(const TVector2& va1, const TVector2& va2)
{
    // The bound is compared with cross products, which are distance times segment length, hence
    // the length as a factor. For short segments the floor of 0.001 takes over.
    return std::max(4 * GeomTolerance * std::hypot(va2.X - va1.X, va2.Y - va1.Y), 0.001);
}

}  // namespace

void TIntersectionFinder::AddMeeting(const TVector2& va1, const TVector2& va2, double Side, TVertex* c, TVertex* d,
                                     TVertexList& BList, TIntersectionList& lst)
{
    // A degenerate edge raises wherever it lies, filters or not.
    const bool degenerate = c->X() == d->X() && c->Y() == d->Y();
    if (!degenerate && BoxesApart(va1, va2, c->Point, d->Point))
        return;
    // The cross products tell the side of each end. For the segment (0,0) to (10,0) and the edge
    // (2,3) to (5,1) they are 30 and 10, both beyond Side with the same sign, so the exact test is
    // spared.
    const double abx = va2.X - va1.X, aby = va2.Y - va1.Y;
    const double cc = abx * (c->Y() - va1.Y) - aby * (c->X() - va1.X);
    const double cd = abx * (d->Y() - va1.Y) - aby * (d->X() - va1.X);
    if (!degenerate && ((cc > Side && cd > Side) || (cc < -Side && cd < -Side)))
        return;
    const TIntersectionResult r = IntersectSegments(va1, va2, c->Point, d->Point);
    if (r.IntType == TIntersectionType::intNone)
        return;
    TIntersection* n = lst.AddAfterLast(r);
    // The node remembers its edge and list, so that callers can insert vertices there or follow
    // the ring.
    n->vb1 = c;
    n->vb2 = d;
    n->lstb = &BList;
}

void TIntersectionFinder::AddMeetings(const TVector2& va1, const TVector2& va2, TVertexList& BList,
                                      TIntersectionList& lst)
{
    // Such a list has no edge, and an empty one would give the loop below a null start.
    if (BList.Count() < 2)
        return;
    const double side = SideBound(va1, va2);
    for (TVertex* v = BList.First(); v->NextV(); v = v->NextV())
        AddMeeting(va1, va2, side, v, v->NextV(), BList, lst);
    if (BList.Closed)
        AddMeeting(va1, va2, side, BList.Last(), BList.First(), BList, lst);
}

void TIntersectionFinder::GatherEdges(const TPolySet& BSet, const TBox2& Box, std::vector<TEdgeRun>& Runs)
{
    Runs.clear();
    const TVector2 b1 = Box.P1, b2 = Box.P2;
    auto gather = [&](TVertex* c, TVertex* d, TVertexList& l) {
        const bool degenerate = c->X() == d->X() && c->Y() == d->Y();
        // A run holds the two end vertices and not a copy of the points, so it stays usable when
        // vertices are later inserted between them. Degenerate edges are taken wherever they lie,
        // so that they reach the meeting test.
        if (degenerate || !BoxesApart(b1, b2, c->Point, d->Point))
            Runs.push_back(TEdgeRun{c, d, &l});
    };
    for (int32_t i = 0; i < BSet.Count(); ++i) {
        TVertexList* l = BSet.Line(i);
        if (!l || l->Count() < 2)
            continue;
        for (TVertex* v = l->First(); v->NextV(); v = v->NextV())
            gather(v, v->NextV(), *l);
        if (l->Closed)
            gather(l->Last(), l->First(), *l);
    }
}

void TIntersectionFinder::FindIntersections(const TVector2& va1, const TVector2& va2,
                                            const std::vector<TEdgeRun>& Runs, TIntersectionList& lst)
{
    lst.Clear();
    const double side = SideBound(va1, va2);
    for (const TEdgeRun& e : Runs) {
        // The pieces of the edge in their order along its ring; past the
        // last vertex a closed ring goes on at its first.
        for (TVertex* c = e.From;;) {
            // An edge split at one point since it was gathered is tested as two pieces, and each
            // meeting names the piece it lies on. Both ends of the run must still be in the list,
            // or the walk would not find To.
            TVertex* d = c->NextV() ? c->NextV() : e.List->First();
            AddMeeting(va1, va2, side, c, d, *e.List, lst);
            if (d == e.To)
                break;
            c = d;
        }
    }
    // The meetings were appended in the order of B's edges; callers need them in order along the
    // segment.
    lst.Sort();
}

void TIntersectionFinder::FindIntersections(const TVector2& va1, const TVector2& va2, const TPolySet& BSet,
                                            TIntersectionList& lst)
{
    lst.Clear();
    for (int32_t i = 0; i < BSet.Count(); ++i)
        if (TVertexList* l = BSet.Line(i))
            AddMeetings(va1, va2, *l, lst);
    lst.Sort();
}

void TIntersectionFinder::FindIntersections(const TVector2& va1, const TVector2& va2,
                                            const std::vector<TVertexList*>& BLines, TIntersectionList& lst)
{
    lst.Clear();
    for (TVertexList* l : BLines)
        AddMeetings(va1, va2, *l, lst);
    lst.Sort();
}

void TIntersectionFinder::FindIntersections(const TVector2& va1, const TVector2& va2, TVertexList& BList,
                                            TIntersectionList& lst)
{
    lst.Clear();
    AddMeetings(va1, va2, BList, lst);
    lst.Sort();
}

void TIntersectionFinder::FindNearestIntersections(const TVector2& va1, const TVector2& va2,
                                                   const std::vector<TVertexList*>& BLines, TIntersectionList& lst)
{
    lst.Clear();
    const double side = SideBound(va1, va2);
    const double dx = va2.X - va1.X, dy = va2.Y - va1.Y, length = std::hypot(dx, dy);
    // Without a length there is no direction to project on, so each edge is tested. Written as a
    // negation, the condition catches a NaN length too.
    if (!(length > 0)) {
        for (TVertexList* l : BLines)
            AddMeetings(va1, va2, *l, lst);
        lst.Sort();
        return;
    }
    const double ux = dx / length, uy = dy / length;
    // A meeting lies on its edge: along the segment no nearer than the
    // nearer end of the edge, less the tolerances of the meeting test.
    constexpr double Slack = 0.001;
    double nearest = std::numeric_limits<double>::infinity();
    const auto meet = [&](TVertex* c, TVertex* d, TVertexList& l) {
        const bool degenerate = c->X() == d->X() && c->Y() == d->Y();
        if (!degenerate && nearest < std::numeric_limits<double>::infinity()) {
            // With the segment from (0,0) to (100,0) and the nearest meeting at 5, an edge from
            // (20,-1) to (30,4) projects to 20 and 30. Its nearer end lies beyond 5.001, so it is
            // skipped.
            const double pc = (c->X() - va1.X) * ux + (c->Y() - va1.Y) * uy;
            const double pd = (d->X() - va1.X) * ux + (d->Y() - va1.Y) * uy;
            if (std::min(pc, pd) > nearest + Slack)
                return;
        }
        // AddMeeting does not report success, so the count shows whether it appended. The new node
        // is then the last one, because the list is still unsorted.
        const int32_t before = lst.Count();
        AddMeeting(va1, va2, side, c, d, l, lst);
        if (lst.Count() != before)
            nearest = std::min(nearest, Key(*lst.LastT()));
    };
    for (TVertexList* l : BLines) {
        if (l->Count() < 2)
            continue;
        for (TVertex* v = l->First(); v->NextV(); v = v->NextV())
            meet(v, v->NextV(), *l);
        if (l->Closed)
            meet(l->Last(), l->First(), *l);
    }
    // After sorting, the first node is the nearest meeting. Farther ones may be missing, so the
    // list must not be read as complete.
    lst.Sort();
}

TPointPos TPointPosFinder::PointInPolygon(const TPolySet& ASet, const TVector2& v)
{
    std::vector<TVertexList*> lines;
    // Null and empty lists are left out; if nothing remains, Test answers pntOuter.
    for (int32_t i = 0; i < ASet.Count(); ++i)
        if (TVertexList* l = ASet.Line(i); l && l->Count() > 0)
            lines.push_back(l);
    return Test(lines, v);
}

TPointPos TPointPosFinder::PointInPolygon(TVertexList& AList, const TVector2& v)
{
    std::vector<TVertexList*> lines;
    if (AList.Count() > 0)
        lines.push_back(&AList);
    return Test(lines, v);
}

TPointPos TPointPosFinder::Test(const std::vector<TVertexList*>& Lines, const TVector2& v)
{
    // The members are reset first, so that an early answer does not leave the ray or the list of
    // the previous point behind.
    fLine = TLine2{};
    fVertexList = nullptr;
    fIntersections.Clear();
    if (Lines.empty())
        return TPointPos::pntOuter;
    if (!std::isfinite(v.X) || !std::isfinite(v.Y))
        throw EGeometricError(TranslateText("Μη πεπερασμένη συντεταγμένη") + " " + PointText(v, 7));
    auto meet = [&](const TVector2& end) {
        fLine = TLine2{v, end};
        fIntersectionFinder.FindNearestIntersections(v, end, Lines, fIntersections);
        return fIntersections.Count() > 0;
    };
    bool tried = false, decided = false;
    for (TVertexList* l : Lines) {
        // Aiming at the middle of an existing edge makes sure that the ray has something to meet,
        // and keeps it away from that edge's corners. Other edges may still be met at a corner,
        // which is why further edges are tried until a meeting decides.
        l->ProcessEdges([&](TVertex* e1, TVertex* e2, TVertexList&, bool& Stop) {
            const TVector2 m{(e1->X() + e2->X()) / 2, (e1->Y() + e2->Y()) / 2};
            const double d = PointDistance(v, m);
            bool found = false;
            if (d >= GeomTolerance) {
                // The ray ends 10000 beyond the middle: with d = 5, k is 2001 and the end lies
                // 10005 from the point. The guard above prevents a division by nearly zero.
                const double k = 10000 / d + 1;
                found = meet(TVector2{v.X + (m.X - v.X) * k, v.Y + (m.Y - v.Y) * k});
            }
            // The second attempt aims at the nearest point of the edge. It helps when the first
            // ray ran along the edge and reported nothing.
            if (!found && PointDistance(e1->Point, e2->Point) >= GeomTolerance) {
                const TSegmentProjection p = ProjectPointOnSegment(e1->Point, e2->Point, v);
                const double f = PointDistance(v, p.Foot);
                if (f >= GeomTolerance)
                    found = meet(TVector2{v.X + (p.Foot.X - v.X) * 10000 / f, v.Y + (p.Foot.Y - v.Y) * 10000 / f});
            }
            if (!found) {
                // The point lies on this edge's line at its middle: another
                // edge's ray decides.
                if (d >= GeomTolerance)
                    throw EGeometricError(TranslateText("Απέτυχε ο έλεγχος θέσης σημείου ως προς πολύγωνο"));
                return;
            }
            tried = true;
            // An undecided meeting is kept in the list but does not end the search; the next
            // edge's ray replaces it.
            if (Decides(*fIntersections.First())) {
                decided = true;
                Stop = true;
            }
        });
        if (decided)
            break;
    }
    if (!tried)
        throw EGeometricError(TranslateText("Απέτυχε ο έλεγχος θέσης σημείου ως προς πολύγωνο"));
    // The list cannot be empty here: once a ray has been tried, a later ray that finds nothing
    // raises. If none decided, the last ray's nearest meeting is used, and pntUndef from it raises
    // below.
    const TIntersection& nearest = *fIntersections.First();
    fVertexList = nearest.lstb;
    const TPointPos r = Answer(nearest);
    if (r == TPointPos::pntUndef)
        throw EGeometricError(TranslateText("Απέτυχε ο έλεγχος θέσης σημείου"));
    return r;
}

// Leaves p1, p2 and the cuts between them in Parts, where the EdgePos of a vertex describes the
// stretch from it to the next one. For the line (0,0) to (10,0) and a counter-clockwise rectangle
// from (2,-1) to (6,1), the vertices are at x = 0, 2, 6 and 10, marked outer, inner and outer; the
// last begins no stretch and keeps its initial mark.
void TLinePosFinder::LinePos(const TVector2& p1, const TVector2& p2, const TPolySet& BSet, TVertexList& Parts)
{
    Parts.Clear();
    fLine = TLine2{p1, p2};
    fIntersectionFinder.FindIntersections(p1, p2, BSet, fIntersections);
    // cur is the start of the stretch being worked on. Since the meetings are sorted, each cut
    // goes behind it and becomes the new cur.
    TVertex* cur = Parts.AddAfterLast(p1);
    Parts.AddAfterLast(p2);
    using enum TIntersectionType;
    using enum TEdgePos;
    for (TIntersection* n = fIntersections.First(); n; n = static_cast<TIntersection*>(n->Next())) {
        const int32_t s = n->IntSubType();
        const TVector2 at = n->I.P[0];
        switch (n->IntType()) {
        case intSingle:
            if (s == 1) {
                // The line's current start already lies on an edge, so no cut is made; the
                // direction of the crossing tells where the line goes from there.
                cur->EdgePos = n->EdgePos() == edgeCrossingLR ? edgeInner : edgeOuter;
            } else if (s == 3) {
                // A vertex of B on the line does not tell which side follows, so the new stretch
                // stays undefined until the midpoint test.
                cur = Parts.AddAfter(cur, at);
            } else if (s == 5) {
                const bool entering = n->EdgePos() == edgeCrossingLR;
                // A true crossing settles both sides at once: the stretch that ends here and the
                // one that begins get opposite positions.
                cur->EdgePos = entering ? edgeOuter : edgeInner;
                cur = Parts.AddAfter(cur, at);
                cur->EdgePos = entering ? edgeInner : edgeOuter;
            }
            break;
        case intCoSame:
            // Up to subtype 3 the shared stretch begins at the meeting and needs a cut first;
            // otherwise it begins at cur itself.
            if (s <= 3) {
                cur = Parts.AddAfter(cur, at);
                cur->EdgePos = edgeCoSame;
            } else {
                cur->EdgePos = edgeCoSame;
            }
            break;
        case intCoDiff:
            // The order is reversed here: the stretch from cur is marked as shared before the cut,
            // which starts the next one.
            cur->EdgePos = edgeCoDiff;
            if (s <= 3)
                cur = Parts.AddAfter(cur, at);
            break;
        default: break;
        }
    }
    for (TVertex* v = Parts.First(); v && v->NextV(); v = v->NextV()) {
        if (v->EdgePos != edgeUndef)
            continue;
        // The midpoint stands for its whole stretch, because the line has already been cut at its
        // meetings. A middle on the boundary contradicts that and raises.
        const TVector2 m{(v->X() + v->NextV()->X()) / 2, (v->Y() + v->NextV()->Y()) / 2};
        const TPointPos p = fPointPosFinder.PointInPolygon(BSet, m);
        if (p == TPointPos::pntInner)
            v->EdgePos = edgeInner;
        else if (p == TPointPos::pntOuter)
            v->EdgePos = edgeOuter;
        else
            throw EGeometricError(TranslateText("Απέτυχε ο έλεγχος θέσης γραμμής"));
    }
}

}  // namespace vialtro::parcels
