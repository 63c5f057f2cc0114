/*
 * Cuts the triangles of a terrain with horizontal planes and strings the cuts together into
 * polylines. A Prepare method picks the network or the raster path and drops earlier results; a
 * Compute method fixes the levels, as first-plus-step or as a copied limit list, and pushes
 * segments triangle by triangle into FSegments. Build regroups those segments by level, chains
 * them through shared end codes and turns the codes into coordinates at the very end. The end
 * codes carry no position, so the terrain's heights, its edges and FStep have to be the same in
 * Build as they were in Compute.
 */
#include "terrain/terrain_contouring.h"

#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include "core/log.h"
#include "core/translate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace vialtro {

namespace {

// Height tolerance of the segment rule. A vertex this close to a level counts as on it, and the
// crossing test excludes the same margin, so such a vertex does not also produce crossings on its
// own sides.
constexpr double OnLevel = 1e-5;
constexpr uint32_t EdgeKind = 0x80000000u;
constexpr uint32_t IdMask = 0x7FFFFFFFu;
// Marks a free slot in Build's hash table, so no real end code may equal it; MaxDemCells keeps
// raster edge codes below it.
constexpr uint32_t NoEnd = 0xFFFFFFFFu;
// Applies when LevelsFromStep is called with Bounded set, as the raster path does.
constexpr int64_t MaxDemLevels = 100000;
// A distance in plan, in the units of X and Y, not a height.
constexpr double ThinTolerance = 0.1;
// Drawing colours "Πορτοκαλί" and "Καφέ", opaque.
constexpr uint32_t MajorColor = 0xFFFF8000u;
constexpr uint32_t MinorColor = 0xFF804000u;

// The kind bit keeps the two numberings apart: vertex 5 becomes 0x00000005 and edge 5 becomes
// 0x80000005, so chains never join a vertex to an edge of the same number.
uint32_t VertexEnd(int64_t Id) { return static_cast<uint32_t>(Id) & IdMask; }
uint32_t EdgeEnd(int64_t Id) { return EdgeKind | (static_cast<uint32_t>(Id) & IdMask); }

using TCorner = TTerrainContouring::TCorner;
using TSide = TTerrainContouring::TSide;

// The segment of a triangle at level V, if any: two vertices on the level,
// or one and a crossed edge, or two crossed edges, in the order found.
bool TriangleSegment(const TCorner (&C)[3], const TSide (&S)[3], double V, uint32_t& A, uint32_t& B)
{
    // With V = 10, heights 8, 10, 12 give one vertex and one crossed side, 8, 12, 13 give two
    // crossed sides, and 10, 10, 12 give the two vertices of the level side.
    uint32_t on[3], crossed[3];
    int nOn = 0, nCrossed = 0;
    for (const TCorner& c : C)
        if (std::fabs(c.Z - V) <= OnLevel)
            on[nOn++] = c.End;
    for (const TSide& s : S) {
        // Ordering the two heights makes the direction in which a side is stored irrelevant.
        const double lo = std::min(s.Z0, s.Z1), hi = std::max(s.Z0, s.Z1);
        if (lo + OnLevel < V && V < hi - OnLevel)
            crossed[nCrossed++] = s.End;
    }
    if (nOn == 2) {
        A = on[0], B = on[1];
        return true;
    }
    if (nOn == 1 && nCrossed == 1) {
        A = on[0], B = crossed[0];
        return true;
    }
    if (nCrossed == 2) {
        A = crossed[0], B = crossed[1];
        return true;
    }
    // Nothing is drawn for a flat triangle with all three vertices on the level, nor for one that
    // touches the level at a single vertex.
    return false;
}

// The set of unordered end pairs of one level, for the duplicate pass.
class TPairSet {
public:
    // The table never grows, so Wish must cover all insertions. A power of two at least twice Wish
    // leaves free slots, which is what ends the probing in Insert; Wish = 100 gives 256 slots.
    explicit TPairSet(size_t Wish)
    {
        size_t n = 64;
        while (n < Wish * 2)
            n <<= 1;
        FSlots.assign(n, Empty);
    }
    // False when the pair was there already.
    bool Insert(uint32_t A, uint32_t B)
    {
        // The smaller end goes in the high half, so (A, B) and (B, A) make the same key.
        const uint64_t key = (static_cast<uint64_t>(std::min(A, B)) << 32) | std::max(A, B);
        // This one key looks like a free slot and could not be found again in the table, so a flag
        // records it instead.
        if (key == Empty) {
            const bool fresh = !FHasEmptyKey;
            FHasEmptyKey = true;
            return fresh;
        }
        const size_t mask = FSlots.size() - 1;
        // The multiplication spreads neighbouring identifiers over the word and the shift brings
        // higher bits down into the mask. Collisions move on to the next slot, wrapping at the
        // end.
        size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (FSlots[i] != Empty) {
            if (FSlots[i] == key)
                return false;
            i = (i + 1) & mask;
        }
        FSlots[i] = key;
        return true;
    }

private:
    static constexpr uint64_t Empty = ~0ull;
    std::vector<uint64_t> FSlots;
    bool FHasEmptyKey = false;
};

using TClock = std::chrono::steady_clock;
double Seconds(TClock::duration D) { return std::chrono::duration<double>(D).count(); }

}  // namespace

