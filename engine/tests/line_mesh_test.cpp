#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_welding.h"
#include "engine/vectors.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace polyra;

TEST(LineMesh, NegativeIndicesCountFromTheEnd)
{
    vcTLineMesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(2, 0, 0);
    m.AddLine(-2, -1);
    ASSERT_EQ(m.LineCount, 1);
    EXPECT_EQ(m.Lines[0].V[0], 1);
    EXPECT_EQ(m.Lines[0].V[1], 2);
    m.AddLine({0});  // a strip of one index adds nothing
    m.AddLine({0, 1, 2});
    EXPECT_EQ(m.LineCount, 3);
}

TEST(LineMesh, OutOfRangeIndexIsRefusedNotStored)
{
    polyra::testing::TDebugCapture debug;
    vcTLineMesh m;
    m.AddVertex(0, 0, 0);
    m.AddLine(0, 1);
    m.AddLine(-3, 0);
    EXPECT_EQ(m.LineCount, 0);
    EXPECT_TRUE(debug.Saw("Line mesh: vertex index out of range"));
}

TEST(LineMesh, ArraysGrowByTheStepRule)
{
    EXPECT_EQ(vcMeshGrowLength(0), 1);
    EXPECT_EQ(vcMeshGrowLength(3), 4);
    EXPECT_EQ(vcMeshGrowLength(4), 8);
    EXPECT_EQ(vcMeshGrowLength(16), 32);
    EXPECT_EQ(vcMeshGrowLength(256), 512);
    vcTLineMesh m;
    for (int i = 0; i < 5; ++i)
        m.AddVertex(i, 0, 0);
    EXPECT_EQ(m.Vertices.size(), 8u);
    m.Finalize();
    EXPECT_EQ(m.Vertices.size(), 5u);
}

TEST(LineMesh, CoincidentVerticesWeldToOne)
{
    vcTLineMesh m;
    m.AddVertex(1, 1, 1);
    m.AddVertex(1 + 5e-9, 1, 1 - 5e-9);
    m.AddVertex(1, 1 + 1e-8, 1);
    m.AddLine(0, 1);
    m.AddLine(1, 2);
    m.RemoveDuplicates();
    ASSERT_EQ(m.VertexCount, 1);
    for (int i = 0; i < m.LineCount; ++i)
        EXPECT_TRUE(m.Lines[size_t(i)].V[0] == 0 && m.Lines[size_t(i)].V[1] == 0);
}

// The plain pairwise pass the hashed one must agree with.
std::vector<int32_t> PlainRepresentatives(const std::vector<vcTVector3>& V, double Tol)
{
    std::vector<int32_t> r(V.size());
    for (size_t i = 0; i < V.size(); ++i)
        r[i] = int32_t(i);
    for (size_t i = 0; i + 1 < V.size(); ++i)
        if (r[i] == int32_t(i))
            for (size_t j = i + 1; j < V.size(); ++j)
                if (vcVector3Same(V[i], V[j], Tol))
                    r[j] = int32_t(i);
    return r;
}

TEST(LineMesh, HashedWeldingGivesThePairwiseRepresentatives)
{
    // Chains of points 0.6e-8 apart: each is within the tolerance of its
    // neighbours but not of the one after, so the order of the walk matters.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 40);
    std::vector<vcTVector3> v;
    for (int i = 0; i < 3000; ++i) {
        const int k = pick(rng);
        v.push_back(vcVector3(k * 0.6e-8, (k % 3) * 0.7e-8, 1e3 + (k % 5) * 1e-9));
    }
    v.push_back(vcVector3(std::nan(""), 0, 0));
    v.push_back(vcVector3(std::nan(""), 0, 0));
    EXPECT_EQ(vcWeldRepresentatives(v.data(), int32_t(v.size()), 1e-8), PlainRepresentatives(v, 1e-8));
    // Points on both sides of cell borders in every axis (the cells are some
    // multiple of the tolerance wide: try many spacings), and far from 0.
    std::uniform_real_distribution<double> jitter(-1.2e-8, 1.2e-8);
    for (const double spacing : {2e-8, 6.4e-7, 1.28e-6, 1e-3}) {
        for (const double origin : {0.0, -5e3, 1e6}) {
            std::vector<vcTVector3> w;
            for (int i = 0; i < 1500; ++i) {
                const int k = pick(rng) % 4;
                w.push_back(vcVector3(origin + k * spacing + jitter(rng), origin - k * spacing + jitter(rng),
                                      k * spacing + jitter(rng)));
            }
            EXPECT_EQ(vcWeldRepresentatives(w.data(), int32_t(w.size()), 1e-8), PlainRepresentatives(w, 1e-8))
                << spacing << " " << origin;
        }
    }
}

