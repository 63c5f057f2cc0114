// The plan view's item lists, z-order, picking, box selection, snapping and
// terrain queries.
#include "plan_test_support.h"
#include "terrain_test_support.h"

#include "terrain/terrain_items.h"
#include "plan/terrain_set_view_settings.h"

#include "document/project_models.h"
#include "engine/surface.h"

#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_draw_pinakakia.h"
#include "road/road_pinakaki.h"
#include "road/road_services.h"
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vialtro;
using namespace vialtro::plan_test;

namespace {

// Puts every line on the drawing's first layer, which is made on the first call; lines added by
// repeated calls therefore share a layer, which the crossing test below relies on.
TDrawingLine* AddLine(TDrawing& drawing, std::initializer_list<std::pair<double, double>> points)
{
    if (drawing.Count() == 0)
        drawing.NewLayer("0");
    TDrawingLine* line = drawing.Layer(0)->NewLine();
    for (auto [x, y] : points)
        line->AddPoint(-1, x, y, 0, false);
    line->ReCalcLimits();
    return line;
}

// A straight road of two vertices along the x axis.
std::unique_ptr<TRoad> StraightRoad(TProject& project, double length)
{
    auto road = std::make_unique<TRoad>(&project);
    road->NewPI()->X = 0;
    TRoadPI* end = road->NewPI();
    end->X = length;
    end->Y = 0;
    // The road is neither calculated nor entered in the plan's contents; each test does what it
    // needs of that.
    return road;
}

// Compares addresses, so an item listed twice gives 2 and a look-alike gives 0.
size_t Count(const std::vector<TGrxItem*>& list, const TGrxItem* item)
{
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

TEST(PlanViewLists, AnUncalculatedRoadListsOnlyItselfAndWideningsComeByAbsoluteIdLargestFirst)
{
    TPlanFixture f;
    auto road = StraightRoad(f.Project, 100);
    f.Contents->RoadList = {road.get()};
    TParLine* edge = road->NewParLine(52);
    // The limits are written by hand because this road is never calculated; only its Calculated
    // flag is switched, to show what the listing makes of it.
    edge->SetminX(0);
    edge->SetmaxX(100);
    edge->SetminY(-5);
    edge->SetmaxY(5);
    TDiaplat* a = road->NewDiaplat(-52);
    TDiaplat* b = road->NewDiaplat(121);
    TDiaplat* c = road->NewDiaplat(-101);
    road->Calculated = false;
    f.View->FillGrxList(optAll);
    ASSERT_EQ(f.View->GrxList.size(), 1u);
    EXPECT_EQ(f.View->GrxList[0], road.get());

    road->Calculated = true;
    f.View->FillGrxList(optAll);
    // The widenings were added as -52, 121, -101. Ordered by size without sign they come as 121,
    // 101, 52, that is b, c, a, and after the line.
    const std::vector<TGrxItem*> expected{road.get(), edge, b, c, a};
    EXPECT_EQ(f.View->GrxList, expected);
    // A hidden road lists nothing; with the widenings hidden only the lines stay.
    f.View->RoadSettings(0)->DiaplatVisible = false;
    f.View->FillGrxList(optAll);
    EXPECT_EQ(f.View->GrxList, (std::vector<TGrxItem*>{road.get(), edge}));
    f.View->RoadSettings(0)->Visible = false;
    f.View->FillGrxList(optAll);
    EXPECT_TRUE(f.View->GrxList.empty());
    // The flag was set without a calculation, so it is taken back before the road goes.
    road->Calculated = false;
}

TEST(PlanViewLists, SelectablePassesListTrianglesButNeverTheTerrainObject)
{
    TPlanFixture f;
    TTerrain* t = f.Terrains.NewTerrain();
    f.Terrains.CurrentTerrain = t;
    terrain_test::PlaneGrid(*t, 3);
    t->ValidExtentsPosition = true;

    f.View->FillGrxList(optAll);
    EXPECT_EQ(Count(f.View->GrxList, t), 1u);
    // A grid of 3 by 3 points has 4 cells of two triangles each, so 8 triangles besides the
    // terrain itself.
    EXPECT_EQ(f.View->GrxList.size(), 1u + 8u);

    f.View->FillGrxList(optAll | optSelectable);
    EXPECT_EQ(Count(f.View->GrxList, t), 0u);
    EXPECT_EQ(f.View->GrxList.size(), 8u);
    // The same element always answers through the same face.
    EXPECT_EQ(f.View->GrxList[3], f.View->TerrainItem(*t, TTerrainElementKind::teTriangle, 3));

    // Drawing passes list neither (the terrain draws them itself).
    f.View->FillGrxList(optAll | optDraw);
    EXPECT_TRUE(f.View->GrxList.empty());
    // With terrain picking off nothing of the terrain is pickable.
    f.View->ViewVars.TerrainSelectable = false;
    f.View->FillGrxList(optAll | optSelectable);
    EXPECT_TRUE(f.View->GrxList.empty());
}

TEST(PlanViewLists, AZeroWidthPreviewItemNeverStays)
{
    TPlanFixture f;
    // A line of a single point has no extent at all, which is what the listing looks at for the
    // preview item.
    TDrawingLine* point = AddLine(f.Drawing, {{5, 5}});
    TDrawingLine* line = AddLine(f.Drawing, {{0, 0}, {10, 0}});
    f.View->TGrx::PreviewMode = true;
    f.View->PreItem = point;
    f.View->FillGrxList(optAll);
    // The point is dropped although nothing hides it; below, with the other line as preview item,
    // it is listed again.
    EXPECT_EQ(f.View->GrxList, (std::vector<TGrxItem*>{line}));
    f.View->PreItem = line;
    f.View->FillGrxList(optAll);
    EXPECT_EQ(f.View->GrxList.size(), 2u);
    // Preview mode and item are reset while the line they refer to still exists.
    f.View->TGrx::PreviewMode = false;
    f.View->PreItem = nullptr;
}

TEST(PlanViewLists, ZoomToExtentsTakesInAVertexTableFarFromItsRoadAndTheRoadDrawsItOnlyOnce)
{
    // The plan's road services (the print pages shown), put back after.
    struct TKeptServices {
        // Copied when the object is made and put back by its destructor, so the services return
        // even if an ASSERT ends the test early.
        TRoadServices Saved = RoadServices();
        ~TKeptServices() { RoadServices() = Saved; }
    } kept;
    // The plan is registered after the services were saved; the other way round the copy would
    // already hold its changes.
    TProjectModelRegistry scratch;
    RegisterPlanView(scratch);
    TPlanFixture f;
    auto road = StraightRoad(f.Project, 100);
    f.Contents->RoadList = {road.get()};
    road->Calculate(true);
    ASSERT_TRUE(road->Calculated);
    road->PrintOptions.LineOptions[15].Print = road->PrintOptions.LetterOptions[3].Print = true;
    // Every table gets the same fixed metrics, so the sizes expected below don't depend on fonts:
    // with a width of 30, a table at x = 5000 ends at 5030.
    for (auto& m : road->PinakakiMetrics)
        m = {30, 24, 12, 4, 10, 20};
    road->PinakakiMetricsReady = true;
    TPinakaki& far = road->iPI(1)->Pinakaki;
    // The road ends at x = 100, so only this table can carry the limits out to 5000.
    far = TPinakakiPlace{5000, 3000, 0};
    f.View->FillGrxList(optAll);
    EXPECT_EQ(Count(f.View->GrxList, &far), 1u) << "every listing of the whole plan holds the tables";
    f.View->FillGrxList(optAll | optDraw);
    EXPECT_EQ(Count(f.View->GrxList, &far), 0u) << "the road draws its own tables";
    // The table was moved after the road was calculated, so the limits are worked out anew before
    // zooming to them.
    f.View->ForceReCalcLimits();
    f.View->ZoomExtents();
    EXPECT_GE(f.View->maxX, 5030);
    EXPECT_GE(f.View->maxY, 3012) << "three rows at the road's end";
    EXPECT_LE(f.View->minX, 0);
    EXPECT_LE(f.View->minY, 0);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Pixel rows count downwards: (0, 200) is the lower left corner of the view and (200, 0) the
    // upper right, so the two points give the smallest and the largest coordinates shown.
    f.View->PixelToWorld(0, 200, x0, y0);
    f.View->PixelToWorld(200, 0, x1, y1);
    EXPECT_TRUE(x0 <= 0 && y0 <= 0 && x1 >= 5030 && y1 >= 3012)
        << "the view shows " << x0 << ", " << y0 << " to " << x1 << ", " << y1;
    // Drawn for a rectangle output, the translucent table is painted once.
    f.Look(5000, 3000, 1);
    polyra::vcSetContext(f.Off.get());
    // 200 units across in each direction, with the table's place (5000, 3000) in the middle, where
    // pixel (100, 100) is read.
    polyra::vcSetWindow(4900, 5100, 2900, 3100);
    f.Off->Surface->Fill(0, 1);
    DrawPinakakia(*road);
    // The reference colour of a single painting. A second translucent layer over it would change
    // the pixel, which is how drawing twice would show.
    const uint32_t once = f.Off->Surface->GetPixel(100, 100);
    f.Off->Surface->Fill(0, 1);
    f.View->DrawForRectangle();
    // Makes sure the table covers the pixel at all; otherwise two empty surfaces would also
    // compare equal.
    EXPECT_NE(once & 0xFFFFFF, 0u);
    EXPECT_EQ(f.Off->Surface->GetPixel(100, 100), once);
    // Moved further, the table widens the limits again.
    far.SetX(9000);
    // The plain recalculation this time, not the forced one: moving the table has to be enough for
    // it to be taken in. The new right edge is 9000 + 30 = 9030.
    f.View->ReCalcLimits();
    f.View->ZoomExtents();
    EXPECT_GE(f.View->maxX, 9030);
}

TEST(PlanViewLists, HiddenAndUnpickableDrawingLayersFollowTheirSettings)
{
    TPlanFixture f;
    TDrawingLine* line = AddLine(f.Drawing, {{0, 0}, {10, 0}});
    f.View->FillGrxList(optAll | optSelectable);
    EXPECT_EQ(f.View->GrxList, (std::vector<TGrxItem*>{line}));
    f.View->DrawingLayerSettings(0)->Selectable = false;
    // The switch for picking acts only on a listing with optSelectable; the plain listing that
    // follows still holds the line.
    f.View->FillGrxList(optAll | optSelectable);
    EXPECT_TRUE(f.View->GrxList.empty());
    f.View->FillGrxList(optAll);
    EXPECT_EQ(f.View->GrxList.size(), 1u);
    f.View->DrawingLayerSettings(0)->Visible = false;
    f.View->FillGrxList(optAll);
    EXPECT_TRUE(f.View->GrxList.empty());
    // Out of sight: listed only with optAll.
    f.View->DrawingLayerSettings(0)->Visible = true;
    f.Look(1000, 1000, 1);
    f.View->FillGrxList(0);
    EXPECT_TRUE(f.View->GrxList.empty());
}

TEST(PlanViewLists, ReduceListTakesTheItemBeforeTheLastOfTheLongestList)
{
    std::vector<std::unique_ptr<TLogItem>> items;
    std::array<std::vector<TGrxItem*>, 5> lists;
    // The lists add up to 17, the number passed to ReduceList below. One item has to go, and it
    // comes from the list of 10.
    const int sizes[5] = {10, 5, 2, 0, 0};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < sizes[k]; ++i) {
            items.push_back(std::make_unique<TLogItem>(std::to_string(k) + "." + std::to_string(i), nullptr, 0, 0, 1, 1));
            lists[static_cast<size_t>(k)].push_back(items.back().get());
        }
    std::array<std::vector<TGrxItem*>, 5> reduced = lists;
    TGrxOriz::ReduceList(reduced, 17);
    ASSERT_EQ(reduced[0].size(), 9u);
    // Index 8 of 0 to 9 is the item before the last; the last one keeps its place at the end.
    EXPECT_EQ(std::count(reduced[0].begin(), reduced[0].end(), lists[0][8]), 0);
    EXPECT_EQ(reduced[0].back(), lists[0][9]);
    EXPECT_EQ(reduced[1], lists[1]);

    // Lists of 20, 6 and 3: the longest gives 13, keeping its last item.
    std::array<std::vector<TGrxItem*>, 5> big;
    // The first ten items are used twice over, so the last entry, for i = 19, is item 9. Items 10
    // and 15 are the first ones of the second and third lists above.
    for (int i = 0; i < 20; ++i)
        big[0].push_back(items[static_cast<size_t>(i % 10)].get());
    big[1].assign(6, items[10].get());
    big[2].assign(3, items[15].get());
    // Again the full count, 20 + 6 + 3 = 29. After giving 13 the longest list has 7 left, and the
    // shorter two lose nothing.
    TGrxOriz::ReduceList(big, 29);
    EXPECT_EQ(big[0].size(), 7u);
    EXPECT_EQ(big[0].back(), items[9].get());
    EXPECT_EQ(big[1].size(), 6u);
    EXPECT_EQ(big[2].size(), 3u);
}

// Two roads at heights 5 and 2, a junction between them, an interchange on the lower road alone
// and a print page. The items write their names into log when drawn, so log is declared before
// them and outlives them.
struct TZScene {
    TPlanFixture f;
    std::unique_ptr<TRoad> mainRoad, secRoad;
    std::vector<std::string> log;
    TLogItem junction{"J", &log, 0, 0, 10, 10}, interchange{"K", &log, 0, 0, 10, 10}, page{"P", &log, 0, 0, 10, 10};
    TZScene()
    {
        mainRoad = StraightRoad(f.Project, 10);
        secRoad = StraightRoad(f.Project, 10);
        mainRoad->zIndex = 5;
        secRoad->zIndex = 2;
        f.Contents->RoadList = {mainRoad.get(), secRoad.get()};
        f.Contents->AtGrade = {&junction};
        f.Contents->Changes = {&interchange};
        f.Contents->Pages = {&page};
        // The main road comes first in the pair, the secondary second; the interchange has no
        // secondary, hence the null.
        f.Contents->JunctionRoads[&junction] = {mainRoad.get(), secRoad.get()};
        f.Contents->JunctionRoads[&interchange] = {secRoad.get(), nullptr};
        for (TLogItem* item : {&junction, &interchange, &page})
            item->Owner = &f.Project;
        f.Look(5, 5, 4);
    }
};

TEST(PlanViewZOrder, AJunctionDrawsUnderItsSecondaryRoadAndOverItsMainRoadAndPagesGoLast)
{
    TZScene s;
    // The junction twice; the page last.
    s.f.Paint();
    // The junction's lower pass has key 1, one below the secondary road's 2, and its upper pass 6,
    // one above the main road's 5. The interchange, on the road at 2, falls between them, and the
    // page's key TopZIndex puts it last.
    EXPECT_EQ(s.log, (std::vector<std::string>{"J", "K", "J", "P"}));
    EXPECT_EQ(s.f.Contents->DrawCounts[&s.junction], 2);
    EXPECT_EQ(s.f.View->ZKey(&s.junction, TPlanItemKind::JunctionUnder), (std::pair<int64_t, int64_t>{1, 0}));
    EXPECT_EQ(s.f.View->ZKey(&s.junction, TPlanItemKind::JunctionOver), (std::pair<int64_t, int64_t>{6, 0}));
    EXPECT_EQ(s.f.View->ZKey(&s.page, TPlanItemKind::Printing).first, TopZIndex);
    // Equal keys keep their list order frame after frame.
    s.log.clear();
    s.f.Paint();
    EXPECT_EQ(s.log, (std::vector<std::string>{"J", "K", "J", "P"}));
}

TEST(PlanViewPicking, TheTopmostOfEquallyNearItemsIsPicked)
{
    TZScene s;
    TLogItem low{"low", nullptr, 0, 0, 10, 10};
    low.Owner = &s.f.Project;
    // The junction and the page would cover the same place; without them only the two interchanges
    // compete.
    s.f.Contents->AtGrade.clear();
    s.f.Contents->Pages.clear();
    // Listed above, but its main road lies lower.
    s.f.Contents->Changes = {&s.interchange, &low};
    // Now on the road at height 5, while the other one lies on the road at 2. It wins although it
    // stands earlier in the list, so height goes before list order.
    s.f.Contents->JunctionRoads[&s.interchange] = {s.mainRoad.get(), nullptr};
    s.f.Contents->JunctionRoads[&low] = {s.secRoad.get(), nullptr};
    TFloatData fd;
    EXPECT_EQ(s.f.View->FindItemNear(5, 5, 1, fd), &s.interchange);
    EXPECT_EQ(fd.SelMode, 7);
    s.f.Contents->JunctionRoads[&low] = {s.mainRoad.get(), nullptr};
    // Same key: the one later in the list is on top.
    EXPECT_EQ(s.f.View->FindItemNear(5, 5, 1, fd), &low);
    const std::vector<TGrxItem*> near = s.f.View->FindItemListNear(5, 5, 1);
    // The nearby items come topmost first, so the first entry agrees with what FindItemNear
    // picked.
    EXPECT_EQ(near, (std::vector<TGrxItem*>{&low, &s.interchange}));
    // The point lies inside the items' boxes, which run from 0 to 10, yet 2 units from the place
    // that was hit. With a reach of 1 nothing is found: being in the box alone is no hit.
    EXPECT_EQ(s.f.View->FindItemNear(5, 7, 1, fd), nullptr);
}

TEST(PlanViewPicking, ATriangleIsPickedOnlyWhenNothingElseIsNear)
{
    TPlanFixture f;
    TTerrain* t = f.Terrains.NewTerrain();
    f.Terrains.CurrentTerrain = t;
    terrain_test::PlaneGrid(*t, 4);
    // Centred on (5, 5), which also lies in a triangle of the grid, so the first pick has both to
    // choose from.
    TLogItem over{"over", nullptr, 4, 4, 6, 6};
    over.Owner = &f.Project;
    f.Contents->Changes = {&over};
    f.Look(15, 15, 4);
    TFloatData fd;
    EXPECT_EQ(f.View->FindItemNear(5, 5, 1, fd), &over);
    TGrxItem* picked = f.View->FindItemNear(25, 23, 1, fd);
    auto* face = dynamic_cast<TTerrainElementItem*>(picked);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Kind, TTerrainElementKind::teTriangle);
    // The distance is 0 anywhere within a triangle. By distance alone it would beat nearly
    // everything, so it has to be held back as the last choice.
    EXPECT_EQ(face->DistFromItem(25, 23, fd), 0);
    // A point near wins over the triangle it lies in.
    face = dynamic_cast<TTerrainElementItem*>(f.View->FindItemNear(20.5, 20.5, 1, fd));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Kind, TTerrainElementKind::tePoint);
    // The points stand 10 apart and are numbered row by row, four to a row: (20, 20) is row 2,
    // column 2, index 10. It is about 0.71 from the place picked, within the reach of 1.
    EXPECT_EQ(face->Index, 2 * 4 + 2);
    const auto groups = f.View->FindItemListNearSeparate(5, 5, 1);
    EXPECT_EQ(groups[GroupRoads], (std::vector<TGrxItem*>{&over}));
    // Here the groups are gathered separately, so the item in the road group does not keep the
    // terrain's from being listed.
    EXPECT_FALSE(groups[GroupTerrain].empty());
}