bool TTerrainContouring::DemTooLarge(const TTerrainDEM2& DEM)
{
    // The product is taken in double because two 32-bit counts can overflow their own type.
    return static_cast<double>(DEM.XCount) * static_cast<double>(DEM.YCount) > MaxDemCells;
}

int32_t TTerrainContouring::AutomaticDemStep(const TTerrainDEM2& DEM)
{
    // Negative counts are treated as zero, which ends in a step of 1. A raster of 10000 by 8000
    // has 80,000,000 cells and gets step 20.
    const int64_t cells = static_cast<int64_t>(std::max(DEM.XCount, 0)) * std::max(DEM.YCount, 0);
    return static_cast<int32_t>(std::max<int64_t>(1, cells / 4000000));
}

double TTerrainContouring::Level(int64_t I) const
{
    // An empty FLimits is what selects uniform levels. Multiplying by the index instead of adding
    // the step repeatedly keeps rounding errors from building up over many levels.
    return FLimits.empty() ? FFirst + static_cast<double>(I) * FStepZ : FLimits.at(static_cast<size_t>(I));
}

void TTerrainContouring::PrepareTinContouring(TTerrain& Terrain)
{
    FTerrain = &Terrain;
    FRaster = false;
    FStep = 1;
    FSegments.clear();
    FLevelCount = 0;
    FLimits.clear();
    // The heights side by side and whether each point belongs to a
    // triangle; the triangles and edges are read from the terrain, which
    // does not change until Build.
    const size_t np = Terrain.PointList.size();
    // FZ must have its final size before the triangle loop below, because ValidPoints checks
    // indices against it.
    FZ.resize(np);
    for (size_t i = 0; i < np; ++i)
        FZ[i] = Terrain.PointList[i].Z();
    // Points outside the triangles are kept in FZ so that indices still match, but they must not
    // widen the range of levels.
    FInUse.assign(np, 0);
    for (const TTerrainTriangle& t : Terrain.TriangleList)
        if (ValidPoints(t))
            for (int32_t p : t.Points)
                FInUse[static_cast<size_t>(p)] = 1;
}

bool TTerrainContouring::ValidPoints(const TTerrainTriangle& T) const
{
    for (int32_t p : T.Points)
        if (p < 0 || static_cast<size_t>(p) >= FZ.size())
            return false;
    return true;
}

void TTerrainContouring::PrepareDemContouring(TTerrain& Terrain, bool Automatic, int32_t Step)
{
    FTerrain = &Terrain;
    FRaster = true;
    // The lower bound of 1 matters: DemCrossings advances its loops by this step and would not end
    // with zero.
    FStep = Automatic ? AutomaticDemStep(Terrain.DEM2) : std::max(Step, 1);
    LogInt("Iso DEM LodStep", FStep);
    FZ.clear();
    FInUse.clear();
    FSegments.clear();
    FLevelCount = 0;
    FLimits.clear();
}

void TTerrainContouring::LevelsFromStep(double ZMin, double ZMax, bool Bounded)
{
    // The old levels and segments go first, so any early return below leaves a consistent state
    // with no levels.
    FLimits.clear();
    FSegments.clear();
    FLevelCount = 0;
    // The negated comparisons below also reject NaN, in the step as well as in the two heights.
    const double d = FTerrain->Settings.ContourStep;
    // A step that is not positive gives no levels.
    if (!(d > 0) || !std::isfinite(d) || !(ZMin <= ZMax))
        return;
    // The range is rounded inwards to multiples of the step. With step 2 and heights 3.1 to 9.7
    // the levels are 4, 6 and 8; with heights 4.2 to 5.8 first is 6 and last is 4, so there are
    // none.
    const double first = std::ceil(ZMin / d) * d, last = std::floor(ZMax / d) * d;
    if (!(first <= last) || !std::isfinite(first) || !std::isfinite(last))
        return;
    // The quotient may miss a whole number by a rounding error, so it is rounded to the nearest
    // and not truncated.
    const double count = std::nearbyint((last - first) / d) + 1;
    // The second limit holds for networks too, because a segment stores its level index in 32
    // bits.
    if ((Bounded && count > MaxDemLevels) || count > std::numeric_limits<int32_t>::max()) {
        LogLine("Too many contour steps. Erroneous terrain?");
        return;
    }
    FFirst = first;
    FStepZ = d;
    FLevelCount = static_cast<int64_t>(count);
}

