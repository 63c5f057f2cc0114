/*
 * Replaces the triangles inside a perimeter with ones computed on a temporary copy of the enclosed
 * points. One flag per point decides what is copied and which old triangles may go, and a pair of
 * index tables leads points into the copy and its triangles back. Old triangles are deleted only
 * once the copy has been triangulated. Deletion compacts the triangle and edge lists in place and
 * renumbers the references between them.
 */
#include "terrain/triangulation/triangulate_boundary.h"

#include "geometry/space_helpers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/triangulation/triangulate_terrain.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// Removes the marked triangles in one pass, keeping the order of the rest:
// the edges forget them (an edge left with no triangle goes too) and the
// points are relinked once, where deleting them one by one relinked the
// whole terrain after each.
void DeleteMarkedTriangles(TTerrain& T, const std::vector<char>& Gone)
{
    // The triangles move before the edges are read.
    T.EnsureTriangleEdges();
    const size_t n = T.TriangleList.size();
    // Old triangle index to new one, -1 for a deleted triangle: Gone = {0, 1, 0} gives to = {0,
    // -1, 1}.
    std::vector<int32_t> to(n, -1);
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (!Gone[i]) {
            to[i] = static_cast<int32_t>(kept);
            // kept never passes i, so no unread record is overwritten.
            if (kept != i)
                T.TriangleList[kept] = T.TriangleList[i];
            T.TriangleList[kept].Index = static_cast<int32_t>(kept);
            ++kept;
        }
    T.TriangleList.resize(kept);
    const size_t m = T.TriangleEdges().size();
    std::vector<int32_t> edgeTo(m, -1);
    size_t keptEdges = 0;
    for (size_t e = 0; e < m; ++e) {
        TTerrainTriangleEdge& edge = T.TriangleEdges()[e];
        // An index out of range becomes -1 too. In the example above, an edge between triangles 1
        // and 2 ends as {-1, 1} and stays.
        for (int32_t& t : edge.Triangles)
            t = t >= 0 && static_cast<size_t>(t) < n ? to[static_cast<size_t>(t)] : -1;
        if (edge.Triangles[0] < 0 && edge.Triangles[1] < 0)
            continue;
        edgeTo[e] = static_cast<int32_t>(keptEdges);
        if (keptEdges != e)
            T.TriangleEdges()[keptEdges] = edge;
        T.TriangleEdges()[keptEdges].Index = static_cast<int32_t>(keptEdges);
        ++keptEdges;
    }
    T.TriangleEdges().resize(keptEdges);
    // The bound is m, the edge count before the resize, because the triangles still hold old edge
    // numbers here.
    for (TTerrainTriangle& t : T.TriangleList)
        for (int32_t& l : T.LinesOf(t))
            l = l >= 0 && static_cast<size_t>(l) < m ? edgeTo[static_cast<size_t>(l)] : -1;
    // The triangles moved: the triangle index and the point fans are rebuilt
    // on their next use.
    T.ClearTriangleTree();
    T.InvalidatePointFans();
    T.InvalidateStreams();
    T.LinkPointsToTriangles();
}

}  // namespace

