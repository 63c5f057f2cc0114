// The updates between the sample's profile and its sections: the grade
// line as the sections' profile diagram, sections made anew from the
// profile's stations (and the old ones kept when the profile has no
// ground), the profile's ground rebuilt from the sections, and the filling
// of ground gaps.
#include "sample_updates_fixture.h"

#include "diagrams/model/diagramma.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mhko_line.h"
#include "profile/model/mhko_point.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"
#include "sections/works/from_sec_update.h"
#include "updates/profile_plan_updates.h"
#include "updates/profile_section_updates.h"
#include "sections/works_catalogue.h"

using namespace vialtro;

namespace {

struct ProfileSections : vialtro::testing::SampleUpdates {
    // Looks the profile up anew on each call and gives null when the road set's profile is missing
    // or of another type.
    TLse* Lse() const { return dynamic_cast<TLse*>(Project->LseByRoadSetId(Set->Id)); }
};

TEST_F(ProfileSections, TheGradeLineBecomesTheProfileDiagramWithoutRadiiAtItsEnds)
{
    TLse* lse = Lse();
    ASSERT_NE(lse, nullptr);
    TPolyLine* grade = lse->Tex();
    ASSERT_NE(grade, nullptr);
    ASSERT_GE(grade->PIList.Count(), 3);
    // The end points get radii on purpose: without them the zeros expected at both ends of the
    // diagram could simply have been copied from the grade line.
    grade->PIList[0]->SetRadius(500);
    grade->PIList.Last()->SetRadius(700);
    // 12 is just a recognisable value; finding it in the sections' build info afterwards shows
    // that the stamp was taken from the profile.
    lse->BuildInfo.LseBuildNo = 12;
    EXPECT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, true, false));
    EXPECT_TRUE(Asked.empty());
    auto* diagrams = dynamic_cast<TDiagrammata*>(Set->Diagrammata.get());
    ASSERT_NE(diagrams, nullptr);
    const TDiagramma* d = diagrams->DiagrammaByCode(0);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Count(), static_cast<int32_t>(grade->PIList.Count()));
    for (int32_t i = 0; i < d->Count(); ++i) {
        EXPECT_EQ(d->iPoint(i)->X, grade->PIList[i]->x);
        EXPECT_EQ(d->iPoint(i)->Y, grade->PIList[i]->y);
    }
    EXPECT_EQ(d->iPoint(0)->R, 0);
    // Index -1 reads the last point. Only the two ends lose their radius; the inner point checked
    // next keeps that of the grade line.
    EXPECT_EQ(d->iPoint(-1)->R, 0);
    EXPECT_EQ(d->iPoint(1)->R, grade->PIList[1]->Radius());
    EXPECT_EQ(Sections()->BuildInfo().LseBuildNo, 12);
    EXPECT_EQ(Set->LseToSec(false), 4);
}

TEST_F(ProfileSections, CreatingMakesFlatSectionsAtTheProfileStations)
{
    TLse* lse = Lse();
    Answer = mrYes;
    ASSERT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, false, true));
    TSecProjectModel* sec = Sections();
    ASSERT_EQ(sec->SecIndex.Count(), static_cast<int32_t>(lse->Sections.Count()));
    // CurrentMhko is an index into MLines and picks the ground line whose heights the new sections
    // take, point i for section i.
    TMhkoLine* ground = lse->MLines[lse->CurrentMhko];
    for (int32_t i = 0; i < sec->SecIndex.Count(); ++i) {
        TDiatomh& d = *sec->SecIndex.GetItem(i)->Diatomh;
        EXPECT_EQ(d.Name(), lse->Sections[i]->Name);
        // Each new ground is a two-point line: the first point carries the profile's ground
        // height, and the second has x = 1.
        ASSERT_EQ(d.Fys()->Count(), 2);
        EXPECT_EQ(d.Fys()->GetY(0), ground->Points[i]->y);
        EXPECT_EQ(d.Fys()->GetX(1), 1);
    }
}

// The old sections stay when the profile has no ground to make new ones.
TEST_F(ProfileSections, CreatingWithoutProfileGroundKeepsTheOldSections)
{
    TLse* lse = Lse();
    // An index of -1 means that no ground line is current, although the profile still has its
    // stations.
    lse->CurrentMhko = -1;
    const int32_t before = Sections()->SecIndex.Count();
    Answer = mrYes;
    EXPECT_FALSE(UpdateSectionsFromProfile(*Project, Set->Id, false, true));
    // Two messages are expected: the question answered yes, then the refusal. The yes alone must
    // not delete anything, so the section count below has to be unchanged.
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1], TranslateTextFmt("Δεν υπάρχει έδαφος στη Μηκοτομή (%s)", {Set->Name}));
    EXPECT_EQ(Sections()->SecIndex.Count(), before);
}

