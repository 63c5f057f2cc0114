// The cut-and-fill calculation of the terrain volume and the model it fills:
// pieces of one surface cut along the other's triangles and along the line
// where the two planes meet, each piece a fan of prisms in the cuttings or
// the fillings; the prisms' corners merged, neighbours linked, connected
// chunks with outlines, label positions, solids, centroids and totals.
#include "terrain/terrain_volume.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "platform/work_pieces.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <thread>
#include <unordered_map>

namespace vialtro {

namespace {

using TVec = TTerrainVolumeVec3;
// Capacity of the arrays handed to TerrainVolumeClip. A convex polygon gains at most one corner
// per clip, so a triangle cut by three edges has at most 6 corners, and 7 after the cut along the
// planes' line. Added clips use up this margin.
constexpr int32_t MaxCorners = 16;
// Compared with a cross product, that is, distance times the length of A-B, not with a plain
// distance: on an edge 10 units long it stands for 1e-10 units off the line.
constexpr double SideTolerance = 1e-9;
constexpr double MergeRadius = 0.001;

TVec Sub(const TVec& a, const TVec& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TVec Cross(const TVec& a, const TVec& b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Dot(const TVec& a, const TVec& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
double Length(const TVec& a) { return std::sqrt(Dot(a, a)); }

// +1 right of the directed line A-B, -1 left, 0 within the tolerance.
int32_t PointSide(double ax, double ay, double bx, double by, double px, double py)
{
    // Positive when P lies left of A-B. With A (0,0), B (1,0) and P (0,1) it is 1 * 1 - 0 * 0 = 1,
    // so the answer is -1, left. The signs matter to TerrainVolumeClip, whose Side is compared
    // with this result.
    const double c = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    if (c > SideTolerance)
        return -1;
    if (c < -SideTolerance)
        return 1;
    return 0;
}

// The plane through three points, its normal of unit length; all zero for
// points on one line.
void PlaneOf(const TVec& p1, const TVec& p2, const TVec& p3, double& A, double& B, double& C, double& D)
{
    // The normal points up for counter-clockwise corners and down for clockwise ones. PlaneHeight
    // divides by C, so the heights it gives are the same for both.
    TVec n = Cross(Sub(p2, p1), Sub(p3, p2));
    const double l = Length(n);
    // Written as a negated comparison so that a length that is not a number also ends here.
    // Callers recognise the all-zero plane: CalculateTerrains and Calculate by its C, PlanesMeet
    // by its zero normal.
    if (!(l > 0) || !std::isfinite(l)) {
        A = B = C = D = 0;
        return;
    }
    n = {n.X / l, n.Y / l, n.Z / l};
    A = n.X;
    B = n.Y;
    C = n.Z;
    D = -Dot(n, p1);
}

// C must not be near zero, which the callers see to: CalculateTerrains skips planes with |C| up to
// 1e-12 and Calculate refuses those up to 1e-5. The plane 0, 0, 1, -5 gives -(0 + 0 - 5) / 1 = 5
// everywhere.
double PlaneHeight(double A, double B, double C, double D, double x, double y) { return -(A * x + B * y + D) / C; }

// Twice the area, positive for counter-clockwise corners: (0,0), (1,0), (0,1) gives 1. Callers use
// the sign for the direction, ratios of two such values as barycentric weights, and half the
// absolute value as the plan area.
double SignedArea2(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
}

// Barycentric containment with a tolerance of 1e-9 on each coordinate.
bool InTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double px, double py)
{
    // The weights below are divided by this, so a triangle with almost no plan area holds no
    // point. GetDataFromXY relies on that refusal when it divides by the same value for a prism
    // found here.
    const double d = SignedArea2(x1, y1, x2, y2, x3, y3);
    if (std::fabs(d) <= 1e-9)
        return false;
    // The weights of the first and second corner. Dividing by the signed d cancels the winding, so
    // clockwise and counter-clockwise triangles are both answered.
    const double a = SignedArea2(px, py, x2, y2, x3, y3) / d;
    const double b = SignedArea2(x1, y1, px, py, x3, y3) / d;
    const double c = 1 - a - b;
    return a >= -1e-9 && b >= -1e-9 && c >= -1e-9;
}

// Packs two 32-bit numbers into one key, a in the upper half. The casts through uint32_t keep a
// negative b from spreading its sign over a's half: (-1, 2) becomes FFFFFFFF in the upper half and
// 2 in the lower.
uint64_t PairKey(int32_t a, int32_t b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// The scratch of MatchEdges on each thread, indexed by column.
thread_local std::vector<int32_t> EdgeHeads, EdgeTails;

// The thread's scratch given back (a work thread's, once its chunks are
// done, so that it does not hold memory by the columns between runs).
void ReleaseEdgeScratch()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity for as
    // long as the thread lives.
    std::vector<int32_t>().swap(EdgeHeads);
    std::vector<int32_t>().swap(EdgeTails);
}

// Pairs each directed edge (From[i], To[i]), taken in order i, with an
// earlier edge running the other way: Match[i] is the first earlier edge
// of the reverse direction that was itself kept; -1 when edge i is kept
// (no such reverse and the first of its own direction), -2 when it only
// repeats a kept edge of its own direction. The edges are grouped by their
// lower column through chains in a scratch array indexed by column, so the
// work is linear in the edges (times the few edges a column holds); the
// scratch is left cleared for the next call.
void MatchEdges(const std::vector<int32_t>& From, const std::vector<int32_t>& To, std::vector<int32_t>& Match)
{
    std::vector<int32_t>& head = EdgeHeads;
    std::vector<int32_t>& tail = EdgeTails;
    const size_t n = From.size();
    // An edge that the passes below do not touch stays at -1 and so counts as kept; that is the
    // case for an edge with a negative column.
    Match.assign(n, -1);
    std::vector<int32_t> next(n, -1), touched;
    for (size_t i = 0; i < n; ++i) {
        const int32_t lo = std::min(From[i], To[i]);
        if (lo < 0)
            continue;
        // The scratch grows to the highest lower column met and is not shrunk here. New places
        // start at -1, the same state the end of the function restores, so a later call finds no
        // chain left over.
        if (static_cast<size_t>(lo) >= head.size()) {
            head.resize(static_cast<size_t>(lo) + 1, -1);
            tail.resize(static_cast<size_t>(lo) + 1, -1);
        }
        // The first edge at a column starts its chain; the others are hung on the tail, not the
        // head, so that the chain runs in edge order. The rule of the first earlier edge depends
        // on this order.
        if (head[size_t(lo)] < 0) {
            head[size_t(lo)] = static_cast<int32_t>(i);
            touched.push_back(lo);
        } else {
            next[size_t(tail[size_t(lo)])] = static_cast<int32_t>(i);
        }
        tail[size_t(lo)] = static_cast<int32_t>(i);
    }
    std::vector<int32_t> kept;
    for (const int32_t lo : touched) {
        kept.clear();
        // Only kept edges are candidates. Taken in order, the edges 5-7, 7-5, 5-7, 7-5 give -1, 0,
        // -2, 0: the first is kept, both reverse ones pair with it, and the third merely repeats
        // it.
        for (int32_t i = head[size_t(lo)]; i >= 0; i = next[size_t(i)]) {
            const int32_t a = From[size_t(i)], b = To[size_t(i)];
            int32_t reverse = -1;
            bool same = false;
            for (const int32_t k : kept) {
                if (From[size_t(k)] == b && To[size_t(k)] == a) {
                    reverse = k;
                    break;
                }
                if (From[size_t(k)] == a && To[size_t(k)] == b)
                    same = true;
            }
            // The reverse is tested before the repeat, so an edge that finds a partner is paired.
            if (reverse >= 0) {
                Match[size_t(i)] = reverse;
            } else if (same) {
                Match[size_t(i)] = -2;
            } else {
                kept.push_back(i);
            }
        }
        // Only the columns touched in this call are reset, which keeps the cost by the edges and
        // not by the size of the scratch.
        head[size_t(lo)] = tail[size_t(lo)] = -1;
    }
}

// The edges P1-P2, P2-P3, P3-P1 of every prism in order (edge i of prism
// i / 3), paired by MatchEdges.
void MatchPrismEdges(const std::vector<TTerrainVolumeTriangle>& Prisms, std::vector<int32_t>& From,
                     std::vector<int32_t>& To, std::vector<int32_t>& Match)
{
    // Edge 3 * t + k is side k of prism t. LinkTrianglesQuietly turns a matched edge back into
    // prism and side with / 3 and % 3, so this layout must change together with that code.
    const size_t n = Prisms.size();
    From.resize(3 * n);
    To.resize(3 * n);
    for (size_t t = 0; t < n; ++t) {
        const TTerrainVolumeTriangle& tr = Prisms[t];
        From[3 * t] = tr.P1, To[3 * t] = tr.P2;
        From[3 * t + 1] = tr.P2, To[3 * t + 1] = tr.P3;
        From[3 * t + 2] = tr.P3, To[3 * t + 2] = tr.P1;
    }
    MatchEdges(From, To, Match);
}

// An open-addressing table from 64-bit keys to non-negative values, for
// the many small lookups of the column merge.
class TFlatTable {
public:
    // The value of the key; -1 when absent.
    int32_t Find(uint64_t k) const
    {
        // The walk over occupied places ends at the first empty one. There is one, because Get
        // keeps the table at most half full.
        for (size_t at = Slot(k);; at = (at + 1) & FMask) {
            const TEntry& e = FEntries[at];
            if (e.Value < 0)
                return -1;
            if (e.Key == k)
                return e.Value;
        }
    }
    // The value slot of the key, added with -1 when absent (the caller
    // stores a value at once).
    int32_t& Get(uint64_t k)
    {
        // With 16 places the ninth key makes 2 * (8 + 1) = 18 > 16 and doubles the table. The
        // check comes before the search, so any call may move the entries: a reference returned
        // earlier must not be used after another Get.
        if (2 * (FCount + 1) > FEntries.size())
            Grow();
        size_t at = Slot(k);
        for (; FEntries[at].Value >= 0; at = (at + 1) & FMask)
            if (FEntries[at].Key == k)
                return FEntries[at].Value;
        // The new entry still has value -1 here, which also means empty. Until the caller stores a
        // value of 0 or more, Find and Grow do not see the key.
        ++FCount;
        FEntries[at].Key = k;
        return FEntries[at].Value;
    }

private:
    // Key and value side by side: one probe touches one cache line.
    struct TEntry {
        uint64_t Key = 0;
        int32_t Value = -1;
    };
    std::vector<TEntry> FEntries = std::vector<TEntry>(16);
    size_t FMask = 15, FCount = 0;

    // Mixes all bits of the key into the low ones, because the mask keeps only those. PairKey puts
    // the first cell index in the upper half, so without mixing all cells that differ only in that
    // index would fall on one place.
    size_t Slot(uint64_t k) const
    {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        k *= 0xc4ceb9fe1a85ec53ULL;
        k ^= k >> 33;
        return static_cast<size_t>(k) & FMask;
    }
    void Grow()
    {
        // After the swap, old holds the previous entries and the member the empty table of double
        // size. The size stays a power of two, as the mask needs.
        std::vector<TEntry> old(FEntries.size() * 2);
        std::swap(old, FEntries);
        FMask = FEntries.size() - 1;
        for (const TEntry& e : old)
            if (e.Value >= 0) {
                // Each entry is placed again by the new mask. The keys are distinct already, so
                // looking for an empty place is enough and FCount does not change.
                size_t at = Slot(e.Key);
                while (FEntries[at].Value >= 0)
                    at = (at + 1) & FMask;
                FEntries[at] = e;
            }
    }
};

// Adds the tetrahedra from corner 0 to the eight faces of the prism; those whose face contains
// corner 0 are flat and add nothing. Absolute values make the result independent of the winding
// and of which surface lies higher. Corners (0,0), (1,0), (0,1) between heights 0 and 2 give three
// tetrahedra of 2/6 and one of 0: volume 1, equal to 0.5 * 2.
double TriangleVolume(const TVec (&v)[6])
{
    static constexpr int32_t faces[8][3] = {{0, 1, 2}, {3, 5, 4}, {0, 1, 4}, {0, 4, 3},
                                            {1, 2, 5}, {1, 5, 4}, {2, 0, 3}, {2, 3, 5}};
    double sum = 0;
    for (const auto& f : faces) {
        const TVec a = Sub(v[f[0]], v[0]), b = Sub(v[f[1]], v[0]), c = Sub(v[f[2]], v[0]);
        sum += std::fabs(Dot(a, Cross(b, c))) / 6;
    }
    return sum;
}

// The present local time as text. The format must give fewer than 64 characters, since strftime
// leaves the buffer unspecified when the text does not fit; the two formats used for the signature
// give 8 and 10.
std::string NowText(const char* format)
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[64];
    std::strftime(b, sizeof b, format, &tm);
    return b;
}

// Plan points in a balanced two-dimensional tree, split alternately on X
// and Y at the median, for the distance to the nearest of them.
class TPointTree {
public:
    // The tree needs no nodes: the points are reordered in place, the root of a range [lo, hi) is
    // its middle element, and the two halves beside it are its subtrees. Build and Search must
    // therefore compute mid and alternate the axis in the same way.
    explicit TPointTree(std::vector<std::pair<double, double>> points) : P(std::move(points))
    {
        Build(0, P.size(), 0);
    }

    // The distance from (x, y) to the nearest point; the search may stop
    // with any distance not above `enough` once one is found, since the
    // caller only needs to know the nearest is not farther than that.
    double Nearest(double x, double y, double enough) const
    {
        // Infinity is also the answer for an empty tree. A negative `enough` switches the early
        // stop off, since no distance is below zero.
        double best = std::numeric_limits<double>::infinity();
        Search(0, P.size(), 0, x, y, enough, best);
        return best;
    }

private:
    std::vector<std::pair<double, double>> P;

    static double Coord(const std::pair<double, double>& p, int axis) { return axis == 0 ? p.first : p.second; }

    void Build(size_t lo, size_t hi, int axis)
    {
        if (hi - lo <= 1)
            return;
        const size_t mid = lo + (hi - lo) / 2;
        // Puts the median at mid, with coordinates not above it before and not below it after.
        // Points equal to the median may land on either side; Search copes, because a difference
        // of 0 does not exclude the second half.
        std::nth_element(P.begin() + std::ptrdiff_t(lo), P.begin() + std::ptrdiff_t(mid), P.begin() + std::ptrdiff_t(hi),
                         [axis](const auto& a, const auto& b) { return Coord(a, axis) < Coord(b, axis); });
        Build(lo, mid, 1 - axis);
        Build(mid + 1, hi, 1 - axis);
    }

    // Returns true once the distance found is not above `enough`.
    bool Search(size_t lo, size_t hi, int axis, double x, double y, double enough, double& best) const
    {
        if (lo >= hi)
            return false;
        const size_t mid = lo + (hi - lo) / 2;
        const auto& m = P[mid];
        best = std::min(best, std::hypot(m.first - x, m.second - y));
        if (best <= enough)
            return true;
        const double diff = (axis == 0 ? x : y) - Coord(m, axis);
        const bool low = diff < 0;
        // The half holding (x, y) goes first: it is likely to lower the best distance enough for
        // the other half to be left out by the test that follows.
        if (low ? Search(lo, mid, 1 - axis, x, y, enough, best) : Search(mid + 1, hi, 1 - axis, x, y, enough, best))
            return true;
        // Every point beyond the split lies at least |diff| away.
        if (std::fabs(diff) > best)
            return false;
        return low ? Search(mid + 1, hi, 1 - axis, x, y, enough, best) : Search(lo, mid, 1 - axis, x, y, enough, best);
    }
};

}  // namespace

// ---- clipping ----

void TerrainVolumeClip(TVec* Polygon, int32_t& Count, double AX, double AY, double BX, double BY, int32_t Side)
{
    // Cuts the polygon by the infinite line through A and B, walking its edges and writing the
    // kept ends and the crossings. The caller's array must have room for 16 corners whatever Count
    // is, because the result is copied back into it. A polygon with nothing on the wanted side
    // comes back with Count 0.
    if (Count <= 0)
        return;
    // Twice the capacity, because an edge may add two corners before the count is capped at the
    // end of the step.
    TVec out[MaxCorners * 2];
    int32_t n = 0;
    // A corner on the line gives 0 and is inside for neither side. It is not lost: the crossing
    // computed on the edge to an inside neighbour falls on it. It may thus appear twice, which
    // AddSolid removes by leaving out triangles with coinciding corners.
    const auto inside = [&](const TVec& p) { return PointSide(AX, AY, BX, BY, p.X, p.Y) == Side; };
    const auto crossing = [&](const TVec& p, const TVec& q) {
        const double ex = q.X - p.X, ey = q.Y - p.Y, lx = BX - AX, ly = BY - AY;
        const double den = ex * ly - ey * lx;
        // The division below needs edges that are not parallel to the line. For nearly parallel
        // ones the start corner stands in for the crossing.
        if (std::fabs(den) <= 1e-19) {
            LogLine("TTerrainVolume.SutherlandHodgman: Non-parallel lines do not intersect, results may be invalid");
            return p;
        }
        // t is the share of the way from p to q. For the line from (5,0) to (5,10) and the edge
        // from (0,0,0) to (10,0,2) it is 50 / 100 = 0.5 and the crossing (5,0,1). Z is
        // interpolated with the same t, so new corners stay on the plane of the piece.
        const double t = ((AX - p.X) * ly - (AY - p.Y) * lx) / den;
        return TVec{p.X + t * ex, p.Y + t * ey, p.Z + t * (q.Z - p.Z)};
    };
    for (int32_t i = 0; i < Count; ++i) {
        // The references point into the input, so the output is collected apart and copied back
        // only after the last edge has been read.
        const TVec& p = Polygon[i];
        const TVec& q = Polygon[(i + 1) % Count];
        const bool pi = inside(p), qi = inside(q);
        if (pi && qi) {
            out[n++] = q;
        } else if (!pi && qi) {
            out[n++] = crossing(p, q);
            out[n++] = q;
        } else if (pi && !qi) {
            out[n++] = crossing(p, q);
        }
        if (n > MaxCorners)
            n = MaxCorners;
    }
    std::copy(out, out + n, Polygon);
    Count = n;
}

// ---- boundaries and outline ----

void TTerrainVolumeBoundary::Invert() { std::reverse(Points.begin(), Points.end()); }

// The shoelace sum gives the signed area, positive for a counter-clockwise loop. The points must
// be valid positions in Columns. Reversing changes only the sign, so Degenerate can use the area
// measured before: a loop of 0.3 by 0.3 units has 0.09 and is marked. A loop without points has
// area 0 and is marked too.
void TTerrainVolumeBoundary::Orient(bool Ccw, const std::vector<TTerrainVolumeColumn>& Columns)
{
    double a = 0;
    const size_t n = Points.size();
    for (size_t i = 0; i < n; ++i) {
        const TTerrainVolumeColumn& p = Columns[size_t(Points[i])];
        const TTerrainVolumeColumn& q = Columns[size_t(Points[(i + 1) % n])];
        a += p.X * q.Y - q.X * p.Y;
    }
    a /= 2;
    if ((Ccw && a < 0) || (!Ccw && a > 0))
        Invert();
    Degenerate = std::fabs(a) < 0.1;
}

// Index records the position in Points. Tesselate works on a shrinking copy, and through Index its
// triangles still name points of the full outline.
void TTerrainVolumeExtents::AddPoint(double X, double Y)
{
    Points.push_back({static_cast<int32_t>(Points.size()), X, Y});
}

void TTerrainVolumeExtents::AddTriangle(int32_t P1, int32_t P2, int32_t P3) { Triangles.push_back({P1, P2, P3}); }

// Renumbers the points after reversing them. Triangles made earlier would then name other points,
// so the direction has to be settled before Tesselate, as Calculate does.
void TTerrainVolumeExtents::Invert()
{
    std::reverse(Points.begin(), Points.end());
    for (size_t i = 0; i < Points.size(); ++i)
        Points[i].Index = static_cast<int32_t>(i);
}

// Only the sign of the sum matters here, so it is not halved. An outline of zero area is left as
// it is.
void TTerrainVolumeExtents::Orient(bool Ccw)
{
    double a = 0;
    const size_t n = Points.size();
    for (size_t i = 0; i < n; ++i)
        a += Points[i].X * Points[(i + 1) % n].Y - Points[(i + 1) % n].X * Points[i].Y;
    if ((Ccw && a < 0) || (!Ccw && a > 0))
        Invert();
}

// Cuts off one convex corner at a time until three points are left, so n points give n - 2
// triangles. The square 0, 1, 2, 3 gives (0, 1, 2), then point 1 is removed and (0, 2, 3) remains.
// Fewer than three points give no triangles.
void TTerrainVolumeExtents::Tesselate()
{
    Triangles.clear();
    std::vector<TExtentsPoint> work = Points;
    while (work.size() > 3) {
        const size_t n = work.size();
        bool found = false;
        for (size_t s = 0; s < n && !found; ++s) {
            const TExtentsPoint& a = work[s];
            const TExtentsPoint& b = work[(s + 1) % n];
            const TExtentsPoint& c = work[(s + 2) % n];
            // Only a clear left turn is a possible ear in a counter-clockwise outline. Straight
            // and reflex corners are passed over, which also keeps the divisor d below away from
            // zero.
            if (PointSide(a.X, a.Y, b.X, b.Y, c.X, c.Y) != -1)
                continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == s || k == (s + 1) % n || k == (s + 2) % n)
                    continue;
                const double d = SignedArea2(a.X, a.Y, b.X, b.Y, c.X, c.Y);
                const double u = SignedArea2(work[k].X, work[k].Y, b.X, b.Y, c.X, c.Y) / d;
                const double v = SignedArea2(a.X, a.Y, work[k].X, work[k].Y, c.X, c.Y) / d;
                // A point on the border of the ear counts as inside, within the tolerance, so an
                // ear whose diagonal touches another corner is refused.
                if (u >= -1e-9 && v >= -1e-9 && 1 - u - v >= -1e-9)
                    empty = false;
            }
            if (!empty)
                continue;
            // Has to come before the erase: a, b and c refer into work, and erasing moves the
            // points behind the removed one.
            AddTriangle(a.Index, b.Index, c.Index);
            // Removes the middle point b, the tip of the ear; a and c become neighbours. The
            // modulo covers an ear that spans the end of the list.
            work.erase(work.begin() + static_cast<std::ptrdiff_t>((s + 1) % n));
            found = true;
        }
        if (!found) {
            // Only an outline that is not simple (crossing or folded onto a
            // line) has no ear: it gives no triangles.
            LogLine("Terrain volume outline: no ear left to cut among " + std::to_string(n) +
                    " points; the outline is not simple and gives no triangles");
            Triangles.clear();
            return;
        }
    }
    if (work.size() == 3)
        AddTriangle(work[0].Index, work[1].Index, work[2].Index);
}

