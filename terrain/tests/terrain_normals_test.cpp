/*
 * Checks the shading of a terrain in scene space: triangle normals, the E and R corner normals
 * averaged from them, and the light intensities computed from both. Data runs one way, from the
 * points through T3dVertices to the normals and on to the intensities, so SceneVertices must come
 * before GenerateNormalsE, and the lighting calls come last. Expected values are worked out from
 * the triangle normals themselves, so the tests do not depend on which way those point.
 */
#include "terrain/terrain.h"

#include "terrain_test_support.h"

#include "engine/vector_types.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::terrain_test;
using polyra::vcTVector3;

namespace {

// Scene coordinates of the points: x, z (up), y.
void SceneVertices(TTerrain& t)
{
    // Scene vertices share the index of their point and are copies, so this has to run after the
    // last change to the points and before normals are generated.
    t.T3dVertices.resize(t.PointList.size());
    for (size_t i = 0; i < t.PointList.size(); ++i) {
        const TTerrainPoint& p = t.PointList[i];
        t.T3dVertices[i].Pos[0] = p.FX;
        t.T3dVertices[i].Pos[1] = p.FZ;
        t.T3dVertices[i].Pos[2] = p.FY;
    }
}

double Angle(const TVector3pack& a, const TVector3pack& b)
{
    const double d = a.X * b.X + a.Y * b.Y + a.Z * b.Z;
    const double la = std::sqrt(a.X * a.X + a.Y * a.Y + a.Z * a.Z), lb = std::sqrt(b.X * b.X + b.Y * b.Y + b.Z * b.Z);
    // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp. The
    // vectors need not have unit length, but must not be zero.
    return std::acos(std::clamp(d / (la * lb), -1.0, 1.0)) * 180 / std::acos(-1.0);
}

}  // namespace

TEST(TerrainNormals, SixtyDegreeNeighbourJoinsTheRButNotTheECornerNormal)
{
    TTerrain t(nullptr);
    // Triangle 0 level; triangle 1 beyond the edge x = 0 rising at 60 degrees.
    const double h = std::tan(60.0 * std::acos(-1.0) / 180);
    AddPoints(t, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, h}});
    AddTriangles(t, {{0, 1, 2}, {0, 3, 1}});
    Relink(t);
    ASSERT_EQ(t.TriangleLineCount(), 5);
    SceneVertices(t);
    t.GenerateNormalsE(true);
    EXPECT_NEAR(Angle(t.ShadingOf(0).NormalE, t.ShadingOf(1).NormalE), 60, 1e-4);
    // Points 0 and 1 lie in both triangles. The R normal there averages directions at 0 and 60
    // degrees and so leans 30, while the E normal leaves the steep neighbour out. Point 2 belongs
    // to the level triangle alone and stays at 0.
    t.GenerateNormalsR();
    const TTerrainTriangle& flat = t.TriangleList[0];
    const TTerrainTriangleShading& corners = t.ShadingOf(0);
    for (int k = 0; k < 3; ++k) {
        const int32_t v = flat.Points[static_cast<size_t>(k)];
        EXPECT_NEAR(Angle(corners.NormalsE[static_cast<size_t>(k)], t.ShadingOf(0).NormalE), 0, 1e-3) << "E corner " << v;
        if (v == 0 || v == 1)
            EXPECT_NEAR(Angle(corners.NormalsR[static_cast<size_t>(k)], t.ShadingOf(0).NormalE), 30, 1e-3) << "R corner " << v;
        else
            EXPECT_NEAR(Angle(corners.NormalsR[static_cast<size_t>(k)], t.ShadingOf(0).NormalE), 0, 1e-3) << "R corner " << v;
    }
}

