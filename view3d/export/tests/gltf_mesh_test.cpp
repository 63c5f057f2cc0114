// The glTF mesh buffer: which corners merge into one vertex, what the
// index lists and bounds hold, and what a bad material slot leaves.
#include "view3d/export/gltf_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcTVector2;
using polyra::vcTVector3;
using polyra::vcTVector4;

vcTVector3 V3(double x, double y, double z) { return vcTVector3{{{x, y, z}}}; }

struct Corner {
    vcTVector3 P, N{{{0, 1, 0}}};
    vcTVector2 T{{{0.5, 0.25}}};
    vcTVector3 C{{{1, 1, 1}}};
    vcTVector4 W{{{1, 0, 0, 0}}};
};

void Add(TMeshData& M, int32_t Slot, const Corner& a, const Corner& b, const Corner& c, float TexIdx = 0)
{
    M.AddTriangle(Slot, a.P, b.P, c.P, a.N, b.N, c.N, a.T, b.T, c.T, a.C, b.C, c.C, a.W, b.W, c.W, TexIdx);
}

TEST(GltfMesh, AMaterialOutsideTheSlotsAddsNothing)
{
    TMeshData M;
    const Corner a{V3(0, 0, 0)}, b{V3(1, 0, 0)}, c{V3(0, 0, 1)};
    Add(M, 6, a, b, c);
    Add(M, -1, a, b, c);
    EXPECT_EQ(M.VertexCount(), 0);
    EXPECT_FALSE(M.HasBounds());
    for (int32_t s = -1; s <= 6; ++s)
        EXPECT_TRUE(M.GetIndices(s).empty());
}

