// The overlay and mesh helpers on a real OpenGL context (Mesa's llvmpipe
// through EGL), with a recording stand-in for the OpenGL calls whose
// sequence matters more than their pixels.
#include "visuals/scene_drawing.h"

#include "gl_test_context.h"

#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/model_3ds.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using namespace polyra;

// One recorded call: its name and its arguments as numbers.
struct TCall {
    std::string Name;
    std::vector<double> Args;
};
std::vector<TCall> Calls;

void Note(const char* Name, std::initializer_list<double> Args) { Calls.push_back({Name, Args}); }

// Replaces the entry points the helpers call by recorders for its lifetime.
class TRecordingGL {
public:
    TRecordingGL() : Saved(vcGL)
    {
        Calls.clear();
        vcGL.glBegin = [](GLenum M) { Note("glBegin", {double(M)}); };
        vcGL.glEnd = [] { Note("glEnd", {}); };
        vcGL.glVertex2d = [](GLdouble X, GLdouble Y) { Note("glVertex2d", {X, Y}); };
        vcGL.glVertex2i = [](GLint X, GLint Y) { Note("glVertex2i", {double(X), double(Y)}); };
        vcGL.glVertex3f = [](GLfloat X, GLfloat Y, GLfloat Z) { Note("glVertex3f", {X, Y, Z}); };
        vcGL.glVertex3d = [](GLdouble X, GLdouble Y, GLdouble Z) { Note("glVertex3d", {X, Y, Z}); };
        vcGL.glPushAttrib = [](GLbitfield M) { Note("glPushAttrib", {double(M)}); };
        vcGL.glPopAttrib = [] { Note("glPopAttrib", {}); };
        vcGL.glMatrixMode = [](GLenum M) { Note("glMatrixMode", {double(M)}); };
        vcGL.glLoadIdentity = [] { Note("glLoadIdentity", {}); };
        vcGL.glOrtho = [](GLdouble L, GLdouble R, GLdouble B, GLdouble T, GLdouble N, GLdouble F) {
            Note("glOrtho", {L, R, B, T, N, F});
        };
        vcGL.glDepthMask = [](GLboolean F) { Note("glDepthMask", {double(F)}); };
        vcGL.glDisable = [](GLenum C) { Note("glDisable", {double(C)}); };
        vcGL.glBindTexture = [](GLenum T, GLuint Id) { Note("glBindTexture", {double(T), double(Id)}); };
        vcGL.glNormal3f = [](GLfloat X, GLfloat Y, GLfloat Z) { Note("glNormal3f", {X, Y, Z}); };
        vcGL.glColor4f = [](GLfloat R, GLfloat G, GLfloat B, GLfloat A) { Note("glColor4f", {R, G, B, A}); };
        vcGL.glTexCoord2d = [](GLdouble U, GLdouble V) { Note("glTexCoord2d", {U, V}); };
    }
    ~TRecordingGL() { vcGL = Saved; }
    TRecordingGL(const TRecordingGL&) = delete;
    TRecordingGL& operator=(const TRecordingGL&) = delete;

private:
    vcTGLEntryPoints Saved;
};

std::vector<std::string> Names()
{
    std::vector<std::string> n;
    for (const TCall& c : Calls)
        n.push_back(c.Name);
    return n;
}

std::vector<TCall> Only(const std::string& Name)
{
    std::vector<TCall> r;
    for (const TCall& c : Calls)
        if (c.Name == Name)
            r.push_back(c);
    return r;
}

class SceneDrawing : public polyra::testing::TEngineTest {
protected:
    void SetUp() override
    {
        Context = std::make_unique<polyra::testing::TGLContext>(64, 48);
        vcSetContext(Context.get());
        vcResetTransforms3();
    }
    void TearDown() override
    {
        vcSetContext(nullptr);
        Context.reset();
        polyra::testing::TEngineTest::TearDown();
    }
    std::unique_ptr<polyra::testing::TGLContext> Context;
};

