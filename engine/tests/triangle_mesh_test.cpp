/*
 * Checks the building and reshaping of triangle meshes: adding faces, extruding, welding, normals,
 * texture coordinates, lighting, merging and projecting. Most tests build a tiny mesh and compare
 * it with values worked out by hand. Smoothing is also compared with PlainSmoothedNormals, which
 * tries each face against each other face. Those comparisons are for exact equality, so the mesh
 * has to add normals in the same order as the reference. Finalize is expected to weld, trim,
 * measure the box and make normals in one call, and several tests rely on it for that.
 */
#include "engine/triangle_mesh.h"

#include "core/error.h"
#include "engine/matrices.h"
#include "engine/vectors.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <map>
#include <limits>
#include <numbers>
#include <random>

using namespace polyra;

namespace {

// Adds vertices only, counter-clockwise seen from +z, so that each test can make faces from them
// in its own way.
void UnitSquare(vcTTriangleMesh& M)
{
    M.AddVertex(0, 0, 0);
    M.AddVertex(1, 0, 0);
    M.AddVertex(1, 1, 0);
    M.AddVertex(0, 1, 0);
}

// Two faces sharing the edge from (0,0,0) to (0,1,0), opened by Angle from
// the flat fold; Weld false gives the second face its own copies.
void Hinge(vcTTriangleMesh& M, double Angle, bool Weld, uint32_t Groups0, uint32_t Groups1)
{
    M.AddVertex(0, 0, 0);
    M.AddVertex(0, 1, 0);
    M.AddVertex(1, 0, 0);
    // The first face has normal (0, 0, 1) and the second (sin Angle, 0, cos Angle), so Angle is
    // the angle between the normals and 0 means one flat surface.
    M.AddVertex(-std::cos(Angle), 0, std::sin(Angle));
    int32_t a = 0, b = 1;
    // The copies lie at the same places but have indices 4 and 5, so the faces touch without
    // sharing a vertex index.
    if (!Weld) {
        M.AddVertex(0, 0, 0);
        M.AddVertex(0, 1, 0);
        a = 4;
        b = 5;
    }
    M.AddFace(0, 2, 1, Groups0);
    M.AddFace(a, b, 3, Groups1);
}

// The smoothing as every face against every other face, to compare with.
std::vector<std::array<vcTVector3, 3>> PlainSmoothedNormals(const vcTTriangleMesh& M)
{
    std::vector<std::array<vcTVector3, 3>> n(size_t(M.FaceCount));
    const double c = std::cos(M.SmoothThreshold);
    for (int32_t i = 0; i < M.FaceCount; ++i) {
        const vcTFace3& f = M.Faces[size_t(i)];
        // Each corner's sum starts with the face's own normal, so a corner without matching
        // neighbours ends with the face normal.
        for (int k = 0; k < 3; ++k)
            n[size_t(i)][size_t(k)] = f.Normal;
        for (int32_t j = 0; j < M.FaceCount; ++j) {
            const vcTFace3& g = M.Faces[size_t(j)];
            // Two faces smooth together only if their group masks have a bit in common. A mask of
            // 0 therefore joins nothing, not even another 0.
            if (j == i || (f.SmoothingGroups & g.SmoothingGroups) == 0)
                continue;
            // A neighbour is added at most once per corner, even if it names the vertex twice. The
            // comparison is strict, so an angle exactly at the threshold does not smooth. Adding
            // in rising order of j matters, because floating-point sums depend on their order.
            for (int k = 0; k < 3; ++k)
                if ((g.V[0] == f.V[k] || g.V[1] == f.V[k] || g.V[2] == f.V[k]) &&
                    c < vcVector3Dot(f.Normal, g.Normal))
                    n[size_t(i)][size_t(k)] = vcVector3Add(n[size_t(i)][size_t(k)], g.Normal);
        }
        for (int k = 0; k < 3; ++k)
            n[size_t(i)][size_t(k)] = vcVector3SafeNormalize(n[size_t(i)][size_t(k)]);
    }
    return n;
}

}  // namespace