void TTerrainContouring::LevelsFromLimits(const std::vector<double>& Limits)
{
    FSegments.clear();
    // The order and any repeats are kept, since a level's index is its place in this list. A limit
    // given twice yields its contours twice.
    FLimits = Limits;
    FLevelCount = static_cast<int64_t>(Limits.size());
    FFirst = 0;
    FStepZ = 0;
}

void TTerrainContouring::ComputeTinContourCrossings()
{
    if (!FTerrain || FRaster)
        return;
    // Starting from infinities, min and max pass over NaN heights. If no usable height remains,
    // zmin stays above zmax and LevelsFromStep gives no levels; an infinite height gives none
    // either.
    double zmin = std::numeric_limits<double>::infinity(), zmax = -zmin;
    bool any = false;
    for (size_t i = 0; i < FZ.size(); ++i)
        if (FInUse[i]) {
            any = true;
            zmin = std::min(zmin, FZ[i]);
            zmax = std::max(zmax, FZ[i]);
        }
    // Cleared before the return below, so a terrain without usable triangles does not keep the
    // segments of an earlier run.
    FSegments.clear();
    FLimits.clear();
    FLevelCount = 0;
    if (!any)
        return;
    LevelsFromStep(zmin, zmax, false);
    TinCrossings();
}

void TTerrainContouring::ComputeTinBandCrossings(const std::vector<double>& Limits)
{
    if (!FTerrain || FRaster)
        return;
    LevelsFromLimits(Limits);
    TinCrossings();
}

void TTerrainContouring::ComputeDemContourCrossings()
{
    if (!FTerrain || !FRaster)
        return;
    // The levels come from MinimumZ and MaximumZ, so the extents have to be current before
    // LevelsFromStep reads them.
    if (!FTerrain->ValidExtentsPosition)
        FTerrain->CalculateExtentsPosition();
    LevelsFromStep(FTerrain->MinimumZ, FTerrain->MaximumZ, true);
    DemCrossings(true);
}

void TTerrainContouring::ComputeDemBandCrossings(const std::vector<double>& Limits)
{
    if (!FTerrain || !FRaster)
        return;
    LevelsFromLimits(Limits);
    DemCrossings(false);
}

namespace {

// The levels of a sorted list that lie within [Lo, Hi], as [first, end).
struct TLevelRange {
    int64_t First, End;
};

}  // namespace

// The levels a triangle of heights within [Lo, Hi] can meet. Uniform levels
// are found by division and checked at the ends; a sorted limit list by
// search; any other list is tried whole.
static TLevelRange LevelsWithin(double Lo, double Hi, double First, double Step, int64_t Count,
                                const std::vector<double>& Limits, bool LimitsSorted)
{
    if (!Limits.empty()) {
        if (!LimitsSorted)
            return {0, Count};
        // Both ends are inclusive: for limits 0, 5, 10, 15 and heights 5 to 12 the result is [1,
        // 3), the levels 5 and 10.
        const auto b = std::lower_bound(Limits.begin(), Limits.end(), Lo);
        const auto e = std::upper_bound(b, Limits.end(), Hi);
        return {b - Limits.begin(), e - Limits.begin()};
    }
    // Must precede the division, because an empty limit list leaves the step at 0.
    if (Count == 0)
        return {0, 0};
    // One extra level on either side absorbs rounding, so callers must still compare each level
    // with Lo and Hi. With first 4, step 2, three levels and heights 5 to 9, a is -1 and b is 5,
    // clamped to [0, 3); the callers then reject level 4.
    const double a = std::floor((Lo - First) / Step) - 1, b = std::ceil((Hi - First) / Step) + 2;
    // Clamping happens in double, since converting a value outside the range of int64_t is
    // undefined.
    const int64_t f = a < 0 ? 0 : (a >= static_cast<double>(Count) ? Count : static_cast<int64_t>(a));
    const int64_t e = b < 0 ? 0 : (b >= static_cast<double>(Count) ? Count : static_cast<int64_t>(b));
    return {f, e};
}

bool TTerrainContouring::AnyLevelWithin(double Lo, double Hi, bool Sorted) const
{
    // A cheap early test that lets most triangles and cells be dropped before their corners and
    // sides are put together.
    const TLevelRange r = LevelsWithin(Lo, Hi, FFirst, FStepZ, FLevelCount, FLimits, Sorted);
    for (int64_t i = r.First; i < r.End; ++i) {
        const double v = Level(i);
        if (v >= Lo && v <= Hi)
            return true;
    }
    return false;
}

