// The segments' graph: built from the lines, its duplicate and overlapping
// pairs resolved (candidates from a grid of cells, in list order, so that
// the result is that of comparing every pair), split at crossings, dead ends
// dropped, and its faces walked with the region on the right.
#include "plan/line_merge.h"

#include "core/beep.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_view.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>

namespace vialtro {

namespace {

// Slack for joints and for points on a line. In Coincide and Near it is a length; in LiesOn and
// Straddles it bounds a cross product, so there the allowed distance shrinks as the segment grows.
constexpr double Tol = 1e-6;
// More than twice Tol, so that no point can coincide with both ends of a freshly built segment.
constexpr double BuildTol = 3e-6;
// Restarts of one segment's comparisons before it is left as it stands.
constexpr int MaxRestarts = 64;

// One neighbour at a joint: its index in S, which of its ends (1 or 2) meets the joint, and the
// counterclockwise angle in degrees from the owner's leaving direction to the neighbour's.
struct TLinkData {
    int32_t Line;
    int Point;
    double Angle;
};

// A crossing still to be split. Records come in pairs, one in each of the two segments, and
// SplitAtCrossing looks up the partner record before it cuts.
struct TIntersectionData {
    int32_t Line;
    TRealPoint Point;
};

// An edge of the graph. Segments refer to each other by index in S, so a discarded one stays in
// its slot with Alive false. Valid false with Alive true marks a dead end, which is still output
// as an open piece.
struct TLineSegment {
    TRealPoint Min, Max;
    // Indexed by end number, as Link is, so that 3 - p is the other end.
    TRealPoint Point[3];  // ends 1 and 2
    // The caller's number for the source line; pieces made by Split inherit it, and the outline
    // takes it from the segment its walk starts on.
    int32_t Parent = 0;
    int32_t ParentIndex = 0;
    double Angle = 0;
    // Bits of the walks already made: 1 when entered at end 1, 2 when entered at end 2. Both can
    // be set, since an edge between two faces is walked once each way.
    int Pass = 0;
    bool Valid = true;
    bool Alive = true;
    std::vector<TLinkData> Link[3];
    std::vector<TIntersectionData> Intersections;

