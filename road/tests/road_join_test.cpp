// Joining two roads that continue one another: the tolerance of the joint,
// the order of the pair, the junctions of the second road handed to the
// first with their stations shifted, and the undo block.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    std::vector<std::string> Boxes;
    TMessageBoxHandler OldHandler;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return 1;
        });
    }
    ~TPlanProject()
    {
        SetMessageBoxHandler(OldHandler);
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

TRoad& Straight(THoriz& plan, double x0, double y0, double x1, double y1)
{
    TRoad& road = *plan.NewRoad(true);
    for (auto [x, y] : {std::pair{x0, y0}, {(x0 + x1) / 2, (y0 + y1) / 2 + 20}, {x1, y1}}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road.Calculate();
    return road;
}

}  // namespace

TEST(RoadJoin, EndsWithinAThousandthJoinAndAThousandthApartAreRefused)
{
    for (const double gap : {0.0009, 0.001}) {
        SCOPED_TRACE(gap);
        TPlanProject pp;
        TRoad& a = Straight(pp.Plan(), 0, 0, 400, 0);
        TRoad& b = Straight(pp.Plan(), 400 + gap, gap, 800, 0);
        const std::vector<TCloneable*> sel = {&a, &b};
        EXPECT_EQ(pp.Plan().ConcatenateSelectedRoadsTest(sel), gap < 0.001);
        pp.Plan().ConcatenateSelectedRoads(sel);
        if (gap < 0.001) {
            EXPECT_TRUE(pp.Boxes.empty());
            ASSERT_EQ(pp.Plan().Count(), 1);
            EXPECT_EQ(pp.Plan().Road(0), &a);
            EXPECT_EQ(a.PICount(), 5);
            EXPECT_EQ(a.iPI(-1)->X, 800);
        } else {
            ASSERT_EQ(pp.Boxes.size(), 1u);
            EXPECT_EQ(pp.Boxes[0], TranslateText("Οι δρόμοι δεν είναι συνεχόμενοι και ομόρροποι."));
            EXPECT_EQ(pp.Plan().Count(), 2);
            EXPECT_EQ(a.PICount(), 3);
        }
    }
    // One road selected.
    TPlanProject pp;
    TRoad& a = Straight(pp.Plan(), 0, 0, 400, 0);
    pp.Plan().ConcatenateSelectedRoads({&a});
    ASSERT_EQ(pp.Boxes.size(), 1u);
    EXPECT_EQ(pp.Boxes[0], TranslateText("Πρέπει να επιλέξετε δύο δρόμους."));
}

TEST(RoadJoin, PairSelectedInReverseOrderAppendsTheFirstToTheSecond)
{
    TPlanProject pp;
    TRoad& first = Straight(pp.Plan(), 400, 0, 800, 0);
    TRoad& second = Straight(pp.Plan(), 0, 0, 400, 0);
    pp.Plan().ConcatenateSelectedRoads({&first, &second});
    ASSERT_EQ(pp.Plan().Count(), 1);
    EXPECT_EQ(pp.Plan().Road(0), &second);
    EXPECT_EQ(second.iPI(-1)->X, 800);
    // The road set of the road that went is gone as well.
    EXPECT_EQ(pp.Project->Manager->RoadSets.size(), 1u);
}

TEST(RoadJoin, JunctionsOfTheSecondRoadMoveToTheFirstWithShiftedStationsInOneUndoBlock)
{
    TPlanProject pp;
    TRoad& a = Straight(pp.Plan(), 0, 0, 400, 0);
    TRoad& b = Straight(pp.Plan(), 400, 0, 800, 0);
    TRoad& other = Straight(pp.Plan(), 600, -300, 600, 300);
    const double lengthA = a.iPI(-1)->KKiloPos;
    ASSERT_GT(lengthA, 400);
    // Where the other road leaves B: at B's middle vertex.
    const double crossingOnB = b.iPI(1)->KKiloPos;
    TInterchange* inter = pp.Plan().NewInterchange();
    inter->MainRoadId = b.RoadSetID;
    inter->DivergeRoadId = other.RoadSetID;
    inter->DivergeRec.Xth = 150;
    TIntersection* x = pp.Plan().NewInterSection(false);
    x->MainRoadId = b.RoadSetID;
    x->SecondaryRoadId = other.RoadSetID;
    x->MainXth = 200;
    TInterMerge* m = pp.Plan().NewInterMerge();
    m->MainRoadId = other.RoadSetID;
    m->Road1Id = b.RoadSetID;
    const int32_t aId = a.RoadSetID;
    const int blocks = pp.Project->GetUndo()->BlockCount();
    pp.Plan().ConcatenateSelectedRoads({&a, &b});
    ASSERT_EQ(pp.Plan().Count(), 2);
    EXPECT_EQ(inter->MainRoadId, aId);
    // The station goes over shifted by A's length; the interchange is then
    // calculated again and its start fitted to its roads on the joined one,
    // short of where the other road leaves it (about 19 m here).
    EXPECT_GT(inter->DivergeRec.Xth, lengthA);
    EXPECT_LT(inter->DivergeRec.Xth, crossingOnB + lengthA);
    EXPECT_NEAR(inter->DivergeRec.Xth, crossingOnB + lengthA, 25.0);
    EXPECT_EQ(x->MainRoadId, aId);
    // The intersection is calculated again after the join and finds its
    // crossing (x = 600) on the joined road: near the shifted station.
    EXPECT_NEAR(x->MainXth, 200 + lengthA, 2.0);
    EXPECT_EQ(m->Road1Id, aId);
    TUndo& undo = *pp.Project->GetUndo();
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    ASSERT_FALSE(undo.UndoCaptions().empty());
    EXPECT_EQ(undo.UndoCaptions().back(), TranslateText("Ένωση δρόμων"));
}

TEST(RoadJoin, UndoOfAJoinGivesBothRoadsBack)
{
    TPlanProject pp;
    TRoad& a = Straight(pp.Plan(), 0, 0, 400, 0);
    TRoad& b = Straight(pp.Plan(), 400, 0, 800, 0);
    const int32_t bId = b.RoadSetID;
    pp.Plan().ConcatenateSelectedRoads({&a, &b});
    ASSERT_EQ(pp.Plan().Count(), 1);
    pp.Project->GetUndo()->UndoAction();
    ASSERT_EQ(pp.Plan().Count(), 2);
    TRoad* back = pp.Plan().RoadByRoadSetID(bId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PICount(), 3);
    EXPECT_EQ(pp.Plan().RoadByRoadSetID(a.RoadSetID)->PICount(), 3);
}
