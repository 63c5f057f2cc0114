// Plan edits of the sample through the plan window, as an engineer makes
// them -- P7 of the main road dragged 42 m east, P1 moved 20 m west and
// 20 m south in the Road Vertex Table, P3 of the interchange branch dragged
// 30.8 m -- and what they leave of the design: every ground line keeps its
// heights wherever the road kept its place (a line that no terrain gives is
// carried by place, not by station name), the grade line still runs from
// the road's start to its end, a road set without profile or sections gets
// none, and Undo gives back the project's blocks as they were, Redo the
// edited ones.
#include "road/road_pi.h"
#include "sample_window_fixture.h"
#include "saved_blocks.h"
#include "script_run_support.h"
#include "vertex_table_edit.h"

#include "app/main_messages_form.h"
#include "app/script_application.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/space_helpers.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_services.h"
#include "sections/project/sec_project_model.h"
#include "sections/view/grx_dia.h"
#include "updates/road_update_hub.h"

#include <QTreeWidget>
#include <QtTest/QTest>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

using namespace vialtro;
using vialtro::testing::SampleWindow;
using vialtro::testing::SavedData;

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A profile's ground lines at its stations, with the places of the stations.
struct TGround {
    struct TStation {
        double X = 0, Y = 0;
    };
    std::vector<TStation> Stations;
    // A height and whether the ground was there.
    std::map<std::string, std::vector<std::pair<double, bool>>> Lines;
};