// ---- the classes ----

void TTerrainVolumeClass::SetTag(TTerrainVolumeClassTag ATag)
{
    // The tag does more than choose this name: FindChunks and Rebuild take the prefix of the chunk
    // names from it.
    Tag = ATag;
    Name = TranslateText(ATag == vcCuttings ? "Ορύγματα" : "Επιχώσεις");
}

void TTerrainVolumeClass::ClearResults()
{
    // Tag, name, origin and centroid are left alone. GetCentroid replaces the centroid when the
    // class is processed again.
    FLookupValid = false;
    Triangles.clear();
    Chunks.clear();
    Area = Surface = Volume = OtherArea = OtherSurface = OtherVolume = 0;
}

TTerrainVolumeTriangle& TTerrainVolumeClass::AddTriangle(double X1, double Y1, double X2, double Y2, double X3,
                                                         double Y3, double Z1, double Z2, double Z3, double Z4,
                                                         double Z5, double Z6)
{
    // Z1 to Z3 are the heights on the Za surface and Z4 to Z6 those on the Zb surface. The origin
    // goes into the stored corners only, while area, surface and volume are measured on the
    // coordinates as passed, which keeps digits that products of large plan coordinates would
    // lose. P1 to P3 stay 0 until MergeColumns or Rebuild sets them.
    TTerrainVolumeTriangle t;
    t.V1 = {X1 + OriginX, Y1 + OriginY, Z1, Z4};
    t.V2 = {X2 + OriginX, Y2 + OriginY, Z2, Z5};
    t.V3 = {X3 + OriginX, Y3 + OriginY, Z3, Z6};
    t.Area = std::fabs(SignedArea2(X1, Y1, X2, Y2, X3, Y3)) / 2;
    // The inclined area of the Za face, not of both faces. Corners (0,0,0), (1,0,1), (0,1,0) have
    // a plan area of 0.5 and a surface of about 0.707.
    t.Surface = Length(Cross(TVec{X2 - X1, Y2 - Y1, Z2 - Z1}, TVec{X3 - X1, Y3 - Y1, Z3 - Z1})) / 2;
    const TVec v[6] = {{X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3}, {X1, Y1, Z4}, {X2, Y2, Z5}, {X3, Y3, Z6}};
    t.Volume = TriangleVolume(v);
    FLookupValid = false;
    Triangles.push_back(t);
    // The reference holds only until the next prism is added, since the vector may then move.
    return Triangles.back();
}

