#include "terrain/ui/select_slopes_form.h"
#include "terrain/ui/terrain_slope_command.h"

#include "core/message_box.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"
#include "terrain/tests/terrain_test_support.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <string>
#include <vector>

namespace vialtro {
namespace {

// Messages go to a list instead of a window.
struct TMessages {
    std::vector<std::string> Texts;
    TMessageBoxHandler Old;
    TMessages()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

// A set of two terrains, the second current: a flat ground at 0 over
// [-50, 150]^2 and a small one.
struct TSet {
    TTerrainSet Set;
    TTerrain* Flat = nullptr;
    TTerrain* Small = nullptr;
    TSet()
    {
        Small = Set.NewTerrain();
        Small->Name = "Μικρό";
        Flat = Set.NewTerrain();
        Flat->Name = "Έδαφος";
        terrain_test::AddPoints(*Flat, {{-50, -50, 0}, {-50, 150, 0}, {150, 150, 0}, {150, -50, 0}});
        terrain_test::AddTriangles(*Flat, {{0, 1, 2}, {0, 2, 3}});
        terrain_test::Relink(*Flat);
        terrain_test::AddPoints(*Small, {{-1, -1, 0}, {-1, 11, 0}, {11, 11, 0}, {11, -1, 0}});
        terrain_test::AddTriangles(*Small, {{0, 1, 2}, {0, 2, 3}});
        terrain_test::Relink(*Small);
        Set.CurrentTerrain = Flat;
    }
};

TEST(SelectSlopesForm, ShowsTheGroundsAndTheDefaultSlopeWithItsValueAsTheGolden)
{
    TSet s;
    LastSlopeTerrain = nullptr;
    TSelectSlopesForm form;
    form.TerrainSet = &s.Set;
    form.FormShow();
    EXPECT_EQ(form.windowTitle().toStdString(), "Επιλογές πρανών");
    EXPECT_EQ(form.Label1->text().toStdString(), "Πρανή μέχρι το Έδαφος:");
    EXPECT_EQ(form.gdValuesCut->item(0, 0)->text().toStdString(), "Όρυγμα");
    EXPECT_EQ(form.gdValuesFill->item(0, 0)->text().toStdString(), "Επίχωμα");
    EXPECT_EQ(form.gdValuesCut->item(1, 0)->text().toStdString(), "2/3");
    EXPECT_EQ(form.Button1->text().toStdString(), "Εντάξει");
    EXPECT_EQ(form.Button2->text().toStdString(), "Άκυρο");
    ASSERT_EQ(form.cbGround1->count(), 2);
    EXPECT_EQ(form.cbGround1->currentIndex(), 1);  // the current terrain
    form.resize(300, 160);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "select_slopes_form"));
}

TEST(SelectSlopesForm, BadSlopesAreRefusedWithAMessageAndTheDialogStaysOpen)
{
    TSet s;
    TMessages messages;
    LastSlopeTerrain = nullptr;
    TSelectSlopesForm form;
    form.TerrainSet = &s.Set;
    form.FormShow();
    form.cbGround1->setCurrentIndex(0);
    for (const char* bad : {"", "2/0", "-1", "0", "abc"}) {
        SCOPED_TRACE(bad);
        form.setResult(QDialog::Rejected);
        form.gdValuesFill->item(1, 0)->setText(bad);
        form.Button1->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_TRUE(form.Button1->isEnabled());
        EXPECT_EQ(LastSlopeTerrain, nullptr);
    }
    EXPECT_EQ(messages.Texts.size(), 5u);
    form.gdValuesFill->item(1, 0)->setText("1/2");
    form.Button1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(LastSlopeTerrain, s.Small);
    // The confirmed ground is chosen again next time.
    TSelectSlopesForm again;
    again.TerrainSet = &s.Set;
    again.FormShow();
    EXPECT_EQ(again.cbGround1->currentIndex(), 0);
    LastSlopeTerrain = nullptr;
}

TEST(TerrainSlopeCommand, AnEmbankmentOnTheGroundBecomesATriangulatedTerrain)
{
    TSet s;
    TMessages messages;
    LastSlopeTerrain = nullptr;
    std::vector<std::string> pane;
    TSlopeCommandHost host;
    host.TerrainSet = &s.Set;
    host.Message = [&](const std::string& t, bool, double, double) { pane.push_back(t); };
    host.RunDialog = [](TSelectSlopesForm& f) {
        f.cbGround1->setCurrentIndex(1);
        f.gdValuesFill->item(1, 0)->setText("1/2");
        return true;
    };
    // Given clockwise: reversed, so the slopes still go outward.
    TTerrain* t = CreateTerrainFromLineSlope({{0, 0, 2}, {0, 10, 2}, {10, 10, 2}, {10, 0, 2}}, host);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s.Set.Count(), 3);
    EXPECT_GT(t->TriangleCount(), 0);
    ASSERT_GE(t->POBCount(), 2);
    EXPECT_EQ(t->GetLine(0).FPOBType, pobBreakline);
    EXPECT_EQ(t->GetLine(1).FPOBType, pobPerimeter);
    // Every toe point lies 4 out (2 high, fill 1/2) on the ground.
    const TTerrainLine& toe = t->GetLine(1);
    for (int32_t p : toe.POBPointList) {
        const TTerrainPoint& q = t->GetPoint(p);
        const double dx = std::max({-q.FX, q.FX - 10, 0.0}), dy = std::max({-q.FY, q.FY - 10, 0.0});
        EXPECT_NEAR(std::hypot(dx, dy), 4, 1e-6);
    }
    EXPECT_TRUE(pane.empty()) << pane.front();
}

TEST(TerrainSlopeCommand, ARayWithoutGroundReportsItsPlaceAndLeavesNoTerrain)
{
    TSet s;
    TMessages messages;
    std::vector<std::string> pane;
    std::vector<TSlopeRayMiss> markers;
    TSlopeCommandHost host;
    host.TerrainSet = &s.Set;
    host.Message = [&](const std::string& t, bool locate, double, double) {
        pane.push_back(t);
        EXPECT_TRUE(locate);
    };
    host.Marker = [&](const TSlopeRayMiss& m) { markers.push_back(m); };
    host.RunDialog = [](TSelectSlopesForm& f) {
        f.cbGround1->setCurrentIndex(0);  // the small ground ends before the toe
        return true;
    };
    EXPECT_EQ(CreateTerrainFromLineSlope({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}, {0, 10, 3}}, host), nullptr);
    EXPECT_EQ(s.Set.Count(), 2);
    ASSERT_EQ(pane.size(), 1u);
    EXPECT_EQ(pane[0].rfind("Δεν βρέθηκε τομή με το Μικρό από το σημείο: ", 0), 0u) << pane[0];
    EXPECT_EQ(markers.size(), 1u);
    // A cancelled dialog ends the command quietly.
    host.RunDialog = [](TSelectSlopesForm&) { return false; };
    EXPECT_EQ(CreateTerrainFromLineSlope({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}}, host), nullptr);
    EXPECT_EQ(pane.size(), 1u);
}

}  // namespace
}  // namespace vialtro