TEST(LineMesh, BoundingBoxOfEmptyMeshIsZeroAndKeepsSize)
{
    vcTLineMesh m;
    m.AddVertex(1, 2, 3);
    m.AddVertex(-1, 5, 3);
    m.CalculateBoundingBox();
    EXPECT_EQ(m.Size.X, 2);
    EXPECT_EQ(m.Size.Y, 3);
    m.Clear();
    m.Size = vcVector3(7, 7, 7);
    m.CalculateBoundingBox();
    EXPECT_EQ(m.BoundingBox.P1.X, 0);
    EXPECT_EQ(m.BoundingBox.P2.Z, 0);
    EXPECT_EQ(m.Size.X, 7);
}

TEST(LineMesh, MaterialColourAndMonochrome)
{
    vcTLineMesh m;
    m.SetMaterialColor(vcColor4(1, 0, 0, 1));
    EXPECT_TRUE(m.Monochrome);  // no lines yet
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddLine(0, 1);
    m.SetMaterialColor(vcColor4(1, 0, 0, 1));
    EXPECT_TRUE(m.Monochrome);
    m.SetMaterialColor(vcColor4(0, 1, 0, 1));
    EXPECT_FALSE(m.Monochrome);
}

TEST(LineMesh, Lighting)
{
    vcTLineMesh m;
    m.SetMaterialColor(vcColor4(0.5, 0.25, 1, 0.5));
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddLine(0, 1);
    m.LightDirectional(vcVector3(0, 0, -1), vcColor4(1, 1, 1, 1), 1);  // zero normals: no light
    EXPECT_FALSE(m.Monochrome);
    EXPECT_EQ(m.Lines[0].Colors[0].R, 0.5);
    m.SetColorsToBlack();
    EXPECT_TRUE(m.Monochrome);
    m.LightAmbient(vcColor4(1, 1, 1, 1), 1);
    for (const vcTColor4& c : m.Lines[0].Colors) {
        EXPECT_EQ(c.R, 0.5);
        EXPECT_EQ(c.G, 0.25);
        EXPECT_EQ(c.B, 1);
        EXPECT_EQ(c.A, 1);  // 1 + 0.5 clamped
    }
    m.SetColorsToBlack();
    m.Lines[0].Normals[0] = vcVector3(0, 0, 1);
    m.LightPoint(vcVector3(0, 0, 2), 4, vcColor4(1, 1, 1, 1), 1);  // k = 4 / 4 * 1 at end 0
    EXPECT_EQ(m.Lines[0].Colors[0].R, 0.5);
    EXPECT_EQ(m.Lines[0].Colors[1].R, 0);
}

TEST(LineMesh, MergeTransformsAndOffsetsIndices)
{
    vcTLineMesh a, b;
    a.AddVertex(0, 0, 0);
    b.SetMaterialColor(vcColor4(0, 0, 1, 1));
    b.AddVertex(1, 0, 0);
    b.AddVertex(2, 0, 0);
    b.AddLine(0, 1);
    a.MergeWith(b, vcMatrix4Scaling(2, 2, 2));
    ASSERT_EQ(a.VertexCount, 3);
    EXPECT_EQ(a.Vertices[2].X, 4);
    ASSERT_EQ(a.LineCount, 1);
    EXPECT_EQ(a.Lines[0].V[0], 1);
    EXPECT_EQ(a.Lines[0].V[1], 2);
    EXPECT_EQ(a.Lines[0].Colors[1].B, 1);
    EXPECT_FALSE(a.Monochrome);
}
