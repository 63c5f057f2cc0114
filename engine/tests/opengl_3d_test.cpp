// The 3D matrices, the texture calls and OpenGL text on a real OpenGL
// context (Mesa's llvmpipe through EGL where the tests run).
#include "gl_test_context.h"
#include "scenes_3d.h"

#include "engine/application.h"
#include "engine/font_manager.h"
#include "engine/immediate_2d.h"
#include "engine/matrices.h"
#include "engine/state_setters.h"
#include "engine/text_output.h"
#include "engine/text_output_gl.h"
#include "engine/texture_manager.h"
#include "engine/transforms_3d.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace polyra {
namespace {

using namespace testing;

// Fixture that owns the OpenGL context. Context stays null until a test calls Make, so Make has to
// come before the other helpers and before any vcGL call.
class OpenGL3 : public TEngineTest {
protected:
    void Make(int32_t Width, int32_t Height)
    {
        Context = std::make_unique<TGLContext>(Width, Height);
        vcSetContext(Context.get());
        vcResetTransforms3();
    }
    void TearDown() override
    {
        // The context is destroyed last, so the transform reset and the base teardown still run
        // while it exists.
        vcResetTransforms3();
        TEngineTest::TearDown();
        Context.reset();
    }
    static vcTMatrix4 GLMatrix(GLenum Which)
    {
        double m[16];
        vcGL.glGetDoublev(Which, m);
        vcTMatrix4 r;
        // glGetDoublev writes column by column, so the x translation arrives in m[12] and lands in
        // r[0][3], where the engine's matrices can be compared with it directly.
        for (int32_t c = 0; c < 4; ++c)
            for (int32_t row = 0; row < 4; ++row)
                r[row][c] = m[c * 4 + row];
        return r;
    }
    // Pixels y down from the viewport's top-left corner, one unit a pixel.
    void PixelProjection()
    {
        // Loads OpenGL's matrices directly, not through the engine's transform calls. Bottom is
        // the height and top is 0, which turns y downwards. Modelview is left as the current
        // matrix mode.
        vcGL.glMatrixMode(GL_PROJECTION);
        vcGL.glLoadIdentity();
        vcGL.glOrtho(0, Context->Surface->Width, Context->Surface->Height, 0, -1, 1);
        vcGL.glMatrixMode(GL_MODELVIEW);
        vcGL.glLoadIdentity();
    }
    // Plain white DejaVu Sans text in pixels, 32-pixel font, on a 160 x 64
    // context.
    void PixelText()
    {
        Make(160, 64);
        PixelProjection();
        vcSetTransformation(false);
        vcSetTextFont("DejaVu Sans");
        vcSetTextFontSize(32);
        vcSetTextHeightUnits(1);
        // With smoothing off a pixel is either ink or background, so the tests can compare ink
        // boxes and pixel counts without soft edges.
        vcSetTextSmoothing(false);
        vcSetColor(0xFFFFFFFFu);
    }
    std::unique_ptr<TGLContext> Context;
};

void ExpectSame(const vcTMatrix4& A, const vcTMatrix4& B)
{
    // The tolerance grows with the expected value: 2e-6 for an entry of 0, 2e-4 for one of 99. A
    // fixed bound would be too strict for large entries held in single precision.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_NEAR(A[r][c], B[r][c], 2e-6 * (1 + std::fabs(B[r][c]))) << r << " " << c;
}

TEST_F(OpenGL3, MatricesFollowIntoOpenGL)
{
    Make(64, 48);
    ASSERT_TRUE(vcIsOpenGLContext());
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-1, 1, -0.75, 0.75, 1, 50, true), true);
    vcLoadIdentity3();
    vcTranslate3(1, -2, 3);
    vcRotateX3(0.4);
    // Index 1 is the modelview matrix and 0 the projection, as the comparisons below pair them.
    // The push keeps the translation and X rotation for the pop to bring back.
    vcPushMatrix3(1);
    vcRotateY3(-1.2);
    vcScale3(2, 3, 4);
    vcMultMatrix3(vcMatrix4Translation(5, 6, 7));
    vcTMatrix4 p, mv;
    vcGetMatrix3(p, 0);
    vcGetMatrix3(mv, 1);
    // OpenGL reads columns; its matrices are the transposed engine ones,
    // which read back as the engine's (within the driver's single precision).
    ExpectSame(GLMatrix(GL_PROJECTION_MATRIX), p);
    ExpectSame(GLMatrix(GL_MODELVIEW_MATRIX), mv);
    // The pop drops the Y rotation, the scale and the multiplied translation, and OpenGL's matrix
    // has to go back together with the engine's.
    vcPopMatrix3(1);
    vcGetMatrix3(mv, 1);
    ExpectSame(GLMatrix(GL_MODELVIEW_MATRIX), mv);
    vcLoadMatrix3(vcMatrix4RotationZ(0.3));
    ExpectSame(GLMatrix(GL_MODELVIEW_MATRIX), vcMatrix4RotationZ(0.3));
    // Loading the projection must not leave OpenGL in projection mode, or later direct matrix
    // calls would change the wrong matrix.
    GLint mode = 0;
    vcGL.glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OpenGL3, TexturesUploadOnceAndShareAcrossContexts)
{
    Make(16, 16);
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    ASSERT_NE(textures.OpenGL, nullptr);
    auto surface = std::make_unique<vcTSurface>(4, 4, 32, true);
    surface->Fill(0xFF336699u, 1);
    int32_t id = textures.LoadSharedTextureFromSurface(*surface, vcGLLinear, vcGLLinearMipmapLinear, vcGLRGBA8,
                                                      vcGLBGRA);
    textures.SetTexture(id);
    // The name is read after SetTexture, by which time the texture must exist in OpenGL. It is the
    // reference for the checks in the second context.
    uint32_t name = textures.GetTexture(id)->OpenGLId;
    EXPECT_NE(name, 0u);
    TGLContext second(8, 8);
    second.EGL.MakeCurrent();
    // Texture names are visible only among contexts that share objects, so finding this one here
    // proves the sharing.
    EXPECT_TRUE(vcGL.glIsTexture(name));
    // Setting the texture under the other context must reuse the name; a new name would mean a
    // second upload.
    textures.SetTexture(id);
    EXPECT_EQ(textures.GetTexture(id)->OpenGLId, name);
    textures.UnloadSharedTexture(id);
    EXPECT_FALSE(vcGL.glIsTexture(name));
    // Makes the fixture's context current again before second is destroyed at the end of the
    // scope, so that TearDown runs with its own context.
    Context->EGL.MakeCurrent();
}

