// The exchange of heights between the profiles of an intersection's roads:
// the mandatory points at the crossing, an access's first branch grade
// line or the check of the one it has, the helper roads' guide lines, the
// messages and the one undo block per profile.
#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/lse_project_model.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/mhko_line.h"
#include "profile/model/section.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "updates/intersection_profiles.h"
#include "updates/tests/access_profile_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

using F = TConnectedQuarterRec;

// A main road "A" along x at grade 100 with cross falls of -3 % on the left
// and -2 % on the right; a secondary road "B" leaving it at 300 northwards,
// its grade rising 2 %, an access with quarters 1 and 3 (the main road's
// left); its entry helper road 5 m west of it. Each road has a profile with
// stations every 10 m and a ground line at 99; the message boxes and the
// work window's messages are recorded.
struct IntersectionProfiles : ::testing::Test {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TRoadServices SavedServices = RoadServices();
    TMessageBoxHandler SavedBoxes;
    std::unique_ptr<TProject> Project;
    TRoad* Main = nullptr;
    TRoad* Sec = nullptr;
    TRoad* Helper = nullptr;
    TIntersection* X = nullptr;
    std::vector<std::string> Boxes, Questions, Messages;
    int Answer = mrYes;

    void SetUp() override
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        SavedBoxes = SetMessageBoxHandler([this](const TMessageRequest& r) {
            if (r.Kind == TMsgKind::Confirmation) {
                Questions.push_back(r.Text);
                return Answer;
            }
            Boxes.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
        // Without an update hub another test left, which would follow the
        // roads calculated here.
        RoadServices().UpdateHub = nullptr;
        RoadServices().ActiveFormMessage = [this](TProject&, const std::string& text) { Messages.push_back(text); };
        Project = std::make_unique<TProject>();
        Build(200);
    }
    void TearDown() override
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
        RoadServices() = SavedServices;
        SetMessageBoxHandler(SavedBoxes);
    }
    void Build(double secLength)
    {
        Main = Road("A", {{0, 0}, {600, 0}});
        Sec = Road("B", {{300, 0}, {300, secLength}});
        Helper = Road("B_ob", {{295, 0}, {295, 60}});
        X = test_access::PlaceAccess(*Project, Main, Sec, Helper);
        X->Name = "P1";
        test_access::Diagram(Sec, -4, -2, -2);
        test_access::Diagram(Sec, 4, -2, -2);
        for (double s : {0.0, 5.0, 10.0, 15.0, 20.0, 30.0, 40.0}) {
            TDiaPlace* d = Helper->AddDiaPlace(s);
            ASSERT_NE(d, nullptr);
            d->OdoEpiklLeft = 2.5;
            d->OdoEpiklRight = 2;
            if (s >= 20) {
                d->MainRoadId = Sec->RoadSetID;
                d->KPosofMain = s;
                d->DistFromMain = -5;
            }
        }
        for (TRoad* road : {Main, Sec, Helper})
            NewProfile(road);
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TRoad* Road(const std::string& name, std::initializer_list<std::pair<double, double>> points)
    {
        TRoad* road = test_access::Road(*Project, points, 3.5);
        road->GetRoadSet()->Name = name;
        return road;
    }
    // The road's profile: stations every 10 m (the helper road's at its
    // stations) and a ground line at 99.
    TLse* NewProfile(TRoad* road)
    {
        auto model = std::make_unique<TLseProjectModel>(Project.get());
        model->SetRoadSetId(road->RoadSetID);
        TLse* lse = model.get();
        Project->LseList.push_back(std::move(model));
        std::vector<double> at;
        if (road == Helper)
            for (const auto& d : road->DiaPlaceList)
                at.push_back(d->KiloPos);
        else
            for (double s = 0; s <= road->EndXth() + 1e-9; s += 10)
                at.push_back(s);
        for (double s : at)
            lse->NewSection(-1)->x = s;
        TMhkoLine* ground = lse->NewMLine();
        for (size_t i = 0; i < at.size(); ++i)
            ground->Addpoint(-1, 99, true);
        return lse;
    }
    TLse* Profile(TRoad* road) const { return dynamic_cast<TLse*>(Project->LseByRoadSetId(road->RoadSetID)); }
    void DropProfile(TRoad* road)
    {
        auto& list = Project->LseList;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->RoadSetId() == road->RoadSetID) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    static TPolyLine* Grade(TLse* lse, const std::string& name, double y0, double x1, double y1)
    {
        TPolyLine* line = lse->NewPLine();
        line->KoryfesProps.Name = name;
        line->Addpoint(-1, 0, y0);
        line->Addpoint(-1, x1, y1);
        line->CalcAllPIs();
        return line;
    }
    static const TMandatoryPoint* Point(const TLse* lse, const std::string& caption)
    {
        for (int64_t i = 0; i < lse->MandatoryPoints.Count(); ++i)
            if (lse->MandatoryPoints[i]->fCaption == caption)
                return lse->MandatoryPoints[i];
        return nullptr;
    }
    // The names of the reference copies after a proposed first grade line.
    static std::vector<std::string> Proposed() { return {"Πολυγωνική", "Άξονας_Round", "Άξονας_Leg"}; }
    static std::vector<std::string> Names(const TLse* lse)
    {
        std::vector<std::string> names;
        for (int64_t i = 0; i < lse->PLines.Count(); ++i)
            names.push_back(lse->PLines[i]->KoryfesProps.Name);
        return names;
    }
};

}  // namespace

