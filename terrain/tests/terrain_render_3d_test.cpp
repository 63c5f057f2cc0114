// The software 3D rendering of terrains: a golden view of the hill with lit
// elevation faces, edges, lines, contours and points, and the facts of the
// software set (index width, texture coordinates, raster point step).
#include "terrain_plan_draw_support.h"

#include "drawing_test_support.h"

#include "terrain/terrain_gl_data.h"
#include "terrain/terrain_software_3d.h"
#include "terrain/terrain_vegetation.h"

#include "core/program_globals.h"
#include "engine/matrices.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::terrain_test;
using polyra::testing::MatchesGolden;
using Source = TTerrainSetShadingColorSource;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// A 3D view over the terrains it shows: the object frame is the plan moved
// to the terrain's lower corner with the elevation as the second axis.
class TTerrain3dTestView : public TTerrainTestView, public ITerrain3dView {
public:
    using TTerrainTestView::TTerrainTestView;
    polyra::vcTVector3 TransformVector(double X, double Y, double Z) const override
    {
        return {{{X - MinX, Z - MinZ, Y - MinY}}};
    }
    bool PolygonOffsetReq() const override { return Offset; }
    bool WorldDepthBufferReq() const override { return true; }
    void DrawPointMarker3d(const polyra::vcTVector3&, int32_t Kind) override { Markers.push_back(Kind); }
    TTerrainSkyLight SkyLight() const override { return Sky; }
    const TTerrainTextureSwitches& TextureSwitches() const override { return Switches; }

    double MinX = 0, MinY = 0, MinZ = 0;
    bool Offset = true;
    std::vector<int32_t> Markers;
    TTerrainSkyLight Sky{{{{0.3, 0.9, 0.3}}}, {1, 0.9, 0.8, 1}, 0.3, 0.7, 0.2, 0.5};
    TTerrainTextureSwitches Switches;
};

class TerrainRender3d : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        auto v = std::make_unique<TTerrain3dTestView>(&Project);
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        View->Settings.reserve(4);
        View->Shading.ColorMapping.Elevation.ColorScale = std::make_shared<TFixedScale>(
            std::vector<double>{-Inf, 105, 110, 115, 120, 125, Inf},
            std::vector<polyra::vcTColor3>{{0.1, 0.4, 0.2}, {0.3, 0.6, 0.2}, {0.6, 0.7, 0.3}, {0.8, 0.7, 0.4},
                                           {0.7, 0.5, 0.3}, {0.9, 0.9, 0.9}});
        View->Shading.ColorMapping.Slope.ColorScale = std::make_shared<TFixedScale>(
            std::vector<double>{-Inf, 10, 20, Inf},
            std::vector<polyra::vcTColor3>{{0.2, 0.6, 0.2}, {0.9, 0.8, 0.2}, {0.8, 0.1, 0.1}});
    }
    void TearDown() override
    {
        polyra::vcResetTransforms3();
        polyra::vcSetContext(nullptr);
    }
    // An off-screen context with a depth buffer and a camera looking at the
    // hill's frame from the south-west, above.
    void Open(polyra::vcTOffScreen& off)
    {
        using namespace polyra;
        vcSetContext(&off);
        off.Surface->CreateDepthBuffer();
        off.Surface->Fill(0xFF202830u, 3);
        vcSetSurfaceShaderOp(1);
        vcResetTransforms3();
        const double a = double(off.GetWidth()) / off.GetHeight(), n = 5, t = 0.4 * n;
        vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, n, 1000, false), false);
        vcLoadMatrix3(vcMatrix4LookAt({{{-40, 110, -70}}}, {{{120, 10, 130}}}, {{{0, 1, 0}}}));
        vcSetDepthBufferRead(true);
        vcSetDepthBufferWrite(true);
    }

    TProject Project;
    TTerrain3dTestView* View = nullptr;
};

}  // namespace