TEST_F(SceneDrawing, TheOverlayProjectionIsOffsetByThreeEighthsOfAPixel)
{
    {
        TRecordingGL gl;
        BeginOverlay2D(0, 64, 48, 0, OverlayOffset);
        const std::vector<std::string> expected = {"glPushAttrib", "glMatrixMode", "glLoadIdentity", "glOrtho",
                                                   "glMatrixMode", "glLoadIdentity", "glPopAttrib"};
        EXPECT_EQ(Names(), expected);
        EXPECT_EQ(Calls[0].Args[0], double(GL_TRANSFORM_BIT));
        EXPECT_EQ(Calls[1].Args[0], double(GL_PROJECTION));
        EXPECT_EQ(Calls[4].Args[0], double(GL_MODELVIEW));
        EXPECT_EQ(Calls[3].Args, (std::vector<double>{-0.375, 63.625, 47.625, -0.375, -1, 1}));
    }
    double l = 0, r = 0, b = 0, t = 0;
    vcGetWindow(l, r, b, t);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 64);
    EXPECT_EQ(b, 48) << "the world window has no offset";
    EXPECT_EQ(t, 0);
}

TEST_F(SceneDrawing, ARoundedRectangleHasTwentyEightPointsAtTheSinglePrecisionStep)
{
    TRecordingGL gl;
    DrawRoundRectOutlineGL(10, 20, 50, 40, 5);
    ASSERT_EQ(Only("glBegin").size(), 1u);
    EXPECT_EQ(Only("glBegin")[0].Args[0], double(GL_LINE_LOOP));
    const std::vector<TCall> points = Only("glVertex2d");
    ASSERT_EQ(points.size(), 28u);
    // The first corner runs from the left edge up to the top edge (y down).
    EXPECT_NEAR(points[0].Args[0], 10, 1e-12);
    EXPECT_NEAR(points[0].Args[1], 25, 1e-12);
    EXPECT_NEAR(points[6].Args[0], 15, 1e-12);
    EXPECT_NEAR(points[6].Args[1], 20, 1e-12);
    const double step = 0.2617993950843811;
    for (int i = 1; i < 6; ++i) {
        const double a = std::atan2(points[size_t(i)].Args[1] - 25, points[size_t(i)].Args[0] - 15);
        const double a0 = std::atan2(points[size_t(i - 1)].Args[1] - 25, points[size_t(i - 1)].Args[0] - 15);
        EXPECT_NEAR(std::remainder(a - a0, 2 * M_PI), step, 1e-12) << i;
    }
    Calls.clear();
    FillRoundRectGL(0, 0, 8, 8, 0);
    ASSERT_EQ(Only("glBegin")[0].Args[0], double(GL_POLYGON));
    const std::vector<TCall> corners = Only("glVertex2d");
    ASSERT_EQ(corners.size(), 28u) << "radius 0: four groups of seven coincident points";
    for (size_t i = 0; i < 28; ++i)
        EXPECT_EQ(corners[i].Args, corners[i / 7 * 7].Args) << i;
}