TEST(TriangleMesh, PolygonFansAndNegativeIndices)
{
    vcTTriangleMesh m;
    UnitSquare(m);
    // Two corners make no triangle, so nothing is added.
    m.AddFace({0, 1}, 0);
    EXPECT_EQ(m.FaceCount, 0);
    // The polygon becomes a fan round its first corner: (0, 1, 2) and (0, 2, 3), both with the
    // given groups.
    m.AddFace({0, 1, 2, 3}, 7);
    ASSERT_EQ(m.FaceCount, 2);
    EXPECT_EQ(m.Faces[0].V[0], 0);
    EXPECT_EQ(m.Faces[0].V[1], 1);
    EXPECT_EQ(m.Faces[0].V[2], 2);
    EXPECT_EQ(m.Faces[1].V[0], 0);
    EXPECT_EQ(m.Faces[1].V[1], 2);
    EXPECT_EQ(m.Faces[1].V[2], 3);
    EXPECT_EQ(m.Faces[1].SmoothingGroups, 7u);
    // Negative indices count back from the end. With four vertices, -3 is 4 - 3 = 1 and -1 is 3.
    m.AddFace(-3, -2, -1, 0);
    EXPECT_EQ(m.Faces[2].V[0], 1);
    EXPECT_EQ(m.Faces[2].V[2], 3);
    m.AddFace({0, 1, 2}, {vcVector2(0, 0), vcVector2(1, 0), vcVector2(1, 1)}, 0);
    EXPECT_EQ(m.Faces[3].TexCoords[2].Y, 1);
    EXPECT_TRUE(m.Monochrome);
    m.AddFace(0, 1, 2, vcColor4(1, 0, 0, 1), {}, {}, {}, 0);
    // Monochrome holds while faces use the mesh's own colour; a face with its own colour ends it.
    EXPECT_FALSE(m.Monochrome);
    EXPECT_EQ(m.Faces[4].Colors[1].G, 0);
}

TEST(TriangleMesh, OutOfRangeIndexIsRefusedNotStored)
{
    polyra::testing::TDebugCapture debug;
    vcTTriangleMesh m;
    UnitSquare(m);
    // With four vertices, 4 is one past the end and -5 still lies below 0 after counting back, so
    // these are the nearest bad values on either side.
    m.AddFace(0, 1, 4, 0);
    m.AddFace(-5, 0, 1, 0);
    m.AddFace({0, 1, 2}, {vcVector2(0, 0)}, 0);  // fewer coordinates than corners
    EXPECT_EQ(m.FaceCount, 0);
    EXPECT_TRUE(debug.Saw("Triangle mesh: vertex index out of range"));
}

