/*
 * Answers the plan view's questions about one terrain element by looking it up in the terrain's
 * lists at each call, through the kind and index given at construction. Exists() is the gate:
 * queries, the selection setter and drawing test it before they index a list, so a face whose
 * index has run past the end gives neutral answers. Vertex indexes are checked separately, because
 * a line's point list may also hold split markers. Selection is written straight to the element,
 * so two faces of the same element share it.
 */
#include "plan/terrain_element_item.h"

#include "engine/immediate_2d.h"
#include "engine/state_stack.h"
#include "engine/state.h"
#include "geometry/plane_geometry.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vialtro {

namespace {

// The distance from (x, y) to the segment a-b and the nearest point on it.
double SegmentDistance(double ax, double ay, double bx, double by, double x, double y, double& fx, double& fy)
{
    // t is the foot of the perpendicular along the segment, 0 at a and 1 at b. From (0, 0) to (10,
    // 0), the point (13, 4) gives t = 1.3, clamped to 1, so the nearest point is b and the
    // distance is hypot(3, 4) = 5. When a and b coincide, l2 is 0 and t stays 0, which avoids the
    // division and measures to a.
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    fx = ax + t * dx;
    fy = ay + t * dy;
    return std::hypot(x - fx, y - fy);
}

}  // namespace

// The terrain is held by a plain pointer and has to outlive the face. The index is taken
// unchecked; Exists() judges it at each use.
TTerrainElementItem::TTerrainElementItem(TTerrain& Terrain, int Kind, int32_t Index)
    : TGrxItem(&Terrain), FTerrain(&Terrain), FKind(Kind), FIndex(Index)
{
}

// Tells that the position is filled, not that it still holds the same element: after a removal
// from the list, the same index can name a neighbour.
bool TTerrainElementItem::Exists() const
{
    if (FIndex < 0)
        return false;
    switch (FKind) {
    case TerrainPointItem:
        return FIndex < FTerrain->PointCount();
    case TerrainTriangleItem:
        return FIndex < FTerrain->TriangleCount();
    default:
        return FIndex < FTerrain->POBCount();
    }
}

std::string TTerrainElementItem::ObjectIdentifier() const
{
    switch (FKind) {
    case TerrainPointItem:
        return "TerrainPoint";
    case TerrainTriangleItem:
        return "TerrainTriangle";
    default:
        return "TerrainLine";
    }
}

// Builds the whole box for each side asked, so reading all four limits walks the element's points
// four times, except for lines, which keep their own limits.
double TTerrainElementItem::Limit(int k) const
{
    // The empty limits are the start value of the min/max widening, so the first valid vertex
    // replaces them and an element without valid vertices returns them unchanged.
    double box[4] = {EmptyLimitMin, EmptyLimitMin, EmptyLimitMax, EmptyLimitMax};
    if (Exists()) {
        auto widen = [this, &box](int32_t p) {
            if (p < 0 || p >= FTerrain->PointCount())
                return;
            const TTerrainPoint& pt = FTerrain->PointList[static_cast<size_t>(p)];
            box[0] = std::min(box[0], pt.FX);
            box[1] = std::min(box[1], pt.FY);
            box[2] = std::max(box[2], pt.FX);
            box[3] = std::max(box[3], pt.FY);
        };
        if (FKind == TerrainPointItem) {
            widen(FIndex);
        } else if (FKind == TerrainTriangleItem) {
            for (int32_t p : FTerrain->TriangleList[static_cast<size_t>(FIndex)].Points)
                widen(p);
        } else {
            TTerrainLine& line = FTerrain->POBList[static_cast<size_t>(FIndex)];
            // A line caches its limits and marks them stale; they must be refreshed before they
            // are read here. A minimum above the maximum means that the line has no extent, and
            // the empty box stays.
            if (line.FLimitsInvalidated)
                line.ReCalcLimits(*FTerrain);
            if (line.FminX <= line.FmaxX) {
                box[0] = line.FminX;
                box[1] = line.FminY;
                box[2] = line.FmaxX;
                box[3] = line.FmaxY;
            }
        }
    }
    return box[k];
}

void TTerrainElementItem::ReCalcLimits() { TGrxItem::ReCalcLimits(); }

bool TTerrainElementItem::GetSelected() const
{
    if (!Exists())
        return false;
    if (FKind == TerrainPointItem)
        return FTerrain->PointList[static_cast<size_t>(FIndex)].GetSelected();
    if (FKind == TerrainTriangleItem)
        return FTerrain->TriangleList[static_cast<size_t>(FIndex)].Flags.Get(TTerrainFlags::Selected);
    return FTerrain->POBList[static_cast<size_t>(FIndex)].Flags.Get(TTerrainFlags::Selected);
}

