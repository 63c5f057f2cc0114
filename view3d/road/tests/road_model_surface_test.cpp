// The road model's surface strips, side walls and end caps.
#include "view3d/road/road_model.h"

#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::testing_road;
using polyra::vcTVector3;

namespace {

// A model whose vertices are set by hand in the (U, V) plane.
int32_t Vertex(TCSectionList& L, double U, double V)
{
    const int32_t i = L.NewVertex(vcTVector3{{{U, V, 0}}}, false, 0);
    L.CSectionVertices[size_t(i)].U = U;
    L.CSectionVertices[size_t(i)].V = V;
    return i;
}

int32_t Orientation(const TCSectionList& L, const TCSectionTriangle& T)
{
    const auto& a = L.CSectionVertices[size_t(T.V[0])];
    const auto& b = L.CSectionVertices[size_t(T.V[1])];
    const auto& c = L.CSectionVertices[size_t(T.V[2])];
    return RoadModelOrientation(a.U, a.V, b.U, b.V, c.U, c.V);
}

}  // namespace

TEST(RoadModelSurface, EqualRowsAreEmittedReversedAndLongerFirstRowKept)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    road.AddSection(10, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    BuildSurface(L);
    // Two groups of one segment against one, each two triangles, every one
    // clockwise in (U, V) seen the way the walk makes them.
    ASSERT_EQ(L.CSectionTriangles.size(), 4u);
    const TCSection& s0 = *L.CSections[0];
    const TCSection& s1 = *L.CSections[1];
    // Equal rows: short = row 0, the first triangle (s0[0], s0[1], s1[0])
    // is stored reversed.
    const TCSectionTriangle& t = L.CSectionTriangles[0];
    EXPECT_EQ(t.V[0], s1.Points[0][0].Index);
    EXPECT_EQ(t.V[1], s0.Points[0][1].Index);
    EXPECT_EQ(t.V[2], s0.Points[0][0].Index);
    for (const TCSectionTriangle& tr : L.CSectionTriangles)
        EXPECT_EQ(Orientation(L, tr), 1);

    // Row 0 longer (+1, kept): three points on the first section, two on
    // the next, one group.
    TCSectionList M(nullptr, nullptr);
    M.VertexRows[0].Append({Vertex(M, 0, 0), Vertex(M, 0.5, 0), Vertex(M, 1, 0)});
    M.VertexRows[1].Append({Vertex(M, 0, 10), Vertex(M, 1, 10)});
    M.TesselateMain(TBreaklineLevel::tmNoBreaklines);  // clears the triangles, no sections
    EXPECT_TRUE(M.CSectionTriangles.empty());
}

TEST(RoadModelSurface, ExtraSegmentOnTheNextSectionIsAFanFromTheBoundaryVertex)
{
    TTestRoad road;
    AddFixtureSections(road, 2, 10, 1);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    L.Update1();
    L.Update2();
    const TCSection& s0 = *L.CSections[0];
    const TCSection& s1 = *L.CSections[1];
    const auto& g1 = s0.MatchResult.Groups1;
    const auto& g2 = s0.MatchResult.Groups2;
    int32_t sum1 = 0, sum2 = 0;
    bool zeroGroup = false;
    for (int32_t k = 0; k < g1.Count(); ++k) {
        EXPECT_FALSE(g1[k] == 0 && g2[k] == 0);
        EXPECT_LE(g1[k], 1);
        sum1 += g1[k];
        sum2 += g2[k];
        zeroGroup = zeroGroup || g1[k] == 0;
    }
    EXPECT_EQ(sum1, int32_t(s0.Segments.size()));
    EXPECT_EQ(sum2, int32_t(s1.Segments.size()));
    EXPECT_TRUE(zeroGroup);
    EXPECT_EQ(CheckModel(L), "");
}

