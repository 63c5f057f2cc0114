// The plan's pop-up lists the items under the pointer as 'Select object
// "..."'. At the centre of the sample's junction J1, where the main road,
// the junction's parts and the road's cross section TS3 overlap, the entry
// 'Select object "Road (Main alignment)"' selected the road with its cross
// section TS3 as the current part, and Properties showed "Cross section
// TS3": the click's pick chose another part than the one the entry named.
// Every entry of that list selects what it names.
#include "app/main_form.h"
#include "app/tests/saved_blocks.h"
#include "app/tests/started_program_fixture.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"
#include "road/dia_place.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/workspaces.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The entries of the pop-up's list of the items under the pointer.
constexpr int FirstObjectEntry = 1000, LastObjectEntry = 1020;

struct TPopupCase {
    const char* Name;
    const char* Language;
    const char* Sample;
};

struct PlanPopupObjectList : ::testing::TestWithParam<TPopupCase> {
    TStartedProgram Program{[] {
        auto options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = GetParam().Language;
        return options;
    }()};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;

    // The sample of the row opened in its plan.
    void OpenSample()
    {
        const TPopupCase& c = GetParam();
        ASSERT_TRUE(Program.Started);
        const fs::path file = Program.Root / c.Sample;
        fs::copy_file(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / c.Sample,
                      file);
        Form = MainFormList.front()->LoadFile(file);
        ASSERT_NE(Form, nullptr);
        Form->resize(1366, 768);
        Form->show();
        Pump();
        Form->ShowWorkspace(WorkspacePlan);
        Pump();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
    }
    // The pixel of a world point, the view centred on it.
    QPoint Centre(double X, double Y)
    {
        TGrx& view = *Plan->Grx();
        view.MoveWorldAbsolute(X, Y);
        Pump();
        double px = 0, py = 0;
        view.WorldToPixel(X, Y, px, py);
        return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }

    // A right click at the pixel opens the pop-up as the user sees it; the
    // list's entries are read and the entry with the tag Choose is chosen
    // (none for -1).
    std::vector<std::pair<int, std::string>> RightClick(const QPoint& At, int Choose)
    {
        std::vector<std::pair<int, std::string>> entries;
        bool shown = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            shown = true;
            QAction* chosen = nullptr;
            const std::function<void(QMenu&)> walk = [&](QMenu& m) {
                for (QAction* a : m.actions()) {
                    if (QMenu* sub = a->menu()) {
                        walk(*sub);
                        continue;
                    }
                    const int tag = a->property("vialtroTag").toInt();
                    if (tag >= FirstObjectEntry && tag <= LastObjectEntry)
                        entries.push_back({tag, a->text().toStdString()});
                    if (tag == Choose)
                        chosen = a;
                }
            };
            walk(*menu);
            if (chosen)
                chosen->trigger();
            menu->close();
        });
        poll.start();
        QTest::mouseMove(Plan->PolyraControl, At);
        QTest::mouseClick(Plan->PolyraControl, Qt::RightButton, {}, At);
        Pump();
        EXPECT_TRUE(shown) << "the pop-up opened";
        return entries;
    }
};

// Road 1's entry there selected the road's cross section 15: a road's
// entry names the road, and a station under the pointer selects the road
// whole.
TEST_P(PlanPopupObjectList, EachEntryAtTheJunctionsCentreSelectsWhatItNames)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const auto* horiz = dynamic_cast<const THoriz*>(Form->Project->Horiz.get());
    ASSERT_TRUE(horiz && !horiz->InterSectionList.empty());
    const TIntersection& junction = *horiz->InterSectionList.front();
    TGrx& view = *Plan->Grx();
    view.MoveWorldAbsolute(junction.InterX, junction.InterY);
    Pump();
    double px = 0, py = 0;
    view.WorldToPixel(junction.InterX, junction.InterY, px, py);
    const QPoint at(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    const auto entries = RightClick(at, -1);
    ASSERT_GE(entries.size(), 3u) << "the road, the junction's parts and the cross section overlap there";
    bool road = false;
    const QComboBox& properties = Form->HorInspectorForm->ObjectSelector();
    for (const auto& [tag, text] : entries) {
        // 'Select object "Road (Main alignment)"': the name between the quotes.
        const size_t open = text.find('"'), close = text.rfind('"');
        ASSERT_TRUE(open != std::string::npos && close > open) << text;
        const std::string name = text.substr(open + 1, close - open - 1);
        road = road || name.find(TranslateText("Δρόμος")) == 0;
        RightClick(at, tag);
        EXPECT_EQ(view.SelectedCount(), 1) << text;
        // Properties names the one object selected.
        EXPECT_EQ(properties.currentText().toStdString(), name + " (1)") << text;
    }
    EXPECT_TRUE(road) << "a road's entry is among them";
}