TEST_F(IntersectionProfiles, NeitherRoadWithAProfileGivesOnlyTheErrorBox)
{
    DropProfile(Main);
    DropProfile(Sec);
    const size_t mainMessages = Main->RoadMsg.size(), secMessages = Sec->RoadMsg.size();
    SyncProfiles(*X, -1);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Δεν έχει γίνει ενημέρωση Μηκοτομής και στους 2 δρόμους."});
    EXPECT_EQ(Main->RoadMsg.size(), mainMessages);
    EXPECT_EQ(Sec->RoadMsg.size(), secMessages);
    EXPECT_EQ(Profile(Helper)->MandatoryPoints.Count(), 0);
}

TEST_F(IntersectionProfiles, CrossingPutsTheAxisAndEdgePointsOnBothProfilesAndCountsThemInTheBox)
{
    X->ConnectedRoad = false;
    SyncProfiles(*X, -1);
    const TMandatoryPoint* axisOnSec = Point(Profile(Sec), "Άξονας Δρόμου \"A\"");
    const TMandatoryPoint* axisOnMain = Point(Profile(Main), "Άξονας Δρόμου \"B\"");
    const TMandatoryPoint* left = Point(Profile(Sec), "Αριστερό οδόστρωμα Δρόμου \"A\"");
    ASSERT_TRUE(axisOnSec && axisOnMain && left);
    EXPECT_NEAR(axisOnSec->fX, 0, 1e-6);
    EXPECT_NEAR(axisOnSec->fY, 100, 1e-9);
    EXPECT_NEAR(axisOnMain->fX, 300, 1e-6);
    EXPECT_NEAR(axisOnMain->fY, 100, 1e-9);
    // The main road's left edge at its cross fall.
    EXPECT_NEAR(left->fX, 3.5, 1e-6);
    EXPECT_NEAR(left->fY, 100 - 3.5 * 0.03, 1e-9);
    // The right edge lies before the secondary road's start.
    EXPECT_EQ(Point(Profile(Sec), "Δεξί οδόστρωμα Δρόμου \"A\""), nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Τοποθετήθηκαν 2 υποχρεωτικά σημεία στον δρόμο \"B\" και 1 στο δρόμο \"A\"");
    // A second exchange renews the points.
    SyncProfiles(*X, -1);
    EXPECT_EQ(Profile(Sec)->MandatoryPoints.Count(), 2);
}

