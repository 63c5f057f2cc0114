#include "view3d/road/road_graphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine_test_support.h"
#include "road_model_test_support.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_render_view.h"
#include "view3d/tuning/tuning_switches.h"
#include <limits>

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
            if (t->Index == 2) {
                for (int32_t k : t->V)
                    EXPECT_NEAR(m.G().Vertices[size_t(k)].PosT.X, 2.3, 0.125 + 1e-9);
            }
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

namespace vialtro {
namespace {

using namespace vialtro::testing_road;

struct TSightModel {
    TTestRoad Road;
    TIdentitySpace Space;
    std::unique_ptr<TCSectionList> L;
    TColorScale Scale;
    TSightModel()
    {
        AddFixtureSections(Road, 40, 12.5, 1000);
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
        Scale.Stops = {{0, 1, 0, 0}, {50, 1, 1, 0}, {100, 0, 1, 0}};
    }
    TCSectionGraph& Graph(double Lo, double Hi, double Displacement)
    {
        TCSectionGraph* g = L->NewGraph();
        g->SetRangeLo(Lo);
        g->SetRangeHi(Hi);
        g->SetDisplacement(Displacement);
        g->SetRoadAsSource(true);
        g->SetColorScale(&Scale);
        return *g;
    }
};

TEST(RoadSightGraph, UnlimitedSightIsOneSegmentOfTheTopClass)
{
    TSightModel m;
    for (auto& f : m.L->T3dFrames)
        f.VisibilityL = f.VisibilityR = std::numeric_limits<double>::infinity();
    TCSectionGraph& g = m.Graph(0, 87, 1.75);
    g.Generate();
    ASSERT_EQ(g.Segments.size(), 1u);
    EXPECT_EQ(g.Segments[0]->Index, 2);
    ASSERT_GT(g.Segments[0]->PointCount(), 2);
    for (const auto& p : g.Segments[0]->Points) {
        EXPECT_EQ(p.Value, 1e100);
        EXPECT_EQ(p.Color.G, 1);
        EXPECT_EQ(p.Color.R, 0);
        // Half a metre wide on the displaced axis, lifted 0.05 and 0.5.
        EXPECT_NEAR(p.Sides[1].Pos.X - p.Sides[0].Pos.X, 0.5, 1e-12);
        EXPECT_NEAR(p.Center.Pos.X, 1.75, 1e-12);
    }
    // The ends of the segment were dropped: it starts after 0 and ends before 87.
    EXPECT_GT(g.Segments[0]->Points.front().Center.Pos.Y, 0);
    EXPECT_LT(g.Segments[0]->Points.back().Center.Pos.Y, 87);
    EXPECT_FALSE(g.Invalidated());
}

TEST(RoadSightGraph, ClassChangesSplitSegmentsAndTwoSampleSegmentsVanish)
{
    TSightModel m;
    // Short sight (class 0) up to station 40, long (class 2) from there on,
    // on the right; the left side changes class at every metre.
    for (size_t i = 0; i < m.L->T3dFrames.size(); ++i) {
        m.L->T3dFrames[i].VisibilityR = i < 40 ? 20 : 150;
        m.L->T3dFrames[i].VisibilityL = i % 2 ? 20 : 150;
    }
    T3dTuningSwitches saved = T3dSwitches();
    T3dSwitches().StripesSamplingStep = 0;  // 1 m samples: one per frame
    TCSectionGraph& right = m.Graph(0, 87, 1.75);
    right.Generate();
    ASSERT_EQ(right.Segments.size(), 2u);
    EXPECT_EQ(right.Segments[0]->Index, 0);
    EXPECT_EQ(right.Segments[1]->Index, 2);
    for (const auto& p : right.Segments[0]->Points)
        EXPECT_LT(p.Center.Pos.Y, 40);
    for (const auto& p : right.Segments[1]->Points)
        EXPECT_GT(p.Center.Pos.Y, 40);

    TCSectionGraph& left = m.Graph(0, 87, -1.75);
    left.Generate();
    size_t points = 0;
    for (const auto& s : left.Segments)
        points += s->Points.size();
    EXPECT_GT(left.Segments.size(), 40u);
    EXPECT_EQ(points, 0u);
    T3dSwitches() = saved;

    // The model's two graphs, one on the first lane of each side.
    struct TView : TRoadModelView {
        TT3dRoadViewSettings S;
        TColorScale Scale;
        const TT3dRoadViewSettings& RoadViewSettings() const override { return S; }
        TGrxRenderingMode RenderingMode() const override { return TGrxRenderingMode::rmDefault; }
        TRoadModelSkyLight SkyLight() const override { return {}; }
        polyra::vcTVector3 EyePosition() const override { return {}; }
        std::array<polyra::vcTPlane, 6> FrustumPlanes() const override { return {}; }
        bool RoadTriangleVisible(int32_t) const override { return true; }
        int32_t TextureId(const std::string&, double&) const override { return -1; }
        polyra::vcTVector3 TerrainLightDirection() const override { return {}; }
        double TerrainLightAmbient() const override { return 0; }
        const TColorScale* VisibilityColorScale() const override { return &Scale; }
    } view;
    m.L->GenerateGraphs(view);
    ASSERT_EQ(m.L->Graphs.size(), 2u);
    const TCSectionLane& l0 = *m.L->Lanes[0].front();
    EXPECT_EQ(m.L->Graphs[0]->Displacement(), l0.Position + l0.Width / 2);
    EXPECT_EQ(m.L->Graphs[1]->RangeHi(), 487);
    EXPECT_EQ(m.L->Graphs[1]->ColorScale(), &view.Scale);
    m.L->Graphs[0]->Generate();
    EXPECT_FALSE(m.L->Graphs[0]->Invalidated());
    m.L->InvalidateGraphs();
    EXPECT_TRUE(m.L->Graphs[0]->Invalidated());
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// Between frames of unlimited sight the sight stays unlimited instead of
// becoming no number; beside a limited frame the nearer one holds.
TEST(RoadSightGraph, UnlimitedSightBetweenFramesIsNotANumberFault)
{
    TSightModel m;
    auto& f = m.L->T3dFrames;
    f[10].VisibilityR = f[11].VisibilityR = std::numeric_limits<double>::infinity();
    f[12].VisibilityR = 80;
    EXPECT_EQ(m.L->GetFrame(10.5).VisibilityR, std::numeric_limits<double>::infinity());
    EXPECT_EQ(m.L->GetFrame(11.3).VisibilityR, std::numeric_limits<double>::infinity());
    EXPECT_EQ(m.L->GetFrame(11.7).VisibilityR, 80);
}

}  // namespace
}  // namespace vialtro
