// The output driver base: colours, pens, the page mapping, collection of
// polylines, polygons and areas, curves, line types, hatches, the grid and
// the rulers, as they reach the Driver operations.
#include "graphics/generic_output.h"

#include "output_test_support.h"

#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "core/global_texts.h"
#include "core/translate.h"
#include "engine/line_pattern.h"
#include "engine/polygon_pattern.h"
#include "engine/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vialtro;
using vialtro::testing::TRecordingOutput;

namespace {

// Translations, global texts and line types are shared by the whole process, so they are rebuilt
// before each test and freed after it. Otherwise the types added by one test would shift the
// numbers seen by the next.
struct Output : ::testing::Test {
    TRecordingOutput Out;
    void SetUp() override
    {
        FreeTranslations();
        SetGlobalTexts();
        CreateLineTypes();
        // A page of 40 x 30 cm at 1:1000 around (1000, 2000): line-type
        // lengths are then world units.
        Out.SetWorld(1000, 2000, 40, 30, 0, 1000, 1000, TPageMargins{});
    }
    void TearDown() override
    {
        FreeLineTypes();
        FreeTranslations();
    }
    // A line type of these dash and gap lengths; its number.
    int32_t DashedType(std::vector<double> lengths) { return AddLineType("test", NewCompositeLinePattern(lengths)) + 1; }
};

}  // namespace

// Colours go in as $RRGGBB and are stored in device order, so 0x123456 becomes 0x563412. With
// translation on, white and 0xFFFFFE are special cases; with it off, both are only reordered.
TEST_F(Output, ColoursPrintForWhitePaper)
{
    Out.PrnSetColor(0xFFFFFF);
    EXPECT_EQ(Out.curColor, 0x000000u) << "white prints black";
    Out.PrnSetColor(0xFFFFFE);
    EXPECT_EQ(Out.curColor, 0xFFFFFFu) << "$FFFFFE asks for true white";
    Out.SetColorTranslation(false);
    Out.PrnSetColor(0xFFFFFF);
    EXPECT_EQ(Out.curColor, 0xFFFFFFu);
    Out.PrnSetColor(0xFFFFFE);
    EXPECT_EQ(Out.curColor, 0xFEFFFFu) << "device order $BBGGRR";
    Out.PrnSetColor(0x123456);
    EXPECT_EQ(Out.curColor, 0x563412u);
    EXPECT_EQ(Out.curFillStyle, &SolidPolygonPattern()) << "a colour brings the solid brush";

    // TranslateColor answers before the bytes are reordered. The grey 84 is 0x54 in all three
    // channels, and the flag works although colour translation is still off.
    Out.BlackAndWhite = true;
    EXPECT_EQ(Out.TranslateColor(0xFF0000), 0x545454u) << "red turns grey 84";
    Out.BlackAndWhite = false;
    // Gamma 2 takes the square root of the channel's share: 255 * sqrt(64 / 255) = 127.75.
    Out.SetColorGamma(2);
    EXPECT_EQ(Out.TranslateColor(0x000040), 0x000080u) << "64 becomes 127.75, rounded to 128";
}

TEST_F(Output, PenScalesTheLineTypeToThePaper)
{
    // At 1:500 the factor is 500 / 1000, half of what the fixture's 1:1000 page gives for the same
    // pen.
    Out.SetWorld(0, 0, 40, 30, 0, 500, 500, TPageMargins{});
    Out.PrnSetPen(0xFF0000, 25, 2, 1, true);
    EXPECT_EQ(Out.curLineTypeScale, 0.5);
    EXPECT_EQ(Out.curLineWidth, 25);
    EXPECT_EQ(Out.curLineType, 2);
    EXPECT_TRUE(Out.curLineTypeInvert);
    Out.Driver = 3;
    // The scale is worked out when the pen is set, so the pen must be set again after Driver
    // changes.
    Out.PrnSetPen(0xFF0000, 25, 2, 1, false);
    EXPECT_EQ(Out.curLineTypeScale, 1) << "DXF keeps line types in paper units";
}