    // Direction from end 1 to end 2 in degrees, counterclockwise from the x axis, with negative
    // results turned positive: (0,0) to (0,-1) gives -90 and is stored as 270. To be called after
    // each change of an end, before new links are made from it.
    void FixAngle()
    {
        double a = std::atan2(Point[2].yi - Point[1].yi, Point[2].xi - Point[1].xi) * 180.0 / std::numbers::pi;
        if (a < 0)
            a += 360.0;
        Angle = a;
    }
    // BoxesOverlap and the grid cells rely on this box, so it must follow each change of an end.
    void FixExtents()
    {
        Min = {std::min(Point[1].xi, Point[2].xi), std::min(Point[1].yi, Point[2].yi)};
        Max = {std::max(Point[1].xi, Point[2].xi), std::max(Point[1].yi, Point[2].yi)};
    }
    // The direction in which the segment leaves the joint at end `p`.
    double Leaving(int p) const { return p == 1 ? Angle : Angle + 180.0; }
    // Index of the link at end `p` to `line`, or -1; the same neighbour may be linked at the other
    // end as well.
    int GetLink(int p, int32_t line) const
    {
        for (size_t i = 0; i < Link[p].size(); ++i)
            if (Link[p][i].Line == line)
                return static_cast<int>(i);
        return -1;
    }
    int GetCross(int32_t line) const
    {
        for (size_t i = 0; i < Intersections.size(); ++i)
            if (Intersections[i].Line == line)
                return static_cast<int>(i);
        return -1;
    }
};

// Compares each axis separately, so the tolerance is a square and not a circle.
bool Coincide(const TRealPoint& a, const TRealPoint& b, double tol = Tol)
{
    return std::fabs(a.xi - b.xi) <= tol && std::fabs(a.yi - b.yi) <= tol;
}

// Twice the signed area of the triangle of the segment and `p`: positive when `p` is to the left
// of the direction from end 1 to end 2, and equal to the distance from the line times the
// segment's length.
double Cross(const TLineSegment& s, const TRealPoint& p)
{
    return (s.Point[2].xi - s.Point[1].xi) * (p.yi - s.Point[1].yi) -
           (s.Point[2].yi - s.Point[1].yi) * (p.xi - s.Point[1].xi);
}

// True for a point on the segment's line whose projection falls between the ends. On a segment 100
// long, Tol allows a distance of only 1e-8; callers therefore test Coincide first for points at
// the ends.
bool LiesOn(const TLineSegment& s, const TRealPoint& p)
{
    if (std::fabs(Cross(s, p)) > Tol)
        return false;
    const double dx = s.Point[2].xi - s.Point[1].xi, dy = s.Point[2].yi - s.Point[1].yi;
    const double len2 = dx * dx + dy * dy;
    // A segment without length has no direction to project on.
    if (len2 <= 0)
        return false;
    const double t = ((p.xi - s.Point[1].xi) * dx + (p.yi - s.Point[1].yi) * dy) / len2;
    return t >= 0 && t <= 1;
}

// Unlike LiesOn, this measures the real distance to the closest point of the segment, whatever its
// length. It decides which piece keeps a crossing after a cut.
bool Near(const TLineSegment& s, const TRealPoint& p)
{
    if (Coincide(p, s.Point[1]) || Coincide(p, s.Point[2]))
        return true;
    const double dx = s.Point[2].xi - s.Point[1].xi, dy = s.Point[2].yi - s.Point[1].yi;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0)
        return false;
    // The clamp makes the closest point an end when the projection falls outside the segment.
    const double t = std::clamp(((p.xi - s.Point[1].xi) * dx + (p.yi - s.Point[1].yi) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.xi - (s.Point[1].xi + t * dx), p.yi - (s.Point[1].yi + t * dy)) < Tol;
}

// Boxes that only touch count as overlapping, which segments meeting at a corner need.
bool BoxesOverlap(const TLineSegment& a, const TLineSegment& b)
{
    return a.Min.xi <= b.Max.xi && b.Min.xi <= a.Max.xi && a.Min.yi <= b.Max.yi && b.Min.yi <= a.Max.yi;
}

// The two ends of `s` on opposite sides of the line of `o` (either may lie
// on it).
bool Straddles(const TLineSegment& s, const TLineSegment& o)
{
    const double c1 = Cross(o, s.Point[1]), c2 = Cross(o, s.Point[2]);
    return (c1 <= Tol && c2 >= -Tol) || (c1 >= -Tol && c2 <= Tol);
}

// Holds the graph for one merge. The steps in Run depend on their order: pairs give the links and
// crossings, splitting turns crossings into links, and only then is it known which segments are
// dead ends and which can be walked.
class TMerger {
public:
    explicit TMerger(const std::vector<TMergeLine>& lines) { BuildLineSegments(lines); }

    std::vector<TMergeOutline> Run()
    {
        ResolveSegmentPairs();
        SplitSegmentsAtCrossings();
        InvalidateDeadEnds();
        return CreateClosedLines();
    }

private:
    // A deque because Split appends while references to other segments are in use; appending at
    // its end leaves them valid.
    std::deque<TLineSegment> S;
    // The grid of the pair comparisons: segment ids by cell.
    double Cell = 1;
    // Entries are not removed when a segment is trimmed or dropped. Stale ones only add
    // candidates, which Candidates and BoxesOverlap filter out.
    std::unordered_map<uint64_t, std::vector<int32_t>> Grid;

