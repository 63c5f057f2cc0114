/*
 * Finds the chain of terrain points a line segment passes through and decides whether that chain
 * may be used. Pass 1 gathers a segment's nodes and marks their points excluded in the shared
 * terrain; pass 2 turns the nodes into the chain, looks for near points and crossings, takes the
 * marks back and sets the verdict. Both passes get their points through ForEachNear, which filters
 * rough candidates from a point grid, while crossings come from a second grid over the lines'
 * segments. Both grids are rebuilt on demand when counts change, so edits that keep the counts
 * must be announced through InvalidatePoints or InvalidateLines.
 */
#include "terrain/editing/terrain_line_validation.h"

#include "core/program_settings.h"
#include "geometry/space_helpers.h"
#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

// Radians. The tolerance is angular, so the offset it allows grows with the distance from the
// segment's start: 0.01 at a distance of 1000.
constexpr double OnSegmentAngle = 1e-5;

// The setting is in degrees and the searches work in radians: 5 becomes about 0.0873. It is read
// at every call, so a changed setting holds from the next pass.
double InclusionAngle() { return TerrainLinePointInclusionAngle * std::numbers::pi / 180; }

}  // namespace

// The terrain is held by reference and must outlive this object. Both grids start out invalid and
// are built by the first search that needs them.
TTerrainLineValidation::TTerrainLineValidation(TTerrain& ATerrain) : Terrain(ATerrain)
{
    Node.reserve(256);
    NodeIndex.reserve(256);
    NodeBuffer.reserve(256);
    Proximate.reserve(256);
    Intersections.reserve(16);
}

bool TTerrainLineValidation::ValidationRequired() { return TerrainLineValidation != QueryModifierKeys().Ctrl; }

// The inequality works as an exclusive or: with the setting off and Shift held the result is true,
// with both on it is false.
bool TTerrainLineValidation::PointInclusion() { return TerrainLinePointInclusion != QueryModifierKeys().Shift; }

// NodeBuffer is left alone, since pass 2 reads the stored points of a moved vertex from it. The
// excluded marks on the points are not taken back here either, and clearing Node loses the record
// of which points carry them, so pass 2 has to run before the next validation starts.
void TTerrainLineValidation::ClearValidateLists()
{
    ItemValid = false;
    NodeReturnCode = 0;
    Node.clear();
    NodeSegment = 0;
    NodeIndex.clear();
    Proximate.clear();
    Intersections.clear();
}

void TTerrainLineValidation::InsertNode(int32_t NodeType, double U, double Distance, int32_t Index)
{
    // The shift maps the types 0, 1 and 2 to the bits 1, 2 and 4, which are NodeFoundEnd,
    // NodeFoundOnSegment and NodeFoundNearDirection. Renumbering the types would break the verdict
    // in pass 2.
    NodeReturnCode |= 1 << NodeType;
    // An index outside the terrain still becomes a node but marks no point; pass 2 checks the
    // indexes again before it uses them.
    if (Index >= 0 && Index < Terrain.PointCount())
        Terrain.PointList[static_cast<size_t>(Index)].Flags.SetExcluded(true);
    // The search starts at NodeSegment because U begins again at 0 in every segment. Searching
    // from the front would mix a second segment's nodes into the first.
    auto at = std::find_if(Node.begin() + NodeSegment, Node.end(),
                           [U](const TTerrainValidationNode& n) { return n.U >= U; });
    Node.insert(at, {NodeType, U, Distance, Index});
}

void TTerrainLineValidation::InsertProximate(double Distance, int32_t Index)
{
    // Nodes still carry their excluded mark at this point, so a point that is already a node is
    // not reported as near as well. This includes nodes left out of the chain while inclusion is
    // off. Index must be a valid point, as those from ForEachNear are.
    if (Terrain.PointList[static_cast<size_t>(Index)].Flags.GetExcluded())
        return;
    NodeReturnCode |= NodeFoundProximate;
    Proximate.push_back({0, 0, Distance, Index});
}

void TTerrainLineValidation::InsertIntersection(double X, double Y)
{
    NodeReturnCode |= NodeFoundIntersection;
    polyra::vcTVector2 p;
    p.X = X;
    p.Y = Y;
    Intersections.push_back(p);
}

