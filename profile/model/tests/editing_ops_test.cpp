// The profile's editing operations: stations with ground points, merging and
// mirroring PIs, the pavement-edge lines with their undo, mandatory points.
#include "profile/model/lse.h"

#include "core/message_box.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/road.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// The plan network of one road with its section stations.
class TOneRoadPlan : public TPlanNetworkModel {
public:
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    // Null for an id other than the road's current RoadSetID, so the pavement-edge test can take
    // the road out of reach by giving the profile an id 100 higher.
    TCloneable* RoadByRoadSetId(int32_t id) const override { return id == Road->RoadSetID ? Road.get() : nullptr; }
    std::vector<int32_t> RoadSetIds() const override { return {Road->RoadSetID}; }
    std::optional<TBuildInfo> RoadBuildInfo(int32_t) const override { return Road->BuildInfo; }
    bool DeletingRoad(TCloneable&, bool) override { return false; }
    std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t) const override { return {}; }
    std::unique_ptr<TRoad> Road = std::make_unique<TRoad>();
};

std::vector<double> Elevations(const TMhkoLine& line)
{
    std::vector<double> out;
    for (const auto& p : line.Points)
        out.push_back(p->y);
    return out;
}

std::vector<std::string> LineNames(const TLse& lse)
{
    std::vector<std::string> out;
    for (const auto& l : lse.MLines)
        out.push_back(l->Props.Name);
    return out;
}

// A profile of a project, stations at the given stations with one ground
// line of the given elevations.
struct TProfile {
    // Lse holds the address of Project, so Project is declared first: it is constructed before Lse
    // and destroyed after it.
    TProject Project;
    TLse Lse{&Project};
    // Index -1 appends, to the stations and to the line alike, so the two lists grow in step. ys
    // needs at least as many values as xs, since the loop runs over xs.
    TProfile(const std::vector<double>& xs, const std::vector<double>& ys)
    {
        TMhkoLine* line = Lse.NewMLine();
        for (size_t i = 0; i < xs.size(); ++i) {
            Lse.NewSection(-1)->x = xs[i];
            line->Addpoint(-1, ys[i], true);
        }
    }
};

}  // namespace

TEST(ProfileEditing, NewStationGetsItsGroundPointByInterpolationOrFromItsNeighbour)
{
    TProfile p({0, 10, 20, 30}, {100, 110, 130, 140});
    // NewSection makes the station alone; AddSectionPoint(2) then gives the line its point at the
    // same index. Station 15 lies midway between 10 and 20, so the point gets (110 + 130) / 2 =
    // 120.
    p.Lse.NewSection(2)->x = 15;
    p.Lse.AddSectionPoint(2);
    EXPECT_EQ(Elevations(*p.Lse.MLines[0]), (std::vector<double>{100, 110, 120, 130, 140}));
    p.Lse.NewSection(0)->x = -5;
    p.Lse.AddSectionPoint(0);
    EXPECT_EQ(p.Lse.MLines[0]->Points[0]->y, 100);
    p.Lse.NewSection(-1)->x = 40;
    // Two insertions have made six stations of the four, so the appended one has index 6. With no
    // station after it, it repeats the 140 before it, as the one at -5 took the 100 after it.
    p.Lse.AddSectionPoint(6);
    EXPECT_EQ(p.Lse.MLines[0]->Points[6]->y, 140);
}

TEST(ProfileEditing, StationWithGroundPointByChainage)
{
    TProfile p({0, 20, 40}, {90, 100, 120});
    TMhkoLine* other = p.Lse.MLines[0];
    TMhkoLine* line = p.Lse.NewMLine();
    for (double y : {1.0, 2.0, 3.0})
        line->Addpoint(-1, y, true);
    // The line passed in gets the given 7; the other line is interpolated at 25 between 20 and 40:
    // 100 + 20 * 5 / 20 = 105.
    TMhkoPoint* made = p.Lse.AddSecMhkoPoint(true, line, 25, 7);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(p.Lse.Sections.Count(), 4);
    EXPECT_EQ(p.Lse.Sections[2]->x, 25);
    EXPECT_EQ(line->Points[2], made);
    EXPECT_EQ(made->y, 7);
    EXPECT_DOUBLE_EQ(other->Points[2]->y, 105);
    // Within 0.0005 of a station: nothing.
    EXPECT_EQ(p.Lse.AddSecMhkoPoint(true, line, 20.0003, 1), nullptr);
    EXPECT_EQ(p.Lse.Sections.Count(), 4);
    // Beyond the last station: appended, the others repeat their last point.
    ASSERT_NE(p.Lse.AddSecMhkoPoint(true, line, 50, 9), nullptr);
    EXPECT_EQ(p.Lse.Sections.Last()->x, 50);
    EXPECT_EQ(other->Points.Last()->y, 120);
    // Before the first: the point of the station that follows.
    ASSERT_NE(p.Lse.AddSecMhkoPoint(true, line, -10, 9), nullptr);
    EXPECT_EQ(other->Points[0]->y, 90);
    // Removal by chainage takes the station and every line's point.
    p.Lse.RemoveSecMhkoPoint(25.0004);
    // Six stations stood at -10, 0, 20, 25, 40 and 50. 25.0004 matches the one at 25, and both
    // lines lose the point at its index, so the three counts stay equal.
    EXPECT_EQ(p.Lse.Sections.Count(), 5);
    EXPECT_EQ(other->Points.Count(), 5);
    EXPECT_EQ(line->Points.Count(), 5);
    p.Lse.RemoveSecMhkoPoint(99);  // no such station: nothing
    EXPECT_EQ(p.Lse.Sections.Count(), 5);
}