    // ---- links and crossings ----
    void AddLink(int32_t s, int p, int32_t line, int linePoint)
    {
        TLineSegment& a = S[static_cast<size_t>(s)];
        // One link per neighbour and end, so comparing a pair again after a restart adds nothing.
        if (a.GetLink(p, line) >= 0)
            return;
        // For (0,0)-(1,0) joined at its end 2 to end 1 of (1,0)-(1,1), the leaving directions are
        // 180 and 90; the difference of -90 becomes 270. A straight continuation gives 180, a
        // right turn less and a left turn more.
        double angle = std::fmod(S[static_cast<size_t>(line)].Leaving(linePoint) - a.Leaving(p), 360.0);
        if (angle < 0)
            angle += 360.0;
        a.Link[p].push_back({line, linePoint, angle});
    }
    // Links must exist on both sides, since deleting a segment finds its neighbours through its
    // own list.
    void LinkBoth(int32_t s, int p, int32_t t, int q)
    {
        AddLink(s, p, t, q);
        AddLink(t, q, s, p);
    }
    // Deletes the connection of `s` at `p` to `line`; false when there was none.
    bool DeleteLinkTo(int32_t s, int p, int32_t line)
    {
        auto& v = S[static_cast<size_t>(s)].Link[p];
        const auto it = std::find_if(v.begin(), v.end(), [&](const TLinkData& l) { return l.Line == line; });
        if (it == v.end())
            return false;
        v.erase(it);
        return true;
    }
    void AddIntersection(int32_t s, int32_t line, const TRealPoint& p)
    {
        TLineSegment& a = S[static_cast<size_t>(s)];
        if (a.GetCross(line) < 0)
            a.Intersections.push_back({line, p});
    }
    bool DeleteCrossTo(int32_t s, int32_t line)
    {
        auto& v = S[static_cast<size_t>(s)].Intersections;
        const auto it =
            std::find_if(v.begin(), v.end(), [&](const TIntersectionData& c) { return c.Line == line; });
        if (it == v.end())
            return false;
        v.erase(it);
        return true;
    }
    void DeleteCrossBoth(int32_t s, int32_t t)
    {
        DeleteCrossTo(s, t);
        DeleteCrossTo(t, s);
    }
    // Deletes, on both sides, the crossings no longer near the segment.
    void DropFarCrossings(int32_t is)
    {
        auto& v = S[static_cast<size_t>(is)].Intersections;
        // Backwards, so that an erase does not move the entries still to be looked at.
        for (size_t k = v.size(); k-- > 0;)
            if (!Near(S[static_cast<size_t>(is)], v[k].Point)) {
                DeleteCrossTo(v[k].Line, is);
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
            }
    }

    // ---- building ----
    int32_t NewSegment(int32_t parent, int32_t parentIndex, const TRealPoint& p1, const TRealPoint& p2)
    {
        TLineSegment& s = S.emplace_back();
        s.Parent = parent;
        s.ParentIndex = parentIndex;
        s.Point[1] = p1;
        s.Point[2] = p2;
        s.FixAngle();
        s.FixExtents();
        return static_cast<int32_t>(S.size()) - 1;
    }

    void BuildLineSegments(const std::vector<TMergeLine>& lines)
    {
        for (const TMergeLine& l : lines) {
            const int32_t n = static_cast<int32_t>(l.Points.size());
            // An open line of n points has n - 1 edges, a closed one n, the last returning to
            // point 0 through the modulo. Lines with no points or a single one yield no segment.
            const int32_t count = l.Closed ? n : n - 1;
            int32_t first = -1, previous = -1;
            for (int32_t i = 0; i < count; ++i) {
                const TRealPoint& a = l.Points[static_cast<size_t>(i)];
                const TRealPoint& b = l.Points[static_cast<size_t>((i + 1) % n)];
                // An edge this short is left out, and the segments on either side of it are linked
                // to each other directly.
                if (Coincide(a, b, BuildTol))
                    continue;
                const int32_t s = NewSegment(l.Parent, i, a, b);
                if (previous >= 0)
                    LinkBoth(s, 1, previous, 2);
                else
                    first = s;
                previous = s;
            }
            // Joins the last segment to the first; with a single segment left there is nothing to
            // join.
            if (l.Closed && first >= 0 && previous != first)
                LinkBoth(previous, 2, first, 1);
        }
    }

