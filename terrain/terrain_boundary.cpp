// Adjusting a perimeter to the triangle network.
#include "terrain/terrain.h"

#include "geometry/space_helpers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vialtro {

namespace {


// The points inside the perimeter or on it.
std::vector<bool> Enclosed(const TTerrain& T, const TTerrainLine& line)
{
    // The point buffer is shared state that outlives this call and still holds the line's ring
    // afterwards. ExpandBoundary relies on that when it reads the buffer's area straight after.
    T.FillPointBuffer(line);
    std::vector<bool> in(static_cast<size_t>(T.PointCount()), false);
    for (const TTerrainPoint& p : T.PointList)
        in[static_cast<size_t>(p.Index)] = PointInPointBuffer(p.FX, p.FY);
    // The ring's own points are marked by number, so their result does not depend on how the
    // polygon test treats a position exactly on an edge. Numbers outside the point list are passed
    // over.
    for (int32_t p : line.POBPointList)
        if (p >= 0 && p < T.PointCount())
            in[static_cast<size_t>(p)] = true;
    return in;
}

// Takes point numbers and does not check them, so a caller must pass valid ones; ExpandBoundary
// tests the whole list before the first use. Only the yes or no matters here, and the intersection
// parameters t and u are dropped.
bool Crossing(const TTerrain& T, int32_t a, int32_t b, int32_t c, int32_t d)
{
    const TTerrainPoint& A = T.PointList[static_cast<size_t>(a)];
    const TTerrainPoint& B = T.PointList[static_cast<size_t>(b)];
    const TTerrainPoint& C = T.PointList[static_cast<size_t>(c)];
    const TTerrainPoint& D = T.PointList[static_cast<size_t>(d)];
    double t, u;
    return SegmentsIntersectParams(A.FX, A.FY, B.FX, B.FY, C.FX, C.FY, D.FX, D.FY, t, u);
}

int32_t Entry(const TTerrainLine& l, int32_t k) { return l.POBPointList[static_cast<size_t>(k)]; }

}  // namespace

// The steps report failure by throwing, and whatever is thrown ends in the catch block: the saved
// list comes back, the links are rebuilt and the result is false. So the perimeter is either fully
// adjusted or has its old points. The order matters: snapping may bring in repeats, which the next
// two steps remove, and triangles are included only once the ring is clear of them.
bool TTerrain::ExpandBoundary(TTerrainLine& Perimeter)
{
    const std::vector<int32_t> kept = Perimeter.POBPointList;
    try {
        for (int32_t p : Perimeter.POBPointList)
            if (p < 0 || p >= PointCount())
                throw ETerrainException("Perimeter point outside the point list");
        const std::vector<bool> included = Enclosed(*this, Perimeter);
        // Must follow Enclosed directly, while the buffer still holds the unadjusted ring. The
        // sign records its turn, 1 or -1, and a zero area counts as 1. Later steps compare against
        // this value, not against the ring as it changes.
        const int32_t order = PointBufferArea() >= 0 ? 1 : -1;
        ExpandBoundarySnapPoints(Perimeter, order);
        // A limit of 2 lets the ring pass twice through a point, which snapping can cause and the
        // loop removal resolves. After the triangles are included the limit drops to 1.
        ExpandBoundaryValidate(Perimeter, 2);
        ExpandBoundaryRemoveIdentical(Perimeter);
        ExpandBoundaryRemoveLoops(Perimeter, order);
        ExpandBoundaryValidate(Perimeter, 2);
        ExpandBoundaryIncludeTriangles(Perimeter);
        ExpandBoundaryValidate(Perimeter, 1);
        // The buffer has to be filled again, because the loop removal used it for single loops and
        // the list has changed since.
        FillPointBuffer(Perimeter);
        for (int32_t p = 0; p < PointCount(); ++p) {
            if (!included[static_cast<size_t>(p)])
                continue;
            const TTerrainPoint& q = PointList[static_cast<size_t>(p)];
            const bool listed =
                std::find(Perimeter.POBPointList.begin(), Perimeter.POBPointList.end(), p) != Perimeter.POBPointList.end();
            if (!listed && !PointInPointBuffer(q.FX, q.FY))
                throw ETerrainException("Originally included point outside adjusted boundary");
        }
        return true;
    } catch (...) {
        Perimeter.POBPointList = kept;
        LinkPointsToLines();
        return false;
    }
}

