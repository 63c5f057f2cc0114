// A 3D Studio model drawn through its display lists on a real OpenGL context
// (Mesa's llvmpipe through EGL where the tests run).
#include "gl_test_context.h"
#include "scenes_3d.h"
#include "writer_3ds.h"

#include "core/memory_stream.h"
#include "engine/current_state.h"
#include "engine/matrices.h"
#include "engine/model_3ds.h"
#include "engine/texture_manager.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"

#include <memory>

namespace polyra {
namespace {

using namespace testing;

// OpenGL takes the matrix column by column.
void MultMatrix(const vcTMatrix4& M)
{
    double m[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c * 4 + r] = M[size_t(r)][size_t(c)];
    vcGL.glMultMatrixd(m);
}

// As the 3D view draws a node: its key-frame matrix, then the mesh moved by
// minus the pivot; the children under the key-frame matrix alone.
void DrawNode(const TNode3ds& Node)
{
    vcGL.glPushMatrix();
    MultMatrix(Node.GetKfMatrix(0));
    if (Node.Mesh) {
        vcGL.glPushMatrix();
        vcGL.glTranslated(-Node.Pivot.X, -Node.Pivot.Y, -Node.Pivot.Z);
        vcGL.glCallList(Node.Mesh->OpenGLListId);
        vcGL.glPopMatrix();
    }
    for (const TNode3ds* child : Node.Children)
        DrawNode(*child);
    vcGL.glPopMatrix();
}

// A 4 x 4 texture: yellow and orange checks; the opacity map a grey ramp.
std::unique_ptr<vcTSurface> LampTexture(const std::string& Name)
{
    auto s = std::make_unique<vcTSurface>(4, 4, 32, true);
    for (int32_t y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y));
        for (int32_t x = 0; x < 4; ++x)
            row[x] = Name.find("mask") != std::string::npos ? 0xFF000000u | (0x404040u * uint32_t(x + 1))
                     : (x + y) % 2                          ? 0xFFFFE040u
                                                            : 0xFFFF8020u;
    }
    return s;
}

TEST(Model3dsOpenGL, TheLampDrawsThroughItsDisplayLists)
{
    TGLContext context(96, 160);
    vcSetContext(&context);
    vcResetTransforms3();
    const std::vector<uint8_t> bytes = WriteModel3ds(LampModel3ds());
    vialtro::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    stream.SetPosition(0);
    {
        TFile3ds file(stream, "lamp.3ds");
        file.ReqWelding = true;
        file.LoadTextureCallBack = LampTexture;
        file.Read();
        ASSERT_EQ(file.ObjectCount, 1);
        TNode3ds& lamp = *file.Objects[0];
        lamp.CalculateBoundingVolumes(0, vcMatrix4Identity());
        lamp.Light(vcTColor3{1, 1, 1}, 1);
        lamp.Light(vcVector3Normalize(vcTVector3{{{-0.6, -0.5, 0.6}}}), vcTColor3{1, 1, 1}, 0.6, vcMatrix4Identity(),
                   0);
        lamp.GenerateDisplayList();
        EXPECT_TRUE(lamp.Children[0]->Mesh->Compiled);

        vcGL.glClearColor(0x20 / 255.0f, 0x28 / 255.0f, 0x30 / 255.0f, 1);
        vcGL.glClearDepth(1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glEnable(GL_DEPTH_TEST);
        vcGL.glDepthFunc(GL_LEQUAL);
        vcGL.glEnable(GL_TEXTURE_2D);
        vcGL.glShadeModel(GL_SMOOTH);
        const double a = 96.0 / 160.0, t = 0.2;
        vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, 0.5, 50, true), true);
        vcLoadMatrix3(vcMatrix4LookAt(vcTVector3{{{2.5, 4.2, -5.5}}}, vcTVector3{{{0, 2.4, -0.2}}},
                                      vcTVector3{{{0, 1, 0}}}));
        vcGL.glMatrixMode(GL_MODELVIEW);
        DrawNode(lamp);
        context.ReadBack();
        lamp.ReleaseDisplayList();
        EXPECT_TRUE(MatchesGoldenWithin(*context.Surface, "lamp_3ds_gl", 24, 0.02));
    }
    vcResetTransforms3();
    vcCurrentState.Context = nullptr;
}

}  // namespace
}  // namespace polyra