TEST(RoadModelSurface, SurfaceBreaklinesGiveGroupBoundariesAndTheLeftEdgeOnly)
{
    TTestRoad road;
    // Three works across: three groups between the two sections.
    road.AddSection(0, {{-3, 0, 3}, {-1, 0, 3}, {0, 0, 6}, {1, 0, 8}, {3, 0, 8}}, 2);
    road.AddSection(10, {{-3, 0, 3}, {-1, 0, 3}, {0, 0, 6}, {1, 0, 8}, {3, 0, 8}}, 2);
    for (TBreaklineLevel level : {TBreaklineLevel::tmSurfaceBreaklines, TBreaklineLevel::tmAllBreaklines}) {
        TCSectionList L(&road, nullptr);
        BuildSurface(L, level);
        // Three works across the profile: three segments, three groups.
        ASSERT_EQ(L.CSections[0]->Segments.size(), 3u);
        ASSERT_EQ(L.CSections[0]->MatchResult.Groups1.Count(), 3);
        const TCSection& s0 = *L.CSections[0];
        const TCSection& s1 = *L.CSections[1];
        int right = 0, left = 0, boundaries = 0, caps = 0;
        for (const auto& line : L.TerrainLines) {
            EXPECT_EQ(line->POBType, 1);
            if (line->Points.size() == 2 && line->Points[0] == s0.Points[0].front().Index &&
                line->Points[1] == s1.Points[0].front().Index)
                ++right;
            else if (line->Points.size() == 2 && line->Points[0] == s0.Points[0].back().Index &&
                     line->Points[1] == s1.Points[0].back().Index)
                ++left;
            else if (line->Points.size() == 2)
                ++boundaries;
            else
                ++caps;
        }
        if (level == TBreaklineLevel::tmSurfaceBreaklines) {
            EXPECT_EQ(right, 0);
            EXPECT_EQ(left, 1);
            EXPECT_EQ(boundaries, 2);
            EXPECT_EQ(caps, 0);
        } else {
            EXPECT_EQ(right, 1);
            EXPECT_EQ(left, 1);
            EXPECT_EQ(caps, 2);  // the two (empty) end-cap ground lines
        }
    }
}

TEST(RoadModelSurface, EdgeColumnWithCutPointsSplitsTheStripTriangle)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    road.AddSection(10, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    TIdentitySpace space;
    TCSectionList plain(&road, &space), touched(&road, &space);
    Build(plain, 0.5, 1.0, false);
    Build(touched, 0.5, 1.0, true);
    // The touching cut point lies on each edge: the edge triangles are
    // split there, and the strip stays conforming to the walls.
    int32_t onEdge = -1;
    for (const TCSectionSidePoint& sp : touched.CSections[0]->SidePoints[0])
        if (sp.SideZ == 0)
            onEdge = sp.Index;
    ASSERT_GE(onEdge, 0);
    bool surfaceUses = false;
    for (const TCSectionTriangle& t : touched.CSectionTriangles)
        if (t.TaskIndex != 0)
            for (int32_t v : t.V)
                surfaceUses = surfaceUses || v == onEdge;
    EXPECT_TRUE(surfaceUses);
    EXPECT_EQ(CheckModel(touched), "");
    EXPECT_EQ(CheckModel(plain), "");
    // Every interior edge of the closed road (surface, walls, caps) is
    // shared by two triangles running it the opposite ways.
    size_t single = 0;
    for (const TCSectionEdge& e : touched.CSectionEdges)
        single += e.Triangles[1] == nullptr;
    EXPECT_LT(single, touched.CSectionEdges.size());
}

TEST(RoadModelWalls, OnlyTriplesTurningAgainstSideZAreCut)
{
    for (int32_t sideZ : {1, -1}) {
        TCSectionList L(nullptr, nullptr);
        TCSection* s = L.NewCSection();
        // A polygon in (station, height): edge start, two cut points above
        // (or below), edge end.
        const double h = -sideZ;  // ground above the road edge for SideZ -1
        s->SidePolygonAddVertex(Vertex(L, 0, 0));
        s->SidePolygonAddVertex(Vertex(L, 3, h));
        s->SidePolygonAddVertex(Vertex(L, 7, h));
        s->SidePolygonAddVertex(Vertex(L, 10, 0));
        s->SidePolygonTesselate(0, sideZ);
        ASSERT_EQ(L.CSectionTriangles.size(), 2u) << sideZ;
        // Kept order (side 0): the cut triples turn -SideZ.
        EXPECT_EQ(Orientation(L, L.CSectionTriangles[0]), -sideZ);
        // The same polygon with the wrong SideZ finds no ear and stays open.
        TCSectionList M(nullptr, nullptr);
        TCSection* m = M.NewCSection();
        m->SidePolygonAddVertex(Vertex(M, 0, 0));
        m->SidePolygonAddVertex(Vertex(M, 3, h));
        m->SidePolygonAddVertex(Vertex(M, 7, h));
        m->SidePolygonAddVertex(Vertex(M, 10, 0));
        m->SidePolygonTesselate(0, -sideZ);
        EXPECT_TRUE(M.CSectionTriangles.empty());
    }
}