TEST(TerrainNormals, BorderPointTakesEveryTriangleThroughTheBackwardTurn)
{
    TTerrain t(nullptr);
    // A half fan of three triangles around point 0 on the border y = 0.
    AddPoints(t, {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {-1, 1, 2}, {-1, 0, 0}});
    AddTriangles(t, {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}});
    Relink(t);
    SceneVertices(t);
    // From triangle 1 a turn in one direction meets the border after a single neighbour. The
    // triangle on the other side is reached only by going back and turning the other way.
    t.PointList[0].SetTriangle(t, 1);  // start in the middle of the fan
    t.GenerateNormalsE(true);
    vcTVector3 sum{{{0, 0, 0}}};
    for (size_t k = 0; k < t.TriangleList.size(); ++k) {
        const TVector3pack& e = t.ShadingOf(k).NormalE;
        sum.X += e.X;
        sum.Y += e.Y;
        sum.Z += e.Z;
    }
    const double l = std::sqrt(sum.X * sum.X + sum.Y * sum.Y + sum.Z * sum.Z);
    const TVector3pack n = t.PointList[0].GetNormalE(t);
    EXPECT_NEAR(n.X, sum.X / l, 1e-6);
    EXPECT_NEAR(n.Y, sum.Y / l, 1e-6);
    EXPECT_NEAR(n.Z, sum.Z / l, 1e-6);
    EXPECT_EQ(t.T3dVertexConnectivity[0], 3);
}

TEST(TerrainNormals, BrokenFanFallsBackToAScan)
{
    TTerrain t(nullptr);
    // Two triangles that touch only at point 0.
    AddPoints(t, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 1}});
    AddTriangles(t, {{0, 2, 1}, {0, 4, 3}});
    Relink(t);
    SceneVertices(t);
    t.GenerateNormalsE(false);
    t.GenerateVertexConnectivity();
    // The two triangles share no edge, so turning around point 0 from one never arrives at the
    // other. The expected normal is the normalised sum of both, which shows that neither was left
    // out.
    const vcTVector3 n = t.GetVertexNormal(0, 0, -1.0);
    const auto& a = t.ShadingOf(0).NormalE;
    const auto& b = t.ShadingOf(1).NormalE;
    vcTVector3 s{{{a.X + b.X, a.Y + b.Y, a.Z + b.Z}}};
    const double l = std::sqrt(s.X * s.X + s.Y * s.Y + s.Z * s.Z);
    EXPECT_NEAR(n.X, s.X / l, 1e-6);
    EXPECT_NEAR(n.Y, s.Y / l, 1e-6);
    EXPECT_NEAR(n.Z, s.Z / l, 1e-6);
}

TEST(TerrainLighting, FacingAwayGivesExactlyTheAmbientLevel)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    SceneVertices(t);
    t.GenerateNormalsE(true);
    const TVector3pack n = t.ShadingOf(0).NormalE;
    const vcTVector3 away{{{-n.X * 2.0, -n.Y * 2.0, -n.Z * 2.0}}};
    t.LightE(away, 0.35);
    EXPECT_EQ(t.ShadingOf(0).IntensityE, 0.35f);
    for (float i : t.ShadingOf(0).IntensitiesE)
        EXPECT_EQ(i, 0.35f);
    EXPECT_EQ(t.PointList[0].GetIntensityE(t), 0.35f);
    const vcTVector3 towards{{{n.X * 2.0, n.Y * 2.0, n.Z * 2.0}}};  // not normalised: clamped to 1
    t.LightE(towards, 0.35);
    EXPECT_EQ(t.ShadingOf(0).IntensityE, 1.0f);

    t.GenerateNormalsR();
    t.LightRAmbient(0.2);
    t.LightRDirectional(away, 0.5);
    EXPECT_EQ(t.ShadingOf(0).IntensitiesR[0], 0.2f) << "corners facing away keep the ambient level";
    // Directional light adds to what the corner already has: 0.2 ambient, nothing from the call
    // facing away, then 0.5 along the normal, 0.7 in total.
    t.LightRDirectional(vcTVector3{{{n.X, n.Y, n.Z}}}, 0.5);
    EXPECT_NEAR(t.ShadingOf(0).IntensitiesR[0], 0.7f, 1e-6);

    t.Light(vcTVector3{{{0, 0, 1}}}, 0.4);
    EXPECT_EQ(t.IntensityOf(0), 0.4f) << "the plan normal points down";
}
