// Golden images of the software 3D pipeline: a shaded terrain drawn as a 3D
// vertex stream, perspective-textured quads, clipped and culled triangles
// and stippled 3D lines.
#include "drawing_3d_support.h"
#include "scenes_3d.h"

#include "engine/matrices.h"
#include "engine/vertex_stream_3d.h"

#include <cmath>
#include <memory>
#include <vector>

namespace polyra {
namespace {

using namespace testing;

// Each scene calls Camera before it draws and ends by comparing the 160 x 120 surface with its own
// golden image.
class Golden3 : public TDrawing3DTest {
protected:
    void SetUp() override { Open3D(160, 120, 0xFF202830u); }
    // A perspective camera at Eye looking at Target.
    void Camera(const vcTVector3& Eye, const vcTVector3& Target, double Near = 0.5, double Far = 60)
    {
        vcLoadProjectionMatrix3(SceneProjection(Near, Far, false), false);
        vcLoadMatrix3(vcMatrix4LookAt(Eye, Target, V3(0, 1, 0)));
    }
};

TEST_F(Golden3, ShadedTerrainStream)
{
    vcTVertexAttribute3 pos(vcvsPos3s), colors(vcvsColor);
    // A grid of TerrainCells cells has one more point than cells on each side; the points are
    // stored once and shared through the indices.
    for (uint32_t k = 0; k < (TerrainCells + 1) * (TerrainCells + 1); ++k) {
        vcTVector3 p = TerrainPoint(k);
        pos.Pos3s(float(p.X), float(p.Y), float(p.Z));
    }
    pos.Finalize();
    std::vector<uint32_t> index = TerrainIndices();
    // Colours are not indexed, so one is written for each index entry, in index order. Writing one
    // for each grid point would pair them with the wrong corners.
    for (uint32_t k : index)
        colors.Color(TerrainColor(TerrainPoint(k).Y));
    vcTVertexStream3 stream(vcpmTriangles3);
    stream.SetPerVertex(index.data(), 4, &pos);
    stream.SetPerVertex(&colors);
    vcSetPolygonShading(true);
    vcSetPolygonCullMode(1);
    Camera(V3(-3, 9, -17), V3(1, -1, 2));
    // The count is in triangles, three indices each.
    stream.Draw(vcaeXY | vcaeZ, 0, int32_t(index.size() / 3));
    EXPECT_TRUE(MatchesGolden(*Surface, "terrain_3d"));
}

TEST_F(Golden3, PerspectiveTexturedQuads)
{
    // An 8 x 8 checkerboard with a coloured border row.
    auto texture = std::make_unique<vcTSurface>(8, 8, 32, true);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            texture->SetPixel(x, y, y == 0 ? 0xFFE04020u : ((x + y) & 1 ? 0xFFF0F0F0u : 0xFF3050A0u));
    vcSetTexture(texture.get(), 0);
    vcSetTextureShaderColorArg1(1);
    vcSetTextureShaderColorOp(2);
    // Stops here if the texture was not taken up, before a picture comparison could hide the
    // cause.
    ASSERT_TRUE(vcRasterFrame.Texturing);
    Camera(V3(0, 3, -6), V3(0, 0, 4));
    auto quad = [](double X0, double X1, double Z0, double Z1, double Repeat) {
        vcBegin3(vcpmQuads3, false);
        vcSetTexCoord3(0, 0);
        vcVertex3(X0, 0, Z0);
        vcSetTexCoord3(Repeat, 0);
        vcVertex3(X1, 0, Z0);
        vcSetTexCoord3(Repeat, Repeat);
        vcVertex3(X1, 0, Z1);
        vcSetTexCoord3(0, Repeat);
        vcVertex3(X0, 0, Z1);
        vcEnd3();
    };
    // Nearest with border colours (coordinates beyond 1 take the high border).
    vcSetColor(0xFFFFFFFFu);
    vcCurrentState.TextureBorderHiColor = 0xFF40C040u;
    // With a repeat of 1.25 the coordinate reaches 1 at four fifths of the quad, so the last fifth
    // in each direction shows the border.
    quad(-4.5, -0.25, -1, 14, 1.25);
    // Bilinear with shading: the colours modulate the texture.
    vcSetTextureMagFilter(1);
    vcSetTextureMinFilter(1);
    vcSetPolygonShading(true);
    vcBegin3(vcpmQuads3, false);
    // Each row holds x, z and the two texture coordinates; y is 0 throughout.
    const double corners[4][4] = {{0.25, -1, 0, 0}, {4.5, -1, 1, 0}, {4.5, 14, 1, 1}, {0.25, 14, 0, 1}};
    const uint32_t shades[4] = {0xFFFFFFFFu, 0xFFFFC080u, 0xFF80C0FFu, 0xFFFFFFFFu};
    for (int32_t k = 0; k < 4; ++k) {
        vcSetColor(shades[k]);
        vcSetTexCoord3(corners[k][2], corners[k][3]);
        vcVertex3(corners[k][0], 0, corners[k][1]);
    }
    vcEnd3();
    // The texture is destroyed when the test body ends, before the fixture is torn down, so it is
    // unbound first.
    vcSetTexture(nullptr, 0);
    EXPECT_TRUE(MatchesGolden(*Surface, "textured_quads_3d"));
}

TEST_F(Golden3, ClippedAndCulledTriangles)
{
    // Seen from z = -4, the near plane lies at z = -3 and the far plane at z = 8, close enough to
    // cut into the scene.
    Camera(V3(0, 0, -4), V3(0, 0, 0), 1, 12);
    vcSetPolygonCullMode(1);
    for (const auto& t : ClippedTrianglesScene()) {
        vcSetColor(t.Color);
        Triangle3(t.A, t.B, t.C);
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "clipped_triangles_3d"));
}

TEST_F(Golden3, StippledLines3D)
{
    Camera(V3(0, 4, -8), V3(0, 0, 3));
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xFF00FF00u);
    vcSetLineStyle(2);
    // Nine lines each way: x runs from -4 to 4 and z from -1 to 15, with red rising and green
    // falling along k.
    for (int32_t k = 0; k <= 8; ++k) {
        vcSetColor(vcPackARGBf(0.3 + 0.08 * k, 0.9 - 0.08 * k, 0.5, 1.0));
        vcLine3(-4 + k, 0, -1, -4 + k, 0, 16);
        vcLine3(-4, 0, -1 + 2 * k, 4, 0, -1 + 2 * k);
    }
    // The crossing line is solid, so gaps in it can come only from the depth comparison with the
    // grid.
    vcSetLineStippling(false);
    vcSetColor(0xFFFFFFFFu);
    vcLine3(-4, 0, 2, 4, 3, 8);  // crosses the grid in depth
    EXPECT_TRUE(MatchesGolden(*Surface, "stippled_lines_3d"));
}

}  // namespace
}  // namespace polyra