void TTerrainVolumeClass::AddSolid(double A, double B, double C, double D, const TVec* Vertex, int32_t VertexCount)
{
    // Compares X and Y separately, so the limit is a square and not a circle. The triangles it
    // removes are slivers from clipping, whose corners the column merge could join into one.
    const auto same = [](const TVec& p, const TVec& q) {
        return std::fabs(p.X - q.X) <= 0.001 && std::fabs(p.Y - q.Y) <= 0.001;
    };
    // Every triangle starts at corner 0: five corners give (0,1,2), (0,2,3), (0,3,4). This covers
    // the piece only when it is convex, which clipping triangles by lines ensures. Fewer than
    // three corners add nothing.
    for (int32_t i = 1; i + 1 < VertexCount; ++i) {
        const TVec &a = Vertex[0], &b = Vertex[i], &c = Vertex[i + 1];
        if (same(a, b) || same(b, c) || same(a, c))
            continue;
        // The corners' own Z become Za and the heights of the plane below or above them become Zb.
        AddTriangle(a.X, a.Y, b.X, b.Y, c.X, c.Y, a.Z, b.Z, c.Z, PlaneHeight(A, B, C, D, a.X, a.Y),
                    PlaneHeight(A, B, C, D, b.X, b.Y), PlaneHeight(A, B, C, D, c.X, c.Y));
    }
}

// Fills T1 to T3 from the column indexes P1 to P3, so the corners must have been merged first. It
// shows nothing itself, which lets PostProcessClasses call it on work threads and leave the
// message to the calling thread.
size_t TTerrainVolumeClass::LinkTrianglesQuietly()
{
    for (TTerrainVolumeTriangle& t : Triangles)
        t.T1 = t.T2 = t.T3 = -1;
    const size_t n = Triangles.size();
    std::vector<int32_t> from, to, match;
    MatchPrismEdges(Triangles, from, to, match);
    size_t inconsistent = 0;
    // In edge order, so that of several prisms across one edge the last
    // one is what the first keeps.
    for (size_t i = 0; i < 3 * n; ++i) {
        // Kept edges (-1) and repeated ones (-2) make no link of their own; a kept edge gets its
        // link when its reverse comes along.
        if (match[i] < 0)
            continue;
        const int32_t t = static_cast<int32_t>(i / 3), e = static_cast<int32_t>(i % 3);
        const int32_t u = match[i] / 3;
        const int32_t pa = from[i], pb = to[i];
        TTerrainVolumeTriangle& tt = Triangles[size_t(t)];
        (e == 0 ? tt.T1 : e == 1 ? tt.T2 : tt.T3) = u;
        // The link is written on both sides, but need not stay mutual. If prism 0 has the edge 5-7
        // and prisms 1 and 2 both have 7-5, both point to prism 0, while prism 0 ends up pointing
        // to prism 2.
        TTerrainVolumeTriangle& uu = Triangles[size_t(u)];
        if (uu.P1 == pb && uu.P2 == pa)
            uu.T1 = t;
        else if (uu.P2 == pb && uu.P3 == pa)
            uu.T2 = t;
        else if (uu.P3 == pb && uu.P1 == pa)
            uu.T3 = t;
        else
            ++inconsistent;
    }
    return inconsistent;
}

// For a caller on the thread that may show messages, such as Rebuild; at most one message is
// shown, however many prisms are concerned.
void TTerrainVolumeClass::LinkTriangles()
{
    if (LinkTrianglesQuietly() > 0)
        ShowMessageBox("Incosistent triangle structures", TMsgKind::Error);
}

// Flood fill over the links T1 to T3, which must be up to date. Each prism ends in one chunk, and
// chunks are numbered by their lowest unvisited prism at the time, so the same prisms in the same
// order give the same chunks and names.
void TTerrainVolumeClass::FindChunks()
{
    Chunks.clear();
    for (TTerrainVolumeTriangle& t : Triangles)
        t.Chunk = -1;
    const std::string prefix =
        TranslateText(Tag == vcCuttings ? "Ο#Volume Cuttings Chunk Name#" : "Ε#Volume Fillings Chunk Name#");
    size_t cursor = 0;
    std::vector<int32_t> stack;
    while (true) {
        // The cursor only moves forward, because a prism once given a chunk keeps it; finding all
        // the starting prisms is thus one pass over the list.
        while (cursor < Triangles.size() && Triangles[cursor].Chunk >= 0)
            ++cursor;
        if (cursor >= Triangles.size())
            break;
        TTerrainVolumeChunk chunk;
        chunk.Index = static_cast<int32_t>(Chunks.size());
        chunk.Name = prefix + std::to_string(chunk.Index + 1);
        stack.assign(1, static_cast<int32_t>(cursor));
        while (!stack.empty()) {
            const int32_t t = stack.back();
            stack.pop_back();
            TTerrainVolumeTriangle& tr = Triangles[size_t(t)];
            // A prism can be on the stack several times, once for each neighbour that reached it
            // before it was taken. Without this test its area and volume would be counted again
            // and the fill would not end.
            if (tr.Chunk >= 0)
                continue;
            tr.Chunk = chunk.Index;
            chunk.Members.push_back(t);
            chunk.Area += tr.Area;
            chunk.Surface += tr.Surface;
            chunk.Volume += tr.Volume;
            // The last one pushed is taken first, so the walk goes on across T3, then T2, then T1.
            // This fixes the order of Members, and with it the order of the chunk's triangles.
            for (int32_t n : {tr.T1, tr.T2, tr.T3})
                if (n >= 0)
                    stack.push_back(n);
        }
        Chunks.push_back(std::move(chunk));
    }
    // The prisms are copied only after all chunks are found, so that the copies carry their chunk
    // number. T1 to T3 in a copy still count in the class's list, not in the chunk's.
    for (TTerrainVolumeChunk& chunk : Chunks) {
        chunk.Triangles.reserve(chunk.Members.size());
        for (int32_t m : chunk.Members)
            chunk.Triangles.push_back(Triangles[size_t(m)]);
    }
}

// The two parts write different members of the chunk and only read its triangles, so they can run
// at the same time. Inside part 0 the order is fixed: the outlines are built from the edges, and
// the label position from the outlines. A step that needs results of the other part would break
// this.
void TTerrainVolumeClass::ShapeChunk(TTerrainVolumeChunk& Chunk, int32_t Part,
                                     const std::vector<TTerrainVolumeColumn>& Columns)
{
    if (Part == 0) {
        Chunk.GetEdges();
        Chunk.GetBoundaries(Columns);
        Chunk.GetPosition(Columns);
    } else {
        Chunk.GetSolid();
        Chunk.GetCentroid();
    }
}

namespace {

// Each chunk's outline and label position (part 0) and its solid and
// centroid (part 1) are its own and read only its prisms: made on the work
// threads, the largest chunks' parts first, so that a big chunk's two parts
// run beside each other and the small ones fill the threads around them.
void ShapeChunks(const std::vector<TTerrainVolumeClass*>& Classes, const std::vector<TTerrainVolumeColumn>& Columns)
{
    struct TPart {
        TTerrainVolumeClass* Class;
        TTerrainVolumeChunk* Chunk;
        int32_t Part;
    };
    // The parts hold pointers to the chunks, so no Chunks vector may grow or shrink until all
    // parts are done.
    std::vector<TPart> parts;
    for (TTerrainVolumeClass* c : Classes)
        for (TTerrainVolumeChunk& chunk : c->Chunks)
            for (int32_t part : {0, 1})
                parts.push_back({c, &chunk, part});
    // Parts of equal size keep their order, so the two parts of one chunk stay together among
    // chunks of the same size.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TPart& a, const TPart& b) { return a.Chunk->Triangles.size() > b.Chunk->Triangles.size(); });
    const std::thread::id caller = std::this_thread::get_id();
    // Everything is captured by reference, so RunPieces has to finish all parts before this
    // function returns. The calling thread keeps its MatchEdges scratch for further calls; the
    // other threads give theirs back.
    platform::RunPieces(parts.size(), [&](size_t i) {
        parts[i].Class->ShapeChunk(*parts[i].Chunk, parts[i].Part, Columns);
        if (std::this_thread::get_id() != caller)
            ReleaseEdgeScratch();
    });
}

}  // namespace

// Expects linked prisms: LinkTriangles or LinkTrianglesQuietly has to run first. Totals and the
// class centroid are not made here.
void TTerrainVolumeClass::GetChunks(const std::vector<TTerrainVolumeColumn>& Columns)
{
    FindChunks();
    ShapeChunks({this}, Columns);
}

