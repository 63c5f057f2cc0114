#include "engine/styled_thick_line.h"

#include "core/error.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace polyra {
namespace {

using TPoints = std::vector<std::pair<double, double>>;

TStyledThickLine Line(const TPoints& Points, const std::vector<double>& Pattern, TStyledThickLineStyle Style,
                      double Scale = 1, bool Closed = false)
{
    TStyledThickLine l;
    for (const auto& [x, y] : Points)
        l.AddVertex(vcVector2(x, y));
    l.SetPattern(StyledThickLinePattern(Pattern));
    l.SetStyle(Style);
    l.SetPatternScale(Scale);
    l.SetClosed(Closed);
    l.SetWidth(0.5);
    l.Compose();
    return l;
}

void ExpectDash(const TThickLine& Dash, const TPoints& Points)
{
    ASSERT_EQ(Dash.Vertices.size(), Points.size());
    for (size_t i = 0; i < Points.size(); ++i) {
        EXPECT_NEAR(Dash.Vertices[i].X, Points[i].first, 1e-12) << i;
        EXPECT_NEAR(Dash.Vertices[i].Y, Points[i].second, 1e-12) << i;
    }
}

TEST(StyledThickLine, PatternKinds)
{
    const TStyledThickLinePattern p = StyledThickLinePattern({4, 2});
    EXPECT_EQ(p.CycleLength, 6);
    EXPECT_EQ(p.SegmentCount, 2);
    EXPECT_EQ(p.Axis, laSegments);
    EXPECT_EQ(StyledThickLinePattern({4}).Axis, laSolid);
    EXPECT_EQ(StyledThickLinePattern({0, 3}).Axis, laClear);
}

TEST(StyledThickLine, ContinuousDashesRunAlongTheLine)
{
    const TStyledThickLine l = Line({{0, 0}, {20, 0}}, {4, 2}, lsContinuous);
    ASSERT_EQ(l.Lines.size(), 4u);
    const double ends[4][2] = {{0, 4}, {6, 10}, {12, 16}, {18, 20}};
    for (size_t j = 0; j < 4; ++j)
        ExpectDash(*l.Lines[j], {{ends[j][0], 0}, {ends[j][1], 0}});
    EXPECT_FALSE(l.Invalidated());
    EXPECT_EQ(l.TotalTriangleCount, 8);
    EXPECT_TRUE(l.ContainsPoint(vcVector2(7, 0.1)));
    EXPECT_FALSE(l.ContainsPoint(vcVector2(5, 0)));
    const TStyledThickLine half = Line({{0, 0}, {20, 0}}, {4, 2}, lsContinuous, 0.5);
    ASSERT_EQ(half.Lines.size(), 7u);
    ExpectDash(*half.Lines[1], {{3, 0}, {5, 0}});
    ExpectDash(*half.Lines[6], {{18, 0}, {20, 0}});
    // A dash round a corner takes the corner.
    const TStyledThickLine bent = Line({{0, 0}, {3, 0}, {3, 10}}, {4, 2}, lsContinuous);
    ExpectDash(*bent.Lines[0], {{0, 0}, {3, 0}, {3, 1}});
}

TEST(StyledThickLine, AdjustedDashesCoverTheCorners)
{
    const TStyledThickLine l = Line({{0, 0}, {10, 0}, {10, 10}}, {4, 2}, lsAdjusted);
    ASSERT_EQ(l.Lines.size(), 3u);
    ExpectDash(*l.Lines[0], {{0, 0}, {4, 0}});
    ExpectDash(*l.Lines[1], {{6, 0}, {10, 0}, {10, 4}});
    ExpectDash(*l.Lines[2], {{10, 6}, {10, 10}});
    const TStyledThickLine c = Line({{0, 0}, {10, 0}, {10, 10}}, {4, 2}, lsAdjustedCentered);
    ASSERT_EQ(c.Lines.size(), 3u);
    ExpectDash(*c.Lines[0], {{0, 0}, {2, 0}});
    ExpectDash(*c.Lines[1], {{4, 0}, {10, 0}, {10, 2}});
    ExpectDash(*c.Lines[2], {{10, 4}, {10, 10}});
    // A segment shorter than one cycle is drawn whole.
    const TStyledThickLine s = Line({{0, 0}, {5, 0}}, {4, 2}, lsAdjusted);
    ASSERT_EQ(s.Lines.size(), 1u);
    ExpectDash(*s.Lines[0], {{0, 0}, {5, 0}});
}

TEST(StyledThickLine, ClosedPerimeterMergesTheDashAcrossTheStart)
{
    // Perimeter 22: dashes 0-4, 6-10, 12-16 and 18-22, the last ending at
    // the first vertex, so 18-22 and 0-4 are one dash.
    const TStyledThickLine l = Line({{0, 0}, {6, 0}, {6, 5}, {0, 5}}, {4, 2}, lsContinuous, 1, true);
    ASSERT_EQ(l.Lines.size(), 3u);
    ExpectDash(*l.Lines[2], {{0, 4}, {0, 0}, {4, 0}});
    ExpectDash(*l.Lines[0], {{6, 0}, {6, 4}});
    EXPECT_EQ(l.Vertices.size(), 4u);  // the closing vertex is gone again
    // A first dash round a corner keeps the corner when merged.
    const TStyledThickLine c = Line({{0, 0}, {2, 0}, {2, 9}, {0, 9}}, {4, 2}, lsContinuous, 1, true);
    ExpectDash(*c.Lines.back(), {{0, 4}, {0, 0}, {2, 0}, {2, 2}});
}

TEST(StyledThickLine, InvalidationFollowsThePattern)
{
    TStyledThickLine l = Line({{0, 0}, {20, 0}}, {4}, lsContinuous);
    ASSERT_EQ(l.Lines.size(), 1u);  // solid: one line
    l.SetStyle(lsAdjusted);
    EXPECT_FALSE(l.Invalidated());
    l.SetPattern(StyledThickLinePattern({4, 2}));
    l.Compose();
    l.SetStyle(lsContinuous);
    EXPECT_TRUE(l.Invalidated());
    l.Compose();
    l.SetPatternOffset(3);
    EXPECT_TRUE(l.Invalidated());
    l.Compose();
    EXPECT_EQ(l.Lines.size(), 4u);
    ExpectDash(*l.Lines[1], {{6, 0}, {10, 0}});
    EXPECT_THROW(l.SetTextureJoinRound(TThickLineTexture{4, 4, {0, 0}, {4, 2}}), vialtro::EVialtroError);
    TStyledThickLine one;
    one.AddVertex(vcVector2(0, 0));
    one.Compose();
    EXPECT_TRUE(one.Invalidated());
    EXPECT_TRUE(one.Lines.empty());
}

TEST(StyledThickLine, PatternsThatCannotAdvanceEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        std::vector<double> Pattern;
        double Scale;
    };
    for (const TCase& c : {TCase{{0}, 1}, TCase{{4, 2}, 0}, TCase{{4, -2}, 1}, TCase{{4, nan}, 1}, TCase{{0, 0}, 1},
                           TCase{{4, 2}, -1}, TCase{{4, 2}, nan}})
        for (const auto style : {lsContinuous, lsAdjusted, lsAdjustedCentered}) {
            const TStyledThickLine l = Line({{0, 0}, {20, 0}, {20, 5}}, c.Pattern, style, c.Scale, true);
            EXPECT_TRUE(l.Lines.empty());
            EXPECT_FALSE(l.Invalidated());
        }
    // Far too fine for the line: drawn solid.
    const TStyledThickLine fine = Line({{0, 0}, {1e6, 0}}, {1e-3, 1e-3}, lsContinuous);
    EXPECT_EQ(fine.Lines.size(), 1u);
    // Zero dashes between gaps: lines without area.
    const TStyledThickLine clear = Line({{0, 0}, {20, 0}}, {0, 3}, lsContinuous);
    EXPECT_EQ(clear.TotalTriangleCount, 0);
}

TEST(StyledThickLine, DrawingLeavesTheCallersPoints)
{
    TListOfVector2 points;
    points.Add(0, 0);
    points.Add(10, 0);
    points.Add(10, 10);
    points.Add(0, 0);
    DrawStyledThickPolyline(2, false, lsContinuous, StyledThickLinePattern({4, 2}), jsMiter, csButt, points, true);
    EXPECT_EQ(points.Count(), 4);
}

}  // namespace
}  // namespace polyra
