// The road model's edges, flips, normals, light and texture coordinates.
#include "view3d/road/road_model.h"

#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numbers>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing_road;
using polyra::vcTVector3;

namespace {

// A model of hand-placed object-space vertices (plan X, Y = elevation in
// object space is Y; here Pos is taken as object space directly).
struct TMesh {
    TIdentitySpace Space;
    TCSectionList L{nullptr, &Space};
    int32_t Add(double X, double Y, double Z)
    {
        const int32_t i = L.NewVertex(vcTVector3{{{X, Y, Z}}}, false, 0);
        L.T3dVertices.push_back({vcTVector3{{{X, Y, Z}}}, -1, {}});
        return i;
    }
};

std::array<int32_t, 3> Corners(const TCSectionTriangle& T) { return {T.V[0], T.V[1], T.V[2]}; }

}  // namespace

TEST(RoadModelMesh, EdgesRunTheSameWayStayTwoEdges)
{
    TMesh m;
    const int32_t a = m.Add(0, 0, 0), b = m.Add(1, 0, 0), c = m.Add(0, 0, 1), d = m.Add(1, 0, 1);
    m.L.NewTriangle(1, 1, a, b, c);
    m.L.NewTriangle(1, 1, c, b, d);  // runs b-c the other way: shared
    m.L.LinkTriangles();
    EXPECT_EQ(m.L.CSectionEdges.size(), 5u);
    EXPECT_EQ(m.L.CSectionTriangles[0].Edges[1], m.L.CSectionTriangles[1].Edges[0]);
    EXPECT_EQ(m.L.CSectionTriangles[0].Edges[1]->GetFlipStatus(), 0);
    EXPECT_EQ(m.L.CSectionTriangles[0].Edges[0]->GetFlipStatus(), 1);

    TMesh n;
    const int32_t p = n.Add(0, 0, 0), q = n.Add(1, 0, 0), r = n.Add(0, 0, 1), s = n.Add(1, 0, 1);
    n.L.NewTriangle(1, 1, p, q, r);
    n.L.NewTriangle(1, 1, q, r, s);  // runs q-r the same way: not linked
    n.L.LinkTriangles();
    EXPECT_EQ(n.L.CSectionEdges.size(), 6u);
    for (const TCSectionEdge& e : n.L.CSectionEdges)
        EXPECT_EQ(e.Triangles[1], nullptr);
}

TEST(RoadModelMesh, FlipTwiceRestoresTheCornerTriplesWithTheEdgeReversed)
{
    TMesh m;
    const int32_t a = m.Add(0, 0, 0), b = m.Add(2, 0, 0), c = m.Add(0, 0, 2), d = m.Add(2, 0, 2);
    m.L.NewTriangle(1, 1, a, b, c);
    m.L.NewTriangle(1, 1, c, b, d);
    m.L.LinkTriangles();
    TCSectionEdge* e = m.L.CSectionTriangles[0].Edges[1];
    const auto t0 = Corners(m.L.CSectionTriangles[0]), t1 = Corners(m.L.CSectionTriangles[1]);
    const int32_t v0 = e->V[0], v1 = e->V[1];
    ASSERT_EQ(e->GetFlipStatus(), 0);
    e->Flip();
    EXPECT_TRUE(m.L.UpdateStreamsR);
    // The diagonal now joins the two opposite corners.
    EXPECT_TRUE((e->V[0] == a && e->V[1] == d) || (e->V[0] == d && e->V[1] == a));
    ASSERT_EQ(e->GetFlipStatus(), 0);
    e->Flip();
    EXPECT_EQ(e->V[0], v1);
    EXPECT_EQ(e->V[1], v0);
    // Each triple is back, held by the other triangle object, up to rotation.
    auto same = [](std::array<int32_t, 3> x, std::array<int32_t, 3> y) {
        for (int r = 0; r < 3; ++r)
            if (x[0] == y[r] && x[1] == y[(r + 1) % 3] && x[2] == y[(r + 2) % 3])
                return true;
        return false;
    };
    const auto n0 = Corners(m.L.CSectionTriangles[0]), n1 = Corners(m.L.CSectionTriangles[1]);
    EXPECT_TRUE((same(n0, t0) && same(n1, t1)) || (same(n0, t1) && same(n1, t0)));
    // Every edge still names triangles that hold it.
    for (const TCSectionEdge& edge : m.L.CSectionEdges)
        for (const TCSectionTriangle* t : edge.Triangles)
            if (t) {
                EXPECT_NO_THROW(t->GetEdge(edge.V[0], edge.V[1]));
            }
}