struct PlanEditDesign : SampleWindow {
    PlanEditDesign()
    {
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterSectionView(ProjectModelRegistry());
        RegisterUpdateHub();
    }
    ~PlanEditDesign() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        RoadServices().UpdateHub = nullptr;
    }

    TProject& Project() const { return *Form->Project; }
    TRoadSet* SetNamed(const std::string& Name) const
    {
        for (const auto& set : Project().Manager->RoadSets)
            if (set->Name == Name)
                return set.get();
        return nullptr;
    }
    TRoad* RoadOf(const TRoadSet& Set) const
    {
        return dynamic_cast<TRoad*>(Project().Horiz->RoadByRoadSetId(Set.Id));
    }
    static int Vertex(const TRoad& Road, const std::string& Name)
    {
        for (int i = 0; i < Road.PICount(); ++i)
            if (Road.GetKorName(i) == Name)
                return i;
        return -1;
    }
    TLse* Profile(const TRoadSet& Set) const { return dynamic_cast<TLse*>(Project().LseByRoadSetId(Set.Id)); }

    // Every road set's ground lines, by its id.
    std::map<int32_t, TGround> Ground() const
    {
        std::map<int32_t, TGround> all;
        for (const auto& set : Project().Manager->RoadSets) {
            TLse* lse = Profile(*set);
            TRoad* road = RoadOf(*set);
            if (!lse || !road || lse->Sections.Count() != static_cast<int64_t>(road->DiaPlaceList.size()))
                continue;
            TGround& g = all[set->Id];
            for (const auto& p : road->DiaPlaceList)
                g.Stations.push_back({p->X, p->Y});
            for (int64_t i = 0; i < lse->MLines.Count(); ++i) {
                auto& heights = g.Lines[lse->MLines[i]->Props.Name];
                for (int64_t k = 0; k < lse->MLines[i]->Points.Count(); ++k)
                    heights.emplace_back(lse->MLines[i]->Points[k]->y, lse->MLines[i]->Points[k]->Valid);
            }
        }
        return all;
    }

    // The vertex picked up with the mouse and put down (Dx, Dy) metres away
    // in a window 300 m across, drawing and terrain locked so that the
    // click finds the road.
    void DragVertex(TRoad& Road, const std::string& Name, double Dx, double Dy)
    {
        const int k = Vertex(Road, Name);
        ASSERT_GE(k, 0) << Name;
        QWidget* control = Plan->PolyraControl;
        const double x0 = Road.iPI(k)->X, y0 = Road.iPI(k)->Y;
        Plan->Grx()->SetExtents(x0 - 150, x0 + 150, y0 - 150, y0 + 150);
        const auto pixel = [&](double X, double Y) {
            double px, py;
            Plan->Grx()->WorldToPixel(X, Y, px, py);
            return QPoint(int(std::lround(px)), int(std::lround(py)));
        };
        const QPoint from = pixel(x0, y0), to = pixel(x0 + Dx, y0 + Dy);
        QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
        QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
        QTest::mouseMove(control, from);
        QTest::mouseClick(control, Qt::LeftButton, {}, from);
        if (Plan->MouseFunc() != 400)
            QTest::mouseClick(control, Qt::LeftButton, {}, from);
        ASSERT_EQ(Plan->MouseFunc(), 400) << "the vertex is picked up";
        QTest::mouseMove(control, (from + to) / 2);
        QTest::mouseMove(control, to);
        QTest::mouseClick(control, Qt::LeftButton, {}, to);
        Pump();
        ASSERT_EQ(Plan->MouseFunc(), 0);
        ASSERT_NEAR(std::hypot(Road.iPI(k)->X - x0 - Dx, Road.iPI(k)->Y - y0 - Dy), 0, 1.0) << "dropped there";
        ASSERT_TRUE(Road.Calculated);
    }

    // The first vertex of the road typed in at (X, Y) in the Road Vertex
    // Table, and OK.
    void MoveFirstVertexInTheTable(TRoad& Road, double X, double Y)
    {
        ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*Plan, Road, 0, X, Y)) << "the table is shown";
        ASSERT_EQ(Road.iPI(0)->X, X);
        ASSERT_EQ(Road.iPI(0)->Y, Y);
        ASSERT_TRUE(Road.Calculated);
    }

    // (c): at every station that kept its place, every ground line of
    // every profile has the height it had; the stations compared, counted.
    int ExpectGroundKeptWhereTheRoadsKeptTheirPlace(const std::map<int32_t, TGround>& Before) const
    {
        const std::map<int32_t, TGround> after = Ground();
        int compared = 0;
        for (const auto& [id, was] : Before) {
            const auto found = after.find(id);
            if (found == after.end()) {
                ADD_FAILURE() << "road set " << id << " lost its profile";
                continue;
            }
            const TGround& now = found->second;
            for (const auto& [name, heights] : was.Lines) {
                const auto line = now.Lines.find(name);
                if (line == now.Lines.end()) {
                    ADD_FAILURE() << name << " is gone";
                    continue;
                }
                if (line->second.size() != now.Stations.size()) {
                    ADD_FAILURE() << name << " has " << line->second.size() << " heights at "
                                  << now.Stations.size() << " stations";
                    continue;
                }
                for (size_t k = 0; k < now.Stations.size(); ++k)
                    for (size_t j = 0; j < was.Stations.size(); ++j)
                        if (std::hypot(now.Stations[k].X - was.Stations[j].X, now.Stations[k].Y - was.Stations[j].Y) <
                            1e-6) {
                            // Where the ground was not found, there is no
                            // height to keep.
                            const auto& [y, valid] = line->second[k];
                            EXPECT_EQ(valid, heights[j].second) << name << " at station " << k;
                            if (valid && heights[j].second) {
                                EXPECT_NEAR(y, heights[j].first, 1e-6)
                                    << name << " at station " << k << " (" << now.Stations[k].X << ", "
                                    << now.Stations[k].Y << "), before station " << j;
                            }
                            ++compared;
                            break;
                        }
            }
        }
        return compared;
    }

    // (f): Undo gives the untouched project's blocks back, Redo the edited
    // ones; the edit was one step.
    void ExpectUndoAndRedoGiveTheBlocksBack(const std::map<std::string, std::string>& Untouched, size_t Steps)
    {
        const std::filesystem::path copy = Root / "copy.qzw";
        ASSERT_EQ(Project().OrizUndo->UndoCaptions().size(), Steps + 1) << "the edit is one step";
        const std::map<std::string, std::string> edited = SavedData(Project(), copy);
        ASSERT_NE(edited, Untouched);
        Form->Action("mi_Undo")->trigger();
        Pump();
        ExpectBlocks(SavedData(Project(), copy), Untouched, "Undo");
        Form->Action("mi_Redo")->trigger();
        Pump();
        ExpectBlocks(SavedData(Project(), copy), edited, "Redo");
    }
    static void ExpectBlocks(const std::map<std::string, std::string>& Got,
                             const std::map<std::string, std::string>& Expected, const char* Step)
    {
        for (const auto& [name, bytes] : Expected) {
            const auto b = Got.find(name);
            EXPECT_TRUE(b != Got.end() && b->second == bytes) << Step << " leaves block " << name << " changed";
        }
        for (const auto& [name, bytes] : Got)
            EXPECT_TRUE(Expected.count(name)) << Step << " leaves block " << name << ", which it should not";
    }
    std::map<std::string, std::string> Untouched()
    {
        Project().ForceSave = false;
        return SavedData(Project(), Root / "untouched.qzw");
    }
    // The grade line runs from the road's first station to its last.
    void ExpectGradeOverTheWholeRoad(const TRoadSet& Set) const
    {
        TLse* lse = Profile(Set);
        ASSERT_NE(lse, nullptr);
        TPolyLine* grade = lse->Tex();
        ASSERT_NE(grade, nullptr);
        ASSERT_GT(grade->PIList.Count(), 1);
        const TRoad& road = *RoadOf(Set);
        EXPECT_NEAR(grade->PIList[0]->x, road.DiaPlaceList.front()->KiloPos, 1e-6) << "the grade line's start";
        EXPECT_NEAR(grade->PIList[grade->PIList.Count() - 1]->x, road.DiaPlaceList.back()->KiloPos, 1e-6)
            << "the grade line's end";
    }
};

