/*
 * Lets a closed terrain line be reshaped one vertex at a time on a private copy of the point
 * positions, and writes the result to a terrain only when a new line is created. The ring is a
 * list of point numbers; each point carries flags for being on the ring and for being locked, and
 * a stack of the vertices cut off or inserted after it. A spatial grid over the points answers
 * which of them lie in a triangle or near an edge. Each edit picks the best unlocked place by turn
 * or length, changes the ring and then works out again which stretch is open to editing.
 */
#include "terrain/terrain_boundary_adjust.h"

#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "geometry/space_helpers.h"
#include "geometry/uniform_grid.h"
#include "graphics/screen_drawing.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// The item classes under which points enter the grid. Searches that pick or block vertices filter
// on the enabled class, so disabled points neither attract the line nor stand in its way.
constexpr int32_t EnabledPoint = 1, DisabledPoint = 2;

// Twice the signed area of the triangle u, v, w: positive when w lies to the left of the way from
// u to v. For (0,0), (2,1), (4,0) it is 2 * 0 - 1 * 4 = -4, a right turn around an area of 2.
double Cross(double ux, double uy, double vx, double vy, double wx, double wy)
{
    return (vx - ux) * (wy - uy) - (vy - uy) * (wx - ux);
}

}  // namespace

// Point positions and line attributes are copied, so later edits do not touch the terrain. Point
// numbers are kept as they are, which ties the adjustment to the terrain's numbering at this
// moment.
TBoundaryAdjustment::TBoundaryAdjustment(const TTerrain& T, const TTerrainLine& Line)
{
    FPoints.resize(T.PointList.size());
    for (size_t i = 0; i < T.PointList.size(); ++i) {
        const TTerrainPoint& p = T.PointList[i];
        FPoints[i].X = p.FX;
        FPoints[i].Y = p.FY;
        FPoints[i].Enabled = p.GetEnabled();
    }
    FGrid = std::make_unique<gdTGrid2D>(1.0);
    FGrid->ReserveItems(static_cast<int32_t>(FPoints.size()));
    int32_t items = 0;
    for (size_t i = 0; i < FPoints.size(); ++i)
        if (const TPoint& p = FPoints[i]; std::isfinite(p.X) && std::isfinite(p.Y)) {
            FGrid->CreateItem(static_cast<int32_t>(i), p.Enabled ? EnabledPoint : DisabledPoint, p.X, p.Y);
            ++items;
        }
    if (items > 0) {
        FGrid->Calibrate();
        FGrid->Search.Options.ItemClass = -1;
        FGrid->InsertAll();
        FGrid->CalculateStats();
    } else {
        FGrid.reset();
    }
    FKind = Line.FPOBType;
    FLevel = Line.FLevel;
    FLType = Line.FLType;
    FLTypeFactor = Line.FLTypeFactor;
    FLTypeInvert = Line.FLTypeInvert;
    FColor = Line.FColor;
    for (int32_t p : Line.POBPointList)
        if (p >= 0 && p < static_cast<int32_t>(FPoints.size()))
            FOriginal.push_back(p);
    FInitial = FOriginal;
    // The sum is twice the signed area. A square (0,0), (2,0), (2,2), (0,2) gives 8, so a
    // perimeter keeps that order and an oasis is reversed. Afterwards the ground to keep lies left
    // of the ring for both kinds, and one set of sign tests serves both. Other kinds keep their
    // order.
    double area = 0;
    for (size_t i = 0; i < FInitial.size(); ++i) {
        const TPoint& a = FPoints[static_cast<size_t>(FInitial[i])];
        const TPoint& b = FPoints[static_cast<size_t>(FInitial[(i + 1) % FInitial.size()])];
        area += a.X * b.Y - b.X * a.Y;
    }
    if ((FKind == pobOasis && area > 0) || (FKind == pobPerimeter && area < 0))
        std::reverse(FInitial.begin(), FInitial.end());
    FBoundary = FInitial;
    for (int32_t p : FBoundary) {
        FPoints[static_cast<size_t>(p)].OnBoundary = true;
        FPoints[static_cast<size_t>(p)].Locked = false;
    }
    UpdateStretch();
}

TBoundaryAdjustment::~TBoundaryAdjustment() = default;

