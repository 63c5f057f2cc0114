// The corner widths an intersection writes into the width diagrams of its
// main, secondary and helper roads.
#include "diagrams/model/intersection_diagrams.h"

#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project.h"
#include "document/project_models.h"
#include "road/design_intersection.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "road/tests/intersection_fixture.h"
#include "road/tests/golden_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

// The registrations these tests change, put back afterwards.
struct TKeptRegistrations {
    // The three copies are taken by the member initialisers, so they hold the registrations as
    // they were before the constructor body registers its own. Moving them into the body after
    // those calls would save the changed state.
    TRoadHooks Hooks = RoadHooks();
    TRoadServices Services = RoadServices();
    TIntersectionSteps Steps = IntersectionSteps();
    TKeptRegistrations()
    {
        RegisterRoadDiagrams();
        RegisterSecCornerStandIns();
    }
    ~TKeptRegistrations()
    {
        RoadHooks() = Hooks;
        RoadServices() = Services;
        IntersectionSteps() = Steps;
    }
};

void WithDiagrams(TProjectModelRegistry& r) { RegisterDiagrams(r); }

// A calculated intersection on roads with stations every 5 m and their
// width diagrams built.
struct TDiagramPlan {
    // Declared before P, so the registrations are in place while the plan is built and are put
    // back only after the plan is destroyed.
    TKeptRegistrations Kept;
    TJunctionPlan P;
    explicit TDiagramPlan(TKind kind, double angle = 90, bool oneWay = false) : P(kind, angle, WithDiagrams)
    {
        P.Sec->Options.UniDirectional = oneWay;
        for (TRoad* road : {P.Main, P.Sec}) {
            // The road is calculated first because the loop below takes its last station from
            // EndXth. The width diagrams have to exist before a test calls SyncWidthDiagrams,
            // which writes the corner widths into them.
            road->Calculate();
            for (double s = 0; s <= road->EndXth(); s += 5)
                road->AddDiaPlace(s);
            CalculateWidthDiagrams(*road, 0);
        }
        P.X->Name = "K1";
        auto& design = dynamic_cast<TDesignIntersection&>(*P.X);
        EXPECT_TRUE(design.CalculateIntersection(true));
    }
    // Gives null both for a road without a diagram set and for a set without this code, so callers
    // test the result before reading points.
    TDiagramma* Diagram(TRoad* road, int code) const
    {
        TDiagrammata* set = RoadDiagrams(*road);
        return set ? set->DiagrammaByCode(code) : nullptr;
    }
};

std::string Num(double v)
{
    // Rounding comes before the test for zero: -0.0004 rounds to -0.0, which compares equal to 0
    // and is printed as "0.000" and not "-0.000". Without this a tiny change of sign would alter
    // the golden text.
    const double r = std::round(v * 1000) / 1000;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, r == 0 ? 0.0 : r, std::chars_format::fixed, 3);
    return std::string(buf, res.ptr);
}

// The points of the four width diagrams of a road within the stretch.
std::string Dump(const TDiagramPlan& d, TRoad* road, const std::string& name, double from, double to)
{
    std::string out;
    for (const int code : {-3, -2, 2, 3}) {
        out += name + " " + std::to_string(code) + ":";
        // A missing diagram still leaves its line with the name and code and no points, so its
        // absence shows as a difference in the text. Both limits of the stretch are inclusive.
        if (const TDiagramma* D = d.Diagram(road, code))
            for (const TDiagrammaPoint& p : D->Points())
                if (p.X >= from && p.X <= to)
                    out += " " + Num(p.X) + "/" + Num(p.Y);
        out += "\n";
    }
    return out;
}

// Two points at the same station count as ordered; only a step backwards fails. A diagram with no
// point or one point is in order.
bool InOrder(const TDiagramma& D)
{
    for (int i = 1; i < D.Count(); ++i)
        if (D.iPoint(i)->X < D.iPoint(i - 1)->X)
            return false;
    return true;
}

}  // namespace