// The segments of one triangle of heights within [Lo, Hi] at every level it meets.
void TTerrainContouring::AddTriangleSegments(const TCorner (&C)[3], const TSide (&S)[3], double Lo, double Hi,
                                             bool Sorted)
{
    // The bounds are compared without tolerance; OnLevel comes into play afterwards, in
    // TriangleSegment.
    const TLevelRange r = LevelsWithin(Lo, Hi, FFirst, FStepZ, FLevelCount, FLimits, Sorted);
    for (int64_t i = r.First; i < r.End; ++i) {
        const double v = Level(i);
        if (v < Lo || v > Hi)
            continue;
        uint32_t a, b;
        if (TriangleSegment(C, S, v, a, b))
            FSegments.push_back({a, b, static_cast<int32_t>(i)});
    }
}

void TTerrainContouring::TinCrossings()
{
    if (FLevelCount == 0)
        return;
    // Determined once here, as testing the list for each triangle would cost more than the search
    // saves. An empty list counts as sorted.
    const bool sorted = std::is_sorted(FLimits.begin(), FLimits.end());
    const std::vector<TTerrainTriangleEdge>& edges = FTerrain->TriangleEdges();
    const size_t np = FZ.size();
    // A triangle naming a point or an edge that does not exist is left out.
    const auto validEdge = [&](int32_t e) {
        // The edge's own two points are checked as well, because their heights are looked up
        // through the edge further down.
        if (e < 0 || static_cast<size_t>(e) >= edges.size())
            return false;
        const auto& p = edges[static_cast<size_t>(e)].Points;
        return p[0] >= 0 && static_cast<size_t>(p[0]) < np && p[1] >= 0 && static_cast<size_t>(p[1]) < np;
    };
    for (const TTerrainTriangle& t : FTerrain->TriangleList) {
        if (!ValidPoints(t))
            continue;
        const double za = FZ[static_cast<size_t>(t.Points[0])], zb = FZ[static_cast<size_t>(t.Points[1])],
                     zc = FZ[static_cast<size_t>(t.Points[2])];
        const double lo = std::min({za, zb, zc}), hi = std::max({za, zb, zc});
        // A triangle with an infinite corner height is left out, as no position could be
        // interpolated along its sides.
        if (!std::isfinite(lo) || !std::isfinite(hi))
            continue;
        // Triangles wholly between two levels are the most.
        if (!AnyLevelWithin(lo, hi, sorted))
            continue;
        const std::array<int32_t, 3>& lines = FTerrain->LinesOf(t);
        if (!validEdge(lines[0]) || !validEdge(lines[1]) || !validEdge(lines[2]))
            continue;
        const TCorner corners[3] = {{za, VertexEnd(t.Points[0])}, {zb, VertexEnd(t.Points[1])},
                                    {zc, VertexEnd(t.Points[2])}};
        TSide sides[3];
        for (int k = 0; k < 3; ++k) {
            // Heights come from the edge's own points, not from the triangle's corner order. Both
            // neighbours thus judge a shared edge by the same two heights and report the same end
            // code, which is what lets Build join them.
            const auto& e = edges[static_cast<size_t>(lines[static_cast<size_t>(k)])].Points;
            sides[k] = {FZ[static_cast<size_t>(e[0])], FZ[static_cast<size_t>(e[1])],
                        EdgeEnd(lines[static_cast<size_t>(k)])};
        }
        AddTriangleSegments(corners, sides, lo, hi, sorted);
    }
}