void TTerrainVolumeClass::GetTotals()
{
    // Chunks below the minimum volume are summed apart in the Other totals; a chunk of just that
    // volume still counts in the main ones. With a minimum of 5, chunks of 3, 5 and 12 give Volume
    // 17 and OtherVolume 3.
    Area = Surface = Volume = OtherArea = OtherSurface = OtherVolume = 0;
    for (const TTerrainVolumeChunk& c : Chunks) {
        if (MinimumVolumeUsed && MinimumVolume > c.Volume) {
            OtherArea += c.Area;
            OtherSurface += c.Surface;
            OtherVolume += c.Volume;
        } else {
            Area += c.Area;
            Surface += c.Surface;
            Volume += c.Volume;
        }
    }
}

void TTerrainVolumeClass::GetCentroid()
{
    // The mean of the chunk centroids weighted by volume. It divides by Volume, so GetTotals must
    // have run before, and the test for small chunks must be the same in both, or the weights
    // would not add up to the divisor. With no volume the centroid is zero.
    Centroid = {};
    for (const TTerrainVolumeChunk& c : Chunks) {
        if (MinimumVolumeUsed && MinimumVolume > c.Volume)
            continue;
        Centroid.X += c.Volume * c.Centroid.X;
        Centroid.Y += c.Volume * c.Centroid.Y;
        Centroid.Z += c.Volume * c.Centroid.Z;
    }
    if (Volume != 0)
        Centroid = {Centroid.X / Volume, Centroid.Y / Volume, Centroid.Z / Volume};
}

void TTerrainVolumeClass::PostProcess(const std::vector<TTerrainVolumeColumn>& Columns)
{
    PostProcessClasses({this}, Columns);
}

void TTerrainVolumeClass::PostProcessClasses(const std::vector<TTerrainVolumeClass*>& Classes,
                                             const std::vector<TTerrainVolumeColumn>& Columns)
{
    // The classes link their prisms and find their chunks side by side (a
    // class's own work, one thread each); the message is the caller's.
    std::vector<size_t> inconsistent(Classes.size(), 0);
    const std::thread::id caller = std::this_thread::get_id();
    // Each piece touches one class and its own element of `inconsistent`, so no lock is needed.
    // The same class must not appear twice in Classes.
    platform::RunPieces(Classes.size(), [&](size_t i) {
        inconsistent[i] = Classes[i]->LinkTrianglesQuietly();
        Classes[i]->FindChunks();
        if (std::this_thread::get_id() != caller)
            ReleaseEdgeScratch();
    });
    for (size_t n : inconsistent)
        if (n > 0)
            ShowMessageBox("Incosistent triangle structures", TMsgKind::Error);
    // Begins only when all classes have their chunks, since the parts point into them. The totals
    // and the class centroids follow, because they are built from the chunk centroids made here.
    ShapeChunks(Classes, Columns);
    for (TTerrainVolumeClass* c : Classes) {
        c->GetTotals();
        c->GetCentroid();
    }
}

// Fills mutable members from const queries. Two queries on one class must therefore not run at the
// same time on different threads while the grid is still to be made.
void TTerrainVolumeClass::BuildLookup() const
{
    TLookupGrid& g = FLookup;
    g = TLookupGrid{};
    g.Prisms = Triangles.size();
    // Set before the early returns: a class without prisms or without finite bounds keeps an empty
    // grid, answers -1, and does not try to build it again at each query.
    FLookupValid = true;
    if (Triangles.empty())
        return;
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX, sum = 0;
    for (const TTerrainVolumeTriangle& t : Triangles) {
        const double x0 = std::min({t.V1.X, t.V2.X, t.V3.X}), x1 = std::max({t.V1.X, t.V2.X, t.V3.X});
        const double y0 = std::min({t.V1.Y, t.V2.Y, t.V3.Y}), y1 = std::max({t.V1.Y, t.V2.Y, t.V3.Y});
        minX = std::min(minX, x0), maxX = std::max(maxX, x1);
        minY = std::min(minY, y0), maxY = std::max(maxY, y1);
        sum += (x1 - x0) + (y1 - y0);
    }
    if (!std::isfinite(minX + minY + maxX + maxY))
        return;
    // The average side of the prisms' plan boxes, so that a typical prism meets few cells. Boxes
    // of 2 by 2 and 4 by 4 give (4 + 8) / (2 * 2) = 3. The lower limit prevents a division by zero
    // when all boxes are points.
    const double cell = std::max(sum / (2.0 * static_cast<double>(Triangles.size())), 1e-6);
    // The limit of 2048 each way bounds the memory of the grid; when it applies, the cells become
    // larger than the average box, since the cell size is worked out again from the count.
    g.NX = std::clamp<int64_t>(static_cast<int64_t>((maxX - minX) / cell) + 1, 1, 2048);
    g.NY = std::clamp<int64_t>(static_cast<int64_t>((maxY - minY) / cell) + 1, 1, 2048);
    g.MinX = minX, g.MinY = minY;
    // The small addition keeps the size above zero when all prisms share one X, and makes the
    // largest X fall within the last cell.
    g.CellX = (maxX - minX) / static_cast<double>(g.NX) + 1e-9;
    g.CellY = (maxY - minY) / static_cast<double>(g.NY) + 1e-9;
    g.Cells.assign(static_cast<size_t>(g.NX * g.NY), {});
    for (int32_t i = 0; i < static_cast<int32_t>(Triangles.size()); ++i) {
        const TTerrainVolumeTriangle& t = Triangles[size_t(i)];
        const auto cx = [&](double x) {
            return std::clamp<int64_t>(static_cast<int64_t>((x - g.MinX) / g.CellX), 0, g.NX - 1);
        };
        const auto cy = [&](double y) {
            return std::clamp<int64_t>(static_cast<int64_t>((y - g.MinY) / g.CellY), 0, g.NY - 1);
        };
        // The box widened by the containment tolerance.
        const int64_t i0 = cx(std::min({t.V1.X, t.V2.X, t.V3.X}) - 1e-6), i1 = cx(std::max({t.V1.X, t.V2.X, t.V3.X}) + 1e-6);
        const int64_t j0 = cy(std::min({t.V1.Y, t.V2.Y, t.V3.Y}) - 1e-6), j1 = cy(std::max({t.V1.Y, t.V2.Y, t.V3.Y}) + 1e-6);
        // A prism is listed in every cell its box meets, so a query has to look at one cell only.
        // Prisms are added by rising index, which the query relies on for the lowest hit.
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t k = i0; k <= i1; ++k)
                g.Cells[size_t(j * g.NX + k)].push_back(i);
    }
}

int32_t TTerrainVolumeClass::GetTriangleIndexFromXY(double X, double Y) const
{
    // The comparison of counts also catches a list filled or emptied directly, without AddTriangle
    // or ClearLookup. It does not notice corners moved in place, for which ClearLookup is needed.
    if (!FLookupValid || FLookup.Prisms != Triangles.size())
        BuildLookup();
    const TLookupGrid& g = FLookup;
    if (g.Cells.empty() || !std::isfinite(X) || !std::isfinite(Y))
        return -1;
    const double fx = (X - g.MinX) / g.CellX, fy = (Y - g.MinY) / g.CellY;
    // Points farther out than one cell are refused before the conversion to an integer, which is
    // undefined for values out of range. Points just outside are clamped into the border cell and
    // left to the exact test.
    if (fx < -1 || fy < -1 || fx > static_cast<double>(g.NX) + 1 || fy > static_cast<double>(g.NY) + 1)
        return -1;
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(fx), 0, g.NX - 1);
    const int64_t j = std::clamp<int64_t>(static_cast<int64_t>(fy), 0, g.NY - 1);
    // A cell lists its prisms in list order: the first hit is the lowest.
    for (int32_t k : g.Cells[size_t(j * g.NX + i)]) {
        const TTerrainVolumeTriangle& t = Triangles[size_t(k)];
        if (InTriangle(t.V1.X, t.V1.Y, t.V2.X, t.V2.Y, t.V3.X, t.V3.Y, X, Y))
            return k;
    }
    return -1;
}

// ---- chunks ----

void TTerrainVolumeChunk::GetEdges()
{
    // Makes one entry for each edge shared by two prisms and one for each free edge. Prisms
    // (0,1,2) and (1,0,3) have six sides but five entries: 0-1 is met twice and loses its Boundary
    // flag, the other four keep it.
    Edges.clear();
    const size_t n = Triangles.size();
    std::vector<int32_t> from, to, match, edgeOf(3 * n, -1);
    MatchPrismEdges(Triangles, from, to, match);
    Edges.reserve(3 * n);
    for (size_t i = 0; i < 3 * n; ++i) {
        if (match[i] >= 0) {
            // A match names an earlier kept edge, and every edge without a match was given its
            // entry when it was met, so edgeOf is set here.
            Edges[size_t(edgeOf[size_t(match[i])])].Boundary = false;
            continue;
        }
        edgeOf[i] = static_cast<int32_t>(Edges.size());
        Edges.push_back({true, from[i], to[i], false});
    }
}

// Joins the free edges into closed loops. For the free edges 1-2, 2-0, 0-3 and 3-1 the walk starts
// at 1 and collects 1, 2, 0, 3, then returns to 1 and stops, so the first point is not repeated.
// The Marked flags stay set, so GetEdges must run again before a second call.
void TTerrainVolumeChunk::GetBoundaries(const std::vector<TTerrainVolumeColumn>& Columns)
{
    Boundaries.clear();
    // The free edges at each point, in array order.
    std::unordered_map<int32_t, std::vector<int32_t>> at;
    for (int32_t i = 0; i < static_cast<int32_t>(Edges.size()); ++i)
        if (Edges[size_t(i)].Boundary) {
            // An edge is entered at both of its ends, because the walk may pass it in either
            // direction. One whose ends are the same point is entered once.
            at[Edges[size_t(i)].P1].push_back(i);
            if (Edges[size_t(i)].P2 != Edges[size_t(i)].P1)
                at[Edges[size_t(i)].P2].push_back(i);
        }
    const auto next = [&](int32_t p) -> int32_t {
        const auto it = at.find(p);
        if (it == at.end())
            return -1;
        for (int32_t e : it->second)
            if (!Edges[size_t(e)].Marked)
                return e;
        return -1;
    };
    size_t cursor = 0;
    while (true) {
        while (cursor < Edges.size() && (!Edges[cursor].Boundary || Edges[cursor].Marked))
            ++cursor;
        if (cursor >= Edges.size())
            break;
        // The reference stays good during the walk, because edges are only marked here, not added
        // or removed.
        TTerrainVolumeEdge& first = Edges[cursor];
        const int32_t a = first.P1;
        int32_t b = first.P2;
        first.Marked = true;
        TTerrainVolumeBoundary loop;
        loop.Points.push_back(a);
        // Each step marks one more edge, so the walk ends even where several loops touch in one
        // point. There the first unmarked edge in array order is followed.
        while (b != a) {
            loop.Points.push_back(b);
            const int32_t e = next(b);
            if (e < 0)
                break;
            Edges[size_t(e)].Marked = true;
            // Goes on to the other end of the edge, whichever way the edge was stored.
            b = Edges[size_t(e)].P1 == b ? Edges[size_t(e)].P2 : Edges[size_t(e)].P1;
        }
        loop.Orient(true, Columns);
        Boundaries.push_back(std::move(loop));
    }
}

