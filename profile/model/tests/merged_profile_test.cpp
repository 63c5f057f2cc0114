// The merged profile of a merge: the help road's stations and profile with
// the mandatory points of the branch and of the main road, and the update
// of the three profiles from the merged grade line.
#include "profile/model/merged_profile.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "profile/model/lse.h"
#include "profile/model/lse_project_model.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/poly_line.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

// The plan-to-profile update: a profile for a road set without one, the
// flags of each call kept.
class TFakeHub : public TRoadUpdateHub {
public:
    bool UpdateProfileFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                               std::vector<std::string>&) override
    {
        // Only the merged profile's own call (the road calculations ask
        // too).
        if (flags != 4100)
            return false;
        Flags.push_back(flags);
        Ids.push_back(roadSetId);
        // The help road's outer stations as the profile sees them.
        if (const auto* road = dynamic_cast<const TRoad*>(project->Horiz->RoadByRoadSetId(roadSetId));
            road && !road->DiaPlaceList.empty())
            Ends = {road->DiaPlaceList.front()->Name, road->DiaPlaceList.back()->Name};
        if (!project->LseByRoadSetId(roadSetId)) {
            auto lse = std::make_unique<TLseProjectModel>(project);
            lse->SetRoadSetId(roadSetId);
            project->LseList.push_back(std::move(lse));
        }
        return true;
    }
    bool UpdateSectionsFromPlan(TProject*, int32_t, int32_t, std::vector<std::string>&) override { return false; }
    std::vector<int32_t> Flags;
    std::vector<int32_t> Ids;
    std::pair<std::string, std::string> Ends;
};

// A main road from the junction at the origin westwards, a branch arriving
// at the junction from the north-east and one leaving it eastwards; each
// with stations and a profile.
struct TMergeProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TFakeHub Hub;
    TRoadUpdateHub* SavedHub = RoadServices().UpdateHub;
    TInterMergeHooks SavedHooks = InterMergeHooks();
    TMessageBoxHandler SavedBoxes;
    std::vector<std::string> Boxes;
    std::vector<std::pair<int32_t, int32_t>> Offered;
    int32_t Answer = -1;
    TRoad* Main = nullptr;
    TRoad* Arriving = nullptr;
    TRoad* Leaving = nullptr;
    TInterMerge* Merge = nullptr;

    // With MainEndsAtJunction the main road runs east into the junction.
    explicit TMergeProject(bool MainEndsAtJunction = false)
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        RoadServices().UpdateHub = &Hub;
        InterMergeHooks().AskRampRoad = [this](TInterMerge&, int32_t a, int32_t b) {
            Offered.emplace_back(a, b);
            return Answer;
        };
        SavedBoxes = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return 1;
        });
        THoriz& plan = Plan();
        Main = MainEndsAtJunction ? Road({{-500, 0}, {0, 0}}) : Road({{0, 0}, {-500, 0}});
        Arriving = Road({{600, 150}, {250, 20}, {0, 0}});
        Leaving = Road({{0, 0}, {250, 0}, {500, -150}});
        Merge = plan.NewInterMerge();
        Merge->MainRoadId = Main->RoadSetID;
        Merge->Road1Id = Arriving->RoadSetID;
        Merge->Road2Id = Leaving->RoadSetID;
        Merge->HandleX = Merge->HandleY = 0;
        for (TRoad* r : {Main, Arriving, Leaving}) {
            auto lse = std::make_unique<TLseProjectModel>(Project.get());
            lse->SetRoadSetId(r->RoadSetID);
            Project->LseList.push_back(std::move(lse));
        }
    }
    ~TMergeProject()
    {
        SetMessageBoxHandler(SavedBoxes);
        InterMergeHooks() = SavedHooks;
        RoadServices().UpdateHub = SavedHub;
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TRoad* Road(std::initializer_list<std::pair<double, double>> points)
    {
        TRoad* road = Plan().NewRoad(true);
        for (auto [x, y] : points) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        // A branch's middle vertex carries its curve.
        if (road->PICount() == 3) {
            TRoadPI& V = *road->iPI(1);
            V.KorType = KorClassic;
            V.DefaultElements();
            dynamic_cast<TCycleElement*>(V.Element(1))->R = 300;
            dynamic_cast<TKlothElement*>(V.Element(0))->A = 120;
            dynamic_cast<TKlothElement*>(V.Element(2))->A = 90;
        }
        road->Calculate();
        road->Piknosi(0, road->EndXth());
        return road;
    }
    TLse* Lse(const TRoad* road) const { return Lse(road->RoadSetID); }
    TLse* Lse(int32_t id) const { return dynamic_cast<TLse*>(Project->LseByRoadSetId(id)); }
    static void Point(TLse& lse, const char* caption, double x, double y)
    {
        TMandatoryPoint* p = lse.NewMandatoryPoint();
        p->fCaption = caption;
        p->fX = x;
        p->fY = y;
    }
    static std::vector<std::pair<std::string, double>> Points(const TLse& lse)
    {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& p : lse.MandatoryPoints)
            out.emplace_back(p->fCaption, p->fX);
        return out;
    }
};

