/*
 * Checks line meshes from index handling and array growth through welding, bounds and colours to
 * lighting and merging. Welding gets the most attention: vcWeldRepresentatives must give exactly
 * the result of a plain pairwise pass, over random chains and extreme coordinates, within a
 * bounded number of comparisons and cell visits. Line and triangle meshes are then built from the
 * same points to show that RemoveDuplicates keeps one vertex for each representative.
 */
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_welding.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace polyra;

TEST(LineMesh, NegativeIndicesCountFromTheEnd)
{
    vcTLineMesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(2, 0, 0);
    // A negative index has the vertex count added: with three vertices, -2 becomes 1 and -1
    // becomes 2.
    m.AddLine(-2, -1);
    ASSERT_EQ(m.LineCount, 1);
    EXPECT_EQ(m.Lines[0].V[0], 1);
    EXPECT_EQ(m.Lines[0].V[1], 2);
    m.AddLine({0});  // a strip of one index adds nothing
    m.AddLine({0, 1, 2});
    // One line from before, none from the single index, and two from the strip of three.
    EXPECT_EQ(m.LineCount, 3);
}

TEST(LineMesh, OutOfRangeIndexIsRefusedNotStored)
{
    polyra::testing::TDebugCapture debug;
    vcTLineMesh m;
    m.AddVertex(0, 0, 0);
    // With one vertex, 1 is past the end, and -3 + 1 = -2 is still negative.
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
    // The array's size is its capacity, not the number of vertices: the fifth vertex makes 4 grow
    // to 8. Code that walks the vertices must stop at VertexCount unless Finalize has trimmed the
    // array.
    EXPECT_EQ(m.Vertices.size(), 8u);
    m.Finalize();
    EXPECT_EQ(m.Vertices.size(), 5u);
}

