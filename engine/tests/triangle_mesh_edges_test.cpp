/*
 * Checks how a triangle mesh turns its faces into edges, chains the edges into line strips, hands
 * them to a line mesh and draws them. Small shapes have results counted by hand, while random
 * meshes are compared with slow reference walks written here, PlainEdges for the edge list and
 * PlainStrips for the chaining. The order and direction of the entries are compared as well as
 * their number. Feature edges depend on face normals, so normals are generated before GetEdges,
 * and GetLineStrips then chains whatever Edges and EdgeCount hold at that moment. The drawing
 * tests at the end count or read pixels on a small software surface.
 */
#include "drawing_3d_support.h"

#include "engine/engine_startup.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>

namespace polyra {
namespace {

using namespace testing;

// The unit square as two faces sharing the diagonal 0-2.
void Square(vcTTriangleMesh& M, const vcTColor4& Second = vcColor4(1, 1, 1, 1))
{
    // The corners run counter-clockwise. Walking the faces meets the edges as 0-1, 1-2, 2-0, then
    // 2-3 and 3-0, with the diagonal met again from the second face, so there are five distinct
    // edges and the diagonal is entry 2.
    M.AddVertex(0, 0, 0);
    M.AddVertex(1, 0, 0);
    M.AddVertex(1, 1, 0);
    M.AddVertex(0, 1, 0);
    M.AddFace(0, 1, 2, 0);
    // Only this face is given a colour of its own; the first uses the mesh's material colour. With
    // the default white Second the diagonal joins two like colours, which the flat case below
    // relies on.
    M.AddFace(0, 2, 3, Second, {}, {}, {}, 0);
}

// Two faces along the x axis, the second turned about it by Angle.
void Fold(vcTTriangleMesh& M, double Angle)
{
    M.AddVertex(0, 0, 0);
    M.AddVertex(1, 0, 0);
    M.AddVertex(0.5, 1, 0);
    // At Angle 0 this point is (0.5, -1, 0), in the plane of the first face. The second face's
    // normal is (0, sin Angle, cos Angle) against (0, 0, 1) for the first, so the normals differ
    // by exactly Angle and their dot product is cos Angle.
    M.AddVertex(0.5, -std::cos(Angle), std::sin(Angle));
    M.AddFace(0, 1, 2, 0);
    // The shared edge is named backwards here, 1 to 0, so that both faces wind the same way and an
    // unfolded pair has equal normals.
    M.AddFace(1, 0, 3, 0);
    M.GenerateNormals();
}

// The chaining of the edges as the plain search from index 0 does it.
std::vector<std::vector<int32_t>> PlainStrips(const vcTTriangleMesh& M)
{
    std::vector<std::vector<int32_t>> strips;
    std::vector<bool> taken(size_t(M.EdgeCount));
    int32_t done = 0;
    // Takes the free edge of lowest index that touches V and moves V to its other end. A loop edge
    // leaves V where it is but is still taken, so the search cannot meet it twice.
    const auto find = [&](int32_t& V) {
        for (int32_t i = 0; i < M.EdgeCount; ++i) {
            if (taken[size_t(i)])
                continue;
            const vcTLine3& e = M.Edges[size_t(i)];
            if (e.V[0] == V || e.V[1] == V) {
                V = e.V[0] == V ? e.V[1] : e.V[0];
                taken[size_t(i)] = true;
                return true;
            }
        }
        return false;
    };
    while (done < M.EdgeCount) {
        int32_t e = 0;
        // Some edge is still free while done is below EdgeCount, so this scan stops inside the
        // list.
        while (taken[size_t(e)])
            ++e;
        taken[size_t(e)] = true;
        ++done;
        int32_t start = M.Edges[size_t(e)].V[0], end = M.Edges[size_t(e)].V[1];
        std::vector<int32_t> f{start}, b{start};
        // The strip grows from its end first. find moves next on while end still holds the vertex
        // before the step, which is the one pushed; the last vertex reached is pushed after the
        // loop.
        for (int32_t next = end; done < M.EdgeCount && find(next); end = next, ++done)
            f.push_back(end);
        f.push_back(end);
        // Then it grows backwards from the start vertex. The two directions must be tried in this
        // order, since they compete for the same free edges.
        while (done < M.EdgeCount && find(start)) {
            b.push_back(start);
            ++done;
        }
        // b holds the start vertex first, and f holds it too, so the reversed copy leaves it out.
        // Edges 0-1, 1-2 and 3-0 give f = 0, 1, 2 and b = 0, 3, joined as 3, 0, 1, 2.
        std::vector<int32_t> strip(b.rbegin(), b.rend() - 1);
        strip.insert(strip.end(), f.begin(), f.end());
        strips.push_back(strip);
    }
    return strips;
}

TEST(TriangleMeshEdges, FeatureEdgesByBorderColourAndFold)
{
    {
        vcTTriangleMesh one;
        one.AddVertex(0, 0, 0);
        one.AddVertex(1, 0, 0);
        one.AddVertex(0, 1, 0);
        one.AddFace(0, 1, 2, 0);
        one.GenerateNormals();
        one.GenerateEdges();
        EXPECT_EQ(one.EdgeCount, 3);
        // A border edge has no second face to compare with, so the threshold must make no
        // difference, not even 3 radians.
        for (const double threshold : {0.0, 1.0, 3.0}) {
            one.GetEdges(threshold);
            EXPECT_EQ(one.EdgeCount, 3) << threshold;
        }
    }
    vcTTriangleMesh flat;
    Square(flat);
    flat.GenerateNormals();
    flat.GenerateEdges();
    EXPECT_EQ(flat.EdgeCount, 5);
    EXPECT_EQ(flat.Edges[2].V[0], 2);  // (2, 0) of the first face, as met
    EXPECT_EQ(flat.Edges[2].V[1], 0);
    flat.GetEdges(0.1);
    ASSERT_EQ(flat.EdgeCount, 4);
    // The ends of the diagonal differ by 2, while those of the outline edges differ by 1, or by 3
    // for the closing edge 3-0.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(std::abs(flat.Edges[size_t(i)].V[0] - flat.Edges[size_t(i)].V[1]), 2) << "the diagonal is listed";
    vcTTriangleMesh coloured;
    Square(coloured, vcColor4(1, 0, 0, 1));
    coloured.GenerateNormals();
    // The square is as flat as before; the red second face alone makes the diagonal a feature
    // edge.
    coloured.GetEdges(0.1);
    EXPECT_EQ(coloured.EdgeCount, 5);

    struct TCase {
        double Angle, Threshold;
        int32_t Edges;
    };
    // A fold is listed once its angle reaches the threshold. A right angle is about 1.571, so it
    // is listed at pi/4 but not at 1.6; 0.05 stays below 0.1 and 0.2 does not. The four border
    // edges are listed in each case, so the fold makes the difference between 4 and 5.
    for (const TCase& c : {TCase{std::numbers::pi / 2, std::numbers::pi / 4, 5}, TCase{std::numbers::pi / 2, 1.6, 4},
                           TCase{0.05, 0.1, 4}, TCase{0.2, 0.1, 5},
                           TCase{std::numbers::pi, 0.1, 4}}) {  // back to back counts as flat
        vcTTriangleMesh fold;
        Fold(fold, c.Angle);
        fold.GetEdges(c.Threshold);
        EXPECT_EQ(fold.EdgeCount, c.Edges) << c.Angle << " at " << c.Threshold;
    }
}

// The feature edges as the Part's walk with a table of pairs finds them.
std::vector<std::pair<int32_t, int32_t>> PlainEdges(const vcTTriangleMesh& M, double Threshold, bool All)
{
    // V0 and V1 keep the direction in which the edge was first met. Face is the first face that
    // had it, and later faces are compared with that one.
    struct TEdge {
        bool Flag;
        int32_t V0, V1, Count, Face;
    };
    std::vector<TEdge> list;
    std::map<std::pair<int32_t, int32_t>, size_t> table;
    const double c = std::cos(Threshold);
    for (int32_t i = 0; i < M.FaceCount; ++i) {
        const vcTFace3& f = M.Faces[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            const int32_t a = f.V[k], b = f.V[(k + 1) % 3];
            // The key is the ordered pair, so 2-0 and 0-2 share one entry. The value is the
            // position in list, which gives the result first-met order instead of the map's sorted
            // order.
            const auto [it, added] = table.try_emplace({std::min(a, b), std::max(a, b)}, list.size());
            if (added) {
                list.push_back({true, a, b, 1, i});
                continue;
            }
            TEdge& e = list[it->second];
            const vcTFace3& first = M.Faces[size_t(e.Face)];
            ++e.Count;
            // Flag is decided anew at each further face: the second may clear it, and a third sets
            // it again because Count is no longer 2. The absolute value makes opposite normals
            // count as flat. The cap at 1 keeps rounding from lifting the dot product above the
            // cosine of threshold 0, where each shared edge is to be listed. A not-a-number dot
            // passes through std::min and fails the comparison, so it does not flag the edge by
            // itself.
            e.Flag = e.Count != 2 || !vcColor4Same(first.MaterialColor, f.MaterialColor, 0) ||
                     c >= std::min(std::fabs(vcVector3Dot(first.Normal, f.Normal)), 1.0);
        }
    }
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (const TEdge& e : list)
        if (All || e.Flag)
            edges.push_back({e.V0, e.V1});
    return edges;
}

TEST(TriangleMeshEdges, EdgesEqualThePlainTableWalk)
{
    // A fixed seed gives the same meshes on each run, so a failing round can be repeated.
    std::mt19937 rng(9);
    for (int round = 0; round < 30; ++round) {
        vcTTriangleMesh m;
        const int n = 4 + round;
        std::uniform_real_distribution<double> coord(-1, 1);
        for (int i = 0; i < n; ++i)
            m.AddVertex(coord(rng), coord(rng), coord(rng));
        // Round 29: a fan of many faces round vertex 0 (the long lists).
        std::uniform_int_distribution<int> vertex(0, n - 1), colour(0, 2);
        for (int f = 0; f < 3 * n + (round == 29 ? 200 : 0); ++f) {
            // Corners may coincide, which yields faces with an edge from a vertex to itself and
            // pairs met more than once by a single face. In round 29 the 299 faces all have vertex
            // 0 as a corner.
            const int a = round == 29 ? 0 : vertex(rng), b = vertex(rng), c = vertex(rng);
            m.AddFace(a, b, c, vcColor4(colour(rng) * 0.5, 1, 1, 1), {}, {}, {}, 1);
        }
        m.GenerateNormals();
        for (const double threshold : {0.0, 0.3, 1.2}) {
            // The same mesh is asked again at each threshold, so a call must replace the earlier
            // list and not add to it.
            m.GetEdges(threshold);
            const auto plain = PlainEdges(m, threshold, false);
            ASSERT_EQ(m.EdgeCount, int32_t(plain.size())) << round;
            for (size_t i = 0; i < plain.size(); ++i) {
                EXPECT_EQ(m.Edges[i].V[0], plain[i].first);
                EXPECT_EQ(m.Edges[i].V[1], plain[i].second);
            }
        }
        m.GenerateEdges();
        const auto all = PlainEdges(m, 0, true);
        ASSERT_EQ(m.EdgeCount, int32_t(all.size()));
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(m.Edges[i].V[1], all[i].second);
    }
}

TEST(TriangleMeshEdges, ColourRunsAgreeWithTheToleranceCompare)
{
    // Runs of faces whose colours have the same bits, beside colours that
    // differ in their bits but are the same within the tolerance (-0 and 0,
    // 1e-13 apart), a not-a-number (never the same, not even as itself) and
    // a plainly other colour: a strip of faces, each sharing an edge with
    // the next, in every order of those colours.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<vcTColor4> colours = {vcColor4(0.5, 0.5, 0.5, 1), vcColor4(-0.0, 0.5, 0.5, 1),
                                            vcColor4(0.0, 0.5, 0.5, 1),  vcColor4(0.5 + 1e-13, 0.5, 0.5, 1),
                                            vcColor4(nan, 0.5, 0.5, 1),  vcColor4(0.2, 0.5, 0.5, 1)};
    std::mt19937 rng(3);
    // Each picked colour is kept for one to three faces, and the same colour may be picked again
    // straight after, so runs start and end on both kinds of triangle.
    std::uniform_int_distribution<size_t> pick(0, colours.size() - 1), repeat(1, 3);
    vcTTriangleMesh m;
    const int n = 120;
    for (int i = 0; i <= n; ++i) {
        // Column i holds vertex 2i at the bottom and 2i + 1 at the top.
        m.AddVertex(i, 0, 0);
        m.AddVertex(i, 1, 0);
    }
    int f = 0;
    while (f < 2 * n) {
        const vcTColor4 c = colours[pick(rng)];
        for (size_t r = repeat(rng); r > 0 && f < 2 * n; --r, ++f) {
            const int i = f / 2;
            // Faces 0 and 1 are (0, 2, 1) and (1, 2, 3), sharing 1-2; face 2 is (2, 4, 3), sharing
            // 2-3 with face 1. All of them wind the same way in one plane, so on these shared
            // edges the colours alone decide.
            if (f % 2 == 0)
                m.AddFace(2 * i, 2 * i + 2, 2 * i + 1, c, {}, {}, {}, 1);
            else
                m.AddFace(2 * i + 1, 2 * i + 2, 2 * i + 3, c, {}, {}, {}, 1);
        }
    }
    // Each of these two faces meets the pair 0-1 twice and has an edge 0-0. With the strip's first
    // face, 0-1 is met five times in all.
    m.AddFace(0, 0, 1, colours[4], {}, {}, {}, 1);  // a face naming a vertex twice
    m.AddFace(0, 0, 1, colours[0], {}, {}, {}, 1);
    m.GenerateNormals();
    m.GetEdges(0.1);
    const auto plain = PlainEdges(m, 0.1, false);
    ASSERT_EQ(m.EdgeCount, int32_t(plain.size()));
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(m.Edges[i].V[0], plain[i].first);
        EXPECT_EQ(m.Edges[i].V[1], plain[i].second);
    }
}