TEST(TriangleMesh, ExtrudedSquareIsAClosedBox)
{
    vcTTriangleMesh m;
    UnitSquare(m);
    m.AddFace({0, 1, 2, 3}, 0);
    m.Extrude(vcVector3(0, 0, 1), 2);
    ASSERT_EQ(m.VertexCount, 8);
    // Two faces, their two copies and two triangles for each of the four sides make 12. The copy
    // of vertex i is i + 4.
    ASSERT_EQ(m.FaceCount, 12);
    EXPECT_EQ(m.Vertices[6].Z, 2);
    // The copy of (0, 1, 2) runs backwards.
    EXPECT_EQ(m.Faces[2].V[0], 6);
    EXPECT_EQ(m.Faces[2].V[1], 5);
    EXPECT_EQ(m.Faces[2].V[2], 4);
    // The solid is closed: every edge borders two faces.
    std::map<std::pair<int, int>, int> edges;
    for (int32_t i = 0; i < m.FaceCount; ++i)
        for (int k = 0; k < 3; ++k) {
            const int a = m.Faces[size_t(i)].V[k], b = m.Faces[size_t(i)].V[(k + 1) % 3];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    // A box has 12 edges, and the diagonals of its six sides bring the number to 18.
    EXPECT_EQ(edges.size(), 18u);
    for (const auto& [e, n] : edges)
        EXPECT_EQ(n, 2);
}

TEST(TriangleMesh, FinalizeWeldsAndTrims)
{
    vcTTriangleMesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(0, 1, 0);
    // This point lies within the welding tolerance of vertex 1 and folds into it. Vertex 4 then
    // moves down to 3, so the face (3, 4, 2) becomes (1, 3, 2).
    m.AddVertex(1 + 5e-9, -5e-9, 0);
    m.AddVertex(1, 1, 0);
    m.AddFace(0, 1, 2, 0);
    m.AddFace(3, 4, 2, 0);
    m.Finalize();
    EXPECT_EQ(m.VertexCount, 4);
    EXPECT_EQ(m.Vertices.size(), 4u);
    EXPECT_EQ(m.Faces.size(), 2u);
    EXPECT_EQ(m.Faces[1].V[0], 1);
    EXPECT_EQ(m.Faces[1].V[1], 3);
    // The box ends at exactly 1, not 1 + 5e-9, so the earlier vertex of the welded pair is the one
    // kept.
    EXPECT_EQ(m.BoundingBox.P2.X, 1);
    EXPECT_EQ(m.Faces[0].Normal.Z, 1);
}

TEST(TriangleMesh, SmoothingNeedsSharedIndexGroupAndThreshold)
{
    const double angle = std::numbers::pi / 3;  // 60 degrees between the normals
    struct TCase {
        double Threshold;
        bool Weld;
        uint32_t Groups0, Groups1;
        bool Smoothed;
    };
    // The dot product of the normals is 0.5. A threshold of 90 degrees has cosine 0 and lets it
    // pass, while 45 degrees has 0.707 and does not. The other failing cases take away the shared
    // indices, then the common group bit (1 and 2), then the bits altogether.
    for (const TCase& c : {TCase{std::numbers::pi / 2, true, 1, 3, true},
                           TCase{std::numbers::pi / 4, true, 1, 1, false},
                           TCase{std::numbers::pi / 2, false, 1, 1, false},
                           TCase{std::numbers::pi / 2, true, 1, 2, false},
                           TCase{std::numbers::pi / 2, true, 0, 0, false}}) {
        vcTTriangleMesh m;
        Hinge(m, angle, c.Weld, c.Groups0, c.Groups1);
        m.SmoothNormals = true;
        m.SmoothThreshold = c.Threshold;
        m.GenerateNormals();
        const vcTFace3& f = m.Faces[0];
        EXPECT_NEAR(vcVector3Dot(m.Faces[0].Normal, m.Faces[1].Normal), 0.5, 1e-12);
        // Corner 0 and 2 hold the shared vertices 0 and 1, corner 1 does not.
        const bool smoothed = !vcVector3Same(f.Normals[0], f.Normal, 1e-12);
        EXPECT_EQ(smoothed, c.Smoothed) << c.Threshold << " " << c.Weld << " " << c.Groups0 << c.Groups1;
        EXPECT_TRUE(vcVector3Same(f.Normals[1], f.Normal, 1e-12));
        if (c.Smoothed) {
            EXPECT_NEAR(vcVector3Length(f.Normals[0]), 1, 1e-12);
        }
    }
}

TEST(TriangleMesh, SmoothedNormalsEqualThePlainPairwiseSums)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> h(0, 0.6);
    std::uniform_int_distribution<int> bits(0, 3);
    vcTTriangleMesh m;
    // A 13 x 13 grid of random heights makes 288 faces, and inner vertices are shared by six of
    // them. Group masks from 0 to 3 leave some neighbours without a common bit.
    const int n = 12;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            m.AddVertex(x, y, h(rng));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x;
            m.AddFace(a, a + 1, a + n + 2, uint32_t(bits(rng)));
            m.AddFace(a, a + n + 2, a + n + 1, uint32_t(bits(rng)));
        }
    m.AddFace(0, 0, 1, 1);  // a face naming a vertex twice
    m.SmoothNormals = true;
    m.SmoothThreshold = 0.5;
    m.GenerateNormals();
    const auto plain = PlainSmoothedNormals(m);
    for (int32_t i = 0; i < m.FaceCount; ++i)
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c) {
                const double a = m.Faces[size_t(i)].Normals[k].Coords[c], b = plain[size_t(i)][size_t(k)].Coords[c];
                // A face without area may have no usable normal. Not-a-number never equals itself,
                // so it needs a check of its own.
                if (std::isnan(b))
                    EXPECT_TRUE(std::isnan(a));
                else
                    ASSERT_EQ(a, b) << i << " " << k;
            }
}

