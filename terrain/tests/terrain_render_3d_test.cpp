// The software 3D rendering of terrains: a golden view of the hill with lit
// elevation faces, edges, lines, contours and points, and the facts of the
// software set (index width, texture coordinates, raster point step).
#include "terrain_plan_draw_support.h"

#include "drawing_test_support.h"
#include "gl_test_context.h"

#include "terrain/terrain_dem.h"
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

#include <functional>
#include <tuple>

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
    polyra::vcTVector3 CameraPosition() const override { return Eye; }
    polyra::vcTMatrix4 CameraViewTransform() const override
    {
        return polyra::vcMatrix4LookAt(Eye, Target, {{{0, 1, 0}}});
    }
    bool TriangleVisible(int32_t) const override { return true; }
    bool EveryTriangleVisible() const override { return AllVisible; }
    void BindPassTexture(int32_t Pass) override
    {
        if (Bind)
            Bind(Pass);
    }
    void BindGrassTexture(int32_t Kind) override
    {
        if (Bind)
            Bind(8 + Kind);
    }
    // One leaf of every terrain triangle of the terrains shown.
    void ForEachVisibleLeaf(
        const std::function<void(const void*, const std::vector<TVegetationTriangle>&)>& Leaf) override
    {
        for (TTerrain* t : Terrains) {
            std::vector<TVegetationTriangle> records;
            for (const TTerrainTriangle& tri : t->TriangleList) {
                TVegetationTriangle& r = records.emplace_back();
                r.ItemId = tri.Index;
                r.ItemClass = 1;
                for (size_t k = 0; k < 3; ++k) {
                    const double* p = t->T3dVertices[static_cast<size_t>(tri.Points[k])].Pos;
                    r.V[k] = {{{p[0], p[1], p[2]}}};
                }
            }
            Leaf(t, records);
        }
    }

    double MinX = 0, MinY = 0, MinZ = 0;
    bool Offset = true;
    bool AllVisible = false;
    std::vector<int32_t> Markers;
    // The light travels down from the south-west.
    TTerrainSkyLight Sky{{{{0.3, -0.9, 0.3}}}, {1, 0.95, 0.85, 1}, 0.35, 0.65, 0.2, 0.5};
    TTerrainTextureSwitches Switches;
    polyra::vcTVector3 Eye{{{-40, 110, -70}}}, Target{{{120, 10, 130}}};
    std::function<void(int32_t)> Bind;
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

    // The hill in the view: grass where flatter than 15 degrees, rock
    // elsewhere.
    void ShowTexturedHill(THillTerrain& Hill)
    {
        View->Show(Hill.T);
        Hill.T.CalculateExtents();
        View->MinZ = Hill.T.MinimumZ;
        View->Switches.TexWeightsSlopeThreshold = 3;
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
    t.EnsureTriangleShading();
    for (TTerrainTriangle& tri : t.TriangleList)
        tri.Flags.Set(TTerrainFlags::Flat, true);
    for (TTerrainTriangleShading& s : t.TriangleShading)
        s.IntensitiesR = {0.5f, 0.6f, 0.9f};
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

namespace {

// An RGBA texture of 64 x 64 texels: a base colour with noise, or a grass
// blade (opaque strokes on transparency).
GLuint MakeTexture(uint32_t Base, bool Blade)
{
    GLuint id = 0;
    polyra::vcGL.glGenTextures(1, &id);
    polyra::vcGL.glBindTexture(GL_TEXTURE_2D, id);
    polyra::vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    polyra::vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Every level down to 1 x 1, each drawn at its own size.
    for (int level = 0, size = 64; size >= 1; ++level, size /= 2) {
        std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4);
        uint32_t seed = Base;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                seed = seed * 1103515245u + 12345u;
                const double n = 0.75 + 0.25 * ((seed >> 16) & 255) / 255.0;
                uint8_t* p = &px[static_cast<size_t>(y * size + x) * 4];
                p[0] = static_cast<uint8_t>(((Base >> 16) & 255) * n);
                p[1] = static_cast<uint8_t>(((Base >> 8) & 255) * n);
                p[2] = static_cast<uint8_t>((Base & 255) * n);
                const int bx = x * 64 / size, by = y * 64 / size;
                p[3] = Blade ? ((bx % 8 < 3 && by > (bx * 7) % 24) ? 255 : 0) : 255;
            }
        polyra::vcGL.glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    return id;
}

// The view's camera on a 320 x 240 OpenGL frame, cleared to the sky, with
// depth test and blending.
void BeginGLFrame(const TTerrain3dTestView& View)
{
    using namespace polyra;
    vcResetTransforms3();
    const double a = 320.0 / 240, n = 1, t = 0.4 * n;
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, n, 1000, true), true);
    vcLoadMatrix3(View.CameraViewTransform());
    vcGL.glViewport(0, 0, 320, 240);
    vcGL.glClearColor(0.55f, 0.7f, 0.9f, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glEnable(GL_BLEND);
}

}  // namespace