const char* const MainRoad = "Κεντρικός άξονας";
const char* const Branch = "Κλάδος Βόρειου κόμβου";

// A drag that adds a station renames every numbered station after it: the
// rock line, which no terrain gives, was carried by name and took the
// height of a place 20 m on at 64 stations that kept their place.
TEST_F(PlanEditDesign, ADragOfP7KeepsEveryGroundLineWhereTheRoadKeptItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TRoadSet* set = SetNamed(MainRoad);
    ASSERT_NE(set, nullptr);
    TRoad& road = *RoadOf(*set);
    const std::map<int32_t, TGround> before = Ground();
    ASSERT_TRUE(before.count(set->Id));
    ASSERT_TRUE(before.at(set->Id).Lines.count(TranslateText("Βράχος"))) << "the sample has its rock line";
    const size_t stations = road.DiaPlaceList.size();
    const std::map<std::string, std::string> untouched = Untouched();
    const size_t steps = Project().OrizUndo->UndoCaptions().size();

    ASSERT_NO_FATAL_FAILURE(DragVertex(road, "Κ7", 42, 0));
    EXPECT_NE(road.DiaPlaceList.size(), stations) << "the drag changed the number of stations";
    EXPECT_GT(ExpectGroundKeptWhereTheRoadsKeptTheirPlace(before), 100);
    ExpectGradeOverTheWholeRoad(*set);
    ExpectUndoAndRedoGiveTheBlocksBack(untouched, steps);
}