void TTerrainContouring::DemCrossings(bool ShowProgress)
{
    const TTerrainDEM2& D = FTerrain->DEM2;
    // The size test must come before any edge code is made: with three codes per node, a larger
    // raster would overflow the 31 bits and give different edges the same code.
    if (FLevelCount == 0 || !D.Sized() || D.XCount <= 0 || D.YCount <= 0 || DemTooLarge(D))
        return;
    const auto start = TClock::now();
    TClock::duration edgeTime{}, cellTime{}, triangleTime{};
    const std::string caption = TranslateText("Υπολογισμός ισοϋψών.");
    if (ShowProgress && Progress)
        Progress(caption, 0);
    const bool sorted = std::is_sorted(FLimits.begin(), FLimits.end());
    // Widened to 64 bits so that node numbers and their triples are computed without overflow.
    const int64_t s = FStep, nx = D.XCount, ny = D.YCount;
    // The valid ranges per row and column are used when all four arrays match the raster;
    // otherwise the heights alone decide.
    const bool extents = static_cast<int64_t>(D.ValidXStart.size()) == ny &&
                         static_cast<int64_t>(D.ValidXEnd.size()) == ny &&
                         static_cast<int64_t>(D.ValidYStart.size()) == nx &&
                         static_cast<int64_t>(D.ValidYEnd.size()) == nx;
    const double noData = D.NoDataHeight;
    struct TCell {
        // A cell is split along the diagonal from its right bottom to its left top corner: the
        // first triangle has corners 00, 10, 01 and the second 10, 11, 01.
        TCorner C1[3], C2[3];
        TSide S1[3], S2[3];
        bool Has1, Has2;
    };
    std::vector<TCell> row;
    // A cell needs its far row too, so with ny = 10 and s = 4 the cells start at rows 0 and 4 and
    // reach row 8.
    for (int64_t y = 0; y + s < ny; y += s) {
        // First the row's corner heights and edge identifiers, then the
        // segment rule on its triangles.
        const auto t0 = TClock::now();
        row.clear();
        const int64_t x0 = extents ? std::max<int64_t>(0, D.ValidXStart[static_cast<size_t>(y)]) : 0;
        const int64_t x1 = extents ? std::min<int64_t>(nx - s - 1, D.ValidXEnd[static_cast<size_t>(y)]) : nx - s - 1;
        // The start is rounded up to a multiple of s, for example 5 to 8 with s = 4. Cells of
        // successive rows then stay on one grid and share nodes and edge codes whatever the valid
        // range of the row.
        for (int64_t x = (x0 + s - 1) / s * s; x <= x1; x += s) {
            // This looks at the cell's first corner; the other three are judged by their heights
            // below.
            if (extents && (y < D.ValidYStart[static_cast<size_t>(x)] || y > D.ValidYEnd[static_cast<size_t>(x)]))
                continue;
            const int64_t n00 = y * nx + x, n10 = n00 + s, n01 = n00 + s * nx, n11 = n01 + s;
            const double h00 = D.Heights[static_cast<size_t>(n00)], h10 = D.Heights[static_cast<size_t>(n10)],
                         h01 = D.Heights[static_cast<size_t>(n01)], h11 = D.Heights[static_cast<size_t>(n11)];
            TCell c;
            // A node owns its bottom, diagonal and left edge. With nx = 100 and s = 1 the cell at
            // x = 2, y = 3 has n00 = 302 and the codes 906, 907 and 908, before the kind bit.
            const uint32_t bottom = EdgeEnd(n00 * 3), diagonal = EdgeEnd(n00 * 3 + 1), left = EdgeEnd(n00 * 3 + 2);
            // The right edge is the left edge of the next cell and the top edge is the bottom edge
            // of the cell above, so they carry those cells' numbers: 911 and 1206 in the same
            // example.
            const uint32_t right = EdgeEnd(n10 * 3 + 2), top = EdgeEnd(n01 * 3);
            // The triangles are judged separately, so a cell with one missing corner can still
            // contribute the triangle that does not use it.
            c.Has1 = h00 != noData && h10 != noData && h01 != noData && std::isfinite(h00) && std::isfinite(h10) &&
                     std::isfinite(h01);
            c.Has2 = h10 != noData && h11 != noData && h01 != noData && std::isfinite(h10) && std::isfinite(h11) &&
                     std::isfinite(h01);
            // The four-corner shortcut that follows needs both triangles, because a no-data height
            // would falsify the minimum and maximum. A cell with one usable triangle goes on to
            // the per-triangle test.
            if (!c.Has1 && !c.Has2)
                continue;
            // Cells wholly between two levels are the most.
            if (c.Has1 && c.Has2 &&
                !AnyLevelWithin(std::min({h00, h10, h01, h11}), std::max({h00, h10, h01, h11}), sorted))
                continue;
            c.C1[0] = {h00, VertexEnd(n00)}, c.C1[1] = {h10, VertexEnd(n10)}, c.C1[2] = {h01, VertexEnd(n01)};
            // The diagonal appears here and in S2 with the same code, which links the cuts of the
            // two triangles inside the cell.
            c.S1[0] = {h00, h10, bottom}, c.S1[1] = {h10, h01, diagonal}, c.S1[2] = {h01, h00, left};
            c.C2[0] = {h10, VertexEnd(n10)}, c.C2[1] = {h11, VertexEnd(n11)}, c.C2[2] = {h01, VertexEnd(n01)};
            c.S2[0] = {h11, h10, right}, c.S2[1] = {h01, h11, top}, c.S2[2] = {h10, h01, diagonal};
            row.push_back(c);
        }
        const auto t1 = TClock::now();
        for (const TCell& c : row)
            for (int k = 0; k < 2; ++k) {
                if (!(k == 0 ? c.Has1 : c.Has2))
                    continue;
                const auto& C = k == 0 ? c.C1 : c.C2;
                const auto& S = k == 0 ? c.S1 : c.S2;
                const double lo = std::min({C[0].Z, C[1].Z, C[2].Z}), hi = std::max({C[0].Z, C[1].Z, C[2].Z});
                AddTriangleSegments(C, S, lo, hi, sorted);
            }
        const auto t2 = TClock::now();
        edgeTime += t1 - t0;
        triangleTime += t2 - t1;
        cellTime += t2 - t0;
        if (ShowProgress && Progress)
            Progress(caption, static_cast<double>(y) / static_cast<double>(ny));
    }
    if (ShowProgress) {
        LogReal("GetTriangleEdgeStopwatch", Seconds(edgeTime));
        LogReal("cnDEMProcessTerrainStopwatch", Seconds(TClock::now() - start));
        LogReal("ProcessDEMTriangleStopwatch1", Seconds(cellTime));
        LogReal("ProcessDEMTriangleStopwatch2", Seconds(triangleTime));
    }
}

