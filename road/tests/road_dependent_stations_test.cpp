// The lookups of a station by chainage, the stations that follow the
// section lines of another road (plain crossings, through a middle road, by
// projection; in the main road's sense and within the largest skew), and
// the part of a road between the roundabouts at its ends.
#include "core/beep.h"
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace vialtro;

namespace {

struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TRoadServices SavedServices = RoadServices();
    TRoadHooks SavedHooks = RoadHooks();
    std::function<void()> SavedBeep = BeepHook();
    std::unique_ptr<TProject> Project;
    int Beeps = 0;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        BeepHook() = [this] { ++Beeps; };
    }
    ~TPlanProject()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
        RoadServices() = SavedServices;
        RoadHooks() = SavedHooks;
        BeepHook() = SavedBeep;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }

    // A straight calculated road from (x1, y1) to (x2, y2), with stations at
    // the chainages given (none when the list is empty).
    TRoad* Road(double x1, double y1, double x2, double y2, std::initializer_list<double> stations = {})
    {
        TRoad* road = Plan().NewRoad(true);
        for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        road->DiaPlaceList.clear();
        for (double k : stations) {
            TDiaPlace* d = road->AddDiaPlace(k);
            EXPECT_NE(d, nullptr) << k;
            if (d)
                d->Name = "S" + std::to_string(static_cast<int>(k));
        }
        return road;
    }
};

std::vector<double> Chainages(const TRoad& road)
{
    std::vector<double> k;
    for (const auto& d : road.DiaPlaceList)
        k.push_back(d->KiloPos);
    return k;
}

}  // namespace

TEST(StationLookup, OnBeforeAndAfterAChainage)
{
    TPlanProject p;
    TRoad* road = p.Road(0, 0, 100, 0, {0, 10, 20, 30, 40});
    struct TCase {
        double Xth;
        int OnIndex;  // -1: no station there
        int OnCount, BeforeCount, AfterCount;
    };
    for (const TCase& c : {TCase{20.004, 2, 2, 2, 3}, TCase{20.006, -1, 3, 2, 3}, TCase{35, -1, 4, 3, 4},
                           TCase{-5, -1, 0, 0, 0}, TCase{40, 4, 4, -1, -1}, TCase{55, -1, -1, -1, -1}}) {
        int i = -7;
        const TDiaPlace* on = road->DiaplaceOnXth(c.Xth, i);
        EXPECT_EQ(on, c.OnIndex < 0 ? nullptr : road->iDiaPlace(c.OnIndex)) << c.Xth;
        EXPECT_EQ(i, c.OnCount) << c.Xth;
        EXPECT_EQ(road->DiaplaceOnXth(c.Xth), on) << c.Xth;
        const TDiaPlace* before = road->DiaplaceBeforeXth(c.Xth, i);
        EXPECT_EQ(i, c.BeforeCount) << c.Xth;
        EXPECT_EQ(before, c.BeforeCount < 0 ? nullptr : road->iDiaPlace(c.BeforeCount)) << c.Xth;
        const TDiaPlace* after = road->DiaplaceAfterXth(c.Xth, i);
        EXPECT_EQ(i, c.AfterCount) << c.Xth;
        EXPECT_EQ(after, c.AfterCount < 0 ? nullptr : road->iDiaPlace(c.AfterCount)) << c.Xth;
    }
    TRoad* single = p.Road(0, 50, 100, 50, {10});
    int i = 0;
    EXPECT_EQ(single->DiaplaceBeforeXth(0, i), nullptr);
    EXPECT_EQ(i, -1);
}