TEST_F(IntersectionProfiles, NewBranchGradeLineHasItsMiddleVertexAtTenTimesTheEdgeDistanceOrAtHalfAShortBranch)
{
    for (const double length : {200.0, 60.0}) {
        SCOPED_TRACE(length);
        Project = std::make_unique<TProject>();
        Boxes.clear();
        Build(length);
        SyncProfiles(*X, -1);
        TLse* L = Profile(Sec);
        ASSERT_EQ(L->PLines.Count(), 1);
        const TPolyLine* P = L->PLines[0];
        ASSERT_EQ(P->PIList.Count(), 3);
        const double dy = -3.5 * 0.03, AS = std::hypot(3.5, dy);
        const double d = std::min(10 * AS, length / 2);
        EXPECT_NEAR(P->PIList[0]->x, 0, 1e-6);
        EXPECT_NEAR(P->PIList[0]->y, 100, 1e-9);
        EXPECT_NEAR(P->PIList[1]->x, d * 3.5 / AS, 1e-6);
        EXPECT_NEAR(P->PIList[1]->y, 100 + d * dy / AS, 1e-6);
        EXPECT_EQ(P->PIList[1]->Radius(), 300);
        EXPECT_NEAR(P->PIList[2]->x, length, 1e-6);
        EXPECT_NEAR(P->PIList[2]->y, P->PIList[1]->y, 1e-9);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "Τοποθετήθηκαν 2 υποχρεωτικά σημεία στον δρόμο \"B\" και 1 στο δρόμο \"A\"\r"
                            "Δημιουργήθηκε η ερυθρά του κλάδου. Αφού ελεγχθεί, να ξαναγίνει ανταλλαγή στοιχείων "
                            "μηκοτομών για να δημιουργηθούν οι ερυθρές στους βοηθητικούς άξονες");
        // The helper roads wait for the branch's grade line to be checked.
        EXPECT_EQ(Profile(Helper)->PLines.Count(), 0);
    }
}

TEST_F(IntersectionProfiles, ExistingBranchGradeLineIsKeptAndAGapOverATenthIsReportedWithTheHelperRoadsLeftAlone)
{
    TPolyLine* mine = Grade(Profile(Sec), "Mine", 100.5, 200, 104);
    SyncProfiles(*X, -1);
    ASSERT_EQ(Profile(Sec)->PLines.Count(), 1);
    EXPECT_EQ(Profile(Sec)->PLines[0], mine);
    EXPECT_EQ(mine->PIList[0]->y, 100.5);
    EXPECT_EQ(Messages, std::vector<std::string>{"Δρόμος \"B\": Η ερυθρά δεν τροποποιήθηκε"});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Τοποθετήθηκαν 2 υποχρεωτικά σημεία στον δρόμο \"B\" και 1 στο δρόμο \"A\"\r"
                        "H ερυθρά του κλάδου δεν είναι συμβατή με τον δακτύλιο. Αφού ελεγχθεί, να ξαναγίνει "
                        "ανταλλαγή στοιχείων μηκοτομών ");
    EXPECT_EQ(Profile(Helper)->PLines.Count(), 0);
    EXPECT_EQ(Profile(Helper)->MLines.Count(), 1);
    // Within a tenth the helper roads get their guide lines and reference
    // copies of both grade lines.
    mine->PIList[0]->SetY(100.05);
    mine->CalcAllPIs();
    Grade(Profile(Main), "Ring", 100, 600, 100);
    Boxes.clear();
    SyncProfiles(*X, -1);
    EXPECT_EQ(Names(Profile(Helper)), Proposed());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Τοποθετήθηκαν 2 υποχρεωτικά σημεία στον δρόμο \"B\" και 1 στο δρόμο \"A\"\r"
                        "Δημιουργήθηκε ερυθρά στον βοηθητικό άξονα.");
}