TEST(TriangleMeshEdges, AnEdgeOfThreeFacesIsListed)
{
    vcTTriangleMesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(0.5, 1, 0);
    m.AddVertex(0.5, -1, 0);
    m.AddVertex(0.5, 0, 1);
    m.AddFace(0, 1, 2, 0);
    m.AddFace(1, 0, 3, 0);
    m.AddFace(0, 1, 4, 0);
    m.GenerateNormals();
    // The cosine of 3 is about -0.99, which no absolute dot product can fall to, so an edge with
    // two faces would be left out. The shared edge 0-1 is kept for its three faces, and the other
    // six are borders, which makes 7.
    m.GetEdges(3);  // no fold is that steep
    EXPECT_EQ(m.EdgeCount, 7);
}

TEST(TriangleMeshEdges, ClosedSquareOutlineIsOneStripBackToItsStart)
{
    vcTTriangleMesh m;
    Square(m);
    m.GenerateNormals();
    m.GetEdges(0.1);
    m.GetLineStrips();
    ASSERT_TRUE(m.LineStrips);
    ASSERT_EQ(m.LineStrips->size(), 1u);
    const vcTMeshLineStrip& s = *(*m.LineStrips)[0];
    // The four outline edges chain as 0, 1, 2, 3, 0. L adds up the length along the strip and U is
    // that length over the total, so after the first side of length 1 it is 1/4.
    ASSERT_EQ(s.PointCount, 5);
    EXPECT_EQ(s.Points[0], s.Points[4]);
    EXPECT_EQ(s.L[4], 4);
    EXPECT_EQ(s.U[1], 0.25);
    EXPECT_EQ(s.U[4], 1);
    // A second strip is counted 10 further along.
    vcTMeshLineStrip* extra = m.AddLineStrip();
    ASSERT_TRUE(extra);
    extra->AddPoint(0);
    extra->AddPoint(1);
    m.MarkLineStrips();
    // The strip starts at 10 and not at 14, so the first strip's length of 4 does not shift it. U
    // is still measured within the strip: (11 - 10) / 1 = 1.
    EXPECT_EQ(extra->L[0], 10);
    EXPECT_EQ(extra->L[1], 11);
    EXPECT_EQ(extra->U[1], 1);
}