// Adds n after the first remainder because % keeps the sign of a negative number in C++: with n =
// 5, -1 gives 4, and 5 gives 0. The 0 for an empty ring is not a usable position, so callers must
// have at least one vertex.
int32_t TBoundaryAdjustment::Wrap(int64_t Position) const
{
    const int64_t n = static_cast<int64_t>(FBoundary.size());
    if (n == 0)
        return 0;
    return static_cast<int32_t>(((Position % n) + n) % n);
}

// An edge is known by the position of its first vertex, and the last one runs back to position 0.
// Position itself is not wrapped and must be in range.
double TBoundaryAdjustment::Length(int32_t Position) const
{
    const TPoint& u = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(Position)])];
    const TPoint& w = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(Wrap(Position + 1))])];
    return std::hypot(w.X - u.X, w.Y - u.Y);
}

// An edge is open to editing when its first vertex is unlocked; the state of its second vertex
// plays no part.
bool TBoundaryAdjustment::EdgeActive(int32_t Position) const
{
    return Position >= 0 && Position < static_cast<int32_t>(FBoundary.size()) &&
           !FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(Position)])].Locked;
}

// An enabled terrain point other than the corners inside the triangle or on
// its edges (within the grid's tolerance).
bool TBoundaryAdjustment::Occupied(int32_t A, int32_t B, int32_t C) const
{
    if (!FGrid)
        return false;
    const TPoint &a = FPoints[static_cast<size_t>(A)], &b = FPoints[static_cast<size_t>(B)],
                 &c = FPoints[static_cast<size_t>(C)];
    gdTGrid2D& g = *FGrid;
    // The filter is a setting of the shared grid, not of one search, so it is put back below. The
    // search also overwrites SearchResult, and a caller that is going through results of its own
    // must copy them first.
    g.Search.Options.ItemClass = EnabledPoint;
    g.SearchTriangle(a.X, a.Y, b.X, b.Y, c.X, c.Y);
    g.GetItems();
    bool occupied = false;
    for (int32_t i = 0; i < g.SearchResultCount && !occupied; ++i) {
        const int32_t id = g.SearchResult[static_cast<size_t>(i)].ItemId;
        occupied = id != A && id != B && id != C;
    }
    g.Search.Options.ItemClass = -1;
    g.SearchGrid();
    return occupied;
}

// Whether the segment from P to Q meets a boundary edge that ends at
// neither.
bool TBoundaryAdjustment::Crosses(int32_t P, int32_t Q) const
{
    const TPoint &p = FPoints[static_cast<size_t>(P)], &q = FPoints[static_cast<size_t>(Q)];
    for (size_t i = 0; i < FBoundary.size(); ++i) {
        const int32_t u = FBoundary[i], w = FBoundary[(i + 1) % FBoundary.size()];
        // Edges are compared by point number here, because an edge that starts or ends at P or Q
        // touches the segment there without crossing it.
        if (u == P || u == Q || w == P || w == Q)
            continue;
        const TPoint &a = FPoints[static_cast<size_t>(u)], &b = FPoints[static_cast<size_t>(w)];
        if (SegmentsIntersectTol(p.X, p.Y, q.X, q.Y, a.X, a.Y, b.X, b.Y))
            return true;
    }
    return false;
}

