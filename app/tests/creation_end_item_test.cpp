// The end of a creation in the plan works on the item being drawn, whatever
// item the plan holds current by then. Routes of the main window change the
// current item while a creation runs: the profile's "show in plan" makes the
// road current, Edit > Select All and Deselect leave nothing current. The
// end of the creation then threw away, or recorded as created, the current
// item instead: Escape after a parcel begun and the profile's way back made
// the Main alignment a new step of "New parcel" (its Undo deleted the road),
// and a creation with nothing current never ended (its item stayed half made
// in the project and no other creation could begin).
#include "app/main_form.h"
#include "app/tests/started_program_fixture.h"

#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/ui/lse_form.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QtTest/QTest>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

// What the plan holds current while the creation runs, and the route of the
// main window that made it so.
enum class TCurrent { MainRoadFromTheProfile, NothingAfterSelectAll };

const char* CurrentName(TCurrent C)
{
    switch (C) {
    case TCurrent::MainRoadFromTheProfile: return "MainRoadFromTheProfile";
    case TCurrent::NothingAfterSelectAll: return "NothingAfterSelectAll";
    }
    return "?";
}

// The plan's creation commands that take their item vertex by vertex.
const char* const Creations[] = {"mi_NewKthma", "mi_NewApal",         "mi_NewEpiv", "mi_NewOldRoad", "mi_NewRoad",
                                 "mi_NewCircularRoad", "mi_NewLine", "mi_NewPolygon", "mi_NewBreakline"};

struct CreationEndItem : ::testing::TestWithParam<std::tuple<const char*, TCurrent>> {
    TStartedProgram Program{TStartedProgram::InLanguage("EN")};
    TMainForm* Form = nullptr;
    fs::path File;

    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Form = MainFormList.front();
        ASSERT_TRUE(Program.OpenSampleInPlan("Sample_EN.qzw", File));
        ASSERT_NE(Plan(), nullptr);
        ASSERT_FALSE(Roads().empty());
        Program.Messages.clear();
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    TOrizForm* Plan() const { return dynamic_cast<TOrizForm*>(Form->CurrentWorkspace()); }
    TGrx& View() const { return *Plan()->Grx(); }
    QWidget* Control() const { return Plan()->PolyraControl; }
    const std::vector<std::unique_ptr<TRoad>>& Roads() const
    {
        return dynamic_cast<THoriz&>(*Form->Project->Horiz).RoadList;
    }
    TRoad& MainRoad() const { return *Roads().front(); }
    // The items of the project the plan shows.
    std::vector<const TGrxItem*> Items() const
    {
        View().FillGrxList(GrxAllItems);
        std::vector<const TGrxItem*> items(View().GrxList.begin(), View().GrxList.end());
        View().GrxList.clear();
        return items;
    }
    // The vertices of the Main alignment.
    std::vector<std::pair<double, double>> Vertices() const
    {
        std::vector<std::pair<double, double>> v;
        for (int i = 0; i < MainRoad().PICount(); ++i)
            v.emplace_back(MainRoad().iPI(i)->X, MainRoad().iPI(i)->Y);
        return v;
    }
    QAction* PlanCommand(const char* Name) const
    {
        QAction* found = nullptr;
        for (QAction* a : Form->findChildren<QAction*>(Name))
            found = a;
        return found;
    }
    // The profile's pop-up "show in plan" of a station of the Main
    // alignment's ground line: the plan comes back with the road current.
    void MainRoadCurrentFromTheProfile()
    {
        const int32_t roadSet = MainRoad().RoadSetID;
        Form->Action("tlbLse")->trigger();
        Pump();
        auto* lse = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        ASSERT_NE(lse, nullptr);
        ASSERT_EQ(lse->Lse->RoadSetId(), roadSet);
        TGrx& g = *lse->Grx();
        TMhkoLine* ground = lse->Lse->MLines.First();
        ASSERT_NE(ground, nullptr);
        // The ground line picked at a station, as a click on it picks it.
        g.ClearSelected();
        ground->SelectItem();
        g.SetCurrentItem(ground);
        g.CurrentData.Item = 10;
        lse->PopupClicked(nullptr, 447, 0, 0);
        Pump();
        ASSERT_NE(Plan(), nullptr) << "the plan is shown again";
    }
};