void ExpectPoints(const std::vector<std::pair<std::string, double>>& got,
                  const std::vector<std::pair<std::string, double>>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
}

}  // namespace

TEST(MergedProfile, MissingStationsOrProfileOfTheMainRoadStopBeforeTheQuestion)
{
    {
        TMergeProject t;
        t.Main->DiaPlaceList.clear();
        InterMergeHooks().CreateMergedProfile = nullptr;
        t.Merge->CreateMergedProfile();  // without the step registered nothing happens
        EXPECT_TRUE(t.Boxes.empty());
        RegisterMergedProfile();
        t.Merge->CreateMergedProfile();
        EXPECT_EQ(t.Boxes, std::vector<std::string>{TranslateTextFmt("Δεν έχει γίνει πύκνωση στον δρόμο %s.",
                                                                     {t.Main->Name()})});
        EXPECT_TRUE(t.Offered.empty());
    }
    {
        TMergeProject t;
        RegisterMergedProfile();
        auto& list = t.Project->LseList;
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->RoadSetId() == t.Main->RoadSetID) {
                list.erase(it);
                break;
            }
        t.Merge->CreateMergedProfile();
        EXPECT_EQ(t.Boxes, std::vector<std::string>{TranslateTextFmt("Δεν βρέθηκε η Μηκοτομή του δρόμου %s.",
                                                                     {t.Main->Name()})});
        EXPECT_TRUE(t.Offered.empty());
    }
    {
        // A cancel in the question ends it without a message.
        TMergeProject t;
        RegisterMergedProfile();
        t.Merge->CreateMergedProfile();
        ASSERT_EQ(t.Offered.size(), 1u);
        EXPECT_TRUE(t.Boxes.empty());
        EXPECT_EQ(t.Merge->HelpRoadId, -1);
    }
}