bool TTerrainContouring::EndPosition(uint32_t End, double Z, double& X, double& Y) const
{
    const uint32_t id = End & IdMask;
    if (!FRaster) {
        const std::vector<TTerrainPoint>& points = FTerrain->PointList;
        if (!(End & EdgeKind)) {
            const TTerrainPoint& p = points[id];
            X = p.X(), Y = p.Y();
            return true;
        }
        const auto& e = FTerrain->TriangleEdges()[id].Points;
        const TTerrainPoint& p0 = points[static_cast<size_t>(e[0])];
        const TTerrainPoint& p1 = points[static_cast<size_t>(e[1])];
        // The divisor is not zero: TriangleSegment reports a side as crossed when its heights lie
        // more than OnLevel to either side of the level. Heights 8 and 12 with Z = 10 give t =
        // 0.5. Z must be the level the end was found at, or the point leaves the edge.
        const double t = (Z - p0.Z()) / (p1.Z() - p0.Z());
        X = p0.X() + t * (p1.X() - p0.X()), Y = p0.Y() + t * (p1.Y() - p0.Y());
        return true;
    }
    const TTerrainDEM2& D = FTerrain->DEM2;
    const int64_t nx = D.XCount, s = FStep;
    // A node number splits into column n % nx and row n / nx, counted from the raster's origin.
    const auto node = [&](int64_t n, double& x, double& y) {
        x = D.XPosition + static_cast<double>(n % nx) * D.XDistance;
        y = D.YPosition + static_cast<double>(n / nx) * D.YDistance;
    };
    if (!(End & EdgeKind)) {
        node(id, X, Y);
        return true;
    }
    // Reverses the numbering of DemCrossings and depends on the same FStep. With nx = 100 and s =
    // 1, code 907 gives n = 302 and remainder 1, the diagonal between nodes 303 and 402.
    const int64_t n = id / 3;
    int64_t a = n, b = n;
    switch (id % 3) {
    case 0: a = n, b = n + s; break;
    case 1: a = n + s, b = n + s * nx; break;
    default: a = n + s * nx, b = n; break;
    }
    double x0, y0, x1, y1;
    node(a, x0, y0);
    node(b, x1, y1);
    const double z0 = D.Heights[static_cast<size_t>(a)], z1 = D.Heights[static_cast<size_t>(b)];
    const double t = (Z - z0) / (z1 - z0);
    X = x0 + t * (x1 - x0), Y = y0 + t * (y1 - y0);
    return true;
}

void TTerrainContouring::BuildContours() { Build(false, nullptr, nullptr); }

void TTerrainContouring::BuildBandContours(const std::vector<double>& Limits) { Build(true, &Limits, nullptr); }

void TTerrainContouring::BuildBandContours(const std::vector<double>& Limits,
                                           std::vector<std::unique_ptr<TTerrainContour>>& Out)
{
    Build(true, &Limits, &Out);
}