// Cuts off the unlocked corner with the sharpest right turn by area, which extends the ground on
// the left of the ring by that triangle. A corner is passed over if another enabled point lies in
// the triangle, so no such point changes sides. Returns false when no corner qualifies.
bool TBoundaryAdjustment::RemoveBoundaryVertex()
{
    // A ring of three keeps its corners.
    const int32_t n = static_cast<int32_t>(FBoundary.size());
    bool changed = false;
    if (n > 3) {
        int32_t best = -1;
        double bestCross = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t v = FBoundary[static_cast<size_t>(i)];
            if (FPoints[static_cast<size_t>(v)].Locked)
                continue;
            const int32_t u = FBoundary[static_cast<size_t>(Wrap(i - 1))];
            const int32_t w = FBoundary[static_cast<size_t>(Wrap(i + 1))];
            const TPoint &U = FPoints[static_cast<size_t>(u)], &V = FPoints[static_cast<size_t>(v)],
                         &W = FPoints[static_cast<size_t>(w)];
            const double c = Cross(U.X, U.Y, V.X, V.Y, W.X, W.Y);
            // bestCross starts at 0 and falls, so only right turns larger than the best so far get
            // as far as the grid search, the costly part of the test.
            if (c < 0 && c < bestCross && !Occupied(u, v, w)) {
                best = i;
                bestCross = c;
            }
        }
        if (best >= 0) {
            const int32_t v = FBoundary[static_cast<size_t>(best)];
            const int32_t u = FBoundary[static_cast<size_t>(Wrap(best - 1))];
            // The cut vertex is stacked on its predecessor, so RestoreBoundaryVertex can find it
            // and knows where it belongs. Its own stack is left alone and is there again when it
            // returns.
            FPoints[static_cast<size_t>(u)].Added.push_back(v);
            FPoints[static_cast<size_t>(v)].OnBoundary = false;
            FBoundary.erase(FBoundary.begin() + best);
            changed = true;
        }
    }
    UpdateStretch();
    return changed;
}

bool TBoundaryAdjustment::RestoreBoundaryVertex()
{
    const int32_t n = static_cast<int32_t>(FBoundary.size());
    int32_t best = -1;
    double bestLength = -1;
    for (int32_t i = 0; i < n; ++i) {
        const TPoint& u = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(i)])];
        if (u.Locked || u.Added.empty())
            continue;
        // Among the unlocked vertices with something on their stack, the one before the longest
        // edge wins. On equal lengths the first is kept.
        if (const double l = Length(i); l > bestLength) {
            best = i;
            bestLength = l;
        }
    }
    if (best < 0) {
        UpdateStretch();
        return false;
    }
    TPoint& u = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(best)])];
    // The stack is emptied from the top, so vertices cut one after another behind the same vertex
    // come back in reverse order.
    const int32_t v = u.Added.back();
    u.Added.pop_back();
    FPoints[static_cast<size_t>(v)].OnBoundary = true;
    FBoundary.insert(FBoundary.begin() + best + 1, v);
    UpdateStretch();
    return true;
}

// Pulls the longest possible edge in to a nearby point on its left, which takes the triangle
// between them off the ground on that side. An edge counts only if a fitting point is found, so a
// shorter edge can win over a longer one without candidates.
bool TBoundaryAdjustment::InsertBoundaryVertex()
{
    const int32_t n = static_cast<int32_t>(FBoundary.size());
    int32_t best = -1, bestPoint = -1;
    double bestLength = -1;
    std::vector<int32_t> near;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t u = FBoundary[static_cast<size_t>(i)], w = FBoundary[static_cast<size_t>(Wrap(i + 1))];
        const TPoint &U = FPoints[static_cast<size_t>(u)], &W = FPoints[static_cast<size_t>(w)];
        if (U.Locked)
            continue;
        const double length = Length(i);
        // Edges no longer than the best are skipped before any search. A NaN length gets past this
        // test, since comparisons with NaN are false, and is caught by the check on the middle
        // below.
        if (length <= bestLength)
            continue;
        // The enabled points by distance from the edge's middle, up to
        // twice its length.
        const double mx = (U.X + W.X) / 2, my = (U.Y + W.Y) / 2;
        near.clear();
        if (FGrid && std::isfinite(mx) && std::isfinite(my)) {
            gdTGrid2D& g = *FGrid;
            g.Search.Options.ItemClass = EnabledPoint;
            g.Search.Options.SearchRadius = 2 * length;
            g.GetClosestItems(mx, my);
            // The ids are copied out because Occupied, called in the loop below, searches the same
            // grid and replaces its results.
            for (int32_t k = 0; k < g.SearchResultCount; ++k)
                near.push_back(g.SearchResult[static_cast<size_t>(k)].ItemId);
            g.Search.Options.SearchRadius = DBL_MAX;
            g.Search.Options.ItemClass = -1;
        }
        for (const int32_t p : near) {
            const TPoint& P = FPoints[static_cast<size_t>(p)];
            if (P.OnBoundary)
                continue;
            // The point must lie clearly to the left of the edge; one on its line would give a
            // flat triangle, and one to the right would push the ring outwards.
            if (Cross(U.X, U.Y, W.X, W.Y, P.X, P.Y) <= 1e-9)
                continue;
            // The triangle must hold no other enabled point, and neither new edge may meet the
            // ring. Together these keep the ring from running over itself or leaving a point on
            // the wrong side. The first candidate to pass is taken, being the closest to the
            // middle.
            if (Occupied(u, w, p) || Crosses(u, p) || Crosses(w, p))
                continue;
            best = i;
            bestPoint = p;
            bestLength = length;
            break;
        }
    }
    if (best < 0) {
        UpdateStretch();
        return false;
    }
    TPoint& P = FPoints[static_cast<size_t>(bestPoint)];
    P.OnBoundary = true;
    P.Locked = false;
    // A point that was on the ring before may still hold a stack from that time, which no longer
    // fits its new neighbours.
    P.Added.clear();
    FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(best)])].Added.push_back(bestPoint);
    FBoundary.insert(FBoundary.begin() + best + 1, bestPoint);
    UpdateStretch();
    return true;
}