TEST(RoadModelMesh, FlipStatusOfNonConvexAndMixedWorkQuads)
{
    TMesh m;
    // A dart: the quad (a, c, b, d) is not convex in plan.
    const int32_t a = m.Add(0, 0, 0), b = m.Add(4, 0, 0), c = m.Add(1, 0, 1), d = m.Add(6, 0, -0.1);
    m.L.NewTriangle(1, 1, a, b, c);
    m.L.NewTriangle(1, 1, b, a, d);
    m.L.LinkTriangles();
    EXPECT_EQ(m.L.CSectionTriangles[0].Edges[0]->GetFlipStatus(), 2);
    TMesh n;
    const int32_t p = n.Add(0, 0, 0), q = n.Add(2, 0, 0), r = n.Add(0, 0, 2), s = n.Add(2, 0, 2);
    n.L.NewTriangle(1, 1, p, q, r);
    n.L.NewTriangle(2, 1, r, q, s);
    n.L.LinkTriangles();
    EXPECT_EQ(n.L.CSectionTriangles[0].Edges[1]->GetFlipStatus(), 3);
    EXPECT_EQ(ThrownText([&] { n.L.CSectionTriangles[0].GetEdge(p, s); }), "Error in road structure");
}

TEST(RoadModelMesh, CreaseThresholdKeepsTheWallOutOfTheSurfaceNormal)
{
    TMesh m;
    // A horizontal road strip (Y up) meeting a vertical wall along x = 1.
    const int32_t a = m.Add(0, 0, 0), b = m.Add(1, 0, 0), c = m.Add(0, 0, 1), d = m.Add(1, 0, 1);
    const int32_t e = m.Add(1, -1, 0), f = m.Add(1, -1, 1);
    m.L.NewTriangle(1, 1, a, c, b);
    m.L.NewTriangle(1, 1, b, c, d);
    m.L.NewTriangle(0, 1, b, d, e);
    m.L.NewTriangle(0, 1, e, d, f);
    m.L.LinkTriangles();
    m.L.LinkPointsToTriangles();
    m.L.GenerateNormalsE(true);
    const TCSectionTriangle& road = m.L.CSectionTriangles[1];
    ASSERT_NEAR(std::fabs(road.NormalE.Y), 1, 1e-12);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::fabs(road.NormalsE[k].Y), 1, 1e-12) << k;
    // The vertex normal (threshold -1) at the crease blends both.
    const vcTVector3 nb = m.L.T3dVertices[size_t(d)].NormalE;
    EXPECT_GT(std::fabs(nb.X), 0.1);
    EXPECT_GT(std::fabs(nb.Y), 0.1);
    // The rendering set's threshold: cos of 60 degrees in single precision.
    m.L.GenerateNormalsR();
    EXPECT_NEAR(std::fabs(road.NormalsR[0].Y), 1, 1e-12);
    EXPECT_FLOAT_EQ(float(std::cos(1.0471975803375244)), 0.49999997f);
}