// Each creation begun with one click, the pointer moved on, then a route of
// the main window that changes the plan's current item, and Escape: the
// item being drawn is thrown away and the creation ends; the item current
// by then stays as it was, no step is recorded, and the project holds the
// items it was opened with. Another creation then begins and ends.
TEST_P(CreationEndItem, EscapeThrowsAwayTheItemBeingDrawnWhateverIsCurrent)
{
    const auto [command, current] = GetParam();
    TUndo& history = *Form->Project->OrizUndo;
    const int steps = history.BlockCount();
    const size_t roads = Roads().size();
    const std::vector<const TGrxItem*> items = Items();
    const auto vertices = Vertices();

    TRealPoint p;
    MainRoad().ItemsofAxis(300, p);
    View().SetExtents(p.xi + 30 - 200, p.xi + 30 + 200, p.yi + 30 - 200, p.yi + 30 + 200);
    Control()->repaint();
    Pump();
    QAction* begin = PlanCommand(command);
    ASSERT_NE(begin, nullptr) << command;
    ASSERT_TRUE(begin->isEnabled()) << command;
    begin->trigger();
    Pump();
    const QPoint at(Control()->width() / 2, Control()->height() / 2);
    QTest::mouseMove(Control(), at);
    QTest::mouseClick(Control(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Control(), at + QPoint(9, 7));
    Pump();
    const TGrxItem* drawn = View().PreItem.get();
    ASSERT_NE(drawn, nullptr) << "the plan draws the new item";
    ASSERT_TRUE(View().PreviewMode);

    switch (current) {
    case TCurrent::MainRoadFromTheProfile:
        ASSERT_NO_FATAL_FAILURE(MainRoadCurrentFromTheProfile());
        ASSERT_EQ(View().CurrentItem(), &MainRoad()) << "the road is current in the plan";
        break;
    case TCurrent::NothingAfterSelectAll:
        Form->Action("mi_SelectAll")->trigger();
        Pump();
        break;
    }
    ASSERT_EQ(View().PreItem.get(), drawn) << "the creation still runs";

    QTest::mouseMove(Control(), at + QPoint(4, 3));
    QTest::keyClick(Control(), Qt::Key_Escape);
    Pump();
    EXPECT_FALSE(View().PreviewMode) << "the creation ended";
    EXPECT_EQ(View().PreItem.get(), nullptr);
    EXPECT_EQ(Items(), items) << "the item of one vertex is thrown away, every other item kept";
    ASSERT_EQ(Roads().size(), roads);
    EXPECT_EQ(Vertices(), vertices) << "the Main alignment as it was";
    EXPECT_TRUE(MainRoad().Calculated);
    EXPECT_EQ(history.BlockCount(), steps) << "no step recorded";

    // Undo has nothing of it to take back; the plan takes another creation.
    Form->Action("mi_Undo")->trigger();
    Pump();
    EXPECT_EQ(Roads().size(), roads) << "Undo took a road away";
    PlanCommand("mi_NewRoad")->trigger();
    Pump();
    QTest::mouseClick(Control(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Control(), at + QPoint(2, 1));
    Pump();
    EXPECT_TRUE(View().PreviewMode) << "a new road is drawn";
    QTest::keyClick(Control(), Qt::Key_Escape);
    Pump();
    EXPECT_FALSE(View().PreviewMode);
    EXPECT_EQ(Roads().size(), roads);
    Form->CloseFile(false);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(PlanCreations, CreationEndItem,
                         ::testing::Combine(::testing::ValuesIn(Creations),
                                            ::testing::Values(TCurrent::MainRoadFromTheProfile,
                                                              TCurrent::NothingAfterSelectAll)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" +
                                                CurrentName(std::get<1>(info.param));
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; });
                             return name;
                         });

}  // namespace
}  // namespace vialtro::testing