// The software scene of the clipped triangles, drawn by OpenGL under the
// mirrored matrices (a projection to -1..1, so that OpenGL clips at the
// same near plane), matches the software golden but for edge pixels.
TEST_F(OpenGL3, ClippedTrianglesMatchTheSoftwareScene)
{
    Make(160, 120);
    vcGL.glClearColor(0x20 / 255.0f, 0x28 / 255.0f, 0x30 / 255.0f, 1);
    vcGL.glClearDepth(1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glEnable(GL_CULL_FACE);
    vcGL.glFrontFace(GL_CW);  // cull mode 1 keeps what runs clockwise in OpenGL's window
    vcLoadProjectionMatrix3(SceneProjection(1, 12, true), true);
    vcLoadMatrix3(vcMatrix4LookAt(vcTVector3{{{0, 0, -4}}}, vcTVector3{{{0, 0, 0}}}, vcTVector3{{{0, 1, 0}}}));
    for (const TSceneTriangle& t : ClippedTrianglesScene()) {
        // The colour goes through the engine, not glColor, so the match also depends on vcSetColor
        // reaching OpenGL. It is set once per triangle, which gives flat colours.
        vcSetColor(t.Color);
        vcGL.glBegin(GL_TRIANGLES);
        for (const vcTVector3& p : {t.A, t.B, t.C})
            vcGL.glVertex3d(p.X, p.Y, p.Z);
        vcGL.glEnd();
    }
    Context->ReadBack();
    EXPECT_TRUE(MatchesGoldenWithin(*Context->Surface, "clipped_triangles_3d", 40, 0.02));
}

TEST_F(OpenGL3, ShadedTerrainMatchesTheSoftwareScene)
{
    Make(160, 120);
    vcGL.glClearColor(0x20 / 255.0f, 0x28 / 255.0f, 0x30 / 255.0f, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glEnable(GL_CULL_FACE);
    vcGL.glFrontFace(GL_CW);
    // Each vertex carries its own colour, and smooth shading blends the three across the triangle.
    vcGL.glShadeModel(GL_SMOOTH);
    vcLoadProjectionMatrix3(SceneProjection(0.5, 60, true), true);
    vcLoadMatrix3(vcMatrix4LookAt(vcTVector3{{{-3, 9, -17}}}, vcTVector3{{{1, -1, 2}}}, vcTVector3{{{0, 1, 0}}}));
    vcGL.glBegin(GL_TRIANGLES);
    for (uint32_t k : TerrainIndices()) {
        vcTVector3 p = TerrainPoint(k);
        uint32_t c = TerrainColor(p.Y);
        // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF336699 gives
        // red 0x33, green 0x66, blue 0x99 and alpha 0xFF.
        vcGL.glColor4ub(GLubyte(c >> 16), GLubyte(c >> 8), GLubyte(c), GLubyte(c >> 24));
        vcGL.glVertex3f(GLfloat(p.X), GLfloat(p.Y), GLfloat(p.Z));
    }
    vcGL.glEnd();
    Context->ReadBack();
    EXPECT_TRUE(MatchesGoldenWithin(*Context->Surface, "terrain_3d", 12, 0.02));
}

TEST_F(OpenGL3, EmptyTextStillBindsTheAtlasWhoseTextureIsMadeOnce)
{
    Make(64, 32);
    PixelProjection();
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    size_t before = textures.Textures.size();
    vcTextOutGL(4, 20, "");
    // Even an empty string has to create exactly one texture, the atlas.
    ASSERT_EQ(textures.Textures.size(), before + 1);
    vcTTextureObject* made = nullptr;
    // Takes the texture with the highest id as the one just made, whatever order the container
    // iterates in.
    for (auto& [id, t] : textures.Textures)
        if (!made || id > made->Id)
            made = t.get();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->OpenGLId, 0u);  // uploaded and bound
    EXPECT_EQ(made->InternalFormat, vcGLAlpha8);
    vcTextOutGL(4, 20, "");
    vcTextOutGL(4, 20, "Az");  // within 32..126: the same atlas
    EXPECT_EQ(textures.Textures.size(), before + 1);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
}

// The ink box of the pixels that differ from the background.
vcTRectanglei InkBox(const vcTSurface& S, uint32_t Background)
{
    // The box starts inside out, so the first ink pixel sets all four sides. Edges are inclusive:
    // a single pixel at (5, 7) gives 5, 7, 5, 7. A blank surface leaves Left greater than Right.
    // Alpha is masked out of the comparison.
    vcTRectanglei r{{{S.Width, S.Height, -1, -1}}};
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x)
            if ((S.GetPixel(x, y) & 0xFFFFFF) != (Background & 0xFFFFFF)) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x);
                r.Bottom = std::max(r.Bottom, y);
            }
    return r;
}