TEST(RoadModelMesh, LightAndTexturesByMaterialAndPlane)
{
    TMesh m;
    m.L.SegmentTasks.push_back({2, 2, "ground", {}, TCSectionMaterial::mtUnknown});
    m.L.SegmentTasks.push_back({6, 6, "asphalt", {}, TCSectionMaterial::mtUnknown});
    const int32_t a = m.Add(0, 0, 0), b = m.Add(1, 0, 0), c = m.Add(0, 0, 1);
    const int32_t e = m.Add(5, 0, 0), f = m.Add(5, 1, 0), g = m.Add(5, 0, 1);
    const int32_t h = m.Add(0, 3, 0), i = m.Add(1, 3, 0), j = m.Add(0, 3, 1);
    m.L.NewTriangle(1, 1, a, c, b);  // ground, facing up
    m.L.NewTriangle(0, 1, e, f, g);  // a wall whose normal runs along X (east)
    m.L.NewTriangle(0, 1, h, j, i);  // a horizontal cap triangle
    m.L.NewTriangle(2, 1, a, c, b);  // asphalt
    m.L.GenerateTexCoordsR();
    EXPECT_EQ(m.L.CSectionTriangles[0].Texture, "");
    EXPECT_EQ(m.L.CSectionTriangles[3].Texture, "Road\\Asphalt1.bmp");
    EXPECT_EQ(m.L.CSectionTriangles[1].Plane, 2);
    EXPECT_EQ(m.L.CSectionTriangles[1].TexCoords[1].X, 1.0);  // (Y, Z) of f
    EXPECT_EQ(m.L.CSectionTriangles[1].Texture, "Terrain\\Dirt1.bmp");
    EXPECT_EQ(m.L.CSectionTriangles[2].Plane, 0);
    m.L.LinkTriangles();
    m.L.LinkPointsToTriangles();
    m.L.GenerateNormalsE(true);
    m.L.LightE(vcTVector3{{{0, -1, 0}}}, 1.0);
    for (const TCSectionTriangle& t : m.L.CSectionTriangles)
        EXPECT_EQ(t.IntensityE, 1.0);
    m.L.LightE(vcTVector3{{{0, 1, 0}}}, 0.25);
    EXPECT_DOUBLE_EQ(m.L.CSectionTriangles[0].IntensityE, 1.0);
    m.L.GenerateNormalsR();
    m.L.LightR(vcTVector3{{{0, 1, 0}}}, 0.2, 0.5, 0.0);
    EXPECT_DOUBLE_EQ(m.L.CSectionTriangles[0].IntensitiesR[0], 0.7);
    EXPECT_DOUBLE_EQ(m.L.CSectionTriangles[1].IntensitiesR[0], 0.2);  // the wall faces away from the light
}

TEST(RoadModelMesh, BuiltRoadHasEveryTriangleLinkedAndAVertexTriangle)
{
    TTestRoad road;
    AddFixtureSections(road, 4, 10, 2);
    TIdentitySpace space;
    TCSectionList L(&road, &space);
    Build(L);
    EXPECT_EQ(CheckModel(L), "");
    for (const TCSectionTriangle& t : L.CSectionTriangles)
        for (int32_t v : t.V)
            EXPECT_NE(L.CSectionVertices[size_t(v)].Triangle, nullptr);
    L.GenerateNormalsE(true);
    L.GenerateNormalsR();
    L.GenerateTexCoordsR();
    for (const TCSectionTriangle& t : L.CSectionTriangles)
        if (t.TaskIndex != 0) {
            EXPECT_GT(t.NormalE.Z, 0.5); }  // every surface triangle faces up in plan space
}

namespace {

// The linking rule written out plainly: a side (a, b) whose reverse (b, a)
// an earlier triangle made into an edge shares that edge (the latest made
// of that direction) as its second triangle; any other side is a new edge
// (a, b), the latest of its direction.
struct TLinkReference {
    std::vector<std::array<int32_t, 4>> Edges;  // V[0], V[1], first, second triangle (-1 none)
    std::vector<std::array<int32_t, 3>> TriangleEdges;
};

TLinkReference ReferenceLinks(const std::vector<std::array<int32_t, 3>>& Triangles)
{
    TLinkReference r;
    std::map<std::pair<int32_t, int32_t>, int32_t> made;
    for (int32_t i = 0; i < int32_t(Triangles.size()); ++i) {
        std::array<int32_t, 3>& edges = r.TriangleEdges.emplace_back();
        for (int k = 0; k < 3; ++k) {
            const int32_t a = Triangles[size_t(i)][size_t(k)], b = Triangles[size_t(i)][size_t((k + 1) % 3)];
            if (const auto it = made.find({b, a}); it != made.end()) {
                r.Edges[size_t(it->second)][3] = i;
                edges[size_t(k)] = it->second;
                continue;
            }
            made[{a, b}] = int32_t(r.Edges.size());
            edges[size_t(k)] = int32_t(r.Edges.size());
            r.Edges.push_back({a, b, i, -1});
        }
    }
    return r;
}

}  // namespace