TEST_F(Output, RectanglesTrianglesAndClosedPolylines)
{
    Out.PrnRectangle(0, 0, 4, 2, false);
    auto runs = Out.Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 5u) << "an open polyline of the corners and the first again";
    EXPECT_EQ(runs[0][2].X, 4);
    EXPECT_EQ(runs[0][2].Y, 2);
    EXPECT_EQ(runs[0][4].X, 0);
    EXPECT_EQ(Out.Stores, 1);
    EXPECT_EQ(Out.Restores, 1);
    // The filled form goes to the polygon operation with its four corners only; the first is not
    // repeated.
    Out.PrnRectangle(0, 0, 4, 2, true);
    ASSERT_EQ(Out.Polygons.size(), 1u);
    EXPECT_EQ(Out.Polygons[0].size(), 4u);

    // Runs works on all lines recorded so far, so each case starts from an empty record.
    Out.Lines.clear();
    Out.PrnPolylineBegin(true);
    Out.PrnPolyPoint(0, 0);
    Out.PrnPolyPoint(1, 0);
    Out.PrnPolyPoint(1, 1);
    Out.PrnPolylineEnd(0);
    runs = Out.Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 4u) << "A-B-C-A";
    EXPECT_EQ(runs[0][3].X, 0);
    EXPECT_EQ(runs[0][3].Y, 0);

    // Closing copies the first point, so the empty collection is a case of its own.
    Out.Lines.clear();
    Out.PrnPolylineBegin(true);
    Out.PrnPolylineEnd(0);
    EXPECT_TRUE(Out.Lines.empty()) << "a closed polyline without points gets no closing point";
}

// The area's rings become one point list. The outer ring with its closing point gives 5 points,
// then comes (0, 0) again, then the closed hole with 5, then (0, 0): 12 in all. The bridge between
// (0, 0) and (3, 3) is walked out and back and so encloses nothing. Both rings run the same way
// round, so the hole stays empty under an even-odd fill, not under a non-zero winding fill.
TEST_F(Output, AnAreaIsOneFillWithTheHolesBridged)
{
    Out.PrnAreaBegin();
    Out.PrnRectangle(0, 0, 10, 10, true);
    Out.PrnRectangle(3, 3, 6, 6, true);
    EXPECT_TRUE(Out.Polygons.empty()) << "polygons inside an area are rings, not fills";
    Out.PrnAreaEnd();
    ASSERT_EQ(Out.Polygons.size(), 1u);
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0},
                                                             {3, 3}, {6, 3},  {6, 6},   {3, 6},  {3, 3}, {0, 0}};
    ASSERT_EQ(Out.Polygons[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Out.Polygons[0][i].X, expected[i].first) << i;
        EXPECT_EQ(Out.Polygons[0][i].Y, expected[i].second) << i;
    }
    // The flag must drop here, or later polygons would be collected as rings and never reach the
    // driver.
    EXPECT_FALSE(Out.AreaActive);
}

TEST_F(Output, AStaleBulgeDoesNotBendALaterPolygon)
{
    Out.PrnPolylineBegin(false);
    Out.PrnPolyPointEx(0, 0, 1);
    // The bulge given with the last point has no edge left to bend. PrnPolyPoint below must not
    // pick it up, or the triangle would get arc points and more than three entries.
    Out.PrnPolyPointEx(4, 0, 1);
    Out.PrnPolylineEnd(0);
    Out.PrnPolygonBegin();
    Out.PrnPolyPoint(0, 0);
    Out.PrnPolyPoint(4, 0);
    Out.PrnPolyPoint(4, 4);
    Out.PrnPolygonEnd();
    ASSERT_EQ(Out.Polygons.size(), 1u);
    EXPECT_EQ(Out.Polygons[0].size(), 3u);
}

