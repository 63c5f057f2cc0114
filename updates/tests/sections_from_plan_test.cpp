// The plan-to-sections update on the sample project: a rebuild puts one
// section at every station with the terrain across it, the question and
// its No, automatic runs with and without a set, the options dialog,
// partial runs, missing terrain, refusals; and the ground sampling's own
// rules (marks of the ends, a one-point line, the raster thinning).
#include "sample_updates_fixture.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "core/text_helpers.h"
#include "sections/section_index.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"
#include "road/road_services.h"
#include "sections/pipeline/section_pass.h"
#include "updates/road_update_hub.h"
#include "updates/section_ground.h"
#include "terrain/terrain.h"
#include "terrain/terrain_walk_network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using namespace vialtro;
using vialtro::testing::SampleUpdates;

namespace {

using SectionsFromPlan = SampleUpdates;

TEST_F(SectionsFromPlan, RebuildPutsOneSectionAtEveryStationWithTheTerrainAcrossIt)
{
    Road->BuildInfo.RoadBuildNo = 17;
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent, &messages));
    EXPECT_TRUE(Asked.empty());
    ExpectSectionsAtEveryStation();
    EXPECT_EQ(Sections()->BuildInfo().RoadBuildNo, 17);
    EXPECT_EQ(Sections()->BuildInfo().SecBuildNo, 0);
    EXPECT_EQ(Set->HorToSec(false), 4);
    EXPECT_TRUE(Project->ForceSave);
    EXPECT_NE(Sections()->Diatomh, nullptr);
}

TEST_F(SectionsFromPlan, RebuildAsksFirstAndNoLeavesTheSetAsItWas)
{
    const int32_t before = Sections()->SecIndex.Count();
    Answer = mrNo;
    EXPECT_FALSE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], TranslateTextFmt("Θέλετε να γίνει ενημέρωση εδάφους των Διατομών από το δρόμο \"%s\";",
                                         {Road->Name()}) +
                            "\r" + TranslateText("Προσοχή: Θα διαγραφούν οι προϋπάρχουσες διατομές."));
    EXPECT_EQ(Sections()->SecIndex.Count(), before);
}

TEST_F(SectionsFromPlan, AutomaticUpdateWithoutASetRebuildsItWithoutAQuestion)
{
    Project->Manager->DeleteSec(Set->Id);
    ASSERT_EQ(Sections(), nullptr);
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psAuto | psSilent, &messages));
    EXPECT_TRUE(Asked.empty());
    EXPECT_TRUE(Set->SecExists);
    ExpectSectionsAtEveryStation();
}

// New stations of an automatic run sit below the first entry until the end,
// so that several of them never collide; old sections nobody matched go.
TEST_F(SectionsFromPlan, AutomaticUpdateAddsTheMissingStationsAndDeletesTheOrphans)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    TSecProjectModel* sec = Sections();
    for (int32_t i : {7, 5, 3, 1})
        sec->DelDiatByIndex(i);
    TDiatomh* orphan = nullptr;
    ASSERT_TRUE(sec->NewDiatByKmAA("X", -50, DiaMode::dmIndexed, orphan));
    orphan->HorX = orphan->HorY = 1e6;
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psAuto | psSilent, &messages));
    ExpectSectionsAtEveryStation();
    for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
        EXPECT_FALSE(sec->SecIndex.GetItem(i)->Checked);
    // A rebuilt set has no typical sections: the run names the new
    // sections it could not give one.
    const std::string names = Road->DiaPlaceList[1]->Name + ", " + Road->DiaPlaceList[3]->Name + ", " +
                              Road->DiaPlaceList[5]->Name + ", " + Road->DiaPlaceList[7]->Name;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TranslateTextFmt("Δεν βρέθηκε τυπική διατομή για τις διατομές: %s", {names}));
}

