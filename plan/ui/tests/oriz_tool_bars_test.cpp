// The plan window's insertion tool bars: where they stand, their icons in
// the order of their lists, the state buttons they follow, the buttons
// that start the triangle and vehicle tools, and the window with them.
#include "road/road_pi.h"

#include "plan/ui/oriz_tool_bars.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "engine/surface.h"
#include "plan/ui/oriz_plan_link.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// The helpers read the order of bars and buttons from the live Qt objects, so the tests compare
// what the window really holds with lists written out by hand.
class OrizToolBars : public vialtro::testing::TOrizSampleTest {
protected:
    // Walks the panel's layout by index until itemAt returns null past the last entry, so the
    // result is in layout order. A spacer has no widget, and the cast of a null or of another
    // widget type gives null, so both are skipped. The panel must have a layout.
    std::vector<QToolBar*> BarsIn(QWidget& Panel)
    {
        std::vector<QToolBar*> bars;
        for (int i = 0; QLayoutItem* item = Panel.layout()->itemAt(i); ++i)
            if (auto* bar = qobject_cast<QToolBar*>(item->widget()))
                bars.push_back(bar);
        return bars;
    }
    // QToolBar::actions gives the actions in the order they were added, hidden ones included, so a
    // button that is merely invisible still counts in the expected lists.
    static std::vector<std::string> Names(const QToolBar& Bar)
    {
        std::vector<std::string> names;
        for (QAction* a : Bar.actions())
            names.push_back(a->objectName().toStdString());
        return names;
    }
};

