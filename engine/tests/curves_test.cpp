#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;


struct TPoint {
    double X, Y;
    bool operator==(const TPoint&) const = default;
};

// The figures, with the transformation off (world units are pixels); the
// vertices of the last primitive stay in the immediate buffers after vcEnd.
class CurveTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        TDrawingTest::SetUp();
        Saved = vcImmediateHandlers;
        vcImmediateHandlers.FlushPolygon = [] { ++Fills; };
        Fills = 0;
    }
    void TearDown() override
    {
        vcImmediateHandlers = Saved;
        TDrawingTest::TearDown();
    }
    static std::vector<TPoint> Vertices()
    {
        const vcTImmediateBuffers& b = vcImmediateBuffers;
        std::vector<TPoint> v;
        for (int32_t i = 0; i < b.DoublePositions.Count; ++i)
            v.push_back({b.DoublePositions.X[i], b.DoublePositions.Y[i]});
        return v;
    }
    static int32_t Count() { return vcImmediateBuffers.DoublePositions.Count; }
    static inline int32_t Fills = 0;
    vcTImmediateHandlers Saved;
};

TEST_F(CurveTest, ArcDirectionDecidesWhichWayRoundItRuns)
{
    vcArc(0, 0, 20, 3 * std::numbers::pi / 2, std::numbers::pi / 2, true);  // the end rises by 2 pi: through 0
    std::vector<TPoint> ccw = Vertices();
    ASSERT_GT(ccw.size(), 10u);
    for (const TPoint& p : ccw)
        EXPECT_GE(p.X, -1e-9);
    EXPECT_NEAR(ccw.back().X, 0, 1e-9);
    EXPECT_NEAR(ccw.back().Y, 20, 1e-9);
    vcArc(0, 0, 20, 3 * std::numbers::pi / 2, std::numbers::pi / 2, false);  // from pi / 2 to 3 pi / 2 through pi
    for (const TPoint& p : Vertices())
        EXPECT_LE(p.X, 1e-9);
}

TEST_F(CurveTest, CircleVertexCountsAndFillModes)
{
    vcCircleOutline(32, 24, 10);
    EXPECT_EQ(Count(), 32);  // ceil(2 pi 10 / 2)
    vcCircleOutline(32, 24, 0);
    EXPECT_EQ(Count(), 1);
    vcCircle(32, 24, 10);  // fill mode 2 by default: filled
    EXPECT_EQ(Fills, 1);
    vcSetPolygonFillMode(1);
    vcCircle(32, 24, 10);
    EXPECT_EQ(Fills, 1);
    EXPECT_NE(CountOther(0), 0);
    vcCircleFilled(32, 24, 10);
    EXPECT_EQ(Fills, 2);
}

TEST_F(CurveTest, ArcOfAWholeNumberOfStepsEndsExactlyAtItsEnd)
{
    vcSetCurveQuality(std::numbers::pi / 8);
    vcArc(0, 0, 1, 0, std::numbers::pi / 2, true);
    std::vector<TPoint> v = Vertices();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v.back(), (TPoint{std::cos(std::numbers::pi / 2), 1}));
}

TEST_F(CurveTest, PiesCloseThroughTheCentreAndSectorsSortTheirRadii)
{
    vcPieFilled(30, 20, 10, 0, std::numbers::pi / 3, true);
    EXPECT_EQ(Vertices().back(), (TPoint{30, 20}));
    vcRingSectorOutline(30, 20, 5, 15, 0.2, 1.4, true);
    std::vector<TPoint> sorted = Vertices();
    vcRingSectorOutline(30, 20, 15, 5, 0.2, 1.4, true);
    EXPECT_EQ(Vertices(), sorted);
    for (const TPoint& p : sorted)
        EXPECT_LE(std::atan2(p.Y - 20, p.X - 30), 1.4 + 1e-12);
}

TEST_F(CurveTest, EllipsesOfEqualRadiiAreCircles)
{
    vcCircleOutline(30, 20, 12);
    std::vector<TPoint> circle = Vertices();
    vcEllipseOutline(30, 20, 12, 12);
    EXPECT_EQ(Vertices(), circle);
    // With ry = 0 the angles are used as they are.
    vcEllipticArc(0, 0, 10, 0, 0, 0, std::numbers::pi / 2, true);
    EXPECT_EQ(Vertices().back(), (TPoint{10 * std::cos(std::numbers::pi / 2), 0}));
}

