// Terrain points selected by name and by coordinate conditions: every
// condition has to hold, "=" has no tolerance, names match without regard
// to case, and removal takes the points out of the view's list at once.
#include "terrain_plan_draw_support.h"
#include "terrain_test_support.h"

#include "terrain/terrain_point_selection.h"

#include "document/project.h"
#include "terrain/terrain_items.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// What the view holds of a selection: each point's flag, the list in its
// order, the current item and the state of its sub-items.
struct TSelectionState {
    std::vector<bool> Flags;
    std::vector<const TGrxItem*> Listed;
    const TGrxItem* Current = nullptr;
    int32_t SelMode = 0, Item = 0, Count = 0, PreMode = 0;
    bool Wrap = false;
    bool operator==(const TSelectionState&) const = default;
};

TSelectionState StateOf(TFixture& f)
{
    TSelectionState s;
    for (int32_t i = 0; i < f.Terrain->PointCount(); ++i)
        s.Flags.push_back(f.Terrain->GetPoint(i).GetSelected());
    for (int i = 0; i < f.View->SelectedCount(); ++i)
        s.Listed.push_back(f.View->SelectedAt(i));
    s.Current = f.View->CurrentItem();
    const TCurrentData& d = f.View->CurrentData;
    s.SelMode = d.SelMode;
    s.Item = d.Item;
    s.Count = d.Count;
    s.PreMode = d.PreMode;
    s.Wrap = d.Wrap;
    return s;
}

TEST(TerrainPointSelection, SelectingWhileScanningLeavesTheSameSelectionAsFindingThenSelecting)
{
    struct Case {
        std::vector<int32_t> Before;  // selected first
        bool Clear;                   // the view's selection cleared first
        std::string Name;
        std::vector<TPointCondition> Conditions;
        bool Remove;
    } cases[] = {
        {{}, true, "", {{P::Z, C::Greater, 11}}, false},
        {{3}, false, "", {{P::Z, C::Greater, 11}}, false},      // one already selected
        {{0, 4}, false, "tree", {}, false},                      // kept and added
        {{0, 2, 3}, true, "", {{P::Z, C::Equal, 12.5}}, false},  // cleared, then the last point
        {{0, 2, 3, 4}, false, "", {{P::Z, C::Greater, 11.5}}, true},
        {{1}, false, "nothing", {}, false},
    };
    for (const Case& c : cases) {
        TFixture found, scanned;
        for (TFixture* f : {&found, &scanned}) {
            SelectTerrainPoints(*f->Terrain, c.Before, false);
            // The view's state is made to differ from what a selection sets.
            f->View->CurrentData.Item = 7;
            f->View->CurrentData.SelMode = 3;
            if (c.Clear)
                f->View->ClearSelected();
        }
        SelectTerrainPoints(*found.Terrain, FindTerrainPoints(*found.Terrain, c.Name, c.Conditions), c.Remove);
        SelectTerrainPointsWhere(*scanned.Terrain, c.Name, c.Conditions, c.Remove);
        TSelectionState a = StateOf(found), b = StateOf(scanned);
        // The items differ by fixture: compare them as point indexes.
        const auto indexes = [](TFixture& f, TSelectionState& s) {
            std::vector<const TGrxItem*> items;
            for (int32_t i = 0; i < f.Terrain->PointCount(); ++i)
                items.push_back(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, i));
            std::vector<int> at;
            for (const TGrxItem* item : s.Listed)
                at.push_back(static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin()));
            const int current = s.Current ? static_cast<int>(std::find(items.begin(), items.end(), s.Current) -
                                                             items.begin())
                                          : -1;
            s.Listed.clear();
            s.Current = nullptr;
            return std::make_pair(at, current);
        };
        EXPECT_EQ(indexes(found, a), indexes(scanned, b)) << c.Name;
        EXPECT_EQ(a, b) << c.Name;
        // Whatever was selected, clearing leaves no point flagged.
        scanned.View->ClearSelected();
        EXPECT_EQ(StateOf(scanned).Flags, std::vector<bool>(5, false));
        EXPECT_EQ(scanned.View->SelectedCount(), 0);
    }
}

