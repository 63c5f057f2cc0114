// The plan window's "Διαγραφή Όλων" terrain commands on the sample's
// terrain, and the emptying of a DEM.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_terrain_delete.h"

#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QRadioButton>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

using vialtro::testing::Pump;

// Fixture that puts its own message box handler in place for the whole test. Each box's text is
// appended to Asked and the box is answered with the current value of Reply, so a test changes its
// answer by assigning Reply, without installing another handler.
class OrizTerrainDelete : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // The lambda captures this, so it must not stay installed beyond the fixture's life; the
        // handler it displaces is kept in Old for TearDown.
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Asked.push_back(r.Text);
            return Reply;
        });
    }
    void TearDown() override
    {
        // Put back before the base class tears down, so a box raised from there no longer lands in
        // Asked.
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    // The cast is to a reference, so a set of another type throws std::bad_cast instead of giving
    // null. CurrentTerrain is read anew at each call.
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    // A perimeter of the terrain around its middle, selected.
    TTerrainLine& SelectPerimeter(int32_t Kind = pobPerimeter)
    {
        TTerrain& t = Terrain();
        // The extents are read just below, so they are brought up to date first.
        t.CalculateExtents();
        const double cx = (t.MinimumX + t.MaximumX) / 2, cy = (t.MinimumY + t.MaximumY) / 2;
        // A sixth of the width serves both axes: a terrain 600 wide gives r = 100 and a square of
        // side 200, whatever the terrain's height.
        const double r = (t.MaximumX - t.MinimumX) / 6;
        TTerrainLine& l = t.NewLine(Kind);
        // The corners run counterclockwise from the lower left, so the first holds the smallest x
        // and y and the third the largest. The inside check in
        // PointsInsideAPerimeterGoAndItsOwnStay relies on this order.
        for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = cx + dx * r;
            p.FY = cy + dy * r;
            p.SetEnabled(true);
            // The point just made is the last one, hence PointCount() - 1; passing l.Count() as
            // the position appends it to the line.
            l.NewPoint(t, l.Count(), t.PointCount() - 1);
        }
        t.LinkPointsToLines();
        TGrx& g = *Form->Grx();
        g.ClearSelected();
        t.ElementItem(TTerrainElementKind::teLine, l.Index).SelectItem();
        return l;
    }
    // Yes by default: a test that leaves this alone accepts whatever it is asked.
    int Reply = mrYes;
    TMessageBoxHandler Old;
    std::vector<std::string> Asked;
};

TEST_F(OrizTerrainDelete, PointsInsideOrOutsideNeedABoundaryAndABreaklineIsNone)
{
    TTerrain& t = Terrain();
    const int32_t points = t.PointCount();
    TTerrainLine& b = t.NewLine(pobBreakline);
    // The breakline joins two existing points, so the count taken above still holds for the
    // comparison at the end.
    b.NewPoint(t, 0, 0);
    b.NewPoint(t, 1, 1);
    Form->Grx()->ClearSelected();
    t.ElementItem(TTerrainElementKind::teLine, b.Index).SelectItem();
    Form->Command("mi_DeleteTerrainPointsEx")->trigger();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], TranslateText("Δεν έχετε επιλέξει περίμετρο ή όαση"));
    EXPECT_EQ(t.PointCount(), points);
}