    // ---- the pairs ----
    static uint64_t Key(int64_t cx, int64_t cy)
    {
        // The casts through 32 bits keep a negative y from spilling into the x half. Cells far
        // apart may share a key, which only adds candidates.
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    template <class F>
    void ForCells(const TLineSegment& s, F&& f) const
    {
        // Covers the cells of the whole box, not just those the segment passes. Two overlapping
        // boxes share a point and therefore a cell, so the grid misses no pair that BoxesOverlap
        // would accept.
        const int64_t x0 = static_cast<int64_t>(std::floor(s.Min.xi / Cell)),
                      x1 = static_cast<int64_t>(std::floor(s.Max.xi / Cell)),
                      y0 = static_cast<int64_t>(std::floor(s.Min.yi / Cell)),
                      y1 = static_cast<int64_t>(std::floor(s.Max.yi / Cell));
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                f(Key(x, y));
    }
    void Register(int32_t id)
    {
        ForCells(S[static_cast<size_t>(id)], [&](uint64_t k) { Grid[k].push_back(id); });
    }
    // The living segments after `a` in list order whose cells meet a's.
    std::vector<int32_t> Candidates(int32_t a) const
    {
        std::vector<int32_t> c;
        ForCells(S[static_cast<size_t>(a)], [&](uint64_t k) {
            const auto it = Grid.find(k);
            if (it == Grid.end())
                return;
            for (int32_t id : it->second)
                if (id > a && S[static_cast<size_t>(id)].Alive)
                    c.push_back(id);
        });
        // Segments sharing several cells, or registered twice, turn up repeatedly; sorting also
        // restores the list order that decides which of two duplicates survives.
        std::sort(c.begin(), c.end());
        c.erase(std::unique(c.begin(), c.end()), c.end());
        return c;
    }

    void ResolveSegmentPairs()
    {
        // Also guards the division by the number of segments below.
        if (S.empty())
            return;
        double sum = 0;
        for (const TLineSegment& s : S)
            sum += std::max(s.Max.xi - s.Min.xi, s.Max.yi - s.Min.yi);
        // The mean of the longer box sides, so that a typical segment touches few cells; the lower
        // bound keeps the cell from shrinking towards zero.
        Cell = std::max(sum / static_cast<double>(S.size()), 1e-3);
        for (int32_t i = 0; i < static_cast<int32_t>(S.size()); ++i)
            Register(i);
        for (int32_t a = 0; a < static_cast<int32_t>(S.size()); ++a) {
            int restarts = 0;
            bool again = true;
            while (again && S[static_cast<size_t>(a)].Alive && restarts++ < MaxRestarts) {
                again = false;
                for (int32_t b : Candidates(a)) {
                    if (!S[static_cast<size_t>(b)].Alive)
                        continue;
                    // After a change the candidates are collected anew, as `a` may be gone or `b`
                    // may lie in other cells.
                    if (CompareSegmentPair(a, b)) {
                        again = true;
                        break;
                    }
                }
            }
        }
        Grid.clear();
    }

    // True when the list or a segment's ends changed.
    bool CompareSegmentPair(int32_t ia, int32_t ib)
    {
        TLineSegment& A = S[static_cast<size_t>(ia)];
        TLineSegment& B = S[static_cast<size_t>(ib)];
        if (!BoxesOverlap(A, B))
            return false;
        // The letters name the shared ends, A's first: a is 1-1, b is 1-2, c is 2-1 and e is 2-2.
        // Then f1 and f2 say that B's ends 1 and 2 lie on A, f3 and f4 that A's ends 1 and 2 lie
        // on B.
        const bool a = Coincide(A.Point[1], B.Point[1]), b = Coincide(A.Point[1], B.Point[2]),
                   c = Coincide(A.Point[2], B.Point[1]), e = Coincide(A.Point[2], B.Point[2]);
        const bool f1 = a || c || LiesOn(A, B.Point[1]), f2 = b || e || LiesOn(A, B.Point[2]),
                   f3 = a || b || LiesOn(B, A.Point[1]), f4 = c || e || LiesOn(B, A.Point[2]);
        // The order of the cases matters: equal segments also satisfy the containment tests below,
        // but would there lose their links instead of handing them over.
        if (a && e) {
            MergeEqualSegments(ia, ib, false);
            return true;
        }
        if (b && c) {
            MergeEqualSegments(ia, ib, true);
            return true;
        }
        // B lies wholly within A, or else A within B. The inner one goes without passing on its
        // links, since its ends may be inside the other, where no link can attach before a split.
        if (f1 && f2) {
            RemoveSegment(ib);
            return true;
        }
        if (f3 && f4) {
            RemoveSegment(ia);
            return true;
        }
        // Partial overlap: an end of each lies on the other, and B is cut back to A's end. With A
        // (0,0)-(10,0) and B (5,0)-(15,0), f4 and f1 hold and B becomes (10,0)-(15,0). The
        // excluded flag is the case where those two ends are one joint and nothing overlaps.
        if (f3 && f1 && !a)
            return TrimOverlappingSegment(ia, ib, 1, 1);
        if (f4 && f1 && !c)
            return TrimOverlappingSegment(ia, ib, 2, 1);
        if (f3 && f2 && !b)
            return TrimOverlappingSegment(ia, ib, 1, 2);
        if (f4 && f2 && !e)
            return TrimOverlappingSegment(ia, ib, 2, 2);
        // Exactly one shared end makes a joint. Without one, the segments may cross, or one may
        // end on the other; both are recorded as crossings and resolved by SplitAtCrossing.
        if (a && !b && !c)
            LinkBoth(ia, 1, ib, 1);
        else if (b && !a && !e)
            LinkBoth(ia, 1, ib, 2);
        else if (c && !e && !a)
            LinkBoth(ia, 2, ib, 1);
        else if (e && !c && !b)
            LinkBoth(ia, 2, ib, 2);
        else if (!a && !b && !c && !e && Straddles(A, B) && Straddles(B, A)) {
            const double dax = A.Point[2].xi - A.Point[1].xi, day = A.Point[2].yi - A.Point[1].yi;
            const double dbx = B.Point[2].xi - B.Point[1].xi, dby = B.Point[2].yi - B.Point[1].yi;
            const double den = dax * dby - day * dbx;
            // The bound scales with both lengths, so it tests the sine of the angle between them
            // and rejects parallels. For A (0,0)-(10,0) and B (4,-2)-(4,3), den is 50 and t is
            // 0.4, giving the point (4,0).
            if (std::fabs(den) > 1e-12 * std::hypot(dax, day) * std::hypot(dbx, dby)) {
                const double t =
                    ((B.Point[1].xi - A.Point[1].xi) * dby - (B.Point[1].yi - A.Point[1].yi) * dbx) / den;
                const TRealPoint p{A.Point[1].xi + t * dax, A.Point[1].yi + t * day};
                // Both records carry the same point, so the two segments are later cut at the same
                // place.
                AddIntersection(ia, ib, p);
                AddIntersection(ib, ia, p);
            }
        }
        return false;
    }

    // Moves the links at one end of `ib` to the matching end of `ia`, on both sides. The link
    // between the two themselves goes first, or `ia` would keep a link to a segment about to be
    // dropped.
    void TransferSegmentLinks(int32_t ia, int32_t ib, int aEnd, int bEnd)
    {
        while (DeleteLinkTo(ia, aEnd, ib)) {
        }
        const std::vector<TLinkData> links = S[static_cast<size_t>(ib)].Link[bEnd];
        for (const TLinkData& l : links) {
            if (l.Line == ia)
                continue;
            AddLink(ia, aEnd, l.Line, l.Point);
            // The beep signals a link that had no counterpart in the neighbour.
            if (!DeleteLinkTo(l.Line, l.Point, ib))
                SystemBeep();
            AddLink(l.Line, l.Point, ia, aEnd);
        }
    }

    // Keeps `ia` and gives it all that `ib` was joined to or crossed. `reversed` means end 1 of
    // one is end 2 of the other, so the ends are paired crosswise.
    void MergeEqualSegments(int32_t ia, int32_t ib, bool reversed)
    {
        TransferSegmentLinks(ia, ib, 1, reversed ? 2 : 1);
        TransferSegmentLinks(ia, ib, 2, reversed ? 1 : 2);
        for (const TIntersectionData& c : S[static_cast<size_t>(ib)].Intersections) {
            if (c.Line == ia)
                continue;
            AddIntersection(ia, c.Line, c.Point);
            DeleteCrossTo(c.Line, ib);
            AddIntersection(c.Line, ia, c.Point);
        }
        DeleteCrossTo(ia, ib);
        Drop(ib);
    }

    // Moves end `bEnd` of B to A's end. B's old neighbours there are unlinked on both sides,
    // because B no longer reaches them.
    bool TrimOverlappingSegment(int32_t ia, int32_t ib, int aEnd, int bEnd)
    {
        TLineSegment& B = S[static_cast<size_t>(ib)];
        for (const TLinkData& l : B.Link[bEnd])
            DeleteLinkTo(l.Line, l.Point, ib);
        B.Link[bEnd].clear();
        B.Point[bEnd] = S[static_cast<size_t>(ia)].Point[aEnd];
        // Angle and box before the link and the registration, which are computed from them.
        B.FixAngle();
        B.FixExtents();
        // The new end lies on the old segment only within the tolerance, so the box may reach a
        // cell it was not in.
        Register(ib);
        LinkBoth(ib, bEnd, ia, aEnd);
        // Crossings on the part cut away no longer belong to B.
        DropFarCrossings(ib);
        return true;
    }

    // Takes the segment out of its neighbours' lists before dropping it; an index left behind
    // would point to a dead segment.
    void RemoveSegment(int32_t is)
    {
        TLineSegment& s = S[static_cast<size_t>(is)];
        for (int p = 1; p <= 2; ++p)
            for (const TLinkData& l : s.Link[p])
                if (!DeleteLinkTo(l.Line, l.Point, is))
                    SystemBeep();
        for (const TIntersectionData& c : s.Intersections)
            if (!DeleteCrossTo(c.Line, is))
                SystemBeep();
        Drop(is);
    }

    // Clears only this segment's side; callers must already have removed the entries that point to
    // it.
    void Drop(int32_t is)
    {
        TLineSegment& s = S[static_cast<size_t>(is)];
        s.Alive = false;
        s.Valid = false;
        s.Link[1].clear();
        s.Link[2].clear();
        s.Intersections.clear();
    }

    // ---- crossings ----
    // Splits `is` at `p`: the new second piece, with the old end 2's links.
    int32_t Split(int32_t is, const TRealPoint& p)
    {
        // Cutting (0,0)-(10,0) at (4,0) leaves `is` as (0,0)-(4,0) and appends (4,0)-(10,0). The
        // arguments refer into S, which the append leaves valid.
        const int32_t iq = NewSegment(S[static_cast<size_t>(is)].Parent, S[static_cast<size_t>(is)].ParentIndex, p,
                                      S[static_cast<size_t>(is)].Point[2]);
        TLineSegment& s = S[static_cast<size_t>(is)];
        TLineSegment& q = S[static_cast<size_t>(iq)];
        const std::vector<TLinkData> links = s.Link[2];
        s.Link[2].clear();
        s.Point[2] = p;
        s.FixAngle();
        s.FixExtents();
        for (const TLinkData& l : links) {
            // The copied links keep their angles, since the second piece has the old direction;
            // the neighbours' links are made anew to point to the new index.
            q.Link[2].push_back(l);
            DeleteLinkTo(l.Line, l.Point, is);
            AddLink(l.Line, l.Point, iq, 2);
        }
        LinkBoth(is, 2, iq, 1);
        // Crossings are shared out by distance. In the example one at x = 7 moves to the new
        // piece, one at x = 2 stays, and the one at the cut itself is held by both, which is why
        // SplitAtCrossing clears it for both.
        for (const TIntersectionData& c : std::vector<TIntersectionData>(s.Intersections))
            if (Near(q, c.Point)) {
                AddIntersection(iq, c.Line, c.Point);
                AddIntersection(c.Line, iq, c.Point);
            }
        DropFarCrossings(is);
        return iq;
    }

    // The end of `s` at `p`, or 0 when `p` is inside and the segment has to be cut.
    static int EndAt(const TLineSegment& s, const TRealPoint& p)
    {
        return Coincide(p, s.Point[1]) ? 1 : Coincide(p, s.Point[2]) ? 2 : 0;
    }

    // True when `is` itself was split.
    bool SplitAtCrossing(int32_t is, int32_t it, size_t k)
    {
        const TRealPoint p = S[static_cast<size_t>(is)].Intersections[k].Point;
        const int q = S[static_cast<size_t>(it)].GetCross(is);
        if (q < 0) {
            SystemBeep();
            // Nothing can join the two here; the record goes so that the walk ends.
            S[static_cast<size_t>(is)].Intersections.erase(S[static_cast<size_t>(is)].Intersections.begin() +
                                                           static_cast<std::ptrdiff_t>(k));
            return false;
        }
        const TRealPoint qp = S[static_cast<size_t>(it)].Intersections[static_cast<size_t>(q)].Point;
        // Both ends are determined before any cut, because Split moves end 2 of the segment it
        // cuts.
        const int c = EndAt(S[static_cast<size_t>(is)], p);
        const int e = EndAt(S[static_cast<size_t>(it)], qp);
        const int32_t sp = c == 0 ? Split(is, p) : -1;
        const int32_t tp = e == 0 ? Split(it, qp) : -1;
        if (c != 0 && e != 0) {
            LinkBoth(is, c, it, e);
            DeleteCrossBoth(is, it);
        } else if (c == 0 && e != 0) {
            // `it` ends on the inside of `is`, a T joint: only `is` is cut, and the end is linked
            // to both pieces.
            LinkBoth(it, e, is, 2);
            LinkBoth(it, e, sp, 1);
            DeleteCrossBoth(it, is);
            DeleteCrossBoth(it, sp);
        } else if (c != 0) {
            LinkBoth(is, c, it, 2);
            LinkBoth(is, c, tp, 1);
            DeleteCrossBoth(is, it);
            DeleteCrossBoth(is, tp);
        } else {
            // A true crossing: four pieces meet. Split has linked the two pieces of each segment,
            // and these loops add the four links between the segments.
            for (const auto& [x, xp] : {std::pair{is, 2}, std::pair{sp, 1}})
                for (const auto& [y, yp] : {std::pair{it, 2}, std::pair{tp, 1}}) {
                    LinkBoth(x, xp, y, yp);
                    DeleteCrossBoth(x, y);
                }
        }
        return c == 0;
    }

    void SplitSegmentsAtCrossings()
    {
        // Pieces appended by Split are reached by this same loop, since the size is read again
        // each time, so their remaining crossings are resolved too.
        for (size_t i = 0; i < S.size(); ++i) {
            const int32_t is = static_cast<int32_t>(i);
            size_t k = 0;
            while (S[i].Alive && !S[i].Intersections.empty()) {
                if (k >= S[i].Intersections.size())
                    k = 0;
                // Each call removes the record between the two segments, so the list runs empty.
                // Stepping `k` may pass over a record that moved up; the reset to 0 comes back for
                // it.
                if (!SplitAtCrossing(is, S[i].Intersections[k].Line, k))
                    ++k;
            }
        }
    }

    // ---- dead ends ----
    bool HasValidLink(const TLineSegment& s, int p) const
    {
        return std::any_of(s.Link[p].begin(), s.Link[p].end(),
                           [&](const TLinkData& l) { return S[static_cast<size_t>(l.Line)].Valid; });
    }

    // A segment stays valid only with a valid neighbour at both ends. When one fails, its valid
    // neighbours are checked again, so a tail of three segments on a square falls one by one from
    // the tip while the square stays. A segment bridging two squares also stays.
    void InvalidateDeadEnds()
    {
        std::vector<int32_t> stack;
        for (size_t i = 0; i < S.size(); ++i) {
            if (!S[i].Alive)
                continue;
            stack.push_back(static_cast<int32_t>(i));
            while (!stack.empty()) {
                TLineSegment& s = S[static_cast<size_t>(stack.back())];
                stack.pop_back();
                if (HasValidLink(s, 1) && HasValidLink(s, 2))
                    continue;
                s.Valid = false;
                for (int p = 1; p <= 2; ++p)
                    for (const TLinkData& l : s.Link[p])
                        if (S[static_cast<size_t>(l.Line)].Valid)
                            stack.push_back(l.Line);
            }
        }
    }

    // ---- the outlines ----
    // The next segment at the exit end of a walk that entered `is` at `pass`.
    int32_t GetNextSegment(int32_t is, int pass, int& nextPass, double& angle) const
    {
        int32_t best = -1;
        // The smallest angle is the sharpest right turn. Arriving eastwards where edges leave to
        // the north, east and south, the angles are 270, 180 and 90, so the walk goes south and
        // keeps the face on its right.
        for (const TLinkData& l : S[static_cast<size_t>(is)].Link[3 - pass])
            if (S[static_cast<size_t>(l.Line)].Valid && (best < 0 || l.Angle < angle)) {
                best = l.Line;
                nextPass = l.Point;
                angle = l.Angle;
            }
        return best;
    }

    // Appends the walk's vertices; the total turn to the right.
    double WalkClosedLine(int32_t is, int pass, std::vector<TRealPoint>& points)
    {
        const int32_t start = is;
        const int startPass = pass;
        double total = 0;
        while (true) {
            TLineSegment& s = S[static_cast<size_t>(is)];
            // Tested before marking, so that coming back to the start in the same direction ends
            // the walk, and each direction of a segment is used once.
            if (s.Pass & pass) {
                // Closing anywhere but at the start means the walk ran into another outline.
                if (is != start || pass != startPass)
                    SystemBeep();
                return total;
            }
            s.Pass |= pass;
            points.push_back(s.Point[3 - pass]);
            int nextPass = 0;
            double angle = 0;
            const int32_t next = GetNextSegment(is, pass, nextPass, angle);
            if (next < 0)
                return total;
            // A right turn counts positive: four corners with angle 90 add 4 * 90 = 360 round a
            // square walked clockwise, while the same square walked counterclockwise gives -360.
            total += 180.0 - angle;
            is = next;
            pass = nextPass;
        }
    }

    std::vector<TMergeOutline> CreateClosedLines()
    {
        std::vector<TMergeOutline> out;
        for (size_t i = 0; i < S.size(); ++i) {
            if (!S[i].Alive)
                continue;
            // A dead end is returned as it stands, two points and marked open.
            if (!S[i].Valid) {
                out.push_back({S[i].Parent, {S[i].Point[1], S[i].Point[2]}, true});
                continue;
            }
            for (int j = 1; j <= 2; ++j) {
                if (S[i].Pass & j)
                    continue;
                // The walk adds the far end of each segment, so an outline that returns to its
                // start has the first vertex repeated as its last.
                TMergeOutline o{S[i].Parent, {S[i].Point[j]}, false};
                // A negative total is the walk round the outside of a connected group, with the
                // unbounded region on its right; it is discarded. Its segments stay marked for
                // that direction.
                if (WalkClosedLine(static_cast<int32_t>(i), j, o.Points) >= 0)
                    out.push_back(std::move(o));
            }
        }
        return out;
    }
};

// Copies appearance only; the vertices and Closed are not taken over.
void CopyLineAttributes(const TDrawingLine& from, TDrawingLine& to)
{
    to.ContourClipping = from.ContourClipping;
    to.Color = from.Color;
    to.LWidth = from.LWidth;
    to.LType = from.LType;
    to.LTypeFactor = from.LTypeFactor;
    to.LTypeInvert = from.LTypeInvert;
    to.Pattern = from.Pattern;
    to.PatternX = from.PatternX;
    to.PatternY = from.PatternY;
    to.PatternAngle = from.PatternAngle;
    to.PatternScale = from.PatternScale;
    to.Border = from.Border;
    to.BorderColor = from.BorderColor;
}

}  // namespace

// Works on plain points without touching a drawing; each call has its own graph, and empty input
// gives an empty result.
std::vector<TMergeOutline> MergeIntoClosedOutlines(const std::vector<TMergeLine>& Lines)
{
    return TMerger(Lines).Run();
}

// Replaces the selected drawing lines by the outlines found among them. `Undo` may be null, in
// which case the originals are removed from their layers directly.
void MergeLinesIntoClosedLines(IDrawingView& View, TUndo* Undo)
{
    // A list of its own, because the selection is cleared below while the lines are still needed.
    // Selected items of other kinds are ignored.
    std::vector<TDrawingLine*> lines;
    for (TGrxItem* item : View.Selection())
        if (auto* l = dynamic_cast<TDrawingLine*>(item))
            lines.push_back(l);
    // Returns before an undo block is opened, so an empty selection leaves none behind.
    if (lines.empty())
        return;
    std::vector<TMergeLine> input;
    input.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        TMergeLine m;
        m.Closed = lines[i]->Closed;
        // The index in `lines`, by which each outline finds the line whose layer and attributes it
        // takes.
        m.Parent = static_cast<int32_t>(i);
        for (int32_t v = 0; v < lines[i]->Count(); ++v)
            m.Points.push_back({lines[i]->GetPointX(v), lines[i]->GetPointY(v)});
        input.push_back(std::move(m));
    }
    const std::vector<TMergeOutline> outlines = MergeIntoClosedOutlines(input);