TEST(TriangleMeshEdges, StripsEqualThePlainSearch)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        vcTTriangleMesh m;
        const int n = 3 + round % 17;
        for (int i = 0; i < n; ++i)
            m.AddVertex(std::cos(i), std::sin(i), i);
        std::uniform_int_distribution<int> vertex(0, n - 1);
        const int edges = 1 + round * 3;
        // The edges are written straight into the mesh without faces. EdgeCount has to be set
        // along with the array, because the count is what bounds the walk over the edges.
        m.Edges.resize(size_t(edges));
        for (int i = 0; i < edges; ++i) {
            m.Edges[size_t(i)].V[0] = vertex(rng);
            m.Edges[size_t(i)].V[1] = vertex(rng);  // loops and repeats too
        }
        m.EdgeCount = edges;
        const auto plain = PlainStrips(m);
        m.GetLineStrips();
        ASSERT_EQ(m.LineStrips->size(), plain.size()) << round;
        for (size_t s = 0; s < plain.size(); ++s) {
            const vcTMeshLineStrip& strip = *(*m.LineStrips)[s];
            ASSERT_EQ(strip.PointCount, int32_t(plain[s].size())) << round << " " << s;
            for (size_t k = 0; k < plain[s].size(); ++k)
                EXPECT_EQ(strip.Points[k], plain[s][k]);
        }
    }
}