// Moving the first vertex back lengthened the road at its start, and the
// grade line's vertices followed their places: it started at 0+025.82 (the
// old start's place on the new axis), so the first sections had no grade,
// and the table said nothing of the update.
TEST_F(PlanEditDesign, MovingP1InTheVertexTableLeavesTheGradeLineFromTheStartAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TRoadSet* set = SetNamed(MainRoad);
    ASSERT_NE(set, nullptr);
    TRoad& road = *RoadOf(*set);
    ASSERT_EQ(road.iPI(0)->X, 476500);
    ASSERT_EQ(road.iPI(0)->Y, 4205300);
    ExpectGradeOverTheWholeRoad(*set);
    const TPolyLine& grade = *Profile(*set)->Tex();
    const int64_t vertices = grade.PIList.Count();
    const double startHeight = grade.PIList[0]->y, secondHeight = grade.PIList[1]->y;
    const std::map<int32_t, TGround> before = Ground();
    const std::map<std::string, std::string> untouched = Untouched();
    const size_t steps = Project().OrizUndo->UndoCaptions().size();
    const double length = road.DiaPlaceList.back()->KiloPos;

    ASSERT_NO_FATAL_FAILURE(MoveFirstVertexInTheTable(road, 476480, 4205280));
    EXPECT_GT(road.DiaPlaceList.back()->KiloPos, length + 20) << "the road is longer at its start";
    ExpectGradeOverTheWholeRoad(*set);
    // The old start, 0+000 at its height, lies on the new axis at the
    // chainage of its place; the grade line starts on its first grade
    // carried back from there to the new start, the next vertex at its
    // height.
    const TPolyLine& now = *Profile(*set)->Tex();
    ASSERT_EQ(now.PIList.Count(), vertices);
    double off = 0;
    const double s0 = road.KmPosOfPoint(TRealPoint{476500, 4205300}, off);
    EXPECT_NEAR(s0, 25.82, 0.005) << "the old start's chainage, as the grade line started before";
    EXPECT_EQ(now.PIList[1]->y, secondHeight);
    const double x1 = now.PIList[1]->x;
    EXPECT_NEAR(now.PIList[0]->y, startHeight + (secondHeight - startHeight) * (0 - s0) / (x1 - s0), 1e-6);
    EXPECT_GT(ExpectGroundKeptWhereTheRoadsKeptTheirPlace(before), 20);
    // The plan's messages tell of the update, as after a drag.
    const std::string messages = Plan->MessagesText();
    EXPECT_NE(messages.find(TranslateText("Έγινε η ενημέρωση της Μηκοτομής από την Οριζοντιογραφία.")),
              std::string::npos)
        << messages;
    ExpectUndoAndRedoGiveTheBlocksBack(untouched, steps);
}

// A script that moves the vertex recalculates the road as the table does:
// the grade line still starts at the road's start, and the plan's messages
// tell of the update, which a script's edit left unsaid.
TEST_F(PlanEditDesign, AScriptThatMovesP1ReportsTheUpdateInThePlanAsADragDoes)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    RegisterScriptApplication();
    struct TUnregister {
        ~TUnregister() { UnregisterScriptApplication(); }
    } unregister;
    TRoadSet* set = SetNamed(MainRoad);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(Project().Manager->RoadSets[0].get(), set);
    TRoad& road = *RoadOf(*set);
    EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\nimport VialtroGraphics\n"
                                                 "pi = projects[0].roads[0].horizontal.pis[0]\n"
                                                 "p = Vector2()\np.x = 476480\np.y = 4205280\npi.position = p\n"),
              "");
    Pump();
    ASSERT_EQ(road.iPI(0)->X, 476480);
    ASSERT_EQ(road.iPI(0)->Y, 4205280);
    ExpectGradeOverTheWholeRoad(*set);
    const std::string messages = Plan->MessagesText();
    EXPECT_NE(messages.find(TranslateText("Έγινε η ενημέρωση της Μηκοτομής από την Οριζοντιογραφία.")),
              std::string::npos)
        << messages;
}

// The branch had no profile and no sections: its drag made a profile and
// 52 bare sections without a question, and Undo left them there, longer
// than the plan road.
TEST_F(PlanEditDesign, ADragOfTheBranchMakesNoProfileNorSectionsAndUndoGivesItBackWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TRoadSet* set = SetNamed(Branch);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(Project().LseByRoadSetId(set->Id), nullptr);
    ASSERT_EQ(Project().SecByRoadSetId(set->Id, false), nullptr);
    TRoad& road = *RoadOf(*set);
    const std::map<int32_t, TGround> before = Ground();
    const std::map<std::string, std::string> untouched = Untouched();
    const size_t steps = Project().OrizUndo->UndoCaptions().size();
    Messages.clear();

    ASSERT_NO_FATAL_FAILURE(DragVertex(road, "Κ3", 30.8, 0));
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text;
    EXPECT_EQ(Project().LseByRoadSetId(set->Id), nullptr) << "no profile the user did not ask for";
    EXPECT_EQ(Project().SecByRoadSetId(set->Id, false), nullptr) << "no sections the user did not ask for";
    EXPECT_FALSE(set->LseExists);
    EXPECT_FALSE(set->SecExists);
    ExpectGroundKeptWhereTheRoadsKeptTheirPlace(before);
    ExpectUndoAndRedoGiveTheBlocksBack(untouched, steps);
    EXPECT_EQ(Project().LseByRoadSetId(set->Id), nullptr);
}

