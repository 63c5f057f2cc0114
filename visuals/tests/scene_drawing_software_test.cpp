// The overlay and mesh helpers through the engine's software 3D pipeline,
// with identity matrices: clip space is model space.
#include "visuals/scene_drawing.h"

#include "drawing_3d_support.h"

#include "engine/current_state.h"
#include "engine/line_mesh.h"
#include "engine/triangle_mesh.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;
using polyra::testing::V3;

class SceneDrawingSoftware : public polyra::testing::TDrawing3DTest {};

TEST_F(SceneDrawingSoftware, TheFrustumsFacesWriteNoDepthAndTheStateComesBack)
{
    // A box-shaped frustum round the centre, near at depth 0.3, far at 0.6.
    std::array<vcTVector3, 8> c = {V3(-0.5, -0.5, 0.3), V3(0.5, -0.5, 0.3), V3(0.5, 0.5, 0.3), V3(-0.5, 0.5, 0.3),
                                   V3(-0.5, -0.5, 0.6), V3(0.5, -0.5, 0.6), V3(0.5, 0.5, 0.6), V3(-0.5, 0.5, 0.6)};
    vcSetColor(0xFF102030u);
    const uint32_t before = Depth(32, 24);
    DrawFrustumSoftware(c);
    EXPECT_EQ(Depth(32, 24), before) << "the translucent faces leave the depth buffer alone";
    EXPECT_EQ(Pixel(32, 24) & 0x00FFFFFFu, 0x0000FF00u) << "green inside";
    EXPECT_TRUE(vcCurrentState.DepthBufferWrite);
    EXPECT_EQ(vcCurrentState.Color, 0xFF102030u);
}

TEST_F(SceneDrawingSoftware, MeshesGoThroughTheSharedVertexArray)
{
    vcTTriangleMesh triangle;
    triangle.AddVertex(-1, -1, 0.5);
    triangle.AddVertex(1, -1, 0.5);
    triangle.AddVertex(-1, 1, 0.5);
    triangle.AddFace(0, 2, 1, 0);
    triangle.AddFace(0, 1, 2, 0);
    vcSetColor(0xFFFF0000u);
    RenderTriangleMeshSoftware(triangle);
    EXPECT_EQ(Pixel(10, 38), 0xFFFF0000u);
    EXPECT_EQ(Pixel(60, 4), 0u) << "beyond the diagonal";

    vcTLineMesh line;
    line.AddVertex(-0.9, 0.5, 0.1);
    line.AddVertex(0.9, 0.5, 0.1);
    line.AddLine(0, 1);
    vcSetColor(0xFF00FF00u);
    RenderLineMeshSoftware(line);
    EXPECT_GT(Pixel(48, 12) >> 8 & 255, 0x80u);
    EXPECT_EQ(Pixel(48, 12) >> 16 & 255, 0u);

    const int32_t drawn = CountOther(0);
    RenderLineMeshSoftware(vcTLineMesh());
    RenderTriangleMeshSoftware(vcTTriangleMesh());
    EXPECT_EQ(CountOther(0), drawn) << "empty meshes draw nothing";
}

}  // namespace
}  // namespace vialtro
