// The raster terrain renderer drawing through Mesa's OpenGL: a rolling
// raster of 8 x 8 patches in two blended passes with the level of detail
// and stitching (golden within a small tolerance), and the same frame in
// one shader pass, from buffer objects, and with a shader that does not
// compile, which falls back to the two passes.
#include "view3d/dem/dem_renderer.h"

#include "gl_test_context.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "terrain/terrain_dem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

// Makes an 8 x 8 texture and leaves it bound; the caller deletes the name. R and G must be at
// least 30, or the darker squares wrap round in uint8_t.
GLuint SolidTexture(uint8_t R, uint8_t G, uint8_t B)
{
    GLuint id = 0;
    vcGL.glGenTextures(1, &id);
    vcGL.glBindTexture(GL_TEXTURE_2D, id);
    // OpenGL's default minifying filter reads mipmaps, and only level 0 is uploaded, so without
    // this the texture would be incomplete.
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        // Squares of 4 x 4 texels: i = 12 is column 4, row 1, giving 1 + 0 = 1, the darker square;
        // i = 36 is column 4, row 4, giving 2 % 2 = 0.
        const int checker = ((i % 8) / 4 + (i / 8) / 4) % 2;
        px[size_t(i) * 4 + 0] = uint8_t(R - 30 * checker);
        px[size_t(i) * 4 + 1] = uint8_t(G - 30 * checker);
        px[size_t(i) * 4 + 2] = B;
        px[size_t(i) * 4 + 3] = 255;
    }
    vcGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return id;
}

// DEM is declared before Renderer, so it is destroyed after it and the Terrain pointer stays valid
// for the renderer's whole life.
class DEMRendererGL : public ::testing::Test {
protected:
    polyra::testing::TGLContext GL{320, 240};
    TTerrainDEM DEM;
    TTerrainDEMRenderer Renderer;
    std::vector<GLuint> Textures;

    void SetUp() override
    {
        vcSetContext(&GL);
        // 129 points a side are 8 patches of 16 cells plus the closing point: 8 x 16 + 1.
        ASSERT_TRUE(DEM.SetSize(129));
        DEM.VerticalScale = 300;
        for (int32_t r = 0; r < 129; ++r)
            for (int32_t c = 0; c < 129; ++c) {
                DEM.Vertex(c, r).Height = 0.5 + 0.3 * std::sin(c * 0.11) * std::cos(r * 0.07);
                DEM.Vertex(c, r).Textures[0] = 1;
                DEM.Vertex(c, r).Textures[1] = (c + r) % 32 < 16 ? 0.0 : 1.0;
            }
        DEM.CalculateNormals();
        DEM.GeneratePatches();
        DEM.GenerateArrays();
        Textures = {SolidTexture(90, 160, 60), SolidTexture(170, 140, 100)};
        Renderer.Terrain = &DEM;
        Renderer.TexLayers = {Textures[0], Textures[1]};
        // The near plane is 2t = 2 high at distance 2, so the horizontal half-angle has tangent
        // 0.5 x 4/3. FOV is that full horizontal angle, about 67 degrees, and has to agree with
        // the frustum built below.
        const double aspect = 320.0 / 240, n = 2, t = 0.5 * n;
        Renderer.Camera.FOV = 2 * std::atan(0.5 * aspect);
        Renderer.Camera.NearZ = n;
        Renderer.Camera.FarZ = 6000;
        Renderer.Camera.Viewport = {{0, 0, 320, 240}};
        Renderer.Camera.TransformP = vcMatrix4Frustum(-t * aspect, t * aspect, -t, t, n, 6000, true);
        Renderer.Camera.TransformV =
            vcMatrix4LookAt(vcVector3(1000, 600, -500), vcVector3(1000, 100, 1200), vcVector3(0, 1, 0));
        // In normalised device units, where the view spans 2: 0.02 is 2.4 of the 240 pixel rows.
        // The default of 4 exceeds even the view's diagonal, about 2.83.
        Renderer.Options.LodScreenError = 0.02;
    }
    void TearDown() override
    {
        // Runs even when SetUp stops at its ASSERT; Textures is then empty and a count of 0
        // deletes nothing.
        vcGL.glDeleteTextures(GLsizei(Textures.size()), Textures.data());
        vcSetContext(nullptr);
    }
    // One frame with the view's state: blending, depth, back faces culled.
    void Frame()
    {
        vcGL.glViewport(0, 0, 320, 240);
        vcGL.glClearColor(0.2f, 0.25f, 0.3f, 1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glEnable(GL_DEPTH_TEST);
        vcGL.glEnable(GL_BLEND);
        vcGL.glEnable(GL_CULL_FACE);
        vcGL.glMatrixMode(GL_PROJECTION);
        // The matrices are stored by rows, OpenGL expects columns, hence the transposing load.
        vcGL.glLoadTransposeMatrixd(&Renderer.Camera.TransformP[0][0]);
        vcGL.glMatrixMode(GL_MODELVIEW);
        vcGL.glLoadTransposeMatrixd(&Renderer.Camera.TransformV[0][0]);
        Renderer.Render();
        // OpenGL keeps an error until it is read, so one raised in SetUp fails here too.
        EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
        GL.ReadBack();
        // Blending also alters the stored alpha; forcing it to 255 makes the comparisons depend on
        // colour alone.
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t x = 0; x < 320; ++x)
                GL.Surface->SetPixel(x, y, GL.Surface->GetPixel(x, y) | 0xFF000000u);
    }
};