// An automatic run told to keep the sections edited by hand (the plan's No
// to its question on an axis that did not move) leaves each of them as the
// user left it, its ground and its place in the set even where no station
// is left for it, and updates the others; without it they take the plan's
// ground again and one no station matches goes.
TEST_F(SectionsFromPlan, AutomaticUpdateKeepingHandEditsLeavesThoseSectionsAsTheyAre)
{
    for (const bool keep : {false, true}) {
        ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
        TSecProjectModel* sec = Sections();
        TDiatomh* edited = sec->SecIndex.GetItem(2)->Diatomh.get();
        TDiatomh* other = sec->SecIndex.GetItem(5)->Diatomh.get();
        const double ground = edited->Fys()->GetY(0), otherGround = other->Fys()->GetY(0);
        edited->Fys()->SetY(0, ground + 1);
        edited->HandEdited = true;
        other->Fys()->SetY(0, otherGround + 1);
        TDiatomh* orphan = nullptr;
        ASSERT_TRUE(sec->NewDiatByKmAA("X", -50, DiaMode::dmIndexed, orphan));
        orphan->HorX = orphan->HorY = 1e6;
        orphan->HandEdited = true;
        const int32_t editedId = edited->id(), otherId = other->id(), orphanId = orphan->id();
        std::vector<std::string> messages;
        ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psAuto | psSilent | (keep ? psKeepHandEdited : 0),
                                           &messages));
        edited = sec->GetCSectionById(editedId);
        ASSERT_NE(edited, nullptr) << keep;
        EXPECT_DOUBLE_EQ(edited->Fys()->GetY(0), keep ? ground + 1 : ground) << keep;
        EXPECT_EQ(edited->HandEdited, keep);
        ASSERT_NE(sec->GetCSectionById(otherId), nullptr) << keep;
        EXPECT_DOUBLE_EQ(sec->GetCSectionById(otherId)->Fys()->GetY(0), otherGround) << keep;
        EXPECT_EQ(sec->GetCSectionById(orphanId) != nullptr, keep);
        EXPECT_EQ(sec->SecIndex.Count(), static_cast<int32_t>(Road->DiaPlaceList.size()) + (keep ? 1 : 0));
    }
}

// The sections an automatic run makes in a designed set take the typical
// section of the nearer designed neighbour and are computed from it.
TEST_F(SectionsFromPlan, AutomaticUpdateGivesItsNewSectionsTheNeighboursTypicalSection)
{
    TSecProjectModel* sec = Sections();
    ASSERT_NE(sec, nullptr);
    ASSERT_GT(sec->SecIndex.Count(), 12);
    const TDiatomh& model = *sec->SecIndex.GetItem(9)->Diatomh;
    ASSERT_NE(model.MeTypikh, 0);
    ASSERT_NE(sec->TypikhById(model.TypikhId), nullptr);
    const int32_t typ = model.TypikhId;
    sec->XThGroup->Clear();
    for (int32_t i : {10, 8})
        sec->DelDiatByIndex(i);
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psAuto | psSilent, &messages));
    EXPECT_TRUE(messages.empty()) << messages.front();
    for (int32_t i : {8, 10}) {
        const TDiatomh& d = *sec->SecIndex.GetItem(i)->Diatomh;
        EXPECT_EQ(d.Name(), Road->DiaPlaceList[size_t(i)]->Name);
        EXPECT_NE(d.MeTypikh, 0) << d.Name();
        EXPECT_EQ(d.TypikhId, typ) << d.Name();
        EXPECT_TRUE(d.CalcOk) << d.Name();
    }
}

// Without terrain under the stations the sections are still made, the run
// is a success and the report counts them. Where the profile's current
// ground line has a height (a LandXML road's own line, a height a plan
// edit kept), a section takes it at its axis, level across its zone, and
// the report says so; only the others are said to have no ground.
TEST_F(SectionsFromPlan, StationsWithoutTerrainAreCountedInOneReport)
{
    dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain = nullptr;
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Set->Id));
    ASSERT_NE(lse, nullptr);
    TMhkoLine* profileGround = lse->Fys();
    ASSERT_NE(profileGround, nullptr);
    const int32_t n = static_cast<int32_t>(Road->DiaPlaceList.size());
    ASSERT_EQ(profileGround->Points.Count(), n);
    ASSERT_GT(n, 20);
    // The profile's ground with no height at the first ten stations.
    for (int32_t i = 0; i < 10; ++i)
        profileGround->Points[i]->Valid = false;
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent, &messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], LevelGroundText(n - 10, profileGround->Props.Name));
    EXPECT_EQ(messages[1], "\r" + TranslateTextFmt("Δεν βρέθηκε έδαφος για %s διατομές.", {std::string("10")}));
    TSecProjectModel* sec = Sections();
    ASSERT_EQ(sec->SecIndex.Count(), n);
    for (int32_t i = 0; i < n; ++i) {
        const TDiaPlace& p = *Road->DiaPlaceList[size_t(i)];
        const int32_t at = sec->SecIndex.KmAAExist(p.KiloPos, StationTolerance);
        ASSERT_GE(at, 0);
        const TCurve& ground = *sec->GetCSectionByIndex(at)->Fys();
        if (i < 10) {
            EXPECT_EQ(ground.Count(), 0) << p.KiloPos;
            continue;
        }
        ASSERT_EQ(ground.Count(), 3) << p.KiloPos;
        EXPECT_DOUBLE_EQ(ground.GetX(0), -Road->Options.DiaZoneWidthLeft);
        EXPECT_DOUBLE_EQ(ground.GetX(1), 0);
        EXPECT_DOUBLE_EQ(ground.GetX(2), Road->Options.DiaZoneWidthRight);
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(ground.GetY(k), profileGround->GetPointY(i)) << p.KiloPos;
    }
    // A profile with no ground height anywhere: every station is counted.
    for (int32_t i = 0; i < n; ++i)
        profileGround->Points[i]->Valid = false;
    messages.clear();
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "\r" + TranslateTextFmt("Δεν βρέθηκε έδαφος για %s διατομές.", {std::to_string(n)}));
    EXPECT_EQ(Sections()->SecIndex.Count(), n);
}