TEST_F(ProfileSections, NoToTheDeletionStillWritesTheGrade)
{
    // No declines only the remaking of the sections. The grade line was requested in the same
    // call, so the update carries on and returns true.
    Answer = mrNo;
    const int32_t before = Sections()->SecIndex.Count();
    EXPECT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, true, true));
    EXPECT_EQ(Sections()->SecIndex.Count(), before);
    EXPECT_NE(dynamic_cast<TDiagrammata*>(Set->Diagrammata.get())->DiagrammaByCode(0), nullptr);
}

TEST_F(ProfileSections, TheProfileGroundComesFromTheSectionsAtTheAxis)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    // The qualified name reaches the data member of the base class, since BuildInfo on the project
    // model itself is a function. 31 marks the stamp that must arrive in the profile.
    Sections()->TSec::BuildInfo.RoadBuildNo = 31;
    Answer = mrYes;
    ASSERT_TRUE(UpdateProfileFromSections(*Project, Set->Id, true));
    TLse* lse = Lse();
    ASSERT_EQ(lse->MLines.Count(), 1);
    ASSERT_EQ(lse->Sections.Count(), Sections()->SecIndex.Count());
    TMhkoLine* ground = lse->MLines[0];
    for (int32_t i = 0; i < Sections()->SecIndex.Count(); ++i) {
        // Section i and station i are compared by index, which relies on the rebuild from the plan
        // at the start of the test. The expected height is read straight from the terrain at the
        // station's own point.
        const TDiaPlace& p = *Road->DiaPlaceList[size_t(i)];
        double z = 0;
        ASSERT_TRUE(Terrain->GetZFromXY(p.X, p.Y, z));
        EXPECT_NEAR(ground->Points[i]->y, z, 1e-9) << p.Name;
        EXPECT_TRUE(ground->Points[i]->Valid);
    }
    EXPECT_EQ(lse->BuildInfo.RoadBuildNo, 31);
}

TEST(GroundGaps, GapsTakeTheirNeighboursAndAnEmptyLineGetsZero)
{
    // The invalid points carry a height no neighbour has, so one left unfilled would show up.
    // Leading gaps take the first valid height, 10; the gap between 10 and 12 takes the one before
    // it, 10, with no interpolation; the trailing gap takes 12.
    TMhkoLine line(nullptr);
    for (const auto& [y, valid] : std::vector<std::pair<double, bool>>{
             {-98765, false}, {-98765, false}, {10, true}, {-98765, false}, {12, true}, {-98765, false}})
        line.Addpoint(-1, y, valid);
    EXPECT_TRUE(FillGroundGaps(line));
    std::vector<double> ys;
    for (int64_t i = 0; i < line.Points.Count(); ++i)
        ys.push_back(line.Points[i]->y);
    EXPECT_EQ(ys, (std::vector<double>{10, 10, 10, 10, 12, 12}));
    // Filling changes the height only: the point stays marked invalid, so it can still be told
    // from measured ground.
    EXPECT_FALSE(line.Points[1]->Valid);

    TMhkoLine none(nullptr);
    none.Addpoint(-1, -98765, false);
    none.Addpoint(-1, -98765, false);
    // With no valid point to copy from, the result is false and the heights become 0.
    EXPECT_FALSE(FillGroundGaps(none));
    EXPECT_EQ(none.Points[0]->y, 0);
    EXPECT_EQ(none.Points[1]->y, 0);
    EXPECT_FALSE(none.Points[1]->Valid);
}

}  // namespace