double TTerrainElementItem::DistFromItem(double xi, double yi, TFloatData& floatData)
{
    // SelMode stays -1 for points, triangles and misses; for a line it becomes the index of the
    // nearest segment. Item is filled even when the element is gone.
    floatData.SelMode = -1;
    floatData.Item = FIndex;
    if (!Exists())
        return DBL_MAX;
    if (FKind == TerrainPointItem)
        return FTerrain->PointList[static_cast<size_t>(FIndex)].DistFromItem(xi, yi);
    if (FKind == TerrainTriangleItem)
        return FTerrain->TriangleList[static_cast<size_t>(FIndex)].DistFromItem(*FTerrain, xi, yi);
    const TTerrainLine& line = FTerrain->POBList[static_cast<size_t>(FIndex)];
    double best = DBL_MAX, fx, fy;
    const int32_t n = line.Count();
    // A closed line has one more segment, from the last point back to the first. With 4 points, k
    // runs to 3 and (3 + 1) % 4 leads back to point 0; left open, it stops at k = 2. An empty line
    // runs no pass and returns DBL_MAX.
    const int32_t segments = line.Closed() ? n : n - 1;
    for (int32_t k = 0; k < segments; ++k) {
        const int32_t a = line.POBPointList[static_cast<size_t>(k)];
        const int32_t b = line.POBPointList[static_cast<size_t>((k + 1) % n)];
        if (a < 0 || b < 0 || a >= FTerrain->PointCount() || b >= FTerrain->PointCount())
            continue;  // a split marker or a stale index
        const TTerrainPoint &pa = FTerrain->PointList[static_cast<size_t>(a)],
                            &pb = FTerrain->PointList[static_cast<size_t>(b)];
        const double d = SegmentDistance(pa.FX, pa.FY, pb.FX, pb.FY, xi, yi, fx, fy);
        if (d < best) {
            best = d;
            floatData.SelMode = k;
        }
    }
    return best;
}

double TTerrainElementItem::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    // This code stands until a snap succeeds. Terrain lines offer no snap here, and on an
    // Undefined result sX and sY are left untouched.
    SnapRes = 150;
    if (!Exists())
        return Undefined;
    if (FKind == TerrainPointItem) {
        const TTerrainPoint& p = FTerrain->PointList[static_cast<size_t>(FIndex)];
        sX = p.FX;
        sY = p.FY;
        SnapRes = SnapTerrainPoint;
        return std::hypot(xi - p.FX, yi - p.FY);
    }
    if (FKind != TerrainTriangleItem)
        return Undefined;
    const TTerrainTriangle& t = FTerrain->TriangleList[static_cast<size_t>(FIndex)];
    // A negative best means that no edge has been measured yet. It stays so when every edge has an
    // invalid end, and the triangle then reports no snap.
    double best = -1;
    for (int k = 0; k < 3; ++k) {
        const int32_t a = t.Points[static_cast<size_t>(k)], b = t.Points[static_cast<size_t>((k + 1) % 3)];
        if (a < 0 || b < 0 || a >= FTerrain->PointCount() || b >= FTerrain->PointCount())
            continue;
        const TTerrainPoint &pa = FTerrain->PointList[static_cast<size_t>(a)],
                            &pb = FTerrain->PointList[static_cast<size_t>(b)];
        double fx, fy;
        const double d = SegmentDistance(pa.FX, pa.FY, pb.FX, pb.FY, xi, yi, fx, fy);
        if (best < 0 || d < best) {
            best = d;
            sX = fx;
            sY = fy;
        }
    }
    if (best < 0)
        return Undefined;
    SnapRes = SnapTerrainEdge;
    return best;
}