// Picks the prism centre whose nearest outline point is farthest away, so that the label falls in
// a broad part of the chunk. The distance is to the outline's points, not to the lines between
// them.
void TTerrainVolumeChunk::GetPosition(const std::vector<TTerrainVolumeColumn>& Columns)
{
    if (Triangles.empty())
        return;
    const auto centre = [](const TTerrainVolumeTriangle& t, double& x, double& y) {
        x = (t.V1.X + t.V2.X + t.V3.X) / 3;
        y = (t.V1.Y + t.V2.Y + t.V3.Y) / 3;
    };
    // The first prism's centre stands when the chunk has no outline to measure against.
    centre(Triangles.front(), PositionX, PositionY);
    if (Boundaries.empty())
        return;
    // The outline points in a two-dimensional tree; a centre's search stops
    // as soon as it is known not to lie farther from the outline than the
    // best so far.
    std::vector<std::pair<double, double>> pts;
    for (const TTerrainVolumeBoundary& b : Boundaries)
        for (int32_t p : b.Points)
            pts.emplace_back(Columns[size_t(p)].X, Columns[size_t(p)].Y);
    const TPointTree tree(std::move(pts));
    // Below any distance, so the first centre is searched in full and accepted. Later searches may
    // stop at the first point not farther than the best: with 5 reached, a point found 4.2 away
    // already rules the centre out. Of equal centres the first stays.
    double best = -1;
    for (const TTerrainVolumeTriangle& t : Triangles) {
        double x = 0, y = 0;
        centre(t, x, y);
        const double d = tree.Nearest(x, y, best);
        if (d > best) {
            best = d;
            PositionX = x;
            PositionY = y;
        }
    }
}

// The closed surface of the chunk as triangles: two faces for each prism and two for each side
// without a neighbour. One prism alone gives 2 + 3 * 2 = 8 faces, and two prisms sharing a side 4
// + 4 * 2 = 12. The links copied by FindChunks or Rebuild decide which sides are open.
void TTerrainVolumeChunk::GetSolid()
{
    SolidFaces.clear();
    size_t sides = 0;
    for (const TTerrainVolumeTriangle& t : Triangles)
        sides += size_t(t.T1 == -1) + size_t(t.T2 == -1) + size_t(t.T3 == -1);
    SolidFaces.reserve(2 * Triangles.size() + 2 * sides);
    const auto top = [](const TTerrainVolumeColumn& c) { return TVec{c.X, c.Y, c.Za}; };
    const auto bottom = [](const TTerrainVolumeColumn& c) { return TVec{c.X, c.Y, c.Zb}; };
    for (const TTerrainVolumeTriangle& t : Triangles) {
        // The faces of prism i are at 2 * i and 2 * i + 1; the side faces come after all of these,
        // made in a second pass.
        SolidFaces.push_back({top(t.V1), top(t.V2), top(t.V3)});
        SolidFaces.push_back({bottom(t.V1), bottom(t.V2), bottom(t.V3)});
    }
    for (const TTerrainVolumeTriangle& t : Triangles) {
        const std::pair<const TTerrainVolumeColumn*, const TTerrainVolumeColumn*> sides[3] = {
            {&t.V1, &t.V2}, {&t.V2, &t.V3}, {&t.V3, &t.V1}};
        const int32_t links[3] = {t.T1, t.T2, t.T3};
        for (int32_t k = 0; k < 3; ++k) {
            if (links[k] != -1)
                continue;
            const TTerrainVolumeColumn &a = *sides[k].first, &b = *sides[k].second;
            // The wall between the two surfaces is a quadrilateral, split along the diagonal from
            // the first corner's Za to the second corner's Zb.
            SolidFaces.push_back({top(a), top(b), bottom(b)});
            SolidFaces.push_back({top(a), bottom(b), bottom(a)});
        }
    }
}

void TTerrainVolumeChunk::GetCentroid()
{
    Centroid = {};
    double v = 0;
    // Each prism is represented by the mean of its six corners and weighted by its volume. Means
    // at X 0 and 4 with volumes 1 and 3 give (0 + 12) / 4 = 3.
    for (const TTerrainVolumeTriangle& t : Triangles) {
        const double cx = (t.V1.X + t.V2.X + t.V3.X) / 3, cy = (t.V1.Y + t.V2.Y + t.V3.Y) / 3;
        const double cz = (t.V1.Za + t.V2.Za + t.V3.Za + t.V1.Zb + t.V2.Zb + t.V3.Zb) / 6;
        Centroid.X += cx * t.Volume;
        Centroid.Y += cy * t.Volume;
        Centroid.Z += cz * t.Volume;
        v += t.Volume;
    }
    if (v != 0) {
        Centroid = {Centroid.X / v, Centroid.Y / v, Centroid.Z / v};
        return;
    }
    // No volume to weigh by: the plain mean of the prisms.
    Centroid = {};
    for (const TTerrainVolumeTriangle& t : Triangles) {
        Centroid.X += (t.V1.X + t.V2.X + t.V3.X) / 3;
        Centroid.Y += (t.V1.Y + t.V2.Y + t.V3.Y) / 3;
        Centroid.Z += (t.V1.Za + t.V2.Za + t.V3.Za + t.V1.Zb + t.V2.Zb + t.V3.Zb) / 6;
    }
    if (!Triangles.empty()) {
        const double n = static_cast<double>(Triangles.size());
        Centroid = {Centroid.X / n, Centroid.Y / n, Centroid.Z / n};
    }
}

// ---- the volume ----

TTerrainVolume::TTerrainVolume()
{
    Cuttings.SetTag(vcCuttings);
    Fillings.SetTag(vcFillings);
}

// Turns either kind of terrain into plain triangles, corrects their direction and cuts them to the
// outline. Called after the outline has been oriented and split, because it reads
// Extents.Triangles. The origin is subtracted from the terrain and from the outline alike.
std::vector<TTerrainVolumeSourceTriangle> TTerrainVolume::LoadSource(const TTerrain& T, double OX, double OY) const
{
    std::vector<TTerrainVolumeSourceTriangle> src;
    if (T.TerrainMode == 0) {
        src.reserve(static_cast<size_t>(T.TriangleCount()));
        for (int32_t i = 0; i < T.TriangleCount(); ++i) {
            const auto& tr = T.GetTriangle(i);
            TTerrainVolumeSourceTriangle s;
            TVec* v[3] = {&s.V1, &s.V2, &s.V3};
            bool ok = true;
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t p = tr.Points[size_t(k)];
                // A triangle naming a point outside the list is left out whole, and the rest of
                // the terrain is still used.
                if (p < 0 || p >= static_cast<int32_t>(T.PointList.size())) {
                    ok = false;
                    break;
                }
                const auto& pt = T.GetPoint(p);
                *v[k] = {pt.FX - OX, pt.FY - OY, pt.FZ};
            }
            if (ok)
                src.push_back(s);
        }
    } else {
        const TTerrainDEM2& d = T.DEM2;
        const auto X = [&](int32_t i) { return d.XPosition + i * d.XDistance - OX; };
        const auto Y = [&](int32_t j) { return d.YPosition + j * d.YDistance - OY; };
        // Heights are stored row by row: i runs along X, j along Y.
        const auto h = [&](int32_t i, int32_t j) { return d.Heights[size_t(j) * size_t(d.XCount) + size_t(i)]; };
        // Both loops depend on this: a raster with fewer than two rows or columns, or with fewer
        // heights than its counts call for, gives no triangles.
        const bool sized = d.XCount >= 2 && d.YCount >= 2 &&
                           d.Heights.size() >= size_t(d.XCount) * size_t(d.YCount);
        for (int32_t j = 0; sized && j + 1 < d.YCount; ++j)
            for (int32_t i = 0; i + 1 < d.XCount; ++i) {
                // Each cell is split along the diagonal from (i + 1, j) to (i, j + 1), so a
                // missing height at either end loses both halves. A missing height at one of the
                // other two corners loses only that half. A full raster of 3 by 2 points gives two
                // cells and four triangles.
                if (h(i + 1, j) == d.NoDataHeight || h(i, j + 1) == d.NoDataHeight)
                    continue;
                if (h(i, j) != d.NoDataHeight)
                    src.push_back({{X(i), Y(j), h(i, j)}, {X(i + 1), Y(j), h(i + 1, j)}, {X(i), Y(j + 1), h(i, j + 1)}});
                if (h(i + 1, j + 1) != d.NoDataHeight)
                    src.push_back({{X(i + 1), Y(j), h(i + 1, j)},
                                   {X(i + 1), Y(j + 1), h(i + 1, j + 1)},
                                   {X(i), Y(j + 1), h(i, j + 1)}});
            }
    }
    // A corner that is not a number gives no surface there.
    src.erase(std::remove_if(src.begin(), src.end(),
                             [](const TTerrainVolumeSourceTriangle& s) {
                                 // One test for nine numbers: a sum with an infinite or undefined
                                 // term is not finite.
                                 return !std::isfinite(s.V1.X + s.V1.Y + s.V1.Z + s.V2.X + s.V2.Y + s.V2.Z + s.V3.X +
                                                       s.V3.Y + s.V3.Z);
                             }),
              src.end());
    // Every triangle clockwise in plan, whichever way the raster runs: the
    // clip against an initial triangle keeps the right of its edges.
    for (TTerrainVolumeSourceTriangle& s : src)
        if (SignedArea2(s.V1.X, s.V1.Y, s.V2.X, s.V2.Y, s.V3.X, s.V3.Y) > 0)
            std::swap(s.V2, s.V3);
    // Without outline triangles the terrain is used whole.
    if (Extents.Triangles.empty())
        return src;
    std::vector<TTerrainVolumeSourceTriangle> inside;
    for (const TExtentsTriangle& e : Extents.Triangles) {
        const TExtentsPoint& p1 = Extents.Points[size_t(e.P1)];
        const TExtentsPoint& p2 = Extents.Points[size_t(e.P2)];
        const TExtentsPoint& p3 = Extents.Points[size_t(e.P3)];
        const double ex[3] = {p1.X - OX, p2.X - OX, p3.X - OX}, ey[3] = {p1.Y - OY, p2.Y - OY, p3.Y - OY};
        // Each source triangle is cut by each outline triangle, whose three edges run
        // counter-clockwise and so have their inside on the left, side -1. The outline triangles
        // do not overlap, so a source triangle reaching over several of them is divided among them
        // and not counted twice.
        for (const TTerrainVolumeSourceTriangle& s : src) {
            TVec poly[MaxCorners] = {s.V1, s.V2, s.V3};
            int32_t n = 3;
            for (int32_t k = 0; k < 3 && n > 0; ++k)
                TerrainVolumeClip(poly, n, ex[k], ey[k], ex[(k + 1) % 3], ey[(k + 1) % 3], -1);
            // The cut piece is convex, so a fan from its first corner covers it: up to 6 corners
            // give up to 4 triangles, in the same direction as the source.
            for (int32_t k = 1; k + 1 < n; ++k)
                inside.push_back({poly[0], poly[k], poly[k + 1]});
        }
    }
    return inside;
}

