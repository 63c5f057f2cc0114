// Generated meshes, lit on the processor, drawn through the software 3D
// pipeline (exact pixels) and through OpenGL display lists and immediate
// calls on the machine's driver (llvmpipe, a small tolerance).
#include "drawing_3d_support.h"
#include "gl_test_context.h"

#include "engine/current_state.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"

#include <memory>
#include <numbers>
#include <vector>

namespace polyra {
namespace {

using namespace testing;


// Owns its meshes. Their order in Meshes matters: the first five are the row of solids that the
// OpenGL test sends through display lists, and entry 0 is the box whose edges the software test
// draws.
struct TMeshScene {
    std::vector<std::unique_ptr<vcTTriangleMesh>> Meshes;
    std::unique_ptr<vcTLineMesh> Frame;       // a box of lines around the first row
    std::unique_ptr<vcTTriangleMesh> Outline;  // the feature edges and strips of a solid
};

// Turns and moves the mesh, then makes its normals again, since lighting and feature edges are
// worked out from the normals in the final position.
void Place(vcTTriangleMesh& M, double X, double Y, double Z, double TurnX = 0)
{
    M.Transform(vcMatrix4Multiply(vcMatrix4Translation(X, Y, Z), vcMatrix4RotationX(TurnX)));
    M.GenerateNormals();
}

void Light(vcTTriangleMesh& M)
{
    // The lights add to the colours already on the corners, so these are cleared first. A corner
    // squarely facing the directional light gathers 0.35 + 0.8 = 1.15 of its material colour.
    M.SetColorsToBlack();
    M.LightAmbient(vcColor4(1, 1, 1, 1), 0.35);
    // The vector is the direction in which the light travels: downwards and towards +z, which is
    // also the way the camera looks, so the sides turned to the viewer are the lit ones.
    M.LightDirectional(vcVector3Normalize(vcVector3(0.5, -0.7, 0.6)), vcColor4(1, 1, 1, 1), 0.8);
}

// Two rows: solids above; flat shapes and an extruded L with its feature
// edges below.
TMeshScene MakeScene()
{
    TMeshScene s;
    const auto add = [&](std::unique_ptr<vcTTriangleMesh> M, double X, double Y, double TurnX, bool Smooth) {
        if (Smooth) {
            // Both settings must be in place before Place is called, because GenerateNormals reads
            // them there. A threshold of 60 degrees rounds the curved sides and keeps right-angled
            // rims sharp.
            M->SmoothNormals = true;
            M->SmoothThreshold = std::numbers::pi / 3;
        }
        Place(*M, X, Y, 0, TurnX);
        Light(*M);
        s.Meshes.push_back(std::move(M));
    };
    // The colour is a global setting that the generators take up, so it is set before each mesh is
    // created.
    vcSetMeshColor(vcColor4(0.9, 0.3, 0.2, 1));
    add(vcCreateBoxMesh(0.7, 0.7, 0.7), -2, 1, 0.4, false);
    vcSetMeshColor(vcColor4(0.3, 0.8, 0.3, 1));
    add(vcCreateGeosphereMesh(0.45, 3, true), -1, 1, 0, true);
    vcSetMeshColor(vcColor4(0.3, 0.5, 0.95, 1));
    add(vcCreateSphereMesh(0.45, true), 0, 1, 0, true);
    vcSetMeshColor(vcColor4(0.95, 0.85, 0.3, 1));
    add(vcCreateDomeMesh(0.5, 4, 12, true), 1, 0.8, 0, true);
    vcSetMeshColor(vcColor4(0.8, 0.4, 0.9, 1));
    add(vcCreateCylinderMesh(0.8, 0.2, 0.4, 16, true, true, true), 2, 1, 0.3, true);
    // Curve mode and quality are global too and outlive this function, so they are set to 0 and
    // 0.1 again once the curved flat shapes are made.
    vcSetMeshCurveMode(1);
    vcSetMeshCurveQuality(0.01);
    vcSetMeshColor(vcColor4(0.2, 0.8, 0.8, 1));
    add(vcCreateDiscMesh(0.4), -2, -0.2, -0.3, false);
    vcSetMeshColor(vcColor4(0.9, 0.6, 0.3, 1));
    add(vcCreateRoundRectMesh(-0.4, -0.3, 0.4, 0.3, 0.12), -1, -0.2, -0.3, false);
    vcSetMeshColor(vcColor4(0.6, 0.9, 0.4, 1));
    add(vcCreateArcSegmentMesh(0.45, 0.2, std::numbers::pi - 0.2, true), 0, -0.4, -0.3, false);
    vcSetMeshColor(vcColor4(0.9, 0.9, 0.9, 1));
    auto band = vcCreateCornerBandMesh(std::numbers::pi / 4, 0.15, 0.3, 0.25);
    add(std::move(band), 1, -0.2, -0.3, false);
    vcSetMeshColor(vcColor4(1, 1, 1, 1));
    vcSetMeshCurveMode(0);
    vcSetMeshCurveQuality(0.1);

    // An L outline extruded into a solid, its folds as feature edges.
    auto l = std::make_unique<vcTTriangleMesh>();
    l->SetMaterialColor(vcColor4(0.7, 0.7, 0.75, 1));
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.6, 0.0}, {0.6, 0.2}, {0.2, 0.2}, {0.2, 0.6}, {0.0, 0.6}})
        l->AddVertex(x, y, 0);
    // The outline runs counter-clockwise with y up, the orientation that goes with -1. Its six
    // corners give four triangles, and extruding gives 4 + 4 + 6 * 2 = 20 faces.
    l->Tesselate(-1);
    l->Extrude(vcVector3(0, 0, 1), 0.3);
    l->Finalize();
    Place(*l, 1.7, -0.5, 0, -0.5);
    Light(*l);
    // The folds of the L are right angles and pass the 45 degree threshold, while the seams
    // between triangles in one plane do not. The strips are chained from this list, so the order
    // of the two calls matters.
    l->GetEdges(std::numbers::pi / 4);
    l->GetLineStrips();
    s.Outline = std::move(l);
    s.Frame = vcCreateBoxLineMesh(5.2, 1.3, 1.2);
    s.Frame->Transform(vcMatrix4Translation(0, 0.9, 0));
    return s;
}

