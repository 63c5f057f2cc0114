// A ring road's profile written into its road set's profile: the ground
// line of the ring's surface, the grade line that follows it, the lines
// replaced on every update and the update as one step of the profile's
// undo history.
#include "profile/model/lse_project_model.h"

#include "document/project.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_round_about_profile.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// The length test must come first: with a shorter s the unsigned difference of the sizes would
// wrap and compare would throw.
bool Ends(const std::string& s, const std::string& e)
{
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// A ring of radius 25 on road set 7 with that road set's profile, which
// already holds a ground line and a grade line of its own.
struct TRingProject {
    // Owns the profile through LseList, while Ring is a member of its own, destroyed before the
    // project it was built on.
    TProject Project;
    std::unique_ptr<TRoad> Ring;
    TLse* Lse = nullptr;

    TRingProject()
    {
        // Sets the process-wide service through which a road writes its ring profile. The
        // destructor clears it, so that one test's registration does not reach the next.
        RegisterRoundAboutProfile();
        Ring = std::make_unique<TRoad>(&Project);
        Ring->RoadSetID = 7;
        TRoadEditState drawn;
        // The two picked points lie 25 apart, which gives the ring its radius.
        drawn.PrePnt = {{1000, 2000}, {1025, 2000}};
        CreateCircularPIs(*Ring, drawn, false, Undefined, false);
        Ring->Calculate();
        auto model = std::make_unique<TLseProjectModel>(&Project);
        // The same id as the ring's RoadSetID, which is what ties this profile to the ring.
        model->SetRoadSetId(7);
        Lse = model.get();
        Project.LseList.push_back(std::move(model));
        // One section for each station of the ring, in the same order, so that section i, ground
        // point i and DiaPlaceList[i] stand for the same place.
        for (const auto& place : Ring->DiaPlaceList) {
            TSection* s = Lse->NewSection(-1);
            s->x = place->KiloPos;
            s->Name = place->Name;
        }
        TMhkoLine* terrain = Lse->NewMLine();
        terrain->Props.Name = "Έδαφος";
        for (int64_t i = 0; i < Lse->Sections.Count(); ++i)
            terrain->Addpoint(-1, 90, true);
        TPolyLine* own = Lse->NewPLine();
        own->Addpoint(-1, 0, 90);
        own->Addpoint(-1, Ring->EndXth(), 90);
        own->CalcAllPIs();
    }
    ~TRingProject() { RoadServices().RoundAboutProfile = nullptr; }

    // Ring lines are told from the profile's own by the suffix of their name. The list is built
    // anew on each call, so it follows updates and undo.
    std::vector<TMhkoLine*> GroundLines() const
    {
        std::vector<TMhkoLine*> out;
        for (const auto& l : Lse->MLines)
            if (Ends(l->Props.Name, RoundAboutGroundSuffix))
                out.push_back(l.get());
        return out;
    }
    // The same search for grade lines, whose name is kept in KoryfesProps.
    std::vector<TPolyLine*> GradeLines() const
    {
        std::vector<TPolyLine*> out;
        for (const auto& l : Lse->PLines)
            if (Ends(l->KoryfesProps.Name, RoundAboutGradeSuffix))
                out.push_back(l.get());
        return out;
    }
};

// The finished grade line keeps close to the ring's surface at every
// station, one plane or two: its circular curves stand for the surface's
// sine wave, within 8 % of the wave's height.
TEST(RoundAboutLse, TheGradeLineFollowsTheRingsSurfaceAtEveryStation)
{
    struct TCase {
        double t1, s1, t2, s2;
        int count;
    };
    // Directions in degrees and slopes in percent: two rings of one plane, then two of two planes,
    // with unequal and with equal slopes.
    const TCase cases[] = {{0, 2, 0, 0, 1}, {110, 4, 0, 0, 1}, {0, 2, 180, 3, 2}, {30, 2.5, 150, 2.5, 2}};
    for (const TCase& c : cases) {
        TRingProject p;
        TGradeOptions& g = p.Ring->GradeOptions;
        g.Height = 100;
        g.Direction1 = c.t1;
        g.Slope1 = c.s1;
        g.Direction2 = c.t2;
        g.Slope2 = c.s2;
        g.SlopeCount = static_cast<uint8_t>(c.count);
        p.Ring->UpdateRoundAboutProfile();
        const auto ground = p.GroundLines();
        const auto grade = p.GradeLines();
        ASSERT_EQ(ground.size(), 1u);
        ASSERT_EQ(grade.size(), 1u);
        EXPECT_EQ(p.Lse->Tex(), grade[0]) << "the ring's grade line is the current one";
        const TRoundAboutPlanes planes = RoundAboutPlanes(g);
        // Stops the test before the loop, which indexes the ground points by station number.
        ASSERT_EQ(ground[0]->Points.Count(), static_cast<int64_t>(p.Ring->DiaPlaceList.size()));
        double worst = 0;
        for (size_t i = 0; i < p.Ring->DiaPlaceList.size(); ++i) {
            const TDiaPlace& d = *p.Ring->DiaPlaceList[i];
            const double surface = RoundAboutSurfaceHeight(g, planes, {d.X, d.Y});
            // The ground line is sampled from the surface itself, so it must agree to rounding;
            // only the grade line, made of curves, gets a tolerance.
            EXPECT_DOUBLE_EQ(ground[0]->Points[int64_t(i)]->y, surface) << i;
            double e = 0;
            // YatX returns -1 where the line gives no height; the height itself comes back through
            // e.
            ASSERT_NE(grade[0]->Curve.YatX(d.KiloPos, e), -1) << d.KiloPos;
            worst = std::max(worst, std::fabs(e - surface));
        }
        // The wave's height is the radius times the steeper slope: 25 * 2 / 100 = 0.5, so the
        // grade line may stray by less than 0.04. With a slope of 4 % the limit is 0.08.
        EXPECT_LT(worst, 0.08 * 25 * std::max(c.s1, c.s2) / 100) << c.t1 << "/" << c.t2;
        // Every vertical curve fits between its neighbours.
        for (const auto& pi : grade[0]->PIList)
            EXPECT_TRUE(pi->OkL && pi->OkR) << c.t1 << " at " << pi->x;
    }
}

TEST(RoundAboutLse, ASecondUpdateReplacesTheRingLinesAndUndoBringsTheFirstBack)
{
    TRingProject p;
    TGradeOptions& g = p.Ring->GradeOptions;
    g.Height = 40;
    g.Slope1 = 2;
    p.Ring->UpdateRoundAboutProfile();
    // Kept across the second update on purpose: the replaced lines leave the profile's lists but
    // live on in its undo history, so they can still be read below and compared by address after
    // the undo.
    TMhkoLine* firstGround = p.GroundLines().at(0);
    TPolyLine* firstGrade = p.GradeLines().at(0);
    const int blocks = p.Lse->GetUndo()->BlockCount();
    // Only the height changes, so each ground point rises by 45 - 40 = 5 and any one of them will
    // do for the check.
    g.Height = 45;
    p.Ring->UpdateRoundAboutProfile();
    EXPECT_EQ(p.Lse->GetUndo()->BlockCount(), blocks + 1) << "one step of the profile's history";
    ASSERT_EQ(p.GroundLines().size(), 1u);
    ASSERT_EQ(p.GradeLines().size(), 1u);
    EXPECT_NE(p.GroundLines()[0], firstGround);
    EXPECT_NEAR(p.GroundLines()[0]->Points[0]->y - firstGround->Points[0]->y, 5, 1e-9);
    // The profile's own lines stay.
    EXPECT_EQ(p.Lse->MLines.Count(), 2);
    // Two of each kind: the profile's own line and the ring's new one, with no leftover from the
    // first update.
    EXPECT_EQ(p.Lse->PLines.Count(), 2);
    ASSERT_TRUE(p.Lse->GetUndo()->UndoAction());
    ASSERT_EQ(p.GroundLines().size(), 1u);
    ASSERT_EQ(p.GradeLines().size(), 1u);
    // Undo puts back the very same objects, not copies, so pointers taken before the second update
    // are valid members of the lists again.
    EXPECT_EQ(p.GroundLines()[0], firstGround);
    EXPECT_EQ(p.GradeLines()[0], firstGrade);
    EXPECT_EQ(p.Lse->Sections.Count(), static_cast<int64_t>(p.Ring->DiaPlaceList.size()));
}

// The profile starts with no sections, unlike the one in TRingProject, so the update has to create
// them before it can lay a ground line on them.
TEST(RoundAboutLse, AProfileWithoutStationsTakesTheRingsStations)
{
    TProject project;
    RegisterRoundAboutProfile();
    TRoad ring(&project);
    ring.RoadSetID = 3;
    TRoadEditState drawn;
    drawn.PrePnt = {{0, 0}, {20, 0}};
    CreateCircularPIs(ring, drawn, false, Undefined, false);
    ring.Calculate();
    auto model = std::make_unique<TLseProjectModel>(&project);
    model->SetRoadSetId(3);
    // Taken before the move; moving the unique_ptr leaves the model where it is, so the reference
    // stays good while the project owns it.
    TLse& lse = *model;
    project.LseList.push_back(std::move(model));
    ring.GradeOptions.Height = 12;
    ring.GradeOptions.Slope1 = 1;
    ring.UpdateRoundAboutProfile();
    ASSERT_EQ(lse.Sections.Count(), static_cast<int64_t>(ring.DiaPlaceList.size()));
    for (int64_t i = 0; i < lse.Sections.Count(); ++i)
        EXPECT_EQ(lse.Sections[i]->x, ring.DiaPlaceList[size_t(i)]->KiloPos);
    ASSERT_EQ(lse.MLines.Count(), 1);
    EXPECT_EQ(lse.MLines[0]->Points.Count(), lse.Sections.Count());
    // There is no fixture destructor here to take the service back.
    RoadServices().RoundAboutProfile = nullptr;
}

}  // namespace