TEST_F(OrizToolBars, TheLeftPanelHoldsDrawingTerrainAndPrintTheRightTheRoadEachAsWideAsItsButtons)
{
    // The window must be shown and its events handled first: until then the layouts have given no
    // final geometry, and isVisible is false for children of a hidden window.
    Form->show();
    Pump();
    ASSERT_NE(Form->pnVerticalLeft, nullptr);
    ASSERT_NE(Form->pnVerticalRight, nullptr);
    EXPECT_EQ(BarsIn(*Form->pnVerticalLeft),
              (std::vector<QToolBar*>{Form->tbVerticalDrawing, Form->tbVerticalTerrain, Form->tbVerticalPrint}));
    EXPECT_EQ(BarsIn(*Form->pnVerticalRight), std::vector<QToolBar*>{Form->tbVerticalRoad});
    // The parcels bar is not placed.
    EXPECT_EQ(Form->tbVerticalCadastre->parentWidget(), Form.get());
    // The window is on screen at this point, so a false here comes from the bar itself and not
    // from a hidden parent.
    EXPECT_FALSE(Form->tbVerticalCadastre->isVisible());
    // widgetForAction gives the button the bar made for the action. The call to front needs a bar
    // with at least one action.
    const auto buttonWidth = [](QToolBar* Bar) {
        return Bar->widgetForAction(Bar->actions().front())->width();
    };
    EXPECT_EQ(Form->pnVerticalLeft->width(), buttonWidth(Form->tbVerticalDrawing));
    EXPECT_EQ(Form->pnVerticalRight->width(), buttonWidth(Form->tbVerticalRoad));
    EXPECT_GE(Form->pnVerticalLeft->width(), 32);
    // The panels stand at the two sides of the view, the column top down.
    const QRect view = Form->PolyraControl->geometry();
    // QRect::right is left + width - 1, hence the added pixel: a panel 32 wide at x 0 has right
    // 31, and the view must start at 32. The right panel is checked the same way from the view's
    // side.
    EXPECT_EQ(Form->pnVerticalLeft->geometry().right() + 1, view.left());
    EXPECT_EQ(Form->pnVerticalRight->geometry().left(), view.right() + 1);
    EXPECT_LT(Form->tbVerticalDrawing->y(), Form->tbVerticalTerrain->y());
    EXPECT_LT(Form->tbVerticalTerrain->y(), Form->tbVerticalPrint->y());
    // Every button of the placed bars is on screen, whole.
    for (QToolBar* bar : {Form->tbVerticalDrawing, Form->tbVerticalTerrain, Form->tbVerticalPrint, Form->tbVerticalRoad})
        for (QAction* a : bar->actions()) {
            // A hidden action has no button on screen and would fail the checks below. The vehicle
            // button, which its own test expects to be hidden in this fixture's window, is such a
            // case.
            if (!a->isVisible())
                continue;
            QWidget* b = bar->widgetForAction(a);
            ASSERT_NE(b, nullptr) << a->objectName().toStdString();
            EXPECT_TRUE(b->isVisible()) << a->objectName().toStdString();
            // The button's geometry is in the bar's own coordinates, so it can be compared with
            // the bar's rect directly. A button cut off at the bar's end fails here even though it
            // counts as visible.
            EXPECT_TRUE(bar->rect().contains(b->geometry())) << a->objectName().toStdString();
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    EXPECT_EQ(Names(*Form->tbVerticalDrawing),
              (std::vector<std::string>{"btnNewLine", "btnNewArc", "btnNewCircle", "btnNewEllipseArc", "btnNewEllipse",
                                        "btnNewText", "btnNewImage"}));
    EXPECT_EQ(Names(*Form->tbVerticalPrint), (std::vector<std::string>{"btnNewPage", "btnNewConnectedPage"}));
}

TEST_F(OrizToolBars, EachIconListPairHoldsTheNormalAndGreyIconsInTheTabledOrder)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> tabled = {
        {"Selectable", {"IconSelectableDrawing", "IconSelectableTerrain", "IconSelectableRoad", "IconSelectablePrinting"}},
        {"Drawing",
         {"IconNewDrawingLine", "IconNewDrawingCircularArc", "IconNewDrawingCircle", "IconNewDrawingEllipticalArc",
          "IconNewDrawingEllipse", "IconNewDrawingText", "IconNewDrawingImage"}},
        {"Terrain",
         {"IconNewTerrainPoint", "IconNewTerrainTriangle", "IconNewTerrainBreakline", "IconNewTerrainPerimeter",
          "IconNewTerrainOasis"}},
        {"Road",
         {"IconNewRoad", "IconNewRoadCSection", "IconNewRoadWidening", "IconNewRoadIntersection",
          "IconNewRoadDivergence1", "IconNewRoadDivergence2", "IconNewRoadStructure", "IconNewRoadSweptPath",
          "IconNewRoadConnected"}},
        {"Cadastre", {"IconNewCadastreProperty", "IconNewCadastreZone"}},
        {"Print", {"IconNewPrintPage", "IconNewPrintPageSnapped"}}};
    const std::vector<TOrizIconListPair>& lists = Form->IconLists;
    // Fatal on purpose, since the loop below indexes both lists with the same k.
    ASSERT_EQ(lists.size(), tabled.size());
    for (size_t k = 0; k < tabled.size(); ++k) {
        const TOrizIconListPair& pair = lists[k];
        EXPECT_EQ(pair.Kind, tabled[k].first);
        EXPECT_EQ(pair.Icons, tabled[k].second);
        // The first pair, with the state buttons' icons, is 22 pixels in size and the others are
        // 32.
        const int size = k == 0 ? 22 : 32;
        EXPECT_EQ(pair.Normal.Width(), size);
        EXPECT_EQ(pair.Disabled.Height(), size);
        ASSERT_EQ(pair.Normal.Count(), static_cast<int>(tabled[k].second.size()));
        ASSERT_EQ(pair.Disabled.Count(), pair.Normal.Count());
        for (size_t i = 0; i < tabled[k].second.size(); ++i) {
            const std::string& name = tabled[k].second[i];
            // The suffix picks the variant: "IconNewRoad[]" is the normal picture and
            // "IconNewRoad[Disabled]" the grey one. Comparing images and not names catches a list
            // filled in the wrong order.
            EXPECT_EQ(pair.Normal.Image(static_cast<int>(i)), SurfaceImage(ImageManager->Get(name + "[]"))) << name;
            EXPECT_EQ(pair.Disabled.Image(static_cast<int>(i)), SurfaceImage(ImageManager->Get(name + "[Disabled]")))
                << name;
            // Without this, a pair whose two lists held the same picture could go unnoticed if the
            // image manager gave one picture for both names.
            EXPECT_NE(pair.Normal.Image(static_cast<int>(i)), pair.Disabled.Image(static_cast<int>(i))) << name;
        }
    }
}

