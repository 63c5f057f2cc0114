// The plan window's road commands on the sample's roads: a new road and a
// circular one, undoing a road's calculation, densifying and deleting its
// stations, the next inactive widening.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road_insert.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/ring_form.h"
#include "ui/workwindow/input_dialogs.h"
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <numbers>

#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

class OrizRoadCommands : public vialtro::testing::TOrizSampleTest {
protected:
    TRoad& Selected(size_t i = 0)
    {
        TRoad& road = *Horiz().RoadList.at(i);
        Form->Grx()->ClearSelected();
        road.SelectItem();
        Form->SelectionChanged();
        return road;
    }
    void Catch()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return mrOk;
        });
    }
    void TearDown() override
    {
        if (Old)
            SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TMessageBoxHandler Old = nullptr;
    std::vector<std::string> Boxes;
};

TEST_F(OrizRoadCommands, ARingOfWidthEightInnerOneMarginOneAndAHalfGivesItsWidths)
{
    TRoad& road = *Horiz().RoadList.front();
    road.GradeOptions.RingWidth = 8;
    road.GradeOptions.InnMargin = 1;
    road.GradeOptions.Margin = 1.5;
    SetCircularRoadWidths(road);
    EXPECT_DOUBLE_EQ(road.Options.PlatosLeft, 5);
    EXPECT_DOUBLE_EQ(road.Options.PlatosRight, 5.5);
    EXPECT_DOUBLE_EQ(road.Options.PlatosCircLeft, 4);
    EXPECT_DOUBLE_EQ(road.Options.PlatosCircRight, 4);
    EXPECT_DOUBLE_EQ(road.Options.CircLane, 4);
    EXPECT_DOUBLE_EQ(road.Options.LeaLeft, 1);
    EXPECT_DOUBLE_EQ(road.Options.LeaRight, 1.5);
    EXPECT_TRUE(road.Options.UniDirectional);
    EXPECT_TRUE(road.Options.SameDirection);

    // The menu entry starts drawing a new one-way road as a circle.
    const int32_t roads = Horiz().Count();
    Form->Command("mi_NewCircularRoad")->trigger();
    ASSERT_EQ(Horiz().Count(), roads + 1);
    TRoad& circle = *Horiz().RoadList.back();
    EXPECT_EQ(Form->MouseFunc(), 401);
    EXPECT_EQ(Form->Grx()->CurrentItem(), &circle);
    EXPECT_EQ(Form->Grx()->CurrentData.PreMode, RoadCircle);
    EXPECT_TRUE(circle.Options.UniDirectional);
    ASSERT_NE(circle.GetRoadSet(), nullptr);
    EXPECT_FALSE(circle.GetRoadSet()->AutoUpdateSecToOriz);
    // "Νέος Δρόμος" starts an ordinary one.
    Form->IdleAction();
    const int32_t now = Horiz().Count();
    Form->Command("mi_NewRoad")->trigger();
    ASSERT_EQ(Horiz().Count(), now + 1);
    EXPECT_EQ(Form->Grx()->CurrentItem(), Horiz().RoadList.back().get());
    EXPECT_EQ(Form->Grx()->CurrentData.PreMode, RoadAppend);
    EXPECT_NE(Horiz().RoadList.back().get(), &circle);
}

TEST_F(OrizRoadCommands, UndoingAnUncalculatedRoadsCalculationRecordsNoBlock)
{
    TRoad& road = Selected();
    ASSERT_TRUE(road.Calculated);
    TUndo& undo = *Form->GetUndo();
    const int blocks = undo.BlockCount();
    Form->Command("mi_DecalcRoad")->trigger();
    EXPECT_FALSE(road.Calculated);
    EXPECT_FALSE(road.AutoCalculate);
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    EXPECT_EQ(Form->Grx()->SelectedCount(), 0);
    // Again, on the road now uncalculated: only its automatic calculation
    // stays off, no block.
    Selected();
    road.AutoCalculate = true;
    Form->Command("mi_DecalcRoad")->trigger();
    EXPECT_FALSE(road.AutoCalculate);
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    // The one block brings the calculated road back.
    undo.UndoAction();
    EXPECT_TRUE(Horiz().RoadList.front()->Calculated);
}