bool TTerrainElementItem::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    if (!Exists())
        return false;
    if (FKind == TerrainPointItem)
        return FTerrain->PointList[static_cast<size_t>(FIndex)].IsItemInBox(aX1, aY1, aX2, aY2);
    if (FKind == TerrainLineItem) {
        // Cheap test first: a line whose limits lie inside the box is wholly inside. The
        // comparisons need an ordered box, with aX1 <= aX2 and aY1 <= aY2.
        if (GetminX() >= aX1 && GetminY() >= aY1 && GetmaxX() <= aX2 && GetmaxY() <= aY2)
            return true;
        if (!PartialSelect)
            return false;
        // A line crossing the box: a vertex inside it, or a segment cutting an edge.
        const TTerrainLine& line = FTerrain->POBList[static_cast<size_t>(FIndex)];
        for (int32_t p : line.POBPointList)
            if (p >= 0 && p < FTerrain->PointCount() &&
                FTerrain->PointList[static_cast<size_t>(p)].IsItemInBox(aX1, aY1, aX2, aY2))
                return true;
        const int32_t n = line.Count();
        // Reached when no vertex lies in the box, so the line can still pass right through it;
        // each segment is then tested against the four sides. The bound admits the closing segment
        // for a closed line alone.
        for (int32_t k = 0; k + 1 < n + (line.Closed() ? 1 : 0); ++k) {
            const int32_t a = line.POBPointList[static_cast<size_t>(k)];
            const int32_t b = line.POBPointList[static_cast<size_t>((k + 1) % n)];
            if (a < 0 || b < 0 || a >= FTerrain->PointCount() || b >= FTerrain->PointCount())
                continue;
            const TTerrainPoint &pa = FTerrain->PointList[static_cast<size_t>(a)],
                                &pb = FTerrain->PointList[static_cast<size_t>(b)];
            const double box[4][4] = {{aX1, aY1, aX2, aY1}, {aX2, aY1, aX2, aY2}, {aX2, aY2, aX1, aY2},
                                      {aX1, aY2, aX1, aY1}};
            for (const auto& e : box)
                if (SegmentsCrossXY(pa.FX, pa.FY, pb.FX, pb.FY, e[0], e[1], e[2], e[3], 1e-9))
                    return true;
        }
    }
    return false;
}

void TTerrainElementItem::SetSelected(bool value)
{
    if (!Exists())
        return;
    if (FKind == TerrainPointItem)
        FTerrain->PointList[static_cast<size_t>(FIndex)].SetSelected(value);
    else if (FKind == TerrainTriangleItem)
        FTerrain->TriangleList[static_cast<size_t>(FIndex)].Flags.Set(TTerrainFlags::Selected, value);
    else
        FTerrain->POBList[static_cast<size_t>(FIndex)].Flags.Set(TTerrainFlags::Selected, value);
}

namespace {

// Sends the outline of one element to the engine in the current colour. Index must be valid: it is
// used unchecked, and both callers test Exists() first.
void DrawElement(const TTerrain& T, int Kind, int32_t Index)
{
    std::vector<int32_t> points;
    bool closed = true;
    if (Kind == TerrainTriangleItem) {
        const auto& p = T.TriangleList[static_cast<size_t>(Index)].Points;
        points.assign(p.begin(), p.end());
    } else if (Kind == TerrainLineItem) {
        const TTerrainLine& line = T.POBList[static_cast<size_t>(Index)];
        points = line.POBPointList;
        closed = line.Closed();
    } else {
        points = {Index};
    }
    if (Kind == TerrainPointItem) {
        const TTerrainPoint& p = T.PointList[static_cast<size_t>(Index)];
        polyra::vcBegin(polyra::vcpmPoints);
        polyra::vcVertex2(p.FX, p.FY);
        polyra::vcEnd();
        return;
    }
    // A split marker of a breakline lifts the pen.
    bool open = false;
    for (int32_t p : points) {
        if (p < 0 || p >= T.PointCount()) {
            if (open)
                polyra::vcEnd();
            open = false;
            continue;
        }
        // Begin is delayed until a valid vertex arrives, so leading or repeated markers open no
        // empty primitive. For example, the points 4, 7, -1, 9, 2 give two strips, 4-7 and 9-2.
        if (!open)
            polyra::vcBegin(closed ? polyra::vcpmLineLoop : polyra::vcpmLineStrip);
        open = true;
        polyra::vcVertex2(T.PointList[static_cast<size_t>(p)].FX, T.PointList[static_cast<size_t>(p)].FY);
    }
    // The last run has no marker after it, so it is closed here; without this the engine would be
    // left inside an open primitive.
    if (open)
        polyra::vcEnd();
}

}  // namespace

void TTerrainElementItem::Draw()
{
    if (FKind != TerrainLineItem || !Exists())
        return;
    const uint32_t c = FTerrain->POBList[static_cast<size_t>(FIndex)].FColor;
    polyra::vcPushState(polyra::vcsmColor);
    // The stored colour carries no opacity, so the top byte is set to make it opaque. The state
    // push and pop keep the change from reaching whatever is drawn next.
    polyra::vcSetColor(0xFF000000u | c);
    DrawElement(*FTerrain, FKind, FIndex);
    polyra::vcPopState();
}

void TTerrainElementItem::DrawSelected()
{
    if (!Exists())
        return;
    polyra::vcPushState(polyra::vcsmColor);
    // Half-transparent blue, so that the element's own drawing still shows through the highlight.
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    DrawElement(*FTerrain, FKind, FIndex);
    polyra::vcPopState();
}

}  // namespace vialtro
