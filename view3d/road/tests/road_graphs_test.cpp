#include "view3d/road/road_graphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine_test_support.h"
#include "road_model_test_support.h"
#include "view3d/road/road_model.h"

namespace vialtro {
namespace {

using namespace vialtro::testing_road;

// A plan road for the slope map: its length, pavement edges and slope.
struct TSlopeRoad : TTestRoad {
    double Length = 40;
    double Step = 4, MinStep = 0.5;
    std::function<double(double)> LeftEdge = [](double) { return -7.0; };
    std::function<double(double)> RightEdge = [](double) { return 7.0; };
    std::function<double(double, double)> Slope = [](double, double) { return 0.012; };
    std::string RoadName() const override { return "Road 7"; }
    double LastVertexChainage() const override { return Length; }
    bool PavementEdgesAt(double C, double& L, double& R) const override
    {
        L = LeftEdge(C);
        R = RightEdge(C);
        return true;
    }
    double SlopeAt(double C, double D) const override { return Slope(C, D); }
    double SlopeMaxSamplingStep() const override { return Step; }
    double SlopeMinSamplingStep() const override { return MinStep; }
};

struct TSlopeModel {
    TSlopeRoad Road;
    TIdentitySpace Space;
    std::unique_ptr<TCSectionList> L;
    TSlopeModel()
    {
        AddFixtureSections(Road, 5, 12.5, 100);
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
    }
    TCSectionGraph2d& G() { return *L->SlopeGraph; }
};

std::set<double> RowChainages(const TTesselation& T)
{
    std::set<double> ys;
    for (int32_t i = 0; i < T.VertexCount; ++i)
        ys.insert(T.Vertices[size_t(i)].PosT.Y);
    return ys;
}

// Every directed edge inside the pavement is matched by its reverse.
void ExpectNoCracks(const TTesselation& T)
{
    std::map<std::pair<int32_t, int32_t>, int> directed;
    for (const auto& t : T.Triangles)
        for (int k = 0; k < 3; ++k)
            ++directed[{t->V[k], t->V[(k + 1) % 3]}];
    size_t open = 0;
    for (const auto& [e, n] : directed) {
        EXPECT_EQ(n, 1);
        open += directed.count({e.second, e.first}) == 0;
    }
    // Only the outline of the whole map is open.
    EXPECT_LT(open, directed.size() / 2);
}

TEST(RoadSlopeGraph, RowsEveryStepAndTheLastExactlyAtTheEnd)
{
    struct TCase {
        double Length, Step;
        std::set<double> Rows;
    };
    const TCase cases[] = {
        {40, 4, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40}},  // a multiple: the last row at L
        {10, 4, {0, 4, 8, 10}},                               // the last row closer than a step
    };
    for (const TCase& c : cases) {
        TSlopeModel m;
        m.Road.Length = c.Length;
        m.Road.Step = c.Step;
        m.G().Clear();
        m.G().GetSamplePoints();
        EXPECT_EQ(RowChainages(m.G()), c.Rows) << c.Length;
        EXPECT_EQ(m.G().EdgeTable, nullptr);
        // -7 .. 7 in 4 m columns: 2 left and 2 right of the axis per row pair.
        EXPECT_EQ(m.G().ValidCellCount(), int32_t(4 * (c.Rows.size() - 1)));
    }
    // The grid's table is sized from the grid: a few hundred slots here, and
    // not the 16.7 million of a table made for any road.
    EXPECT_LT(SlopeGridEdgeCapacity(11, 40), 1000);
    EXPECT_LT(SlopeGridEdgeCapacity(2501, 2501 * 8), 200000);