// A terrain whose heights are not numbers (NaN where the first station
// lies, as a bad file or tool may leave them) is a terrain with problems:
// the update reported success and the sections took NaN for ground.
TEST_F(SectionsFromPlan, GroundHeightsThatAreNotNumbersFailTheUpdate)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    const TDiaPlace& first = *Road->DiaPlaceList[0];
    const int32_t triangle = Terrain->GetTriangleFromXYWithTree(first.X, first.Y);
    ASSERT_GE(triangle, 0);
    for (int32_t point : Terrain->GetTriangle(triangle).Points)
        Terrain->PointList[static_cast<size_t>(point)].SetZ(*Terrain, std::numeric_limits<double>::quiet_NaN());
    for (const int32_t options : {psRebuild | psSilent, psAuto | psSilent}) {
        std::vector<std::string> messages;
        EXPECT_FALSE(UpdateSectionsFromPlan(*Project, Set->Id, options, &messages)) << options;
        ASSERT_FALSE(messages.empty()) << options;
        EXPECT_EQ(messages.back().substr(0, messages.back().find('\r')),
                  TranslateText("Το έδαφος περιέχει τρίγωνα με προβλήματα. Πρέπει να γίνει έλεγχος εδάφους."))
            << options;
        TSecProjectModel* sec = Sections();
        ASSERT_NE(sec, nullptr);
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i) {
            TDiatomh* d = sec->SecIndex.GetItem(i)->Diatomh.get();
            ASSERT_NE(d, nullptr);
            for (int32_t k = 0; k < d->Fys()->Count(); ++k) {
                ASSERT_TRUE(std::isfinite(d->Fys()->GetY(k))) << d->Name() << " point " << k << " " << options;
            }
        }
    }
}

TEST_F(SectionsFromPlan, RefusalsGoToTheCallersListAndChangeNothing)
{
    const int32_t before = Sections()->SecIndex.Count();
    struct TCase {
        int32_t Id;
        int32_t Options;
        std::string Text;
    };
    const TCase cases[] = {
        {9999, psRebuild, TranslateTextFmt("Δεν βρέθηκε δρόμος με id %s", {"9999"})},
        {Set->Id, psComposite | psRebuild, TranslateText("Δεν βρέθηκε εξαρτημένος δρόμος.")},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> messages;
        EXPECT_FALSE(UpdateSectionsFromPlan(*Project, c.Id, c.Options, &messages));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.Text);
    }
    Road->DiaPlaceList.clear();
    std::vector<std::string> messages;
    EXPECT_FALSE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TranslateText("Ο επιλεγμένος δρόμος δεν έχει διατομές."));
    EXPECT_EQ(Sections()->SecIndex.Count(), before);
    EXPECT_TRUE(Asked.empty());
}