TEST(TriangleMesh, FinalizeOfASoupEqualsWeldingThenThePlainSmoothing)
{
    // A bumpy grid given as a soup (three vertices of its own per face, some
    // moved within the welding tolerance), random smoothing groups and a
    // face naming a vertex twice: Finalize renumbers and smooths in one go,
    // which must give what welding and the pairwise smoothing give.
    std::mt19937 rng(5);
    // Two copies of a point differ by at most 8e-9 on an axis.
    std::uniform_real_distribution<double> nudge(-4e-9, 4e-9);
    std::uniform_int_distribution<int> bits(0, 3);
    const int n = 10;
    const auto point = [&](int X, int Y) { return vcVector3(X, Y, std::sin(X * 1.3) * std::cos(Y * 0.7)); };
    vcTTriangleMesh soup, welded;
    for (vcTTriangleMesh* m : {&soup, &welded}) {
        m->SmoothNormals = true;
        m->SmoothThreshold = 0.6;
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (const auto& t : {std::array{point(x, y), point(x + 1, y), point(x + 1, y + 1)},
                                  std::array{point(x, y), point(x + 1, y + 1), point(x, y + 1)}}) {
                const int32_t base = soup.VertexCount;
                for (const vcTVector3& p : t) {
                    const vcTVector3 q = vcVector3(p.X + nudge(rng), p.Y, p.Z + nudge(rng));
                    // Both meshes get the very same nudged point, so that any later difference
                    // comes from the processing and not from the input.
                    soup.AddVertex(q);
                    welded.AddVertex(q);
                }
                const uint32_t g = uint32_t(bits(rng));
                soup.AddFace(base, base + 1, base + 2, g);
                welded.AddFace(base, base + 1, base + 2, g);
            }
    for (vcTTriangleMesh* m : {&soup, &welded})
        m->AddFace(0, 0, 4, 1);
    soup.Finalize();
    welded.RemoveDuplicates();
    welded.CalculateBoundingBox();
    // Smoothing is turned off so that GenerateNormals leaves plain face normals. SmoothThreshold
    // stays at 0.6, and the reference reads it from this mesh.
    welded.SmoothNormals = false;
    welded.GenerateNormals();  // face normals only
    const auto plain = PlainSmoothedNormals(welded);
    ASSERT_EQ(soup.VertexCount, welded.VertexCount);
    // The soup starts with 3 * 2 * 10 * 10 = 600 vertices. Ending with fewer shows that welding
    // took place, without which the comparison would prove little.
    ASSERT_LT(soup.VertexCount, 3 * 2 * n * n);
    EXPECT_EQ(soup.Vertices.size(), size_t(soup.VertexCount));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(soup.BoundingBox.P1.Coords[c], welded.BoundingBox.P1.Coords[c]);
        EXPECT_EQ(soup.BoundingBox.P2.Coords[c], welded.BoundingBox.P2.Coords[c]);
    }
    for (int32_t i = 0; i < soup.FaceCount; ++i) {
        const vcTFace3 &a = soup.Faces[size_t(i)], &b = welded.Faces[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(a.V[k], b.V[k]) << i;
            for (int c = 0; c < 3; ++c) {
                const double x = a.Normals[k].Coords[c], y = plain[size_t(i)][size_t(k)].Coords[c];
                if (std::isnan(y))
                    EXPECT_TRUE(std::isnan(x));
                else
                    ASSERT_EQ(x, y) << i << " " << k;
            }
        }
        for (int c = 0; c < 3; ++c) {
            if (!std::isnan(b.Normal.Coords[c])) {
                ASSERT_EQ(a.Normal.Coords[c], b.Normal.Coords[c]) << i;
            }
        }
    }
}

