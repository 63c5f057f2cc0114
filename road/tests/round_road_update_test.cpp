// The update of a ring's edge lines and slopes from the sections: which
// roads are updated and in what order, the warnings for sections not taken
// over, the repair of the islands between neighbouring accesses line by
// line with their working arrays, the corner outlines an access hands
// to that repair, and one access's own update of its outer lines.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "junctions/island.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TRepair {
    const TIntersection* A;
    const TIntersection* Next;
    int ParId;
    size_t KappaBefore;
};

// An access that records each repair asked of it and leaves one working
// point per call.
class TRecordingAccess : public TIntersection {
public:
    TRecordingAccess(THoriz* plan, std::vector<TRepair>& log) : TIntersection(plan), Log(log) {}
    void FixTwoCrossIslands(TIntersection& otherInter, int myParId, const TRealPointArray&, const TRealPointArray&,
                            const TIslandArray&, const TIslandArray&, TRealPointArray& pKappaArray,
                            TRealPointArray& pDeltaArray, TRealPointArray& pCenterArray) override
    {
        Log.push_back({this, &otherInter, myParId, pKappaArray.size()});
        pKappaArray.push_back({0, 0});
        pDeltaArray.push_back({0, 0});
        pCenterArray.push_back({0, 0});
    }
    std::vector<TRepair>& Log;
};

class TMessages : public TRoadMessagePane {
public:
    void ClearOrizMessages() override {}
    void AddOrizMessage(const std::string& text, const TMsgEvent*, int kind) override
    {
        Lines.push_back(std::to_string(kind) + " " + text);
    }
    std::vector<std::string> Lines;
};

struct TRingPlan {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TRoadServices SavedServices = RoadServices();
    TIntersectionFactory SavedFactory = IntersectionFactory();
    TMessageBoxHandler OldHandler;
    std::unique_ptr<TProject> Project;
    std::vector<TRepair> Repairs;
    std::vector<int32_t> Updates;
    // Sections taken over, by road set id (all of 10 when not listed).
    std::map<int32_t, int32_t> Taken;
    TMessages Pane;
    std::vector<std::string> Boxes;
    TRoad* Ring = nullptr;

    TRingPlan()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        IntersectionFactory() = [this](THoriz* plan) { return std::make_unique<TRecordingAccess>(plan, Repairs); };
        RoadServices().PlanFromSections = [this](TProject&, int32_t id, int32_t options, int32_t& updated,
                                                 int32_t& total) {
            EXPECT_EQ(options, 256);
            Updates.push_back(id);
            total = 10;
            updated = Taken.count(id) ? Taken[id] : 10;
            return true;
        };
        RoadServices().MessagePane = [this](const TRoad&) -> TRoadMessagePane* { return &Pane; };
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return 1;
        });
        Project = std::make_unique<TProject>();
        Ring = Plan().NewRoad(true);
        for (int k = 0; k <= 8; ++k) {
            const double a = k * std::numbers::pi / 4;
            TRoadPI* pi = Ring->NewPI();
            pi->X = 1000 + 40 * std::cos(a);
            pi->Y = 1000 + 40 * std::sin(a);
        }
        Ring->Calculate();
    }
    ~TRingPlan()
    {
        SetMessageBoxHandler(OldHandler);
        Project.reset();
        IntersectionFactory() = SavedFactory;
        RoadServices() = SavedServices;
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TRoad& Road(double angle, bool calculate = true)
    {
        TRoad& r = *Plan().NewRoad(true);
        for (const double d : {45.0, 300.0}) {
            TRoadPI* pi = r.NewPI();
            pi->X = 1000 + d * std::cos(angle);
            pi->Y = 1000 + d * std::sin(angle);
        }
        if (calculate)
            r.Calculate();
        return r;
    }
    TIntersection& Access(double station, TRoad& sec, int32_t in = -1, int32_t out = -1)
    {
        TIntersection& x = *Plan().NewInterSection(true);
        x.ConnectedRoad = true;
        x.MainRoadId = Ring->RoadSetID;
        x.SecondaryRoadId = sec.RoadSetID;
        x.MainXth = station;
        x.InRoadId = in;
        x.OutRoadId = out;
        return x;
    }
};

}  // namespace

