// The road menu's structure commands on the sample road: a structure is
// computed again only when it is the current item and its road is
// calculated, each refusal says why and changes nothing; all structures
// of a road are computed again at once.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "core/message_box.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "road/road_services.h"

#include <QAction>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

class OrizStructureCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        TOrzTexnikoItem::Register();
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        RoadServices().NewTexniko = nullptr;
        TOrizSampleTest::TearDown();
    }
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    // A box culvert placed with the window's tool at a station of the road.
    TOrzTexnikoItem* Place(TRoad& Road, double Station)
    {
        Form->Grx()->ClearSelected();
        Form->Grx()->SetCurrentItem(&Road);
        Form->Command("btnNewTexniko")->trigger();
        double x = 0, y = 0;
        int k = -1, e = -1;
        Road.PointPerpToAxis(Station, 1, x, y, k, e, 0);
        Form->InsertItemPoint(x, y);
        return dynamic_cast<TOrzTexnikoItem*>(Road.Texnika.back().get());
    }
    void Trigger(const char* Name)
    {
        QAction* a = Form->Command(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    }
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
};

TEST_F(OrizStructureCommands, ResetStructureNeedsAStructureAndACalculatedRoadAndElseChangesNothing)
{
    TRoad& road = Road(0);
    ASSERT_TRUE(road.Calculated);
    TOrzTexnikoItem* culvert = Place(road, 150);
    ASSERT_NE(culvert, nullptr);
    ASSERT_GE(culvert->CalcLevel(), 1);
    // Marked as waiting for a calculation.
    culvert->EditData().fState.fCalcLevel = 0;
    const int level = culvert->CalcLevel();
    ASSERT_LT(level, 1) << "left uncalculated";
    const auto top = culvert->TopL();

    // A drawing line is no structure.
    TDrawingLine* line = Horiz().Drawing()->Layer(0)->NewLine();
    line->AddPoint(-1, 0, 0, 0, false);
    line->AddPoint(-1, 1, 1, 0, false);
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(line);
    Messages.clear();
    Trigger("mi_RecalcTexniko");
    EXPECT_EQ(Messages, (std::vector<std::string>{"Πρέπει να επιλέξετε τεχνικό"}));
    EXPECT_EQ(culvert->CalcLevel(), level);

    // The structure on a road that is not calculated.
    Form->Grx()->SetCurrentItem(culvert);
    road.Calculated = false;
    Messages.clear();
    Trigger("mi_RecalcTexniko");
    EXPECT_EQ(Messages, (std::vector<std::string>{"Ο δρόμος δεν είναι υπολογισμένος."}));
    EXPECT_EQ(culvert->CalcLevel(), level);
    EXPECT_EQ(culvert->TopL().X, top.X);
    road.Calculated = true;

    Messages.clear();
    Trigger("mi_RecalcTexniko");
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
    EXPECT_GE(culvert->CalcLevel(), 1) << "computed again";
}

TEST_F(OrizStructureCommands, ResetAllComputesEveryStructureOfTheRoad)
{
    TRoad& road = Road(0);
    ASSERT_TRUE(road.Calculated);
    std::vector<TOrzTexnikoItem*> culverts{Place(road, 120), Place(road, 180)};
    for (TOrzTexnikoItem* c : culverts) {
        ASSERT_NE(c, nullptr);
        c->EditData().fState.fCalcLevel = 0;
    }
    for (TOrzTexnikoItem* c : culverts)
        ASSERT_LT(c->CalcLevel(), 1) << "left uncalculated";
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&road);
    Messages.clear();
    Trigger("mi_RecalcAllTexnika");
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
    for (TOrzTexnikoItem* c : culverts)
        EXPECT_GE(c->CalcLevel(), 1) << "computed again";
    Trigger("mi_CutPranhForTexnika");
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
}

}  // namespace