void TTerrainLineValidation::StorePoints(int32_t P1, int32_t P2)
{
    NodeBuffer.clear();
    auto it = std::find(NodeIndex.begin(), NodeIndex.end(), P1);
    for (; it != NodeIndex.end(); ++it) {
        NodeBuffer.push_back(*it);
        // The size test lets P1 and P2 be the same point: in the chain 5, 8, 5 with both equal to
        // 5, the copy runs on to the second 5 instead of stopping at the first.
        if (*it == P2 && NodeBuffer.size() > 1)
            break;
    }
}

void TTerrainLineValidation::BuildGrid()
{
    const std::vector<TTerrainPoint>& pts = Terrain.PointList;
    // Candidates compares this count with the terrain's to see whether the grid is current. It is
    // set before the early return, so a terrain without finite points is not scanned again at
    // every search.
    FGridPoints = static_cast<int32_t>(pts.size());
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    int32_t finite = 0;
    for (const TTerrainPoint& p : pts)
        if (std::isfinite(p.FX) && std::isfinite(p.FY)) {
            x0 = std::min(x0, p.FX);
            y0 = std::min(y0, p.FY);
            x1 = std::max(x1, p.FX);
            y1 = std::max(y1, p.FY);
            ++finite;
        }
    FCellStart.clear();
    FCellItems.clear();
    FCols = FRows = 0;
    if (finite == 0)
        return;
    // About two points a cell.
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    // For 200 points over 100 by 100 the cell side is sqrt(10000 * 2 / 200) = 10, which gives 11
    // by 11 cells. The second term bounds the grid for long, thin extents: points on one
    // horizontal line would otherwise ask for a huge number of columns.
    FCell = std::max(std::sqrt(w * h * 2 / finite), std::max(w, h) / 4096);
    FGridX0 = x0;
    FGridY0 = y0;
    FCols = std::clamp(static_cast<int32_t>(w / FCell) + 1, 1, 4097);
    FRows = std::clamp(static_cast<int32_t>(h / FCell) + 1, 1, 4097);
    auto cellOf = [&](const TTerrainPoint& p) {
        const int32_t c = std::clamp(static_cast<int32_t>((p.FX - x0) / FCell), 0, FCols - 1);
        const int32_t r = std::clamp(static_cast<int32_t>((p.FY - y0) / FCell), 0, FRows - 1);
        return static_cast<size_t>(r) * FCols + c;
    };
    // Counting sort into one flat array. Counts go one place to the right, so that the running sum
    // turns them into start offsets: cells with 2, 0 and 3 points give 0, 2, 2, 5. The extra last
    // entry lets every cell's end be read as the next cell's start.
    FCellStart.assign(static_cast<size_t>(FCols) * FRows + 1, 0);
    for (const TTerrainPoint& p : pts)
        if (std::isfinite(p.FX) && std::isfinite(p.FY))
            ++FCellStart[cellOf(p) + 1];
    for (size_t c = 1; c < FCellStart.size(); ++c)
        FCellStart[c] += FCellStart[c - 1];
    FCellItems.resize(static_cast<size_t>(finite));
    // The write positions are a copy, because FCellStart has to keep the cell starts for the
    // searches.
    std::vector<int32_t> fill(FCellStart.begin(), FCellStart.end() - 1);
    for (int32_t i = 0; i < FGridPoints; ++i) {
        const TTerrainPoint& p = pts[static_cast<size_t>(i)];
        if (std::isfinite(p.FX) && std::isfinite(p.FY))
            FCellItems[static_cast<size_t>(fill[cellOf(p)]++)] = i;
    }
}