TEST(DependentStations, PlainCrossingsFollowTheMainSectionLines)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 200, 0, {0, 50, 100, 150, 200});
    // Rising by 1 in 5: the main road's vertical section lines cross it at
    // (x, -20 + x / 5), its chainage x·√1.04 from its start at x = 0.
    TRoad* road = p.Road(0, -20, 200, 20);
    road->PiknosiFrom(*main, nullptr, -1, -1, false, 45);
    ASSERT_EQ(road->DiaPlaceList.size(), 5u);
    const double stretch = std::sqrt(1.04);
    const double skew = std::atan(0.2) * DegPerRad;
    for (int i = 0; i < 5; ++i) {
        const TDiaPlace& d = *road->iDiaPlace(i);
        const TDiaPlace& m = *main->iDiaPlace(i);
        EXPECT_NEAR(d.KiloPos, m.KiloPos * stretch, 1e-6) << i;
        EXPECT_NEAR(d.X, m.X, 1e-6) << i;
        EXPECT_NEAR(d.Y, -20 + m.X / 5, 1e-6) << i;
        EXPECT_EQ(d.Dependence, 1);
        EXPECT_EQ(d.MainRoadId, main->RoadSetID);
        EXPECT_EQ(d.KPosofMain, m.KiloPos);
        EXPECT_EQ(d.Name, m.Name);
        EXPECT_FALSE(d.ReversedKPos);
        EXPECT_NEAR(d.Angle, skew, 1e-6) << i;
        // Below the main road's axis (its right) is a positive offset
        // there, so the main station lies on the negative side.
        EXPECT_NEAR(std::fabs(d.DistFromMain), std::fabs(-20 + m.X / 5), 1e-6) << i;
    }
    EXPECT_FALSE(road->AutoDiaPlace);

    // A part of the road alone: the stations outside stay.
    TRoad* partial = p.Road(0, -20, 200, 20, {10, 60, 160, 190});
    partial->PiknosiFrom(*main, nullptr, 50, 120, false, 45);
    const std::vector<double> got = Chainages(*partial);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], 10);
    EXPECT_NEAR(got[1], 50 * stretch, 1e-6);
    EXPECT_NEAR(got[2], 100 * stretch, 1e-6);
    EXPECT_EQ(got[3], 160);
    EXPECT_EQ(got[4], 190);
}

TEST(DependentStations, MainRoadRunningAgainstThisRoadGivesDecreasingReversedStations)
{
    TPlanProject p;
    TRoad* main = p.Road(200, 0, 0, 0, {0, 50, 100, 150, 200});
    TRoad* road = p.Road(0, -20, 200, 20);
    road->PiknosiFrom(*main, nullptr, -1, -1, false, 45);
    ASSERT_EQ(road->DiaPlaceList.size(), 5u);
    const double skew = std::atan(0.2) * DegPerRad;
    // In chainage order on this road the main stations come last first.
    for (int i = 0; i < 5; ++i) {
        const TDiaPlace& d = *road->iDiaPlace(i);
        EXPECT_EQ(d.KPosofMain, 200 - 50 * i) << i;
        EXPECT_TRUE(d.ReversedKPos) << i;
        EXPECT_NEAR(d.Angle, skew, 1e-6) << i;
    }
}

TEST(DependentStations, CrossingThatDoesNotAdvanceIsLeftOut)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 200, 0, {0, 50, 100});
    // The middle station's section line, skewed by 70°, meets the road
    // below at x = 50 - 20 / tan 20° (about -4.9), before the crossing of
    // the first station: it does not advance and is left out.
    main->iDiaPlace(1)->Angle = 70;
    TRoad* road = p.Road(-100, -20, 200, -20);
    road->PiknosiFrom(*main, nullptr, -1, -1, false, 90);
    ASSERT_EQ(road->DiaPlaceList.size(), 2u);
    EXPECT_NEAR(road->iDiaPlace(0)->KiloPos, 100, 1e-6);
    EXPECT_EQ(road->iDiaPlace(0)->KPosofMain, 0);
    EXPECT_NEAR(road->iDiaPlace(1)->KiloPos, 200, 1e-6);
    EXPECT_EQ(road->iDiaPlace(1)->KPosofMain, 100);
    // Without the skew it advances and stays.
    main->iDiaPlace(1)->Angle = 0;
    road->PiknosiFrom(*main, nullptr, -1, -1, false, 90);
    EXPECT_EQ(road->DiaPlaceList.size(), 3u);
}

