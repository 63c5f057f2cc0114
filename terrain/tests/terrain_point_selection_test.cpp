// Terrain points selected by name and by coordinate conditions: every
// condition has to hold, "=" has no tolerance, names match without regard
// to case, and removal takes the points out of the view's list at once.
#include "terrain_plan_draw_support.h"
#include "terrain_test_support.h"

#include "terrain/terrain_point_selection.h"

#include "document/project.h"
#include "terrain/terrain_items.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

struct TFixture {
    TProject Project;
    TTerrainTestView* View;
    std::unique_ptr<TTerrain> Terrain;
    TFixture()
    {
        auto v = std::make_unique<TTerrainTestView>(&Project);
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        Project.GrxInProject = View;
        Terrain = std::make_unique<TTerrain>(nullptr);
        Terrain->Owner = &Project;
        Terrain->CurrentLayer = Terrain->NewLayer();
        AddPoints(*Terrain, {{0, 0, 10}, {10, 0, 11}, {0, 10, 12}, {10, 10, 12.5}, {5, 5, 12}});
        const char* names[] = {"Σ1", "σ2", "Tree", "tree2", ""};
        for (int i = 0; i < 5; ++i)
            Terrain->GetPoint(i).FName = names[i];
    }
};

using P = TPointProperty;
using C = TPointComparison;

TEST(TerrainPointSelection, ConditionsMustAllHoldAndEqualityHasNoTolerance)
{
    TFixture f;
    struct Case {
        std::string Name;
        std::vector<TPointCondition> Conditions;
        std::vector<int32_t> Found;
    } cases[] = {
        {"", {{P::Z, C::Greater, 11}}, {2, 3, 4}},
        {"", {{P::Z, C::Greater, 11}, {P::X, C::Smaller, 6}}, {2, 4}},      // both lines
        {"", {{P::Z, C::Equal, 12}}, {2, 4}},
        {"", {{P::Z, C::Equal, 12.000000001}}, {}},                          // no tolerance
        {"", {}, {}},                                                        // nothing asked
        {"σ", {}, {0, 1}},                                                   // Greek, case ignored
        {"TREE", {}, {2, 3}},
        {"tree2", {{P::Y, C::Smaller, 1}}, {0, 1, 3}},                       // either finds it
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTerrainPoints(*f.Terrain, c.Name, c.Conditions), c.Found) << c.Name;
}

TEST(TerrainPointSelection, SelectedPointsJoinTheViewAndLeaveItInOnePass)
{
    TFixture f;
    SelectTerrainPoints(*f.Terrain, {0, 2, 4}, false);
    ASSERT_EQ(f.View->SelectedCount(), 3);
    EXPECT_TRUE(f.Terrain->GetPoint(2).GetSelected());
    SelectTerrainPoints(*f.Terrain, {2, 4}, true);
    ASSERT_EQ(f.View->SelectedCount(), 1);
    EXPECT_EQ(f.View->SelectedAt(0), &f.Terrain->ElementItem(TTerrainElementKind::tePoint, 0));
    EXPECT_FALSE(f.Terrain->GetPoint(4).GetSelected());
    // The current item went with its point.
    EXPECT_NE(f.View->CurrentItem(), &f.Terrain->ElementItem(TTerrainElementKind::tePoint, 4));
}

}  // namespace