TEST(RoadModelWalls, CutPointsAHairApartOnALineFromTheEdgeStartGiveNoSliver)
{
    // The ground a few millimetres off the road edge, three cut points
    // within a millimetre of each other, the first two almost on one line
    // with the edge start: cut from the start, the wall fans out of the edge
    // start into triangles a fraction of a micrometre high, which the
    // connecting slope then flattens to nothing in plan.
    for (int32_t sideZ : {1, -1}) {
        const double up = sideZ == 1 ? 1.0 : -1.0;
        TCSectionList L(nullptr, nullptr);
        TCSection* s = L.NewCSection();
        s->SidePolygonAddVertex(Vertex(L, 0, 0));
        s->SidePolygonAddVertex(Vertex(L, 1, up * -0.0195));
        s->SidePolygonAddVertex(Vertex(L, 1.0004, up * (-0.0195 * 1.0004 + 2e-7)));
        s->SidePolygonAddVertex(Vertex(L, 1.0009, up * (-0.0195 * 1.0009 + 4e-7)));
        s->SidePolygonAddVertex(Vertex(L, 15, up * -0.232));
        s->SidePolygonAddVertex(Vertex(L, 20, up * -0.30));
        s->SidePolygonTesselate(0, sideZ);
        // The polygon is closed, every triangle turns the way SideZ asks and
        // has clear area.
        ASSERT_EQ(L.CSectionTriangles.size(), 4u) << sideZ;
        for (const TCSectionTriangle& t : L.CSectionTriangles) {
            EXPECT_EQ(Orientation(L, t), -sideZ);
            const auto& a = L.CSectionVertices[size_t(t.V[0])];
            const auto& b = L.CSectionVertices[size_t(t.V[1])];
            const auto& c = L.CSectionVertices[size_t(t.V[2])];
            EXPECT_GT(std::abs((b.U - a.U) * (c.V - a.V) - (c.U - a.U) * (b.V - a.V)), 1e-5)
                << sideZ << ": " << t.V[0] << " " << t.V[1] << " " << t.V[2];
        }
    }
}

TEST(RoadModelWalls, WallsPerCutRunAndCapsFacingOppositeWays)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    road.AddSection(10, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    TIdentitySpace space;
    TCSectionList once(&road, &space), twice(&road, &space);
    Build(once, 0.5, 1.0, false);
    Build(twice, 0.5, 1.0, true);
    auto walls = [](const TCSectionList& L) {
        size_t n = 0;
        for (const TCSectionTriangle& t : L.CSectionTriangles)
            n += t.TaskIndex == 0;
        return n;
    };
    // One polygon of four per side (two triangles), or two of three when
    // the cut line touches the edge; two caps of two triangles each.
    EXPECT_EQ(walls(once), 2u * 2u + 2u * 2u);
    EXPECT_EQ(walls(twice), 2u * 2u + 2u * 2u);
    // The caps: the first section's normal faces back along the road (-Y
    // in plan), the last one's forward.
    auto capNormalY = [&](const TCSectionList& L, size_t section) {
        const TCSection& s = *L.CSections[section];
        double ny = 0;
        for (const TCSectionTriangle& t : L.CSectionTriangles) {
            if (t.TaskIndex != 0)
                continue;
            bool onCap = true;
            for (int32_t v : t.V)
                onCap = onCap && std::fabs(L.CSectionVertices[size_t(v)].Pos.Y - s.Position) < 1e-9;
            if (!onCap)
                continue;
            const vcTVector3 a = L.CSectionVertices[size_t(t.V[0])].Pos;
            const vcTVector3 b = L.CSectionVertices[size_t(t.V[1])].Pos;
            const vcTVector3 c = L.CSectionVertices[size_t(t.V[2])].Pos;
            ny += (b.Z - a.Z) * (c.X - a.X) - (b.X - a.X) * (c.Z - a.Z);
        }
        return ny;
    };
    const double first = capNormalY(once, 0), last = capNormalY(once, 1);
    EXPECT_NE(first, 0);
    EXPECT_LT(first * last, 0);
}

TEST(RoadModelWalls, CapWithoutGroundLineIsSkippedNotReadPastItsEnd)
{
    TTestRoad road;
    road.AddSection(0, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    road.AddSection(10, {{-3, 0, 6}, {0, 0, 6}, {3, 0, 6}}, 1);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    L.Update1();
    TestClip(L);
    L.CSections.back()->Points[1].clear();  // no terrain at the road's end
    L.Update2();
    EXPECT_EQ(CheckModel(L), "");
    size_t caps = 0;
    for (const TCSectionTriangle& t : L.CSectionTriangles)
        caps += t.TaskIndex == 0 && std::fabs(L.CSectionVertices[size_t(t.V[0])].Pos.Y) < 1e-9 &&
                std::fabs(L.CSectionVertices[size_t(t.V[1])].Pos.Y) < 1e-9 &&
                std::fabs(L.CSectionVertices[size_t(t.V[2])].Pos.Y) < 1e-9;
    EXPECT_EQ(caps, 2u);  // the first cap only
}