TEST_F(Output, BulgedEdgesOfPolygonsBecomeArcPoints)
{
    // A half circle of radius 2 from (0, 0) to (4, 0), counter-clockwise.
    Out.PrnPolygonBegin();
    // A bulge is the tangent of a quarter of the arc's angle: 1 is tan 45 degrees, hence 180
    // degrees. It belongs to the edge that starts at its point.
    Out.PrnPolyPointEx(0, 0, 1);
    Out.PrnPolyPoint(4, 0);
    Out.PrnPolygonEnd();
    ASSERT_EQ(Out.Polygons.size(), 1u);
    const auto& p = Out.Polygons[0];
    // The count is asked for, not written as a number, because it depends on the page scale.
    // Indexes 0 to n lie along the arc and one more point follows.
    const int32_t n = Out.ArcSegments(2, M_PI);
    ASSERT_EQ(p.size(), static_cast<size_t>(n + 2));
    EXPECT_NEAR(p[0].X, 0, 1e-9);
    // The wider tolerance covers an odd n, where no point falls exactly on the lowest spot of the
    // arc.
    EXPECT_NEAR(p[static_cast<size_t>(n / 2)].Y, -2, 1e-2) << "counter-clockwise from (0, 0) passes below";
    EXPECT_NEAR(p[static_cast<size_t>(n)].X, 4, 1e-9);
    // A bulge left on a point would bend the short chords a second time.
    for (const TPrnPoint& q : p)
        EXPECT_EQ(q.Bulge, 0);
}

// With the page turned by 90 degrees, a step along world x leaves the device column unchanged and
// moves the row towards smaller y.
TEST_F(Output, WorldToDeviceFollowsTheTurnedPage)
{
    Out.SetWorld(0, 0, 40, 30, 90, 1000, 1000, TPageMargins{});
    EXPECT_EQ(Out.Wx(1, 0), Out.Ox);
    EXPECT_EQ(Out.Wy(1, 0), Out.Oy - static_cast<int32_t>(std::nearbyint(1 / Out.DevScaleY)));
    // Page space ignores the turn and the world scale: 10 mm and 5 mm give 40 and 20.
    Out.SetPrintSpace(psPage);
    EXPECT_EQ(Out.Wx(10, 5), 40) << "4 device units per millimetre";
    EXPECT_EQ(Out.Wy(10, 5), 20);
    Out.SetPrintSpace(psDevice);
    EXPECT_EQ(Out.Wx(10.4, 0), 10);
    // Going back to world space must bring back the angle and scale given to SetWorld, which the
    // two other spaces replace.
    Out.SetPrintSpace(psWorld);
    EXPECT_EQ(Out.Strofi, 90);
    EXPECT_EQ(Out.ScaleX, 1000);
}

// Operations that a driver has to supply throw in the base, so a driver that lacks one shows at
// the first call. Layers and gradients are optional and do nothing there. The text settings have
// usable values before any call sets them.
TEST_F(Output, TheBaseLeavesTheDeviceOperationsAbstract)
{
    TGenericOutput base(nullptr);
    EXPECT_THROW(base.PrnLine(0, 0, 1, 1), EAbstractCall);
    EXPECT_THROW(base.BeginOut("plot"), EAbstractCall);
    EXPECT_THROW(base.PrnText(0, 0, "a"), EAbstractCall);
    EXPECT_NO_THROW(base.SetLayer("0"));
    EXPECT_NO_THROW(base.PrnGradientRect(0, 0, 1, 1, 0, 0, true));
    EXPECT_EQ(base.curTextFont, "Arial");
    EXPECT_EQ(base.curTextAlignment, polyra::vcalBottomLeft);
    EXPECT_EQ(base.curTextHeight, 0.1);
}

// The number of chords depends on the size on paper: 10 world units at 1:500 are a radius of 2 cm.
// Large arcs stop at an upper bound, tiny ones still get 2 chords, and a radius that is not a
// number gets 0, so loops over the result do not run.
TEST_F(Output, ArcDensityFollowsThePaper)
{
    Out.SetWorld(0, 0, 40, 30, 0, 500, 500, TPageMargins{});
    EXPECT_EQ(Out.ArcSegments(10, 2 * M_PI), 100);
    Out.SetWorld(0, 0, 40, 30, 0, 100, 100, TPageMargins{});
    EXPECT_EQ(Out.ArcSegments(1000, 2 * M_PI), 401);
    EXPECT_EQ(Out.ArcSegments(0.001, 2 * M_PI), 2);
    EXPECT_EQ(Out.ArcSegments(std::numeric_limits<double>::quiet_NaN(), 1), 0);
}