// ---- the check of a road's outline ----
// The sample's roads recalculated by the menu report no outline fault; a
// road whose corner without a curve sends its pavement's and shoulder's
// corner points some 350 m out is reported in the plan's messages, and Save
// writes no such point.

struct RoadOutlineWindow : SampleWindow {
    THoriz& PlanModel() { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    // The plan's messages, as the message tree shows them.
    std::vector<std::string> PlanMessages()
    {
        std::vector<std::string> texts;
        if (QTreeWidget* tree = Plan->OutputControl)
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                texts.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    // Alignment > Recalculate Road on the road.
    void Recalculate(TRoad& Road)
    {
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(&Road);
        QAction* entry = Plan->findChild<QAction*>("mi_RecalcRoad");
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QApplication::processEvents();
    }
    // The messages that are outline faults: the part every such text
    // shares in the interface's language.
    int OutlineFaults()
    {
        const std::string marker = TranslateText("Η γραμμή διακόπτεται εκεί.");
        const auto texts = PlanMessages();
        return static_cast<int>(
            std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(marker) != t.npos; }));
    }
};

double FromPolyline(double x, double y, const std::vector<std::pair<double, double>>& axis)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < axis.size(); ++i)
        best = std::min(best, DistanceToSegment(x, y, axis[i].first, axis[i].second, axis[i + 1].first,
                                                axis[i + 1].second));
    return best;
}

TEST_F(RoadOutlineWindow, TheSamplesRoadsRecalculatedReportNoOutlineFault)
{
    OpenSample();
    ASSERT_FALSE(PlanModel().RoadList.empty());
    std::vector<TRoad*> roads;
    for (const auto& r : PlanModel().RoadList)
        roads.push_back(r.get());
    for (TRoad* road : roads) {
        SCOPED_TRACE(road->Name());
        Recalculate(*road);
        EXPECT_TRUE(road->Calculated);
        EXPECT_EQ(OutlineFaults(), 0);
        for (const TRoadMessage& m : road->RoadMsg)
            EXPECT_EQ(m.Text.find("[Λάθος]"), std::string::npos) << m.Text;
    }
}

// A corner without a curve where the axis turns by 178.85 degrees: the
// outer corner points of the pavement (3.5 m) and the shoulder (4.5 m) lie
// on the bisector 3.5 / sin(0.573 deg) = 350 m and 450 m from the vertex.
TEST_F(RoadOutlineWindow, AnOutlineRunningOffTheRoadIsReportedAndNotSaved)
{
    OpenSample();
    const std::vector<std::pair<double, double>> axis{{478000, 4205400}, {479000, 4205400}, {478000, 4205420}};
    TRoad& road = *PlanModel().NewRoad(true);
    road.AutoDiaPlace = false;
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1;
    o.LeaLeft = o.LeaRight = 0;
    o.OriogrFollowAxes = o.NisidesFollowAxes = false;
    for (auto [x, y] : axis) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    // The corner: a classic group whose elements have no length.
    TRoadPI& corner = *road.iPI(1);
    corner.KorType = KorClassic;
    corner.DefaultElements();
    static_cast<TCycleElement*>(corner.Element(1))->R = 0;
    for (int k : {0, 2}) {
        auto* t = static_cast<TKlothElement*>(corner.Element(k));
        t->R = t->A = t->L = t->e = 0;
    }
    const std::string name = road.Name();
    Recalculate(road);
    ASSERT_TRUE(road.Calculated);
    // Messages: a fault for the road at the corner's station 1+000.
    const std::string head = TranslateTextFmt("%s, Χ.Θ. %s: σημείο της γραμμής %s σε απόσταση %s m από τον άξονα",
                                              {name, "1+000", "@", "@"});
    const std::string start = head.substr(0, head.find('@'));
    int faults = 0;
    for (const std::string& t : PlanMessages())
        faults += t.find(start) != t.npos;
    // The pavement's and the shoulder's, each once.
    EXPECT_EQ(faults, 2) << start;
    EXPECT_EQ(OutlineFaults(), faults);

    // Save, and the file read back: no point of the road's lines is off
    // the road.
    ASSERT_TRUE(Form->SaveFile());
    TProject saved;
    ASSERT_TRUE(saved.LoadFromFile(Root / "Sample.qzw"));
    auto* plan = dynamic_cast<THoriz*>(saved.Horiz.get());
    ASSERT_NE(plan, nullptr);
    TRoad* back = nullptr;
    for (const auto& r : plan->RoadList)
        if (r->Name() == name)
            back = r.get();
    ASSERT_NE(back, nullptr);
    int points = 0;
    double far = 0;
    for (int i = 0; i < back->ParLinesCount(); ++i) {
        const TParLine& line = *back->ParLine(i);
        const int a = std::abs(line.ID);
        if (a != 51 && a != 101 && a != 245)
            continue;
        for (const auto& p : line.ParPoints) {
            ++points;
            far = std::max(far, std::isfinite(p->_X) && std::isfinite(p->_Y) ? FromPolyline(p->_X, p->_Y, axis)
                                                                                : HUGE_VAL);
        }
    }
    EXPECT_GT(points, 0);
    EXPECT_LE(far, 4.5 + TRoad::OutlineMargin);
}