TEST_F(OrizToolBars, TheBarsFollowTheStateButtonsAndTheButtonsFollowTheView)
{
    IOrizPlanLink& link = *Form->PlanLink();
    // The view's switches set the buttons when the window is initialised.
    link.SetViewSwitch(TOrizSwitch::TerrainSelectable, false);
    link.SetViewSwitch(TOrizSwitch::EktypSelectable, false);
    // The switches are changed before this call, so the checks that follow show that the buttons
    // take their state from the view: two off, two left on.
    Form->InitializeForm();
    EXPECT_TRUE(Form->bStateDrawing->isChecked());
    EXPECT_FALSE(Form->bStateEdafos->isChecked());
    EXPECT_TRUE(Form->bStateXaraji->isChecked());
    EXPECT_FALSE(Form->bStatePrint->isChecked());
    Form->LockStateSet();
    // True as soon as one action of the bar is enabled. A false result therefore means that the
    // whole bar is disabled, while a true one says nothing about the remaining buttons.
    const auto enabled = [](QToolBar* Bar) {
        bool any = false;
        for (QAction* a : Bar->actions())
            any = any || a->isEnabled();
        return any;
    };
    EXPECT_FALSE(enabled(Form->tbVerticalTerrain));
    EXPECT_FALSE(enabled(Form->tbVerticalPrint));
    EXPECT_TRUE(enabled(Form->tbVerticalRoad));
    // A kind unlocked again enables its bar.
    Form->bStatePrint->trigger();
    EXPECT_TRUE(Form->bStatePrint->isChecked());
    EXPECT_TRUE(enabled(Form->tbVerticalPrint));
    // This button was checked, so the trigger unchecks it, and its bar must go grey with no
    // further call to LockStateSet from the test.
    Form->bStateXaraji->trigger();
    EXPECT_FALSE(enabled(Form->tbVerticalRoad));
    EXPECT_FALSE(Form->tbVerticalCadastre->isEnabled());
}

TEST_F(OrizToolBars, TheTrianglesButtonStartsTheHandDrawnTrianglesAndOffersTheirThreeWays)
{
    QAction* triangles = Form->findChild<QAction*>("btnNewTriangles");
    ASSERT_NE(triangles, nullptr);
    ASSERT_NE(triangles->menu(), nullptr);
    std::vector<std::string> ways;
    for (QAction* a : triangles->menu()->actions())
        ways.push_back(a->objectName().toStdString());
    EXPECT_EQ(ways, (std::vector<std::string>{"mi_NewTrianglePoints", "mi_NewTriangleRepeatLast",
                                              "mi_NewTriangleClosestEdge"}));
    // QAction::trigger does nothing on a disabled action, so a disabled button would otherwise
    // show up as a puzzling failure of the mouse function below.
    ASSERT_TRUE(triangles->isEnabled());
    triangles->trigger();
    // The button itself starts the tool, with no choice from its menu needed.
    EXPECT_EQ(Form->MouseFunc(), 403);
    ASSERT_NE(Form->TriangleInsertion, nullptr);
    Form->IdleAction();
}