TEST(DependentStations, LargestSkewRefusesSteeperCrossings)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 200, 0, {20, 50, 80});
    struct TCase {
        double MaxAngle;
        size_t Stations;
    };
    // The road meets the main section lines at atan(6/5), about 50.2°.
    for (const TCase& c : {TCase{45, 0}, TCase{50, 0}, TCase{51, 3}}) {
        TRoad* road = p.Road(0, -60, 100, 60);
        road->PiknosiFrom(*main, nullptr, -1, -1, false, c.MaxAngle);
        EXPECT_EQ(road->DiaPlaceList.size(), c.Stations) << c.MaxAngle;
    }
}

TEST(DependentStations, WalkFromTheNearerProbeReachesAFarCrossingAndAParallelLineNone)
{
    TPlanProject p;
    // The main point lies 40 m from this road along its section line.
    TRoad* main = p.Road(0, 0, 200, 0, {100});
    TRoad* road = p.Road(0, 40, 200, 40);
    double sign = 0;
    EXPECT_NEAR(road->KmPosOfMainRoadDiaplace(*main->iDiaPlace(0), sign), 100, 1e-6);
    // From the main road's left to its right is from this road's left to
    // its right too.
    EXPECT_EQ(sign, 1);
    // A road parallel to the main section line, 10 m beside it: the walk
    // never reaches it and leaves its ends.
    TRoad* parallel = p.Road(110, -50, 110, 50);
    EXPECT_EQ(parallel->KmPosOfMainRoadDiaplace(*main->iDiaPlace(0), sign), Undefined);
}

TEST(DependentStations, ProjectionsAndMiddleRoadsAndSingleStations)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 200, 0, {50, 100});
    // By projection: the main points projected on a road beside.
    TRoad* road = p.Road(0, -20, 200, -20);
    road->PiknosiFrom(*main, nullptr, -1, -1, true, 45);
    ASSERT_EQ(road->DiaPlaceList.size(), 2u);
    EXPECT_EQ(road->iDiaPlace(0)->Dependence, 3);
    EXPECT_NEAR(road->iDiaPlace(0)->KiloPos, 50, 1e-6);
    EXPECT_EQ(road->iDiaPlace(0)->Angle, 0);
    EXPECT_NEAR(std::fabs(road->iDiaPlace(0)->DistFromMain), 20, 1e-6);

    // Through a middle road at y = -10: the middle point is recorded and the
    // distance runs through it.
    TRoad* middle = p.Road(0, -10, 200, -10);
    TRoad* far = p.Road(0, -30, 200, -35);
    far->PiknosiFrom(*main, middle, -1, -1, false, 45);
    ASSERT_EQ(far->DiaPlaceList.size(), 2u);
    const TDiaPlace& d = *far->iDiaPlace(1);
    EXPECT_EQ(d.Dependence, 2);
    EXPECT_NEAR(d.IntermedX, 100, 1e-6);
    EXPECT_NEAR(d.IntermedY, -10, 1e-6);
    EXPECT_NEAR(std::fabs(d.DistFromMain), 10 + std::hypot(d.X - 100, d.Y + 10), 1e-6);

    // One station at the crossing; a crossing beyond this road's end beeps.
    TRoad* one = p.Road(0, -20, 80, -20);
    const TDiaPlace* s = one->Piknosi1DiaplaceFrom(*main->iDiaPlace(0));
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->KiloPos, 50, 1e-6);
    EXPECT_EQ(s->Dependence, 1);
    EXPECT_EQ(p.Beeps, 0);
    EXPECT_EQ(one->Piknosi1DiaplaceFrom(*main->iDiaPlace(1)), nullptr);
    EXPECT_EQ(p.Beeps, 1);
    // Through the crossing of the main section line with this road's normal
    // at a chainage.
    const double stretch = std::sqrt(1.04);
    TRoad* normal = p.Road(0, -20, 200, 20);
    normal->Piknosi1DiaplaceFrom(*main->iDiaPlace(1), 100 * stretch);
    ASSERT_EQ(normal->DiaPlaceList.size(), 1u);
    EXPECT_EQ(normal->iDiaPlace(0)->Dependence, 2);
    EXPECT_NEAR(normal->iDiaPlace(0)->KiloPos, 100 * stretch, 1e-6);
    EXPECT_NEAR(normal->iDiaPlace(0)->IntermedX, 100, 1e-6);
    EXPECT_NEAR(normal->iDiaPlace(0)->IntermedY, 0, 1e-6);
    // The normal meets the main section line 130 m from the main point,
    // beyond its 100 m reach: nothing.
    TRoad* remote = p.Road(0, -150, 200, -110);
    remote->Piknosi1DiaplaceFrom(*main->iDiaPlace(1), 100 * stretch);
    EXPECT_TRUE(remote->DiaPlaceList.empty());
}