// Wherever a perimeter edge A-B crosses a triangle edge that shares no point with it, one end of
// that triangle edge is inserted between A and B. The ring is thus bent along the network until no
// such crossing is left.
void TTerrain::ExpandBoundarySnapPoints(TTerrainLine& Perimeter, int32_t Order)
{
    int32_t insertions = 0;
    for (bool again = true; again;) {
        again = false;
        for (int32_t i = 0; i < Perimeter.Count() && !again; ++i) {
            const int32_t A = Entry(Perimeter, i), B = Entry(Perimeter, (i + 1) % Perimeter.Count());
            for (const TTerrainTriangleEdge& e : TriangleEdges()) {
                const int32_t P1 = e.Points[0], P2 = e.Points[1];
                if (P1 == A || P1 == B || P2 == A || P2 == B || !Crossing(*this, A, B, P1, P2))
                    continue;
                const TTerrainPoint& a = PointList[static_cast<size_t>(A)];
                const TTerrainPoint& b = PointList[static_cast<size_t>(B)];
                const TTerrainPoint& p1 = PointList[static_cast<size_t>(P1)];
                const int side = PointSide(a.FX, a.FY, b.FX, b.FY, p1.FX, p1.FY);
                // The perimeter's turn decides which end is taken, so that both directions of
                // travel choose the same side. With Order 1 a side of 1 gives P1 and -1 gives P2;
                // with Order -1 it is the other way round. A side of 0 gives P2.
                const int32_t chosen = Order * side == 1 ? P1 : P2;
                // A snapping that never settles gives up rather than run for ever.
                if (++insertions > PointCount())
                    throw ETerrainException("Snapping does not settle");
                // For the closing edge i + 1 equals the count, so the point goes to the end of the
                // list, which is still between A and B. The scan then starts over, since both new
                // edges may cross something.
                Perimeter.NewPoint(*this, i + 1, chosen);
                again = true;
                break;
            }
        }
    }
}

void TTerrain::ExpandBoundaryValidate(const TTerrainLine& Perimeter, int32_t MaxPointInclusionCount) const
{
    const int32_t n = Perimeter.Count();
    // Each pair of edges that are not neighbours is tested once. With n = 5, edge 0 meets edges 2,
    // 3 and 4, edge 1 meets 3 and 4, and edge 2 meets 4, where edge 4 closes the ring. Edges with
    // a common point are skipped, so a ring that touches itself at a listed point is left to the
    // count below.
    for (int32_t k = 0; k < n - 2; ++k) {
        const int32_t a = Entry(Perimeter, k), b = Entry(Perimeter, k + 1);
        for (int32_t j = k + 2; j < n; ++j) {
            const int32_t c = Entry(Perimeter, j), d = Entry(Perimeter, (j + 1) % n);
            if (c == a || c == b || d == a || d == b)
                continue;
            if (Crossing(*this, a, b, c, d))
                throw ETerrainException("Resulting boundary intersects itself");
        }
    }
    std::map<int32_t, int32_t> count;
    for (int32_t p : Perimeter.POBPointList)
        if (++count[p] > MaxPointInclusionCount)
            throw ETerrainException("Point inclusion count test failed");
}

void TTerrain::ExpandBoundaryRemoveIdentical(TTerrainLine& Perimeter)
{
    for (int32_t i = 0; Perimeter.Count() > 1 && i < Perimeter.Count();) {
        const int32_t next = (i + 1) % Perimeter.Count();
        if (Entry(Perimeter, i) == Entry(Perimeter, next)) {
            Perimeter.RemovePoint(*this, next);
            // When i is the last entry, next is 0, and removing it shifts entry i down by one. In
            // either case i stays on the same entry, to compare it with its new neighbour.
            if (next < i)
                --i;
        } else {
            ++i;
        }
    }
    // Removes spikes, where the ring goes out to a point and straight back: 5, 8, 5, 9 becomes 5,
    // 9. The higher position goes first so that the lower one stays valid, and i moves down by the
    // number of entries removed before it.
    for (int32_t i = 0; Perimeter.Count() > 2 && i < Perimeter.Count();) {
        const int32_t n = Perimeter.Count();
        const int32_t tip = (i + 1) % n, repeat = (i + 2) % n;
        if (Entry(Perimeter, i) == Entry(Perimeter, repeat)) {
            Perimeter.RemovePoint(*this, std::max(tip, repeat));
            Perimeter.RemovePoint(*this, std::min(tip, repeat));
            i -= (tip < i) + (repeat < i);
            i = std::max(i, 0);
        } else {
            ++i;
        }
    }
}