TEST(ProfileEditing, MergingTwoPIsMeetsTheOuterTangentsAndOneUndoRestores)
{
    TProfile p({0, 400}, {100, 100});
    TPolyLine* g = p.Lse.NewPLine();
    g->Addpoint(-1, 0, 100);
    g->Addpoint(-1, 100, 110);
    g->Addpoint(-1, 200, 112);
    g->Addpoint(-1, 300, 102);
    g->PIList[1]->_ArcRadius = 1000;
    g->PIList[2]->_ArcRadius = 3000;
    g->CalcAllPIs();
    // Out of reach: no change, no undo block.
    EXPECT_FALSE(p.Lse.MergePolyPoints(g, 0));
    // The index names the first of the two PIs to merge. Index 0 would take in the first PI and
    // index 2 the last, and either would leave one side without an outer tangent to extend.
    EXPECT_FALSE(p.Lse.MergePolyPoints(g, 2));
    EXPECT_FALSE(p.Lse.MergePolyPoints(nullptr, 1));
    EXPECT_EQ(g->PIList.Count(), 4);
    ASSERT_TRUE(p.Lse.MergePolyPoints(g, 1));
    ASSERT_EQ(g->PIList.Count(), 3);
    // Tangents y = 100 + x / 10 and y = 102 + (300 - x) / 10 meet at 160.
    EXPECT_NEAR(g->PIList[1]->x, 160, 1e-9);
    EXPECT_NEAR(g->PIList[1]->y, 116, 1e-9);
    // The merged curve has the mean of the two radii, (1000 + 3000) / 2.
    EXPECT_EQ(g->PIList[1]->Radius(), 2000);
    ASSERT_TRUE(p.Lse.GetUndo()->UndoAction());
    // Read again from the profile and not through g, so the check holds whether undo restores the
    // same object or puts another in its place.
    TPolyLine* back = p.Lse.PLines[0];
    ASSERT_EQ(back->PIList.Count(), 4);
    EXPECT_EQ(back->PIList[2]->x, 200);
    EXPECT_EQ(back->PIList[2]->Radius(), 3000);
}

TEST(ProfileEditing, MirroringAboutTheEndRunsTheLineBackwards)
{
    TProfile p({0, 300}, {100, 100});
    EXPECT_FALSE(p.Lse.InvertLines(300));  // no grade line
    TPolyLine* g = p.Lse.NewPLine();
    g->Addpoint(-1, 0, 100);
    g->Addpoint(-1, 100, 105);
    g->Addpoint(-1, 300, 101);
    g->PIList[1]->_ArcRadius = 1500;
    g->CalcAllPIs();
    // A PI at x goes to 300 - x and the order of the PIs turns round, so the stations still rise:
    // 0, 100, 300 give 0, 200, 300, and the elevations 100, 105, 101 are read from the back.
    ASSERT_TRUE(p.Lse.InvertLines(300));
    ASSERT_EQ(p.Lse.PLines.Count(), 1);
    ASSERT_EQ(g->PIList.Count(), 3);
    EXPECT_EQ(g->PIList[0]->x, 0);
    EXPECT_EQ(g->PIList[1]->x, 200);
    EXPECT_EQ(g->PIList[2]->x, 300);
    EXPECT_EQ(g->PIList[0]->y, 101);
    EXPECT_EQ(g->PIList[1]->y, 105);
    EXPECT_EQ(g->PIList[2]->y, 100);
    EXPECT_EQ(g->PIList[1]->Radius(), 1500);
    EXPECT_EQ(p.Lse.Tex(), g);
}