TEST_F(TerrainRender3d, HillWithLitElevationFacesEdgesLinesContoursAndPoints)
{
    THillTerrain hill;
    TTerrainViewSettings& vs = View->Show(hill.T);
    View->Shading.Triangles.Source = Source::csElevation;
    View->Shading.Contours.Source = Source::csColor;
    View->Shading.Points.Source = Source::csTerrainLayerColor;
    hill.T.CalculateExtents();
    View->MinZ = hill.T.MinimumZ;
    hill.T.POBList[0].Flags.Set(TTerrainFlags::Selected, true);
    View->CurrentData.Item = 2;
    polyra::vcTOffScreen off(320, 240);
    Open(off);
    hill.T.RenderS(*View);
    EXPECT_FALSE(hill.T.UpdateStreamsC);
    EXPECT_FALSE(hill.T.UpdateStreamsE);
    ASSERT_NE(hill.T.StreamsE, nullptr);
    EXPECT_TRUE(hill.T.StreamsE->Textured);
    // The selected breakline marks its vertices, the current one with kind 4.
    ASSERT_EQ(View->Markers.size(), hill.T.POBList[0].POBPointList.size());
    EXPECT_EQ(View->Markers[2], 4);
    EXPECT_EQ(View->Markers[0], 3);
    (void)vs;
    EXPECT_TRUE(MatchesGolden(*off.Surface, "terrain_software_3d"));
}

TEST_F(TerrainRender3d, SoftwareSetFacts)
{
    THillTerrain hill;
    View->Show(hill.T);
    View->Shading.Triangles.Source = Source::csColor;
    hill.T.CalculateExtents();
    View->MinZ = hill.T.MinimumZ;
    hill.T.CreateStreamsC(*View);
    hill.T.CreateStreamsE(*View);
    const TTerrainSoftware3dStreams& s = *hill.T.StreamsE;
    EXPECT_FALSE(s.LongIndexes);
    EXPECT_FALSE(s.Textured);
    EXPECT_EQ(s.TrianglePosW.size(), 3 * hill.T.TriangleList.size() + 8);
    EXPECT_EQ(s.TriangleColB.size(), hill.T.TriangleList.size() + 8);
    // Texture coordinates run over the scale's finite limits (105 .. 125).
    const TT3dVertex& v = hill.T.T3dVertices[0];
    EXPECT_NEAR(v.TexCoord[0], (hill.T.PointList[0].FZ - 105) / 20, 1e-12);
    EXPECT_NEAR(v.Pos[1], hill.T.PointList[0].FZ - hill.T.MinimumZ, 1e-12);
    // Equal limits give (0, 0).
    View->Shading.ColorMapping.Elevation.ColorScale =
        std::make_shared<TFixedScale>(std::vector<double>{-Inf, 110, 110, Inf},
                                      std::vector<polyra::vcTColor3>{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}});
    hill.T.GenerateTexCoordsE(*View);
    EXPECT_EQ(hill.T.T3dVertices[5].TexCoord[0], 0);
    // Contours come along in the object frame.
    ASSERT_EQ(hill.T.T3dContours.size(), hill.T.ContourList.size());
    EXPECT_NEAR(hill.T.T3dContours[0].Vertices[0].Y, hill.T.ContourList[0]->Z - hill.T.MinimumZ, 1e-12);
    // A raster draws about 500,000 nodes at most.
    EXPECT_EQ(TerrainDEMPointStep(1000LL * 1000), 2);
    EXPECT_EQ(TerrainDEMPointStep(700LL * 700), 1);
    EXPECT_EQ(TerrainDEMPointStep(4000LL * 4000), 32);
}

TEST_F(TerrainRender3d, IndexesWidenFrom65536Vertices)
{
    for (int32_t n : {65535, 65536}) {
        TTerrain t(nullptr);
        t.CurrentLayer = t.NewLayer();
        for (int32_t i = 0; i < n; ++i) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = i % 256;
            p.FY = i / 256;
        }
        t.NewTriangle().Points = {0, 1, 256};
        Relink(t);
        View->Show(t);
        t.CreateStreamsC(*View);
        t.CreateStreamsE(*View);
        EXPECT_EQ(t.StreamsE->LongIndexes, n == 65536) << n;
        View->Settings.clear();
        View->Terrains.clear();
    }
}