TEST(TriangleMesh, TexCoordsProjectOntoTheDominantPlane)
{
    vcTTriangleMesh m;
    m.AddVertex(1, 2, 5);
    m.AddVertex(3, 2, 5);
    m.AddVertex(3, 4, 5);
    m.AddVertex(2, 1, 7);
    m.AddVertex(2, 3, 7);
    m.AddVertex(2, 3, 9);
    // The first face lies in the plane z = 5 and takes (x, y); the second lies in x = 2 and takes
    // (y, z). Its last corner (2, 3, 9) thus gives (3, 9), and a scale of 0.5 turns the 9 into
    // 4.5.
    m.AddFace(0, 1, 2, 0);
    m.AddFace(3, 4, 5, 0);
    m.GenerateTexCoords(1);
    EXPECT_EQ(m.Faces[0].TexCoords[1].X, 3);
    EXPECT_EQ(m.Faces[0].TexCoords[1].Y, 2);
    EXPECT_EQ(m.Faces[1].TexCoords[2].X, 3);
    EXPECT_EQ(m.Faces[1].TexCoords[2].Y, 9);
    m.GenerateTexCoords(0.5);
    EXPECT_EQ(m.Faces[1].TexCoords[2].Y, 4.5);
}

TEST(TriangleMesh, EmptyBoundingBoxKeepsTheStartingValues)
{
    vcTTriangleMesh m;
    m.CalculateBoundingBox();
    EXPECT_EQ(m.BoundingBox.P1.X, std::numeric_limits<double>::max());
    // Without vertices the low corner still holds the largest double and the size is minus
    // infinity, so Size says nothing useful about an empty mesh.
    EXPECT_EQ(m.Size.Y, -std::numeric_limits<double>::infinity());
}

TEST(TriangleMesh, TangentBasis)
{
    const vcTVector3 v0 = vcVector3(0, 0, 0), v1 = vcVector3(2, 0, 0), v2 = vcVector3(0, 3, 0);
    // The first two texture coordinates coincide, so the texture directions cannot be solved for
    // and the result is empty.
    EXPECT_FALSE(vcTTriangleMesh::GetTangentBasis(v0, v1, v2, vcVector2(0, 0), vcVector2(0, 0), vcVector2(0, 1)));
    const auto b = vcTTriangleMesh::GetTangentBasis(v0, v1, v2, vcVector2(0, 0), vcVector2(1, 0), vcVector2(0, 1));
    ASSERT_TRUE(b);
    // Columns t, b, n: t from -e1 and b from e2, both turned over because
    // t × b opposes n (which leaves t × b opposing n).
    const vcTMatrix3 expected = vcMatrix3FromColumns(vcVector3(1, 0, 0), vcVector3(0, -1, 0), vcVector3(0, 0, 1));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ((*b)[size_t(r)][size_t(c)], expected[size_t(r)][size_t(c)]) << r << c;
}

TEST(TriangleMesh, LightingAddsToCornerColours)
{
    vcTTriangleMesh m;
    UnitSquare(m);
    m.SetMaterialColor(vcColor4(0.5, 0.25, 1, 0.5));
    m.AddFace({0, 1, 2, 3}, 0);
    m.Finalize();
    m.SetColorsToBlack();
    m.LightAmbient(vcColor4(1, 1, 1, 1), 1);
    EXPECT_TRUE(m.Monochrome);
    EXPECT_EQ(m.Faces[1].Colors[2].G, 0.25);
    // Alpha is 1 although the material's is 0.5: the light does not carry the material's alpha
    // into the corner colour.
    EXPECT_EQ(m.Faces[1].Colors[2].A, 1);
    m.SetColorsToBlack();
    m.LightDirectional(vcVector3(0, 0, -1), vcColor4(1, 1, 1, 1), 0.5);  // from above onto +z faces
    EXPECT_FALSE(m.Monochrome);
    // The light meets the faces head on, so red is the material's 0.5 times the strength 0.5.
    EXPECT_EQ(m.Faces[0].Colors[0].R, 0.25);
    m.SetColorsToBlack();
    m.LightDirectional(vcVector3(0, 0, 1), vcColor4(1, 1, 1, 1), 1);  // from below: unlit
    // A face turned away gets nothing; the negative dot product must not darken it below 0.
    EXPECT_EQ(m.Faces[0].Colors[0].R, 0);
    m.LightPoint(vcVector3(0, 0, 2), 4, vcColor4(1, 1, 1, 1), 1);  // right above vertex 0
    // The colours are still black from the light below, so this is the point light alone. It gives
    // the full material red of 0.5: at a distance of 2 with a reach of 4 nothing is taken off.
    EXPECT_EQ(m.Faces[0].Colors[0].R, 0.5);
    m.SetColorsFromMaterials();
    // Colours are replaced here and not added to, otherwise red would be 1.
    EXPECT_EQ(m.Faces[0].Colors[0].R, 0.5);
}