TEST(ProfileEditing, PavementEdgeLinesAreMadeAgainAndOneUndoBringsTheOldOnesBack)
{
    // The old update recorded only the grade line: its undo left the new
    // edge lines and lost the old ones.
    TProfile p({0, 50, 100}, {100, 101, 102});
    auto plan = std::make_unique<TOneRoadPlan>();
    TRoad& road = *plan->Road;
    TRoadSet* set = p.Project.Manager->AddRoadSet(-1);
    road.RoadSetID = set->Id;
    p.Lse.SetRoadSetId(set->Id);
    // Moving the pointer does not move the plan or its road, so the reference road stays valid for
    // the loop below.
    p.Project.Horiz = std::move(plan);
    // The third place is at 150, past the grade line's end at 100, although the profile's own
    // third station is at 100. This gives the invalid points checked below.
    for (double km : {0.0, 50.0, 150.0}) {
        auto place = std::make_unique<TDiaPlace>(&road);
        place->KiloPos = km;
        // An edge's height over the grade line is the first value times the second as a
        // percentage: 4 * -2.5 / 100 = -0.1 on the left, 3 * 2 / 100 = 0.06 on the right.
        place->OdoUserLeft = 4;
        place->OdoEpiklLeft = -2.5;
        place->OdoUserRight = 3;
        place->OdoEpiklRight = 2;
        road.DiaPlaceList.push_back(std::move(place));
    }
    TPolyLine* g = p.Lse.NewPLine();
    g->Addpoint(-1, 0, 100);
    g->Addpoint(-1, 100, 110);
    g->CalcAllPIs();
    // The old pair has another prefix than the new one and is still replaced: the count stays at
    // 3, the ground line and two edges.
    TMhkoLine* oldLeft = p.Lse.NewMLine();
    oldLeft->Props.Name = "Παλιό_Left";
    TMhkoLine* oldRight = p.Lse.NewMLine();
    oldRight->Props.Name = "Παλιό_Right";
    const std::vector<std::string> before = LineNames(p.Lse);

    p.Lse.UpdateOdostrLines(g);
    ASSERT_EQ(p.Lse.MLines.Count(), 3);
    const TMhkoLine& left = *p.Lse.MLines[1];
    const TMhkoLine& right = *p.Lse.MLines[2];
    EXPECT_EQ(left.Props.Name, "Οδόστρωμα_Left");
    EXPECT_EQ(right.Props.Name, "Οδόστρωμα_Right");
    EXPECT_EQ(left.Props.Color, 0x808080);
    ASSERT_EQ(left.Points.Count(), 3);
    EXPECT_NEAR(left.Points[1]->y, 105 - 0.1, 1e-9);
    EXPECT_NEAR(right.Points[1]->y, 105 + 0.06, 1e-9);
    // The station beyond the grade line: invalid points at -100.
    EXPECT_FALSE(left.Points[2]->Valid);
    EXPECT_EQ(left.Points[2]->y, -100);
    EXPECT_EQ(right.Points[2]->y, -100);

    ASSERT_TRUE(p.Lse.GetUndo()->UndoAction());
    EXPECT_EQ(LineNames(p.Lse), before);
    ASSERT_TRUE(p.Lse.GetUndo()->RedoAction());
    EXPECT_EQ(LineNames(p.Lse), (std::vector<std::string>{before[0], "Οδόστρωμα_Left", "Οδόστρωμα_Right"}));

    // Without the road in the plan: a warning, no change.
    std::vector<std::string> shown;
    // The handler refers to the local variable shown, so the previous handler is put back before
    // the test ends.
    auto previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 0;
    });
    p.Lse.SetRoadSetId(set->Id + 100);
    p.Lse.UpdateOdostrLines(g);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, std::vector<std::string>{"Δεν βρέθηκε ο τρέχων δρόμος στην οριζοντιογραφία"});
    EXPECT_EQ(p.Lse.MLines.Count(), 3);
}

TEST(ProfileEditing, MandatoryPointsByCaption)
{
    TProfile p({0, 100}, {1, 2});
    // Renewing deletes the points with the caption and adds one. The new point is renamed at once,
    // so the next round finds none to delete and three points build up.
    for (int i = 0; i < 3; ++i)
        p.Lse.ReNewMandatoryPoint("Α")->fCaption = "Β";
    for (int i = 0; i < 3; ++i)
        p.Lse.NewMandatoryPoint()->fCaption = "Α";
    EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 6);
    // Three of the six go and one comes: 6 - 3 + 1 = 4.
    p.Lse.ReNewMandatoryPoint("Α");
    int a = 0;
    for (const auto& m : p.Lse.MandatoryPoints)
        a += m->fCaption == "Α";
    EXPECT_EQ(a, 1);
    EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 4);
    EXPECT_EQ(p.Lse.NewMandatoryPoint()->fCaption, "Υπ. σημείο 5");
    p.Lse.DelMandatoryPointsWithCaption("Β");
    EXPECT_EQ(p.Lse.MandatoryPoints.Count(), 2);
    p.Lse.DelAllMandatoryPoints();
    EXPECT_TRUE(p.Lse.MandatoryPoints.Empty());
}