// The old selection may hold the terrain's points, its triangles, items
// of points past the end of its list and other terrains' points; the one
// pass leaves what clearing and then selecting leaves.
TEST(TerrainPointSelection, ReplacingTheSelectionInOnePassLeavesWhatClearingThenSelectingLeaves)
{
    struct Case {
        std::vector<int32_t> Before;
        bool OtherItems;
        std::string Name;
        std::vector<TPointCondition> Conditions;
    } cases[] = {
        {{}, false, "", {{P::Z, C::Greater, 11}}},
        {{3}, false, "", {{P::Z, C::Greater, 11}}},            // kept in the new selection
        {{0, 1}, false, "", {{P::Z, C::Greater, 11}}},         // both leave
        {{0, 2, 3, 4}, true, "tree", {}},
        {{1, 4}, true, "nothing", {}},                         // nothing new: all leave
        {{0, 1, 2, 3, 4}, true, "", {{P::Z, C::Equal, 12}}},
    };
    for (const Case& c : cases) {
        TFixture cleared, replaced;
        std::vector<TTerrain*> others;
        std::vector<std::unique_ptr<TTerrain>> keep;
        for (TFixture* f : {&cleared, &replaced}) {
            AddTriangles(*f->Terrain, {{0, 1, 2}});
            SelectTerrainPoints(*f->Terrain, c.Before, false);
            if (c.OtherItems) {
                f->Terrain->ElementItem(TTerrainElementKind::teTriangle, 0).SelectItem();
                // A point item made past the end of the list, and another terrain's point.
                f->Terrain->ElementItem(TTerrainElementKind::tePoint, 9).SelectItem();
                auto other = std::make_unique<TTerrain>(nullptr);
                other->Owner = &f->Project;
                other->CurrentLayer = other->NewLayer();
                AddPoints(*other, {{1, 1, 1}});
                SelectTerrainPoints(*other, {0}, false);
                others.push_back(other.get());
                keep.push_back(std::move(other));
            }
            f->View->CurrentData.Item = 7;
        }
        cleared.View->ClearSelected();
        SelectTerrainPointsWhere(*cleared.Terrain, c.Name, c.Conditions, false);
        replaced.View->Changed = false;
        SelectOnlyTerrainPointsWhere(*replaced.View, *replaced.Terrain, c.Name, c.Conditions);
        EXPECT_TRUE(replaced.View->Changed) << "the world is to be drawn again";
        TSelectionState a = StateOf(cleared), b = StateOf(replaced);
        const auto indexes = [](TFixture& f, TSelectionState& s) {
            std::vector<int> at;
            for (const TGrxItem* item : s.Listed)
                at.push_back(f.Terrain->PointOfItem(item));
            const int current = f.Terrain->PointOfItem(s.Current);
            s.Listed.clear();
            s.Current = nullptr;
            return std::make_pair(at, current);
        };
        EXPECT_EQ(indexes(cleared, a), indexes(replaced, b)) << c.Name;
        EXPECT_EQ(a, b) << c.Name;
        EXPECT_FALSE(replaced.Terrain->GetTriangle(0).GetSelected()) << c.Name;
        for (TTerrain* other : others)
            EXPECT_FALSE(other->GetPoint(0).GetSelected()) << c.Name;
    }
}

TEST(TerrainPointSelection, APointItemIsToldFromItsAddressAndNoOtherItemIs)
{
    TFixture f;
    AddTriangles(*f.Terrain, {{0, 1, 2}});
    for (int32_t i : {4, 0, 3})
        EXPECT_EQ(f.Terrain->PointOfItem(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, i)), i);
    EXPECT_EQ(f.Terrain->PointOfItem(&f.Terrain->ElementItem(TTerrainElementKind::teTriangle, 0)), -1);
    EXPECT_EQ(f.Terrain->PointOfItem(nullptr), -1);
    // Inside a point's item, and past the end of the list.
    const auto* inside = reinterpret_cast<const char*>(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, 0)) + 8;
    EXPECT_EQ(f.Terrain->PointOfItem(reinterpret_cast<const TGrxItem*>(inside)), -1);
    EXPECT_EQ(f.Terrain->PointOfItem(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, 9)), -1);
    // Point 1's slot has no item yet.
    const auto* slot1 = reinterpret_cast<const char*>(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, 0)) +
                        (reinterpret_cast<const char*>(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, 3)) -
                         reinterpret_cast<const char*>(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, 0))) / 3;
    EXPECT_EQ(f.Terrain->PointOfItem(reinterpret_cast<const TGrxItem*>(slot1)), -1);
    // Once made, its item is in that slot.
    EXPECT_EQ(reinterpret_cast<const char*>(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, 1)), slot1);
    EXPECT_EQ(f.Terrain->PointOfItem(&f.Terrain->ElementItem(TTerrainElementKind::tePoint, 1)), 1);
}

}  // namespace