void TTerrain::ExpandBoundaryRemoveLoops(TTerrainLine& Perimeter, int32_t Order)
{
    for (int32_t i = 0; i < Perimeter.Count();) {
        const auto& list = Perimeter.POBPointList;
        // A repeated point closes a loop made of entries i to j - 1. Its area, compared with
        // Order, decides whether the loop or the rest of the ring is kept.
        const auto it = std::find(list.begin() + i + 1, list.end(), list[static_cast<size_t>(i)]);
        if (it == list.end()) {
            ++i;
            continue;
        }
        const int32_t j = static_cast<int32_t>(it - list.begin());
        ClearPointBuffer();
        for (int32_t k = i; k < j; ++k) {
            const TTerrainPoint& p = PointList[static_cast<size_t>(Entry(Perimeter, k))];
            AddToPointBuffer(p.FX, p.FY);
        }
        TrimPointBuffer();
        const double area = PointBufferArea();
        if (std::fabs(area) <= 1e-5 || (area > 0 ? 1 : -1) != Order) {
            // The loop runs against the perimeter: it goes, one occurrence stays.
            for (int32_t k = i; k < j; ++k)
                Perimeter.RemovePoint(*this, i + 1);
            continue;
        }
        // The loop has the perimeter's turn: the rest, from the second
        // occurrence around to the first, is the reverse loop and goes.
        if (j - i < 3)
            throw ETerrainException("Failed to remove reverse loop");
        // The tail goes before the head, because removing the head first would shift j. What
        // remains is the loop itself, starting at position 0, and the search begins again there.
        while (Perimeter.Count() > j)
            Perimeter.RemovePoint(*this, Perimeter.Count() - 1);
        for (int32_t k = 0; k < i; ++k)
            Perimeter.RemovePoint(*this, 0);
        i = 0;
    }
}

void TTerrain::ExpandBoundaryIncludeTriangles(TTerrainLine& Perimeter)
{
    // Taken before any point is removed, so the corners of the collected triangles are judged
    // against the ring as it was on entry.
    const std::vector<bool> in = Enclosed(*this, Perimeter);
    LinkPointsToTriangles();
    std::vector<int32_t> collected;
    for (int32_t i = 0; i < Perimeter.Count();) {
        const int32_t p = Entry(Perimeter, i);
        // Only perimeter points that belong to no triangle are looked at. One that lies within a
        // triangle is taken out, and that triangle is noted once, even if several points lie in
        // it.
        if (PointList[static_cast<size_t>(p)].GetTriangle(*this) != -1) {
            ++i;
            continue;
        }
        const TTerrainPoint& q = PointList[static_cast<size_t>(p)];
        int32_t found = -1;
        for (const TTerrainTriangle& t : TriangleList) {
            if (t.Points[0] == p || t.Points[1] == p || t.Points[2] == p)
                continue;
            const TTerrainPoint& a = PointList[static_cast<size_t>(t.Points[0])];
            const TTerrainPoint& b = PointList[static_cast<size_t>(t.Points[1])];
            const TTerrainPoint& c = PointList[static_cast<size_t>(t.Points[2])];
            if (PointInTriangleTol(q.FX, q.FY, a.FX, a.FY, b.FX, b.FY, c.FX, c.FY)) {
                found = t.Index;
                break;
            }
        }
        if (found < 0) {
            ++i;
            continue;
        }
        if (std::find(collected.begin(), collected.end(), found) == collected.end())
            collected.push_back(found);
        Perimeter.RemovePoint(*this, i);
    }
    LinkPointsToLines();
    for (int32_t t : collected) {
        std::vector<int32_t> inside, outside;
        for (int32_t v : TriangleList[static_cast<size_t>(t)].Points)
            (in[static_cast<size_t>(v)] ? inside : outside).push_back(v);
        if (inside.empty()) {
            Perimeter.POBPointList.clear();
            for (int32_t v : outside)
                Perimeter.NewPoint(*this, v);
            LinkPointsToLines();
            return;
        }
        if (inside.size() == 1)
            throw ETerrainException("Failed to include triangle");
        if (inside.size() == 2) {
            const int32_t n = Perimeter.Count();
            int32_t at = -1;
            for (int32_t e = 0; e < n && at < 0; ++e) {
                const int32_t a = Entry(Perimeter, e), b = Entry(Perimeter, (e + 1) % n);
                // The triangle's two inner corners must be neighbours in the ring, in either
                // direction, and the outer corner goes between them. With ring 3, 8, 5, inner
                // corners 8 and 5 and outer corner 2, the result is 3, 8, 2, 5. If two triangles
                // bring in the same corner, the final validation throws.
                if ((a == inside[0] && b == inside[1]) || (a == inside[1] && b == inside[0]))
                    at = (e + 1) % n;
            }
            if (at < 0)
                throw ETerrainException("Failed to include triangle");
            Perimeter.NewPoint(*this, at, outside[0]);
        }
    }
}

}  // namespace vialtro