namespace {

// A piece of one surface between the plane A x + B y + C z + D = 0 and
// itself, into Above when the plane lies above it, else Below;
// a piece within 1e-5 of the plane everywhere holds nothing.
void ClassifyPiece(TTerrainVolumeClass& Above, TTerrainVolumeClass& Below, double A, double B, double C, double D,
                   const TVec* Vertex, int32_t Count)
{
    if (Count < 3)
        return;
    // Finds a corner clearly off the plane and lets it decide for the whole piece. That is valid
    // because TOverlay::Piece has already cut along the line where the planes meet, so a piece
    // does not change sides. With the plane at 10 and corners at 10, 10 and 10.05 the third
    // decides and the piece goes into Below.
    double best = 1e-5, height = 0;
    int32_t chosen = -1;
    for (int32_t i = 0; i < Count; ++i) {
        const double h = PlaneHeight(A, B, C, D, Vertex[i].X, Vertex[i].Y);
        const double d = std::fabs(h - Vertex[i].Z);
        if (d > best) {
            chosen = i;
            best = d;
            height = h;
            // A gap of this size leaves no doubt about the side, so the remaining corners need not
            // be looked at.
            if (d > 0.1)
                break;
        }
    }
    if (chosen < 0)
        return;
    (height > Vertex[chosen].Z ? Above : Below).AddSolid(A, B, C, D, Vertex, Count);
}

// The two planes' line of intersection as two plan points; false when they
// are parallel.
bool PlanesMeet(double A, double B, double C, double D, double A2, double B2, double C2, double D2, TVec& p,
                TVec& q)
{
    TVec u1{A, B, C}, u2{A2, B2, C2};
    const double l1 = Length(u1), l2 = Length(u2);
    // Also true for the all-zero plane PlaneOf gives for corners on one line; the piece is then
    // classified without a cut.
    if (!(l1 > 0) || !(l2 > 0))
        return false;
    u1 = {u1.X / l1, u1.Y / l1, u1.Z / l1};
    u2 = {u2.X / l2, u2.Y / l2, u2.Z / l2};
    // The distances are divided by the same lengths as the normals, or the equations would
    // describe other planes.
    D /= l1;
    D2 /= l2;
    const double a11 = Dot(u1, u1), a22 = Dot(u2, u2), a12 = Dot(u1, u2);
    // With unit normals this is the squared sine of the angle between the planes, so planes less
    // than about 1e-6 radians apart count as parallel.
    const double w = a11 * a22 - a12 * a12;
    if (std::fabs(w) <= 1e-12)
        return false;
    // Solves for the point on both planes that is a combination of the two normals. For z = 5 and
    // z = x, c1 is 10 and c2 about -7.07, which gives the point (5, 0, 5).
    const double c1 = (-D * a22 + D2 * a12) / w, c2 = (-D2 * a11 + D * a12) / w;
    const TVec o{c1 * u1.X + c2 * u2.X, c1 * u1.Y + c2 * u2.Y, c1 * u1.Z + c2 * u2.Z};
    const TVec d = Cross(u1, u2);
    // The ends only give the line's position and direction. TerrainVolumeClip treats it as
    // infinite, so the piece may reach beyond them.
    p = {o.X - 128 * d.X, o.Y - 128 * d.Y, o.Z - 128 * d.Z};
    q = {o.X + 128 * d.X, o.Y + 128 * d.Y, o.Z + 128 * d.Z};
    return true;
}

}  // namespace

namespace {

struct TOverlay {
    TTerrainVolume& V;
    template <class Classify>
    void Piece(double A, double B, double C, double D, const TTerrainVolumeSourceTriangle& s, const TVec* clip,
               bool planeMode, const Classify& classify)
    {
        // The part of s within the clip triangle is found first, then divided where the surface of
        // s passes through the plane A to D. The heights come from s, so s gives Za and the plane
        // Zb of the resulting prisms.
        TVec P[MaxCorners] = {s.V1, s.V2, s.V3};
        int32_t n = 3;
        // Against a plane there is no second triangle to stay inside, and clip is null. Between
        // terrains the clip triangle must run clockwise, because the right side of its edges is
        // kept; LoadSource sees to that.
        if (!planeMode) {
            for (int32_t k = 0; k < 3 && n > 0; ++k)
                TerrainVolumeClip(P, n, clip[k].X, clip[k].Y, clip[(k + 1) % 3].X, clip[(k + 1) % 3].Y, 1);
            if (n < 3)
                return;
        }
        double A2 = 0, B2 = 0, C2 = 0, D2 = 0;
        PlaneOf(s.V1, s.V2, s.V3, A2, B2, C2, D2);
        TVec l1, l2;
        if (PlanesMeet(A, B, C, D, A2, B2, C2, D2, l1, l2)) {
            TVec Q[MaxCorners];
            // Both halves are cut from the same piece, so a copy is needed before the first clip
            // overwrites it. A half with nothing in it arrives at classify with fewer than three
            // corners and is dropped there.
            std::copy(P, P + n, Q);
            int32_t m = n;
            TerrainVolumeClip(P, n, l1.X, l1.Y, l2.X, l2.Y, 1);
            TerrainVolumeClip(Q, m, l1.X, l1.Y, l2.X, l2.Y, -1);
            classify(A, B, C, D, P, n);
            classify(A, B, C, D, Q, m);
        } else {
            // Parallel planes do not cross, so the piece lies on one side as a whole.
            classify(A, B, C, D, P, n);
        }
    }
};

}  // namespace

namespace {

// The prisms one piece of the overlay makes, in the order it makes them.
struct TPrismSink {
    // Each piece of the work has its own pair of classes and writes without locks. The origin is
    // copied because AddTriangle adds it when the prism is stored, not when the sinks are joined.
    TTerrainVolumeClass Cuttings, Fillings;
    TPrismSink(double OX, double OY)
    {
        Cuttings.OriginX = Fillings.OriginX = OX;
        Cuttings.OriginY = Fillings.OriginY = OY;
    }
};

// Runs Piece(first, last, sink) over [0, Count) in pieces on the work
// threads and appends what the sinks gathered to the two classes in piece
// order, so that the prisms come in the order one thread would give them.
// Progress(done) is called on the calling thread alone, with the share of
// the items done.
template <class Work>
void OverlayInPieces(size_t Count, TTerrainVolumeClass& Cuttings, TTerrainVolumeClass& Fillings,
                     const std::function<void(double)>& Progress, const Work& Piece)
{
    // More pieces than threads, so that a thread that finishes early takes
    // another; each at least a few thousand triangles.
    const size_t pieces = std::max<size_t>(1, std::min(Count / 2048, 8 * platform::WorkThreads()));
    // One place per piece, filled by whichever thread runs it; the place and not the time of
    // finishing decides the order of joining. 10000 items give at most 10000 / 2048 = 4 pieces,
    // and few or no items give one.
    std::vector<std::unique_ptr<TPrismSink>> sinks(pieces);
    std::atomic<size_t> done{0};
    const std::thread::id caller = std::this_thread::get_id();
    platform::RunPieces(pieces, [&](size_t i) {
        const platform::TPieceRange r = platform::PieceRange(Count, pieces, i);
        sinks[i] = std::make_unique<TPrismSink>(Cuttings.OriginX, Cuttings.OriginY);
        // OnProgress is reached only through this flag, so it runs on the caller's thread and not
        // on several threads at once.
        const bool reports = Progress && std::this_thread::get_id() == caller;
        const size_t step = 1024;
        for (size_t first = r.First; first < r.Last; first += step) {
            const size_t last = std::min(first + step, r.Last);
            Piece(first, last, *sinks[i]);
            // fetch_add returns the count before the addition, so the batch is added once more.
            // The count covers the batches of all threads, so the reported share includes work
            // done elsewhere.
            const size_t now = done.fetch_add(last - first) + (last - first);
            if (reports)
                Progress(static_cast<double>(now) / static_cast<double>(Count));
        }
    });
    // Starts from what the classes already hold, because the prisms are appended and nothing is
    // replaced.
    size_t cuts = Cuttings.Triangles.size(), fills = Fillings.Triangles.size();
    for (const auto& s : sinks) {
        cuts += s->Cuttings.Triangles.size();
        fills += s->Fillings.Triangles.size();
    }
    Cuttings.Triangles.reserve(cuts);
    Fillings.Triangles.reserve(fills);
    for (auto& s : sinks) {
        Cuttings.Triangles.insert(Cuttings.Triangles.end(), s->Cuttings.Triangles.begin(), s->Cuttings.Triangles.end());
        Fillings.Triangles.insert(Fillings.Triangles.end(), s->Fillings.Triangles.begin(), s->Fillings.Triangles.end());
        // Frees each sink once it is copied, so that the whole result is not held twice until the
        // end.
        s.reset();
    }
    // The prisms were inserted directly, without AddTriangle, so the lookup has to be dropped
    // here.
    Cuttings.ClearLookup();
    Fillings.ClearLookup();
}

}  // namespace

// Cuts the final surface along the initial triangles. Both lists must be relative to the same
// origin, finite and clockwise, as LoadSource gives them. Where the initial plane lies above the
// final piece the prism is a cutting, elsewhere a filling; Za is then the final height and Zb the
// initial one.
void TTerrainVolume::CalculateTerrains(const std::vector<TTerrainVolumeSourceTriangle>& Initial,
                                       const std::vector<TTerrainVolumeSourceTriangle>& Final)
{
    // The final triangles binned by their plan boxes in a grid, so that an
    // initial triangle meets only those near it; candidates are taken in
    // list order.
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX, sum = 0;
    for (const auto& s : Final) {
        const double x0 = std::min({s.V1.X, s.V2.X, s.V3.X}), x1 = std::max({s.V1.X, s.V2.X, s.V3.X});
        const double y0 = std::min({s.V1.Y, s.V2.Y, s.V3.Y}), y1 = std::max({s.V1.Y, s.V2.Y, s.V3.Y});
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
        sum += (x1 - x0) + (y1 - y0);
    }
    if (Final.empty() || Initial.empty())
        return;
    const double cell = std::max(sum / (2.0 * static_cast<double>(Final.size())), 1e-6);
    const int64_t nx = std::clamp<int64_t>(static_cast<int64_t>((maxX - minX) / cell) + 1, 1, 4096);
    const int64_t ny = std::clamp<int64_t>(static_cast<int64_t>((maxY - minY) / cell) + 1, 1, 4096);
    const double cx = (maxX - minX) / static_cast<double>(nx) + 1e-12, cy = (maxY - minY) / static_cast<double>(ny) + 1e-12;
    // Clamped to the grid, so a box that reaches beyond the final terrain is searched in the
    // border bins.
    const auto binOf = [&](double x, double y, int64_t& i, int64_t& j) {
        i = std::clamp<int64_t>(static_cast<int64_t>((x - minX) / cx), 0, nx - 1);
        j = std::clamp<int64_t>(static_cast<int64_t>((y - minY) / cy), 0, ny - 1);
    };
    // The bins as one list: the triangles of bin b are Binned[Start[b] ..
    // Start[b + 1]), in list order.
    const size_t binCount = static_cast<size_t>(nx * ny);
    // First the counts, shifted by one place, then their running sum. Counts of 2, 0 and 3 become
    // 0, 2, 2, 5: bin 1 is empty and bin 2 holds places 2 to 4.
    std::vector<uint32_t> start(binCount + 1, 0);
    const auto eachBin = [&](const TTerrainVolumeSourceTriangle& s, const auto& f) {
        int64_t i0, j0, i1, j1;
        binOf(std::min({s.V1.X, s.V2.X, s.V3.X}), std::min({s.V1.Y, s.V2.Y, s.V3.Y}), i0, j0);
        binOf(std::max({s.V1.X, s.V2.X, s.V3.X}), std::max({s.V1.Y, s.V2.Y, s.V3.Y}), i1, j1);
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i)
                f(static_cast<size_t>(j * nx + i));
    };
    for (const auto& s : Final)
        eachBin(s, [&](size_t b) { ++start[b + 1]; });
    for (size_t b = 0; b < binCount; ++b)
        start[b + 1] += start[b];
    std::vector<int32_t> binned(start[binCount]);
    {
        // A moving write position for each bin, apart from start, which must keep the beginnings.
        // Both passes go through eachBin, so the places filled are the ones counted.
        std::vector<uint32_t> at(start.begin(), start.end() - 1);
        for (int32_t t = 0; t < static_cast<int32_t>(Final.size()); ++t)
            eachBin(Final[size_t(t)], [&](size_t b) { binned[at[b]++] = t; });
    }
    // Runs on several threads: it only reads the bins and the two lists, and writes to its own
    // sink and its local candidates.
    const auto piece = [&](size_t first, size_t last, TPrismSink& sink) {
        std::vector<int32_t> candidates;
        const auto classify = [&sink](double A, double B, double C, double D, const TVec* v, int32_t n) {
            ClassifyPiece(sink.Cuttings, sink.Fillings, A, B, C, D, v, n);
        };
        TOverlay overlay{*this};
        for (size_t k = first; k < last; ++k) {
            const TTerrainVolumeSourceTriangle& a = Initial[k];
            const TVec clip[3] = {a.V1, a.V2, a.V3};
            double A = 0, B = 0, C = 0, D = 0;
            PlaneOf(a.V1, a.V2, a.V3, A, B, C, D);
            if (std::fabs(C) <= 1e-12)
                continue;  // a vertical triangle holds no volume
            const double x0 = std::min({a.V1.X, a.V2.X, a.V3.X}), x1 = std::max({a.V1.X, a.V2.X, a.V3.X});
            const double y0 = std::min({a.V1.Y, a.V2.Y, a.V3.Y}), y1 = std::max({a.V1.Y, a.V2.Y, a.V3.Y});
            // Initial triangles wholly outside the final terrain's bounds are left out early;
            // clamping would otherwise send them to the border bins for nothing.
            if (x1 < minX || y1 < minY || x0 > maxX || y0 > maxY)
                continue;
            int64_t i0, j0, i1, j1;
            binOf(x0, y0, i0, j0);
            binOf(x1, y1, i1, j1);
            candidates.clear();
            for (int64_t j = j0; j <= j1; ++j)
                for (int64_t i = i0; i <= i1; ++i) {
                    const size_t b = static_cast<size_t>(j * nx + i);
                    candidates.insert(candidates.end(), binned.begin() + start[b], binned.begin() + start[b + 1]);
                }
            // Each candidate once, in list order.
            std::sort(candidates.begin(), candidates.end());
            // A final triangle covering several bins is gathered from each of them. Without this
            // step its piece would be added several times and the volume counted more than once.
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (int32_t t : candidates) {
                const auto& s = Final[size_t(t)];
                // Sharing a bin does not mean the boxes meet; this spares the clipping of pairs
                // that cannot overlap.
                if (x0 > std::max({s.V1.X, s.V2.X, s.V3.X}) || y0 > std::max({s.V1.Y, s.V2.Y, s.V3.Y}) ||
                    std::min({s.V1.X, s.V2.X, s.V3.X}) > x1 || std::min({s.V1.Y, s.V2.Y, s.V3.Y}) > y1)
                    continue;
                overlay.Piece(A, B, C, D, s, clip, false, classify);
            }
        }
    };
    OverlayInPieces(Initial.size(), Cuttings, Fillings, ProgressReport(), piece);
}