bool TBoundaryAdjustment::WithdrawBoundaryVertex()
{
    const int32_t n = static_cast<int32_t>(FBoundary.size());
    int32_t best = -1;
    // Shortest edge first, the opposite of the insertion, which prefers the longest.
    double bestLength = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t w = FBoundary[static_cast<size_t>(Wrap(i + 1))];
        const TPoint& U = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(i)])];
        // Only the vertex the last insertion after U put there goes: a
        // vertex of the line as it began, or one cut off and back, stays.
        if (U.Locked || U.Added.empty() || U.Added.back() != w || !FPoints[static_cast<size_t>(w)].Added.empty())
            continue;
        if (const double l = Length(i); l < bestLength) {
            best = i;
            bestLength = l;
        }
    }
    if (best < 0) {
        UpdateStretch();
        return false;
    }
    // Wrapped because the vertex after the last position is at 0. The stack entry is popped before
    // the erase, while best still points to the right vertex.
    const int32_t at = Wrap(best + 1);
    FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(best)])].Added.pop_back();
    TPoint& W = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(at)])];
    W.OnBoundary = false;
    W.Added.clear();
    FBoundary.erase(FBoundary.begin() + at);
    UpdateStretch();
    return true;
}

void TBoundaryAdjustment::IncRange()
{
    // The range grows by two so that it stays odd, with as many edges before the nearest one as
    // after it. It stops short of the ring's size: with 10 vertices 7 becomes 9 and stays there,
    // and with 9 vertices 7 does not grow.
    if (FRange <= static_cast<int32_t>(FBoundary.size()) - 3)
        FRange += 2;
    UpdateStretch();
}

void TBoundaryAdjustment::DecRange()
{
    // The smallest value reached from 7 is 5, because 5 no longer passes the test.
    if (FRange >= 7)
        FRange -= 2;
    UpdateStretch();
}

void TBoundaryAdjustment::ResetRange()
{
    FRange = 7;
    UpdateStretch();
}

void TBoundaryAdjustment::SetLocal(bool Local)
{
    FLocal = Local;
    UpdateStretch();
}

void TBoundaryAdjustment::TrackMouse(double X, double Y)
{
    FHasMouse = true;
    FMouseX = X;
    FMouseY = Y;
    UpdateStretch();
}

// Must run after each change to the ring, the range, the mode or the mouse position, since the
// locks and stretch ends are worked out from all four. Without local mode all vertices are
// unlocked and the ends are -1.
void TBoundaryAdjustment::UpdateStretch()
{
    const int32_t n = static_cast<int32_t>(FBoundary.size());
    if (!FLocal) {
        for (int32_t p : FBoundary)
            FPoints[static_cast<size_t>(p)].Locked = false;
        FStretchStart = FStretchEnd = -1;
        return;
    }
    if (n == 0)
        return;
    int32_t nearest = -1;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < n; ++i) {
        const TPoint& u = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(i)])];
        const TPoint& w = FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(Wrap(i + 1))])];
        const double d = DistanceToSegment(FMouseX, FMouseY, u.X, u.Y, w.X, w.Y);
        if (d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    // If no distance compares as smaller, as with NaN coordinates, the locks and ends stay as they
    // were.
    if (nearest < 0)
        return;
    const int32_t half = (FRange - 1) / 2;
    // Everything is locked first and the stretch opened afterwards, so on a ring shorter than the
    // range the overlapping positions end up unlocked.
    for (int32_t p : FBoundary)
        FPoints[static_cast<size_t>(p)].Locked = true;
    for (int32_t k = nearest - half; k <= nearest + half; ++k)
        FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(Wrap(k))])].Locked = false;
    // With 12 vertices, range 7 and nearest edge 1, half is 3: positions 10, 11, 0, 1, 2, 3 and 4
    // are unlocked and the stretch runs from 10 to 5. Vertex 5 ends the last open edge but stays
    // locked, as the edge after it is outside.
    FStretchStart = Wrap(nearest - half);
    FStretchEnd = Wrap(nearest + half + 1);
}

