/*
 * Gathers picked terrain points, judges what the next pick would make, previews it and links the
 * finished triangle into the terrain's network. Validation and preview both take their corners
 * from Corners, so they look at the same shape. ValidateTriangleInsertion leaves its verdict in
 * ItemValid and the crossings in the terrain, where DrawTriangleInsertion reads them, so it has to
 * run after the pick changes and before drawing. InsertTrianglePoint collects corners up to the
 * third, then InsertTriangle adds the triangle and DoAfterInsertTriangle ties it to edges and
 * points.
 */
#include "terrain/editing/terrain_triangle_insertion.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "graphics/screen_drawing.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vialtro {

void TTerrainTriangleInsertion::Start(int32_t Action)
{
    TriangleAction = Action;
    TrianglePointCount = 0;
    TrianglePickPoint = -1;
    if (Action == 2) {
        TrianglePrevious = -1;
        TriangleEdge = -1;
    }
}

void TTerrainTriangleInsertion::ValidateLine(int32_t P1, int32_t P2)
{
    TTerrain& T = Terrain;
    T.FindEdgeIntersections(P1, P2);
    int32_t edge = -1;
    if (T.CheckEdgeForOpenness(P1, P2, edge))
        T.AddClosedEdge(edge);
    // The verdict reads the terrain's shared counts, not a result of this side alone, which is why
    // ValidateTriangleInsertion zeroes them before it starts.
    ItemValid = T.IntersectionCount == 0 && T.ClosedEdgeCount == 0;
}

void TTerrainTriangleInsertion::ValidateTriangle(int32_t P1, int32_t P2, int32_t P3)
{
    ValidateLine(P1, P2);
    ValidateLine(P2, P3);
    ValidateLine(P3, P1);
    ClosedTriangle = Terrain.GetTriangleFromVertices(P1, P2, P3);
    // Replaces the verdict left by the last ValidateLine, which knows nothing of a triangle
    // already on these three points; -1 means there is none.
    ItemValid = Terrain.IntersectionCount == 0 && Terrain.ClosedEdgeCount == 0 && ClosedTriangle == -1;
}

int32_t TTerrainTriangleInsertion::Corners(std::array<int32_t, 3>& P) const
{
    // A chosen edge supplies two corners by itself. An index outside the edge list falls through
    // to the picked points.
    if (TriangleAction == 2 && TriangleEdge >= 0 && TriangleEdge < Terrain.TriangleLineCount()) {
        const TTerrainTriangleEdge& e = Terrain.TriangleEdges()[static_cast<size_t>(TriangleEdge)];
        P = {e.Points[0], e.Points[1], TrianglePickPoint};
        return 3;
    }
    // In mode 2 the count stays at 2 once a triangle is made, so its first two picks serve again.
    // With point 7 picked and 9 under the pointer, P starts with 7, 9 and the result is 2.
    const int32_t n = std::min(TrianglePointCount, 2);
    for (int32_t k = 0; k < n; ++k)
        P[static_cast<size_t>(k)] = TrianglePoints[static_cast<size_t>(k)];
    P[static_cast<size_t>(n)] = TrianglePickPoint;
    return n + 1;
}

void TTerrainTriangleInsertion::ValidateTriangleInsertion()
{
    TTerrain& T = Terrain;
    T.IntersectionCount = 0;
    ClosedPoint = -1;
    T.ClosedEdgeCount = 0;
    ClosedTriangle = -1;
    std::array<int32_t, 3> p{};
    const int32_t n = Corners(p);
    if (n == 3 && TriangleAction == 2 && TriangleEdge >= 0) {
        ValidateTriangle(p[0], p[1], p[2]);
        return;
    }
    // A pick that repeats an earlier corner would give a side of no length, so it is refused
    // before a side is searched: with 4 and 9 picked and 9 under the pointer, k = 1 matches and
    // ClosedPoint becomes 9.
    for (int32_t k = 0; k + 1 < n; ++k)
        if (p[static_cast<size_t>(k)] == TrianglePickPoint) {
            ClosedPoint = TrianglePickPoint;
            ItemValid = false;
            return;
        }
    if (n == 1)
        ItemValid = true;
    else if (n == 2)
        ValidateLine(p[0], p[1]);
    else
        ValidateTriangle(p[0], p[1], p[2]);
}