TEST(LineMesh, CoincidentVerticesWeldToOne)
{
    vcTLineMesh m;
    m.AddVertex(1, 1, 1);
    m.AddVertex(1 + 5e-9, 1, 1 - 5e-9);
    // As a double, 1 + 1e-8 lies slightly less than 1e-8 above 1, so this vertex is still within
    // 1e-8 of the first.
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
    // An entry equal to its own index marks a representative, and every point starts as one.
    std::vector<int32_t> r(V.size());
    for (size_t i = 0; i < V.size(); ++i)
        r[i] = int32_t(i);
    // Points already absorbed are passed over, so they never pull in others. A later
    // representative overwrites an earlier one: for 0, 1.2e-8 and 0.6e-8 on a line with tolerance
    // 1e-8, the third point matches both and ends with index 1. Writing i + 1 < size instead of i
    // < size - 1 keeps an empty list from wrapping around.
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
    // All three coordinates follow from k, so the 3000 points share at most 41 places and most are
    // exact repeats.
    for (int i = 0; i < 3000; ++i) {
        const int k = pick(rng);
        v.push_back(vcVector3(k * 0.6e-8, (k % 3) * 0.7e-8, 1e3 + (k % 5) * 1e-9));
    }
    // Two NaN points, because a NaN compares unequal even to itself and has no place in any cell;
    // the result must still match the pairwise pass.
    v.push_back(vcVector3(std::nan(""), 0, 0));
    v.push_back(vcVector3(std::nan(""), 0, 0));
    EXPECT_EQ(vcWeldRepresentatives(v.data(), int32_t(v.size()), 1e-8), PlainRepresentatives(v, 1e-8));
    // Points on both sides of cell borders in every axis (the cells are some
    // multiple of the tolerance wide: try many spacings), and far from 0.
    std::uniform_real_distribution<double> jitter(-1.2e-8, 1.2e-8);
    // Jitter of up to 1.2e-8 either way puts two points of one place up to 2.4e-8 apart along an
    // axis, so some pairs fall within the tolerance and others outside it.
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

// Each vertex given twice, the second time moved by less than the tolerance,
// in the order a mesh given face by face has them.
std::vector<vcTVector3> GivenTwice(const std::vector<vcTVector3>& Points, double Offset)
{
    std::vector<vcTVector3> v;
    for (const vcTVector3& p : Points) {
        // A point and its copy sit at entries 2i and 2i + 1. Where the doubles are coarser than
        // Offset the copy is identical: 1e15 + 2e-9 is again 1e15.
        v.push_back(p);
        v.push_back(vcVector3(p.X + Offset, p.Y - Offset, p.Z));
    }
    return v;
}

std::vector<vcTVector3> Circle(double CX, double CY, double R, int N)
{
    std::vector<vcTVector3> v;
    for (int k = 0; k < N; ++k)
        v.push_back(vcVector3(CX + R * std::cos(k * 6.283185307179586 / N), CY + R * std::sin(k * 6.283185307179586 / N), 0));
    return v;
}

TEST(LineMesh, WeldingOfAHugeOrDegenerateExtentNeitherCrowdsCellsNorMissesNeighbours)
{
    // One vertex far out used to widen every cell to 2^-40 of the extent, so
    // that all the others shared a cell and each was compared with all the
    // representatives before it. Now each mesh gives the pairwise
    // representatives while comparing a few pairs a vertex at most.
    const double big = std::numeric_limits<double>::max(), nan = std::nan("");
    // Doubles near 1e15 are 0.125 apart, so neighbours in j differ by the smallest step that Y can
    // take.
    std::vector<vcTVector3> lattice;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            for (int k = 0; k < 4; ++k)
                lattice.push_back(vcVector3(1e15 + i, -1e15 - j * 0.125, 4e9 + k * 3e-6));
    std::vector<vcTVector3> relative;  // 1e-12 of 1e10 is 0.01: chains of points 0.006 apart
    for (int k = 0; k < 600; ++k)
        relative.push_back(vcVector3(1e10 + (k % 200) * 0.006, 5 + (k / 200) * 1e-12, -3e200 + k * 1e189));
    // 4.9e-324 is the smallest positive double, and 0.0 equals -0.0 although their bits differ, so
    // a hash of the raw bits would separate equal points.
    std::vector<vcTVector3> tiny;
    for (int k = 0; k < 400; ++k)
        tiny.push_back(vcVector3((k - 200) * 1e-310, k % 2 ? -0.0 : 0.0, (k % 7) * 4.9e-324));
    // The extent from -big to big overflows to infinity, so a cell size cannot simply be derived
    // from it.
    std::vector<vcTVector3> extremes = {vcVector3(big, -big, 0), vcVector3(-big, big, 1), vcVector3(big, big, big),
                                        vcVector3(std::nextafter(big, 0.0), -big, 0), vcVector3(1e308, 1e-308, -1e308)};
    // At Y = -8.9e204 adding the sine changes nothing: points k and 1000 - k of the far circle
    // then differ only by the rounding of their cosines.
    std::vector<vcTVector3> rect = Circle(0, 0, 1, 1000), far = Circle(1, -8.9e204, 1, 1000);
    rect.insert(rect.end(), far.begin(), far.end());
    std::vector<vcTVector3> mixed = Circle(0, 0, 1e-4, 800);
    mixed.push_back(vcVector3(nan, 0, 0));
    mixed.push_back(vcVector3(std::numeric_limits<double>::infinity(), 0, 0));
    mixed.push_back(vcVector3(0, -std::numeric_limits<double>::infinity(), 0));
    mixed.push_back(vcVector3(1e300, 0, 0));
    // Vertices on a round grid must not all lie on cell borders, each then
    // looking into the cells beside it.
    std::vector<vcTVector3> grid;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            grid.push_back(vcVector3(400000 + i * 0.5, 4400000 + j * 0.5, 120 + (i + j) % 5 * 0.25));
    std::vector<vcTVector3> same(2000, vcVector3(-2.5, 1e200, 7));
    std::vector<vcTVector3> line;  // collinear, far along one axis only
    for (int k = 0; k < 1500; ++k)
        line.push_back(vcVector3(0, 0, k * 1e290));
    // Closer than the tolerance to the first point of the line, so the two must be found as
    // neighbours despite the extent of about 1.5e293.
    line.push_back(vcVector3(0, 0, 1e-9));
    struct TRow {
        const char* Name;
        std::vector<vcTVector3> Vertices;
        double Tolerance;
        // Both limits are averages, multiplied by the number of vertices before the check. The
        // terrain grid has 2 * 1600 = 3200 vertices, so 1.1 allows 3520 cell visits.
        int MaxComparisonsPerVertex;
        double MaxCellsPerVertex;
    };
    const TRow rows[] = {
        {"a rounded rectangle 1 by 8.9e204", GivenTwice(rect, 3e-9), 1e-8, 2, 8},
        {"a lattice about 1e15, wider apart than its doubles", GivenTwice(lattice, 2e-9), 1e-8, 2, 8},
        {"a terrain grid of 0.5 about 4e6", GivenTwice(grid, 0), 1e-8, 2, 1.1},
        {"the relative tolerance about 1e10", GivenTwice(relative, 1e-13), 0, 3, 8},
        {"subnormal coordinates and signed zeros", GivenTwice(tiny, 4.9e-324), 1e-8, 3, 8},
        {"the largest doubles", GivenTwice(extremes, 0), 1e-8, 2, 8},
        {"not finite beside a small circle", GivenTwice(mixed, 1e-9), 1e-8, 3, 8},
        {"one point given many times", same, 1e-8, 1, 8},
        {"a line out to 1.5e293 and a point beside its start", line, 1e-8, 2, 8},
        {"a tolerance of 1e300", GivenTwice(rect, 5e299), 1e300, 2, 8},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        vcTWeldCost cost;
        const int32_t n = int32_t(row.Vertices.size());
        EXPECT_EQ(vcWeldRepresentatives(row.Vertices.data(), n, row.Tolerance, &cost),
                  PlainRepresentatives(row.Vertices, row.Tolerance));
        // The rounded rectangle has 4000 vertices and may take 8000 comparisons, where comparing
        // all pairs would take 7998000.
        EXPECT_LE(cost.Comparisons, int64_t(row.MaxComparisonsPerVertex) * n);
        EXPECT_LE(double(cost.CellsLookedAt), row.MaxCellsPerVertex * n);
        // RemoveDuplicates takes no tolerance, so only the rows that use 1e-8 can be compared with
        // the meshes.
        if (row.Tolerance != 1e-8)
            continue;
        // The meshes weld with it: as many vertices as representatives.
        const std::vector<int32_t> plain = PlainRepresentatives(row.Vertices, 1e-8);
        int32_t kept = 0;
        // A point that represents itself survives the weld, so counting these gives the expected
        // number of vertices.
        for (size_t i = 0; i < plain.size(); ++i)
            kept += plain[i] == int32_t(i) ? 1 : 0;
        vcTLineMesh lines;
        vcTTriangleMesh faces;
        for (const vcTVector3& v : row.Vertices) {
            lines.AddVertex(v);
            faces.AddVertex(v);
        }
        // Steps of three can leave up to two vertices outside every line and face. For the 3200
        // grid vertices these are 3198 and 3199, a point and its copy, and the vertex they weld to
        // still counts in kept.
        for (int32_t i = 0; i + 2 < n; i += 3) {
            lines.AddLine(i, i + 1);
            faces.AddFace(i, i + 1, i + 2, 0);
        }
        lines.RemoveDuplicates();
        faces.RemoveDuplicates();
        EXPECT_EQ(lines.VertexCount, kept);
        EXPECT_EQ(faces.VertexCount, kept);
    }
}

TEST(LineMesh, BoundingBoxOfEmptyMeshIsZeroAndKeepsSize)
{
    vcTLineMesh m;
    m.AddVertex(1, 2, 3);
    m.AddVertex(-1, 5, 3);
    m.CalculateBoundingBox();
    // 1 - (-1) = 2 along X and 5 - 2 = 3 along Y.
    EXPECT_EQ(m.Size.X, 2);
    EXPECT_EQ(m.Size.Y, 3);
    m.Clear();
    m.Size = vcVector3(7, 7, 7);
    m.CalculateBoundingBox();
    EXPECT_EQ(m.BoundingBox.P1.X, 0);
    EXPECT_EQ(m.BoundingBox.P2.Z, 0);
    // An empty mesh resets the box but leaves Size at its previous value, so Size does not tell
    // whether a mesh is empty.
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
    // Setting the same colour again keeps the flag; a different one clears it once the mesh has a
    // line.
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
    // The new line already carries the material colour, and its normals are zero, so the red of
    // 0.5 stays as it was. The call clears Monochrome all the same.
    m.LightDirectional(vcVector3(0, 0, -1), vcColor4(1, 1, 1, 1), 1);  // zero normals: no light
    EXPECT_FALSE(m.Monochrome);
    EXPECT_EQ(m.Lines[0].Colors[0].R, 0.5);
    m.SetColorsToBlack();
    EXPECT_TRUE(m.Monochrome);
    // Light times material is added to black, which gives back the material's 0.5, 0.25 and 1.
    m.LightAmbient(vcColor4(1, 1, 1, 1), 1);
    for (const vcTColor4& c : m.Lines[0].Colors) {
        EXPECT_EQ(c.R, 0.5);
        EXPECT_EQ(c.G, 0.25);
        EXPECT_EQ(c.B, 1);
        EXPECT_EQ(c.A, 1);  // 1 + 0.5 clamped
    }
    m.SetColorsToBlack();
    // Only end 0 gets a normal, and it points straight at the light. End 1 keeps its zero normal
    // and stays black.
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
    // The matrix applies to the vertices of b: X = 2 becomes 4. The one vertex already in a shifts
    // b's indices 0 and 1 to 1 and 2.
    a.MergeWith(b, vcMatrix4Scaling(2, 2, 2));
    ASSERT_EQ(a.VertexCount, 3);
    EXPECT_EQ(a.Vertices[2].X, 4);
    ASSERT_EQ(a.LineCount, 1);
    EXPECT_EQ(a.Lines[0].V[0], 1);
    EXPECT_EQ(a.Lines[0].V[1], 2);
    EXPECT_EQ(a.Lines[0].Colors[1].B, 1);
    // Taking in b's line clears the flag, even though a had no lines of its own.
    EXPECT_FALSE(a.Monochrome);
}
