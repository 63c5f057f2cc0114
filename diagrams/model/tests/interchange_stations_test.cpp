// The stations an interchange names on its main road and the profile
// points it gives its diverging road.
#include "diagrams/model/interchange_stations.h"
#include "document/undo.h"

#include "core/beep.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "profile/model/lse_project_model.h"
#include "profile/model/mandatory_point.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

using namespace vialtro;

namespace {

// A main road along y = 0 and a diverging road along y = 100, both from 0
// to 1000 and calculated, with a diverge on the right of the main road at
// 300 whose pavement crossing is (420, 5) and deck crossing (450, 8): the
// ditch crossing 3K - 2O is (510, 14).
struct TJunction {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TMessageBoxHandler SavedBox;
    std::function<void()> SavedBeep = BeepHook();
    std::unique_ptr<TProject> Project;
    TRoad* Main = nullptr;
    TRoad* Ramp = nullptr;
    TInterchange* Inter = nullptr;
    std::vector<std::string> Messages;
    int Beeps = 0;

    TJunction()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        Main = Straight(plan, 0);
        Ramp = Straight(plan, 100);
        Inter = plan.NewInterchange();
        Inter->Name = "K1";
        Inter->MainRoadId = Main->RoadSetID;
        Inter->DivergeRoadId = Ramp->RoadSetID;
        Inter->Calculated = true;
        TDivergeRec& r = Inter->DivergeRec;
        r.Xth = 300;
        r.SrcSide = 1;
        r.DstSide = 1;
        r.DstApoklisi = true;
        r.DstInversed = false;
        r.D1Length = 10;
        r.OdoCrossX = 420;
        r.OdoCrossY = 5;
        r.KatCrossX = 450;
        r.KatCrossY = 8;
        SavedBox = SetMessageBoxHandler([this](const TMessageRequest& m) {
            Messages.push_back(m.Text);
            return 0;
        });
        BeepHook() = [this] { ++Beeps; };
    }
    ~TJunction()
    {
        BeepHook() = SavedBeep;
        SetMessageBoxHandler(SavedBox);
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    static TRoad* Straight(THoriz& plan, double y)
    {
        TRoad* road = plan.NewRoad(true);
        for (const double x : {0.0, 1000.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
    // The stations of the main road named after the interchange, by name.
    std::map<std::string, std::vector<double>> Named() const
    {
        std::map<std::string, std::vector<double>> out;
        for (const auto& d : Main->DiaPlaceList)
            if (d->Name.starts_with(Inter->Name)) {
                out[d->Name].push_back(d->KiloPos);
                EXPECT_EQ(d->Code, 11) << d->Name;
            }
        return out;
    }
    std::string NameOf(const char* letter) const
    {
        return Inter->Name + TranslateText(std::string(letter) + "#Interchange station name#");
    }
    TLse& Profile()
    {
        auto lse = std::make_unique<TLseProjectModel>(Project.get());
        lse->SetRoadSetId(Ramp->RoadSetID);
        TLse& made = *lse;
        Project->LseList.push_back(std::move(lse));
        return made;
    }
    TDiagramma& Diagram(TRoad& road, int code, std::vector<std::pair<double, double>> points)
    {
        TDiagrammata* set = RoadDiagrams(road);
        EXPECT_NE(set, nullptr);
        TDiagramma& d = set->ReNewDiagramma(code, "d");
        for (const auto& [x, y] : points)
            d.NewPoint(x, y);
        return d;
    }
    TDiaPlace& Station(TRoad& road, double kiloPos, double x, double y)
    {
        TDiaPlace& d = *road.NewDiaPlace();
        d.KiloPos = kiloPos;
        d.X = x;
        d.Y = y;
        return d;
    }
};

TEST(InterchangeStations, KeyPointsAreNamedOnTheMainRoadOnceEvenWhenRunTwice)
{
    TJunction j;
    PiknosiOnMain(*j.Inter);
    PiknosiOnMain(*j.Inter);
    const auto named = j.Named();
    const std::vector<std::pair<const char*, double>> expected = {
        {"Β", 310}, {"Α", 300}, {"Ε", 450}, {"Δ", 420}, {"Ζ", 510}};
    EXPECT_EQ(named.size(), expected.size());
    for (const auto& [letter, station] : expected) {
        const auto at = named.find(j.NameOf(letter));
        ASSERT_NE(at, named.end()) << letter;
        ASSERT_EQ(at->second.size(), 1u) << letter;
        EXPECT_NEAR(at->second[0], station, 1e-6) << letter;
    }
    // The diverging road has no curve: no gore point station.
    EXPECT_EQ(named.count(j.NameOf("Γ")), 0u);
    // A merge before the station has its common length before it.
    j.Inter->DivergeRec.DstApoklisi = false;
    PiknosiOnMain(*j.Inter);
    EXPECT_NEAR(j.Named().at(j.NameOf("Β")).at(0), 290, 1e-6);
}

TEST(InterchangeStations, DitchCrossingBeyondTheRoadEndLosesItsOldStationAndGetsNone)
{
    TJunction j;
    PiknosiOnMain(*j.Inter);
    ASSERT_EQ(j.Named().count(j.NameOf("Ζ")), 1u);
    // Pavement and deck crossings near the end: 3K - 2O lies past 1000.
    TDivergeRec& r = j.Inter->DivergeRec;
    r.OdoCrossX = 900;
    r.KatCrossX = 980;
    PiknosiOnMain(*j.Inter);
    const auto named = j.Named();
    EXPECT_EQ(named.count(j.NameOf("Ζ")), 0u);
    EXPECT_NEAR(named.at(j.NameOf("Ε")).at(0), 980, 1e-6);
    // Nothing without a diverging road.
    j.Inter->DivergeRoadId = -1;
    const size_t before = j.Main->DiaPlaceList.size();
    PiknosiOnMain(*j.Inter);
    EXPECT_EQ(j.Main->DiaPlaceList.size(), before);
}

// The stations of the road that depend on stations of the other, by the
// main station they follow.
std::vector<double> Followed(const TRoad& road, int mainId)
{
    std::vector<double> out;
    for (const auto& d : road.DiaPlaceList)
        if (d->Dependence != 0 && d->MainRoadId == mainId)
            out.push_back(d->KPosofMain);
    return out;
}

bool Has(const std::vector<double>& v, double x)
{
    for (const double y : v)
        if (std::fabs(x - y) < 1e-6)
            return true;
    return false;
}

TEST(InterchangeStations, SectionLinesCrossingTheGoreLinesGiveDependentRampStations)
{
    TJunction j;
    THoriz& plan = static_cast<THoriz&>(*j.Project->Horiz);
    for (const double k : {400.0, 420.0, 450.0, 500.0, 600.0, 700.0})
        ASSERT_NE(j.Main->AddDiaPlace(k), nullptr);
    // The pavement-to-ditch line from (420, 5) to (510, 14): the stations
    // strictly between 400 and 600 whose section line crosses it (420 to
    // 510).
    plan.PiknosiFromMainMiddleLine(*j.Main, *j.Ramp, 400, 600, 420, 5, 510, 14);
    std::vector<double> got = Followed(*j.Ramp, j.Main->RoadSetID);
    // The road's own stations every 20 m count as well.
    EXPECT_EQ(got.size(), 6u);
    for (const double k : {420.0, 440.0, 450.0, 460.0, 480.0, 500.0})
        EXPECT_TRUE(Has(got, k)) << k;
    EXPECT_FALSE(Has(got, 520));
    // The edge line through O and K reaches from (390, 2) to (540, 17).
    EXPECT_NE(PiknosiFromMainOnEdges(*j.Inter, *j.Main->DiaplaceOnXth(400)), nullptr);
    EXPECT_EQ(PiknosiFromMainOnEdges(*j.Inter, *j.Main->DiaplaceOnXth(600)), nullptr);
    // No line for a road onto itself.
    const size_t own = j.Main->DiaPlaceList.size();
    plan.PiknosiFromMainMiddleLine(*j.Main, *j.Main, 0, 1000, 420, 5, 510, 14);
    EXPECT_EQ(j.Main->DiaPlaceList.size(), own);
}

TEST(InterchangeStations, RampStationsOfTheGoreZoneFollowTheMainRoad)
{
    TJunction j;
    // A ramp with a curve at its second vertex, the interchange at its
    // first end.
    THoriz& plan = static_cast<THoriz&>(*j.Project->Horiz);
    TRoad* ramp = plan.NewRoad(true);
    for (const auto& [x, y] : {std::pair{0.0, 100.0}, std::pair{600.0, 100.0}, std::pair{1000.0, 400.0}}) {
        TRoadPI* pi = ramp->NewPI();
        pi->X = x;
        pi->Y = y;
        pi->KorType = KorClassic;
        pi->DefaultElements();
    }
    ramp->Calculate();
    ASSERT_TRUE(ramp->Calculated);
    j.Inter->DivergeRoadId = ramp->RoadSetID;
    j.Inter->X = 0;
    j.Inter->Y = 100;
    ASSERT_NE(RampCurveStation(*j.Inter), Undefined);
    for (const double k : {100.0, 200.0, 300.0, 420.0, 450.0, 510.0})
        j.Main->AddDiaPlace(k);
    TDiaPlace* at = j.Main->DiaplaceOnXth(300);
    at->Name = "M300";
    at->Code = 7;
    // An own station inside the gore zone (to the ditch crossing, 510) and
    // one beyond it.
    ramp->AddDiaPlace(250)->Name = "own";
    ramp->AddDiaPlace(800)->Name = "far";
    PiknosiOnDiverge(*j.Inter);
    const auto names = [&] {
        std::vector<std::string> n;
        for (const auto& d : ramp->DiaPlaceList)
            n.push_back(d->Name);
        return n;
    }();
    EXPECT_EQ(std::count(names.begin(), names.end(), "own"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "far"), 1);
    // The junction end takes the main station at the interchange's.
    const TDiaPlace& first = *ramp->DiaPlaceList.front();
    EXPECT_EQ(first.KiloPos, 0);
    EXPECT_EQ(first.Name, "M300");
    EXPECT_EQ(first.Code, 7);
    EXPECT_EQ(first.Dependence, 1);
    EXPECT_EQ(first.KPosofMain, 300);
    const std::vector<double> got = Followed(*ramp, j.Main->RoadSetID);
    for (const double k : {100.0, 200.0, 300.0, 420.0, 450.0, 510.0})
        EXPECT_TRUE(Has(got, k)) << k;
    // No gore centre line: no stations along it, and a beep.
    EXPECT_EQ(j.Beeps, 1);
    // Not calculated: nothing happens.
    ramp->Calculated = false;
    const size_t count = ramp->DiaPlaceList.size();
    PiknosiOnDiverge(*j.Inter);
    EXPECT_EQ(ramp->DiaPlaceList.size(), count);
}

TEST(InterchangeStations, ProfilePointsFollowTheMainGradeLineAndCrossSlope)
{
    TJunction j;
    TLse& lse = j.Profile();
    // Grade 100 at 0 rising 1 % ; half-axis offset 2 m on the right.
    j.Diagram(*j.Main, 0, {{0, 100}, {1000, 110}});
    j.Diagram(*j.Main, 1, {{0, 2}, {1000, 2}});
    const int id = j.Main->RoadSetID;
    for (const double s : {305.0, 309.0, 350.0}) {
        TDiaPlace& m = j.Station(*j.Main, s, s, 0);
        m.OdoEpiklRight = -2.5;
        m.OdoEpiklLeft = 9;  // the other side: never used
    }
    // Two dependent stations inside the common length (5 and 9 m from
    // their main stations) and one outside it, where the gore has no
    // point: skipped with a beep.
    const struct {
        double KiloPos, Main, X, Y;
    } slaves[] = {{5, 305, 305, 5}, {8, 309, 309, 9}, {50, 350, 350, 30}};
    for (const auto& s : slaves) {
        TDiaPlace& d = j.Station(*j.Ramp, s.KiloPos, s.X, s.Y);
        d.Dependence = 1;
        d.MainRoadId = id;
        d.KPosofMain = s.Main;
        d.OdoEpiklLeft = 4;  // no ramp term inside the common length
    }
    // A station that follows no station of the main road.
    TDiaPlace& free = j.Station(*j.Ramp, 9, 0, 0);
    free.Dependence = 1;
    free.MainRoadId = id + 100;
    CreateLseObligPoints(*j.Inter, false);
    CreateLseObligPoints(*j.Inter, false);
    ASSERT_EQ(lse.MandatoryPoints.Count(), 2);
    // f 5 with q 2 (not below f / 3) stays 5; f 9 becomes 7.
    EXPECT_NEAR(lse.MandatoryPoints[0]->fX, 5, 1e-12);
    EXPECT_NEAR(lse.MandatoryPoints[0]->fY, 103.05 - 0.025 * 5, 1e-9);
    EXPECT_NEAR(lse.MandatoryPoints[1]->fX, 8, 1e-12);
    EXPECT_NEAR(lse.MandatoryPoints[1]->fY, 103.09 - 0.025 * 7, 1e-9);
    EXPECT_EQ(lse.MandatoryPoints[1]->fCaption, j.Inter->InterName());
    EXPECT_EQ(j.Beeps, 2);
    EXPECT_TRUE(j.Messages.empty());
}

// The branch profile's update from the plan's pop-up menu changed its
// points with no step anywhere: no star, nothing to undo. It is one step of
// the profile's own history, of the entry's name, that Undo takes back to
// the points before and Redo gives again.
TEST(InterchangeStations, ProfilePointsAreOneStepOfTheBranchProfileThatUndoTakesBack)
{
    TJunction j;
    TLse& lse = j.Profile();
    j.Diagram(*j.Main, 0, {{0, 100}, {1000, 110}});
    const int id = j.Main->RoadSetID;
    TDiaPlace& m = j.Station(*j.Main, 305, 305, 0);
    m.OdoEpiklRight = -2.5;
    TDiaPlace& d = j.Station(*j.Ramp, 5, 305, 5);
    d.Dependence = 1;
    d.MainRoadId = id;
    d.KPosofMain = 305;
    TMandatoryPoint* own = lse.NewMandatoryPoint();
    own->fX = 1;
    own->fY = 2;
    TUndo* undo = lse.GetUndo();
    ASSERT_NE(undo, nullptr);
    undo->MarkSaved();
    ASSERT_FALSE(j.Project->Modified());
    const auto points = [&] {
        std::vector<std::tuple<double, double, std::string>> all;
        for (int64_t i = 0; i < lse.MandatoryPoints.Count(); ++i)
            all.emplace_back(lse.MandatoryPoints[i]->fX, lse.MandatoryPoints[i]->fY, lse.MandatoryPoints[i]->fCaption);
        return all;
    };
    const auto before = points();
    CreateLseObligPoints(*j.Inter, false);
    const auto first = points();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(j.Project->Modified()) << "the update marks the project";
    ASSERT_FALSE(undo->UndoCaptions().empty());
    EXPECT_EQ(undo->UndoCaptions().front(), TranslateText("Ενημέρωση μηκοτομής κλάδου"));
    // Once more over the interchange's own points: one more step.
    m.OdoEpiklRight = -4;
    CreateLseObligPoints(*j.Inter, false);
    const auto second = points();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(second, first);
    undo->UndoAction();
    EXPECT_EQ(points(), first) << "Undo gives back the points of the first update";
    undo->UndoAction();
    EXPECT_EQ(points(), before) << "and those before it";
    EXPECT_FALSE(j.Project->Modified());
    undo->RedoAction();
    undo->RedoAction();
    EXPECT_EQ(points(), second);
}

TEST(InterchangeStations, ProfilePointsNeedTheProfilesAndAreQuietFromAnInversion)
{
    TJunction j;
    // No profile of the diverging road.
    CreateLseObligPoints(*j.Inter, true);
    EXPECT_TRUE(j.Messages.empty());
    CreateLseObligPoints(*j.Inter, false);
    ASSERT_EQ(j.Messages.size(), 1u);
    EXPECT_EQ(j.Messages[0], TranslateText("Δεν έχει γίνει ενημέρωση μηκοτομής στον κλάδο."));
    // No grade line of the main road.
    TLse& lse = j.Profile();
    CreateLseObligPoints(*j.Inter, false);
    ASSERT_EQ(j.Messages.size(), 2u);
    EXPECT_EQ(j.Messages[1],
              TranslateText("Δεν έχει γίνει ενημέρωση ερυθράς από τη μηκοτομή του κεντρικού δρόμου."));
    // From an inversion a profile without this interchange's points keeps
    // its own.
    j.Diagram(*j.Main, 0, {{0, 100}, {1000, 110}});
    TMandatoryPoint* own = lse.NewMandatoryPoint();
    own->fX = 1;
    own->fY = 2;
    CreateLseObligPoints(*j.Inter, true);
    ASSERT_EQ(lse.MandatoryPoints.Count(), 1);
    EXPECT_EQ(lse.MandatoryPoints[0], own);
    EXPECT_EQ(j.Messages.size(), 2u);
}

}  // namespace