TEST_F(Output, ArcsRunCounterClockwiseFromTheNormalisedStart)
{
    Out.SetWorld(0, 0, 40, 30, 0, 500, 500, TPageMargins{});
    // An end below the start is taken one turn further: 350 to 10 is walked as 350 to 370, a sweep
    // of 20 degrees.
    Out.PrnCircleArc(0, 0, 10, 350, 10, false, 0);
    auto runs = Out.Runs();
    ASSERT_EQ(runs.size(), 1u);
    const auto& r = runs[0];
    EXPECT_EQ(r.size(), static_cast<size_t>(Out.ArcSegments(10, 20 * M_PI / 180) + 1)) << "a 20 degree arc";
    EXPECT_NEAR(r.front().X, 10 * std::cos(350 * M_PI / 180), 1e-9);
    EXPECT_NEAR(r.back().Y, 10 * std::sin(10 * M_PI / 180), 1e-9);
    Out.Lines.clear();
    // Reducing both angles to one turn would make 0 and 360 equal and the sweep empty, so the full
    // turn has to survive that step.
    Out.PrnCircle(0, 0, 10, false);
    EXPECT_EQ(Out.Lines.size(), 100u) << "a full circle stays whole";
    Out.Lines.clear();
    // The sector's points are the arc, then the centre, then the first arc point again.
    Out.PrnCircleArc(0, 0, 10, 0, 90, true, 2);
    ASSERT_EQ(Out.Polygons.size(), 1u);
    const auto& sector = Out.Polygons[0];
    EXPECT_EQ(sector[sector.size() - 2].X, 0) << "a sector goes through the centre";
    EXPECT_EQ(sector.back().X, sector.front().X);
}

TEST_F(Output, HugeOrNonFiniteAnglesDrawNothingOrTheSameArc)
{
    // At this size adding 5 or taking away 360 changes nothing in a double, so reducing the angle
    // by repeated subtraction would not end. The four calls together may leave at most one full
    // circle of lines.
    Out.PrnCircleArc(0, 0, 10, 1e300, 1e300 + 5, false, 0);
    Out.PrnCircleArc(0, 0, 10, std::numeric_limits<double>::quiet_NaN(), 10, false, 0);
    Out.PrnCircleArc(0, 0, 10, 0, std::numeric_limits<double>::infinity(), false, 0);
    Out.PrnEllipseArc(0, 0, 10, 5, 0, std::numeric_limits<double>::infinity(), 0, false, 0);
    EXPECT_LE(Out.Lines.size(), 401u);
    Out.Lines.clear();
    // Whole turns drop out: 1070 - 720 = 350 and -3590 + 3600 = 10, so this is the same 20 degree
    // arc as the one drawn next.
    Out.PrnCircleArc(0, 0, 10, 720 + 350, -3600 + 10, false, 0);
    const size_t far = Out.Lines.size();
    Out.Lines.clear();
    Out.PrnCircleArc(0, 0, 10, 350, 10, false, 0);
    EXPECT_EQ(far, Out.Lines.size());
}

// An elliptic arc whose end angle is the smaller (315 to 45, across the X
// radius) was walked downward from 315 to 45: the 270 degree complement of
// the arc the plan draws. It runs counter-clockwise through 0, as circular
// arcs do, whichever way the angles are written.
TEST_F(Output, AnEllipticArcWhoseEndIsTheSmallerRunsThroughZeroNotItsComplement)
{
    Out.SetWorld(0, 0, 40, 30, 0, 500, 500, TPageMargins{});
    // Four ways to write one arc: 675 - 360 = 315, -45 + 360 = 315 and 405 - 360 = 45. The angles
    // are polar, so an end has x = y in size: x * x / 100 + x * x / 25 = 1 gives x * x = 20. Taken
    // as ellipse parameters they would end at x = 7.07 instead.
    for (const auto& [from, to] : {std::pair{315.0, 45.0}, {-45.0, 45.0}, {675.0, 45.0}, {315.0, 405.0}}) {
        Out.Lines.clear();
        Out.PrnEllipseArc(0, 0, 10, 5, from, to, 0, false, 0);
        auto runs = Out.Runs();
        ASSERT_EQ(runs.size(), 1u) << from << " " << to;
        // The ends at polar +-45 degrees lie at x = sqrt(20), the rest of the
        // arc beyond: the complement reaches x = -10.
        for (const auto& p : runs[0])
            EXPECT_GE(p.X, std::sqrt(20.0) - 1e-6) << from << " " << to << ": " << p.X << " " << p.Y;
        // Starting below the axis and ending above it proves the direction; the x check alone
        // would also accept the arc walked backwards.
        EXPECT_LT(runs[0].front().Y, 0) << from << " " << to;
        EXPECT_GT(runs[0].back().Y, 0) << from << " " << to;
    }
}

