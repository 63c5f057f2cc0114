// The plan window's swept-path commands over the sample: each opens the
// vehicle window in the layout of its task, a computation and a placement
// need a calculated road, and after OK the computation runs on the side
// chosen or the placement tool starts; Cancel starts nothing.
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "graphics/grx.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

// The fixture swaps the message box handler and two static hooks of TOrizForm for recorders, so a
// test drives the real commands and then reads what they asked for. Answer plays the user's OK
// (true) or Cancel (false) in the vehicle window.
class OrizSweptCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        vialtro::testing::TOrizSampleTest::SetUp();
        SavedMessages = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
        TOrizForm::VehicleWindowCommand = [this](TOrizForm&, TOrizForm::TVehicleWindowLayout Layout, int& Side) {
            Layouts.push_back(Layout);
            // The side is written even when Answer is false, so a cancelled command has to go by
            // the return value and not by Side.
            Side = 2;
            return Answer;
        };
        TOrizForm::SweptPathCommand = [this](TRoad& Road, int Side) { Computed.emplace_back(&Road, Side); };
        Form->Grx()->ClearSelected();
        // With the selection empty, road 0 as the current item is what the commands work on; the
        // tests compare the recorded pointer with it.
        Form->Grx()->SetCurrentItem(Horiz().Road(0));
    }
    void TearDown() override
    {
        // The hooks are static and capture this fixture, so left in place they would outlive it
        // and be called with a dangling pointer.
        TOrizForm::VehicleWindowCommand = nullptr;
        TOrizForm::SweptPathCommand = nullptr;
        SetMessageBoxHandler(SavedMessages);
        vialtro::testing::TOrizSampleTest::TearDown();
    }
    TMessageBoxHandler SavedMessages;
    std::vector<std::string> Messages;
    std::vector<TOrizForm::TVehicleWindowLayout> Layouts;
    std::vector<std::pair<TRoad*, int>> Computed;
    bool Answer = true;
};

TEST_F(OrizSweptCommands, TheRoadMenuHoldsTheThreeVehicleEntries)
{
    auto* swept = Form->findChild<QMenu*>("mi_Swept");
    ASSERT_NE(swept, nullptr);
    std::vector<std::string> names;
    for (QAction* a : swept->actions())
        names.push_back(a->objectName().toStdString());
    // The comparison is exact and ordered: a new entry, a separator or a changed order in the menu
    // fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"mi_SweptLibrary", "mi_CalcSweptBoth", "mi_SweptCar"}));
}

TEST_F(OrizSweptCommands, TheLibraryOpensAloneAndTheComputationRunsOnTheSideChosen)
{
    Form->mi_SweptLibraryClick();
    EXPECT_EQ(Layouts, (std::vector{TOrizForm::VehicleLibrary}));
    EXPECT_TRUE(Computed.empty());
    Form->mi_CalcSweptBothClick();
    ASSERT_EQ(Layouts.size(), 2u);
    EXPECT_EQ(Layouts[1], TOrizForm::VehicleSweptPath);
    ASSERT_EQ(Computed.size(), 1u);
    EXPECT_EQ(Computed[0].first, Horiz().Road(0));
    EXPECT_EQ(Computed[0].second, 2);
    // The hook still records a layout on Cancel, so the proof is that Computed stays at the one
    // entry from the run before.
    Answer = false;
    Form->mi_CalcSweptBothClick();
    EXPECT_EQ(Computed.size(), 1u);
}

TEST_F(OrizSweptCommands, AnUncalculatedRoadIsRefusedBeforeTheWindowOpens)
{
    TRoad& road = *Horiz().Road(0);
    road.Calculated = false;
    Form->mi_CalcSweptBothClick();
    Form->BeginVehiclePlacement();
    // The flag is down only for the two commands; each must leave one message, hence the two equal
    // strings expected below.
    road.Calculated = true;
    EXPECT_TRUE(Layouts.empty());
    EXPECT_EQ(Messages, (std::vector<std::string>(2, "Ο δρόμος δεν είναι υπολογισμένος.")));
}

TEST_F(OrizSweptCommands, ThePlacementToolStartsAfterOKAndNotAfterCancel)
{
    TRoad& road = *Horiz().Road(0);
    // With n stations at the start, Cancel must leave n and OK must give n + 1.
    const size_t stations = road.DiaPlaceList.size();
    Answer = false;
    Form->BeginVehiclePlacement();
    EXPECT_EQ(Layouts, (std::vector{TOrizForm::VehiclePlacement}));
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.DiaPlaceList.size(), stations);
    Answer = true;
    Form->BeginVehiclePlacement();
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.DiaPlaceList.size(), stations + 1);
    EXPECT_EQ(Form->Grx()->CurrentData.PreMode, 3);
    Form->Grx()->PreviewMode = false;
}

}  // namespace

namespace {

// Whether the menu or one of its sub-menus holds the entry.
bool Holds(const QMenu& Menu, int Id)
{
    // Sub-menus are searched recursively. An action without the tag property reads as 0, so Id
    // must not be 0 or untagged entries would match.
    for (QAction* a : Menu.actions())
        if ((a->menu() && Holds(*a->menu(), Id)) || a->property("vialtroTag").toInt() == Id)
            return true;
    return false;
}

TEST_F(OrizSweptCommands, TheRoadsContextMenuPlacesAVehicle)
{
    TRoad& road = *Horiz().Road(0);
    road.SelectItem();
    Form->BuildOrizPopupMenu((road.iPI(0)->X + road.iPI(1)->X) / 2, (road.iPI(0)->Y + road.iPI(1)->Y) / 2);
    ASSERT_TRUE(Holds(*Form->Generalpopup, 486));
    // The handler is called directly with the number just found in the menu; Answer is still true,
    // so the placement starts.
    Form->PopupClicked(nullptr, 486, 0, 0);
    EXPECT_EQ(Layouts, (std::vector{TOrizForm::VehiclePlacement}));
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    Form->Grx()->PreviewMode = false;
}

}  // namespace