TEST_F(OrizRoadCommands, DeletingTheStationsUndoesInOneStep)
{
    TRoad& road = Selected();
    if (road.DiaPlaceList.empty())
        Form->Command("mi_Pikn")->trigger();
    Selected();
    const size_t stations = road.DiaPlaceList.size();
    ASSERT_GT(stations, 0u);
    road.AutoDiaPlace = true;
    TUndo& undo = *Form->GetUndo();
    const int blocks = undo.BlockCount();
    Form->Command("mi_unPikn")->trigger();
    EXPECT_TRUE(road.DiaPlaceList.empty());
    EXPECT_FALSE(road.AutoDiaPlace);
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Διαγραφή διατομών#HOR#"));
    ASSERT_TRUE(undo.UndoAction());
    TRoad& back = *Horiz().RoadList.front();
    EXPECT_EQ(back.DiaPlaceList.size(), stations);
    EXPECT_TRUE(back.AutoDiaPlace);
}

TEST_F(OrizRoadCommands, DensifyingAnUncalculatedRoadIsRefused)
{
    TRoad& road = Selected();
    road.UnCalculate();
    road.Calculated = false;
    const size_t stations = road.DiaPlaceList.size();
    Catch();
    Form->Command("mi_Pikn")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], TranslateText("Ο δρόμος δεν είναι υπολογισμένος."));
    EXPECT_EQ(road.DiaPlaceList.size(), stations);
}

TEST_F(OrizRoadCommands, WithoutInactiveWideningsTheSearchSaysSo)
{
    TRoad& road = Selected();
    for (const auto& d : road.DiaplatList)
        ASSERT_TRUE(d->Valid) << "the sample's widenings are active";
    Catch();
    Form->Command("mi_NextInvlalidDiapl")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], TranslateText("Δεν βρέθηκαν ανενεργές διαπλατύνσεις."));
}

// A Y coordinate typed into the diameter of a new circular road made a ring
// of 13,000 km whose drawing filled the memory: the dialog refuses it with
// the field and its bounds named and stays open; a sound diameter builds the
// ring.
TEST_F(OrizRoadCommands, ADiameterTypedAsACoordinateIsRefusedAndASoundOneBuildsTheRing)
{
    Catch();
    const int32_t roads = Horiz().Count();
    Form->Command("mi_NewCircularRoad")->trigger();
    ASSERT_EQ(Horiz().Count(), roads + 1);
    TRoad& ring = *Horiz().RoadList.back();
    bool refused = false;
    Form->ExecDialog = [&](QDialog& d) {
        if (auto* xy = dynamic_cast<TInpXYForm*>(&d)) {
            xy->X = 478600;
            xy->Y = 4205417.1;
            return int(QDialog::Accepted);
        }
        auto& f = dynamic_cast<TInpRoundRoadForm&>(d);
        auto* ok = f.findChild<QPushButton*>("OKButton");
        EXPECT_NE(ok, nullptr);
        if (!ok)
            return int(QDialog::Rejected);
        f.lblICD->setText("4205417.1");
        ok->click();
        refused = f.result() != QDialog::Accepted;
        // A ring of that size would not come back from its drawing.
        if (!refused)
            return int(QDialog::Rejected);
        EXPECT_TRUE(f.lblICD->hasSelectedText());
        f.lblICD->setText("60");
        ok->click();
        return f.result();
    };
    Form->PanelClick(1);
    Form->PanelClick(1);
    Form->ExecDialog = nullptr;
    EXPECT_TRUE(refused);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "«Διάμετρος εγγεγραμμένου κύκλου (m)»: η τιμή πρέπει να είναι από 10 έως 3000· δόθηκε 4205417.1.");
    ASSERT_EQ(Horiz().Count(), roads + 1);
    ASSERT_EQ(Horiz().RoadList.back().get(), &ring);
    TRealPoint centre;
    ASSERT_TRUE(ring.IsCircularRoad(centre));
    EXPECT_NEAR(centre.xi, 478600, 1e-3);
    EXPECT_NEAR(centre.yi, 4205417.1, 1e-3);
    // The axis runs in the middle of the ring's lanes: 30 less the paved
    // shoulder and half the ring's width.
    const TGradeOptions& g = ring.GradeOptions;
    EXPECT_DOUBLE_EQ(g.ICD, 60);
    const double axis = 30 - g.Margin - g.RingWidth / 2;
    EXPECT_NEAR(std::hypot(ring.iPI(0)->X - 478600, ring.iPI(0)->Y - 4205417.1), axis + 0.0004, 1e-6);
    EXPECT_NEAR(ring.EndXth(), 2 * std::numbers::pi * axis, 0.01);
}

}  // namespace