// The ground triangles need no search for partners: each is divided once by the plane. Za is here
// the ground and Zb the plane. C must not be near zero, which Calculate checks before calling.
void TTerrainVolume::CalculatePlane(const std::vector<TTerrainVolumeSourceTriangle>& Initial, double A, double B,
                                    double C, double D)
{
    const auto piece = [&](size_t first, size_t last, TPrismSink& sink) {
        // Here the piece lies on the initial ground and the plane is the
        // final surface: ground the plane lies above is filled, as ground
        // above the final terrain is cut between two terrains.
        const auto classify = [&sink](double a, double b, double c, double d, const TVec* v, int32_t n) {
            ClassifyPiece(sink.Fillings, sink.Cuttings, a, b, c, d, v, n);
        };
        TOverlay overlay{*this};
        for (size_t i = first; i < last; ++i)
            overlay.Piece(A, B, C, D, Initial[i], nullptr, true, classify);
    };
    OverlayInPieces(Initial.size(), Cuttings, Fillings, ProgressReport(), piece);
}

std::function<void(double)> TTerrainVolume::ProgressReport()
{
    // Captures the volume itself, so the function returned must not outlive it. It can be called
    // without a listener, and Progress is then still kept up to date.
    return [this](double p) {
        Progress = p;
        if (OnProgress)
            OnProgress(Progress);
    };
}

void TerrainVolumeMergeCorners(std::vector<TTerrainVolumeColumn>& Columns, std::vector<int32_t>& Map)
{
    // Kept corners in square cells of four times the search radius, each
    // cell a chain through `next` from its head; a corner joins the nearest
    // earlier kept one within the radius (the first kept of equally near
    // ones). A circle of the radius meets at most the own cell and three
    // around it.
    constexpr double Cell = 4 * MergeRadius;
    TFlatTable heads;
    std::vector<int32_t> next(Columns.size(), -1);
    // Rounds down, not towards zero, so that the cells on both sides of zero have the same width.
    const auto cellOf = [](double v) { return static_cast<int64_t>(std::floor(v / Cell)); };
    // The indexes are cut to 32 bits, so very distant cells may share a chain. This costs only
    // time, because the distance to each corner of the chain is measured.
    const auto key = [](int64_t i, int64_t j) { return PairKey(static_cast<int32_t>(i), static_cast<int32_t>(j)); };
    std::vector<int32_t>& map = Map;
    map.assign(Columns.size(), 0);
    // Kept corners are more than the radius apart, so a corner at exactly
    // the place of a kept one joins that one. Most corners repeat one met
    // shortly before: a small table of recent kept corners by their exact
    // place answers them without the cell search.
    constexpr size_t RecentSize = 1 << 14;
    std::vector<int32_t> recent(RecentSize, -1);
    // Hashes the bits of the two coordinates. Different places may share a slot and replace each
    // other; the exact comparison at the lookup then fails and the cell search answers instead.
    const auto recentSlot = [](const TTerrainVolumeColumn& c) {
        uint64_t x = 0, y = 0;
        std::memcpy(&x, &c.X, 8);
        std::memcpy(&y, &c.Y, 8);
        uint64_t h = (x * 0x9E3779B97F4A7C15ULL) ^ (y + 0x632BE59BD9B4E019ULL + (x << 6) + (x >> 2));
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 32;
        return static_cast<size_t>(h) & (RecentSize - 1);
    };
    for (size_t j = 0; j < Columns.size(); ++j) {
        const TTerrainVolumeColumn& c = Columns[j];
        const size_t slot = recentSlot(c);
        if (const int32_t r = recent[slot]; r >= 0 && Columns[size_t(r)].X == c.X && Columns[size_t(r)].Y == c.Y) {
            map[j] = r;
            continue;
        }
        const int64_t ci = cellOf(c.X), cj = cellOf(c.Y);
        int32_t best = -1;
        double bestD = MergeRadius;
        // The own cell first: most corners repeat one already seen, and
        // then no neighbouring cell can hold one as near (a cell is skipped
        // when the point lies farther from it than the best so far).
        const double fx = c.X - static_cast<double>(ci) * Cell, fy = c.Y - static_cast<double>(cj) * Cell;
        // The distance from the corner to the left, own and right column of cells, and the same
        // for the rows. At 0.0005 from the left border the right one is 0.0035 away, beyond the
        // radius, so only the left column need be searched as well.
        const double gapX[3] = {fx, 0, Cell - fx}, gapY[3] = {fy, 0, Cell - fy};
        const double slack = 1e-12 + 1e-14 * (std::fabs(c.X) + std::fabs(c.Y));
        // n = 0 the own cell, then the 3 x 3 block around it (its centre
        // left out).
        for (int32_t n = 0; n < 10; ++n) {
            // Numbers 1 to 9 run through the block row by row: 1 is (-1, -1), 5 the centre, 9 (1,
            // 1).
            const int64_t di = n == 0 ? 0 : (n - 1) % 3 - 1, dj = n == 0 ? 0 : (n - 1) / 3 - 1;
            if (n > 0 && di == 0 && dj == 0)
                continue;
            if (n > 0) {
                // The gaps less what rounding of large coordinates may take.
                const double gx = std::max(gapX[di + 1] - slack, 0.0), gy = std::max(gapY[dj + 1] - slack, 0.0);
                if (gx * gx + gy * gy > bestD * bestD)
                    continue;
            }
            for (int32_t r = heads.Find(key(ci + di, cj + dj)); r >= 0; r = next[size_t(r)]) {
                const double d = std::hypot(Columns[size_t(r)].X - c.X, Columns[size_t(r)].Y - c.Y);
                // Accepts a corner at exactly the radius. A chain runs from the newest corner to
                // the oldest, so at equal distance the lower index has to be asked for, or the
                // later corner would win.
                if (d <= bestD && (best < 0 || d < bestD || r < best)) {
                    bestD = d;
                    best = r;
                }
            }
        }
        if (best >= 0) {
            map[j] = best;
            // Only an exact repeat goes into the recent table, because a hit there is taken
            // without measuring any distance.
            if (bestD == 0)
                recent[slot] = best;
        } else {
            map[j] = static_cast<int32_t>(j);
            // The old head, or -1 for a new cell, becomes this corner's successor before the
            // corner takes its place. The value is stored before Get is called again, as the table
            // requires.
            int32_t& h = heads.Get(key(ci, cj));
            next[j] = h;
            h = static_cast<int32_t>(j);
            recent[slot] = static_cast<int32_t>(j);
        }
    }
    // Closes the gaps in place. A joined corner points to an earlier one, whose entry already
    // holds its new position. The map 0, 1, 0, 3 keeps corners 0, 1 and 3 and becomes 0, 1, 0, 2.
    size_t k = 0;
    for (size_t j = 0; j < Columns.size(); ++j) {
        if (map[j] == static_cast<int32_t>(j)) {
            Columns[k] = Columns[j];
            map[j] = static_cast<int32_t>(k++);
        } else {
            map[j] = map[size_t(map[j])];
        }
    }
    Columns.resize(k);
}

void TTerrainVolume::MergeColumns()
{
    // Lists three corners per prism, cuttings first, merges them, and hands the results back. Both
    // classes share the list, so equal places in cuttings and fillings get the same column.
    Columns.clear();
    TTerrainVolumeClass* classes[2] = {&Cuttings, &Fillings};
    Columns.reserve(3 * (Cuttings.Triangles.size() + Fillings.Triangles.size()));
    for (TTerrainVolumeClass* c : classes)
        for (const TTerrainVolumeTriangle& t : c->Triangles) {
            Columns.push_back(t.V1);
            Columns.push_back(t.V2);
            Columns.push_back(t.V3);
        }
    if (Columns.empty())
        return;
    std::vector<int32_t> map;
    TerrainVolumeMergeCorners(Columns, map);
    size_t at = 0;
    Cuttings.ClearLookup();
    Fillings.ClearLookup();
    // Must visit classes, prisms and corners in the same order as the filling above, since `at` is
    // the only link between a corner and its entry in the map.
    for (TTerrainVolumeClass* c : classes)
        for (TTerrainVolumeTriangle& t : c->Triangles) {
            t.P1 = map[at++];
            t.P2 = map[at++];
            t.P3 = map[at++];
            // The corner takes the whole kept column, heights included, so that neighbours agree
            // exactly. Area, surface and volume stay as AddTriangle measured them.
            t.V1 = Columns[size_t(t.P1)];
            t.V2 = Columns[size_t(t.P2)];
            t.V3 = Columns[size_t(t.P3)];
        }
}