void TTerrainContouring::Build(bool Band, const std::vector<double>* Limits,
                               std::vector<std::unique_ptr<TTerrainContour>>* Out)
{
    if (!FTerrain)
        return;
    TTerrain& T = *FTerrain;
    // Without a list from the caller the terrain's own is replaced and its change flag and streams
    // are updated; with one, both are left alone.
    const bool own = !Out;
    std::vector<std::unique_ptr<TTerrainContour>>& list = own ? T.ContourList : *Out;
    const bool progress = !Band && FRaster && Progress;
    const std::string caption = TranslateText("Αποθήκευση ισοϋψών.");
    if (progress)
        Progress(caption, 0);
    // Happens even when there are no segments, so a run without levels empties the list.
    list.clear();
    if (own) {
        T.ContoursChanged = true;
        T.InvalidateStreams();
    }
    // The segments by level, keeping their order within each level: one
    // scattering pass, so that each level is then read in one piece.
    const int64_t levels = FLevelCount;
    std::vector<TSegment> byLevel(FSegments.size());
    // The counting pass needs memory for all levels. When these far outnumber the segments, for
    // instance more than 1064 levels for 10 segments, the stable sort is used instead.
    if (levels <= static_cast<int64_t>(FSegments.size()) * 4 + 1024) {
        // Counts are stored one place up, so that after summing at[L] is the start of level L.
        // Levels 0, 1, 0 give 0, 2, 1 and then 0, 2, 3: level 0 fills places 0 and 1, level 1
        // place 2.
        std::vector<size_t> at(static_cast<size_t>(levels) + 1, 0);
        for (const TSegment& s : FSegments)
            ++at[static_cast<size_t>(s.Level) + 1];
        for (int64_t i = 0; i < levels; ++i)
            at[static_cast<size_t>(i) + 1] += at[static_cast<size_t>(i)];
        for (const TSegment& s : FSegments)
            byLevel[at[static_cast<size_t>(s.Level)]++] = s;
    } else {
        byLevel = FSegments;
        std::stable_sort(byLevel.begin(), byLevel.end(),
                         [](const TSegment& a, const TSegment& b) { return a.Level < b.Level; });
    }
    // Returns the memory before chaining starts. A second Build without a new Compute therefore
    // finds no segments and leaves an empty list.
    FSegments.clear();
    FSegments.shrink_to_fit();
    const double major = T.Settings.MajorContourStep;
    std::vector<std::array<uint32_t, 2>> segs;
    std::vector<uint64_t> index;
    std::vector<uint32_t> runKeys, runStart;
    std::vector<uint32_t> leadingTaken;
    std::vector<char> taken;
    std::vector<uint32_t> forward, backward;
    std::vector<std::array<double, 2>> positions;
    size_t from = 0;
    while (from < byLevel.size()) {
        const int32_t level = byLevel[from].Level;
        size_t to = from;
        segs.clear();
        for (; to < byLevel.size() && byLevel[to].Level == level; ++to)
            segs.push_back({byLevel[to].A, byLevel[to].B});
        from = to;
        // Duplicates: the level's last segment takes the place of one seen before.
        {
            TPairSet seen(segs.size());
            size_t i = 0;
            while (i < segs.size()) {
                if (!seen.Insert(segs[i][0], segs[i][1])) {
                    // The index stays put, because the segment moved in has not been tested yet:
                    // p, q, p, r becomes p, q, r. This order matters, as it decides where chains
                    // start and how they branch.
                    segs[i] = segs.back();
                    segs.pop_back();
                } else {
                    ++i;
                }
            }
        }
        const size_t n = segs.size();
        // Every end with the positions of its segments, ascending.
        index.resize(n * 2);
        for (size_t i = 0; i < n; ++i) {
            // The end is in the high half and the segment's position in the low half, so one plain
            // sort groups the ends and orders the positions within each group.
            index[2 * i] = (static_cast<uint64_t>(segs[i][0]) << 32) | i;
            index[2 * i + 1] = (static_cast<uint64_t>(segs[i][1]) << 32) | i;
        }
        std::sort(index.begin(), index.end());
        // Where each end's run of the index starts, by an open-addressed
        // table (no end key is all ones: identifiers stay below 2^31 - 1).
        size_t slots = 64;
        while (slots < index.size() * 2)
            slots <<= 1;
        runKeys.assign(slots, NoEnd);
        // Old values may remain here, since a start is read only where runKeys holds a key.
        runStart.resize(slots);
        const size_t mask = slots - 1;
        // Yields the slot that holds End or, if it is not there, the free slot where it belongs,
        // and so serves both filling and lookup.
        const auto slotOf = [&](uint32_t End) {
            size_t i = (static_cast<size_t>(End) * 0x9E3779B1u) & mask;
            while (runKeys[i] != NoEnd && runKeys[i] != End)
                i = (i + 1) & mask;
            return i;
        };
        for (size_t k = 0; k < index.size(); ++k) {
            const uint32_t end = static_cast<uint32_t>(index[k] >> 32);
            if (k == 0 || static_cast<uint32_t>(index[k - 1] >> 32) != end) {
                const size_t i = slotOf(end);
                runKeys[i] = end;
                runStart[i] = static_cast<uint32_t>(k);
            }
        }
        // Counted per run and stored at the run's first index. Segments are never freed within a
        // level, so a skipped entry stays skipped, and an end shared by many segments is not
        // scanned from the start again.
        leadingTaken.assign(index.size(), 0);
        taken.assign(n, 0);
        // The lowest-placed free segment with an end End, or n.
        const auto next = [&](uint32_t End) -> size_t {
            const size_t i = slotOf(End);
            if (runKeys[i] == NoEnd)
                return n;
            const size_t head = runStart[i];
            // Entries at the front of the run known to be taken are skipped.
            for (size_t k = head + leadingTaken[head]; k < index.size() && (index[k] >> 32) == End; ++k) {
                const size_t pos = static_cast<size_t>(index[k] & 0xFFFFFFFFu);
                if (!taken[pos])
                    return pos;
                // Only an unbroken stretch of taken entries at the front may be counted; a taken
                // entry behind a free one must not be, or the free one would be lost.
                if (k == head + leadingTaken[head])
                    ++leadingTaken[head];
            }
            return n;
        };
        // The caller's limits should be the list given to Compute, because segments refer to them
        // by index. A list too short falls back on the computed level.
        const double z = Limits && static_cast<size_t>(level) < Limits->size() ? (*Limits)[static_cast<size_t>(level)]
                                                                                 : Level(level);
        const bool isMajor = [&] {
            if (Band)
                return false;
            if (z == 0 || major == 0)
                return true;
            // With a major step of 5, z = 12 leaves r = 2 and is minor, while z = 14.999999 leaves
            // r = 4.999999 and is caught by the second test below.
            const double r = std::fabs(z - major * std::floor(z / major));
            // A level just below a multiple of the major step counts as on it.
            return r <= OnLevel || std::fabs(r - std::fabs(major)) <= OnLevel;
        }();
        // Moves forward only, which keeps the search for chain starts linear in the number of
        // segments.
        size_t firstFree = 0;
        for (;;) {
            while (firstFree < n && taken[firstFree])
                ++firstFree;
            if (firstFree == n)
                break;
            taken[firstFree] = 1;
            const uint32_t a = segs[firstFree][0];
            uint32_t current = segs[firstFree][1];
            forward.assign(1, a);
            for (;;) {
                const size_t m = next(current);
                // Added before the test for the end of the chain, so the last end is included. A
                // closed line returns to its start: segments (1,2), (2,3), (3,1) give 1, 2, 3, 1.
                forward.push_back(current);
                if (m == n)
                    break;
                taken[m] = 1;
                current = segs[m][0] == current ? segs[m][1] : segs[m][0];
            }
            backward.clear();
            // The start itself is not added here, as forward already holds it. Where more than two
            // segments meet, those left over become contours of their own.
            current = a;
            for (;;) {
                const size_t m = next(current);
                if (m == n)
                    break;
                taken[m] = 1;
                current = segs[m][0] == current ? segs[m][1] : segs[m][0];
                backward.push_back(current);
            }
            positions.clear();
            // Backward was collected moving away from the start, so it is read in reverse:
            // backward 2, 1 and forward 3, 4, 5 give 1, 2, 3, 4, 5.
            for (auto it = backward.rbegin(); it != backward.rend(); ++it) {
                double x, y;
                EndPosition(*it, z, x, y);
                positions.push_back({x, y});
            }
            for (uint32_t e : forward) {
                double x, y;
                EndPosition(e, z, x, y);
                positions.push_back({x, y});
            }
            auto contour = std::make_unique<TTerrainContour>(&T);
            contour->Z = z;
            contour->Major = isMajor;
            contour->Color = isMajor ? MajorColor : MinorColor;
            // Taken before the contour is appended, so it equals the contour's place in the list.
            contour->Index = static_cast<int32_t>(list.size());
            if (!FRaster) {
                contour->PointList.reserve(positions.size());
                for (const auto& p : positions)
                    contour->NewPoint(-1, p[0], p[1]);
            } else {
                const size_t count = positions.size();
                size_t i = 0;
                // For (0,0), (1,0), (2,0.05), (3,1) the fourth point lies 1 off the line through
                // the first two, so the third becomes the next anchor. The result is (0,0),
                // (2,0.05), (3,1).
                while (i + 1 < count) {
                    const auto& anchor = positions[i];
                    const auto& dir = positions[i + 1];
                    contour->NewPoint(-1, anchor[0], anchor[1]);
                    const double dx = dir[0] - anchor[0], dy = dir[1] - anchor[1], len2 = dx * dx + dy * dy;
                    const auto distance = [&](const std::array<double, 2>& p) {
                        const double px = p[0] - anchor[0], py = p[1] - anchor[1];
                        // Two nearly coincident points define no direction, so the distance to the
                        // anchor is used and the division by a tiny length avoided.
                        if (len2 <= 1e-9)
                            return std::sqrt(px * px + py * py);
                        return std::fabs(px * dy - py * dx) / std::sqrt(len2);
                    };
                    size_t k = i + 2;
                    while (k < count && distance(positions[k]) <= ThinTolerance)
                        ++k;
                    // The last position still within tolerance becomes the next anchor. As k is at
                    // least i + 2, i always advances; count ends the loop.
                    i = k < count ? k - 1 : count;
                }
                // The loop emits anchors only, so the final position is added here, which also
                // keeps closed lines closed.
                if (count > 0)
                    contour->NewPoint(-1, positions[count - 1][0], positions[count - 1][1]);
            }
            // Called once all points are in, since the limits depend on them.
            contour->ReCalcLimits();
            list.push_back(std::move(contour));
        }
        if (progress && levels > 0)
            Progress(caption, static_cast<double>(level) / static_cast<double>(levels));
    }
    // Repeated after the list has been filled, so that nothing derived from it while it was empty
    // or partial stays in use.
    if (own)
        T.InvalidateStreams();
}

}  // namespace vialtro