TEST(IntersectionWidthDiagrams, CornerWidthsOfBothRoadsMatchTheirGoldenTextAndASecondRunChangesNothing)
{
    for (auto [angle, name] : {std::pair{90.0, "intersection_widths_90.txt"}, std::pair{60.0, "intersection_widths_60.txt"}}) {
        SCOPED_TRACE(name);
        TDiagramPlan d(TKind::Crossing, angle);
        ASSERT_TRUE(d.P.X->Calculated);
        d.P.X->SyncWidthDiagrams();
        // The golden text covers 80 m on both sides of the crossing on each road, which leaves out
        // points far from the corners.
        const std::string text = Dump(d, d.P.Main, "main", d.P.X->MainXth - 80, d.P.X->MainXth + 80) +
                                 Dump(d, d.P.Sec, "secondary", d.P.X->SecXth - 80, d.P.X->SecXth + 80);
        test_junction::CheckGoldenText(VIALTRO_TEST_DATA, text, name);
        // The second run is compared over the whole length of both roads, not just the golden
        // stretch, so a point added or moved far from the crossing is noticed too. The comparison
        // sees differences down to the three decimals of Num.
        const std::string first = Dump(d, d.P.Main, "main", 0, 1e9) + Dump(d, d.P.Sec, "secondary", 0, 1e9);
        d.P.X->SyncWidthDiagrams();
        EXPECT_EQ(Dump(d, d.P.Main, "main", 0, 1e9) + Dump(d, d.P.Sec, "secondary", 0, 1e9), first);
        for (TRoad* road : {d.P.Main, d.P.Sec})
            for (const int code : {-3, -2, 2, 3})
                if (const TDiagramma* D = d.Diagram(road, code)) {
                    EXPECT_TRUE(InOrder(*D)) << code;
                }
    }
}

TEST(IntersectionWidthDiagrams, StationsExactlyAtTheCornerStationsOrAMarkPointAreNotRewritten)
{
    TDiagramPlan d(TKind::Crossing);
    TIntersection& x = *d.P.X;
    const double X1 = x.MainXthOfCorner(x.RKat, -1, -1);
    const double M1 = d.P.Main->KmPosOfPoint(x.Options[1].MarkPoint);
    const double X2 = x.MainXthOfCorner(x.RKat, -1, +1);
    // The stations are added before the sync and have to exist, or nothing would lie exactly on
    // the corner stations and the mark point and the counts below would prove nothing.
    for (const double s : {X1, M1, X2})
        ASSERT_NE(d.P.Main->AddDiaPlace(s), nullptr);
    x.SyncWidthDiagrams();
    const TDiagramma* D = d.Diagram(d.P.Main, -3);
    ASSERT_NE(D, nullptr);
    const auto at = [&](double s) {
        int n = 0;
        // Counts the points at one station. A station that was written again beside the corner's
        // own value would give 2 here.
        for (const TDiagrammaPoint& p : D->Points())
            n += std::abs(p.X - s) < 1e-6;
        return n;
    };
    // The stretch's ends keep only the value put back there, the mark point
    // only the width measured at it.
    EXPECT_EQ(at(X1), 1);
    EXPECT_EQ(at(M1), 1);
    EXPECT_EQ(at(X2), 1);
    EXPECT_TRUE(InOrder(*D));
}

TEST(IntersectionWidthDiagrams, PavementDiagramHasThePavementAndTheDeckCornerWidthOneMillimetreApartAtEachMarkPoint)
{
    TDiagramPlan d(TKind::Crossing);
    TIntersection& x = *d.P.X;
    x.SyncWidthDiagrams();
    for (const int s : {-1, +1}) {
        const TDiagramma* pavement = d.Diagram(d.P.Main, 2 * s);
        ASSERT_NE(pavement, nullptr);
        // Side -1 has quarters 1 and 3, side +1 has 2 and 4. In quarters 1 and 2 the deck width
        // stands 1 mm after the mark point, in 3 and 4 it stands 1 mm before it.
        for (const int q : {s < 0 ? 1 : 2, s < 0 ? 3 : 4}) {
            const double M = d.P.Main->KmPosOfPoint(x.Options[q].MarkPoint);
            const double other = M + (q <= 2 ? 0.001 : -0.001);
            // Both stay at -1 if the diagram has no point at the station, so a missing point fails
            // the comparison with the measured width. The 1e-7 tolerance is far below the 0.001
            // between the stations, so one point cannot serve for both.
            double wPavement = -1, wDeck = -1;
            for (const TDiagrammaPoint& p : pavement->Points()) {
                if (std::abs(p.X - M) < 1e-7)
                    wPavement = p.Y;
                if (std::abs(p.X - other) < 1e-7)
                    wDeck = p.Y;
            }
            // The expected widths are measured afresh from the axis points of the two stations to
            // the same mark point, with the pavement code at M and the deck code at the shifted
            // station.
            TRealPoint A, B;
            d.P.Main->ItemsofAxis(M, A);
            d.P.Main->ItemsofAxis(other, B);
            double expectPavement = 0, expectDeck = 0;
            ASSERT_TRUE(x.CornerWidthAlong(A, x.Options[q].MarkPoint, 2 * s, q, expectPavement));
            ASSERT_TRUE(x.CornerWidthAlong(B, x.Options[q].MarkPoint, 3 * s, q, expectDeck));
            EXPECT_NEAR(wPavement, expectPavement, 1e-9) << q;
            EXPECT_NEAR(wDeck, expectDeck, 1e-9) << q;
            EXPECT_GT(wDeck, wPavement) << q;
        }
    }
}

