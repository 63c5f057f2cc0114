// The run-off lines of a ring road: traced from the axis out to the edge on
// both sides over a stand-in surface, joined across the axis with their
// arrows, and the small helpers that measure their ends.
#include "document/project.h"
#include "document/project_models.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "junctions/quarter_rec.h"
#include "road/road_services.h"
#include "road/slope_line_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace vialtro;

namespace {

constexpr double HalfPi = 1.5707963267948966;

// A plan with a ring of radius 30 round the origin, and the surface hooks
// replaced by a crowned stand-in: 2.5 % falling away from the axis on both
// sides (the direction of fall at a right angle to the axis), the height
// 100 less the fall. Both hooks are put back afterwards.
struct TRingSurface : ::testing::Test {
    TProjectModelRegistry SavedModels = ProjectModelRegistry();
    TRoadServices Saved = RoadServices();
    std::unique_ptr<TProject> Project;
    TRoad* Ring = nullptr;
    // The fall's direction on each side (radians against the axis) and its
    // height rule; tests change them.
    std::function<double(double offset)> Direction = [](double o) { return o >= 0 ? -HalfPi : HalfPi; };
    std::function<double(double station, double offset)> Height = [](double, double o) {
        return 100 - 0.025 * std::fabs(o);
    };
    int FallCalls = 0;

    void SetUp() override
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        Ring = plan.NewRoad(true);
        TRoadEditState s;
        s.PrePnt = {{0, 0}, {30, 0}};
        CreateCircularPIs(*Ring, s, false, Undefined, false);
        Ring->Calculate();
        Ring->GradeOptions.RoundAbout = true;
        RoadServices().FallAtXth = [this](const TRoad&, double, double offset, double& angle) {
            ++FallCalls;
            angle = Direction(offset);
            return angle == Undefined ? -1.0 : 2.5;
        };
        RoadServices().ZAtXth = [this](const TRoad&, double station, double offset, double) {
            return Height(station, offset);
        };
    }
    void TearDown() override
    {
        Project.reset();
        RoadServices() = Saved;
        ProjectModelRegistry() = SavedModels;
    }
    double OffsetOf(const TDrawingLine& l, int i) const
    {
        double d = 0;
        Ring->KmPosOfPoint(TRealPoint{l.GetPointX(i), l.GetPointY(i)}, d);
        return d;
    }
    double Edge(int side, double station) const { return Ring->ParLineByID(51 * side)->GetWidthAtXth(station); }
};

TDrawingLine* LineAt(const TDrawingLayer& layer, int i) { return static_cast<TDrawingLine*>(layer.Item(i)); }

}  // namespace

TEST_F(TRingSurface, EveryStationOfTheRingGetsOneLineFromEdgeToEdgeWithAnArrowOnEachHalf)
{
    ASSERT_TRUE(Ring->IsRoadClosed());
    ASSERT_NE(Ring->ParLineByID(51), nullptr);
    ASSERT_NE(Ring->ParLineByID(-51), nullptr);
    TDrawingLayer lines(Project.get()), bk(Project.get()), arrows(Project.get());
    const double E = Ring->EndXth(), step = 5;
    Ring->CreateDrawingSlopeLines(step, 0.5, &lines, &bk, &arrows);
    // Stations from step / 3 while below E - step / 3.
    int stations = 0;
    for (double x = step / 3; x < E - step / 3; x += step)
        ++stations;
    ASSERT_EQ(lines.Count(), stations);
    EXPECT_EQ(arrows.Count(), 2 * stations);  // both halves fall away from the axis
    ASSERT_EQ(bk.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LineAt(bk, i)->Count(), stations);
    for (int i = 0; i < lines.Count(); ++i) {
        const TDrawingLine& l = *LineAt(lines, i);
        ASSERT_GE(l.Count(), 4);
        double d = 0;
        const double x = Ring->KmPosOfPoint(TRealPoint{l.GetPointX(0), l.GetPointY(0)}, d);
        // One end on each edge, within the last halved step beyond it; the
        // line passes the axis on the way.
        const double a = OffsetOf(l, 0), b = OffsetOf(l, -1);
        const double left = std::min(a, b), right = std::max(a, b);
        EXPECT_NEAR(left, Edge(-1, x), 0.02) << i;
        EXPECT_NEAR(right, Edge(1, x), 0.02) << i;
        // Each vertex carries the surface's height, and no step is longer
        // than the step across.
        for (int k = 1; k < l.Count(); ++k) {
            EXPECT_NEAR(l.GetPointZ(k), 100 - 0.025 * std::fabs(OffsetOf(l, k)), 1e-6);
            EXPECT_LE(std::hypot(l.GetPointX(k) - l.GetPointX(k - 1), l.GetPointY(k) - l.GetPointY(k - 1)),
                      0.5 + 0.05 + 1e-9);
        }
    }
    // Each arrow's tip lies farther from the axis than the middle of its
    // barbs: it points downhill, away from the crown.
    for (int i = 0; i < arrows.Count(); ++i) {
        const TDrawingLine& arrow = *LineAt(arrows, i);
        ASSERT_EQ(arrow.Count(), 3);
        double d = 0;
        Ring->KmPosOfPoint(TRealPoint{(arrow.GetPointX(0) + arrow.GetPointX(2)) / 2,
                                      (arrow.GetPointY(0) + arrow.GetPointY(2)) / 2},
                           d);
        EXPECT_GT(std::fabs(OffsetOf(arrow, 1)), std::fabs(d)) << i;
    }
}