TEST(PlanViewPicking, ABoxDraggedRightToLeftAlsoCatchesCrossingItems)
{
    TPlanFixture f;
    // Its middle vertex lies in the box while both ends are far outside, so it crosses the box
    // without being contained.
    TDrawingLine* line = AddLine(f.Drawing, {{0, 0}, {15, 0}, {100, 0}});
    TDrawingLine* inside = AddLine(f.Drawing, {{11, 1}, {12, 2}});
    f.View->SelectItemsInBox(10, -5, 20, 5);
    EXPECT_FALSE(line->GetSelected());
    EXPECT_TRUE(inside->GetSelected());
    // A selection by box leaves no current item, even when just one item was caught.
    EXPECT_EQ(f.View->TGrx::CurrentItem(), nullptr);
    // Cleared so that the second box is judged by its own catch; the corners are the same, only
    // with the two x values exchanged.
    f.View->ClearSelected();
    f.View->SelectItemsInBox(20, -5, 10, 5);
    EXPECT_TRUE(line->GetSelected());
    EXPECT_TRUE(inside->GetSelected());
}

TEST(PlanViewSnapping, NothingNearLeavesThePointAndTheGridSnapsLast)
{
    TPlanFixture f;
    AddLine(f.Drawing, {{0, 0}, {10, 0}});
    f.Look(0, 0, 4);
    double x = 0, y = 0;
    // The nearest line is 7.7 away. The point comes back unchanged in x and y, so a caller can use
    // them whatever the answer.
    EXPECT_EQ(f.View->SnapOnItem(3.3, 7.7, x, y), SnapNone);
    EXPECT_EQ(x, 3.3);
    EXPECT_EQ(y, 7.7);
    f.View->ViewVars.GridVisible = true;
    f.View->ViewVars.SnapGrid = true;
    f.Paint();  // the grid takes its steps from a frame
    const double step = f.View->WorldOverlay->GridStepX;
    ASSERT_GT(step, 0);
    // The place is 0.01 and 0.02 off a grid point, and the snap lands on a tenth of the step, so
    // the grid offers finer places than its full steps.
    EXPECT_EQ(f.View->SnapOnItem(step / 10 + 0.01, 0.02, x, y), 154);
    EXPECT_NEAR(x, step / 10, 1e-9);
    // Snapping off: nothing at all.
    f.View->ViewVars.Snap = false;
    // The grid options are still on here, so Snap switches off the grid along with everything
    // else.
    EXPECT_EQ(f.View->SnapOnItem(step / 10 + 0.01, 0.02, x, y), SnapNone);
}