void TTerrainTriangleInsertion::DrawTriangleInsertion() const
{
    using namespace polyra;
    const TTerrain& T = Terrain;
    std::array<int32_t, 3> p{};
    const int32_t n = Corners(p);
    // A pick of -1 leaves here, before a state is pushed, so there is nothing to restore.
    for (int32_t k = 0; k < n; ++k)
        if (p[static_cast<size_t>(k)] < 0 || p[static_cast<size_t>(k)] >= T.PointCount())
            return;
    const float g = ItemValid ? 1.0f : 0.0f, r = ItemValid ? 0.0f : 1.0f;
    auto x = [&](int32_t k) { return T.PointList[static_cast<size_t>(p[static_cast<size_t>(k)])].FX; };
    auto y = [&](int32_t k) { return T.PointList[static_cast<size_t>(p[static_cast<size_t>(k)])].FY; };
    vcPushState(vcsmColor | vcsmLine | vcsmPolygon | vcsmCurve | vcsmPoint);
    vcSetCurveQuality(0.1);
    if (n == 2) {
        vcSetColor4f(r, g, 0, 1);
        vcBegin(vcpmLines);
        vcVertex2(x(0), y(0));
        vcVertex2(x(1), y(1));
        vcEnd();
    } else if (n == 3) {
        vcSetColor4f(r, g, 0, 0.2f);
        vcBegin(vcpmTriangles);
        for (int32_t k = 0; k < 3; ++k) vcVertex2(x(k), y(k));
        vcEnd();
        vcSetColor4f(r, g, 0, 1);
        vcBegin(vcpmLineLoop);
        for (int32_t k = 0; k < 3; ++k) vcVertex2(x(k), y(k));
        vcEnd();
    }
    vcSetColor4f(r, g, 0, 1);
    for (int32_t k = 0; k < n; ++k) DrawPointMarker(x(k), y(k), 3);
    vcPopState();
    // The crossings, in the view's pixels.
    vcPushState(vcsmColor | vcsmCurve | vcsmMatrix);
    std::vector<std::pair<double, double>> at;
    // The positions are transformed while the view's transformation is still on. With it switched
    // off below, the circles keep a radius of 8 pixels whatever the zoom.
    for (int32_t k = 0; k < T.IntersectionCount; ++k) {
        const vcTVector2& c = T.Intersections[static_cast<size_t>(k)];
        at.emplace_back(vcTransformX(c.X, c.Y), vcTransformY(c.X, c.Y));
    }
    vcSetTransformation(false);
    for (const auto& [cx, cy] : at) {
        vcSetColor4f(0.75f, 0.75f, 0, 0.2f);
        vcCircleFilled(cx, cy, 8);
        vcSetColor4f(0.75f, 0.75f, 0, 1);
        vcCircleOutline(cx, cy, 8);
    }
    vcPopState();
}

void TTerrainTriangleInsertion::InsertTrianglePoint()
{
    // The count runs from 0 to 2, so it is also the slot the pick goes into.
    TrianglePoints[static_cast<size_t>(TrianglePointCount)] = TrianglePickPoint;
    if (TrianglePointCount < 2) {
        ++TrianglePointCount;
        return;
    }
    InsertTriangle();
    switch (TriangleAction) {
    case 0: TrianglePointCount = 0; break;
    case 1:
        // Picks A, B, C make the first triangle; C moves to slot 0, so the next two picks D and E
        // make C, D, E.
        TrianglePoints[0] = TrianglePoints[2];
        TrianglePointCount = 1;
        break;
    // The count is left at 2, so the next pick overwrites slot 2 and completes another triangle at
    // once.
    default: TrianglePrevious = Terrain.TriangleCount() - 1; break;
    }
}

void TTerrainTriangleInsertion::InsertTriangle()
{
    TTerrain& T = Terrain;
    // A copy, so the ends of a chosen edge can replace the corners without touching the recorded
    // picks.
    std::array<int32_t, 3> p = TrianglePoints;
    if (TriangleAction == 2 && TriangleEdge >= 0 && TriangleEdge < T.TriangleLineCount()) {
        const TTerrainTriangleEdge& e = T.TriangleEdges()[static_cast<size_t>(TriangleEdge)];
        p = {e.Points[0], e.Points[1], TrianglePickPoint};
    }
    TTerrainTriangle& t = T.NewTriangle();
    t.Points = p;
    DoAfterInsertTriangle(t);
    T.InvalidateStreams();
}

void TTerrainTriangleInsertion::DoAfterInsertTriangle(TTerrainTriangle& Triangle)
{
    TTerrain& T = Terrain;
    // New edges may move the edge list, not the triangle list.
    const int32_t i = Triangle.Index;
    for (int32_t k = 0; k < 3; ++k) {
        const std::array<int32_t, 3>& P = T.TriangleList[static_cast<size_t>(i)].Points;
        // The modulo closes the ring: the sides are 0-1, 1-2 and 2-0, and side k keeps its edge in
        // slot k of LinesOf.
        const int32_t a = P[static_cast<size_t>(k)], b = P[static_cast<size_t>((k + 1) % 3)];
        int32_t edge = T.GetEdge(a, b);
        if (edge < 0) {
            TTerrainTriangleEdge& e = T.NewTriangleEdge();
            e.Points = {a, b};
            // The second side stays -1, which marks it free for a neighbour inserted later.
            e.Triangles = {i, -1};
            edge = e.Index;
        } else {
            TTerrainTriangleEdge& e = T.TriangleEdges()[static_cast<size_t>(edge)];
            if (e.Triangles[0] == -1)
                e.Triangles[0] = i;
            else if (e.Triangles[1] == -1)
                e.Triangles[1] = i;
        }
        T.LinesOf(i)[static_cast<size_t>(k)] = edge;
    }
    TTerrainTriangle& t = T.TriangleList[static_cast<size_t>(i)];
    // The corner order is settled before the normal, since the direction of a normal follows the
    // order of the corners.
    t.SetVertexOrder(T);
    t.CalculateNormals(T);
    for (int32_t p : t.Points)
        T.PointList[static_cast<size_t>(p)].SetTriangle(T, i);
    T.InvalidateStreams();
}

}  // namespace vialtro