TEST_F(TRingSurface, OnlyARoundaboutRingOrAHelperRoadGetsLinesAndHostileStepsCannotHangTheTrace)
{
    TDrawingLayer lines(Project.get()), arrows(Project.get());
    Ring->GradeOptions.RoundAbout = false;
    Ring->CreateDrawingSlopeLines(5, 0.5, &lines, nullptr, &arrows);
    EXPECT_EQ(lines.Count(), 0);
    Ring->GradeOptions.RoundAbout = true;
    // Steps that are no number draw nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Ring->CreateDrawingSlopeLines(nan, 0.5, &lines, nullptr, &arrows);
    Ring->CreateDrawingSlopeLines(5, std::numeric_limits<double>::infinity(), &lines, nullptr, &arrows);
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(FallCalls, 0);
    // A zero or negative step across counts as 1 cm: each half takes at
    // most 100 steps, so it reaches a metre from the axis and no more.
    Ring->CreateDrawingSlopeLines(50, 0, &lines, nullptr, nullptr);
    ASSERT_GT(lines.Count(), 0);
    EXPECT_EQ(arrows.Count(), 0);  // no arrow layer, no arrows
    for (int i = 0; i < lines.Count(); ++i) {
        const TDrawingLine& l = *LineAt(lines, i);
        EXPECT_LE(std::fabs(OffsetOf(l, 0)), 1.01 + 1e-9);
        EXPECT_LE(std::fabs(OffsetOf(l, -1)), 1.01 + 1e-9);
    }
    // A plain open road has no run-off lines.
    THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
    TRoad* open = plan.NewRoad(true);
    for (auto [x, y] : {std::pair{100.0, 0.0}, {300.0, 0.0}}) {
        TRoadPI* pi = open->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    open->Calculate();
    open->GradeOptions.RoundAbout = true;
    const int before = lines.Count();
    open->CreateDrawingSlopeLines(5, 0.5, &lines, nullptr, nullptr);
    EXPECT_EQ(lines.Count(), before);
}

TEST_F(TRingSurface, WaterFlowingTowardsTheAxisIsStillTracedOutwardAndShareOneArrow)
{
    // The right side falls towards the axis: its half is still traced from
    // the axis out to the right edge, and the joined line, falling one way
    // from edge to edge, gets one arrow.
    Direction = [](double) { return HalfPi; };
    Height = [](double, double o) { return 100 - 0.025 * o; };
    TDrawingLayer lines(Project.get()), arrows(Project.get());
    Ring->CreateDrawingSlopeLines(20, 0.5, &lines, nullptr, &arrows);
    ASSERT_GT(lines.Count(), 0);
    EXPECT_EQ(arrows.Count(), lines.Count());
    for (int i = 0; i < lines.Count(); ++i) {
        const TDrawingLine& l = *LineAt(lines, i);
        const double a = OffsetOf(l, 0), b = OffsetOf(l, -1);
        double d = 0;
        const double x = Ring->KmPosOfPoint(TRealPoint{l.GetPointX(0), l.GetPointY(0)}, d);
        EXPECT_NEAR(std::max(a, b), Edge(1, x), 0.02);
        EXPECT_NEAR(std::min(a, b), Edge(-1, x), 0.02);
    }
}

TEST_F(TRingSurface, UnknownHeightsAddNoVertexAndASurfaceWithoutHeightsLeavesNoEmptyLines)
{
    TDrawingLayer lines(Project.get());
    // Heights known only within 2 m of the axis: the halves stop being
    // extended there (the trace goes on, but adds nothing).
    Height = [](double, double o) { return std::fabs(o) <= 2 ? 100 - 0.025 * std::fabs(o) : Undefined; };
    Ring->CreateDrawingSlopeLines(40, 0.5, &lines, nullptr, nullptr);
    ASSERT_GT(lines.Count(), 0);
    for (int i = 0; i < lines.Count(); ++i)
        for (int k = 0; k < LineAt(lines, i)->Count(); ++k)
            EXPECT_LE(std::fabs(OffsetOf(*LineAt(lines, i), k)), 2 + 1e-9);
    // No heights at all: no line is left in the layer.
    TDrawingLayer none(Project.get());
    Height = [](double, double) { return Undefined; };
    Ring->CreateDrawingSlopeLines(40, 0.5, &none, nullptr, nullptr);
    EXPECT_EQ(none.Count(), 0);
    // No direction of fall: nothing at all.
    Direction = [](double) { return Undefined; };
    Height = [](double, double) { return 100.0; };
    Ring->CreateDrawingSlopeLines(40, 0.5, &none, nullptr, nullptr);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(TRingSurface, ADirectionTurningPastFifteenDegreesHalvesTheStepAndKeepsOnlyTheClosingPoint)
{
    // Beyond 1.5 m right of the axis the fall turns by 30 degrees: the half
    // stops adding vertices where it turned and closes with one pending
    // point; the left half is untouched.
    Direction = [](double o) { return o >= 0 ? (o > 1.5 ? -HalfPi + 0.5236 : -HalfPi) : HalfPi; };
    TDrawingLayer lines(Project.get());
    const TQuarterRec none;
    TDrawingLine* right = Ring->CreateDrawingSlopeOnXth(nullptr, 10, 0.5, 1, &lines, nullptr, 1, 1, false, false,
                                                       none, 51, false, false, false);
    ASSERT_NE(right, nullptr);
    // Vertices at steps of 0.5 out to 1.5 m, then the trial beyond (the
    // first turned one) never becomes a vertex on its own.
    int beyond = 0;
    for (int k = 0; k < right->Count(); ++k)
        beyond += OffsetOf(*right, k) > 1.5 + 0.5 + 1e-9;
    EXPECT_LE(beyond, 1);
    EXPECT_LE(right->Count(), 6);
    TDrawingLine* left = Ring->CreateDrawingSlopeOnXth(nullptr, 10, 0.5, 1, &lines, nullptr, -1, 1, false, false,
                                                      none, 51, false, false, false);
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(OffsetOf(*left, -1), Edge(-1, 10), 0.02);
}

TEST_F(TRingSurface, LineEndsAreMeasuredOnTheRoadWithTheirFallbacks)
{
    TDrawingLayer lines(Project.get());
    TDrawingLine* a = lines.NewLine();
    TDrawingLine* b = lines.NewLine();
    double x = 0, y = 0;
    Ring->ExtPointPerpToAxis(20, 3, x, y);
    a->AddPoint(-1, 0, 0, 0, false);
    a->AddPoint(-1, x, y, 0, false);
    Ring->ExtPointPerpToAxis(40, -3, x, y);
    b->AddPoint(-1, x, y, 0, false);
    EXPECT_NEAR(Ring->LineEndXth(-1, a), 20, 1e-3);
    EXPECT_EQ(Ring->LineEndXth(-7, nullptr), -7);
    TDrawingLine* empty = lines.NewLine();
    EXPECT_EQ(Ring->LineEndXth(-7, empty), -7);
    EXPECT_NEAR(Ring->LineEndXth(-1, false, a, b), 40, 1e-3);
    // The corner side: A for quarters 1 and 4, B for 2 and 3; the other way
    // round with the flag.
    struct TCase {
        bool Flag;
        int Quarter;
        double End;
    };
    for (const TCase& c : {TCase{false, 1, 20}, {false, 4, 20}, {false, 2, 40}, {false, 3, 40}, {true, 1, 40},
                           {true, 2, 20}}) {
        EXPECT_NEAR(Ring->SideLineEndXth(-1, c.Flag, a, b, c.Quarter), c.End, 1e-3) << c.Flag << c.Quarter;
        EXPECT_NEAR(TRoad::OtherRoadSideLineEndXth(*Ring, -1, c.Flag, a, b, c.Quarter), c.End, 1e-3);
    }
    // A point no station reaches falls back.
    TDrawingLine* far = lines.NewLine();
    far->AddPoint(-1, 1e9, 1e9, 0, false);
    EXPECT_EQ(Ring->LineEndXth(-5, far), -5);
    TRoad::FreeDrawingLinePair(a, b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(lines.Count(), 2);
    TDrawingLine* missing = nullptr;
    TRoad::FreeDrawingLinePair(missing, far);
    EXPECT_EQ(lines.Count(), 1);
}

// ---- an access on a ring ----

#include "road/design_intersection.h"
#include "road/plan_junctions.h"
#include "road/tests/intersection_fixture.h"

namespace {

// The fixture's access of a two-way road on a one-way ring of radius 25,
// computed with its helper roads, over the crowned stand-in surface.
struct TAccessSurface : ::testing::Test {
    TRoadServices Saved = RoadServices();
    std::unique_ptr<test_junction::TJunctionPlan> P;
    void SetUp() override
    {
        P = std::make_unique<test_junction::TJunctionPlan>(test_junction::TKind::Access);
        auto* design = dynamic_cast<TDesignIntersection*>(P->X);
        ASSERT_NE(design, nullptr);
        ASSERT_TRUE(design->CalculateIntersection(true));
        P->Main->GradeOptions.RoundAbout = true;
        RoadServices().FallAtXth = [](const TRoad&, double, double offset, double& angle) {
            angle = offset >= 0 ? -HalfPi : HalfPi;
            return 2.5;
        };
        RoadServices().ZAtXth = [](const TRoad&, double, double offset, double) {
            return 100 - 0.025 * std::fabs(offset);
        };
    }
    void TearDown() override
    {
        P.reset();
        RoadServices() = Saved;
    }
    // The largest distance of a vertex of the layer's lines from the ring's
    // centre (1000, -25).
    static double Reach(const TDrawingLayer& layer)
    {
        double most = 0;
        for (int i = 0; i < layer.Count(); ++i)
            for (int k = 0; k < LineAt(layer, i)->Count(); ++k)
                most = std::max(most, std::hypot(LineAt(layer, i)->GetPointX(k) - 1000,
                                                 LineAt(layer, i)->GetPointY(k) + 25));
        return most;
    }
};

}  // namespace

TEST_F(TAccessSurface, BothHelperRoadsGetLinesThatStayOnTheAccessAndEndOnTheRing)
{
    for (const int32_t id : {P->X->InRoadId, P->X->OutRoadId}) {
        TRoad* helper = P->Plan->RoadByRoadSetID(id);
        ASSERT_NE(helper, nullptr);
        ASSERT_EQ(helper->GetIntersectionOfHelper(), P->X);
        TDrawingLayer lines(P->Project.get()), bk(P->Project.get()), arrows(P->Project.get());
        helper->CreateDrawingSlopeLines(1.5, 0.5, &lines, &bk, &arrows);
        EXPECT_GT(lines.Count(), 5) << id;
        EXPECT_GT(arrows.Count(), 0) << id;
        ASSERT_EQ(bk.Count(), 3);
        for (int i = 0; i < lines.Count(); ++i) {
            const TDrawingLine& l = *LineAt(lines, i);
            EXPECT_LE(l.Count(), 2 * 101);
            // Every line is a line of the access: no vertex runs away from
            // the ring and the helper road.
            for (int k = 0; k < l.Count(); ++k) {
                double d = 0;
                const double x = helper->KmPosOfPoint(TRealPoint{l.GetPointX(k), l.GetPointY(k)}, d);
                const double ringOffset = [&] {
                    double o = 0;
                    P->Main->KmPosOfPoint(TRealPoint{l.GetPointX(k), l.GetPointY(k)}, o);
                    return std::fabs(o);
                }();
                EXPECT_TRUE((x != Undefined && std::fabs(d) < 20) || ringOffset < 20) << id << " " << i << " " << k;
            }
        }
    }
}

TEST_F(TAccessSurface, TheRingWithItsAccessStillGetsItsLinesAndTheyStayOnTheRing)
{
    TDrawingLayer lines(P->Project.get()), arrows(P->Project.get());
    P->Main->CreateDrawingSlopeLines(1.5, 0.5, &lines, nullptr, &arrows);
    const double E = P->Main->EndXth();
    int plain = 0;
    for (double x = 0.5; x < E - 0.5; x += 1.5)
        ++plain;
    // The lines of the zone of the access are corrected onto its points and
    // some extra ones added there; none is lost elsewhere.
    EXPECT_GE(lines.Count(), plain - 6);
    EXPECT_LE(lines.Count(), plain + 20);
    EXPECT_LT(Reach(lines), 25 + 15);
    // Where the traces reach the access's points, extra lines are traced
    // onto the points they skipped, in green.
    int extra = 0;
    for (int i = 0; i < lines.Count(); ++i)
        extra += LineAt(lines, i)->Color == 0x00A800;
    EXPECT_GE(extra, 1);
}