// Checks the stacks as RestoreBoundaryVertex does. WithdrawBoundaryVertex asks for more, so it can
// still find nothing when this is true.
bool TBoundaryAdjustment::CanTakeBack() const
{
    for (int32_t p : FBoundary)
        if (const TPoint& v = FPoints[static_cast<size_t>(p)]; !v.Locked && !v.Added.empty())
            return true;
    return false;
}

void TBoundaryAdjustment::Cancel()
{
    // Goes through all points, not just the ring, because a vertex that was cut off can still hold
    // a stack. The range and the local mode are kept.
    for (TPoint& p : FPoints) {
        p.OnBoundary = false;
        p.Added.clear();
    }
    FBoundary = FInitial;
    for (int32_t p : FBoundary)
        FPoints[static_cast<size_t>(p)].OnBoundary = true;
    UpdateStretch();
}

// Adds a new line and leaves the one the adjustment began with alone. The terrain must still
// number its points as it did at construction, because only numbers are passed on. The result is
// the new line's index.
int32_t TBoundaryAdjustment::CreateLine(TTerrain& T) const
{
    // A cancelled adjustment gives back the line as it was, in its own order.
    const std::vector<int32_t>& vertices = FBoundary == FInitial ? FOriginal : FBoundary;
    TTerrainLine& l = T.NewLine(FKind);
    const int32_t index = l.Index;
    // The line is looked up by index for each point, so nothing here depends on the reference from
    // NewLine staying valid while the terrain changes.
    for (int32_t p : vertices)
        T.POBList[static_cast<size_t>(index)].NewPoint(T, p);
    TTerrainLine& line = T.POBList[static_cast<size_t>(index)];
    line.FLevel = FLevel;
    line.FLType = FLType;
    line.FLTypeFactor = FLTypeFactor;
    line.FLTypeInvert = FLTypeInvert;
    line.FColor = FColor;
    return index;
}

void TBoundaryAdjustment::DrawAdjustBoundary() const
{
    using namespace polyra;
    const int32_t n = static_cast<int32_t>(FBoundary.size());
    if (n < 2)
        return;
    const auto vertex = [this](int32_t Position) -> const TPoint& {
        return FPoints[static_cast<size_t>(FBoundary[static_cast<size_t>(Wrap(Position))])];
    };
    const auto edges = [&](bool ActiveOnly) {
        vcBegin(vcpmLines);
        for (int32_t i = 0; i < n; ++i) {
            if (ActiveOnly && !EdgeActive(i))
                continue;
            vcVertex2(vertex(i).X, vertex(i).Y);
            vcVertex2(vertex(i + 1).X, vertex(i + 1).Y);
        }
        vcEnd();
    };
    vcPushState(vcsmColor | vcsmLine);
    vcSetColor4f(0, 1, 0, 1);
    edges(false);
    // The second pass lies half transparent over the green ring. In local mode it covers only the
    // open edges, so the locked part stays plain green; otherwise it covers the whole ring.
    vcSetColor4f(0, 0, 1, 0.5f);
    edges(FLocal);
    vcPopState();
    // The ends are positions in the ring and are -1 outside local mode. The markers show where the
    // open stretch starts and stops.
    if (FLocal && FStretchStart >= 0 && FStretchEnd >= 0) {
        DrawPointMarker(vertex(FStretchStart).X, vertex(FStretchStart).Y, 3);
        DrawPointMarker(vertex(FStretchEnd).X, vertex(FStretchEnd).Y, 3);
    }
}

}  // namespace vialtro