namespace {

TEST(RoundAboutLse, MandatoryPointsGoWithTheRingsUpdateInOneStep)
{
    TRingProject p;
    p.Ring->GradeOptions.Height = 40;
    p.Ring->GradeOptions.Slope1 = 2;
    p.Lse->NewMandatoryPoint();
    p.Lse->NewMandatoryPoint();
    // Counted after the points were added, so that only the steps of the ring's update enter the
    // difference.
    const int blocks = p.Lse->GetUndo()->BlockCount();
    {
        // The writer lives through both the deletion and the ring's own update, and the history is
        // counted only once it is gone. The two changes must then add a single block.
        std::unique_ptr<TRoundAboutProfile> writer = RoadServices().RoundAboutProfile(*p.Ring);
        ASSERT_TRUE(writer);
        writer->DeleteMandatoryPoints();
        p.Ring->UpdateRoundAboutProfile();
    }
    EXPECT_EQ(p.Lse->MandatoryPoints.Count(), 0);
    EXPECT_EQ(p.GradeLines().size(), 1u);
    EXPECT_EQ(p.Lse->GetUndo()->BlockCount(), blocks + 1);
    // One undo reverts both changes: the two points return and the ring's lines vanish, as no
    // earlier update had made any.
    ASSERT_TRUE(p.Lse->GetUndo()->UndoAction());
    EXPECT_EQ(p.Lse->MandatoryPoints.Count(), 2);
    EXPECT_TRUE(p.GradeLines().empty());
    EXPECT_TRUE(p.GroundLines().empty());
}

}  // namespace
