// A 3D Studio model drawn from its triangle lists through the software 3D
// pipeline: exact pixels.
#include "drawing_3d_support.h"
#include "writer_3ds.h"

#include "document/memory_stream.h"
#include "engine/colors.h"
#include "engine/matrices.h"
#include "engine/model_3ds.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"

namespace polyra {
namespace {

using namespace testing;

class Model3dsSoftware : public TDrawing3DTest {
protected:
    void SetUp() override { Open3D(96, 160, 0xFF202830u); }
};

// Each node's triangles under its parents' key-frame matrices, every
// material group in its diffuse colour.
void DrawNode(const TNode3ds& Node, const vcTMatrix4& Parent)
{
    const vcTMatrix4 n = vcMatrix4Multiply(Parent, Node.GetKfMatrix(0));
    if (Node.Mesh)
        for (const TTriangleData3ds& group : Node.TriangleDataByMaterial()) {
            const TColor3ds& c = group.Material->Diffuse;
            vcSetColor4f(c.R, c.G, c.B, 1);
            vcBegin3(vcpmTriangles3, false);
            for (const auto& f : group.Faces)
                for (int32_t v : f)
                    vcVertex3v(vcMatrix4TransformPoint(Parent, group.Vertices[size_t(v)]));
            vcEnd3();
        }
    for (const TNode3ds* child : Node.Children)
        DrawNode(*child, n);
}

TEST_F(Model3dsSoftware, TheLampDrawsFromItsTriangleLists)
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
    const double a = 96.0 / 160.0, t = 0.2;
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, 0.5, 50, false), false);
    vcLoadMatrix3(vcMatrix4LookAt(V3(2.5, 4.2, -5.5), V3(0, 2.4, -0.2), V3(0, 1, 0)));
    DrawNode(*file.Objects[0], vcMatrix4Identity());
    EXPECT_TRUE(MatchesGolden(*Surface, "lamp_3ds_software"));
}

}  // namespace
}  // namespace polyra