TEST(GltfMesh, ASharedEdgeGivesFourVerticesAndSixIndices)
{
    TMeshData M;
    const Corner a{V3(0, 0, 0)}, b{V3(1, 0, 0)}, c{V3(1, 0, 1)}, d{V3(0, 0, 1)};
    Add(M, 2, a, b, c);
    Add(M, 2, a, c, d);
    EXPECT_EQ(M.VertexCount(), 4);
    EXPECT_EQ(M.GetIndices(2), (TUInt32Array{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(M.Positions().size(), 12u);
    EXPECT_EQ(M.Normals().size(), 12u);
    EXPECT_EQ(M.TexCoords().size(), 8u);
    EXPECT_EQ(M.Colors().size(), 12u);
    EXPECT_EQ(M.TexWeights().size(), 16u);
    // A degenerate triangle of one corner is one vertex.
    TMeshData D;
    Add(D, 0, a, a, a);
    EXPECT_EQ(D.VertexCount(), 1);
    EXPECT_EQ(D.GetIndices(0), (TUInt32Array{0, 0, 0}));
}

TEST(GltfMesh, CornersMergeToSixDecimalsButNotAcrossTextureIndices)
{
    TMeshData M;
    Corner a{V3(10.1234561, 0, 0)}, a7{V3(10.1234562, 0, 0)}, b{V3(1, 0, 0)}, c{V3(0, 0, 1)};
    a7.W.W = 1e-8;
    Add(M, 0, a, b, c);
    Add(M, 1, a7, b, c);
    EXPECT_EQ(M.VertexCount(), 3);
    EXPECT_EQ(M.Positions()[0], float(10.1234561));
    Add(M, 1, a, b, c, 1.0f);
    EXPECT_EQ(M.VertexCount(), 6);
    // A sixth-decimal difference in any attribute keeps corners apart.
    Corner n = a;
    n.N.Z = 0.000001;
    Add(M, 1, n, b, c, 1.0f);
    EXPECT_EQ(M.VertexCount(), 7);
}

TEST(GltfMesh, TheKeyIsThePrintfTextOfTheValues)
{
    const vcTVector3 P = V3(0.0000005, -12345678.25, 1e15 + 0.5);
    const vcTVector3 N = V3(-0.0000004, 2.5e-7, 1);
    const vcTVector2 T{{{0.125, -3}}};
    const vcTVector3 C = V3(1, 0.5, 0);
    const vcTVector4 W{{{0.1, 0.2, 0.3, 0.4}}};
    for (float idx : {0.0f, 2.0f, 2.5f, 3.5f, -1.0f}) {
        char buf[1024];
        std::snprintf(buf, sizeof buf, "%.6f,%.6f,%.6f|%.6f,%.6f,%.6f|%.6f,%.6f|%.6f,%.6f,%.6f|%.6f,%.6f,%.6f,%.6f|%.0f",
                      P.X, P.Y, P.Z, N.X, N.Y, N.Z, T.X, T.Y, C.X, C.Y, C.Z, W.X, W.Y, W.Z, W.W, double(idx));
        EXPECT_EQ(TMeshData::VertexKey(P, N, T, C, W, idx), buf);
    }
    // Huge and not-a-number values make a key without overrunning.
    const std::string huge = TMeshData::VertexKey(V3(1e308, -1e308, std::nan("")), N, T, C, W, 1e38f);
    EXPECT_GT(huge.size(), 600u);
}

TEST(GltfMesh, BoundsFollowThePositionsAndRestartAfterClear)
{
    TMeshData M;
    const Corner a{V3(-1, 5, 2)}, b{V3(3, -2, 7)}, c{V3(0, 9, -4)};
    Add(M, 0, a, b, c);
    EXPECT_TRUE(M.HasBounds());
    EXPECT_EQ(M.MinPos().X, -1);
    EXPECT_EQ(M.MinPos().Y, -2);
    EXPECT_EQ(M.MinPos().Z, -4);
    EXPECT_EQ(M.MaxPos().X, 3);
    EXPECT_EQ(M.MaxPos().Y, 9);
    EXPECT_EQ(M.MaxPos().Z, 7);
    M.Clear();
    EXPECT_FALSE(M.HasBounds());
    EXPECT_EQ(M.VertexCount(), 0);
    const Corner d{V3(100, 200, 300)};
    Add(M, 5, d, d, d);
    EXPECT_EQ(M.MinPos().X, 100);
    EXPECT_EQ(M.MaxPos().Z, 300);
    EXPECT_EQ(M.GetIndices(5), (TUInt32Array{0, 0, 0}));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// Corners merge exactly when their keys' texts agree, whichever way the
// merge reckons: values at and beside the halves of a millionth (where a
// rounded product and the printed text part), negative values shown as
// zero, values past the integers of a double, huge and not-finite ones,
// and texture indices at halves.
TEST(GltfMesh, CornersMergeExactlyWhenTheirTextsAgree)
{
    std::vector<double> values = {0.0, -0.0, 4e-7, -4e-7, 5e-7, -5e-7, 0.0078125, -0.0078125, 1.0000005,
                                  2.5e-6, 9e12, -9e12, 8.999999999999e12, 9.2e12, 1e13, 1e15 + 0.5, 4503599627.3705,
                                  1e308, -1e308, INFINITY, -INFINITY, std::nan("")};
    // Near halves of a millionth, a few units in the last place apart.
    for (double base : {0.0000005, 0.0078125, 0.1234565, 1024.0000005, 123456.7890125, 8999999.9999995}) {
        double up = base, down = base;
        for (int k = 0; k < 4; ++k) {
            values.push_back(up);
            values.push_back(-down);
            up = std::nextafter(up, INFINITY);
            down = std::nextafter(down, 0.0);
        }
    }
    // Ordinary coordinates and sixth decimals, some a step apart.
    uint64_t s = 12345;
    for (int k = 0; k < 400; ++k) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        const double v = double(int64_t(s >> 20) % 200000000) / 1e6 - 100;
        values.push_back(v);
        values.push_back(std::nextafter(v, INFINITY));
        values.push_back(v + 1e-7);
    }
    const vcTVector3 N = V3(0, 1, 0), C = V3(1, 1, 1);
    const vcTVector2 T{{{0.5, 0.25}}};
    const vcTVector4 W{{{1, 0, 0, 0}}};
    for (int axis = 0; axis < 3; ++axis) {
        TMeshData m;
        std::vector<std::string> texts;
        std::vector<uint32_t> want;
        const auto corner = [&](double v, float idx) {
            vcTVector3 p = V3(1, 2, 3);
            p.Coords[axis] = v;
            m.AddTriangle(0, p, p, p, N, N, N, T, T, T, C, C, C, W, W, W, idx);
            const std::string key = TMeshData::VertexKey(p, N, T, C, W, idx);
            const auto it = std::find(texts.begin(), texts.end(), key);
            want.push_back(uint32_t(it - texts.begin()));
            if (it == texts.end())
                texts.push_back(key);
        };
        for (double v : values)
            corner(v, 0);
        for (float idx : {0.5f, 1.5f, 2.5f, -0.25f, 1e20f})
            corner(1, idx);
        for (double v : values)
            corner(v, 0);
        ASSERT_EQ(m.VertexCount(), int32_t(texts.size())) << "axis " << axis;
        const TUInt32Array& got = m.GetIndices(0);
        for (size_t k = 0; k < want.size(); ++k)
            ASSERT_EQ(got[3 * k], want[k]) << "corner " << k << " axis " << axis;
    }
}

}  // namespace
}  // namespace vialtro