TEST_F(CurveTest, BulgeArcsRunByTheSignOfTheBulge)
{
    vcBulgeArc(0, 0, 20, 0, 1, true);
    std::vector<TPoint> positive = Vertices();
    ASSERT_GT(positive.size(), 3u);
    for (const TPoint& p : positive)
        EXPECT_LE(p.Y, 1e-9);
    EXPECT_NEAR(positive.front().X, 0, 1e-9);
    EXPECT_NEAR(positive.back().X, 20, 1e-9);
    // A negative bulge has a negative radius; with the transformation off
    // its angle step was negative and the walk never ended.
    vcBulgeArc(0, 0, 20, 0, -1, true);
    std::vector<TPoint> negative = Vertices();
    ASSERT_GT(negative.size(), 3u);
    for (const TPoint& p : negative)
        EXPECT_GE(p.Y, -1e-9);
}

TEST_F(CurveTest, QualitiesThatUsedToHangAreBounded)
{
    for (double q : {0.0, -1.0, std::nan("")}) {
        vcSetCurveQuality(q);
        vcCircleOutline(32, 24, 10);
        EXPECT_GT(Count(), 0);
        EXPECT_LE(Count(), vcMaxCurveSegments + 1) << q;
    }
    vcCurrentState.CurveQualityMode = 1;
    vcSetCurveQuality(0);
    vcArc(32, 24, 10, 0, std::numbers::pi, true);
    EXPECT_LE(Count(), vcMaxCurveSegments + 2);
    vcCurrentState.CurveQualityMode = 0;
    vcSetCurveQuality(2);
    vcCircleOutline(0, 0, 1e12);
    EXPECT_LE(Count(), vcMaxCurveSegments + 1);
    vcArc(0, 0, 10, 0, 1e300, true);
    EXPECT_LE(Count(), vcMaxCurveSegments + 2);
}

TEST_F(CurveTest, BezierDepthIsBoundedAndNonFiniteCurvesAreSkipped)
{
    vcSetCurveQuality(-1);  // never flat
    vcBezier(5, 5, 60, 5, 5, 40, 60, 40);
    EXPECT_EQ(Count(), (1 << vcMaxBezierDepth) + 1);
    vcSetCurveQuality(2);
    vcBezier(5, 5, std::nan(""), 5, 5, 40, 60, 40);
    EXPECT_EQ(Count(), (1 << vcMaxBezierDepth) + 1);  // no new primitive
}

TEST_F(CurveTest, BezierBeyondOneSideOfTheScissorIsSkippedWhole)
{
    vcPoint(1, 1);  // a primitive of one vertex, so that a new one shows
    vcBezier(-30, 5, -20, 40, -10, 5, -1, 40);  // all left of column 0
    EXPECT_EQ(Count(), 1);
    vcBezier(-30, 5, 20, 40, 30, 5, 80, 40);  // crosses: drawn whole
    EXPECT_EQ(Vertices().front(), (TPoint{-30, 5}));
    EXPECT_EQ(Vertices().back(), (TPoint{80, 40}));
    EXPECT_NE(CountOther(0), 0);
}