TEST_F(Output, EllipseStepsUseTheWholePerimeter)
{
    Out.SetWorld(0, 0, 40, 30, 0, 500, 500, TPageMargins{});
    Out.PrnEllipseArc(0, 0, 10, 10, 0, 360, 0, false, 0);
    EXPECT_EQ(Out.Lines.size(), 100u) << "as many steps as the circle";
    Out.Lines.clear();
    // The step count comes from the full ellipse whatever the sweep, so short elliptic arcs are
    // drawn finer than circular ones.
    Out.PrnEllipseArc(0, 0, 10, 10, 0, 90, 0, false, 0);
    EXPECT_EQ(Out.Lines.size(), 100u) << "four times the 25 of a 90 degree arc";
    Out.Lines.clear();
    // A sweep this close to zero counts as empty, not as a full turn.
    Out.PrnEllipseArc(0, 0, 10, 10, 0, 0.0000001, 0, false, 0);
    EXPECT_TRUE(Out.Lines.empty());
    // A long, flat, turned ellipse must meet the upper bound on steps and still be drawn.
    Out.PrnEllipseArc(0, 0, 1000, 10, 0, 360, 30, false, 0);
    EXPECT_LE(Out.Lines.size(), 800u);
    EXPECT_GT(Out.Lines.size(), 0u);
    Out.Lines.clear();
    Out.PrnEllipseArc(0, 0, 10, 0, 0, 360, 0, false, 0);
    EXPECT_TRUE(Out.Lines.empty()) << "a semi-axis of 0 has no step length";
}

TEST_F(Output, BezierCurves)
{
    // All four points lie on one line, so the curve counts as flat without being split.
    Out.PrnBezierArc4(0, 0, 1, 0, 2, 0, 3, 0);
    auto runs = Out.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].size(), 2u) << "a straight control polygon gives P1 and P4";
    Out.Lines.clear();
    // The range form does not test flatness here: 32 points make 31 chords from t = 0 to t = 1.
    Out.PrnBezierArc4Range(0, 0, 0, 10, 10, 10, 10, 0, 0, 1);
    runs = Out.Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 32u);
    EXPECT_EQ(runs[0].front().X, 0);
    EXPECT_NEAR(runs[0].back().X, 10, 1e-12);
    EXPECT_NEAR(runs[0].back().Y, 0, 1e-12);
    // A curve that never flattens within the tolerance ends at the depth bound.
    Out.Lines.clear();
    // Squares of such coordinates overflow to infinity, so no piece ever counts as flat. Each
    // level of splitting doubles the pieces, which gives at most 2 to the power of MaxBezierDepth
    // lines.
    Out.PrnBezierArc4(0, 0, 0, 1e300, 1e300, 1e300, 1e300, 0);
    EXPECT_LE(Out.Lines.size(), static_cast<size_t>(1) << MaxBezierDepth);
    Out.PrnPolylineBegin(false);
    // This form adds to the open collection. Leaving out the end point lets curves be chained
    // without a doubled point at each joint.
    Out.PrnBezierArc4Points(0, 0, 5, 1, 0, 5, 2, 0, 5, 3, 0, 5);
    EXPECT_EQ(Out.PolyPointCount, 1) << "the caller adds the end point";
}