TEST(TriangleMesh, MergeTransformsAndResetsCorners)
{
    vcTTriangleMesh a, b;
    UnitSquare(a);
    a.AddFace({0, 1, 2}, 0);
    UnitSquare(b);
    b.AddFace(1, 2, 3, vcColor4(0, 1, 0, 1), vcVector2(1, 0), vcVector2(1, 1), vcVector2(0, 1), 4);
    // Finalizing gives b real normals with Z = 1, so the zero found after the merge shows that
    // corner normals are not carried over and have to be generated again.
    b.Finalize();
    b.LightAmbient(vcColor4(1, 1, 1, 1), 1);
    a.MergeWith(b, vcMatrix4Translation(0, 0, 3));
    ASSERT_EQ(a.VertexCount, 8);
    ASSERT_EQ(a.FaceCount, 2);
    // The vertices of b go behind the four of a, so its index 1 becomes 5, and the translation
    // lifts that vertex to z = 3.
    EXPECT_EQ(a.Faces[1].V[0], 5);
    EXPECT_EQ(a.Faces[1].SmoothingGroups, 4u);
    EXPECT_EQ(a.Faces[1].TexCoords[2].Y, 1);
    EXPECT_EQ(a.Faces[1].Normals[0].Z, 0);
    EXPECT_EQ(a.Vertices[5].Z, 3);
    EXPECT_FALSE(a.Monochrome);
}

TEST(TriangleMesh, FlipNormalsReversesFacesAndNormals)
{
    vcTTriangleMesh m;
    UnitSquare(m);
    m.AddFace(0, 1, 2, vcVector2(0, 0), vcVector2(1, 0), vcVector2(1, 1), 0);
    m.Finalize();
    EXPECT_EQ(m.Faces[0].Normal.Z, 1);
    m.FlipNormals();
    EXPECT_EQ(m.Faces[0].Normal.Z, -1);
    // The corners (0, 1, 2) become (2, 1, 0), and the texture coordinates move with them, so
    // corner 0 now has (1, 1).
    EXPECT_EQ(m.Faces[0].V[0], 2);
    EXPECT_EQ(m.Faces[0].TexCoords[0].Y, 1);
    m.ReorderVertices();
    EXPECT_EQ(m.Faces[0].V[0], 0);
}

TEST(TriangleMesh, TesselateAddsFacesOnlyWhenItSucceeds)
{
    vcTTriangleMesh m;
    UnitSquare(m);
    m.Tesselate(-1);  // counter-clockwise with y up
    EXPECT_EQ(m.FaceCount, 2);
    vcTTriangleMesh wrong;  // the other orientation has no ear
    UnitSquare(wrong);
    // The call throws and must leave the mesh without a partial set of faces.
    EXPECT_THROW(wrong.Tesselate(1), vialtro::EVialtroError);
    EXPECT_EQ(wrong.FaceCount, 0);
}

TEST(TriangleMesh, ProjectAndTransformUpdateTheBox)
{
    vcTTriangleMesh m;
    m.AddVertex(2, 4, 1);
    m.AddVertex(-2, 0, 3);
    m.Project(1);
    // X and Y are divided by Z + 1: 2 / (1 + 1) = 1 and -2 / (3 + 1) = -0.5. The box is measured
    // again, with 4 / 2 = 2 as its upper Y.
    EXPECT_EQ(m.Vertices[0].X, 1);
    EXPECT_EQ(m.Vertices[1].X, -0.5);
    EXPECT_EQ(m.BoundingBox.P2.Y, 2);
    m.Transform(vcMatrix4Scaling(2, 2, 2));
    // Project leaves Z as it was, 1 and 3, so doubling gives 2 and 6 and a size of 4.
    EXPECT_EQ(m.Size.Z, 4);
}