// The options dialog of an existing set: Cancel changes nothing; a partial
// run by station takes the ground only of the stations in range.
TEST_F(SectionsFromPlan, OptionsDialogCancelAndPartialRange)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    TSecProjectModel* sec = Sections();
    for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
        sec->SecIndex.GetItem(i)->Diatomh->Fys()->ClearPoints();
    TOrizToSecSettings shown;
    bool accept = false;
    UpdateHooks().OrizToSecDialog = [&](TOrizToSecSettings& s) {
        shown = s;
        s.MatchMode = smByStation;
        s.Partial = true;
        s.From = Road->DiaPlaceList[2]->GetChainage();
        s.To = Road->DiaPlaceList[4]->GetChainage();
        return accept;
    };
    EXPECT_FALSE(UpdateSectionsFromPlan(*Project, Set->Id, psGround | psStations | psChooseLine));
    EXPECT_TRUE(shown.ReadGround);
    EXPECT_TRUE(shown.DoSync);
    EXPECT_FALSE(shown.Works.empty());
    for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
        EXPECT_EQ(sec->SecIndex.GetItem(i)->Diatomh->Fys()->Count(), 0);
    accept = true;
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psGround | psStations | psChooseLine, &messages));
    for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
        EXPECT_EQ(sec->SecIndex.GetItem(i)->Diatomh->Fys()->Count() > 0, i >= 2 && i <= 4) << i;
}

TEST(SectionGround, RasterThinningKeepsTheEndsAndTheBends)
{
    const std::vector<CPoint> line = {{-10, 0}, {-5, 0.00005}, {0, 0}, {5, 5}, {10, 10}, {15, 10}};
    const auto offsets = [](const std::vector<CPoint>& points) {
        std::vector<double> xs;
        for (const CPoint& p : points)
            xs.push_back(p.x);
        return xs;
    };
    EXPECT_EQ(offsets(ReduceDemSectionPoints(line, 0.001)), (std::vector<double>{-10, 0, 10, 15}));
    EXPECT_EQ(offsets(ReduceDemSectionPoints(line, 1e-6)), (std::vector<double>{-10, -5, 0, 10, 15}));
    EXPECT_TRUE(ReduceDemSectionPoints({}, 1).empty());
    EXPECT_EQ(ReduceDemSectionPoints({{1, 2}}, 1).size(), 1u);
    EXPECT_EQ(ReduceDemSectionPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.1).size(), 2u);
}

TEST_F(SectionsFromPlan, MainRoadOfADependentStation)
{
    ASSERT_GE(Plan->RoadList.size(), 2u);
    TRoad& other = *Plan->RoadList[1];
    EXPECT_FALSE(Road->IsMainOf(other));
    other.DiaPlaceList.front()->MainRoadId = Road->RoadSetID;
    EXPECT_TRUE(Road->IsMainOf(other));
    EXPECT_FALSE(other.IsMainOf(*Road));
}

}  // namespace

namespace {

// A composite set of the central road: a road whose station follows one
// of the central road's, 20 m to its right, widens that station's zone on
// the right, so that its ground reaches past the central road's own zone;
// the set takes the catalogue of the road's ordinary set.
TEST_F(SectionsFromPlan, ACompositeSetReachesIntoTheDependentRoadsZone)
{
    ASSERT_GE(Plan->RoadList.size(), 2u);
    TRoad* branch = nullptr;
    for (const auto& r : Plan->RoadList)
        if (r.get() != Road && !r->DiaPlaceList.empty())
            branch = r.get();
    ASSERT_NE(branch, nullptr);
    // The central road's own zone is kept narrower than the branch reaches.
    Road->Options.DiaZoneWidthLeft = Road->Options.DiaZoneWidthRight = 25;
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, branch->RoadSetID, psRebuild | psSilent, &messages));
    const TDiaPlace& main = *Road->DiaPlaceList[5];
    TDiaPlace& q = *branch->DiaPlaceList[0];
    q.MainRoadId = Road->RoadSetID;
    q.KPosofMain = main.KiloPos;
    q.DistFromMain = 20;
    q.Dependence = 1;
    q.Angle = 0;
    // The ordinary set's catalogue shows a mark the composite set must copy.
    Sections()->Ergasies->Ergasia(1).Name = "Έδαφος του συνόλου";
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psComposite | psRebuild | psSilent, &messages))
        << (messages.empty() ? "" : messages.front());
    TSecProjectModel* composite = Sections(true);
    ASSERT_NE(composite, nullptr);
    EXPECT_TRUE(Set->CompSecExists);
    EXPECT_EQ(composite->Ergasies->Ergasia(1).Name, "Έδαφος του συνόλου");
    ASSERT_EQ(composite->SecIndex.Count(), static_cast<int32_t>(Road->DiaPlaceList.size()));
    const double reach = branch->Options.DiaZoneWidthRight + 20;
    ASSERT_GT(reach, Road->Options.DiaZoneWidthRight);
    TCurve* widened = composite->SecIndex.GetItem(5)->Diatomh->Fys();
    TCurve* plain = composite->SecIndex.GetItem(6)->Diatomh->Fys();
    EXPECT_NEAR(widened->GetX(widened->Count() - 1), reach, 1e-6);
    EXPECT_NEAR(plain->GetX(plain->Count() - 1), Road->Options.DiaZoneWidthRight, 1e-6);
}

}  // namespace