// The Messages window after a road's calculation: Alignment > Recalculate
// Road on each of the sample's roads, and a vertex moved in the Road Vertex
// Table. The table's OK listed every message twice with the same time (the
// road's own list shown, then the plan's session listing it again).
TEST_F(RoadOutlineWindow, EachRoadCalculationMessageIsListedOnceInTheMessagesWindow)
{
    OpenSample();
    Form->Action("mi_Messages")->trigger();
    std::vector<TRoad*> roads;
    for (const auto& r : PlanModel().RoadList)
        roads.push_back(r.get());
    ASSERT_FALSE(roads.empty());
    const auto expectEachMessageOnce = [this](const TRoad& road) {
        auto* shown = qobject_cast<QTreeWidget*>(Form->MessagesForm()->VisibleOutputControl());
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        // Each line is a time of day ("hh:mm:ss ") and a text.
        std::map<std::string, int> texts;
        for (int i = 0; i < shown->topLevelItemCount(); ++i)
            ++texts[shown->topLevelItem(i)->text(0).toStdString().substr(9)];
        // As often as the road said it (a junction's note may come twice).
        std::map<std::string, int> said;
        for (const TRoadMessage& m : road.RoadMsg)
            ++said[m.Text];
        ASSERT_FALSE(said.empty());
        for (const auto& [text, n] : said)
            EXPECT_EQ(texts[text], n) << text;
    };
    for (TRoad* road : roads) {
        SCOPED_TRACE(road->Name());
        Recalculate(*road);
        expectEachMessageOnce(*road);
    }
    TRoad& road = *roads.front();
    ASSERT_GE(road.PICount(), 3);
    const TRoadPI& pi = *road.iPI(1);
    ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*Plan, road, 1, pi.X + 5, pi.Y - 5));
    ASSERT_TRUE(road.Calculated);
    expectEachMessageOnce(road);
}

}  // namespace

namespace {

using vialtro::testing::InTheVertexTable;
using TTableStep = vialtro::testing::TVertexTableStep;

// The radius of vertex Index typed (the grid's columns are the table's from
// its second), or its X.
TTableStep TypeRadius(int Index, double R)
{
    return [=](TfrmKoryfesList& t) { t.Grid->item(Index, 8)->setText(QString::number(R, 'f', 3)); };
}
TTableStep TypeX(int Index, double X)
{
    return [=](TfrmKoryfesList& t) { t.Grid->item(Index, 1)->setText(QString::number(X, 'f', 3)); };
}
TTableStep Press(const char* Button)
{
    return [=](TfrmKoryfesList& t) { t.findChild<QPushButton*>(Button)->click(); };
}
TTableStep Escape()
{
    return [](TfrmKoryfesList& t) { QTest::keyClick(&t, Qt::Key_Escape); };
}

}  // namespace