TEST(DependentStations, MainStationWithoutSectionDirectionIsSkipped)
{
    TPlanProject p;
    TRoad* main = p.Road(0, 0, 200, 0, {50, 100});
    // The main road lost its axis: its stations keep their points but have
    // no section direction.
    main->PIList.clear();
    ASSERT_EQ(main->iDiaPlace(0)->DiaAngle(), Undefined);
    TRoad* road = p.Road(0, -20, 200, 20);
    double sign = 0;
    EXPECT_EQ(road->KmPosOfMainRoadDiaplace(*main->iDiaPlace(0), sign), Undefined);
    EXPECT_EQ(road->KmPosOfMainRoadDiaplaceNew(*main->iDiaPlace(0), sign), Undefined);
    for (bool projection : {false, true}) {
        road->PiknosiFrom(*main, nullptr, -1, -1, projection, 90);
        EXPECT_TRUE(road->DiaPlaceList.empty()) << projection;
    }
    EXPECT_EQ(road->Piknosi1DiaplaceFrom(*main->iDiaPlace(0)), nullptr);
    EXPECT_EQ(road->Piknosi1DiaplaceFrom(*main->iDiaPlace(0), 50, 0), nullptr);
}

TEST(RoundAboutLimits, ConnectionStationsOfTheRoundaboutsAtEitherEnd)
{
    TPlanProject p;
    TRoad* road = p.Road(0, 0, 300, 0);
    // No roundabout: the whole road.
    EXPECT_EQ(road->StartXthBetweenRoundAbouts(), 0);
    EXPECT_EQ(road->EndXthBetweenRoundAbouts(), 300);

    auto access = [&](bool onStart, double xth) {
        auto inter = std::make_unique<TIntersection>(&p.Plan());
        inter->ConnectedRoad = true;
        inter->SecondaryRoadId = road->RoadSetID;
        inter->SecXth = xth;
        inter->FlippedRoad2 = onStart;  // where the stand-in reads the end from
        p.Plan().InterSectionList.push_back(std::move(inter));
    };
    RoadServices().IntersectionQ1Q2 = [](const TIntersection& i, int& Q1, int& Q2, bool& OnStart) {
        Q1 = 2;
        Q2 = 4;
        OnStart = i.FlippedRoad2;
        return true;
    };
    RoadServices().IntersectionSecXth = [](const TIntersection& i, int quarter) {
        return quarter == 2 ? i.SecXth : Undefined;
    };
    struct TCase {
        std::vector<std::pair<bool, double>> Accesses;
        double Start, End;
    };
    for (const TCase& c : {TCase{{{true, 25}}, 25, 300}, TCase{{{false, 270}}, 0, 270},
                           TCase{{{true, 25}, {false, 270}}, 25, 270}, TCase{{{false, 270}, {true, 25}}, 25, 270},
                           TCase{{{true, 25}, {true, 30}}, 25, 300},
                           // Three accesses: none is taken.
                           TCase{{{true, 25}, {false, 270}, {false, 280}}, 0, 300}}) {
        p.Plan().InterSectionList.clear();
        for (auto [onStart, xth] : c.Accesses)
            access(onStart, xth);
        EXPECT_EQ(road->StartXthBetweenRoundAbouts(), c.Start) << c.Accesses.size();
        EXPECT_EQ(road->EndXthBetweenRoundAbouts(), c.End) << c.Accesses.size();
    }
}