TEST(IntersectionWidthDiagrams, SecondaryRoadStartingAtTheMainRoadWritesTheCornerWidthAgainAtItsStart)
{
    TDiagramPlan d(TKind::TJunction);
    TIntersection& x = *d.P.X;
    ASSERT_TRUE(x.Calculated);
    x.SyncWidthDiagrams();
    for (const int s : {-1, +1}) {
        // The secondary road leaves the main road on one side only, so on each of its sides the
        // quarter ahead is active and the one behind is not.
        const int q = x.QuarterFromSecSideSign(s, +1);
        ASSERT_TRUE(x.QuarterActive(q));
        ASSERT_FALSE(x.QuarterActive(x.QuarterFromSecSideSign(s, -1)));
        const TDiagramma* D = d.Diagram(d.P.Sec, 3 * s);
        ASSERT_NE(D, nullptr);
        const TRealPoint M = x.Options[q].MarkPoint;
        TRealPoint A;
        // The width is measured at the station of the mark point, yet the diagram has to show this
        // same value at station 0. The road therefore keeps the corner width from its start.
        d.P.Sec->ItemsofAxis(d.P.Sec->KmPosOfPoint(M), A);
        double W = 0;
        ASSERT_TRUE(x.CornerWidthAlong(A, M, 3 * s, q, W));
        ASSERT_GT(D->Count(), 0);
        EXPECT_NEAR(D->iPoint(0)->X, 0, 1e-9) << s;
        EXPECT_NEAR(D->iPoint(0)->Y, W, 1e-9) << s;
        EXPECT_TRUE(InOrder(*D));
    }
}

TEST(IntersectionWidthDiagrams, AccessLeavesTheMainRoadsDiagramsAndClosesItsHelperRoadsOnTheMainRoad)
{
    for (const bool oneWay : {false, true}) {
        SCOPED_TRACE(oneWay);
        TDiagramPlan d(TKind::Access, 90, oneWay);
        TIntersection& x = *d.P.X;
        ASSERT_TRUE(x.Calculated);
        // Covers the main road from its start to beyond its end. The text is taken before and
        // after the sync and must be identical.
        const auto dump = [&] { return Dump(d, d.P.Main, "main", 0, 1e9); };
        const std::string before = dump();
        x.SyncWidthDiagrams();
        EXPECT_EQ(dump(), before);
        // The side that closes on the main road: 0.01 on the pavement and
        // 0.02 on the deck (0.03 on a two-way road's axis side) at the same
        // stations.
        int helpers = 0, closedPavement = 0, closedDeck = 0;
        // A negative id means that the access has no such helper road, and it is skipped. The
        // count checked at the end makes sure that skipping does not hide a missing road.
        for (const int32_t id : {x.InRoadId, x.OutRoadId}) {
            TRoad* H = id >= 0 ? d.P.Plan->RoadByRoadSetID(id) : nullptr;
            if (!H)
                continue;
            ++helpers;
            for (const int s : {-1, +1}) {
                const TDiagramma* DW = d.Diagram(H, 2 * s);
                const TDiagramma* DD = d.Diagram(H, 3 * s);
                ASSERT_TRUE(DW && DD);
                EXPECT_TRUE(InOrder(*DW));
                EXPECT_TRUE(InOrder(*DD));
                for (const TDiagrammaPoint& p : DW->Points()) {
                    // The closing width is a fixed value, so it is recognised with a tolerance of
                    // 1e-12; ordinary widths are passed over.
                    if (std::abs(p.Y - 0.01) > 1e-12)
                        continue;
                    ++closedPavement;
                    bool deck = false;
                    for (const TDiagrammaPoint& q : DD->Points())
                        deck |= std::abs(q.X - p.X) < 1e-9 && std::abs(q.Y - (oneWay ? 0.02 : 0.03)) < 1e-12;
                    closedDeck += deck;
                }
            }
            // Each station's widths come from the diagrams.
            for (const auto& st : H->DiaPlaceList)
                EXPECT_NEAR(st->KatUserLeft, d.Diagram(H, -3)->ValueAt(st->KiloPos), 1e-9);
        }
        EXPECT_EQ(helpers, oneWay ? 1 : 2);
        // At least two closing points for each helper road, so a two-way access needs four or
        // more. The next check then demands a deck partner for each of them.
        EXPECT_GE(closedPavement, 2 * helpers);
        EXPECT_EQ(closedDeck, closedPavement);
    }
}