// Returns a superset: cells are taken whole, and neither the enabled state nor the exact angle is
// tested until ForEachNear. The result is a reference to FFound, which the next call overwrites,
// so a callback running over it must not start another search.
const std::vector<int32_t>& TTerrainLineValidation::Candidates(int32_t P1, int32_t P2, double Angle)
{
    FFound.clear();
    const int32_t n = Terrain.PointCount();
    if (P1 < 0 || P1 >= n || P2 < 0 || P2 >= n)
        return FFound;
    const TTerrainPoint& a = Terrain.PointList[static_cast<size_t>(P1)];
    const TTerrainPoint& b = Terrain.PointList[static_cast<size_t>(P2)];
    const double dx = b.FX - a.FX, dy = b.FY - a.FY;
    // The tangent grows without bound towards a right angle, so from 1.5 radians on the triangle
    // would no longer limit anything.
    const bool wedge = Angle >= 0 && Angle < 1.5 && std::isfinite(dx) && std::isfinite(dy);
    if (!wedge) {
        // Too wide an angle (or a segment without a place) to bound: every point.
        for (int32_t i = 0; i < n; ++i)
            if (i != P1 && i != P2)
                FFound.push_back(i);
        return FFound;
    }
    // Only the number of points is compared. A point moved in place keeps its old cell until
    // InvalidatePoints is called.
    if (FGridPoints != n)
        BuildGrid();
    if (FCols == 0)
        return FFound;
    // The points within the angle that project onto the segment lie in the
    // triangle from P1 to the two ends of the segment's end widened by
    // tan(angle) of its length; a small margin keeps rounding out.
    const double len = std::hypot(dx, dy);
    // With an angle of 5 degrees and a length of 100 the half width at P2 is about 8.75. The added
    // terms scale with the length and the coordinates, as rounding errors do, and keep the margin
    // above zero for a segment of no length.
    const double spread = len * std::tan(Angle) + 1e-9 * (len + std::abs(a.FX) + std::abs(a.FY)) + 1e-12;
    const double nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
    const double tx[3] = {a.FX, b.FX + nx * spread, b.FX - nx * spread};
    const double ty[3] = {a.FY, b.FY + ny * spread, b.FY - ny * spread};
    const double minX = std::min({tx[0], tx[1], tx[2]}) - spread, maxX = std::max({tx[0], tx[1], tx[2]}) + spread;
    auto col = [&](double x) { return std::clamp(static_cast<int32_t>(std::floor((x - FGridX0) / FCell)), 0, FCols - 1); };
    auto row = [&](double y) { return std::clamp(static_cast<int32_t>(std::floor((y - FGridY0) / FCell)), 0, FRows - 1); };
    const int32_t c0 = col(minX), c1 = col(maxX);
    for (int32_t c = c0; c <= c1; ++c) {
        // The triangle's Y range over this column.
        const double sx0 = FGridX0 + c * FCell, sx1 = sx0 + FCell;
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        // Clips each triangle edge to the column and collects the Y values at the two cuts. An
        // edge from x 0 to 40 in the column 10 to 20 gives u from 0.25 to 0.5. A vertical edge has
        // no such parameters and counts with its full height if the column reaches it.
        for (int k = 0; k < 3; ++k) {
            const double ax = tx[k], ay = ty[k], bx = tx[(k + 1) % 3], by = ty[(k + 1) % 3];
            double u0 = 0, u1 = 1;
            if (ax != bx) {
                u0 = (sx0 - ax) / (bx - ax);
                u1 = (sx1 - ax) / (bx - ax);
                if (u0 > u1)
                    std::swap(u0, u1);
                u0 = std::max(u0, 0.0);
                u1 = std::min(u1, 1.0);
                if (u0 > u1)
                    continue;
            } else if (ax < sx0 - spread || ax > sx1 + spread) {
                continue;
            }
            for (double u : {u0, u1}) {
                const double y = ay + u * (by - ay);
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        }
        if (lo > hi)
            continue;
        // The first and last columns also catch the points at their edges.
        if (c == c0 || c == c1) {
            lo = std::min(lo, std::min({ty[0], ty[1], ty[2]}));
            hi = std::max(hi, std::max({ty[0], ty[1], ty[2]}));
        }
        const int32_t r0 = row(lo - spread), r1 = row(hi + spread);
        for (int32_t r = r0; r <= r1; ++r) {
            const size_t cell = static_cast<size_t>(r) * FCols + c;
            for (int32_t k = FCellStart[cell]; k < FCellStart[cell + 1]; ++k) {
                const int32_t p = FCellItems[static_cast<size_t>(k)];
                if (p != P1 && p != P2)
                    FFound.push_back(p);
            }
        }
    }
    // The order of a test of every point: equal parameters keep it.
    std::sort(FFound.begin(), FFound.end());
    return FFound;
}

void TTerrainLineValidation::BuildLineGrid(int64_t Signature)
{
    // Stored before the early return, so that a terrain without usable segments is not scanned
    // again until the signature changes.
    FLineSignature = Signature;
    FLineCellStart.clear();
    FLineCellItems.clear();
    FLineCols = FLineRows = 0;
    const int32_t np = Terrain.PointCount();
    auto point = [&](int32_t p) -> const TTerrainPoint* {
        if (p < 0 || p >= np)
            return nullptr;
        const TTerrainPoint& q = Terrain.PointList[static_cast<size_t>(p)];
        return std::isfinite(q.FX) && std::isfinite(q.FY) ? &q : nullptr;
    };
    // Every segment with its two ends in place.
    struct TSeg {
        int32_t Line, Seg;
        double X0, Y0, X1, Y1;
    };
    std::vector<TSeg> segs;
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int32_t li = 0; li < Terrain.POBCount(); ++li) {
        const TTerrainLine& l = Terrain.POBList[static_cast<size_t>(li)];
        const int32_t c = l.Count();
        // A breakline is open and other types close back to their first point: four points give
        // three segments for a breakline and four otherwise, the last from point 3 to point 0
        // through the modulo below.
        const int32_t n = l.FPOBType == pobBreakline ? c - 1 : c;
        for (int32_t k = 0; k < n; ++k) {
            const TTerrainPoint* a = point(l.POBPointList[static_cast<size_t>(k)]);
            const TTerrainPoint* b = point(l.POBPointList[static_cast<size_t>((k + 1) % c)]);
            if (!a || !b)
                continue;
            TSeg s{li, k, std::min(a->FX, b->FX), std::min(a->FY, b->FY), std::max(a->FX, b->FX), std::max(a->FY, b->FY)};
            x0 = std::min(x0, s.X0);
            y0 = std::min(y0, s.Y0);
            x1 = std::max(x1, s.X1);
            y1 = std::max(y1, s.Y1);
            segs.push_back(s);
        }
    }
    if (segs.empty())
        return;
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    FLineCell = std::max(std::sqrt(w * h / static_cast<double>(segs.size())), std::max(w, h) / 2048);
    FLineX0 = x0;
    FLineY0 = y0;
    FLineCols = std::clamp(static_cast<int32_t>(w / FLineCell) + 1, 1, 2049);
    FLineRows = std::clamp(static_cast<int32_t>(h / FLineCell) + 1, 1, 2049);
    // Gives the cells under a segment's bounding box, not just those it crosses. The counting and
    // the filling loop both use it and must visit the same cells, or the offsets would no longer
    // fit.
    auto range = [&](const TSeg& s, int32_t& c0, int32_t& c1, int32_t& r0, int32_t& r1) {
        c0 = std::clamp(static_cast<int32_t>((s.X0 - x0) / FLineCell), 0, FLineCols - 1);
        c1 = std::clamp(static_cast<int32_t>((s.X1 - x0) / FLineCell), 0, FLineCols - 1);
        r0 = std::clamp(static_cast<int32_t>((s.Y0 - y0) / FLineCell), 0, FLineRows - 1);
        r1 = std::clamp(static_cast<int32_t>((s.Y1 - y0) / FLineCell), 0, FLineRows - 1);
    };
    FLineCellStart.assign(static_cast<size_t>(FLineCols) * FLineRows + 1, 0);
    for (const TSeg& s : segs) {
        int32_t c0, c1, r0, r1;
        range(s, c0, c1, r0, r1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) ++FLineCellStart[static_cast<size_t>(r) * FLineCols + c + 1];
    }
    for (size_t c = 1; c < FLineCellStart.size(); ++c)
        FLineCellStart[c] += FLineCellStart[c - 1];
    FLineCellItems.resize(static_cast<size_t>(FLineCellStart.back()));
    std::vector<int32_t> fill(FLineCellStart.begin(), FLineCellStart.end() - 1);
    for (const TSeg& s : segs) {
        int32_t c0, c1, r0, r1;
        range(s, c0, c1, r0, r1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                FLineCellItems[static_cast<size_t>(fill[static_cast<size_t>(r) * FLineCols + c]++)] = {s.Line, s.Seg};
    }
}

const std::vector<std::pair<int32_t, int32_t>>& TTerrainLineValidation::SegmentsNear(double X0, double Y0, double X1,
                                                                                     double Y1)
{
    FSegFound.clear();
    // Written as negated comparisons so that a NaN bound also ends here with an empty result.
    if (FLineCols == 0 || !(X0 <= X1) || !(Y0 <= Y1))
        return FSegFound;
    auto col = [&](double x) {
        return std::clamp(static_cast<int32_t>(std::floor((x - FLineX0) / FLineCell)), 0, FLineCols - 1);
    };
    auto row = [&](double y) {
        return std::clamp(static_cast<int32_t>(std::floor((y - FLineY0) / FLineCell)), 0, FLineRows - 1);
    };
    const int32_t c0 = col(X0), c1 = col(X1), r0 = row(Y0), r1 = row(Y1);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) {
            const size_t cell = static_cast<size_t>(r) * FLineCols + c;
            FSegFound.insert(FSegFound.end(), FLineCellItems.begin() + FLineCellStart[cell],
                             FLineCellItems.begin() + FLineCellStart[cell + 1]);
        }
    // The order of a scan of every line, each segment once.
    std::sort(FSegFound.begin(), FSegFound.end());
    FSegFound.erase(std::unique(FSegFound.begin(), FSegFound.end()), FSegFound.end());
    return FSegFound;
}