TEST(RoundRoadUpdate, RingWithoutAccessesUpdatesItselfTwiceAndRepairsNoIslands)
{
    TRingPlan p;
    p.Plan().UpdateRoundPrani(*p.Ring);
    EXPECT_EQ(p.Updates, (std::vector<int32_t>{p.Ring->RoadSetID, p.Ring->RoadSetID}));
    EXPECT_TRUE(p.Repairs.empty());
    EXPECT_TRUE(p.Boxes.empty());
    ASSERT_EQ(p.Pane.Lines.size(), 1u);
    EXPECT_EQ(p.Pane.Lines[0], "1 " + TranslateText("Ενημέρωση οριογραμμών και πρανών."));
}

TEST(RoundRoadUpdate, AccessRoadsAreUpdatedInStationOrderAndMissedSectionsAreReported)
{
    TRingPlan p;
    TRoad& a = p.Road(0);
    TRoad& b = p.Road(2);
    TRoad& help = p.Road(2.5);
    TRoad& uncalculated = p.Road(4, false);
    // Listed out of station order; the update takes them by station.
    p.Access(120, b, help.RoadSetID, -1);
    p.Access(10, a);
    p.Access(200, uncalculated);
    p.Taken[b.RoadSetID] = 7;
    p.Plan().UpdateRoundPrani(*p.Ring);
    const int32_t ring = p.Ring->RoadSetID;
    EXPECT_EQ(p.Updates, (std::vector<int32_t>{ring, a.RoadSetID, b.RoadSetID, help.RoadSetID, ring}));
    ASSERT_EQ(p.Pane.Lines.size(), 2u);
    EXPECT_EQ(p.Pane.Lines[1], "3 " + TranslateText("Προειδοποίηση") + " - " + b.Name() + ": " +
                                   TranslateTextFmt("Έγινε ενημέρωση %s από τις %s διατομές του Δρόμου από Διατομές.",
                                                    {std::string("7"), std::string("10")}));
    ASSERT_EQ(p.Boxes.size(), 1u);
    EXPECT_EQ(p.Boxes[0], TranslateText("Ενημέρωση οριογραμμών και πρανών: Βρέθηκαν προβλήματα."));
}

TEST(RoundRoadUpdate, IslandsOfNeighbouringAccessesAreRepairedLineByLineWithTheirOwnArrays)
{
    TRingPlan p;
    TIntersection& x1 = p.Access(10, p.Road(0));
    TIntersection& x2 = p.Access(100, p.Road(2));
    TIntersection& x3 = p.Access(200, p.Road(4));
    p.Plan().UpdateRoundPrani(*p.Ring);
    ASSERT_EQ(p.Repairs.size(), 21u);
    const int lines[] = {52, 111, 102, 121, 142, 141, 143};
    // The working points left before each line's first repair: the lines
    // 102, 121 and 141 go on with what the line before them left; the others
    // start empty (142 after 52's three, in its own set, emptied too).
    const size_t before[] = {0, 0, 3, 6, 0, 9, 0};
    for (int l = 0; l < 7; ++l) {
        SCOPED_TRACE(lines[l]);
        const TIntersection* order[] = {&x1, &x2, &x3, &x1};
        for (int k = 0; k < 3; ++k) {
            const TRepair& r = p.Repairs[static_cast<size_t>(l * 3 + k)];
            EXPECT_EQ(r.ParId, lines[l]);
            EXPECT_EQ(r.A, order[k]);
            EXPECT_EQ(r.Next, order[k + 1]);
            EXPECT_EQ(r.KappaBefore, before[l] + static_cast<size_t>(k));
        }
    }
}

TEST(RoundRoadUpdate, RingWithOneAccessPairsItWithItself)
{
    TRingPlan p;
    TIntersection& x = p.Access(10, p.Road(0));
    p.Plan().UpdateRoundPrani(*p.Ring);
    ASSERT_EQ(p.Repairs.size(), 7u);
    for (const TRepair& r : p.Repairs) {
        EXPECT_EQ(r.A, &x);
        EXPECT_EQ(r.Next, &x);
    }
}

TEST(RoundRoadUpdate, RoadThatTookEverySectionGivesNoMessage)
{
    TRingPlan p;
    EXPECT_FALSE(p.Ring->ReportSectionUpdate(12, 12));
    EXPECT_TRUE(p.Pane.Lines.empty());
    EXPECT_TRUE(p.Ring->ReportSectionUpdate(0, 12));
    EXPECT_EQ(p.Pane.Lines.size(), 1u);
}