    if (Undo)
        Undo->NewBlock(TranslateText("Δημιουργία κλειστών γραμμών"));
    for (TDrawingLine* l : lines)
        l->SetSelected(false);
    if (TProject* project = lines.front()->Project())
        project->AllGrxClearSelected();
    for (const TMergeOutline& o : outlines) {
        const TDrawingLine& parent = *lines[static_cast<size_t>(o.Parent)];
        TDrawingLayer* layer = parent.Layer();
        if (!layer)
            continue;
        TDrawingLine* l = layer->NewLine();
        CopyLineAttributes(parent, *l);
        if (o.Open)
            l->Color = OpenSegmentColor;
        for (const TRealPoint& p : o.Points)
            l->AddPoint(-1, p.xi, p.yi, 0, false);
        // After the last point, and before SelectItemAt, so that the limits cover the whole line.
        l->SetLimitsInvalidated(true);
        l->ReCalcLimits();
        // Closed outlines end up selected, open pieces do not.
        if (!o.Open && o.Points.size() > 1)
            l->SelectItemAt(o.Points[0].xi, o.Points[0].yi);
        if (Undo)
            Undo->AddAction(atCreated, l);
    }
    // Last, because the loop above still reads layers and attributes from the originals.
    for (TDrawingLine* l : lines) {
        if (Undo)
            Undo->AddAction(atDeleted, l);
        else if (TDrawingLayer* layer = l->Layer())
            layer->RemoveItem(l);
    }
    if (Undo)
        Undo->BlockDone();
}

}  // namespace vialtro