namespace {

// A level square and an east-facing wall, relinked, in a 3D view's frame.
struct TGLFixture {
    TTerrain T{nullptr};
    TGLFixture()
    {
        T.CurrentLayer = T.NewLayer();
        AddPoints(T, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {20, 0, 0}, {20, 10, 0}, {20, 0, 10}});
        AddTriangles(T, {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}});
        Relink(T);
    }
};

}  // namespace

TEST_F(TerrainRender3d, GLWeightsFollowSlopeAndNoiseAndAddUpToOne)
{
    TGLFixture f;
    View->Show(f.T);
    f.T.CreateStreamsC(*View);
    f.T.CreateStreamsR(*View);
    EXPECT_FALSE(f.T.UpdateStreamsR);
    const TTerrainGLStreams& s = *f.T.StreamsR;
    ASSERT_EQ(s.Triangles.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (size_t k = 0; k < 3; ++k) {
            const auto& w = s.Triangles[i].TexWeights[k];
            EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0, 1e-6);
            // Step selection: one layer of weight 1.
            EXPECT_TRUE(s.Triangles[i].TexSelect[k] == 0 || s.Triangles[i].TexSelect[k] == 1);
        }
    // Level ground: layers 0 and 1 only, and the flat mark.
    EXPECT_EQ(s.Triangles[0].TexSlopes[0], 0);
    EXPECT_EQ(s.Triangles[0].TexWeights[0][2] + s.Triangles[0].TexWeights[0][3], 0);
    EXPECT_TRUE(f.T.TriangleList[0].Flags.Get(TTerrainFlags::Flat));
    // The vertical wall: steep layers and no flat mark.
    EXPECT_EQ(s.Triangles[2].TexSlopes[0], 1);
    EXPECT_FALSE(f.T.TriangleList[2].Flags.Get(TTerrainFlags::Flat));
}

TEST_F(TerrainRender3d, AdaptiveTexturingProjectsAWallFacingEastOnItsOwnPlane)
{
    TGLFixture f;
    View->Show(f.T);
    View->Switches.TexGenMode = 1;
    f.T.CreateStreamsC(*View);
    f.T.CreateStreamsR(*View);
    EXPECT_EQ(f.T.StreamsR->Triangles[0].Plane, 0);
    EXPECT_EQ(f.T.StreamsR->Triangles[2].Plane, 1);
}

TEST_F(TerrainRender3d, PassListsFadeNearTexturesOverTheFirstHundredUnits)
{
    TGLFixture f;
    View->Show(f.T);
    f.T.CreateStreamsC(*View);
    f.T.CreateStreamsR(*View);
    TTerrainGLStreams& s = *f.T.StreamsR;
    // Every corner of triangle 0 is flat grass, 50 units away.
    s.Triangles[0].TexWeights.fill({1, 0, 0, 0});
    const polyra::vcTColor4 light{1, 1, 1, 1};
    auto onlyFirst = [](int32_t i) { return i == 0; };
    for (TT3dVertex& v : f.T.T3dVertices)
        v.Pos[0] = v.Pos[1] = v.Pos[2] = 0;
    BuildMultipassTriangleLists(f.T, s, {{{50, 0, 0}}}, light, onlyFirst);
    ASSERT_EQ(s.Count[0], 1);
    ASSERT_EQ(s.Count[1], 1);
    EXPECT_EQ(s.Count[2] + s.Count[3] + s.Count[4] + s.Count[5] + s.Count[6] + s.Count[7], 0);
    EXPECT_NEAR(s.Passes[0][0].Colors[0].A, 0.5, 1e-12);
    EXPECT_NEAR(s.Passes[1][0].Colors[0].A, 0.5, 1e-12);
    EXPECT_NEAR(s.Passes[1][0].TexCoords[0].X, s.Triangles[0].TexCoords[0][0] * 0.1, 1e-6);
    // From 100 units on the near pass drops the triangle; the lists keep their storage.
    BuildMultipassTriangleLists(f.T, s, {{{150, 0, 0}}}, light, onlyFirst);
    EXPECT_EQ(s.Count[0], 1);
    EXPECT_EQ(s.Count[1], 0);
    EXPECT_EQ(s.Passes[1].size(), 1024u);
    EXPECT_NEAR(s.Passes[0][0].Colors[0].A, 1.0, 1e-12);
    // The raster quads: about 4,000,000 at most.
    EXPECT_EQ(TerrainDEMQuadStep(4000LL * 4000), 4);
    EXPECT_EQ(TerrainDEMQuadStep(2000LL * 3000), 1);
    EXPECT_EQ(TerrainPassTextureScale(0), 0.005);
    EXPECT_EQ(TerrainPassTextureScale(1), 0.1);
    EXPECT_EQ(TerrainPassTextureScale(7), 0.05);
    EXPECT_EQ(TerrainPassTextureScale(8), 0);
}