// The entry of a road, then Delete: the road (52 stations, with its
// junction) went with no question where the entry had selected a cross
// section, and a road without a junction went with none at all. The
// question says what goes with the road and what stays; No keeps every
// block of the file, Yes takes the road, and Undo gives the saved file's
// blocks back.
TEST_P(PlanPopupObjectList, DeleteAfterARoadsEntryAsksWhatGoesWithTheRoad)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    auto* horiz = dynamic_cast<THoriz*>(Form->Project->Horiz.get());
    ASSERT_TRUE(horiz && !horiz->InterSectionList.empty());
    const fs::path copy = Program.Root / "copy.qzw";
    const std::map<std::string, std::string> saved = SavedData(*Form->Project, copy);
    // Each road the junction's centre lies on, and a road without junctions
    // at a point of its axis; by their sets, as Undo gives back objects of
    // its own.
    const TIntersection& junction = *horiz->InterSectionList.front();
    const double cx = junction.InterX, cy = junction.InterY;
    ASSERT_TRUE(junction.SecRoad() && junction.MainRoad());
    // Road 1 at the junction's centre; the main road, with the junction
    // too, beside it.
    std::vector<int32_t> rows = {junction.SecRoad()->RoadSetID, junction.MainRoad()->RoadSetID};
    for (const auto& r : horiz->RoadList)
        if (r->Calculated && r->DiaPlaceList.size() > 2 && horiz->JunctionNamesOfRoad(r->RoadSetID).empty()) {
            rows.push_back(r->RoadSetID);
            break;
        }
    ASSERT_EQ(rows.size(), 3u) << "the sample has a road without junctions";
    TUndo& undo = *Form->Project->OrizUndo;
    for (const int32_t id : rows) {
        ASSERT_NE(horiz->RoadByRoadSetID(id), nullptr);
        TRoad& road = *horiz->RoadByRoadSetID(id);
        const std::string name = road.Name();
        const size_t stations = road.DiaPlaceList.size();
        // The point: the junction's centre, or the middle of the road's
        // axis between two stations (the main road's entry is past the
        // pop-up's last at the junction's centre).
        double x = cx, y = cy;
        if (id != rows.front()) {
            const TDiaPlace& a = *road.DiaPlaceList[stations / 2];
            const TDiaPlace& b = *road.DiaPlaceList[stations / 2 + 1];
            x = (a.X + b.X) / 2;
            y = (a.Y + b.Y) / 2;
        }
        const QPoint pixel = Centre(x, y);
        const auto entries = RightClick(pixel, -1);
        const std::string entry = TranslateTextFmt("Δρόμος (%s)", {name});
        int tag = -1;
        std::string listed;
        for (const auto& [t, text] : entries) {
            listed += text + "\n";
            if (text.find("\"" + entry) != std::string::npos)
                tag = t;
        }
        // The right click makes the item under the pointer current: its
        // entry is left out then.
        TGrx& view = *Plan->Grx();
        if (tag >= 0)
            RightClick(pixel, tag);
        else
            ASSERT_EQ(view.CurrentItem(), &road) << name << ": the road's entry is in the pop-up, or it is current\n" << listed;
        ASSERT_EQ(view.CurrentItem(), &road) << name;
        EXPECT_EQ(Form->HorInspectorForm->ObjectSelector().currentText().toStdString().rfind(entry, 0), 0u)
            << name << ": Properties shows the road";
        const size_t steps = undo.UndoCaptions().size();
        for (const int answer : {static_cast<int>(mrNo), static_cast<int>(mrYes)}) {
            Program.Messages.clear();
            Program.Answers = {answer};
            // The road chosen again from the pop-up for the second Delete.
            if (answer == mrYes) {
                RightClick(pixel, tag >= 0 ? tag : -1);
                ASSERT_EQ(view.CurrentItem(), &road) << name;
            }
            QTest::keyClick(Plan->PolyraControl, Qt::Key_Delete);
            Pump();
            Program.Answers.clear();
            ASSERT_FALSE(Program.Messages.empty()) << name << ": Delete asks";
            const std::string& asked = Program.Messages.front();
            EXPECT_NE(asked.find(TranslateTextFmt("τις %d θέσεις διατομών του", {static_cast<long long>(stations)})),
                      std::string::npos)
                << asked;
            for (const std::string& j : horiz->JunctionNamesOfRoad(id))
                EXPECT_NE(asked.find(j), std::string::npos) << asked;
            EXPECT_NE(asked.find(TranslateText("Θέλετε να συνεχίσετε;")), std::string::npos) << asked;
            if (answer == mrNo) {
                EXPECT_EQ(horiz->RoadByRoadSetID(id), &road) << name << ": No keeps the road";
                EXPECT_EQ(undo.UndoCaptions().size(), steps) << name << ": no step";
                EXPECT_TRUE(SavedData(*Form->Project, copy) == saved) << name << ": No keeps every block";
            } else {
                EXPECT_EQ(horiz->RoadByRoadSetID(id), nullptr) << name << ": Yes takes the road";
                EXPECT_EQ(undo.UndoCaptions().size(), steps + 1) << name << ": one step";
            }
        }
        Form->Action("mi_Undo")->trigger();
        Pump();
        ASSERT_NE(horiz->RoadByRoadSetID(id), nullptr) << name << ": Undo gives the road back";
        EXPECT_TRUE(SavedData(*Form->Project, copy) == saved) << name << ": Undo gives the saved file's blocks";
        Plan->Grx()->ClearSelected();
    }
}

const TPopupCase PopupCases[] = {
    {"English", "EN", "Sample_EN.qzw"},
    {"Greek", "EL", "Sample.qzw"},
};

INSTANTIATE_TEST_SUITE_P(EachLanguage, PlanPopupObjectList, ::testing::ValuesIn(PopupCases),
                         [](const ::testing::TestParamInfo<TPopupCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vialtro::testing