// A radius typed into the vertex table that makes the curves overlap, then
// Apply: the road was left uncalculated ("The road was not calculated"),
// and Cancel closed the table with the edit applied and the road still
// uncalculated. Cancel (and Esc) now give back what was there, block for
// block, and leave no step in the history; an Apply that calculated before
// the refused one stays, as Cancel after any good Apply does.
TEST_F(PlanEditDesign, CancelAfterARefusedCalculationInTheVertexTableGivesBackWhatWasThere)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TRoadSet* set = SetNamed(MainRoad);
    ASSERT_NE(set, nullptr);
    TRoad& road = *RoadOf(*set);
    ASSERT_TRUE(road.Calculated);
    const int vertex = Vertex(road, "Κ3");
    ASSERT_GT(vertex, 0);
    const double x3 = road.iPI(vertex)->X;
    const std::string refused = TranslateText("Ο δρόμος δεν υπολογίστηκε. Οι αιτίες είναι στα μηνύματα.");
    // What the good Apply left, as the table stays open after it.
    std::map<std::string, std::string> goodApply;
    const auto Kept = [&] {
        return TTableStep([&](TfrmKoryfesList&) { goodApply = SavedData(Project(), Root / "good.qzw"); });
    };
    const struct {
        const char* Name;
        std::vector<TTableStep> Steps;
        int Refusals;  // times the table says the road was not calculated
        bool KeepsAGoodApply;
    } rows[] = {
        {"ApplyThenCancel", {TypeRadius(vertex, 90000), Press("ApplyButton"), Press("CancelButton")}, 1, false},
        {"ApplyThenEsc", {TypeRadius(vertex, 90000), Press("ApplyButton"), Escape()}, 1, false},
        {"TwoRefusedAppliesThenCancel",
         {TypeRadius(vertex, 90000), Press("ApplyButton"), TypeRadius(vertex, 70000), Press("ApplyButton"),
          Press("CancelButton")},
         2, false},
        {"AGoodApplyThenARefusedOneThenCancel",
         {TypeX(vertex, x3 + 2), Press("ApplyButton"), Kept(), TypeRadius(vertex, 90000), Press("ApplyButton"),
          Press("CancelButton")},
         1, true},
    };
    const std::filesystem::path copy = Root / "copy.qzw";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::map<std::string, std::string> untouched = Untouched();
        const size_t steps = Project().OrizUndo->UndoCaptions().size();
        Messages.clear();
        bool uncalculatedSeen = false;
        std::vector<TTableStep> steps2 = row.Steps;
        // Before Cancel the refused edit is in the road, uncalculated.
        steps2.insert(steps2.end() - 1, [&](TfrmKoryfesList&) { uncalculatedSeen = !road.Calculated; });
        ASSERT_TRUE(InTheVertexTable(*Plan, road, steps2));
        int told = 0;
        for (const TMessageRequest& m : Messages)
            told += m.Text == refused ? 1 : 0;
        EXPECT_EQ(told, row.Refusals);
        EXPECT_TRUE(uncalculatedSeen) << "the radius was refused";
        EXPECT_TRUE(road.Calculated);
        if (row.KeepsAGoodApply) {
            // The good Apply's road, its radius as it was.
            EXPECT_EQ(road.iPI(vertex)->X, x3 + 2);
            ExpectBlocks(SavedData(Project(), copy), goodApply, "Cancel");
            const auto* arc = dynamic_cast<const TCycleElement*>(road.iPI(vertex)->Element(1));
            ASSERT_NE(arc, nullptr);
            EXPECT_LT(arc->R, 70000);
            EXPECT_EQ(Project().OrizUndo->UndoCaptions().size(), steps + 1) << "the good Apply is a step";
            EXPECT_TRUE(Project().OrizUndo->RedoCaptions().empty()) << "nothing given back to redo";
            Form->Action("mi_Undo")->trigger();
            Pump();
        } else {
            EXPECT_EQ(Project().OrizUndo->UndoCaptions().size(), steps) << "no step stays";
            EXPECT_TRUE(Project().OrizUndo->RedoCaptions().empty()) << "nothing given back to redo";
        }
        ExpectBlocks(SavedData(Project(), copy), untouched, "Cancel");
        EXPECT_EQ(road.iPI(vertex)->X, x3);
    }
}