TEST(TerrainVegetation, BladesPerSurfaceOnFlatTrianglesOnlyAndTheSameEveryTime)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    AddPoints(t, {{0, 0}, {1, 0}, {0, 0.6}, {2, 0}, {0, 2}});
    AddTriangles(t, {{0, 1, 2}, {0, 3, 4}, {0, 1, 4}});
    Relink(t);
    for (TTerrainTriangle& tri : t.TriangleList) {
        tri.Flags.Set(TTerrainFlags::Flat, true);
        tri.IntensitiesR = {0.5f, 0.6f, 0.9f};
    }
    t.TriangleList[2].Flags.Set(TTerrainFlags::Flat, false);
    auto v = [](double x, double y) { return polyra::vcTVector3{{{x, 0, y}}}; };
    const std::vector<TVegetationTriangle> leaf = {
        {0, 1, {v(0, 0), v(1, 0), v(0, 0.6)}},  // 0.3 square units: one blade
        {1, 1, {v(0, 0), v(2, 0), v(0, 2)}},    // 2.0: two blades
        {2, 1, {v(0, 0), v(1, 0), v(0, 2)}},    // not flat: none
        {0, 2, {v(0, 0), v(5, 0), v(0, 5)}},    // not a terrain triangle
    };
    TT3dVegetationBlock block(t, nullptr);
    block.Populate(leaf);
    ASSERT_EQ(block.Objects.size(), 3u);
    for (const TT3dGrassObject& o : block.Objects) {
        // Corner intensities of 0.5 or more give full brightness.
        EXPECT_DOUBLE_EQ(o.Intensity, 1.0);
        EXPECT_DOUBLE_EQ(o.Anchor.Y, o.Position.Y + 1);
    }
    const std::vector<TT3dGrassObject> first = block.Objects;
    block.Populate(leaf);
    ASSERT_EQ(block.Objects.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(block.Objects[i].Position.X, first[i].Position.X);
        EXPECT_EQ(block.Objects[i].Position.Z, first[i].Position.Z);
        EXPECT_EQ(block.Objects[i].Texture, first[i].Texture);
    }
    // A leaf's block is made once and then taken from the cache.
    int leafId = 0;
    TT3dVegetationBlock& cached = t.GetVegetationBlock(&leafId, leaf);
    EXPECT_EQ(&t.GetVegetationBlock(&leafId, {}), &cached);
    EXPECT_EQ(cached.Objects.size(), 3u);
    EXPECT_DOUBLE_EQ(GrassBladeAlpha(70), 0.125);
    EXPECT_EQ(GrassBladeAlpha(140), 0);
    EXPECT_EQ(GrassBladeAlpha(500), 0);
    // Farthest first.
    polyra::vcTMatrix4 m{};
    for (int i = 0; i < 4; ++i)
        m[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1;
    block.SortForEye(m);
    EXPECT_GE(block.Objects[0].Distance, block.Objects[1].Distance);
    EXPECT_GE(block.Objects[1].Distance, block.Objects[2].Distance);
}