TEST_F(Output, DashRunsAndContinuousAxes)
{
    Out.PrnSetPen(0, 10, DashedType({2, 1}), 1, false);
    // The positions below hold only while pattern lengths equal world units, hence the stop if the
    // scale differs.
    ASSERT_EQ(Out.curLineTypeScale, 1);
    // The dash covers 0 to 2, the gap 2 to 3, and the next dash 3 to 5, where the line ends.
    Out.PrnLine(0, 0, 5, 0);
    auto runs = Out.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].front().X, 0);
    EXPECT_EQ(runs[0].back().X, 2);
    EXPECT_EQ(runs[1].front().X, 3);
    EXPECT_EQ(runs[1].back().X, 5);
    // A run follows the polyline round its corner.
    Out.Lines.clear();
    // The pattern is measured along the whole polyline: the first dash uses 1 unit before the
    // corner and 1 after it, the gap runs from (1, 1) to (1, 2), and the second dash ends at (1,
    // 4).
    Out.PrnPolylineBegin(false);
    Out.PrnPolyPoint(0, 0);
    Out.PrnPolyPoint(1, 0);
    Out.PrnPolyPoint(1, 4);
    Out.PrnPolylineEnd(0);
    runs = Out.Runs();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 3u);
    EXPECT_EQ(runs[0][2].X, 1);
    EXPECT_EQ(runs[0][2].Y, 1);
    EXPECT_EQ(runs[1].front().Y, 2);
    EXPECT_EQ(runs[1].back().Y, 4);

    Out.Lines.clear();
    Out.PrnSetPen(0, 10, 1, 1, false);
    Out.PrnLine(0, 0, 5, 0);
    EXPECT_EQ(Out.Lines.size(), 1u) << "continuous";
    Out.Lines.clear();
    Out.PrnSetPen(0, 10, 9999, 1, false);
    Out.PrnLine(0, 0, 5, 0);
    EXPECT_EQ(Out.Lines.size(), 1u) << "a line type outside the list falls back to the first";
    Out.Lines.clear();
    Out.PrnSetPen(0, 10, DashedType({0, 8}), 1, false);
    Out.PrnLine(0, 0, 5, 0);
    EXPECT_TRUE(Out.Lines.empty()) << "axis 0 without shapes draws nothing";
}

TEST_F(Output, PatternWalksThatWouldNotAdvanceDrawContinuous)
{
    // Scale 0 makes each dash and gap 0 long, so the walk would stay at the start for ever; the
    // line is drawn continuous instead.
    Out.PrnSetPen(0, 10, DashedType({2, 1}), 0, false);
    Out.PrnLine(0, 0, 5, 0);
    EXPECT_EQ(Out.Lines.size(), 1u) << "scale 0";
    polyra::vcTLinePattern zero;
    zero.Composite = true;
    zero.Axis = 2;
    zero.Segment = {0, 0};
    zero.SegmentCount = 2;
    Out.Lines.clear();
    // AddLineType gives an index from 0 while pens count line types from 1, hence the + 1.
    Out.PrnSetPen(0, 10, AddLineType("zero", &zero) + 1, 1, false);
    Out.PrnLine(0, 0, 5, 0);
    EXPECT_EQ(Out.Lines.size(), 1u) << "all-zero dashes";
    // Shapes with a cycle of 0 are not placed at all.
    polyra::vcTShape tick;
    tick.AddElement(1, {0, 0, 0, 1});
    polyra::vcTLinePattern shapes;
    shapes.Composite = true;
    shapes.Axis = 1;
    // The pattern has no dashes, so its cycle length is 0 and the next shape would land on the
    // same spot without end.
    shapes.InsertShape(&tick, 0, 0, 0, 1, 0);
    Out.Lines.clear();
    Out.PrnSetPen(0, 10, AddLineType("shapes", &shapes) + 1, 1, false);
    Out.PrnLine(0, 0, 5, 0);
    EXPECT_EQ(Out.Lines.size(), 1u) << "the line only";
    FreeLineTypes();  // before the patterns above go
}

TEST_F(Output, ShapesArePlacedAlongTheLineAndMirrored)
{
    polyra::vcTShape tick;
    tick.AddElement(1, {0, 0, 0, 1});
    polyra::vcTLinePattern shapes(std::vector<double>{2, 0});
    shapes.InsertShape(&tick, 1, 0, 0, 1, 0);
    Out.PrnSetPen(0, 10, AddLineType("ticks", &shapes) + 1, 1, false);
    Out.PrnLine(0, 0, 5, 0);
    // The axis, then ticks at 1, 3 and 5 pointing up (the shape's +y is the
    // line's left).
    ASSERT_EQ(Out.Lines.size(), 4u);
    EXPECT_NEAR(Out.Lines[1].X1, 1, 1e-12);
    EXPECT_NEAR(Out.Lines[1].Y2, 1, 1e-12);
    EXPECT_NEAR(Out.Lines[2].X1, 3, 1e-12);
    Out.Lines.clear();
    // The count is also the number of the type added last, so this is the same pen with only the
    // inversion changed.
    Out.PrnSetPen(0, 10, LineTypeCount(), 1, true);
    Out.PrnLine(0, 0, 5, 0);
    ASSERT_EQ(Out.Lines.size(), 4u);
    EXPECT_NEAR(Out.Lines[1].Y2, -1, 1e-12) << "inverted to the other side";
    // The pattern and its shape are locals, so the list is emptied while they still exist.
    FreeLineTypes();
}