TEST_F(OrizTerrainDelete, PointsInsideAPerimeterGoAndItsOwnStay)
{
    TTerrain& t = Terrain();
    const TTerrainLine& l = SelectPerimeter();
    // Positions are copied before the deletion, because indices into PointList need not name the
    // same points afterwards.
    std::vector<std::pair<double, double>> corners;
    for (int32_t p : l.POBPointList) corners.emplace_back(t.PointList[size_t(p)].FX, t.PointList[size_t(p)].FY);
    // Counted after SelectPerimeter, so the four new corners are included.
    const int32_t points = t.PointCount();
    bool shown = false;
    DeleteTerrainPoints(*Form, false, [&](TDeleteAllItemsForm& f) {
        shown = true;
        EXPECT_EQ(f.windowTitle().toStdString(), TranslateText("Διαγραφή Σημείων"));
        EXPECT_EQ(f.gbDeleteAllItems->title().toStdString(), TranslateText("Διαγραφή όλων των σημείων"));
        f.show();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "delete_all_items_form"));
        // Chosen only after the golden comparison, which therefore sees the form as it opened.
        f.rbInsideBoundary->setChecked(true);
        return true;
    });
    ASSERT_TRUE(shown);
    EXPECT_LT(t.PointCount(), points);
    EXPECT_GE(t.PointCount(), 4);
    // The perimeter's four points are still there, and none strictly inside.
    for (auto [x, y] : corners) {
        bool found = false;
        for (const TTerrainPoint& p : t.PointList) found |= p.FX == x && p.FY == y;
        EXPECT_TRUE(found) << x << " " << y;
    }
    for (const TTerrainPoint& p : t.PointList) {
        // Strict comparisons leave out points lying on the border, the perimeter's own corners
        // among them.
        const bool inside = p.FX > corners[0].first && p.FX < corners[2].first && p.FY > corners[0].second &&
                            p.FY < corners[2].second;
        EXPECT_FALSE(inside) << p.FX << " " << p.FY;
    }
}

TEST_F(OrizTerrainDelete, EveryPointIsDeletedOnlyAfterAYes)
{
    TTerrain& t = Terrain();
    Form->Grx()->ClearSelected();
    const int32_t points = t.PointCount();
    Reply = mrNo;
    Form->Command("mi_DeleteTerrainPoints")->trigger();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(t.PointCount(), points);
    Reply = mrYes;
    Form->Command("mi_DeleteTerrainPoints")->trigger();
    EXPECT_EQ(t.PointCount(), 0);
}

TEST_F(OrizTerrainDelete, TrianglesAllOrByABoundaryAndLinesByKind)
{
    TTerrain& t = Terrain();
    ASSERT_GT(t.TriangleCount(), 0);
    SelectPerimeter();
    // The new perimeter crosses triangles: told, nothing deleted.
    const int32_t triangles = t.TriangleCount();
    DeleteTerrainTriangles(*Form, [](TDeleteAllItemsForm& f) {
        f.rbOutsideBoundary->setChecked(true);
        return true;
    });
    EXPECT_EQ(t.TriangleCount(), triangles);
    // Every kind of line in turn.
    for (auto [name, kind] : {std::pair{"mi_DeleteTerrainBreaklines", pobBreakline},
                              {"mi_DeleteTerrainPerimeters", pobPerimeter},
                              {"mi_DeleteTerrainOases", pobOasis}}) {
        QAction* a = Form->Command(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        // Only the kind just deleted is checked; the name in the message tells which round failed.
        for (const TTerrainLine& l : t.POBList) EXPECT_NE(l.FPOBType, kind) << name;
    }
    Form->Grx()->ClearSelected();
    Form->Command("mi_DeleteTerrainTriangles")->trigger();
    EXPECT_EQ(t.TriangleCount(), 0);
    Form->Command("mi_DeleteTerrainContours")->trigger();
    EXPECT_EQ(t.ContourCount(), 0);
}

TEST_F(OrizTerrainDelete, EmptyingADemAsksAndATinIsLeftAlone)
{
    TTerrain& t = Terrain();
    const int32_t points = t.PointCount();
    Form->Command("mi_EmptyDem")->trigger();
    EXPECT_TRUE(Asked.empty());  // a TIN: nothing
    EXPECT_EQ(t.PointCount(), points);
    // The same terrain is switched to DEM by hand, so the mode alone decides whether the command
    // asks.
    t.TerrainMode = 1;
    Reply = mrNo;
    Form->Command("mi_EmptyDem")->trigger();
    // Still one text in all, since the run in TIN mode added none.
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], TranslateText("Προσοχή. Το υπάρχον έδαφος (DEM) θα διαγραφεί. Συνέχεια;"));
    EXPECT_EQ(t.TerrainMode, 1);
    Reply = mrYes;
    Form->Command("mi_EmptyDem")->trigger();
    EXPECT_EQ(t.TerrainMode, 0);
    EXPECT_EQ(t.DEM2.XCount, 0);
}

}  // namespace