namespace {

// A roundabout's ring (the main road, x = 0) and a road that leaves it
// eastwards from 5 m off the ring, with an access at its start whose
// quarter corners lie on the road at the given chainages.
struct TRoundAboutAccess {
    TPlanProject P;
    TRoad* Ring = nullptr;
    TRoad* Road = nullptr;
    TIntersection* Access = nullptr;
    TRoundAboutAccess()
    {
        Ring = P.Road(0, -100, 0, 100);
        Road = P.Road(5, 0, 305, 0);
        auto access = std::make_unique<TIntersection>(&P.Plan());
        access->ConnectedRoad = true;
        access->MainRoadId = Ring->RoadSetID;
        access->SecondaryRoadId = Road->RoadSetID;
        Access = access.get();
        P.Plan().InterSectionList.push_back(std::move(access));
    }
    // The deck-level corner of quarter q on the road at chainage k, off the
    // axis by Offset.
    void Corner(int q, double k, double Offset = 0) { Access->RKat.Sec[q] = TRealPoint{5 + k, Offset}; }
};

}  // namespace

// The limits between roundabouts came from stand-ins only: the program left
// the quarters and corner stations of an access unanswered, so a road's
// limits were always its whole length. They are the chainages of the
// access's deck-level corner of quarter Q1 (2 when quarter 2 is active,
// else 3) on the road.
TEST(RoundAboutLimits, TheProgramsAccessGivesItsCornerChainageOfQuarterOne)
{
    for (const bool quarterTwo : {true, false}) {
        TRoundAboutAccess a;
        a.Access->Options[2].Active = quarterTwo;
        a.Corner(2, 35);
        a.Corner(3, 45);
        EXPECT_NEAR(a.Road->StartXthBetweenRoundAbouts(), quarterTwo ? 35 : 45, 1e-9) << quarterTwo;
        EXPECT_NEAR(a.Road->EndXthBetweenRoundAbouts(), 300, 1e-9);
    }
    // A corner that is not on the road leaves its end as it is.
    TRoundAboutAccess a;
    a.Access->Options[2].Active = true;
    a.Access->RKat.Sec[2] = TRealPoint{Undefined, Undefined};
    EXPECT_EQ(a.Road->StartXthBetweenRoundAbouts(), 0);
}

// The side lines rebuilt from the sections knew no intersection: the zone
// of an access was never found. The road is the access's secondary road:
// the zone ends 5 m past the corner of the side's quarter (quarter 1 on the
// left, 3 on the right when the access lies at the road's start).
TEST(IntersectionZone, TheAccessOfTheRoadsStartEndsItsZoneFiveMetresPastTheCornerOfTheSide)
{
    TRoundAboutAccess a;
    a.Corner(1, 20, 4);
    a.Corner(3, 30, -4);
    bool onStart = false;
    double limit = 0;
    ASSERT_TRUE(a.Road->IntersectionZoneLimit(-52, onStart, limit));
    EXPECT_TRUE(onStart);
    EXPECT_NEAR(limit, 25, 1e-6);
    ASSERT_TRUE(a.Road->IntersectionZoneLimit(52, onStart, limit));
    EXPECT_NEAR(limit, 35, 1e-6);
    // The ring itself is no secondary road: no zone.
    EXPECT_FALSE(a.Ring->IntersectionZoneLimit(52, onStart, limit));
    // Between two roundabouts the whole road is the zone.
    auto second = std::make_unique<TIntersection>(&a.P.Plan());
    second->ConnectedRoad = true;
    second->SecondaryRoadId = a.Road->RoadSetID;
    a.P.Plan().InterSectionList.push_back(std::move(second));
    ASSERT_TRUE(a.Road->IntersectionZoneLimit(52, onStart, limit));
    EXPECT_TRUE(onStart);
    EXPECT_EQ(limit, Undefined);
}
