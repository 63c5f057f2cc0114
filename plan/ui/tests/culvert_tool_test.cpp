// The plan window's new culvert tool on the sample: a box culvert placed at
// the clicked station of the current road and calculated there; a tool
// cancelled before its click leaves no culvert.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/culverts/texniko_calculator.h"
#include "core/message_box.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "road/dia_place.h"
#include "road/road_services.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/project/sec_project_model.h"
#include "document/project_models.h"

#include <QAction>
#include <QTest>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

class CulvertTool : public vialtro::testing::TOrizSampleTest {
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
    void Run(TRoad& road)
    {
        Form->Grx()->ClearSelected();
        Form->Grx()->SetCurrentItem(&road);
        QAction* a = Form->Command("btnNewTexniko");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), "Νέο τεχνικό");
        a->trigger();
    }
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
};

}  // namespace

TEST_F(CulvertTool, ANewCulvertIsABoxCulvertAtTheClickedStation)
{
    TRoad& road = Road(0);
    ASSERT_TRUE(road.Calculated);
    const size_t before = road.Texnika.size();
    Run(road);
    ASSERT_EQ(road.Texnika.size(), before + 1);
    EXPECT_TRUE(Form->Grx()->PreviewMode);
    double x = 0, y = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(150, 1, x, y, k, e, 0);
    Form->InsertItemPoint(x, y);
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    ASSERT_EQ(road.Texnika.size(), before + 1);
    auto* t = dynamic_cast<TOrzTexnikoItem*>(road.Texnika.back().get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "Κιβωτοειδής οχετός");
    EXPECT_EQ(t->TexType(), 0);
    EXPECT_NEAR(t->KmPos(), 150, 1e-6);
    EXPECT_GE(t->CalcLevel(), 1);
}

TEST_F(CulvertTool, ACancelledToolLeavesNoCulvert)
{
    TRoad& road = Road(0);
    const size_t before = road.Texnika.size();
    Run(road);
    ASSERT_EQ(road.Texnika.size(), before + 1);
    Form->EndInsertItem();
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    EXPECT_EQ(road.Texnika.size(), before);
}

// The context entry of a culvert's section view: the current culvert goes
// to the view; without a culvert an error says so.
TEST_F(CulvertTool, TheSectionViewEntryShowsTheCurrentCulvertOrSaysOneIsMissing)
{
    TRoad& road = Road(0);
    Run(road);
    double x = 0, y = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(150, 1, x, y, k, e, 0);
    Form->InsertItemPoint(x, y);
    TOrzTexniko* culvert = road.Texnika.back().get();
    std::vector<TOrzTexniko*> shown;
    RoadServices().ShowTexnikoSection = [&](TOrzTexniko& t) { shown.push_back(&t); };
    Form->Grx()->SetCurrentItem(&road);
    Messages.clear();
    Form->cmdDebugTexnikaClick();
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Πρέπει να διαλέξετε τεχνικό");
    Form->Grx()->SetCurrentItem(culvert);
    Form->cmdDebugTexnikaClick();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], culvert);
    RoadServices().ShowTexnikoSection = nullptr;
}

// New Structure given up with Esc before the click changes nothing Save
// writes and leaves the project unmarked: it took a number from the
// project's counter and, thrown away, had the road's slope lines worked
// out again. Placed, the culvert takes the counter's next number then, one
// step whose Undo gives the number back and whose Redo gives back what
// Save wrote after.
TEST_F(CulvertTool, ACulvertGivenUpWithEscChangesNothingSaveWrites)
{
    TRoad& road = Road(0);
    Project->MarkHistoriesSaved();
    Project->ForceSave = false;
    const std::vector<TProject::TSavedBlock> before = Project->SavedBlocks();
    const int64_t next = Project->Manager->MaxTexnikoID;
    Run(road);
    ASSERT_TRUE(Form->Grx()->PreviewMode);
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    EXPECT_TRUE(Project->SavedBlocks() == before) << "Save writes what it wrote before the command";
    EXPECT_FALSE(Project->Modified());
    Run(road);
    double x = 0, y = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(150, 1, x, y, k, e, 0);
    Form->InsertItemPoint(x, y);
    ASSERT_FALSE(road.Texnika.empty());
    EXPECT_EQ(road.Texnika.back()->ID(), next);
    EXPECT_EQ(Project->Manager->MaxTexnikoID, next + 1);
    const std::vector<TProject::TSavedBlock> placed = Project->SavedBlocks();
    TUndo* undo = road.GetUndo();
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->UndoAction());
    // The counter goes back with the culvert. (The road's slope lines,
    // cut again without it, are not yet the lines the file held.)
    const auto block = [&](const std::vector<TProject::TSavedBlock>& Blocks, const std::string& Name) {
        for (const TProject::TSavedBlock& b : Blocks)
            if (b.Name == Name)
                return b;
        return TProject::TSavedBlock{};
    };
    EXPECT_TRUE(block(Project->SavedBlocks(), "Manager") == block(before, "Manager"));
    EXPECT_EQ(Project->Manager->MaxTexnikoID, next);
    ASSERT_TRUE(undo->RedoAction());
    EXPECT_TRUE(Project->SavedBlocks() == placed) << "Redo gives back what Save wrote after";
}