TEST_F(TerrainRender3d, OpenGLFrameWithTexturePassesAndGrass)
{
    using namespace polyra;
    THillTerrain hill;
    ShowTexturedHill(hill);
    View->Eye = {{{60, 45, 40}}};
    View->Target = {{{110, 25, 120}}};
    polyra::testing::TGLContext gl(320, 240);
    vcSetContext(&gl);
    BeginGLFrame(*View);
    const uint32_t bases[12] = {0x4C8A30, 0x5FA03A, 0x7A5A38, 0x8A6A48, 0x808080, 0x909090, 0x787870, 0x8C8C84,
                                0x2E6A1E, 0x3A7A24, 0x5C9A34, 0x6CAA40};
    std::vector<GLuint> textures;
    for (int i = 0; i < 12; ++i)
        textures.push_back(MakeTexture(bases[i], i >= 8));
    View->Bind = [&](int32_t k) { vcGL.glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(k)]); };
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    hill.T.RenderH(*View);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(hill.T.UpdateStreamsR);
    EXPECT_GT(hill.T.StreamsR->Count[1], 0);
    hill.T.RenderVegetation(*View);
    ASSERT_EQ(hill.T.T3dVegetationCache.size(), 1u);
    EXPECT_FALSE(hill.T.T3dVegetationCache[0]->Objects.empty());
    gl.ReadBack();
    // The frame as the view presents it: the blended alpha plays no part.
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            gl.Surface->SetPixel(x, y, gl.Surface->GetPixel(x, y) | 0xFF000000u);
    vcGL.glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*gl.Surface, "terrain_opengl_grass", 8, 0.01));
    vcSetContext(nullptr);
}

// The textured passes drawn from buffer objects give the frame the pass
// lists give, near the eye (triangles fading in and out), far from it, after
// the eye moves (the buffers kept) and after the light changes (made again).
TEST_F(TerrainRender3d, BufferedTexturePassesDrawWhatThePassListsDraw)
{
    using namespace polyra;
    THillTerrain hill;
    ShowTexturedHill(hill);
    View->Target = {{{110, 25, 120}}};
    polyra::testing::TGLContext gl(320, 240);
    vcSetContext(&gl);
    const uint32_t bases[8] = {0x4C8A30, 0x5FA03A, 0x7A5A38, 0x8A6A48, 0x808080, 0x909090, 0x787870, 0x8C8C84};
    std::vector<GLuint> textures;
    for (uint32_t b : bases)
        textures.push_back(MakeTexture(b, false));
    View->Bind = [&](int32_t k) { vcGL.glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(k)]); };
    const auto frame = [&](bool Buffered) {
        View->AllVisible = Buffered;
        BeginGLFrame(*View);
        hill.T.RenderH(*View);
        EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
        gl.ReadBack();
        return polyra::testing::SurfacePixels(*gl.Surface);
    };
    const vcTVector3 eyes[] = {{{60, 45, 40}}, {{-40, 110, -70}}, {{100, 30, 90}}, {{-400, 300, -500}}};
    const TTerrainGLBuffers* kept = nullptr;
    for (const vcTVector3& eye : eyes) {
        View->Eye = eye;
        const std::vector<uint32_t> lists = frame(false);
        const std::vector<uint32_t> buffered = frame(true);
        ASSERT_NE(hill.T.StreamsR->Buffers, nullptr);
        if (kept) {
            EXPECT_EQ(hill.T.StreamsR->Buffers.get(), kept) << "made again though nothing changed";
        }
        kept = hill.T.StreamsR->Buffers.get();
        EXPECT_EQ(buffered, lists) << eye.X;
    }
    EXPECT_EQ(hill.T.StreamsR->Buffers->DistantCount[0] % 3, 0);
    // Looking south the northern rows of triangles are behind the eye and
    // left out; looking up at the sky every row is.
    ASSERT_EQ(hill.T.StreamsR->Buffers->ChunkBoxes.size(), 2u);
    for (const auto& [eye, target, shown] :
         {std::tuple{vcTVector3{{{120, 60, 100}}}, vcTVector3{{{120, 0, 0}}}, std::vector<uint8_t>{1, 0}},
          std::tuple{vcTVector3{{{120, 60, 100}}}, vcTVector3{{{121, 600, 100}}}, std::vector<uint8_t>{0, 0}}}) {
        View->Eye = eye;
        View->Target = target;
        const std::vector<uint32_t> lists = frame(false);
        EXPECT_EQ(frame(true), lists) << target.Y;
        EXPECT_EQ(hill.T.StreamsR->Buffers->ChunkShown, shown) << target.Y;
    }
    View->Target = {{{110, 25, 120}}};
    // Near the eye some triangles are drawn one by one.
    View->Eye = eyes[0];
    frame(true);
    EXPECT_FALSE(hill.T.StreamsR->Buffers->Near.empty());
    View->Eye = eyes[3];
    frame(true);
    EXPECT_TRUE(hill.T.StreamsR->Buffers->Near.empty());
    // A warmer light.
    View->Sky.Color = {1, 0.7, 0.5, 1};
    View->Eye = eyes[2];
    const std::vector<uint32_t> lists = frame(false);
    EXPECT_EQ(frame(true), lists);
    EXPECT_EQ(hill.T.StreamsR->Buffers->Light.G, 0.7);
    // Moved vertices make the buffers again.
    for (TTerrainPoint& p : hill.T.PointList)
        p.FZ += 3;
    hill.T.UpdateStreamsC = true;
    const std::vector<uint32_t> raised = frame(false);
    EXPECT_EQ(frame(true), raised);
    EXPECT_NE(raised, lists);
    // A triangle naming a point that is not there: the lists' way, no buffers.
    hill.T.TriangleList[5].Points[1] = hill.T.PointCount() + 7;
    hill.T.StreamsR->BuffersStale = true;
    const std::vector<uint32_t> broken = frame(false);
    EXPECT_EQ(frame(true), broken);
    EXPECT_EQ(hill.T.StreamsR->Buffers, nullptr);
    vcGL.glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    vcSetContext(nullptr);
}

