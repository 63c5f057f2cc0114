// Degenerate roads and undefined or non-finite inputs through every finder:
// each ends with an error or with defined curves, and never hangs.
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/sight/sight_curve.h"
#include "road/sight/sight_services.h"
#include "road/sight/tests/sight_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <string>

namespace vialtro::sight {
namespace {

// Copies the global services and puts them back on destruction, so that what a test registers does
// not reach the tests after it, even when it leaves early.
struct TServicesScope {
    TRoadServices Saved = RoadServices();
    ~TServicesScope() { RoadServices() = Saved; }
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Make fills in the road and its grade diagram before the safety table is created.
struct TCase {
    const char* Name;
    std::function<void(TRoad&, TDiagramma&)> Make;
};

// Only NaN fails here: an infinite coordinate passes, and so does a curve without points.
void CheckDefined(const TRoadSightCurve& c)
{
    for (int i = 0; i < c.Count(); ++i) {
        double x = 0, y = 0;
        c.Point(i, x, y);
        EXPECT_FALSE(std::isnan(x));
        EXPECT_FALSE(std::isnan(y));
    }
}

TEST(SightBadInput, DegenerateRoadsAndUndefinedInputsEndInAnErrorOrDefinedCurves)
{
    // Must stand before the registration, or the copy would already hold the registered services.
    TServicesScope scope;
    RegisterSightServices();
    const auto straight = [](TRoad& r) { test::BuildRoad(r, {{0, 0}, {300, 0}}); };
    const TCase cases[] = {
        {"no vertices", [](TRoad&, TDiagramma&) {}},
        {"one vertex", [](TRoad& r, TDiagramma&) { test::BuildRoad(r, {{5, 5}}); }},
        {"zero length",
         [](TRoad& r, TDiagramma&) {
             // Two equal vertices give an axis of length zero, with one station on it.
             test::BuildRoad(r, {{5, 5}, {5, 5}});
             r.AddDiaPlace(0);
         }},
        {"no stations", [&](TRoad& r, TDiagramma&) { straight(r); }},
        {"one station",
         [&](TRoad& r, TDiagramma&) {
             straight(r);
             r.AddDiaPlace(100);
         }},
        {"free space NaN and undefined",
         [&](TRoad& r, TDiagramma&) {
             straight(r);
             test::StationsEvery(r, 30);
             int k = 0;
             for (auto& d : r.DiaPlaceList) {
                 // The two remainders mix the bad values: k = 0 gives Undefined right and -5 left,
                 // k = 1 NaN and infinity, k = 2 Undefined and infinity, k = 3 NaN and -5.
                 d->FreeSpaceR = k % 2 ? NaN : Undefined;
                 d->FreeSpaceL = k % 3 ? std::numeric_limits<double>::infinity() : -5;
                 ++k;
             }
         }},
        {"grade NaN and undefined",
         [&](TRoad& r, TDiagramma& g) {
             straight(r);
             test::StationsEvery(r, 30);
             // The end points are sound, so the grade line spans the whole road and the bad
             // heights and radius lie inside it.
             g.NewPoint(0, 100);
             g.NewPoint(100, NaN).R = 2000;
             g.NewPoint(200, Undefined).R = NaN;
             g.NewPoint(300, 90);
         }},
        {"steep downhill",
         [&](TRoad& r, TDiagramma& g) {
             straight(r);
             test::StationsEvery(r, 30);
             // A fall of 300 m over 300 m is a grade of -100 %.
             g.NewPoint(0, 300);
             g.NewPoint(300, 0);
         }},
        {"no speed anywhere",
         [&](TRoad& r, TDiagramma&) {
             // Make runs after the common options are set, so this replaces the road type 0 given
             // to every case.
             r.Options.RoadType = 9;
             straight(r);
             test::StationsEvery(r, 30);
         }},
        {"huge coordinates",
         [](TRoad& r, TDiagramma&) {
             // Near 1e9 neighbouring doubles are about 1.2e-7 apart, so differences of coordinates
             // lose most of their decimals.
             test::BuildRoad(r, {{1e9, 1e9}, {1e9 + 400, 1e9 + 30, 200, 100}, {1e9 + 800, 1e9}});
             test::StationsEvery(r, 40);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject project;
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        auto diags = std::make_unique<TDiagrammata>(&project);
        TDiagramma& grade = diags->ReNewDiagramma(0, "grade");
        // Moving the pointer hands over ownership but leaves the object in place, so the reference
        // grade stays valid.
        set->Diagrammata = std::move(diags);
        TRoad road(&project);
        road.RoadSetID = set->Id;
        test::PlainOptions(road);
        road.Options.RoadType = 0;
        road.Options.DesignSpeed = 80;
        for (int i = 0; i < road.PICount(); ++i)
            road.iPI(i)->DesignSpeed = 80;
        c.Make(road, grade);
        // The vertices that Make builds did not exist at the first loop, so they get their speed
        // here.
        for (int i = 0; i < road.PICount(); ++i)
            road.iPI(i)->DesignSpeed = 80;
        // Created only now, so that the table is made for the finished road.
        road.SafetyTable = RoadServices().NewSafetyTable(road);
        // The order matters: the total distance comes last, after the plan and profile distances.
        const std::function<void()> steps[] = {
            [&] { road.FindNeededVisLength(); },       [&] { road.FindNeededFreeSpace(); },
            [&] { road.FindOrzAvailableVisLength(); }, [&] { road.FindLseAvailableVisLength(); },
            [&] { road.FindTtlAvailableVisLength(); },
        };
        for (const auto& step : steps) {
            // Each step has its own try, so a failure does not keep the later steps from running
            // on what it left behind. An exception not derived from std::exception still fails the
            // test.
            try {
                step();
            } catch (const std::exception& e) {
                EXPECT_FALSE(std::string(e.what()).empty());
            }
        }
        // A step that failed may leave its curve unset, which is accepted; the curves that exist
        // are checked even after an error.
        for (const auto* curve : {&road.NeededVisLengthL, &road.NeededVisLengthR, &road.NeededFreeSpaceL,
                                  &road.NeededFreeSpaceR, &road.OrzAvailableVisLengthL,
                                  &road.OrzAvailableVisLengthR, &road.LseAvailableVisLengthL,
                                  &road.LseAvailableVisLengthR, &road.TtlAvailableVisLengthL,
                                  &road.TtlAvailableVisLengthR})
            if (*curve)
                CheckDefined(**curve);
    }
}

}  // namespace
}  // namespace vialtro::sight