    // Bad options: no step, no length, a step that would make millions of
    // rows: an empty map, no crash.
    for (double step : {0.0, -1.0, double(NAN), 1e-9}) {
        TSlopeModel m;
        m.Road.Step = step;
        m.G().Calculate();
        EXPECT_EQ(m.G().Cells.size(), 0u) << step;
    }
}

TEST(RoadSlopeGraph, ChangingWidthsGiveTrapezoidsClampedToThePavement)
{
    TSlopeModel m;
    m.Road.Length = 8;
    m.Road.LeftEdge = [](double c) { return c < 4 ? -5.0 : -6.0; };
    m.Road.RightEdge = [](double c) { return c < 4 ? 5.0 : 3.0; };
    m.G().Clear();
    m.G().GetSamplePoints();
    // Row pair 0-4: left columns min(2, 2) = 2, right min(2, 1) = 1.
    double minX = 0, maxX = 0;
    bool trapezoid = false;
    for (const auto& c : m.G().Cells) {
        int32_t v[4];
        c->GetVertices(v[0], v[1], v[2], v[3]);
        const auto& p = m.G().Vertices;
        for (int32_t k : v) {
            minX = std::min(minX, p[size_t(k)].PosT.X);
            maxX = std::max(maxX, p[size_t(k)].PosT.X);
        }
        trapezoid = trapezoid || p[size_t(v[0])].PosT.X != p[size_t(v[3])].PosT.X ||
                    p[size_t(v[1])].PosT.X != p[size_t(v[2])].PosT.X;
    }
    EXPECT_TRUE(trapezoid);
    EXPECT_GE(minX, -6.0);
    EXPECT_LE(maxX, 5.0);
}

TEST(RoadSlopeGraph, ConstantClassMergesAndABorderSubdividesWithoutCracks)
{
    {
        TSlopeModel m;
        m.Road.Step = 1;
        m.Road.MinStep = 0.125;  // the levels of the road's options: 3
        m.G().Calculate();
        // One class everywhere: nothing splits, row pairs merge.
        int32_t deepest = 0;
        for (const auto& c : m.G().Cells)
            deepest = std::max(deepest, c->Level);
        EXPECT_EQ(deepest, 0);
        EXPECT_LT(m.G().ValidCellCount(), 14 * 40 / 4);
        ExpectNoCracks(m.G());
        // Every triangle takes its cell's class (1.2 % is zone 2) and colour.
        ASSERT_FALSE(m.G().Triangles.empty());
        for (const auto& t : m.G().Triangles) {
            EXPECT_EQ(t->Index, 2);
            EXPECT_EQ(t->Color.R, 1);
            EXPECT_EQ(t->Color.G, 1);
        }
        ASSERT_EQ(m.G().T3dVertices.size(), size_t(m.G().VertexCount));
        const auto& v = m.G().T3dVertices[0];
        EXPECT_NEAR(std::hypot(v.WorldG.X - v.WorldS.X, v.WorldG.Y - v.WorldS.Y, v.WorldG.Z - v.WorldS.Z), 0.45,
                    1e-9);
    }
    {
        TSlopeModel m;
        m.Road.Step = 1;
        m.Road.MinStep = 0.125;
        // Steeper right of x = 2.3 than left of it.
        m.Road.Slope = [](double, double d) { return d < 2.3 ? 0.004 : 0.021; };
        m.G().Calculate();
        int32_t deepest = 0;
        for (const auto& c : m.G().Cells)
            deepest = std::max(deepest, c->Level);
        EXPECT_EQ(deepest, 3);
        ExpectNoCracks(m.G());
        // The two classes, and their mean in the finest cells the border
        // runs through.
        std::set<int32_t> classes;
        for (const auto& t : m.G().Triangles) {
            classes.insert(t->Index);
            if (t->Index == 2)
                for (int32_t k : t->V)
                    EXPECT_NEAR(m.G().Vertices[size_t(k)].PosT.X, 2.3, 0.125 + 1e-9);
        }
        EXPECT_EQ(classes, (std::set<int32_t>{0, 2, 4}));
        polyra::testing::TDebugCapture capture;
        m.G().GetStatistics();
        ASSERT_EQ(capture.Texts.size(), 7u);
        EXPECT_EQ(capture.Texts[0], "Road 7");
        EXPECT_EQ(capture.Texts[6], "  Triangles " + std::to_string(m.G().Triangles.size()));
    }
}

}  // namespace
}  // namespace vialtro