// The OpenGL lighting pass gives a terrain's height mesh the sky's light:
// ambient, the sun and the mirrored second light, the sun's shadows and a
// light map in the light's colour, tiled as the 3D options say; a second
// pass with the same sky gives the same light (shadows included).
TEST_F(TerrainRender3d, TheLightingPassLightsShadowsAndMapsTheHeightMesh)
{
    TTerrain t(nullptr);
    t.DEM = std::make_unique<TTerrainDEM>();
    TTerrainDEM twin;
    for (TTerrainDEM* m : {t.DEM.get(), &twin}) {
        ASSERT_TRUE(m->SetSize(33));
        m->Tiling = true;
        m->VerticalScale = 200;
        for (int32_t r = 0; r < 33; ++r)
            for (int32_t c = 0; c < 33; ++c)
                m->Vertex(c, r).Height = 0.5 + 0.4 * std::sin(c * 0.39) * std::cos(r * 0.2);
        m->CalculateNormals();
        m->GeneratePatches();
    }
    View->Sky.LightmapTiles = true;
    const TTerrainSkyLight& sky = View->Sky;
    twin.LightAmbient(sky.Ambient);
    twin.LightDirectional(sky.Direction, sky.Diffuse1);
    twin.LightDirectional({{{-sky.Direction.X, sky.Direction.Y, -sky.Direction.Z}}}, sky.Diffuse2);
    twin.ComputeShadows(sky.Direction, sky.Shadow, 64);
    twin.CreateLightmap({sky.Color.R, sky.Color.G, sky.Color.B}, true);
    for (int pass = 0; pass < 2; ++pass) {
        t.LightR(*View);
        ASSERT_TRUE(t.DEM->Lightmap);
        EXPECT_TRUE(t.DEM->LightmapInvalidated);
        bool shadowed = false;
        for (size_t i = 0; i < twin.Vertices.size(); ++i) {
            EXPECT_EQ(t.DEM->Vertices[i].Intensity, twin.Vertices[i].Intensity) << pass << " " << i;
            shadowed = shadowed || twin.Vertices[i].Shadow > 0;
        }
        EXPECT_TRUE(shadowed);
        for (int32_t y = 0; y < 32; y += 5)
            for (int32_t x = 0; x < 32; x += 3)
                EXPECT_EQ(t.DEM->Lightmap->GetPixel(x, y), twin.Lightmap->GetPixel(x, y)) << x << " " << y;
        EXPECT_EQ(t.DEM->Lightmap->GetPixel(0, 9), 0xFFFFFFFFu);
    }
}

TEST_F(TerrainRender3d, RasterCellsLitAndTexturedInTheSoftwareRenderer)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XDistance = d.YDistance = 10;
    d.XCount = d.YCount = 25;
    for (int j = 0; j < 25; ++j)
        for (int i = 0; i < 25; ++i) {
            const double dx = i * 10 - 120, dy = j * 10 - 120;
            d.Heights.push_back(static_cast<float>(100 + 28 * std::exp(-(dx * dx + dy * dy) / 6000)));
        }
    d.Heights[12 * 25 + 5] = d.NoDataHeight;
    d.CalcExtents();
    t.CalculateExtents();
    TTerrainViewSettings& vs = View->Show(t);
    vs.Contours = false;
    vs.Points = false;
    View->Shading.Triangles.Source = Source::csElevation;
    View->MinZ = t.MinimumZ;
    polyra::vcTOffScreen off(320, 240);
    Open(off);
    t.RenderS(*View);
    EXPECT_EQ(View->StatsDrawCount, 24 * 24 - 4) << "every cell but the four about the no-data node";
    EXPECT_TRUE(MatchesGolden(*off.Surface, "terrain_raster_software_3d"));
}
