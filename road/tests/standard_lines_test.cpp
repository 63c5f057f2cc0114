// The standard lines of a road rebuilt together by the calculation, which
// share the axis points and the vertices they read, against each line
// rebuilt on its own.
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// One line point held by value, so it keeps its numbers when the road rebuilds the line it came
// from.
struct TPointCopy {
    double X, Y, Xth, W;
    bool FollowAxis;
};

// Copies the points of each line in the road's list order. The comparison below relies on that
// order, since it matches lines by index and not by ID.
std::vector<std::vector<TPointCopy>> LinesOf(const TRoad& road)
{
    std::vector<std::vector<TPointCopy>> lines;
    for (int i = 0; i < road.ParLinesCount(); ++i) {
        std::vector<TPointCopy>& points = lines.emplace_back();
        for (const auto& p : road.ParLine(i)->ParPoints)
            points.push_back({p->_X, p->_Y, p->_Xth, p->_W, p->FollowAxis});
    }
    return lines;
}

}  // namespace

TEST(StandardLines, LinesRebuiltTogetherAreTheLinesEachRebuiltOnItsOwn)
{
    const struct {
        const char* road;
        std::function<void(TRoad&)> make;
    } cases[] = {
        {"clothoid groups", [](TRoad& r) { test_road::BuildAccuracyRoad(r, 7, 60); }},
        {"basket groups and widenings",
         [](TRoad& r) {
             test_road::BuildAccuracyRoad(r, 11, 40, 3);
             // This calculation runs before the three widenings are added; the shared Calculate()
             // in the loop below runs after them.
             r.Calculate();
             r.NewDiaplat(101, 600, 1.5, 40, 2, 2, DiaplParabolas, nullptr);
             r.NewDiaplat(-51, 1200, 1, 30, 2, 2, DiaplArcs, nullptr);
             r.NewDiaplat(51, 2500, 2, 60, 0, 0, DiaplCubic, nullptr);
         }},
        {"corners and a group over two vertices",
         [](TRoad& r) {
             test_road::BuildAccuracyRoad(r, 5, 30);
             for (int i : {3, 4, 9, 17})
                 test_road::CornerVertex(r, i);
             test_road::TwoVertexGroup(r, 1, KorTwoClassic, 80, 60, 40, 35);
         }},
    };
    for (const auto& c : cases) {
        TRoad road;
        c.make(road);
        road.Calculate();
        std::string messages;
        for (const TRoadMessage& m : road.RoadMsg)
            messages += m.Text + "\n";
        // A failed ASSERT leaves the whole test, so the roads after this one are not tried; the
        // road's own messages are printed to show why.
        ASSERT_TRUE(road.Calculated) << c.road << "\n" << messages;
        // Without a minimum of nine lines, a road with few or no lines would pass the comparison
        // with little or nothing compared.
        ASSERT_GT(road.ParLinesCount(), 8) << c.road;
        const auto together = LinesOf(road);
        // IDs are collected before any rebuild, with 0 standing for no parent. The parent is then
        // looked up by ID at the moment of use, so no line pointer is held across the rebuilds.
        std::vector<std::pair<int, int>> idAndParent;
        for (int i = 0; i < road.ParLinesCount(); ++i) {
            const TParLine* parent = road.ParLine(i)->Parent;
            idAndParent.push_back({road.ParLine(i)->ID, parent ? parent->ID : 0});
        }
        for (auto [id, parent] : idAndParent)
            road.UpdateParLine(id, parent ? road.ParLineByID(parent) : nullptr, true);
        const auto alone = LinesOf(road);
        ASSERT_EQ(alone.size(), together.size()) << c.road;
        for (size_t l = 0; l < alone.size(); ++l) {
            // Equal counts must hold before points are paired by index, or the loop could read
            // past the shorter line.
            ASSERT_EQ(alone[l].size(), together[l].size()) << c.road << ", line " << idAndParent[l].first;
            for (size_t k = 0; k < alone[l].size(); ++k) {
                const TPointCopy& a = alone[l][k];
                const TPointCopy& t = together[l][k];
                // The stream after a passing EXPECT is not evaluated, so this text is built only
                // for a point that differs.
                const auto where = [&] {
                    return std::string(c.road) + ", line " + std::to_string(idAndParent[l].first) + ", point " +
                           std::to_string(k);
                };
                EXPECT_NEAR(a.X, t.X, 1e-6) << where();
                EXPECT_NEAR(a.Y, t.Y, 1e-6) << where();
                // Chainage and width must match exactly, while the coordinates above may differ by
                // up to 1e-6.
                EXPECT_EQ(a.Xth, t.Xth) << where();
                EXPECT_EQ(a.W, t.W) << where();
                EXPECT_EQ(a.FollowAxis, t.FollowAxis) << where();
            }
        }
    }
}
