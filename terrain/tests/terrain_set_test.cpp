/*
 * Checks how a terrain set numbers, finds and removes its terrains, and how a single terrain keeps
 * its layers, points and lines. The set tests go through NewTerrain, which supplies an id, a name
 * and a first layer. The others build a terrain without a set, which starts with no layers.
 * Several tests change fields directly and then call the method that brings derived data up to
 * date, such as UpdatePointTree or LinkPointsToLines, because the point tree and the line links
 * are not current until then.
 */
#include "terrain/terrain_set.h"

#include "terrain/terrain.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

// The number in a default name is the id plus one, not the count of terrains: the third terrain
// gets id 6 and so the name ending in 7.
TEST(TerrainSet, IdsFollowTheHighestAndNamesCountFromOne)
{
    TTerrainSet set;
    TTerrain* first = set.NewTerrain();
    EXPECT_EQ(first->Id, 0);
    EXPECT_EQ(first->Name, "Έδαφος 1");
    ASSERT_EQ(first->Layers.size(), 1u);
    EXPECT_EQ(first->CurrentLayer, first->Layers[0].get());
    EXPECT_EQ(first->CurrentLayer->Name, "Ενότητα 1");
    TTerrain* second = set.NewTerrain();
    second->Id = 5;
    TTerrain* third = set.NewTerrain();
    EXPECT_EQ(third->Id, 6) << "with ids 0 and 5 the next gets 6";
    EXPECT_EQ(third->Name, "Έδαφος 7");
    EXPECT_EQ(set.GetTerrainById(5), second);
    // The index is the position in the set and has nothing to do with the id, which is 6 here.
    EXPECT_EQ(set.GetTerrainIndex(third), 2);
    EXPECT_EQ(set.GetTerrain(1), second);
}

TEST(TerrainSet, ANewTerrainBesideTheHighestIdThereIsTakesTheLeastFreeId)
{
    // Ids as a damaged or foreign file may leave them.
    const std::vector<std::pair<std::vector<int32_t>, int32_t>> cases = {
        {{INT32_MAX}, 0}, {{0, INT32_MAX}, 1}, {{1, INT32_MAX, 0, 3}, 2}, {{INT32_MAX - 1}, INT32_MAX}};
    // The next id is the highest plus one while that fits. Beside INT32_MAX the search starts from
    // 0 instead: with 1, INT32_MAX, 0 and 3 taken, the least free id is 2.
    for (const auto& [ids, next] : cases) {
        TTerrainSet set;
        for (int32_t id : ids)
            set.NewTerrain()->Id = id;
        TTerrain* added = set.NewTerrain();
        EXPECT_EQ(added->Id, next);
        // The sum is made in 64 bits because the last case has id INT32_MAX, whose name ends in
        // 2147483648.
        EXPECT_EQ(added->Name, "Έδαφος " + std::to_string(int64_t{next} + 1));
    }
}

TEST(TerrainSet, MissingTerrainsRaiseTerrainNotFound)
{
    TTerrainSet set;
    set.NewTerrain();
    TTerrain stranger(nullptr);
    try {
        set.GetTerrainIndex(&stranger);
        // Reached only when nothing was thrown; without it a lookup that returned normally would
        // pass.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Terrain not found");
    }
    EXPECT_THROW(set.GetTerrainById(3), std::exception);
}

TEST(TerrainSet, RemovingTheCurrentTerrainLeavesNoDanglingCurrent)
{
    TTerrainSet set;
    TTerrain* a = set.NewTerrain();
    TTerrain* b = set.NewTerrain();
    set.CurrentTerrain = a;
    // The current terrain moves to the one that remains, and becomes null only when the set is
    // empty.
    set.RemoveTerrain(a);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.CurrentTerrain, b);
    set.RemoveTerrain(b);
    EXPECT_EQ(set.CurrentTerrain, nullptr);
}

TEST(TerrainSet, ExtentsOverTerrainsWithValidExtents)
{
    TTerrainSet set;
    TTerrain* a = set.NewTerrain();
    set.NewTerrain();
    EXPECT_FALSE(set.UpdateExtentsPosition());
    // With no points the extents stay inverted, the minimum at the largest double and the maximum
    // at its negative, so that the first real coordinate replaces both.
    EXPECT_EQ(set.MinimumX, 1.7976931348623157e308);
    EXPECT_EQ(set.MaximumZ, -1.7976931348623157e308);
    AddPoints(*a, {{1, 2, 3}, {-4, 5, 6}});
    a->CalculateExtents();
    // The set is not asked to update here: the terrain's own CalculateExtents has brought the
    // set's extents up to date. The second terrain, still empty, adds nothing to them.
    EXPECT_TRUE(set.ValidExtentsPosition);
    EXPECT_EQ(set.MinimumX, -4);
    EXPECT_EQ(set.MaximumY, 5);
    EXPECT_EQ(set.MaximumZ, 6);
}

TEST(TerrainLayers, NewLayerTakesTheFirstFreeNumberAndLookupIgnoresCase)
{
    TTerrain t(nullptr);
    t.NewLayer()->Name = "Ενότητα 1";
    t.NewLayer()->Name = "Ενότητα 3";
    // The gap between 1 and 3 is filled before 4 is used.
    EXPECT_EQ(t.NewLayer()->Name, "Ενότητα 2");
    t.NewLayer()->Name = "Roads";
    EXPECT_EQ(t.GetLayer(std::string("rOADS")), t.GetLayer(3));
    // Case is ignored for Greek letters as well, so the comparison cannot be limited to ASCII.
    EXPECT_EQ(t.GetLayer(std::string("ενότητα 3")), t.GetLayer(1));
    EXPECT_EQ(t.GetLayer(std::string("none")), nullptr);
    TTerrainLayer* made = t.GetOrCreateLayer("Trees");
    EXPECT_EQ(made->Name, "Trees");
    EXPECT_EQ(t.GetOrCreateLayer("TREES"), made);
    EXPECT_EQ(t.Layers.size(), 5u);
}

