// A 3D Studio model converted to triangle meshes and drawn through the
// software 3D pipeline: exact pixels.
#include "drawing_3d_support.h"
#include "writer_3ds.h"

#include "core/memory_stream.h"
#include "engine/colors.h"
#include "engine/matrices.h"
#include "engine/model_3ds.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"

#include <memory>
#include <vector>

namespace polyra {
namespace {

using namespace testing;

// Renders a lamp model, written and read back in memory, through the software 3D pipeline and
// compares the result with a stored image. The fixture opens the target surface, the test sets
// projection and view, and DrawNode walks the node tree, converting the mesh of each node and
// colouring its faces by material before rendering.
class Model3dsSoftware : public TDrawing3DTest {
protected:
    void SetUp() override { Open3D(96, 160, 0xFF202830u); }
};

// Each node converted to one triangle mesh per material group, its faces in
// the group's diffuse colour, drawn under its parents' key-frame matrices.
void DrawNode(const TNode3ds& Node, const vcTMatrix4& Parent)
{
    const vcTMatrix4 n = vcMatrix4Multiply(Parent, Node.GetKfMatrix(0));
    std::vector<std::unique_ptr<vcTTriangleMesh>> meshes;
    Node.ConvertToTriangleMeshList(meshes);
    vcPushMatrix3(1);
    // The converted vertices already carry the node's own key-frame matrix and pivot, so the mesh
    // is drawn under Parent alone; multiplying by n here would apply the key frame twice. n is for
    // the children. A node without a mesh gives an empty list, so Node.Mesh is not touched for it.
    vcMultMatrix3(Parent);
    for (size_t g = 0; g < meshes.size(); ++g) {
        const TColor3ds& c = Node.Mesh->Materials[g]->Material->Diffuse;
        vcTTriangleMesh& mesh = *meshes[g];
        for (int32_t f = 0; f < mesh.FaceCount; ++f)
            for (vcTColor4& corner : mesh.Faces[size_t(f)].Colors)
                corner = vcColor4(c.R, c.G, c.B, 1);
        mesh.Render1(false);
    }
    vcPopMatrix3(1);
    for (const TNode3ds* child : Node.Children)
        DrawNode(*child, n);
}

TEST_F(Model3dsSoftware, TheLampDrawsFromItsTriangleMeshes)
{
    TModelSpec3ds spec = LampModel3ds();
    spec.Materials[1].Diffuse[0] = 250;
    spec.Materials[1].Diffuse[1] = 200;
    spec.Materials[1].Diffuse[2] = 60;
    const std::vector<uint8_t> bytes = WriteModel3ds(spec);
    vialtro::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    stream.SetPosition(0);
    vcTTextureManager manager;
    TFile3ds file(stream, "lamp.3ds");
    file.TextureManager = &manager;
    file.LoadTextureCallBack = [](const std::string&) { return std::make_unique<vcTSurface>(1, 1, 32, true); };
    file.Read();
    ASSERT_EQ(file.ObjectCount, 1);
    vcSetPolygonCullMode(0);
    // The aspect matches the 96 x 160 target: a is 0.6, so the near plane spans 0.24 by 0.4 and
    // pixels stay square.
    const double a = 96.0 / 160.0, t = 0.2;
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, 0.5, 50, false), false);
    vcLoadMatrix3(vcMatrix4LookAt(V3(2.5, 4.2, -5.5), V3(0, 2.4, -0.2), V3(0, 1, 0)));
    DrawNode(*file.Objects[0], vcMatrix4Identity());
    EXPECT_TRUE(MatchesGolden(*Surface, "lamp_3ds_software"));
}

}  // namespace
}  // namespace polyra