// Shared sides found from the wrong side, a third triangle on a side, a
// repeated triangle or a side made twice the same way would link the
// smoothing, the flips and the outlines to the wrong neighbours.
TEST(RoadModelMesh, LinkingFindsTheNeighboursOfEveryKindOfMesh)
{
    struct TCase {
        const char* Name;
        int32_t Vertices;
        std::vector<std::array<int32_t, 3>> Triangles;
    };
    std::vector<TCase> cases = {
        {"a shared diagonal", 4, {{0, 1, 2}, {2, 1, 3}}},
        {"a side run the same way twice", 4, {{0, 1, 2}, {1, 2, 3}}},
        {"a fan of three on one side", 5, {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}}},
        {"the same side made again after its twin", 5, {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}}},
        {"a repeated triangle", 3, {{0, 2, 1}, {0, 2, 1}, {1, 2, 0}}},
        {"a triangle with a repeated corner", 3, {{0, 0, 1}, {1, 0, 2}, {0, 1, 0}}},
        {"a vertex used by no triangle", 6, {{5, 1, 2}, {2, 1, 4}}},
        {"no triangles", 2, {}},
    };
    // A strip of quads, two triangles each, as the road's rows are made.
    TCase strip{"a strip of 200 quads", 402, {}};
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t a = 2 * i;
        strip.Triangles.push_back({a, a + 1, a + 3});
        strip.Triangles.push_back({a, a + 3, a + 2});
    }
    cases.push_back(strip);
    // More sides leave the centre than the linking's table of a vertex
    // holds: the rest are found as well, from either side, made again the
    // same way, and met by a third triangle.
    TCase fan{"a fan of 40 around one vertex", 41, {}};
    for (int32_t k = 1; k < 40; ++k)
        fan.Triangles.push_back({0, k, k + 1});
    for (int32_t k = 1; k < 40; k += 3)
        fan.Triangles.push_back({k + 1, k, 0});
    fan.Triangles.push_back({0, 30, 31});
    fan.Triangles.push_back({40, 0, 9});
    cases.push_back(fan);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMesh m;
        for (int32_t v = 0; v < c.Vertices; ++v)
            m.Add(v, 0, v % 3);
        for (const auto& t : c.Triangles)
            m.L.NewTriangle(1, 1, t[0], t[1], t[2]);
        // A second linking starts afresh.
        m.L.LinkTriangles();
        m.L.LinkTriangles();
        const TLinkReference want = ReferenceLinks(c.Triangles);
        ASSERT_EQ(m.L.CSectionEdges.size(), want.Edges.size());
        const auto triangleIndex = [&](const TCSectionTriangle* T) {
            for (size_t i = 0; i < m.L.CSectionTriangles.size(); ++i)
                if (&m.L.CSectionTriangles[i] == T)
                    return int32_t(i);
            return -1;
        };
        for (size_t e = 0; e < want.Edges.size(); ++e) {
            const TCSectionEdge& got = m.L.CSectionEdges[e];
            EXPECT_EQ(got.Index, int32_t(e));
            EXPECT_EQ((std::array<int32_t, 4>{got.V[0], got.V[1], triangleIndex(got.Triangles[0]),
                                              triangleIndex(got.Triangles[1])}),
                      want.Edges[e])
                << "edge " << e;
        }
        for (size_t i = 0; i < want.TriangleEdges.size(); ++i)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(m.L.CSectionTriangles[i].Edges[k], &m.L.CSectionEdges[size_t(want.TriangleEdges[i][k])])
                    << "triangle " << i << " side " << k;
    }
}

TEST(RoadModelMesh, TriangleNamingAMissingVertexIsAStructureError)
{
    for (const std::array<int32_t, 3> bad : {std::array<int32_t, 3>{0, 1, 3}, std::array<int32_t, 3>{-1, 1, 2}}) {
        TMesh m;
        for (int32_t v = 0; v < 3; ++v)
            m.Add(v, 0, v);
        m.L.NewTriangle(1, 1, 0, 1, 2);
        m.L.NewTriangle(1, 1, 2, 1, 0);
        m.L.LinkTriangles();
        m.L.NewTriangle(1, 1, bad[0], bad[1], bad[2]);
        EXPECT_EQ(ThrownText([&] { m.L.LinkTriangles(); }), "Error in road structure");
        // No triangle keeps a link to the edges of the linking before.
        EXPECT_EQ(m.L.CSectionEdges.size(), 0u);
        for (const TCSectionTriangle& t : m.L.CSectionTriangles)
            for (const TCSectionEdge* e : t.Edges)
                EXPECT_EQ(e, nullptr);
    }
}