TEST_F(OpenGL3, TextIsPlacedAsTheSoftwareTextOutputPlacesIt)
{
    PixelText();
    vcSetSurfaceShaderOp(1);
    Context->Surface->Fill(0, 1);
    vcTextOutHeight(12, 40, 24, "Hgw|");
    // The software text is drawn on the same surface that ReadBack later overwrites, so its box is
    // measured first.
    vcTRectanglei software = InkBox(*Context->Surface, 0);
    ASSERT_LT(software.Left, software.Right);
    vcGL.glClearColor(0, 0, 0, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT);
    vcTextOutHeightGL(12, 40, 24, "Hgw|");
    Context->ReadBack();
    vcTRectanglei gl = InkBox(*Context->Surface, 0);
    EXPECT_EQ(gl.Left, software.Left);
    EXPECT_EQ(gl.Top, software.Top);
    EXPECT_EQ(gl.Right, software.Right);
    EXPECT_EQ(gl.Bottom, software.Bottom);
}

// A glyph too large for an atlas map was drawn as a quad over a cell
// without pixels; it is filled from its outline. A text of more codes than
// an atlas grid holds drew nothing; it is drawn in runs that fit one.
TEST_F(OpenGL3, OversizedGlyphsAndTextsOfMoreCodesThanAnAtlasStillDraw)
{
    PixelText();
    vcTFontManager& fonts = *vcGetApplication().FontManager;
    // Draws the text on a cleared black frame and returns how many pixels are not black. Alpha is
    // ignored.
    auto inkAfter = [&](double Height, const std::string& Text) {
        vcGL.glClearColor(0, 0, 0, 1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        vcTextOutHeightGL(4, 60, Height, Text);
        Context->ReadBack();
        int32_t ink = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 160; ++x)
                ink += (Context->Surface->GetPixel(x, y) & 0xFFFFFFu) != 0;
        return ink;
    };
    const int32_t mapped = inkAfter(56, "H");
    ASSERT_GT(mapped, 200);
    // A limit of 16 by 16 is too small for an H of height 56, which forces the outline path. The
    // earlier count, taken under the previous limit, is the reference.
    fonts.SetCharacterMaxSize(16, 16);
    const int32_t outlined = inkAfter(56, "H");
    // Raised again so that the long text below is not drawn under the small limit.
    fonts.SetCharacterMaxSize(256, 256);
    // The two paths may differ by less than a tenth: for 1000 mapped pixels, 901 to 1099 pass.
    EXPECT_GT(outlined, mapped * 9 / 10);
    EXPECT_LT(outlined, mapped * 11 / 10);

    std::string many = "H";
    for (char32_t c = 0x100; c < 0x100 + 16500; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        // Encodes the code as UTF-8, in two bytes below 0x800 and three from there on. 0x100
        // becomes C4 80 and 0x800 becomes E0 A0 80.
        if (c < 0x800) {
            many += char(0xC0 | (c >> 6));
        } else {
            many += char(0xE0 | (c >> 12));
            many += char(0x80 | ((c >> 6) & 0x3F));
        }
        many += char(0x80 | (c & 0x3F));
    }
    // The text starts with the same H and soon runs off the 160-pixel surface, so it must show at
    // least the ink of the H alone. If the whole text were dropped, the count would be 0.
    EXPECT_GE(inkAfter(8, many), inkAfter(8, "H"));
}

