// The cross-section list window of a road: chainages shown with the road's
// start, distances recomputed on edits, the order check of OK, renumbering
// and what OK does to the road's stations.
#include "core/message_box.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/ui/diatomes_form.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <QTableWidget>

#include <string>
#include <vector>

namespace vialtro::sight {
namespace {

// Runs the cross-section list window against a small road built afresh for each test. Edits go
// through the form's own rows, and the road's stations are read back after Apply to see what
// reached them. Message boxes are answered with OK and their texts collected, so a test can check
// a refusal without a dialog waiting for input.
class Diatomes : public ::testing::Test {
protected:
    TProject Project;
    TRoad Road{&Project};
    std::vector<std::string> Messages;
    TMessageBoxHandler Old;

    void SetUp() override
    {
        // A fixed style and font keep the window's picture comparable with the stored one on
        // differently configured desktops.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        TRoadSet* set = Project.Manager->AddRoadSet(-1);
        // A start other than 0 separates shown from stored chainages: the station at 250 reads
        // 1250.
        set->Options.StartKilometer = 1000;
        Road.RoadSetID = set->Id;
        for (const double x : {0.0, 800.0}) {
            TRoadPI* pi = Road.NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road.Calculate();
        // The tests address stations by index, so the list must hold just the four added below.
        Road.DiaPlaceList.clear();
        for (const double k : {100.0, 120.0, 250.0, 400.0}) {
            TDiaPlace* d = Road.NewDiaPlace();
            d->KiloPos = k;
            // The name is a tenth of the chainage, so 250 gives "25".
            d->Name = std::to_string(static_cast<int>(k / 10));
        }
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    // The handler captures this fixture, so it must not stay installed after the test.
    void TearDown() override { SetMessageBoxHandler(Old); }
};

TEST_F(Diatomes, ChainagesShowTheRoadStartAndTypedOnesAreStoredWithoutIt)
{
    TfrmDiatomes form;
    form.SetRoad(&Road);
    // Grid row 3 is Rows()[2], since grid rows count from 1 here.
    EXPECT_EQ(form.CellText(3, 2), "1250.000");
    EXPECT_EQ(form.CellText(3, 3), "130.000");
    EXPECT_EQ(form.CellText(1, 3), "");
    // 1300 less the start of 1000 is stored as 300; both neighbouring distances follow, 300 - 120
    // = 180 and 400 - 300 = 100.
    ASSERT_TRUE(form.StoreEdit(3, 2, "1300"));
    EXPECT_EQ(form.Rows()[2]->Kilopos, 300);
    EXPECT_EQ(form.Rows()[2]->dXth, 180);
    EXPECT_EQ(form.Rows()[3]->dXth, 100);
    // A distance moves its row; the next row keeps its station.
    ASSERT_TRUE(form.StoreEdit(3, 3, "25"));
    // The distance counts from the row before: 120 + 25 = 145, which leaves 400 - 145 = 255 to the
    // next.
    EXPECT_EQ(form.Rows()[2]->Kilopos, 145);
    EXPECT_EQ(form.Rows()[3]->Kilopos, 400);
    EXPECT_EQ(form.Rows()[3]->dXth, 255);
    // Not a number: the message, the row unchanged.
    EXPECT_FALSE(form.StoreEdit(3, 2, "abc"));
    EXPECT_EQ(Messages, (std::vector<std::string>{"Πρέπει να εισάγετε αριθμό"}));
    EXPECT_EQ(form.Rows()[2]->Kilopos, 145);
}

TEST_F(Diatomes, OkRefusesChainagesThatDoNotRiseAndAppliesNothing)
{
    TfrmDiatomes form;
    form.SetRoad(&Road);
    ASSERT_TRUE(form.StoreEdit(2, 2, "1100"));  // the same as row 1
    EXPECT_FALSE(form.Apply());
    ASSERT_EQ(Messages.size(), 1u);
    // The message names the earlier station of the equal pair, "10", not the edited "12".
    EXPECT_EQ(Messages[0], "Λάθος Χ.Θ. για την διατομή 10");
    EXPECT_EQ(Road.DiaPlaceList[1]->KiloPos, 120);
}

TEST_F(Diatomes, OkDeletesMovesRenamesAndAddsTheRoadsStations)
{
    TfrmDiatomes form;
    form.SetRoad(&Road);
    form.DeleteRow(1);
    EXPECT_EQ(form.Rows()[0]->dXth, -98765);  // the new first row has no distance
    ASSERT_TRUE(form.StoreEdit(1, 1, "A"));
    // The rows are now 120, 250 and 400, so the new one lands third and 300 keeps the chainages
    // rising.
    form.InsertRow(3);  // before the station at 400
    ASSERT_TRUE(form.StoreEdit(3, 2, "1300"));
    ASSERT_TRUE(form.StoreEdit(3, 1, "N"));
    ASSERT_TRUE(form.Apply()) << (Messages.empty() ? "" : Messages[0]);
    ASSERT_EQ(Road.DiaPlaceList.size(), 4u);
    std::vector<std::pair<double, std::string>> got;
    for (const auto& d : Road.DiaPlaceList)
        got.emplace_back(d->KiloPos, d->Name);
    EXPECT_EQ(got, (std::vector<std::pair<double, std::string>>{{120, "A"}, {250, "25"}, {300, "N"}, {400, "40"}}));
}

TEST_F(Diatomes, RenumberingSkipsNamesThatAreNoNumbers)
{
    TfrmDiatomes form;
    form.SetRoad(&Road);
    ASSERT_TRUE(form.StoreEdit(1, 1, "12"));
    ASSERT_TRUE(form.StoreEdit(2, 1, ""));
    ASSERT_TRUE(form.StoreEdit(3, 1, "x"));
    ASSERT_TRUE(form.StoreEdit(4, 1, "7"));
    form.Renumber(1);
    std::vector<std::string> names;
    for (const auto& r : form.Rows())
        names.push_back(r->Name);
    // The empty name takes 13; "x" stays but still uses up 14, so the last row gets 15.
    EXPECT_EQ(names, (std::vector<std::string>{"12", "13", "x", "15"}));
}

TEST_F(Diatomes, TheTableLooksAsBefore)
{
    TfrmDiatomes form;
    form.SetRoad(&Road);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "diatomes_form"));
}

}  // namespace
}  // namespace vialtro::sight