bool TTerrainVolume::Calculate(const TTerrainSet& Set)
{
    const int32_t count = static_cast<int32_t>(Set.Terrains.size());
    const auto terrain = [&](int32_t i) -> const TTerrain* { return i >= 0 && i < count ? Set.GetTerrain(i) : nullptr; };
    const TTerrain* initial = terrain(GroundIndex1);
    const TTerrain* final = terrain(GroundIndex2);
    // Only the triangle mode is checked for triangles; a raster terrain passes here and may still
    // give none in LoadSource.
    const auto empty = [](const TTerrain* t) { return !t || (t->TerrainMode == 0 && t->TriangleCount() == 0); };
    if (empty(initial) || (Ground && empty(final))) {
        ShowMessageBox(TranslateText("Δεν έχουν υπολογιστεί τρίγωνα"), TMsgKind::Error);
        return false;
    }
    // The plane is checked before anything of the last result goes.
    double A = Plane.PlaneA, B = Plane.PlaneB, C = Plane.PlaneC, D = Plane.PlaneD;
    if (!Ground) {
        switch (Plane.Mode) {
        // Three points on one line give the all-zero plane, which the check of C below refuses.
        case 0: PlaneOf(Plane.PointA[0], Plane.PointA[1], Plane.PointA[2], A, B, C, D); break;
        case 1: {
            const TVec p1 = Plane.PointB[0], p2 = Plane.PointB[1];
            // A level point beside the axis, to its right in plan, as far from p1 as the axis is
            // long in plan. Turning it about the axis gives the third point of the plane.
            const TVec q{p1.X + (p2.Y - p1.Y), p1.Y - (p2.X - p1.X), p1.Z};
            TVec r = q;
            TVec u = Sub(p2, p1);
            const double l = Length(u);
            // An axis without length leaves r on p1, and the plane is then refused like three
            // points on one line.
            if (l > 0) {
                u = {u.X / l, u.Y / l, u.Z / l};
                // The angle is given in degrees. The lines below turn v about the unit axis u. For
                // an axis along X and 45 degrees, the point (0, -1, 0) goes to about (0, -0.707,
                // -0.707), so a positive angle lowers the right side, here to the plane z = y.
                const double a = Plane.AngleB * 3.14159265358979323846 / 180;
                const TVec v = Sub(q, p1);
                const TVec w = Cross(u, v);
                const double k = Dot(u, v) * (1 - std::cos(a));
                r = {p1.X + v.X * std::cos(a) + w.X * std::sin(a) + u.X * k,
                     p1.Y + v.Y * std::cos(a) + w.Y * std::sin(a) + u.Y * k,
                     p1.Z + v.Z * std::cos(a) + w.Z * std::sin(a) + u.Z * k};
            }
            PlaneOf(p1, p2, r, A, B, C, D);
            break;
        }
        // A height of 12 gives D = -12, and PlaneHeight returns 12 at every place.
        case 2: A = 0, B = 0, C = 1, D = -Plane.Z; break;
        case 3: A = Plane.A, B = Plane.B, C = Plane.C, D = Plane.D; break;
        default: break;
        }
        // A vertical or nearly vertical plane has no single height over a plan point. The negated
        // comparison also refuses a C that is not a number.
        if (!(std::fabs(C) > 1e-5) || !std::isfinite(A + B + C + D)) {
            ShowMessageBox(TranslateText("Λανθασμένος ορισμός επιπέδου"), TMsgKind::Error);
            return false;
        }
    }
    ++Iteration;
    // Stays false until the very end, so that a result still being made is not taken for a
    // finished one.
    Signature.Valid = false;
    // Has to come before the classes are emptied, because it goes through the chunks that are
    // about to disappear.
    RegisterChunks(false);
    Cuttings.ClearResults();
    Fillings.ClearResults();
    Columns.clear();
    Stage = 0;
    Progress = 0;
    Signature.Time = NowText("%H:%M:%S");
    Signature.Date = NowText("%d/%m/%Y");
    // The direction first: Tesselate accepts only left turns as ears, and LoadSource keeps the
    // left side of the outline triangles' edges.
    Extents.Orient(true);
    Extents.Tesselate();
    double ox = 0, oy = 0;
    if (Ground) {
        Signature.Ground = true;
        Signature.GroundName1 = initial->Name;
        Signature.GroundName2 = final->Name;
        auto* i1 = const_cast<TTerrain*>(initial);
        auto* i2 = const_cast<TTerrain*>(final);
        // The minima read below depend on these extents, which are computed here only when they
        // are not up to date.
        if (!i1->ValidExtentsPosition)
            i1->CalculateExtentsPosition();
        if (!i2->ValidExtentsPosition)
            i2->CalculateExtentsPosition();
        // Working near zero keeps digits in the products of coordinates. Minima of 500123.4 and
        // 500100.7 give the origin 500101. Both terrains need the same origin, or they would be
        // displaced against each other.
        ox = std::round(std::min(initial->MinimumX, final->MinimumX));
        oy = std::round(std::min(initial->MinimumY, final->MinimumY));
        if (!std::isfinite(ox) || !std::isfinite(oy))
            ox = oy = 0;
        // Set before the overlay starts, because each sink copies the origin when it is made.
        Cuttings.OriginX = Fillings.OriginX = ox;
        Cuttings.OriginY = Fillings.OriginY = oy;
        CalculateTerrains(LoadSource(*initial, ox, oy), LoadSource(*final, ox, oy));
    } else {
        Signature.Ground = false;
        Signature.GroundName1 = initial->Name;
        // Kept in Plane only now, after the check, so a refused definition leaves the plane in use
        // unchanged.
        Plane.PlaneA = A, Plane.PlaneB = B, Plane.PlaneC = C, Plane.PlaneD = D;
        Signature.PlaneA = A, Signature.PlaneB = B, Signature.PlaneC = C, Signature.PlaneD = D;
        // The plane's coefficients are for absolute coordinates; moving the ground to an origin
        // without adjusting D would shift the plane.
        Cuttings.OriginX = Fillings.OriginX = 0;
        Cuttings.OriginY = Fillings.OriginY = 0;
        CalculatePlane(LoadSource(*initial, 0, 0), A, B, C, D);
    }
    // The stored corners are absolute from here on. Rebuild passes absolute columns through
    // AddTriangle, which would add a remaining origin a second time.
    Cuttings.OriginX = Fillings.OriginX = Cuttings.OriginY = Fillings.OriginY = 0;
    // The order is fixed: linking compares column indexes, which exist only after the merge, and
    // the chunks can be registered only once they are found.
    MergeColumns();
    TTerrainVolumeClass::PostProcessClasses({&Cuttings, &Fillings}, Columns);
    RegisterChunks(true);
    Progress = 1;
    if (OnProgress)
        OnProgress(Progress);
    Signature.Valid = true;
    return true;
}

bool TTerrainVolume::GetDataFromXY(double X, double Y, double& Area, double& Surface, double& Volume, double& Za,
                                   double& Zb) const
{
    // The cuttings are asked first, so a point on the border between both is answered from them.
    // When neither holds it, the output values are left untouched.
    const TTerrainVolumeClass* c = &Cuttings;
    int32_t i = Cuttings.GetTriangleIndexFromXY(X, Y);
    if (i < 0) {
        c = &Fillings;
        i = Fillings.GetTriangleIndexFromXY(X, Y);
    }
    if (i < 0)
        return false;
    const TTerrainVolumeTriangle& t = c->Triangles[size_t(i)];
    Area = t.Area;
    Surface = t.Surface;
    Volume = t.Volume;
    // The weights of the three corners, which add up to 1, interpolate both heights. At the middle
    // of the side V1-V2 they are 0.5, 0.5 and 0, so Za is the mean of those two corners' values.
    const double d = SignedArea2(t.V1.X, t.V1.Y, t.V2.X, t.V2.Y, t.V3.X, t.V3.Y);
    const double a = SignedArea2(X, Y, t.V2.X, t.V2.Y, t.V3.X, t.V3.Y) / d;
    const double b = SignedArea2(t.V1.X, t.V1.Y, X, Y, t.V3.X, t.V3.Y) / d;
    const double g = 1 - a - b;
    Za = a * t.V1.Za + b * t.V2.Za + g * t.V3.Za;
    Zb = a * t.V1.Zb + b * t.V2.Zb + g * t.V3.Zb;
    return true;
}

// Starts from the stored chunks, whose triangles need only P1 to P3 valid in Columns. The division
// into chunks is kept as stored and not searched for again; the prisms are renumbered chunk by
// chunk. The origins of both classes must be zero.
void TTerrainVolume::Rebuild()
{
    TTerrainVolumeClass* classes[2] = {&Cuttings, &Fillings};
    for (TTerrainVolumeClass* c : classes) {
        c->Triangles.clear();
        const std::string prefix =
            TranslateText(c->Tag == vcCuttings ? "Ο#Volume Cuttings Chunk Name#" : "Ε#Volume Fillings Chunk Name#");
        for (int32_t k = 0; k < static_cast<int32_t>(c->Chunks.size()); ++k) {
            TTerrainVolumeChunk& chunk = c->Chunks[size_t(k)];
            chunk.Index = k;
            chunk.Name = prefix + std::to_string(k + 1);
            chunk.Members.clear();
            chunk.Area = chunk.Surface = chunk.Volume = 0;
            // Taken out first, because the chunk's own list is emptied and later refilled with the
            // complete prisms.
            std::vector<TTerrainVolumeTriangle> stored = std::move(chunk.Triangles);
            chunk.Triangles.clear();
            for (const TTerrainVolumeTriangle& s : stored) {
                const TTerrainVolumeColumn &a = Columns[size_t(s.P1)], &b = Columns[size_t(s.P2)],
                                           &cc = Columns[size_t(s.P3)];
                TTerrainVolumeTriangle& t = c->AddTriangle(a.X, a.Y, b.X, b.Y, cc.X, cc.Y, a.Za, b.Za, cc.Za, a.Zb,
                                                            b.Zb, cc.Zb);
                // AddTriangle leaves the column indexes at 0. They are set through the returned
                // reference at once, before another prism can move the list.
                t.P1 = s.P1, t.P2 = s.P2, t.P3 = s.P3;
                t.Chunk = k;
                chunk.Members.push_back(static_cast<int32_t>(c->Triangles.size()) - 1);
                chunk.Area += t.Area;
                chunk.Surface += t.Surface;
                chunk.Volume += t.Volume;
            }
        }
        // Can run only when all chunks of the class have added their prisms, since the links are
        // positions in the class's list.
        c->LinkTriangles();
        for (TTerrainVolumeChunk& chunk : c->Chunks) {
            // Copied after linking so that the copies hold their neighbours: GetSolid would
            // otherwise take every side for an open one and build inner walls.
            chunk.Triangles.clear();
            for (int32_t m : chunk.Members)
                chunk.Triangles.push_back(c->Triangles[size_t(m)]);
            chunk.GetEdges();
            chunk.GetBoundaries(Columns);
            chunk.GetPosition(Columns);
            chunk.GetSolid();
            chunk.GetCentroid();
            // Hatch lines made for the earlier outline are dropped with the outline they belong
            // to.
            chunk.PatternCache = polyra::vcTPolygonPatternCache{};
        }
        // The totals before the centroid, which divides by the volume they give.
        c->GetTotals();
        c->GetCentroid();
    }
}

}  // namespace vialtro