// The triangle bound is the count at full detail: 512 for a whole level-0 patch and 16 + 16 - 2 =
// 30 for the longest strip.
TEST_F(DEMRendererGL, TwoPassFrameWithLevelsAndStitching)
{
    Frame();
    const TTerrainDEMRendererInfo i = Renderer.Info;
    EXPECT_GT(i.PatchCount, 0);
    EXPECT_GT(i.LinkCount, 0);
    // The far patches are coarser than the near ones.
    EXPECT_LT(i.PatchTriangleCount + i.LinkTriangleCount, i.PatchCount * 512 + i.LinkCount * 30);
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*GL.Surface, "dem_two_pass", 8, 0.01));
    // The same frame again counts the same, not twice as much.
    Frame();
    EXPECT_EQ(Renderer.Info.PatchCount, i.PatchCount);
    EXPECT_EQ(Renderer.Info.LinkTriangleCount, i.LinkTriangleCount);
}

TEST_F(DEMRendererGL, BufferObjectsDrawTheSameFrame)
{
    Frame();
    // Copied out because the next Frame overwrites GL.Surface.
    std::vector<uint32_t> client(size_t(320) * 240);
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            client[size_t(y) * 320 + size_t(x)] = GL.Surface->GetPixel(x, y);
    Renderer.Options.UseBufferObjects = true;
    Frame();
    EXPECT_TRUE(Renderer.VBOValid);
    int32_t differ = 0;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            differ += GL.Surface->GetPixel(x, y) != client[size_t(y) * 320 + size_t(x)];
    // No tolerance is needed: both frames come from the same context and differ only in where the
    // vertex data is read from.
    EXPECT_EQ(differ, 0);
}

// Compares with the golden image of the two-pass test. Frame's error check also requires that the
// failed program leaves no OpenGL error behind.
TEST_F(DEMRendererGL, AShaderThatDoesNotCompileFallsBackToTwoPasses)
{
    Renderer.Options.UseShaders = true;
    Renderer.ShaderFragmentText = "this is no shader";
    Frame();
    EXPECT_TRUE(Renderer.ShadersFailed);
    EXPECT_EQ(Renderer.Program1, 0u);
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*GL.Surface, "dem_two_pass", 8, 0.01));
}

TEST_F(DEMRendererGL, OneShaderPassWeighsTheLayersByTheVertexColours)
{
    Renderer.Options.UseShaders = true;
    Renderer.ShaderVertexText =
        "void main() { gl_Position = ftransform(); gl_FrontColor = gl_Color;"
        " gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0; }";
    // Mixes the layers half and half and scales by the vertex alpha, so the picture differs from
    // the two passes and has its own golden image. Texture3 is never sampled.
    Renderer.ShaderFragmentText =
        "uniform sampler2D Texture1, Texture2, Texture3;\n"
        "void main() {\n"
        "  vec4 a = texture2D(Texture1, gl_TexCoord[0].st);\n"
        "  vec4 b = texture2D(Texture2, gl_TexCoord[0].st);\n"
        "  gl_FragColor = vec4(mix(a.rgb, b.rgb, 0.5) * gl_Color.a, 1.0);\n"
        "}\n";
    Frame();
    EXPECT_FALSE(Renderer.ShadersFailed);
    EXPECT_NE(Renderer.Program1, 0u);
    EXPECT_GT(Renderer.Info.PatchCount, 0);
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*GL.Surface, "dem_one_pass", 8, 0.01));
}

TEST_F(DEMRendererGL, WireframeStitchesInGreen)
{
    Renderer.Options.Wireframe = true;
    Renderer.Options.LodLinkColoring = true;
    Frame();
    int32_t green = 0;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x) {
            const uint32_t p = GL.Surface->GetPixel(x, y);
            // Neither the layers, whose green is at most 160, nor the background, at about 64, can
            // pass 200; the limit on red rules out white lines.
            green += ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 60;
        }
    EXPECT_GT(green, 20);
}

TEST_F(DEMRendererGL, LightMapTextureIsMadeAndReplaced)
{
    vcTSurface map(8, 8, 32, true);
    map.Fill(0xFF808080u, 1);
    Renderer.SetLightmap(map);
    const uint32_t first = Renderer.TexLightmap;
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(vcGL.glIsTexture(first));
    // The new name isn't compared with the first, since OpenGL may hand out a deleted name again.
    Renderer.SetLightmap(map);
    EXPECT_NE(Renderer.TexLightmap, 0u);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    // A frame draws with it.
    Frame();
    EXPECT_GT(Renderer.Info.PatchCount, 0);
}

}  // namespace
}  // namespace vialtro
