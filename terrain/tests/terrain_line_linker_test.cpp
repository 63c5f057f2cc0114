// The join of terrain lines into longer chains, the marks cleared over a
// terrain set, and the triangles connected to seeds across shared edges.
#include "terrain/terrain_line_linker.h"

#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

using TChain = std::vector<int32_t>;

// The linker run over lines of the given chains; the valid chains after it.
std::vector<TChain> Linked(const std::vector<TChain>& chains, TTerrainLineLinker* keep = nullptr)
{
    std::vector<TTerrainLine> lines(chains.size());
    std::vector<const TTerrainLine*> given;
    for (size_t i = 0; i < chains.size(); ++i) {
        lines[i].POBPointList = chains[i];
        given.push_back(&lines[i]);
    }
    TTerrainLineLinker own;
    TTerrainLineLinker& linker = keep ? *keep : own;
    linker.LinkLines(given);
    std::vector<TChain> valid;
    for (int32_t i = 0; i < linker.Count(); ++i)
        if (linker.GetLine(i).Valid)
            valid.push_back(linker.GetLine(i).Points);
    return valid;
}

}  // namespace

TEST(TerrainLineLinker, ChainsSharingEndsJoinWithTheSharedPointOnceInEveryCase)
{
    TTerrainLineLinker linker;
    EXPECT_EQ(Linked({{1, 2, 3}, {3, 4}, {5, 4}}, &linker), (std::vector<TChain>{{5, 4, 3, 2, 1}}));
    ASSERT_EQ(linker.Count(), 5);
    EXPECT_EQ(linker.GetLine(3).Points, (TChain{1, 2, 3, 4}));  // case 0, appended fourth
    EXPECT_FALSE(linker.GetLine(3).Valid);
    const struct {
        std::vector<TChain> In;
        std::vector<TChain> Out;
    } cases[] = {
        {{{1, 2}, {2, 3}}, {{1, 2, 3}}},        // 0: the other continues
        {{{1, 2}, {3, 2}}, {{1, 2, 3}}},        // 1: both end at one point
        {{{1, 2}, {1, 3}}, {{2, 1, 3}}},        // 2: both start at one point
        {{{1, 2}, {3, 1}}, {{2, 1, 3}}},        // 3: the other ends where it starts
        {{{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},   // no partner
        {{{1, 2}, {}, {2, 5}}, {{}, {1, 2, 5}}}, // an empty chain stays alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(Linked(c.In), c.Out);
    TTerrainLineLinker alone;
    Linked({{1, 2}, {3, 4}}, &alone);
    EXPECT_TRUE(alone.GetLine(0).Completed && alone.GetLine(1).Completed);
    // A closed ring links until one chain is left, never with itself.
    EXPECT_EQ(Linked({{1, 2}, {2, 3}, {3, 1}}), (std::vector<TChain>{{3, 1, 2, 3}}));
}

TEST(TerrainConnectedTriangles, OnlyTheSeedsGroupsAreCollectedEachOnceAndTheMarksAreCleared)
{
    TTerrainSet set(nullptr);
    TTerrain& t = *set.NewTerrain();
    t.Settings.PointNaming = false;
    t.CurrentLayer = t.NewLayer();
    // Two groups of two triangles each, apart.
    AddPoints(t, {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {100, 0}, {110, 0}, {100, 10}, {110, 10}});
    AddTriangles(t, {{0, 2, 1}, {1, 2, 3}, {4, 6, 5}, {5, 6, 7}});
    Relink(t);
    t.PointList[0].Flags.SetVisited(true);
    const auto indexes = [](const std::vector<TTerrainElementItem*>& items) {
        std::vector<int32_t> out;
        for (const TTerrainElementItem* i : items)
            out.push_back(i->Index);
        return out;
    };
    TTerrainElementItem& seed = t.ElementItem(TTerrainElementKind::teTriangle, 1);
    EXPECT_EQ(indexes(CollectConnectedTriangles(set, {&seed})), (std::vector<int32_t>{1, 0}));
    TTerrainElementItem& other = t.ElementItem(TTerrainElementKind::teTriangle, 2);
    TTerrainElementItem& point = t.ElementItem(TTerrainElementKind::tePoint, 0);
    auto both = indexes(CollectConnectedTriangles(set, {&seed, &point, &other, &seed}));
    EXPECT_EQ(both.size(), 4u);
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<int32_t>{0, 1, 2, 3}));
    for (const TTerrainTriangle& tr : t.TriangleList)
        EXPECT_TRUE(tr.Flags.None());
    EXPECT_TRUE(t.PointList[0].Flags.None());
}

TEST(TerrainItemFlags, TheThreeMarksGoAndSelectionAndEnablingStay)
{
    TTerrainSet set(nullptr);
    TTerrain& a = *set.NewTerrain();
    TTerrain& b = *set.NewTerrain();
    for (TTerrain* t : {&a, &b}) {
        t->CurrentLayer = t->NewLayer();
        AddPoints(*t, {{0, 0}, {1, 0}, {0, 1}});
        AddTriangles(*t, {{0, 2, 1}});
        t->NewLine(pobBreakline).POBPointList = {0, 1};
        Relink(*t);
        t->PointList[1].Flags.FFlags = 0xFF;
        t->TriangleList[0].Flags.FFlags = 0x17;
        t->POBList[0].Flags.FFlags = 0x07;
    }
    ClearTerrainItemFlags(set);
    for (TTerrain* t : {&a, &b}) {
        EXPECT_EQ(t->PointList[1].Flags.FFlags, 0xF8);
        EXPECT_EQ(t->TriangleList[0].Flags.FFlags, 0x10);
        EXPECT_EQ(t->POBList[0].Flags.FFlags, 0);
    }
}