bool TriangulateBoundary(TTerrain& Terrain, const TTerrainLine& Perimeter, TTriangulationView* Grx, bool DontLink)
{
    Terrain.EnsureTriangleEdges();
    const int32_t points = Terrain.PointCount();
    // 1. The enclosed points and the perimeter's own.
    Terrain.FillPointBuffer(Perimeter);
    std::vector<char> flagged(static_cast<size_t>(points), 0);
    for (int32_t i = 0; i < points; ++i) {
        const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(i)];
        flagged[static_cast<size_t>(i)] = PointInPointBuffer(p.FX, p.FY) ? 1 : 0;
    }
    // Flagged whatever the polygon test says of points on its border: the boundary line below
    // needs toTemp set for each of them.
    for (int32_t i : Perimeter.POBPointList)
        if (i >= 0 && i < points)
            flagged[static_cast<size_t>(i)] = 1;

    // 2-5. A temporary terrain with those points, the breakline segments
    // between them and the perimeter.
    auto temp = std::make_unique<TTerrain>(nullptr);
    temp->Settings = Terrain.Settings;
    for (const auto& layer : Terrain.Layers)
        temp->NewLayer()->CopyFrom(*layer);
    // The copy has its own layer objects, so layers are matched by name here and for each point
    // below.
    if (Terrain.CurrentLayer)
        if (TTerrainLayer* current = temp->GetLayer(Terrain.CurrentLayer->Name))
            temp->CurrentLayer = current;
    std::vector<int32_t> toTemp(static_cast<size_t>(points), -1), fromTemp;
    for (int32_t i = 0; i < points; ++i) {
        if (!flagged[static_cast<size_t>(i)])
            continue;
        const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(i)];
        TTerrainPoint& q = temp->NewPoint();
        q.FName = p.FName;
        q.FLayer = p.FLayer ? temp->GetLayer(p.FLayer->Name) : nullptr;
        q.FX = p.FX;
        q.FY = p.FY;
        q.FZ = p.FZ;
        q.SetEnabled(p.GetEnabled());
        // If points 2, 5 and 7 are flagged, toTemp[5] is 1 and fromTemp[1] is 5.
        toTemp[static_cast<size_t>(i)] = static_cast<int32_t>(fromTemp.size());
        fromTemp.push_back(i);
    }
    for (const TTerrainLine& line : Terrain.POBList) {
        if (line.FPOBType != pobBreakline)
            continue;
        // Each pair becomes a line of its own, so a breakline that leaves the perimeter and
        // returns is not joined across the gap: of 3, 4, 9, 5 with 9 unflagged, only 3-4 is
        // copied.
        for (size_t k = 0; k + 1 < line.POBPointList.size(); ++k) {
            const int32_t a = line.POBPointList[k], b = line.POBPointList[k + 1];
            if (a < 0 || a >= points || b < 0 || b >= points || !flagged[static_cast<size_t>(a)] ||
                !flagged[static_cast<size_t>(b)])
                continue;
            TTerrainLine& segment = temp->NewLine(pobBreakline);
            segment.NewPoint(*temp, toTemp[static_cast<size_t>(a)]);
            segment.NewPoint(*temp, toTemp[static_cast<size_t>(b)]);
        }
    }
    TTerrainLine& boundary = temp->NewLine(pobPerimeter);
    for (int32_t i : Perimeter.POBPointList)
        if (i >= 0 && i < points)
            boundary.NewPoint(*temp, toTemp[static_cast<size_t>(i)]);

    // 6. On failure this terrain stays as it was.
    if (!TriangulateTerrain(*temp, Grx, false))
        return false;

    // 7-8. The enclosed triangles go, all at once.
    Terrain.FillPointBuffer(Perimeter);
    std::vector<char> gone(Terrain.TriangleList.size(), 0);
    bool any = false;
    for (size_t t = 0; t < Terrain.TriangleList.size(); ++t) {
        const TTerrainTriangle& tri = Terrain.TriangleList[t];
        bool all = true;
        double cx = 0, cy = 0;
        for (int32_t v : tri.Points) {
            if (v < 0 || v >= points || !flagged[static_cast<size_t>(v)]) {
                all = false;
                break;
            }
            cx += Terrain.PointList[static_cast<size_t>(v)].FX / 3;
            cy += Terrain.PointList[static_cast<size_t>(v)].FY / 3;
        }
        // Flagged corners are not enough: across a notch of a concave perimeter a triangle can
        // have all three on the boundary and still lie outside, so its centroid is tested too.
        // Corners (0,0), (3,0), (0,3) give (1,1).
        if (all && PointInPointBuffer(cx, cy)) {
            gone[t] = 1;
            any = true;
        }
    }
    if (any)
        DeleteMarkedTriangles(Terrain, gone);

    // 9. The new triangles, their points mapped back.
    for (const TTerrainTriangle& t : temp->TriangleList) {
        // fromTemp still matches the copy's numbering because the run above got false for Mode,
        // which skips the repair window that may merge or remove points.
        TTerrainTriangle& n = Terrain.NewTriangle();
        for (size_t k = 0; k < 3; ++k)
            n.Points[k] = fromTemp[static_cast<size_t>(t.Points[k])];
    }

    // 10. Linked once.
    if (!DontLink) {
        // Corner order is settled before the edges are linked, as a triangle's Lines[i] joins its
        // Points[i] and Points[i+1].
        Terrain.SetVertexOrder();
        Terrain.LinkTriangles();
        Terrain.LinkPointsToTriangles();
        Terrain.LinkPointsToLines();
        Terrain.GenerateNormals();
        Terrain.CalculateExtents();
    }
    // Also reached when no old triangle was enclosed; the new ones are then simply added.
    return true;
}

}  // namespace vialtro