// A placed culvert is one block of the plan's history: undone, it is gone;
// redone, it is back.
TEST_F(CulvertTool, APlacedCulvertIsUndoneAndRedone)
{
    TRoad& road = Road(0);
    const size_t before = road.Texnika.size();
    Run(road);
    double x = 0, y = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(150, 1, x, y, k, e, 0);
    Form->InsertItemPoint(x, y);
    ASSERT_EQ(road.Texnika.size(), before + 1);
    TUndo* undo = road.GetUndo();
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->UndoAction());
    EXPECT_EQ(road.Texnika.size(), before);
    ASSERT_TRUE(undo->RedoAction());
    EXPECT_EQ(road.Texnika.size(), before + 1);
}

// "Μεταφορά τεχνικού σε διατομή": a culvert at a station of the road goes
// into that station's cross section with the sections in editing state; a
// culvert between stations gets the warning and touches no section.
// The sample with its section sets read as section sets.
class CulvertToSection : public CulvertTool {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        RegisterSectionSet(ProjectModelRegistry());
        CulvertTool::SetUp();
    }
    void TearDown() override
    {
        CulvertTool::TearDown();
        ProjectModelRegistry() = Saved;
    }
    TProjectModelRegistry Saved;
};

TEST_F(CulvertToSection, ACulvertGoesIntoTheCrossSectionAtItsStationOrIsRefusedBetweenStations)
{
    TRoad& road = Road(0);
    auto* sections = dynamic_cast<TSec*>(Project->SecByRoadSetId(road.RoadSetID, false));
    ASSERT_NE(sections, nullptr);
    ASSERT_GE(road.DiaPlaceList.size(), 3u);
    const TDiaPlace& station = *road.DiaPlaceList[2];
    std::vector<std::pair<TDiatomh*, TOrzTexniko*>> drawn;
    TOrizForm::TexnikoToSecCommand = [&](TDiatomh& s, TOrzTexniko& t) {
        drawn.emplace_back(&s, &t);
        return true;
    };
    Run(road);
    double x = 0, y = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(station.KiloPos, 1, x, y, k, e, 0);
    Form->InsertItemPoint(x, y);
    auto* culvert = dynamic_cast<TOrzTexnikoItem*>(road.Texnika.back().get());
    ASSERT_NE(culvert, nullptr);
    culvert->Calculator().SetKmPos(station.KiloPos);
    Form->Grx()->SetCurrentItem(culvert);
    sections->SetState(ssTypicals);
    Messages.clear();
    Form->cmdTexnikoToSec();
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].second, culvert);
    EXPECT_NEAR(drawn[0].first->GetKmPos(), station.KiloPos, 1e-6);
    EXPECT_EQ(sections->State(), ssSections);

    culvert->Calculator().SetKmPos((station.KiloPos + road.DiaPlaceList[3]->KiloPos) / 2);
    Form->cmdTexnikoToSec();
    EXPECT_EQ(drawn.size(), 1u);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν υπάρχει αντίστοιχος δρόμος ή διατομή στις Διατομές.");
    TOrizForm::TexnikoToSecCommand = nullptr;
}
