// The charts of value logs: the round steps, which samples are plotted and
// where, the units of time axes and the styles of grid lines.
#include "drawing_test_support.h"

#include "grid/utils.h"
#include "grid/vis/vis_charts.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;

// From ten up a value is returned as it is, as 12 and 10 show, and below ten it goes up to a round
// step, so 7 and 9.99 give 10. Zero and negative values give the smallest step in the table, 0.01,
// so that a log of zeros still has a usable axis. 0.5 gives 1, not itself.
TEST(VisChartsTest, NiceStepRoundsUpToTheNextStepAndKeepsTenOrMore)
{
    struct TCase {
        double Value, Step;
    };
    for (const TCase c : {TCase{0.003, 0.01}, {0.3, 0.5}, {0.5, 1}, {7, 10}, {12, 12}, {0, 0.01}, {-3, 0.01},
                          {9.99, 10}, {10, 10}})
        EXPECT_DOUBLE_EQ(NiceStep(c.Value), c.Step) << c.Value;
}

TEST(VisChartsTest, TwoHundredSamplesPlotTheNewestEightyNewestAt316)
{
    // Sample i has the value i, so a plotted height tells which sample it is. The newest 80 of 200
    // are samples 120 to 199, drawn 4 apart from x 0 to 79 * 4 = 316, with y the negated value.
    TGridNetLogReal log(256);
    for (int32_t i = 0; i < 200; ++i)
        log.AddAt(i * 10, i);
    const auto points = gridvis::LogTailPoints(log, 80, 4, 1, false);
    ASSERT_EQ(points.size(), 80u);
    EXPECT_EQ(points.front().X, 0);
    EXPECT_EQ(points.front().Y, -120);  // sample 120
    EXPECT_EQ(points.back().X, 316);
    EXPECT_EQ(points.back().Y, -199);
    // Fewer than N samples still put the newest at the right end.
    TGridNetLogReal few(256);
    few.AddAt(0, 1);
    few.AddAt(1, 2);
    const auto two = gridvis::LogTailPoints(few, 80, 4, 1, false);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two.back().X, 316);
    EXPECT_EQ(two.front().X, 312);
}

TEST(VisChartsTest, TimeChartStepAndUnitFollowTheLargestValue)
{
    struct TCase {
        double LargestSeconds, Step;
        bool InSeconds;
    };
    // Logged times are in days, hence the division by 86400. At 60 steps a step of 0.5 spans 30 s
    // and is labelled in seconds, while a step of 1 spans 60 s and is not.
    for (const TCase c : {TCase{20, 0.5, true}, {30, 1, false}, {0.5, 0.01, true}}) {
        TGridNetLogReal log(256);
        log.AddAt(0, 0.001 / 86400.0);
        log.AddAt(1, c.LargestSeconds / 86400.0);
        const double step = gridvis::LogChartStep(log, true);
        EXPECT_DOUBLE_EQ(step, c.Step) << c.LargestSeconds;
        EXPECT_EQ(gridvis::TimeAxisInSeconds(60, step), c.InSeconds) << c.LargestSeconds;
    }
    // In seconds a label has two decimals, otherwise it is minutes and seconds, 75 being 01:15.
    // The last flag pads to two digits, as 00.50 shows.
    EXPECT_EQ(gridvis::TimeAxisLabel(12.5, true, false), "12.50");
    EXPECT_EQ(gridvis::TimeAxisLabel(75, false, true), "01:15");
    EXPECT_EQ(gridvis::TimeAxisLabel(0.5, true, true), "00.50");
}

TEST(VisChartsTest, GridLineFortyIsMajorThirtyMinorSolidThirtyOneDotted)
{
    // 40 is a multiple of both 40 and 10, so the major spacing has to win over the minor one. A
    // line on neither, such as 31, is dotted with one bit in four set.
    const auto major = gridvis::GridLineStyle(40, 40, 10);
    EXPECT_DOUBLE_EQ(major.Alpha, 0.2);
    EXPECT_EQ(major.Pattern, 0xFFFFFFFFu);
    const auto minor = gridvis::GridLineStyle(30, 40, 10);
    EXPECT_DOUBLE_EQ(minor.Alpha, 0.1);
    EXPECT_EQ(minor.Pattern, 0xFFFFFFFFu);
    const auto dotted = gridvis::GridLineStyle(31, 40, 10);
    EXPECT_DOUBLE_EQ(dotted.Alpha, 0.1);
    EXPECT_EQ(dotted.Pattern, 0x11111111u);
}

class VisChartPanelTest : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override { Open(600, 400, 0xFFFFFFFFu); }
};

TEST_F(VisChartPanelTest, OneSampleDrawsOnlyTheBackgroundYetTheCursorAdvancesFully)
{
    TGridNetLogReal log(256);
    log.AddAt(0, 5);
    int32_t cursor = 10;
    DrawLogChart(log, false, {0, 0.25, 0.5}, 512, false, cursor);
    // The short chart is 196 high and the tall one 316. With the cursor at 10 the panel covers y
    // 10 to 205, which the probe at (300, 100) lies in.
    EXPECT_EQ(cursor, 10 + 196);
    // Only the background: every pixel inside is the same.
    const uint32_t inside = Pixel(300, 100);
    EXPECT_NE(inside, 0xFFFFFFFFu);
    EXPECT_EQ(CountOther(inside), 600 * 400 - 512 * 196);
    int32_t tall = 0;
    DrawLogChart(log, true, {0, 0.25, 0.5}, 512, false, tall);
    EXPECT_EQ(tall, 316);
}

TEST_F(VisChartPanelTest, AChartOfManySamplesDrawsAxesAndPlotInsideItsPanel)
{
    TGridNetLogReal log(256);
    for (int32_t i = 0; i < 100; ++i)
        log.AddAt(i, (i % 7) / 86400.0);
    int32_t cursor = 0;
    DrawLogChart(log, false, {0, 0.25, 0.5}, 512, true, cursor);
    EXPECT_EQ(cursor, 196);
    // Something beyond the flat background inside the plot area.
    const uint32_t background = Pixel(510, 2);
    int32_t ink = 0;
    for (int32_t y = 16; y < 136; ++y)
        for (int32_t x = 128; x < 448; ++x)
            ink += Pixel(x, y) != background;
    EXPECT_GT(ink, 100);
    // Nothing below the panel.
    for (int32_t x = 0; x < 600; x += 7)
        EXPECT_EQ(Pixel(x, 200), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vialtro