TEST_F(Output, HatchedAreaLeavesItsHoleEmpty)
{
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    def->AddLine(0, 0, 0, 0, 1);
    TPolygonPattern hatch(ppGeometric, "t", "lines", std::move(def));
    Out.PrnSetBrush(0xFF0000, &hatch);
    Out.PrnAreaBegin();
    Out.PrnRectangle(0, 0, 10, 10, true);
    Out.PrnRectangle(3, 3, 7, 7, true);
    Out.PrnAreaEnd();
    EXPECT_TRUE(Out.Polygons.empty()) << "a hatch is lines, not a fill";
    // Without this the loop below would pass on an empty record.
    ASSERT_GT(Out.Lines.size(), 5u);
    for (const auto& l : Out.Lines) {
        EXPECT_EQ(l.Y1, l.Y2);
        const double mx = (l.X1 + l.X2) / 2;
        // The middle of each dash is tested, so a line running straight across from 0 to 10 is
        // caught at 5. The margin of 0.01 leaves out rows that lie on the hole's edge.
        EXPECT_FALSE(mx > 3.01 && mx < 6.99 && l.Y1 > 3.01 && l.Y1 < 6.99) << "a dash inside the hole";
    }
    EXPECT_EQ(Out.Brushes, 1);
    Out.Lines.clear();
    Out.PrnSetBrush(0, &NonePolygonPattern());
    Out.PrnRectangle(0, 0, 1, 1, true);
    EXPECT_TRUE(Out.Lines.empty() && Out.Polygons.empty()) << "the empty pattern draws nothing";
}

TEST_F(Output, GridCrossesWithLabels)
{
    GridInfoRec grid;
    grid.GridType = 2;
    grid.GridStep = 100;
    grid.CrossUnit = 0;
    grid.CrossLen = 0.5;
    grid.CrossLabel = true;
    // The page shows 40 by 30 world units, x from 1180.5 to 1220.5, so 1200 is the only multiple
    // of 100 across it. The cross length of 0.5 cm is 5 units at 1:1000.
    Out.SetWorld(1200.5, 2000, 4, 3, 0, 1000, 1000, TPageMargins{});
    Out.PrnGrid(grid);
    ASSERT_FALSE(Out.Lines.empty());
    EXPECT_NEAR(Out.Lines[0].X2 - Out.Lines[0].X1, 5, 1e-9) << "half-length 2.5";
    bool x1200 = false;
    for (const auto& t : Out.Texts)
        x1200 = x1200 || t.Text == "X=1200";
    EXPECT_TRUE(x1200);
    EXPECT_EQ(Out.Texts[0].Align, polyra::vcalMiddleLeft);
    EXPECT_EQ(Out.Texts[0].Angle, 90);
    EXPECT_EQ(Out.Texts[1].Text.substr(0, 2), "Y=");
    // A step with a fraction brings two decimals into the labels; whole steps print none. The page
    // is now 1 unit wide, from 1200 to 1201.
    grid.GridStep = 0.5;
    Out.Texts.clear();
    Out.SetWorld(1200.5, 2000, 0.1, 0.1, 0, 1000, 1000, TPageMargins{});
    Out.PrnGrid(grid);
    bool half = false;
    for (const auto& t : Out.Texts)
        half = half || t.Text == "X=1200.50";
    EXPECT_TRUE(half);
}