TEST_F(CurveTest, RectanglesKeepTheirCornersAsGiven)
{
    vcRectangleFilled(10, 10, 0, 0);
    std::vector<TPoint> reversed = Vertices();
    vcRectangleFilled(0, 0, 10, 10);
    std::vector<TPoint> forward = Vertices();
    EXPECT_EQ(forward, (std::vector<TPoint>{{10, 10}, {10, 0}, {0, 0}, {0, 10}}));
    EXPECT_EQ(reversed, (std::vector<TPoint>{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    vcRoundRectCornersOutline(20, 30, 5, 8, 3, 0);
    EXPECT_EQ(Vertices(), (std::vector<TPoint>{{5, 8}, {20, 8}, {20, 30}, {5, 30}}));
    vcRoundRectOutline(5, 8, 20, 30, 3);
    EXPECT_GT(Count(), 8);
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

// Far from zero a turn is below the spacing of the doubles: raising an
// angle by whole turns once never ended (vcArc(32, 24, 10, 1e18, 0, true)
// hung), and chords, pies and ring sectors share the rule. Angles that are
// not finite draw nothing.
TEST_F(CurveTest, ArcAtAnglesNear1e18Ends)
{
    for (double a : {1e18, -1e18, 1e300, -1e300, 4.5e15})
        for (bool ccw : {true, false}) {
            vcArc(32, 24, 10, a, 0, ccw);
            EXPECT_LE(Count(), vcMaxCurveSegments + 2) << a;
            vcArc(32, 24, 10, 0, a, ccw);
            EXPECT_LE(Count(), vcMaxCurveSegments + 2) << a;
            vcArc(32, 24, 10, a, a + 1, ccw);
            EXPECT_LE(Count(), vcMaxCurveSegments + 2) << a;
            vcChordOutline(32, 24, 10, a, 1, ccw);
            vcChordFilled(32, 24, 10, -a, 1, ccw);
            vcPieFilled(32, 24, 10, a, -a, ccw);
            vcRingSectorOutline(32, 24, 5, 10, a, 2, ccw);
            vcRingSectorFilled(32, 24, 5, 10, 2, a, ccw);
            vcEllipticArc(32, 24, 10, 5, 0.3, a, 0, ccw);
            vcEllipticChordFilled(32, 24, 10, 5, 0.3, 0, a, ccw);
            EXPECT_LE(Count(), vcMaxCurveSegments + 3) << a;
        }
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        vcArc(32, 24, 10, 0, 0.5, true);
        const int32_t before = Count();
        EXPECT_GT(before, 0);
        const int32_t fills = Fills;
        vcArc(32, 24, 10, bad, 0, true);
        vcPieFilled(32, 24, 10, 0, bad, true);
        EXPECT_EQ(Count(), before) << bad;
        EXPECT_EQ(Fills, fills) << bad;
    }
}

// Arcs of spans between 1e5 and 1e6 radians were walked in at most 131,072
// steps of more than a turn each, so their chords crossed the circle (at
// radius 60 a span of 5e5 lit 9,111 pixels more than 3 px off it), and
// vcArc(32, 24, 10, 1e6, 323.18, false) drew for 20 s. A span of more than
// one turn draws the full circle once: no pixel off the circle, and no more
// pixels or vertices than the circle itself.
TEST_F(CurveTest, ArcSpansOfMoreThanOneTurnDrawTheCircleOnce)
{
    Open(160, 160);
    const auto offCircle = [&] {
        int32_t off = 0;
        for (int32_t y = 0; y < 160; ++y)
            for (int32_t x = 0; x < 160; ++x)
                if (Pixel(x, y) != 0 && std::fabs(std::hypot(x - 80.0, y - 80.0) - 60) > 3)
                    ++off;
        return off;
    };
    vcCircleOutline(80, 80, 60);
    const int32_t circlePixels = CountOther(0), circleVertices = Count();
    for (const double start : {0.0, 323.18, -1e5, 4.5e15})
        for (const double span : {2 * std::numbers::pi + 0.01, 1e5, 2.5e5, 5e5, 8e5, 999999.0, 1e6, 3e6, 1e12}) {
            for (const bool ccw : {true, false}) {
                Surface->Fill(0, 1);
                vcArc(80, 80, 60, ccw ? start : start + span, ccw ? start + span : start, !ccw);
                EXPECT_EQ(offCircle(), 0) << start << " " << span;
                EXPECT_LE(CountOther(0), circlePixels + 8) << start << " " << span;
                EXPECT_LE(Count(), circleVertices + 1) << start << " " << span;
            }
            Surface->Fill(0, 1);
            vcPieFilled(80, 80, 60, start, start + span, true);
            EXPECT_EQ(offCircle(), 0) << start << " " << span;
            vcRingSectorOutline(80, 80, 40, 60, start, start + span, true);
            EXPECT_LE(Count(), 2 * circleVertices + 4) << start << " " << span;
        }
    vcArc(32, 24, 10, 1e6, 323.18, false);
    vcCircleOutline(32, 24, 10);
    const int32_t small = Count();
    vcArc(32, 24, 10, 1e6, 323.18, false);
    EXPECT_LE(Count(), small + 1);
}

}  // namespace
}  // namespace polyra
