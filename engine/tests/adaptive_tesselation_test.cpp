#include "engine/adaptive_tesselation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "core/error.h"

namespace vialtro {
namespace {

// A tessellation over a regular grid of Columns x Rows unit cells whose
// function is a lambda; counts the samples it is asked for.
class TGridTesselation : public TTesselation {
public:
    std::function<double(double, double)> F;
    int32_t SampleCalls = 0;

    double SamplePoint(double X, double Y) override
    {
        ++SampleCalls;
        return F(X, Y);
    }

    void BuildGrid(int32_t Columns, int32_t Rows)
    {
        Clear();
        CreateEdgeTable(4 * (Columns + 1) * (Rows + 1), false);
        for (int32_t r = 0; r < Rows; ++r) {
            PushVertexIndex();
            for (int32_t c = 0; c < Columns; ++c) {
                const double x0 = c, x1 = c + 1, y0 = r, y1 = r + 1;
                NewCell(0, {{{x0, y0}}}, {{{x1, y0}}}, {{{x1, y1}}}, {{{x0, y1}}});
            }
        }
        FreeEdgeTable();
    }
};

double SignedArea(const TTesselation& t, const std::vector<int32_t>& outline)
{
    double a = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto& p = t.Vertices[outline[i]].PosT;
        const auto& q = t.Vertices[outline[(i + 1) % outline.size()]].PosT;
        a += p.X * q.Y - q.X * p.Y;
    }
    return a * 0.5;
}

// Checks that the triangles of the valid cells cover the Columns x Rows
// rectangle without cracks or overlaps: every directed edge inside the
// region is matched by its reverse exactly once, every triangle is counter-
// clockwise, and the areas add up.
void ExpectCrackFreeCover(const TTesselation& t, double Columns, double Rows)
{
    std::map<std::pair<int32_t, int32_t>, int> directed;
    double area = 0.0;
    for (const auto& tr : t.Triangles) {
        const double a = SignedArea(t, {tr->V[0], tr->V[1], tr->V[2]});
        EXPECT_GT(a, 0.0);
        area += a;
        for (int k = 0; k < 3; ++k)
            ++directed[{tr->V[k], tr->V[(k + 1) % 3]}];
    }
    EXPECT_NEAR(area, Columns * Rows, 1e-9);
    for (const auto& [e, n] : directed) {
        EXPECT_EQ(n, 1);
        const auto& p = t.Vertices[e.first].PosT;
        const auto& q = t.Vertices[e.second].PosT;
        const bool outer = (p.Y == 0 && q.Y == 0) || (p.Y == Rows && q.Y == Rows) || (p.X == 0 && q.X == 0) ||
                           (p.X == Columns && q.X == Columns);
        if (!outer) {
            EXPECT_EQ(directed.count({e.second, e.first}), 1u)
                << "crack at (" << p.X << "," << p.Y << ")-(" << q.X << "," << q.Y << ")";
        }
    }
}

TEST(AdaptiveTesselation, ConstantGridKeepsItsCellsAndMergesOnlyCornerAlignedNeighbours)
{
    TGridTesselation t;
    t.F = [](double, double) { return 7.0; };
    t.BuildGrid(4, 4);
    // Shared corners are found again: 5 x 5 vertices and 40 edges.
    EXPECT_EQ(t.VertexCount, 25);
    EXPECT_EQ(t.Edges.size(), 40u);
    t.Sample(TCellSamplePattern::sp9x, 5);
    EXPECT_EQ(t.ValidCellCount(), 16);
    EXPECT_EQ(t.Cells.size(), 16u);

    t.Merge();
    EXPECT_EQ(t.EdgeTable, nullptr);
    EXPECT_EQ(t.ValidCellCount(), 1);
    t.GetBoundaries();
    t.TesselateCells();
    ExpectCrackFreeCover(t, 4, 4);

    // A 3 x 1 strip: the first two merge; the third's side against the
    // merged pair runs between the same corners, so all three end as one.
    TGridTesselation s;
    s.F = [](double, double) { return 1.0; };
    s.BuildGrid(3, 1);
    s.Sample(TCellSamplePattern::sp5x, 3);
    s.Merge();
    EXPECT_EQ(s.ValidCellCount(), 1);

    // A 2 x 2 grid whose top right cell differs: neighbours whose shared
    // sides do not run between the same corners stay apart.
    TGridTesselation u;
    u.F = [](double x, double y) { return x > 1 && y > 1 ? 2.0 : 1.0; };
    u.BuildGrid(2, 2);
    u.Sample(TCellSamplePattern::sp1x, 3);
    u.Merge();
    EXPECT_EQ(u.ValidCellCount(), 3);
    for (const auto& c : u.Cells)
        if (c->Valid && c->Value == 2.0) {
            EXPECT_EQ(c->Level, 0);
        }
}

TEST(AdaptiveTesselation, SplitNeighbourMidpointLiesOnTheOutlineSoTrianglesHaveNoCracks)
{
    TGridTesselation t;
    // A border at x = 1.3 runs through the middle cell column.
    t.F = [](double x, double) { return x < 1.3 ? 0.0 : 1.0; };
    t.BuildGrid(3, 2);
    t.Sample(TCellSamplePattern::sp5x, 3);
    int32_t deepest = 0;
    for (const auto& c : t.Cells)
        if (c->Valid)
            deepest = std::max(deepest, c->Level);
    EXPECT_EQ(deepest, 3);

    // The unsplit left neighbour of the split column carries its T-junctions.
    t.GetBoundaries();
    const TCell* left = t.Cells[0].get();
    ASSERT_TRUE(left->Valid);
    EXPECT_GT(left->Boundary.size(), 4u);
    std::set<double> rightSideY;
    for (int32_t v : left->Boundary)
        if (t.Vertices[v].PosT.X == 1.0)
            rightSideY.insert(t.Vertices[v].PosT.Y);
    EXPECT_TRUE(rightSideY.count(0.5));
    EXPECT_NEAR(SignedArea(t, left->Boundary), 1.0, 1e-12);

    t.TesselateCells();
    ExpectCrackFreeCover(t, 3, 2);

    // The same after merging.
    TGridTesselation m;
    m.F = t.F;
    m.BuildGrid(3, 2);
    m.Sample(TCellSamplePattern::sp5x, 3);
    m.Merge();
    m.GetBoundaries();
    for (const auto& c : m.Cells)
        if (c->Valid) {
            EXPECT_GT(SignedArea(m, c->Boundary), 0.0);
        }
    m.TesselateCells();
    ExpectCrackFreeCover(m, 3, 2);
    EXPECT_LT(m.ValidCellCount(), t.ValidCellCount());
}

TEST(AdaptiveTesselation, ValuesThatDifferByAnyAmountNeitherMergeNorCountAsEqualSamples)
{
    TGridTesselation t;
    const double a = 1.0;
    const double b = std::nextafter(1.0, 2.0);
    t.F = [&](double x, double) { return x < 1 ? a : b; };
    t.BuildGrid(2, 1);
    t.Sample(TCellSamplePattern::sp1x, 4);
    t.Merge();
    EXPECT_EQ(t.ValidCellCount(), 2);

    // Samples a hair apart split the cell at the first level.
    TGridTesselation s;
    s.F = [&](double x, double) { return x < 0.75 ? a : b; };
    s.BuildGrid(1, 1);
    s.Sample(TCellSamplePattern::sp5x, 1);
    EXPECT_EQ(s.ValidCellCount(), 4);
    // At the maximum level the mean is the value.
    for (const auto& c : s.Cells)
        if (c->Valid && c->Sides[0].Edges.front()->Vertices[0] == 0) {
            EXPECT_EQ(c->Value, a);
        }
}

TEST(AdaptiveTesselation, PatternsAndLevelsThatNeverSubdivide)
{
    struct TCase {
        TCellSamplePattern Pattern;
        int32_t MaxLevel;
        int32_t SamplesPerCell;
        int32_t Cells;
    };
    const TCase cases[] = {
        {TCellSamplePattern::sp1x, 8, 1, 4},   // the centre only, never split
        {TCellSamplePattern::sp4x, 8, 0, 4},   // takes no samples
        {TCellSamplePattern::sp9x, 0, 9, 4},   // level 0: never split
        {TCellSamplePattern::sp9x, -3, 9, 4},  // below 0: never split
        {TCellSamplePattern::sp2x, 1, 2, 16},  // V0 and centre disagree: one split each
    };
    for (const TCase& c : cases) {
        TGridTesselation t;
        t.F = [](double x, double y) { return x + y; };
        t.BuildGrid(2, 2);
        for (auto& cell : t.Cells)
            cell->Value = -5;
        t.SampleCalls = 0;
        t.Sample(c.Pattern, c.MaxLevel);
        EXPECT_EQ(t.ValidCellCount(), c.Cells) << static_cast<int>(c.Pattern);
        if (c.Pattern == TCellSamplePattern::sp4x) {
            EXPECT_EQ(t.SampleCalls, 0);
            for (auto& cell : t.Cells)
                EXPECT_EQ(cell->Value, -5);
        } else if (c.Cells == 4) {
            EXPECT_EQ(t.SampleCalls, 4 * c.SamplesPerCell);
        }
    }

    // The centre sample is the value of an sp1x cell; the mean at the
    // maximum level.
    TGridTesselation t;
    t.F = [](double x, double y) { return x + 10 * y; };
    t.BuildGrid(1, 1);
    t.Sample(TCellSamplePattern::sp1x, 4);
    EXPECT_EQ(t.Cells[0]->Value, 5.5);
    TGridTesselation u;
    u.F = t.F;
    u.BuildGrid(1, 1);
    u.Sample(TCellSamplePattern::sp5x, 0);
    EXPECT_DOUBLE_EQ(u.Cells[0]->Value, (0 + 1 + 11 + 10 + 5.5) / 5);
}

TEST(AdaptiveTesselation, SideSplitAtAnExistingVertexMakesNothingNew)
{
    TGridTesselation t;
    t.F = [](double, double) { return 0.0; };
    t.BuildGrid(2, 1);
    TCell* left = t.Cells[0].get();
    TCell* right = t.Cells[1].get();
    int32_t at = -1;
    const int32_t m = right->Sides[3].Split(1.0, 0.5, at);
    EXPECT_EQ(at, 1);
    // The neighbour's right side got the same two edges in place of the old.
    ASSERT_EQ(left->Sides[1].Edges.size(), 2u);
    EXPECT_EQ(left->Sides[1].Edges, right->Sides[3].Edges);
    EXPECT_EQ(left->Sides[1].Edges[0]->Vertices[1], m);

    const int32_t vertices = t.VertexCount;
    const size_t edges = t.Edges.size();
    int32_t again = -1;
    EXPECT_EQ(right->Sides[3].Split(1.0, 0.5, again), m);
    EXPECT_EQ(again, 1);
    int32_t corner = -1;
    EXPECT_EQ(right->Sides[3].Split(1.0, 0.0, corner), right->Sides[3].Edges[0]->Vertices[0]);
    EXPECT_EQ(corner, 0);
    EXPECT_EQ(t.VertexCount, vertices);
    EXPECT_EQ(t.Edges.size(), edges);
}

TEST(AdaptiveTesselation, SimplificationKeepsCornersAndVerticesBeyondTheTolerance)
{
    const auto at = [](const TTesselation& t, double x, double y) {
        for (int32_t i = 0; i < t.VertexCount; ++i)
            if (t.Vertices[i].PosT.X == x && t.Vertices[i].PosT.Y == y)
                return i;
        return -1;
    };

    // A constant 3 x 1 strip merges into one cell whose outline keeps the
    // four inner grid vertices; in world space the top bends up by 0.1 at
    // x = 1 and the bottom down by 0.01 at x = 2.
    TGridTesselation t;
    t.F = [](double, double) { return 1.0; };
    t.BuildGrid(3, 1);
    t.Sample(TCellSamplePattern::sp5x, 2);
    t.Merge();
    t.GetBoundaries();
    ASSERT_EQ(t.ValidCellCount(), 1);
    const TCell* strip = t.Cells.back().get();
    ASSERT_TRUE(strip->Valid);
    ASSERT_EQ(strip->Boundary.size(), 8u);
    t.Vertices[at(t, 1, 1)].PosW.Y += 0.1;
    t.Vertices[at(t, 2, 0)].PosW.Y -= 0.01;
    t.SimplifyBoundaries(0.02);
    // (1, 0) deviates 0.005 and goes first; (2, 0) then deviates 0.01 from
    // the line through the corners and goes too; (2, 1) deviates 0.05 and
    // the bend 0.1: both stay.
    const std::vector<int32_t> expected = {at(t, 0, 0), at(t, 3, 0), at(t, 3, 1),
                                           at(t, 2, 1), at(t, 1, 1), at(t, 0, 1)};
    EXPECT_EQ(strip->Boundary, expected);

    // Vertices that are corners of a live cell stay in every outline: the
    // right cell splits twice along its left side, and its children's
    // corners on that side stay in the left cell's outline whatever the
    // tolerance.
    TGridTesselation u;
    u.F = [](double x, double) { return x < 1.3 ? 0.0 : 1.0; };
    u.BuildGrid(2, 1);
    u.Sample(TCellSamplePattern::sp5x, 2);
    u.GetBoundaries();
    const TCell* left = u.Cells[0].get();
    ASSERT_EQ(left->Boundary.size(), 7u);
    const std::vector<int32_t> before = left->Boundary;
    u.SimplifyBoundaries(1e9);
    EXPECT_EQ(left->Boundary, before);
    EXPECT_TRUE(u.Vertices[at(u, 1, 0.75)].Corner);
}

TEST(AdaptiveTesselation, BrokenTopologyRaisesItsErrors)
{
    TGridTesselation t;
    t.F = [](double, double) { return 0.0; };
    t.BuildGrid(2, 1);
    TCellEdge* shared = t.Cells[0]->Sides[1].Edges[0];
    try {
        t.Cells[0]->SetSide(1, shared);
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Edge already in use");
    }
    try {
        (void)t.Cells[0]->Sides[0].GetEdgeIndex(shared);
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Edge not found");
    }
    TCell* loose = t.NewCell(0);
    loose->Sides[0].Edges.push_back(shared);
    try {
        loose->RemoveSelfFromEdges();
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Self not found in edge");
    }

    // An outline that turns clockwise has no ear.
    TGridTesselation c;
    c.F = t.F;
    c.BuildGrid(1, 1);
    c.GetBoundaries();
    std::reverse(c.Cells[0]->Boundary.begin(), c.Cells[0]->Boundary.end());
    try {
        c.TesselateCells();
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Tesselation failed");
    }
}

TEST(AdaptiveTesselation, ClearKeepsTheVertexAllocationAndGrowsInSteps)
{
    TGridTesselation t;
    t.F = [](double x, double y) { return std::floor(3 * std::sin(x * 0.7) + 3 * std::cos(y * 0.9)); };
    t.BuildGrid(40, 30);
    EXPECT_EQ(t.VertexCount, 41 * 31);
    EXPECT_EQ(t.Vertices.size(), 2048u);
    t.Sample(TCellSamplePattern::sp9x, 4);
    t.Merge();
    t.GetBoundaries();
    t.TesselateCells();
    ExpectCrackFreeCover(t, 40, 30);
    const size_t capacity = t.Vertices.size();
    t.Clear();
    EXPECT_EQ(t.VertexCount, 0);
    EXPECT_TRUE(t.Cells.empty() && t.Edges.empty() && t.Triangles.empty());
    EXPECT_EQ(t.Vertices.size(), capacity);
}

}  // namespace
}  // namespace vialtro