TEST_F(Output, GridsThatWouldNeverEndAreNotDrawn)
{
    GridInfoRec grid;
    grid.GridType = 1;
    // Steps of 0, below 0 or not a number would never reach the far edge. 1e-9 would, but only
    // after some 4e11 lines over the 400 units of the page.
    for (double step : {0.0, -5.0, 1e-9, std::numeric_limits<double>::quiet_NaN()}) {
        grid.GridStep = step;
        Out.PrnGrid(grid);
        EXPECT_TRUE(Out.Lines.empty()) << step;
    }
    // A usable step on the same grid does draw, so it was the step that stopped the others.
    grid.GridStep = 100;
    Out.PrnGrid(grid);
    EXPECT_FALSE(Out.Lines.empty());
}

TEST_F(Output, RulersCoverTheBandsFrameThePageAndLabelTheCrossings)
{
    GridInfoRec grid;
    grid.GridType = 1;
    grid.GridStep = 50;
    grid.Rulers = true;
    grid.CrossLabelX = "E";
    grid.CrossLabelY = "N";
    // The band takes 1 cm, or 10 world units, from each side: 400 - 20 leaves 1000 plus or minus
    // 190, and 300 - 20 leaves 2000 plus or minus 140.
    Out.RulerBand = 1;
    Out.SetWorld(1000, 2000, 40, 30, 0, 1000, 1000, TPageMargins{});
    Out.PrnRulers(grid);
    ASSERT_EQ(Out.Polygons.size(), 4u) << "four white bands";
    EXPECT_EQ(Out.curFillColor, 0xFFFFFFu);
    ASSERT_FALSE(Out.Texts.empty());
    int bottom = 0, left = 0;
    // Alignment and angle tell the edges apart, so labels on the two other edges are not counted.
    for (const auto& t : Out.Texts) {
        if (t.Align == polyra::vcalTopMiddle && t.Angle == 0 && t.Text.back() == 'E')
            ++bottom;
        if (t.Align == polyra::vcalBottomMiddle && t.Angle == 90 && t.Text.back() == 'N')
            ++left;
    }
    EXPECT_EQ(bottom, 7) << "x = 850 .. 1150 across the printable area from 810 to 1190";
    EXPECT_EQ(left, 5) << "y = 1900 .. 2100 from 1860 to 2140";
    // A page turned by 90 degrees labels its horizontal lines on the bottom edge.
    Out.Texts.clear();
    Out.SetWorld(1000, 2000, 40, 30, 90, 1000, 1000, TPageMargins{});
    Out.PrnRulers(grid);
    ASSERT_FALSE(Out.Texts.empty());
    EXPECT_EQ(Out.Texts[0].Text.back(), 'N');
    EXPECT_EQ(Out.Texts[0].Angle, -90);
}

TEST_F(Output, AHatchTooDenseForLinesPrintsSolidAndOneWithoutLinesNothing)
{
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    // Rows this close would run into a practically endless number, so a solid fill stands in for
    // them.
    def->AddLine(0, 0, 0, 0, 1e-9);
    TPolygonPattern dense(ppGeometric, "t", "dense", std::move(def));
    Out.PrnSetBrush(0, &dense);
    Out.PrnRectangle(0, 0, 10, 10, true);
    ASSERT_EQ(Out.Polygons.size(), 1u);
    EXPECT_TRUE(Out.Lines.empty());
    Out.Polygons.clear();
    Out.PrnSetBrush(0, &ByLayerPolygonPattern());
    Out.PrnRectangle(0, 0, 10, 10, true);
    EXPECT_TRUE(Out.Polygons.empty() && Out.Lines.empty()) << "an unresolved by-layer pattern has no lines";
    // Saved and restored states must balance on the paths that draw nothing or fall back to a
    // fill, too.
    EXPECT_EQ(Out.Stores, Out.Restores);
}

TEST_F(Output, ShapesFarBehindTheirCycleEnd)
{
    polyra::vcTShape tick;
    tick.AddElement(0, {0, 0});
    polyra::vcTLinePattern shapes(std::vector<double>{2, 0});
    // Adding a cycle of 2 to -1e300 leaves the value unchanged, so stepping would never reach the
    // line; the step limit ends the walk.
    shapes.InsertShape(&tick, -1e300, 0, 0, 1, 0);
    Out.PrnSetPen(0, 10, AddLineType("behind", &shapes) + 1, 1, false);
    Out.PrnLine(0, 0, 5, 0);
    EXPECT_LE(Out.Dots.size(), static_cast<size_t>(MaxLinePatternSteps));
    FreeLineTypes();
}
