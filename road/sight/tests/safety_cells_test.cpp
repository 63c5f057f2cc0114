// The operating-speed table as the engineer reads it: too few vertices give
// the message, five vertices fifteen rows with the legend and the mean V85,
// an uncalculated table the header alone.
#include "road/sight/safety_cells.h"

#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include <tuple>

#include "core/translate.h"
#include "document/project.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/safety_table.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace vialtro::sight {
namespace {

using test::BuildRoad;
using test::PlainOptions;

void Speeds(TRoad& road, double design, double allowed)
{
    for (int i = 0; i < road.PICount(); ++i) {
        road.iPI(i)->DesignSpeed = design;
        road.iPI(i)->AllowedSpeed = allowed;
    }
}

TEST(SafetyCells, TwoVerticesGiveTheTooFewVerticesMessageAndNoRows)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    BuildRoad(road, {{0, 0}, {500, 0}});
    TSafetyTable t(&road);
    t.Calculate();
    const TSafetyCells cells = SafetyTableCells(road, &t);
    EXPECT_TRUE(cells.Rows.empty());
    EXPECT_EQ(cells.Message,
              TranslateText("Ο αριθμός κορυφών δεν επαρκεί. Η V85 έχει ληφθεί ίση με την ταχύτητα μελέτης"));
}

TEST(SafetyCells, FiveVerticesGiveFifteenRowsWithLegendAndMeanSpeed)
{
    TProject project;
    TRoad road(&project);
    PlainOptions(road);
    road.Options.RoadType = 1;
    road.Options.DesignSpeed = 70;
    BuildRoad(road, {{0, 0}, {400, 0, 150}, {700, 300, 150}, {1100, 300, 200}, {1500, 0}});
    Speeds(road, 70, 60);
    TSafetyTable t(&road);
    // Not calculated yet: the header only.
    EXPECT_EQ(SafetyTableCells(road, &t).Rows.size(), 4u);
    EXPECT_EQ(SafetyTableCells(road, nullptr).Rows.size(), 4u);
    t.Calculate();
    ASSERT_TRUE(t.Calculated());
    const TSafetyCells cells = SafetyTableCells(road, &t);
    ASSERT_EQ(cells.Rows.size(), 15u);
    for (const auto& row : cells.Rows)
        ASSERT_EQ(row.size(), 19u);
    EXPECT_EQ(cells.Rows[0][11].Text, "V85");
    EXPECT_TRUE(cells.Rows[0][0].Bold);
    // Curve row of the second vertex, tangent row between the first two.
    EXPECT_EQ(cells.Rows[3][0].Text, road.iPI(1)->TopLabel);
    EXPECT_EQ(cells.Rows[2][0].Text, road.iPI(0)->TopLabel + "-" + road.iPI(1)->TopLabel);
    char start[32];
    std::snprintf(start, sizeof start, "%.2f", road.iPI(1)->CurveStart());
    EXPECT_EQ(cells.Rows[2][1].Text, start);
    // Criterion III of the second vertex's curve is coloured when defined.
    if (t.Table[colDfR][3] != -98765) {
        EXPECT_TRUE(cells.Rows[3][17].Coloured);
        EXPECT_FALSE(cells.Rows[3][17].Hint.empty());
    }
    // The legend in the fifth, fourth and third rows from the end.
    EXPECT_EQ(cells.Rows[10][1].Text, TranslateText("Καλή ποιότητα σχεδιασμού"));
    EXPECT_EQ(cells.Rows[11][1].Color, CriterionFair);
    EXPECT_EQ(cells.Rows[12][1].Color, CriterionBad);
    EXPECT_EQ(cells.Rows[12][1].MergeTo, 4);
    EXPECT_FALSE(cells.Rows[12][5].LeftBorder);
    EXPECT_TRUE(cells.Rows[13][1].Text.empty());
    ASSERT_NE(t.V85Average, 0);
    EXPECT_EQ(cells.Rows[14][3].Text, std::to_string(static_cast<int>(std::lround(t.V85Average))));
}

}  // namespace
}  // namespace vialtro::sight

namespace vialtro::sight {
namespace {

TEST(VerticalCurveCells, InnerVerticesGetTheirCrestOrSagMinimumAndTheEndsNone)
{
    TLse lse;
    lse.Options.V85Speed = 100;
    lse.Options.DesignSpeed = 100;
    TPolyLine* line = lse.NewPLine();
    // A crest at 100, a sag at 200.
    for (auto [x, y, r] : {std::tuple{0.0, 100.0, 0.0}, {100.0, 104.0, 3000.0}, {200.0, 98.0, 2000.0},
                           {300.0, 101.0, 0.0}})
        line->Addpoint(-1, x, y)->_ArcRadius = r;
    line->CalcAllPIs();
    ASSERT_TRUE(line->IsCrest(1));
    ASSERT_FALSE(line->IsCrest(2));
    const TSafetyCells cells = VerticalCurveCells(*line);
    ASSERT_EQ(cells.Rows.size(), 5u);
    EXPECT_EQ(cells.Rows[0][2].Text, "min Hk (m)");
    EXPECT_EQ(cells.Rows[2][0].Text, "1");
    EXPECT_EQ(cells.Rows[2][1].Text, "3000.000");
    char hk[32], hw[32];
    std::snprintf(hk, sizeof hk, "%.3f", line->CalculateMinHk(1));
    std::snprintf(hw, sizeof hw, "%.3f", line->CalculateMinHw(2));
    EXPECT_EQ(cells.Rows[2][2].Text, hk);
    EXPECT_TRUE(cells.Rows[2][3].Text.empty());
    EXPECT_EQ(cells.Rows[3][3].Text, hw);
    EXPECT_TRUE(cells.Rows[3][2].Text.empty());
    for (int end : {1, 4}) {
        EXPECT_TRUE(cells.Rows[static_cast<size_t>(end)][2].Text.empty());
        EXPECT_TRUE(cells.Rows[static_cast<size_t>(end)][3].Text.empty());
    }
}

}  // namespace
}  // namespace vialtro::sight