// The junction at the main road's start, the chosen branch ending there:
// the help road is the branch, then the main road from S on.
TEST(MergedProfile, TheHelpProfileTakesTheBranchPointsAsTheyAreAndTheMainRoadsFromTheJunction)
{
    TMergeProject t;
    RegisterMergedProfile();
    t.Answer = t.Arriving->RoadSetID;
    TMergeProject::Point(*t.Lse(t.Arriving), "a", 10, 101);
    TMergeProject::Point(*t.Lse(t.Arriving), "b", 100, 102);
    TMergeProject::Point(*t.Lse(t.Main), "m", 50, 103);
    const int roads = t.Plan().Count();
    t.Merge->CreateMergedProfile();
    for (const auto& b : t.Boxes)
        ADD_FAILURE() << b;
    ASSERT_GE(t.Merge->HelpRoadId, 0);
    EXPECT_TRUE(t.Merge->MainRoadSign);
    const double S = t.Arriving->EndXth();
    EXPECT_DOUBLE_EQ(t.Merge->SplitXth(), S);
    EXPECT_EQ(t.Hub.Ids, std::vector<int32_t>{t.Merge->HelpRoadId});
    // The help road begins with the branch (single) and ends on the main
    // road (double).
    EXPECT_EQ(t.Hub.Ends.first, TranslateText("ΑΜΟΝ#Junction station name - Start of Single#"));
    EXPECT_EQ(t.Hub.Ends.second, TranslateText("ΤΔΙΠ#Junction station name - End of Double#"));
    TLse* help = t.Lse(t.Merge->HelpRoadId);
    ASSERT_NE(help, nullptr);
    ExpectPoints(TMergeProject::Points(*help), {{"a", 10}, {"b", 100}, {"m", 50 + S}});
    // The help plan road is gone; its road set and profile stay.
    EXPECT_EQ(t.Plan().Count(), roads);
    EXPECT_EQ(t.Plan().RoadByRoadSetID(t.Merge->HelpRoadId), nullptr);
    EXPECT_NE(t.Project->Manager->RoadSetById(t.Merge->HelpRoadId), nullptr);

    // A second run reuses the road set and replaces the points.
    const int32_t id = t.Merge->HelpRoadId;
    TPolyLine* grade = help->NewPLine();
    grade->Addpoint(-1, 0, 100);
    grade->Addpoint(-1, 200, 100);
    t.Merge->CreateMergedProfile();
    EXPECT_EQ(t.Merge->HelpRoadId, id);
    EXPECT_EQ(t.Lse(id), help);
    ExpectPoints(TMergeProject::Points(*help), {{"a", 10}, {"b", 100}, {"m", 50 + S}});
    EXPECT_EQ(help->Tex(), nullptr);
}

// The same junction with the branch leaving it: its points are turned
// round from the branch's end.
TEST(MergedProfile, ABranchRunningAgainstTheHelpRoadHasItsPointsTurnedRound)
{
    TMergeProject t;
    RegisterMergedProfile();
    t.Answer = t.Leaving->RoadSetID;
    TMergeProject::Point(*t.Lse(t.Leaving), "a", 10, 101);
    TMergeProject::Point(*t.Lse(t.Leaving), "b", 100, 102);
    t.Merge->CreateMergedProfile();
    EXPECT_TRUE(t.Boxes.empty());
    const double E = t.Leaving->EndXth();
    TLse* help = t.Lse(t.Merge->HelpRoadId);
    ASSERT_NE(help, nullptr);
    ExpectPoints(TMergeProject::Points(*help), {{"b", E - 100}, {"a", E - 10}});
}

TEST(MergedProfile, UpdateNeedsAMergedProfileFirst)
{
    TMergeProject t;
    RegisterMergedProfile();
    t.Merge->UpdateSecondaryLses();
    EXPECT_EQ(t.Boxes, std::vector<std::string>{TranslateText("Πρέπει να προηγηθεί δημιουργία ενιαίας μηκοτομής.")});
}