TEST(RoundRoadUpdate, MergedIslandsAreTheFirstAndLastCornerOutlineOfTheLine)
{
    TRingPlan p;
    TIntersection& x = p.Access(10, p.Road(0));
    const auto outline = [&x](uint8_t type, int parId, TRealPoint a, TRealPoint b) -> TIsland& {
        TIsland& i = x.NewIsland(type);
        i.ParId = parId;
        i.AddPoint(a);
        i.AddPoint(b);
        return i;
    };
    outline(14, 52, {0, 0}, {1, 0});                    // not a corner outline
    TIsland& first = outline(17, -52, {5, 0}, {6, 0});  // joins at its start
    outline(18, 52, {7, 0}, {8, 0});                    // replaced by the next
    TIsland& last = outline(19, 52, {9, 0}, {10, 0});   // joins at its end
    outline(18, 102, {11, 0}, {12, 0});                 // another line
    TRealPointArray points;
    TIslandArray islands;
    ASSERT_TRUE(x.GetMergedIslands(52, points, islands));
    ASSERT_EQ(islands.size(), 2u);
    EXPECT_EQ(islands[0], &first);
    EXPECT_EQ(islands[1], &last);
    EXPECT_NEAR(points[0].xi, 5, 1e-9);
    EXPECT_NEAR(points[1].xi, 9.999, 1e-9);
    EXPECT_FALSE(x.GetMergedIslands(245, points, islands));
    EXPECT_TRUE(points.empty());
}

TEST(AccessOuterLines, UpdateTakesItsOwnRoadsFromTheSectionsAndRejoinsEveryOtherAccessLineByLine)
{
    TRingPlan p;
    TRoad& a = p.Road(0);
    TRoad& b = p.Road(2);
    TRoad& in = p.Road(0.3);
    TIntersection& x1 = p.Access(10, a, in.RoadSetID, -1);
    TIntersection& x2 = p.Access(100, b);
    TIntersection& x3 = p.Access(200, p.Road(4));
    for (TIntersection* x : {&x1, &x2, &x3})
        x->PrecalcedPranh = true;
    const TRoadHooks saved = RoadHooks();
    std::vector<const TRoad*> resets;
    RoadHooks().ResetPranh = [&](TRoad& r) { resets.push_back(&r); };
    x1.UpdateRoundAboutPranh();
    RoadHooks() = saved;
    // Main, secondary, entry; no exit road.
    EXPECT_EQ(p.Updates, (std::vector<int32_t>{p.Ring->RoadSetID, a.RoadSetID, in.RoadSetID}));
    // Each line joined with both other accesses, in the order 52, 111, 102,
    // 121, 142, 141, 143: the lines 102, 121 and 141 go on with the records
    // the slope start (111) left, 142 and 143 start afresh.
    ASSERT_EQ(p.Repairs.size(), 14u);
    const int lines[] = {52, 111, 102, 121, 142, 141, 143};
    const size_t before[] = {0, 0, 2, 4, 0, 6, 0};
    for (int l = 0; l < 7; ++l) {
        SCOPED_TRACE(lines[l]);
        for (int k = 0; k < 2; ++k) {
            const TRepair& r = p.Repairs[static_cast<size_t>(l * 2 + k)];
            EXPECT_EQ(r.ParId, lines[l]);
            EXPECT_EQ(r.A, &x1);
            EXPECT_EQ(r.Next, k == 0 ? &x2 : &x3);
            EXPECT_EQ(r.KappaBefore, before[l] + static_cast<size_t>(k));
        }
    }
    // The outlines changed: the ticks of every access are drawn anew.
    for (TIntersection* x : {&x1, &x2, &x3})
        EXPECT_FALSE(x->PrecalcedPranh);
    EXPECT_EQ(resets, (std::vector<const TRoad*>{p.Ring}));
}

TEST(AccessOuterLines, AnAccessWithoutRoadsUpdatesNothingAndJoinsNothing)
{
    TRingPlan p;
    TIntersection& x = *p.Plan().NewInterSection(true);
    x.ConnectedRoad = true;
    x.UpdateRoundAboutPranh();
    EXPECT_TRUE(p.Updates.empty());
    EXPECT_TRUE(p.Repairs.empty());
}