TEST(TerrainPoints, AutomaticNamesAdvanceTheSuffix)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    TTerrainPoint& p = t.NewPoint();
    EXPECT_EQ(p.FName, "D1");
    EXPECT_EQ(t.Settings.PointNameSuffix, 2);
    EXPECT_EQ(p.FLayer, t.CurrentLayer);
    EXPECT_EQ(t.CurrentLayer->PointCount, 1);
    EXPECT_TRUE(p.GetEnabled());
    EXPECT_EQ(p.FColor, 0xFFFFFFu);
    t.Settings.PointNaming = false;
    EXPECT_EQ(t.NewPoint().FName, "");
    // A point made with naming off uses up no number.
    EXPECT_EQ(t.Settings.PointNameSuffix, 2);
    EXPECT_EQ(t.PointList[1].Index, 1);
    EXPECT_TRUE(t.PointsChanged);
}

TEST(TerrainPoints, ChebyshevDistanceAndNearestPoint)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {3, 4}, {2.5, 2.5}});
    // The larger of the two axis differences counts: max(3, 4) is 4, where the straight distance
    // would be 5.
    EXPECT_EQ(t.PointList[0].DistFromItem(3, 4), 4);
    EXPECT_EQ(t.FindShmeioNearest(2.6, 2.6, 1), 2);
    // Point 0 lies exactly here, so a point must be nearer than the margin; a distance equal to it
    // is not enough.
    EXPECT_EQ(t.FindShmeioNearest(0, 0, 0), -1) << "margin 0 finds nothing";
    EXPECT_EQ(t.FindShmeioNearest(10, 10, 1), -1);
    // A box shrunk to the point itself still holds it, so the edges belong to the box.
    EXPECT_TRUE(t.PointList[1].IsItemInBox(3, 4, 3, 4));
}

TEST(TerrainPoints, SettingTheSameCoordinateMarksNothing)
{
    TTerrain t(nullptr);
    AddPoints(t, {{1, 1}, {2, 2}});
    t.UpdatePointTree();
    ASSERT_TRUE(t.PointTree);
    // Cleared by hand, so that a true value later can come only from the setters.
    t.UpdateStreams2 = false;
    t.PointList[0].SetX(t, 1);
    t.PointList[0].SetY(t, 1);
    t.PointList[0].SetZ(t, 0);
    EXPECT_FALSE(t.UpdateStreams2);
    EXPECT_TRUE(!t.PointTreeInvalid || t.PointTreeInvalid->empty());
    EXPECT_EQ(t.PointTree->Count(), 2);
    t.PointList[0].SetX(t, 5);
    t.PointList[0].SetX(t, 6);
    EXPECT_TRUE(t.UpdateStreams2);
    ASSERT_TRUE(t.PointTreeInvalid);
    EXPECT_EQ(t.PointTreeInvalid->size(), 1u) << "a point moved twice is queued once";
    // The first move takes the point out of the tree and queues it; the tree lacks it until
    // UpdatePointTree puts it back at its latest place, X 6 and not 5.
    EXPECT_EQ(t.PointTree->Count(), 1);
    t.UpdatePointTree();
    EXPECT_EQ(t.PointTree->Count(), 2);
    EXPECT_EQ(t.PointTree->MaxX(), 6);
}

TEST(TerrainPoints, SideTablesAnswerNeutralValuesWhenAbsent)
{
    TTerrain t(nullptr);
    AddPoints(t, {{1, 1}});
    TTerrainPoint& p = t.PointList[0];
    EXPECT_EQ(p.GetTriangle(t), -1);
    p.SetTriangle(t, 4);
    EXPECT_EQ(p.GetTriangle(t), -1) << "writes are dropped without the table";
    EXPECT_EQ(p.GetIntensityE(t), 0.0f);
    EXPECT_EQ(p.GetNormalE(t).Z, 0.0f);
    EXPECT_EQ(p.TextLabelData(t), nullptr);
    EXPECT_EQ(p.GetPOBLine(t), -1);
    EXPECT_EQ(p.GetPOBSegment(t), -1);
    t.CreateTriangleData(true);
    p.SetTriangle(t, 4);
    EXPECT_EQ(p.GetTriangle(t), 4);
    AddPoints(t, {{2, 2}});
    EXPECT_EQ(t.PointTriangleData->Count(), 2) << "the table follows the point list";
}

TEST(TerrainLinks, PointsOnSeveralLinesGetMinusTwo)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    TTerrainLine& a = t.NewLine(pobBreakline);
    // The segment is the vertex's position in this list, so point 1 gets segment 1.
    a.POBPointList = {0, 1, 2};
    TTerrainLine& b = t.NewLine(pobBreakline);
    b.POBPointList = {2, 3};
    TTerrainLine& c = t.NewLine(pobPerimeter);
    // The perimeter closes on point 4. Its line is still known, but with two positions there its
    // segment becomes -2.
    c.POBPointList = {4, 3, 4};
    t.LinkPointsToLines();
    struct Case {
        int32_t point, line, segment;
    } cases[] = {
        {0, 0, 0}, {1, 0, 1}, {2, -2, -2},  // on two lines
        {3, -2, -2},                       // on two lines
        {4, 2, -2},                        // twice in one line
    };
    for (const Case& k : cases) {
        EXPECT_EQ(t.PointList[static_cast<size_t>(k.point)].GetPOBLine(t), k.line) << k.point;
        EXPECT_EQ(t.PointList[static_cast<size_t>(k.point)].GetPOBSegment(t), k.segment) << k.point;
    }
}