TEST_F(OpenGL3, TextSheetIn2DAnd3D)
{
    Make(320, 160);
    vcGL.glClearColor(1, 1, 1, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Smoothed glyph edges are partly transparent and need blending to mix with the white
    // background.
    vcGL.glEnable(GL_BLEND);
    vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    PixelProjection();
    vcSetTransformation(false);
    vcSetTextFont("DejaVu Sans");
    vcSetTextFontSize(32);
    vcSetTextSmoothing(true);
    vcSetTextHeightUnits(1);
    vcSetColor(0xFF202080u);
    vcTextOutHeightGL(6, 28, 22, "Vialtro 3D: OpenGL text");
    vcSetColor(0xFFB03010u);
    vcSetTextOrientation(0.25);
    vcTextOutHeightGL(10, 70, 16, "turned \xce\xa9\xce\xb4\xcf\x8c\xcf\x82");
    // The orientation persists between calls, so it is reset or the cursor text would be turned as
    // well.
    vcSetTextOrientation(0);
    vcSetColor(0xFF108040u);
    // vcTextOutAtCursorGL takes no position; it reads the cursor from the current state.
    vcCurrentState.CursorX = 200;
    vcCurrentState.CursorY = 60;
    vcTextOutAtCursorGL("cursor");

    // 3D text on a receding plane.
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-0.5, 0.5, -0.3, 0.3, 1, 50, true), true);
    // From here the perspective matrices replace the pixel projection, so the 2D text has to be
    // drawn before this point.
    vcLoadMatrix3(vcMatrix4LookAt(vcTVector3{{{0, 3, -6}}}, vcTVector3{{{0, 0, 4}}}, vcTVector3{{{0, 1, 0}}}));
    vcSetTextHeight(1.2);
    vcSetColor(0xFF000000u);
    // The text starts at (-3, 0, 2), and its two direction vectors, along x and z, lay it flat in
    // the plane y = 0. The camera at height 3 looks down on it, so the letters shrink with
    // distance.
    vcTextOut3(vcTVector3{{{-3, 0, 2}}}, vcTVector3{{{1, 0, 0}}}, vcTVector3{{{0, 0, 1}}}, "Road 42");
    Context->ReadBack();
    EXPECT_TRUE(MatchesGoldenWithin(*Context->Surface, "text_sheet_gl", 24, 0.01));
}

}  // namespace
}  // namespace polyra