TEST(PlanViewSnapping, CrossingsOfTwoPolylinesOfOneLayerButNotPlainOnesWithExtensionsOn)
{
    TPlanFixture f;
    AddLine(f.Drawing, {{0, 0}, {10, 10}});
    AddLine(f.Drawing, {{0, 10}, {10, 0}});
    f.View->ViewVars.SnapDrawingIntersection = true;
    double x = 0, y = 0;
    // The diagonals meet at (5, 5), about 0.54 from the place asked for.
    EXPECT_EQ(f.View->SnapOnItem(5.5, 5.2, x, y), SnapIntersection);
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
    // Too far from the crossing.
    EXPECT_EQ(f.View->SnapOnItem(8, 5, x, y), SnapNone);
    // With extension snapping and no marked vertex the crossing is not offered.
    f.View->ViewVars.SnapDrawingExt = true;
    EXPECT_NE(f.View->SnapOnItem(5.5, 5.2, x, y), SnapIntersection);
    // A line of another layer never crosses.
    f.View->ViewVars.SnapDrawingExt = false;
    TDrawingLayer* other = f.Drawing.NewLayer("other");
    // Removes the second diagonal, which is then rebuilt with the same points on the other layer,
    // so that only the layer differs from the first case.
    f.Drawing.Layer(0)->List.pop_back();
    TDrawingLine* moved = other->NewLine();
    moved->AddPoint(-1, 0, 10, 0, false);
    moved->AddPoint(-1, 10, 0, 0, false);
    moved->ReCalcLimits();
    EXPECT_EQ(f.View->SnapOnItem(5.5, 5.2, x, y), SnapNone);
}