// The terrain, alignment, parcels and print menus' entries of the bars'
// commands show the bars' pictures, so that the menus are not bare.
TEST_F(OrizToolBars, MenuEntriesOfTheButtonsCommandsShowTheButtonsPictures)
{
    // Menu entry on the left, tool bar button on the right. The names cannot be derived from each
    // other: mi_NewBreakline goes with btnNewTerrainLine, and btnNewTexniko is a menu entry in
    // spite of its prefix.
    const std::pair<const char*, const char*> pairs[] = {
        {"mi_NewTriangles", "btnNewTriangles"}, {"mi_NewBreakline", "btnNewTerrainLine"},
        {"mi_NewPerimeter", "btnNewPerimeter"}, {"mi_NewOasis", "btnNewOasis"},
        {"mi_NewRoad", "btnNewRoad"},           {"mi_NewIntersection", "btnNewIntersection"},
        {"mi_NewDiaplat", "btnNewDiaplat"},     {"mi_NewDivergeLeft", "btnNewDivergeLeft"},
        {"btnNewTexniko", "btnNewStructure"},   {"mi_NewPage", "btnNewPage"},
        {"mi_NewKthma", "btnNewKthma"},
    };
    for (const auto& [entry, name] : pairs) {
        QAction* button = nullptr;
        // Every bar under the window is searched, at any depth, so buttons of a bar that is not
        // placed in a panel are found too.
        for (QToolBar* bar : Form->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->objectName() == name)
                    button = a;
        ASSERT_NE(button, nullptr) << name;
        ASSERT_FALSE(button->icon().isNull()) << name;
        QAction* item = nullptr;
        for (QAction* a : Form->OrizMenu->findChildren<QAction*>(entry))
            item = a;
        ASSERT_NE(item, nullptr) << entry;
        // Equal cache keys mean that both icons share the same data, as copies of one QIcon do.
        // Two icons built separately from the same picture would have different keys.
        EXPECT_EQ(item->icon().cacheKey(), button->icon().cacheKey()) << entry;
    }
    QAction* points = Form->OrizMenu->findChild<QAction*>("mi_NewTrianglePoints");
    ASSERT_NE(points, nullptr);
    EXPECT_FALSE(points->icon().isNull());
    // The drawing menu's circle and ellipse sub-menus too.
    for (const char* name : {"mi_Circle", "mi_Ellipse", "mi_NewLine", "mi_NewText"}) {
        QAction* a = Form->CommonMenu()->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->icon().isNull()) << name;
    }
}

TEST_F(OrizToolBars, TheVehicleButtonStandsWithTheVehicleWindowAndStartsThePlacement)
{
    QAction* vehicle = Form->findChild<QAction*>("btnNewSweptVehicle");
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FALSE(vehicle->isVisible());
    // The command is a static of the form class, shared by all windows. It is put back at the end
    // because the replacement refers to a local counter that dies with this test.
    const auto saved = TOrizForm::VehicleWindowCommand;
    int asked = 0;
    TOrizForm::VehicleWindowCommand = [&](TOrizForm&, TOrizForm::TVehicleWindowLayout Layout, int&) {
        EXPECT_EQ(Layout, TOrizForm::VehiclePlacement);
        ++asked;
        return false;
    };
    {
        // The fixture's window was built before the command was replaced and hides its button, so
        // a second window is built now. The inner block destroys it while the replacement command
        // and the counter still exist.
        std::unique_ptr<TOrizForm> form(NewOrizForm(*Project, nullptr, nullptr, nullptr));
        QAction* button = form->findChild<QAction*>("btnNewSweptVehicle");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        // Answers the question for the road with the first road of the sample, so that no dialog
        // waits for a user.
        form->SelectRoad = [this](const std::vector<TRoad*>&, bool) -> std::optional<TRoadSelection> {
            return TRoadSelection{Horiz().RoadList.front().get(), false};
        };
        button->trigger();
    }
    TOrizForm::VehicleWindowCommand = saved;
    EXPECT_EQ(asked, 1);
}

TEST_F(OrizToolBars, TheWindowWithItsFourToolBarsIsDrawnAsTheGolden)
{
    // A fixed view size, with the window then fitted around it, keeps the picture comparable with
    // the stored golden from run to run.
    Form->PolyraControl->setFixedSize(900, 560);
    Form->adjustSize();
    Form->show();
    Pump();
    // The zoom comes after the window is laid out, since it depends on the view's final size. The
    // repaint that follows draws at once instead of queuing an update.
    Form->Grx()->ZoomExtents();
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form, "oriz_form_tool_bars"));
}

}  // namespace