TEST(TriangleMeshEdges, LineMeshOfEveryEdge)
{
    vcTTriangleMesh m;
    Square(m);
    m.AddVertex(0, 0, 0);  // welded away by the finalization
    auto lines = m.GetLineMesh();
    // The line mesh has the doubled corner as a fifth vertex although the triangle mesh ends with
    // four, so vertex indices past the first four do not carry over between them.
    EXPECT_EQ(lines->VertexCount, 5);
    EXPECT_EQ(lines->LineCount, 5);
    EXPECT_EQ(m.EdgeCount, 0);
    EXPECT_TRUE(m.Edges.empty());
    EXPECT_EQ(m.VertexCount, 4);
    vcTLineMesh merged;
    merged.AddVertex(9, 9, 9);
    // GetLineMesh left the edge list empty, so it has to be built again before the merge has any
    // lines to take.
    m.GenerateEdges();
    merged.MergeWith(m, vcMatrix4Translation(0, 0, 1));
    EXPECT_EQ(merged.VertexCount, 5);
    EXPECT_EQ(merged.LineCount, 5);
    // The merged mesh already had one vertex, so the first line, 0-1, is shifted to start at 1.
    EXPECT_EQ(merged.Lines[0].V[0], 1);
    EXPECT_EQ(merged.Vertices[1].Z, 1);
    vcTLineMesh none;
    // The array still holds five entries here; the merge must go by the count.
    m.EdgeCount = 0;
    none.MergeWith(m);
    EXPECT_EQ(none.LineCount, 0);
}