TEST(PlanViewQueries, QueryTerrainOutsideEveryTriangleAnswersFalseWithANegativeSeed)
{
    TPlanFixture f;
    TTerrain* t = f.Terrains.NewTerrain();
    f.Terrains.CurrentTerrain = t;
    terrain_test::PlaneGrid(*t, 4);
    double z = 0, s = 0;
    // The grid covers 0 to 30 each way, so this place has a triangle under it. The height is
    // compared with the plane the grid was made from, and the seed is left at 0 or more.
    ASSERT_TRUE(f.View->QueryTerrain(12, 17, z, s));
    EXPECT_NEAR(z, terrain_test::Plane(12, 17), 1e-9);
    EXPECT_GE(f.View->ZSearchSeed, 0);
    // x = -5 lies outside the grid. The seed has to turn negative as well, so it does not go on
    // naming the triangle of the earlier hit.
    EXPECT_FALSE(f.View->QueryTerrain(-5, 17, z, s));
    EXPECT_LT(f.View->ZSearchSeed, 0);
    double area, surface, volume, za, zb;
    EXPECT_EQ(f.View->QueryTerrainSet(12, 17, area, surface, volume, za, zb, z, s), 2);
    // Hiding the terrain is enough to turn the answer from 2 to 0; its data is untouched.
    f.View->ViewVars.TerrainSet->Terrain.Visible = false;
    EXPECT_EQ(f.View->QueryTerrainSet(12, 17, area, surface, volume, za, zb, z, s), 0);
}

}  // namespace