// A merged grade line vertex at help station 30 lands on the branch at 30
// and on the main road at 30 - S; each run adds its split points, and one
// undo in a profile's own history brings its grade line back.
TEST(MergedProfile, TheMergedGradeLineGoesBackToTheBranchAndTheMainRoadWithSplitPointsEachRun)
{
    TMergeProject t;
    RegisterMergedProfile();
    t.Answer = t.Arriving->RoadSetID;
    t.Merge->CreateMergedProfile();
    TLse* help = t.Lse(t.Merge->HelpRoadId);
    ASSERT_NE(help, nullptr);
    const double S = t.Merge->SplitXth();
    TPolyLine* H = help->NewPLine();
    H->Addpoint(-1, 0, 100);
    H->Addpoint(-1, 30, 101);
    H->Addpoint(-1, S + 200, 110);
    H->CalcAllPIs();
    ASSERT_EQ(help->Tex(), H);
    // The user's own grade line on the branch.
    TLse& ramp = *t.Lse(t.Arriving);
    TPolyLine* own = ramp.NewPLine();
    own->Addpoint(-1, 0, 50);
    own->Addpoint(-1, 60, 55);
    own->CalcAllPIs();
    t.Boxes.clear();
    t.Merge->UpdateSecondaryLses();
    EXPECT_EQ(t.Boxes, std::vector<std::string>{TranslateText("Εγινε ενημέρωση των επιμέρους μηκοτομών.")});
    ASSERT_EQ(ramp.Tex(), own);
    ASSERT_EQ(own->PIList.Count(), 3);
    EXPECT_DOUBLE_EQ(own->PIList[1]->x, 30);
    EXPECT_DOUBLE_EQ(own->PIList[1]->y, 101);
    TLse& main = *t.Lse(t.Main);
    ASSERT_NE(main.Tex(), nullptr);
    ASSERT_EQ(main.Tex()->PIList.Count(), 3);
    EXPECT_DOUBLE_EQ(main.Tex()->PIList[1]->x, 30 - S);
    EXPECT_DOUBLE_EQ(main.Tex()->PIList[2]->x, 200);
    double Y = 0;
    ASSERT_NE(H->Curve.YatX(S, Y), -1);
    const std::string split = TranslateText("ΣΔ#Junction Mandatory Point Name - Split Point#");
    // The branch ends at the junction, the main road starts there, the other
    // branch starts there.
    ExpectPoints(TMergeProject::Points(ramp), {{split, t.Arriving->EndXth()}});
    ExpectPoints(TMergeProject::Points(main), {{split, 0}});
    ExpectPoints(TMergeProject::Points(*t.Lse(t.Leaving)), {{split, 0}});
    EXPECT_DOUBLE_EQ(ramp.MandatoryPoints[0]->fY, Y);
    t.Merge->UpdateSecondaryLses();
    EXPECT_EQ(ramp.MandatoryPoints.Count(), 2);
    EXPECT_EQ(main.MandatoryPoints.Count(), 2);
    EXPECT_EQ(t.Lse(t.Leaving)->MandatoryPoints.Count(), 2);

    // The user's grade line was emptied as a change the profile can undo.
    ASSERT_TRUE(ramp.GetUndo()->UndoAction());
    ASSERT_TRUE(ramp.GetUndo()->UndoAction());
    ASSERT_NE(ramp.Tex(), nullptr);
    ASSERT_EQ(ramp.Tex()->PIList.Count(), 2);
    EXPECT_DOUBLE_EQ(ramp.Tex()->PIList[1]->x, 60);
    EXPECT_EQ(ramp.MandatoryPoints.Count(), 0);
}