TEST(TriangleMeshEdges, AddLineStripNeedsTheList)
{
    TDebugCapture debug;
    vcTTriangleMesh m;
    // GetLineStrips makes the list, so without that call there is nothing to add to: the result is
    // null and a message is written.
    EXPECT_EQ(m.AddLineStrip(), nullptr);
    EXPECT_TRUE(debug.Saw("Triangle mesh: no line strip list"));
}

class TriangleMeshDrawing : public TDrawing3DTest {};

// A strip along y = 0 from x = -0.75 to 0.75, and one along y = 0.5.
void TwoStrips(vcTTriangleMesh& M)
{
    M.AddVertex(-0.75, 0, 0.5);
    M.AddVertex(0, 0, 0.5);
    M.AddVertex(0.75, 0, 0.5);
    M.AddVertex(-0.75, 0.5, 0.5);
    M.AddVertex(0.75, 0.5, 0.5);
    // Edges 0-1 and 1-2 chain into one strip of three points and 3-4 stands alone, each strip 1.5
    // long.
    M.Edges.resize(3);
    M.Edges[0].V[0] = 0;
    M.Edges[0].V[1] = 1;
    M.Edges[1].V[0] = 1;
    M.Edges[1].V[1] = 2;
    M.Edges[2].V[0] = 3;
    M.Edges[2].V[1] = 4;
    M.EdgeCount = 3;
    M.GetLineStrips();
}