TEST_F(SceneDrawing, ThreeDStudioFacesNamingMissingVerticesAreSkipped)
{
    TMesh3ds mesh(nullptr);
    mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.VertexCount = 3;
    mesh.Faces.resize(2);
    mesh.Faces[0].Vertex[0] = 0, mesh.Faces[0].Vertex[1] = 1, mesh.Faces[0].Vertex[2] = 2;
    mesh.Faces[1].Vertex[0] = 0, mesh.Faces[1].Vertex[1] = 1, mesh.Faces[1].Vertex[2] = 9;
    mesh.FaceCount = 2;
    TMaterial3ds glass;
    glass.Transparency = 0.25f;
    TMeshMaterial3ds* group = mesh.NewMeshMaterial(&glass);
    mesh.MaterialCount = 1;
    for (int32_t f : {0, 1, 5, -1})
        group->AddFace(f);
    TNode3ds node, child;
    node.Mesh = &mesh;
    node.Pivot = {1, 2, 3};
    child.Mesh = &mesh;
    node.AddChild(&child);
    {
        TRecordingGL gl;
        Render3dsNode(node, 0);
        EXPECT_EQ(Only("glVertex3f").size(), 6u) << "one good face, in the node and in its child";
        EXPECT_EQ(Only("glBindTexture").size(), 2u);
        EXPECT_EQ(Only("glBindTexture")[0].Args[1], 0) << "no texture map: 2D textures unbound";
        EXPECT_NEAR(Only("glColor4f")[0].Args[3], 0.75, 1e-7);
        EXPECT_EQ(Only("glBegin").size(), Only("glEnd").size());
    }
    vcTMatrix4 mv;
    vcGetMatrix3(mv, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(mv[size_t(r)][size_t(c)], r == c ? 1 : 0) << "the model-view matrix is back";
}

TEST_F(SceneDrawing, TheFrustumDrawsItsEdgesThenSixTranslucentFacesWithoutDepthWrites)
{
    std::array<vcTVector3, 8> corners{};
    for (int i = 0; i < 8; ++i)
        corners[size_t(i)] = vcVector3(i, 0, 0);
    TRecordingGL gl;
    DrawFrustumGL(corners);
    ASSERT_GE(Calls.size(), 3u);
    EXPECT_EQ(Calls[0].Name, "glPushAttrib");
    EXPECT_EQ(Calls[0].Args[0], double(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT));
    EXPECT_EQ(Calls[1].Name, "glDepthMask");
    EXPECT_EQ(Calls[1].Args[0], 0);
    EXPECT_EQ(Calls[2].Name, "glDisable");
    EXPECT_EQ(Calls[2].Args[0], double(GL_CULL_FACE));
    EXPECT_EQ(Calls.back().Name, "glPopAttrib");
    std::vector<double> kinds;
    for (const TCall& c : Only("glBegin"))
        kinds.push_back(c.Args[0]);
    std::vector<double> expected = {GL_LINE_LOOP, GL_LINES, GL_LINE_LOOP};
    expected.insert(expected.end(), 6, GL_QUADS);
    EXPECT_EQ(kinds, expected);
    const std::vector<TCall> quads = Only("glVertex3f");
    ASSERT_EQ(quads.size(), 24u);
    const int faces[6][4] = {{0, 1, 5, 4}, {5, 1, 2, 6}, {6, 2, 3, 7}, {0, 4, 7, 3}, {1, 0, 3, 2}, {4, 5, 6, 7}};
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(quads[size_t(f * 4 + k)].Args[0], faces[f][k]) << f << " " << k;
    EXPECT_EQ(Only("glVertex3d").size(), 16u) << "two loops of four and four edges";
}

TEST_F(SceneDrawing, EmptyMeshesStillOpenAndCloseTheirPrimitive)
{
    vcTLineMesh empty;
    TRecordingGL gl;
    RenderLineMesh3DGL(empty);
    EXPECT_EQ(Names(), (std::vector<std::string>{"glBegin", "glEnd"}));
    Calls.clear();
    auto cube = vcCreateCubeLineMesh(2);
    RenderLineMesh3DGL(*cube);
    EXPECT_EQ(Only("glVertex3d").size(), 24u) << "the cube's 12 edges";
    Calls.clear();
    DrawBoxGL(vcVector3(0, 0, 0), vcVector3(1, 2, 3));
    EXPECT_EQ(Only("glVertex3f").size(), 16u);
    Calls.clear();
    DrawRectGL(1, 2, 3, 4);
    EXPECT_EQ(Only("glVertex2i").size(), 4u);
    EXPECT_EQ(Only("glVertex2i")[2].Args, (std::vector<double>{3, 4}));
}

}  // namespace
}  // namespace vialtro