namespace {

// Two stations closer than two sections may lie, matched by their axis
// points on a set made anew: the second gets no section, and in a silent
// run the remark reaches the caller's list.
TEST_F(SectionsFromPlan, ACollidingStationIsReportedInTheCallersListWhenSilent)
{
    TDiaPlace& a = *Road->DiaPlaceList[3];
    TDiaPlace& b = *Road->DiaPlaceList[4];
    b.KiloPos = a.KiloPos + 0.0002;
    UpdateHooks().OrizToSecDialog = [](TOrizToSecSettings& s) {
        s.DeleteAll = s.AddNew = true;
        s.MatchMode = smByAxisXY;
        return true;
    };
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psGround | psSilent, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TranslateTextFmt("Στη νέα Χ.Θ. %s υπάρχει άλλη διατομή αντί της %s",
                                            {ChainageText(b.GetChainage()), b.Name}));
    EXPECT_EQ(Sections()->SecIndex.Count(), static_cast<int32_t>(Road->DiaPlaceList.size()) - 1);
}

}  // namespace

namespace {

// An automatic run moves matched sections to their stations only at the
// end: a station moved next to another leaves one section there, never two.
TEST_F(SectionsFromPlan, AutomaticMovesNeverLeaveTwoSectionsAtOneStation)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    TDiaPlace& a = *Road->DiaPlaceList[3];
    TDiaPlace& b = *Road->DiaPlaceList[4];
    b.KiloPos = a.KiloPos + 0.0002;
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psAuto | psSilent, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TranslateTextFmt("Στη νέα Χ.Θ. %s υπάρχει άλλη διατομή αντί της %s",
                                            {ChainageText(b.GetChainage()), b.Name}));
    const TSecIndexList& index = Sections()->SecIndex;
    ASSERT_EQ(index.Count(), static_cast<int32_t>(Road->DiaPlaceList.size()) - 1);
    for (int32_t i = 1; i < index.Count(); ++i)
        EXPECT_GE(index.GetItem(i)->KmAA - index.GetItem(i - 1)->KmAA, StationTolerance) << i;
}

}  // namespace

namespace {

// On a skewed station the section line meets the pavement edge farther
// out: about the width over the cosine of the skew; a square station
// gives the width itself, at its own station.
TEST_F(SectionsFromPlan, ObliqueEdgeWidthsGrowWithTheSkew)
{
    TDiaPlace& p = *Road->DiaPlaceList[10];
    ASSERT_GT(p.OdoPlatosRight, 0);
    double width = 0, station = 0;
    ObliqueEdgeWidth(p, 51, width, station);
    EXPECT_NEAR(width, p.OdoPlatosRight, 1e-3);
    EXPECT_NEAR(station, p.KiloPos, 1e-3);
    p.Angle = 30;
    ObliqueEdgeWidth(p, 51, width, station);
    const double expected = p.OdoPlatosRight / std::cos(30 * std::numbers::pi / 180);
    EXPECT_NEAR(width, expected, 0.01 * expected);
    EXPECT_GT(std::fabs(station - p.KiloPos), 0.5);
}

}  // namespace