// The junction at the main road's end, the chosen branch leaving it: the
// help road is the main road, then the branch from S on.
TEST(MergedProfile, WithTheJunctionAtTheMainRoadsEndAHelpVertexAtSPlus20LandsOnTheBranchAt20)
{
    TMergeProject t(true);
    RegisterMergedProfile();
    t.Answer = t.Leaving->RoadSetID;
    TMergeProject::Point(*t.Lse(t.Leaving), "a", 10, 101);
    TMergeProject::Point(*t.Lse(t.Main), "m", 50, 103);
    t.Merge->CreateMergedProfile();
    for (const auto& b : t.Boxes)
        ADD_FAILURE() << b;
    EXPECT_FALSE(t.Merge->MainRoadSign);
    const double S = t.Main->EndXth();
    EXPECT_DOUBLE_EQ(t.Merge->SplitXth(), S);
    EXPECT_EQ(t.Hub.Ends.first, TranslateText("ΑΔΙΠ#Junction station name - Start of Double#"));
    EXPECT_EQ(t.Hub.Ends.second, TranslateText("ΤΜΟΝ#Junction station name - End of Single#"));
    TLse* help = t.Lse(t.Merge->HelpRoadId);
    ASSERT_NE(help, nullptr);
    ExpectPoints(TMergeProject::Points(*help), {{"a", 10 + S}, {"m", 50}});
    TPolyLine* H = help->NewPLine();
    H->Addpoint(-1, 0, 100);
    H->Addpoint(-1, S + 20, 101);
    H->Addpoint(-1, S + 200, 110);
    H->CalcAllPIs();
    t.Merge->UpdateSecondaryLses();
    const TPolyLine* branch = t.Lse(t.Leaving)->Tex();
    ASSERT_NE(branch, nullptr);
    ASSERT_EQ(branch->PIList.Count(), 3);
    EXPECT_NEAR(branch->PIList[1]->x, 20, 1e-9);
    const TPolyLine* main = t.Lse(t.Main)->Tex();
    ASSERT_NE(main, nullptr);
    EXPECT_NEAR(main->PIList[1]->x, S + 20, 1e-9);
    const std::string split = TranslateText("ΣΔ#Junction Mandatory Point Name - Split Point#");
    // The main road ends at the junction, the branch starts there, the other
    // branch ends there.
    EXPECT_NEAR(t.Lse(t.Main)->MandatoryPoints.Last()->fX, S, 1e-9);
    EXPECT_EQ(t.Lse(t.Main)->MandatoryPoints.Last()->fCaption, split);
    ExpectPoints(TMergeProject::Points(*t.Lse(t.Leaving)), {{"a", 10}, {split, 0}});
    ExpectPoints(TMergeProject::Points(*t.Lse(t.Arriving)), {{split, t.Arriving->EndXth()}});
}

TEST(MergedProfile, MissingProfilesAndGradeLinesAreToldByName)
{
    {
        // The chosen branch without a profile.
        TMergeProject t;
        RegisterMergedProfile();
        t.Answer = t.Arriving->RoadSetID;
        auto& list = t.Project->LseList;
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->RoadSetId() == t.Arriving->RoadSetID) {
                list.erase(it);
                break;
            }
        t.Merge->CreateMergedProfile();
        EXPECT_EQ(t.Boxes, std::vector<std::string>{TranslateTextFmt("Δεν βρέθηκε η Μηκοτομή του κλάδου %s.",
                                                                     {t.Arriving->Name()})});
        EXPECT_EQ(t.Merge->HelpRoadId, -1);
    }
    {
        // A merged profile without a grade line, then one whose other
        // branch lacks its profile.
        TMergeProject t;
        RegisterMergedProfile();
        t.Answer = t.Arriving->RoadSetID;
        t.Merge->CreateMergedProfile();
        const TRoadSet* set = t.Project->Manager->RoadSetById(t.Merge->HelpRoadId);
        ASSERT_NE(set, nullptr);
        t.Boxes.clear();
        t.Merge->UpdateSecondaryLses();
        EXPECT_EQ(t.Boxes, std::vector<std::string>{TranslateTextFmt("Δεν βρέθηκε η βοηθητική ερυθρά %s.", {set->Name})});
        TPolyLine* H = t.Lse(t.Merge->HelpRoadId)->NewPLine();
        H->Addpoint(-1, 0, 100);
        H->Addpoint(-1, 100, 100);
        H->CalcAllPIs();
        auto& list = t.Project->LseList;
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->RoadSetId() == t.Leaving->RoadSetID) {
                list.erase(it);
                break;
            }
        t.Boxes.clear();
        t.Merge->UpdateSecondaryLses();
        EXPECT_EQ(t.Boxes, std::vector<std::string>{TranslateTextFmt("Δεν βρέθηκε η Μηκοτομή του δρόμου %s.",
                                                                     {t.Leaving->Name()})});
        // Nothing was changed: the branch's profile has no grade line.
        EXPECT_EQ(t.Lse(t.Arriving)->Tex(), nullptr);
    }
}