// Turns the rough candidates into exact hits. The deviation is measured at P1 only, so the
// accepted area is a wedge that opens towards P2, and swapping the ends can give other points.
template <class F>
void TTerrainLineValidation::ForEachNear(int32_t P1, int32_t P2, double Angle, F&& f)
{
    const std::vector<int32_t>& found = Candidates(P1, P2, Angle);
    if (found.empty())
        return;
    const TTerrainPoint& a = Terrain.PointList[static_cast<size_t>(P1)];
    const TTerrainPoint& b = Terrain.PointList[static_cast<size_t>(P2)];
    const double direction = VectorAngle(a.FX, a.FY, b.FX, b.FY);
    for (int32_t i : found) {
        const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(i)];
        if (!p.GetEnabled())
            continue;
        // A point at the place of an end has no direction from it; taken,
        // it would come before the start or after the end.
        if ((p.FX == a.FX && p.FY == a.FY) || (p.FX == b.FX && p.FY == b.FY))
            continue;
        double u;
        DistanceToSegmentParam(p.FX, p.FY, a.FX, a.FY, b.FX, b.FY, u);
        // The negated form also drops a NaN parameter.
        if (!(u >= 0 && u <= 1))
            continue;
        // Not reduced modulo 2 pi.
        const double d = std::abs(VectorAngle(a.FX, a.FY, p.FX, p.FY) - direction);
        if (d <= Angle)
            f(i, u, d);
    }
}