namespace {

// A wall line chosen to receive the terrain takes its whole placement (side,
// slope and kind), not only its side.
TEST_F(SectionsFromPlan, ANewWallLineTakesItsWholePlacement)
{
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
    TSecProjectModel* sec = Sections();
    const TErgasiaItem* wall = sec->Ergasies->ErgasiaByFamily(WallFamily, 0);
    ASSERT_NE(wall, nullptr);
    const int32_t code = wall->eCode();
    UpdateHooks().OrizToSecDialog = [&](TOrizToSecSettings& s) {
        s.WorkCode = code;
        s.MatchMode = smByStation;
        s.CurveParams.Side = 2;
        s.CurveParams.ToixioKlish = 0.25;
        s.CurveParams.OrygEpix = 0;
        return true;
    };
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psGround | psChooseLine, &messages));
    for (int32_t i = 0; i < sec->SecIndex.Count(); ++i) {
        TDiatomh& d = *sec->SecIndex.GetItem(i)->Diatomh;
        const std::vector<TCurve*> walls = d.CurvesOfFamily(WallFamily);
        ASSERT_EQ(walls.size(), 1u) << i;
        const TCurve& c = *walls[0];
        EXPECT_EQ(c.eCode(), code);
        EXPECT_EQ(c.Side(), 2);
        EXPECT_EQ(c.KlishToixioy, 0.25);
        EXPECT_EQ(c.OrygEpix, 0);
        EXPECT_GE(c.Count(), 2) << "the terrain went into the wall line";
        EXPECT_EQ(c.Count(), d.Fys()->Count());
    }
}

// The composite set hands each section's ground on to the sections of the
// roads it joins, so that they are sampled once for the whole group.
TEST_F(SectionsFromPlan, ACompositeSectionsGroundReachesItsSubSections)
{
    TRoad* branch = nullptr;
    for (const auto& r : Plan->RoadList)
        if (r.get() != Road && !r->DiaPlaceList.empty())
            branch = r.get();
    ASSERT_NE(branch, nullptr);
    const TDiaPlace& main = *Road->DiaPlaceList[5];
    TDiaPlace& q = *branch->DiaPlaceList[0];
    q.MainRoadId = Road->RoadSetID;
    q.KPosofMain = main.KiloPos;
    q.DistFromMain = 20;
    q.Dependence = 1;
    q.Angle = 0;
    std::vector<std::string> messages;
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, branch->RoadSetID, psRebuild | psSilent, &messages));
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent, &messages));
    // The roads' own sections lose their ground: only the group can give it back.
    for (TSec* own : {static_cast<TSec*>(Sections()),
                      dynamic_cast<TSec*>(Project->SecByRoadSetId(branch->RoadSetID, false))}) {
        ASSERT_NE(own, nullptr);
        for (int32_t i = 0; i < own->SecIndex.Count(); ++i)
            own->SecIndex.GetItem(i)->Diatomh->Fys()->ClearPoints();
    }
    ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psComposite | psRebuild | psSilent, &messages))
        << (messages.empty() ? "" : messages.front());
    TSecProjectModel* composite = Sections(true);
    ASSERT_NE(composite, nullptr);
    int32_t groups = 0;
    for (int32_t i = 0; i < composite->SecIndex.Count(); ++i) {
        TDiatomh& comp = *composite->SecIndex.GetItem(i)->Diatomh;
        if (!comp.SubDiats)
            continue;
        TCurve* own = comp.Fys();
        for (int32_t k = 0; k < comp.SubDiats->Diat->Count(); ++k) {
            const TDiatJoinOrderItem* link = comp.SubDiats->DiatRec(k);
            if (!link || !link->Diatomh || link->Diatomh == &comp)
                continue;
            ++groups;
            TCurve* theirs = link->Diatomh->Fys();
            EXPECT_FALSE(link->Diatomh->CalcOk);
            ASSERT_EQ(theirs->Count(), own->Count()) << comp.Name();
            std::vector<double> a, b;
            for (int32_t j = 0; j < own->Count(); ++j) {
                a.push_back(own->GetY(j));
                b.push_back(theirs->GetY(j));
            }
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b) << comp.Name();
        }
    }
    EXPECT_GT(groups, 0);
}

}  // namespace

namespace {

// What a rebuild leaves: every section's ground line (offsets, heights and
// marks), its locked splitters' offsets and the remarks in order.
struct TRebuilt {
    std::vector<std::vector<double>> Lines;
    std::vector<std::string> Messages;
    std::vector<std::pair<int32_t, int32_t>> Progress;
};

TRebuilt RebuildThroughTheHub(TProject& Project, int32_t SetId)
{
    TRebuilt r;
    UpdateHooks().SectionProgress = [&r](int32_t done, int32_t n) { r.Progress.emplace_back(done, n); };
    EXPECT_TRUE(RoadServices().UpdateHub->UpdateSectionsFromPlan(&Project, SetId, psRebuild | psSilent, r.Messages));
    auto* sec = dynamic_cast<TSecProjectModel*>(Project.SecByRoadSetId(SetId, false));
    EXPECT_NE(sec, nullptr);
    for (int32_t i = 0; sec && i < sec->SecIndex.Count(); ++i) {
        TDiatomh* d = sec->SecIndex.GetItem(i)->Diatomh.get();
        std::vector<double> line;
        TCurve* ground = d ? d->Fys() : nullptr;
        for (int32_t k = 0; ground && k < ground->Count(); ++k)
            line.insert(line.end(), {ground->GetX(k), ground->GetY(k), double(ground->Point(k).IsWhat)});
        r.Lines.push_back(std::move(line));
    }
    return r;
}

}  // namespace