namespace {

// A ground line at a distance: the point chosen on every section's ground
// line, from the axis with an offset and by its number on the line.
TEST_F(ProfileSections, ALineAtADistanceFollowsTheChosenPoint)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    TSecProjectModel* sec = Sections();
    TFromSecUpdateRec choice;
    choice.Name = "Έδαφος 5m";
    choice.SrcLine = &sec->Ergasies->Ergasia(1);
    choice.xMode = 1;
    choice.Dx = 5;
    int dialogs = 0;
    // The hook reads choice by reference, so changing its fields further down steers the second
    // update without setting a new hook.
    UpdateHooks().SecToLseDialog = [&](TSec&, TFromSecUpdateRec& c) {
        ++dialogs;
        c = choice;
        return true;
    };
    Answer = mrYes;
    ASSERT_TRUE(UpdateProfileFromSections(*Project, Set->Id, true, true));
    EXPECT_EQ(dialogs, 1);
    TLse* lse = Lse();
    ASSERT_EQ(lse->MLines.Count(), 2);
    TMhkoLine* line = lse->MLines[1];
    EXPECT_EQ(line->Props.Name, "Έδαφος 5m");
    EXPECT_EQ(line->Props.AxisLayer, "Έδαφος 5m_AXIS");
    ASSERT_EQ(line->Points.Count(), sec->SecIndex.Count());
    for (int32_t i = 0; i < sec->SecIndex.Count(); ++i) {
        const TDiaPlace& p = *Road->DiaPlaceList[size_t(i)];
        // The plan point 5 m from the axis is worked out here independently: DiaAngle less the
        // station's Angle, in radians, gives the direction. With a difference of 0 the point would
        // be (X - 5, Y).
        const double a = (p.DiaAngle() - p.Angle) * std::numbers::pi / 180;
        double z = 0;
        ASSERT_TRUE(Terrain->GetZFromXY(p.X - 5 * std::cos(a), p.Y - 5 * std::sin(a), z));
        EXPECT_NEAR(line->Points[i]->y, z, 1e-9) << p.Name;
    }
    // The last point of each ground line.
    choice.xMode = 3;
    // Mode 3 picks the point by its number on the line, and -1 counts from the end: the expected
    // height is the one at index Count() - 1.
    choice.RefNo = -1;
    choice.Dx = 0;
    choice.Name = "";
    // This time the ground is not rebuilt, which is allowed because the first update left the
    // profile with as many stations as there are sections. The empty name leaves only the suffix
    // as axis layer.
    ASSERT_TRUE(UpdateProfileFromSections(*Project, Set->Id, false, true));
    TMhkoLine* last = lse->MLines.Last();
    EXPECT_EQ(last->Props.AxisLayer, "_AXIS");
    TCurve* g = sec->SecIndex.GetItem(3)->Diatomh->Fys();
    EXPECT_EQ(last->Points[3]->y, g->GetY(g->Count() - 1));
}

// The station counts differ and the ground is not rebuilt: refused.
TEST_F(ProfileSections, ALineAtADistanceNeedsTheSameStations)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    // One section fewer than the profile has stations makes a match by index impossible. The
    // dialog below accepts, so the refusal comes from the counts and not from a cancelled choice.
    Sections()->DelDiatByIndex(0);
    UpdateHooks().SecToLseDialog = [](TSec&, TFromSecUpdateRec&) { return true; };
    Answer = mrYes;
    EXPECT_FALSE(UpdateProfileFromSections(*Project, Set->Id, false, true));
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1], TranslateText("Η Μηκοτομή με τις Διατομές δεν έχουν τον ίδιο αριθμό διατομών.#13Πρέπει να "
                                      "επιλέξετε και την ενημέρωση εδάφους."));
}

}  // namespace

namespace {

// The grade line of a plan-to-profile update follows the road set's
// profile diagram, radii included; no temporary copy of it survives.
TEST_F(ProfileSections, TheGradeLineFollowsTheProfileDiagramAndAnEmptyOneLeavesIt)
{
    auto* diagrams = dynamic_cast<TDiagrammata*>(Set->Diagrammata.get());
    ASSERT_NE(diagrams, nullptr);
    // A diagram without points leaves the grade line as it was.
    TDiagramma& d = diagrams->ReNewDiagramma(0, "Διάγραμμα ερυθράς μηκοτομής");
    const int64_t before = Lse()->Tex()->PIList.Count();
    ASSERT_GE(before, 2);
    // Bit 5 selects the grade line and bit 12 is the silent option. The diagram exists but is
    // empty at this point, and the update must not wipe the grade line with it.
    ASSERT_TRUE(UpdateProfileFromPlan(*Project, Set->Id, (1u << 5) | (1u << 12)));
    EXPECT_EQ(Lse()->Tex()->PIList.Count(), before);
    // The arguments after the position are x, height and radius; -1 appends. The points go into
    // the same diagram the first update saw, through the reference kept above.
    d.AddPoint(-1, 0, 150, 0);
    d.AddPoint(-1, 200, 154, 2500);
    d.AddPoint(-1, 400, 151, 0);
    // A leftover under the code -5000 is planted before the update, which has to remove it.
    diagrams->NewDiagramma(-5000, "Temporary");
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateProfileFromPlan(*Project, Set->Id, (1u << 5) | (1u << 12), &messages));
    TPolyLine* grade = Lse()->Tex();
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->PIList.Count(), 3);
    EXPECT_EQ(grade->PIList[1]->x, 200);
    EXPECT_EQ(grade->PIList[1]->y, 154);
    EXPECT_EQ(grade->PIList[1]->Radius(), 2500);
    EXPECT_EQ(diagrams->DiagrammaByCode(-5000), nullptr);
}

}  // namespace