vcTMatrix4 Camera() { return vcMatrix4LookAt(V3(-0.6, 1.6, -7.5), V3(0, 0.3, 0), V3(0, 1, 0)); }

vcTMatrix4 Lens(bool OpenGL)
{
    // The near plane at 0.5 reaches 0.15 up and down and 0.15 * 1.6 = 0.24 to each side, matching
    // the 320 x 200 picture so that shapes are not stretched.
    const double a = 320.0 / 200.0, t = 0.15;
    return vcMatrix4Frustum(-t * a, t * a, -t, t, 0.5, 50, OpenGL);
}

class TriangleMeshGolden : public TDrawing3DTest {
protected:
    void SetUp() override { Open3D(320, 200, 0xFF182028u); }
};

TEST_F(TriangleMeshGolden, GeneratedMeshesInSoftware)
{
    const TMeshScene s = MakeScene();
    vcSetPolygonCullMode(0);
    vcLoadProjectionMatrix3(Lens(false), false);
    vcLoadMatrix3(Camera());
    for (const auto& m : s.Meshes)
        m->Render1(false);
    s.Outline->Render1(false);
    // Depth is not tested for the lines, so they show on top of the solids, including edges on the
    // far side.
    vcSetDepthBufferRead(false);
    vcSetColor4(vcColor4(1, 1, 0.6, 1));
    s.Outline->RenderWireframeStrips(0.7, true);
    vcSetColor4(vcColor4(0.6, 0.7, 0.8, 1));
    s.Meshes[0]->GetEdges(std::numbers::pi / 4);
    s.Meshes[0]->RenderWireframe();
    vcSetDepthBufferRead(true);
    // The box has 12 triangles and 18 edges; the six face diagonals are flat and drop out.
    EXPECT_EQ(s.Meshes[0]->EdgeCount, 12);
    EXPECT_TRUE(MatchesGolden(*Surface, "meshes_software"));
}

TEST(TriangleMeshOpenGL, GeneratedMeshesThroughDisplayListsAndImmediateCalls)
{
    TGLContext context(320, 200);
    vcSetContext(&context);
    vcResetTransforms3();
    {
        // The inner block destroys the meshes and line meshes while the context is still current
        // and alive.
        TMeshScene s = MakeScene();
        vcGL.glClearColor(0x18 / 255.0f, 0x20 / 255.0f, 0x28 / 255.0f, 1);
        vcGL.glClearDepth(1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vcGL.glEnable(GL_DEPTH_TEST);
        vcGL.glDepthFunc(GL_LEQUAL);
        vcGL.glShadeModel(GL_SMOOTH);
        vcLoadProjectionMatrix3(Lens(true), true);
        vcLoadMatrix3(Camera());
        vcGL.glMatrixMode(GL_MODELVIEW);
        // The first row through display lists, the rest drawn directly.
        for (size_t i = 0; i < s.Meshes.size(); ++i)
            if (i < 5) {
                // Compiling, calling and releasing the list must happen in this order; the picture
                // is already drawn when the list goes.
                s.Meshes[i]->GenerateDisplayList();
                ASSERT_NE(s.Meshes[i]->OpenGLListId, 0u);
                vcGL.glCallList(s.Meshes[i]->OpenGLListId);
                s.Meshes[i]->ReleaseDisplayList();
            } else {
                s.Meshes[i]->Render(vcMeshRenderFlag(vcrfColors) | vcMeshRenderFlag(vcrfNormals));
            }
        s.Outline->Render(vcMeshRenderFlag(vcrfColors));
        vcGL.glColor4f(0.6f, 0.7f, 0.8f, 1);
        s.Frame->Render(0);
        auto edges = std::make_unique<vcTLineMesh>();
        // A line mesh takes over the feature edges that MakeScene left in Outline, which makes
        // them drawable through OpenGL as plain lines.
        edges->MergeWith(*s.Outline);
        vcGL.glColor4f(1, 1, 0.6f, 1);
        edges->Render(0);
        // The drawn picture reaches context.Surface here, so this has to come before the
        // comparison.
        context.ReadBack();
        EXPECT_TRUE(MatchesGoldenWithin(*context.Surface, "meshes_gl", 24, 0.02));
    }
    vcResetTransforms3();
    // The context is a local object, so the global state must not keep pointing to it after the
    // test.
    vcCurrentState.Context = nullptr;
}

}  // namespace
}  // namespace polyra