// The update hub's rebuild samples the stations' ground on the worker pass:
// on several workers it must leave what one worker leaves, and report its
// progress up to every station.
TEST_F(SectionsFromPlan, HubRebuildOnSeveralWorkersLeavesWhatOneWorkerLeaves)
{
    RegisterUpdateHub();
    const int32_t saved = SectionPassWorkerLimit();
    const int32_t stations = static_cast<int32_t>(Road->DiaPlaceList.size());
    SectionPassWorkerLimit() = 1;
    const TRebuilt one = RebuildThroughTheHub(*Project, Set->Id);
    TProject second;
    ASSERT_TRUE(second.LoadFromFile(vialtro::testing::SamplePath()));
    SectionPassWorkerLimit() = 6;
    const int32_t workers = SectionPassWorkers(stations);
    const TRebuilt many = RebuildThroughTheHub(second, Set->Id);
    SectionPassWorkerLimit() = saved;
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(workers, 1) << "the sample's stations are enough for several workers";
    }
    ASSERT_EQ(one.Lines.size(), static_cast<size_t>(stations));
    ASSERT_EQ(many.Lines.size(), one.Lines.size());
    for (size_t i = 0; i < one.Lines.size(); ++i) {
        EXPECT_GE(one.Lines[i].size(), 6u) << "section " << i << " has its ground";
        EXPECT_EQ(many.Lines[i], one.Lines[i]) << "section " << i;
    }
    EXPECT_EQ(many.Messages, one.Messages);
    for (const TRebuilt* r : {&one, &many}) {
        ASSERT_FALSE(r->Progress.empty());
        EXPECT_EQ(r->Progress.back(), std::make_pair(stations, stations));
        for (size_t k = 1; k < r->Progress.size(); ++k)
            EXPECT_LE(r->Progress[k - 1].first, r->Progress[k].first);
    }
}

// The hub's rebuild walks the terrain's copy in plan order: a second
// rebuild with the terrain unchanged keeps the copy the first one made and
// leaves the same ground; a change of the terrain's heights after it
// retires the copy, and the next rebuild takes the new heights.
TEST_F(SectionsFromPlan, HubRebuildAfterATerrainEditTakesTheNewGround)
{
    RegisterUpdateHub();
    const TRebuilt first = RebuildThroughTheHub(*Project, Set->Id);
    const TTerrainWalkNetwork* copy = Terrain->WalkNetwork();
    ASSERT_NE(copy, nullptr) << "made by the rebuild";
    const TRebuilt again = RebuildThroughTheHub(*Project, Set->Id);
    EXPECT_EQ(Terrain->WalkNetwork(), copy) << "kept while the terrain is unchanged";
    EXPECT_EQ(again.Lines, first.Lines);
    for (TTerrainPoint& p : Terrain->PointList)
        p.SetZ(*Terrain, p.FZ + 1.5);
    EXPECT_EQ(Terrain->WalkNetwork(), nullptr);
    const TRebuilt raised = RebuildThroughTheHub(*Project, Set->Id);
    ASSERT_EQ(raised.Lines.size(), first.Lines.size());
    size_t heights = 0;
    for (size_t i = 0; i < first.Lines.size(); ++i) {
        ASSERT_EQ(raised.Lines[i].size(), first.Lines[i].size()) << "section " << i;
        for (size_t k = 0; k + 2 < first.Lines[i].size(); k += 3) {
            EXPECT_EQ(raised.Lines[i][k], first.Lines[i][k]) << "section " << i << " point " << k / 3;
            EXPECT_NEAR(raised.Lines[i][k + 1], first.Lines[i][k + 1] + 1.5, 1e-9)
                << "section " << i << " point " << k / 3;
            ++heights;
        }
    }
    EXPECT_GT(heights, 100u);
}