// Counts the pixels of row Y with X0 <= x < X1 that are not black. The mask drops the top byte, so
// alpha alone does not make a pixel lit.
int32_t LitInRow(const vcTSurface& S, int32_t Y, int32_t X0, int32_t X1)
{
    int32_t n = 0;
    for (int32_t x = X0; x < X1; ++x)
        n += (reinterpret_cast<const uint32_t*>(S.GetScanlineOffset(Y))[x] & 0xFFFFFF) != 0;
    return n;
}

TEST_F(TriangleMeshDrawing, StripsGrowToTheirParameter)
{
    vcTTriangleMesh m;
    TwoStrips(m);
    ASSERT_EQ(m.LineStrips->size(), 2u);
    vcSetColor4(vcColor4(1, 1, 1, 1));
    // With true the parameter is a share of each strip, so both stop halfway, at x = 0. They start
    // at x = -0.75, which is column 32 - 24 = 8.
    m.RenderWireframeStrips(0.5, true);
    // Surface 64 x 48: y = 0 is row 24, y = 0.5 row 12; x = 0 is column 32.
    EXPECT_GT(LitInRow(*Surface, 24, 4, 30), 15);
    EXPECT_EQ(LitInRow(*Surface, 24, 34, 64), 0);
    EXPECT_GT(LitInRow(*Surface, 12, 4, 30), 15);
    EXPECT_EQ(LitInRow(*Surface, 12, 34, 64), 0);
    Surface->Fill(0, 1);
    // By lengths: the first strip (1.5 long) whole at 1.5, the second not yet.
    m.RenderWireframeStrips(1.5, false);
    EXPECT_GT(LitInRow(*Surface, 24, 34, 64), 10);
    EXPECT_EQ(LitInRow(*Surface, 12, 0, 64), 0);
    Surface->Fill(0, 1);
    m.RenderWireframeStrips(0, true);
    EXPECT_LE(LitInRow(*Surface, 24, 0, 64), 1);
}

TEST_F(TriangleMeshDrawing, FacesTakeTheColourOfTheirFirstCorner)
{
    vcTTriangleMesh m;
    m.AddVertex(-0.5, -0.5, 0.5);
    m.AddVertex(0.5, -0.5, 0.5);
    m.AddVertex(0.5, 0.5, 0.5);
    m.AddFace(0, 1, 2, vcColor4(1, 0, 0, 1), {}, {}, {}, 0);
    // Corner 1 turns blue while corner 0 stays red. Blending between corners would show most near
    // corner 1, at about (48, 36), which is why (47, 33) is read as well as a pixel further in.
    m.Faces[0].Colors[1] = vcColor4(0, 0, 1, 1);
    m.Render1(false);
    const uint32_t red = Pixel(40, 30);
    EXPECT_EQ(red & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(47, 33) & 0xFFFFFF, 0xFF0000u);
    // With C = white the S form draws the same; with C halving red, half.
    Surface->Fill(0, 3);
    m.Render1S(vcColor4(1, 1, 1, 1), false);
    EXPECT_EQ(Pixel(40, 30), red);
    Surface->Fill(0, 3);
    m.Render1S(vcColor4(0.5, 1, 1, 1), false);
    EXPECT_NEAR(double((Pixel(40, 30) >> 16) & 0xFF), 128, 1);
    // Sorted drawing takes the sorted-face list, which nothing fills.
    Surface->Fill(0, 3);
    vcStartEngine();
    m.Render1(true);
    m.Render2(true);
    vcStopEngine();
    EXPECT_EQ(Pixel(40, 30) & 0xFFFFFF, 0u);
    // Render0 keeps the caller's colour.
    vcSetColor4(vcColor4(0, 1, 0, 1));
    m.Render0(false);
    EXPECT_EQ(Pixel(40, 30) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
}  // namespace polyra