// For two segments around a vertex, the first call leaves Last false: the vertex then enters once,
// as the start node of the second call, instead of twice in the chain. Points on the segment must
// also pass the inclusion angle, since the search applies it before the type is chosen.
void TTerrainLineValidation::ValidatePOBPass1(int32_t P1, int32_t P2, bool First, bool Last)
{
    if (First)
        ClearValidateLists();
    NewSegment();
    InsertNode(0, 0, 0, P1);
    ForEachNear(P1, P2, InclusionAngle(),
                [&](int32_t p, double u, double d) { InsertNode(d <= OnSegmentAngle ? 1 : 2, u, d, p); });
    if (Last)
        InsertNode(0, 1, 0, P2);
}

void TTerrainLineValidation::ValidatePOBPass2(bool MovingVertex)
{
    const bool inclusion = PointInclusion();
    // 1. The chain.
    NodeIndex.clear();
    // With inclusion off only the segment ends form the chain, but the other nodes stay in Node
    // and their bits in NodeReturnCode, which the verdict needs.
    for (const TTerrainValidationNode& n : Node)
        if (inclusion || n.NodeType == 0)
            InsertNodeIndex(n.Index);
    const int32_t np = Terrain.PointCount();
    auto valid = [np](int32_t p) { return p >= 0 && p < np; };
    // 2. Points near the chain.
    const double angle = InclusionAngle();
    // Searches again along the pieces of the chain, because included points bend it away from the
    // picked segment and other points may now lie near. A point near two pieces is recorded for
    // both.
    for (size_t k = 0; k + 1 < NodeIndex.size(); ++k)
        ForEachNear(NodeIndex[k], NodeIndex[k + 1], angle, [&](int32_t p, double, double d) { InsertProximate(d, p); });
    // 3. Crossings with every terrain line, through the segments' grid.
    uint64_t hash = static_cast<uint64_t>(Terrain.POBCount());
    // Two lines with 3 and 5 points give 2, then 2 * 31 + 3 = 65, then 65 * 31 + 5 = 2020; a sixth
    // point in the second line makes it 2021. Only counts enter, so a moved vertex does not change
    // it.
    for (const TTerrainLine& l : Terrain.POBList) hash = hash * 31 + static_cast<uint64_t>(l.Count());
    // Dropping the sign bit keeps the signature from ever being -1, the value that stands for an
    // invalid grid.
    const int64_t signature = static_cast<int64_t>(hash & static_cast<uint64_t>(INT64_MAX));
    if (signature != FLineSignature)
        BuildLineGrid(signature);
    for (size_t k = 0; k + 1 < NodeIndex.size(); ++k) {
        const int32_t A = NodeIndex[k], B = NodeIndex[k + 1];
        if (!valid(A) || !valid(B))
            continue;
        const TTerrainPoint& a = Terrain.PointList[static_cast<size_t>(A)];
        const TTerrainPoint& b = Terrain.PointList[static_cast<size_t>(B)];
        const double x0 = std::min(a.FX, b.FX), x1 = std::max(a.FX, b.FX);
        const double y0 = std::min(a.FY, b.FY), y1 = std::max(a.FY, b.FY);
        {
            for (const auto& [li, s] : SegmentsNear(x0, y0, x1, y1)) {
                const TTerrainLine& l = Terrain.POBList[static_cast<size_t>(li)];
                const int32_t c = l.Count();
                const int32_t C = l.POBPointList[static_cast<size_t>(s)];
                const int32_t D = l.POBPointList[static_cast<size_t>((s + 1) % c)];
                // A line segment that shares an end point with the chain piece meets it there by
                // design and is not a crossing.
                if (!valid(C) || !valid(D) || C == A || C == B || D == A || D == B)
                    continue;
                // Only the start point C is compared. With 3 and 8 stored and a line through 3, 8,
                // 6, the segments 3-8 and 8-6 are passed over. NodeBuffer must therefore be filled
                // before this pass when a vertex is moved.
                if (MovingVertex && ((!NodeBuffer.empty() && C == NodeBuffer[0]) ||
                                     (NodeBuffer.size() > 1 && C == NodeBuffer[1])))
                    continue;
                const TTerrainPoint& cp = Terrain.PointList[static_cast<size_t>(C)];
                const TTerrainPoint& dp = Terrain.PointList[static_cast<size_t>(D)];
                // The grid works in whole cells, so segments whose boxes miss the piece still
                // arrive here. The comparisons are strict: boxes that just touch go on to the
                // exact test.
                if (std::max(cp.FX, dp.FX) < x0 || std::min(cp.FX, dp.FX) > x1 ||
                    std::max(cp.FY, dp.FY) < y0 || std::min(cp.FY, dp.FY) > y1)
                    continue;
                double t, u;
                if (SegmentsIntersectParamsTol(a.FX, a.FY, b.FX, b.FY, cp.FX, cp.FY, dp.FX, dp.FY, t, u, 1e-9))
                    InsertIntersection(a.FX + t * (b.FX - a.FX), a.FY + t * (b.FY - a.FY));
            }
        }
    }
    // 4. The nodes' marks go.
    for (const TTerrainValidationNode& n : Node)
        if (valid(n.Index))
            Terrain.PointList[static_cast<size_t>(n.Index)].Flags.SetExcluded(false);
    // 5. The verdict.
    ItemValid = !(NodeReturnCode & NodeFoundIntersection) && (inclusion || !(NodeReturnCode & NodeFoundOnSegment));
}

}  // namespace vialtro