TEST_F(IntersectionProfiles, FromAHelperProfileOnlyItIsRefreshedInGreyAndTheUsersGradeLinesGoOnlyWhenTheUserAgrees)
{
    Grade(Profile(Sec), "Leg", 100, 200, 104);
    Grade(Profile(Main), "Ring", 100, 600, 100);
    TLse* H = Profile(Helper);
    TPolyLine* drawn = Grade(H, "Drawn", 100, 40, 100.8);
    Answer = mrNo;
    SyncProfiles(*X, Helper->RoadSetID);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], "Να διαγραφούν οι ερυθρές του βοηθητικού άξονα;");
    // No: the user's line stays, the guide lines come beside it.
    EXPECT_EQ(H->PLines[0], drawn);
    EXPECT_EQ(Names(H), (std::vector<std::string>{"Drawn", "Άξονας_Round", "Άξονας_Leg"}));
    for (int64_t i = 1; i < H->PLines.Count(); ++i) {
        EXPECT_EQ(H->PLines[i]->KoryfesProps.Color, (168 << 16) | (168 << 8) | 168);
        EXPECT_EQ(H->PLines[i]->CurveProps.Color, 11053224);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Ενημερώθηκαν οι γραμμές-οδηγοί.");
    // Yes: the user's line goes and a first one is proposed in its place.
    Answer = mrYes;
    Boxes.clear();
    SyncProfiles(*X, Helper->RoadSetID);
    ASSERT_EQ(H->PLines.Count(), 3);
    EXPECT_NE(H->PLines[0], drawn);
    EXPECT_EQ(Names(H)[1], "Άξονας_Round");
    EXPECT_EQ(Names(H)[2], "Άξονας_Leg");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Ενημερώθηκαν οι γραμμές-οδηγοί.\rΤροποποιήθηκε η ερυθρά του βοηθητικού άξονα.");
    // Without a grade line of its own nothing is asked.
    Questions.clear();
    DropProfile(Helper);
    SyncProfiles(*X, Helper->RoadSetID);
    EXPECT_TRUE(Questions.empty());
}

TEST_F(IntersectionProfiles, WholeExchangeIsOneUndoBlockInEachProfileAndUndoPutsEverythingBack)
{
    Grade(Profile(Sec), "Leg", 100, 200, 104);
    Grade(Profile(Main), "Ring", 100, 600, 100);
    TLse* H = Profile(Helper);
    Grade(H, "Drawn", 100, 40, 100.8);
    Answer = mrYes;
    const int blocks[] = {Profile(Main)->GetUndo()->BlockCount(), Profile(Sec)->GetUndo()->BlockCount(),
                          H->GetUndo()->BlockCount()};
    SyncProfiles(*X, Helper->RoadSetID);
    ASSERT_EQ(Names(H), Proposed());
    const int64_t helperGround = H->MLines.Count();
    EXPECT_EQ(Profile(Main)->GetUndo()->BlockCount(), blocks[0] + 1);
    EXPECT_EQ(Profile(Sec)->GetUndo()->BlockCount(), blocks[1] + 1);
    EXPECT_EQ(H->GetUndo()->BlockCount(), blocks[2] + 1);
    EXPECT_GT(helperGround, 1);
    ASSERT_TRUE(H->GetUndo()->UndoAction());
    EXPECT_EQ(Names(H), std::vector<std::string>{"Drawn"});
    EXPECT_EQ(H->MLines.Count(), 1);
    EXPECT_EQ(H->MandatoryPoints.Count(), 0);
    ASSERT_TRUE(Profile(Sec)->GetUndo()->UndoAction());
    EXPECT_EQ(Profile(Sec)->MandatoryPoints.Count(), 0);
    ASSERT_TRUE(Profile(Main)->GetUndo()->UndoAction());
    EXPECT_EQ(Profile(Main)->MandatoryPoints.Count(), 0);
}
