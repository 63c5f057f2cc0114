// The side lines rebuilt from the stations' section values: the user
// pavement and deck edges, the ditch edge and bottoms, the slope classes and
// the intersection zone answered by a stand-in.
#include "core/road_options.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vialtro;

namespace {

// A straight road along x of 400 m with the standard lines and stations at
// the chainages given, each with a 3.5 m pavement and a 4.5 m deck.
struct TSideRoad {
    TRoad Road;
    explicit TSideRoad(const std::vector<double>& stations)
    {
        TRoadOptions& o = Road.Options;
        o.PlatosLeft = o.PlatosRight = 3.5;
        o.ErismaLeft = o.ErismaRight = 1;
        o.LeaLeft = o.LeaRight = 0;
        o.SecAxisLeft = o.SecAxisRight = 0;
        o.NisidaLeft = o.NisidaRight = 0;
        o.SweptPathDistLeft = o.SweptPathDistRight = 0;
        o.OriogrFollowAxes = o.NisidesFollowAxes = false;
        Road.AutoDiaPlace = false;
        for (double x : {0.0, 400.0}) {
            TRoadPI* pi = Road.NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road.Calculate(true);
        for (double x : stations) {
            TDiaPlace* d = Road.NewDiaPlace();
            d->KiloPos = x;
            d->OdoPlatosLeft = d->OdoPlatosRight = d->OdoUserLeft = d->OdoUserRight = 3.5;
            d->KatPlatosLeft = d->KatPlatosRight = d->KatUserLeft = d->KatUserRight = 4.5;
            d->PranType = 1;
        }
    }
    TDiaPlace& At(int i) { return *Road.DiaPlaceList[static_cast<size_t>(i)]; }
};

// The line's chainages, rounded to 0.1 mm.
std::vector<double> Stations(const TParLine& line)
{
    std::vector<double> out;
    for (const auto& p : line.ParPoints)
        out.push_back(std::round(p->_Xth * 1e4) / 1e4);
    return out;
}

TEST(SideLineClasses, SlopeClassesBySideAndTheBreakBetweenStations)
{
    struct TCase {
        int a, b, sign;
        bool same;
    };
    for (const TCase c : {TCase{1, 2, -5, true}, TCase{1, 2, 5, false}, TCase{2, 4, 1, true}, TCase{1, 1, 0, false},
                          TCase{3, 4, -1, true}, TCase{1, 3, 1, true}, TCase{0, 0, 1, false}, TCase{5, 5, -1, false}})
        EXPECT_EQ(TRoad::SamePranes(c.a, c.b, c.sign), c.same) << c.a << " " << c.b << " " << c.sign;
    EXPECT_TRUE(TRoad::SameZeroState(0.005, -0.009));
    EXPECT_FALSE(TRoad::SameZeroState(0.005, 0.02));
    EXPECT_TRUE(TRoad::SameZeroState(1, -3));

    TSideRoad r({0, 100});
    r.At(1).PranType = 4;
    r.At(1).TexBeginRight = 5;
    r.At(1).TexEndRight = 9;
    EXPECT_TRUE(r.Road.ChangePranesNeeded(1, 1));
    EXPECT_FALSE(r.Road.ChangePranesNeeded(0, 1));
    EXPECT_FALSE(r.Road.ChangePranesNeeded(2, 1));
    // Without slope widths at either station there is nothing to break.
    r.At(1).TexEndRight = 5.01;
    EXPECT_FALSE(r.Road.ChangePranesNeeded(1, 1));
}

TEST(SideLineRebuild, OneStationGivesOnePointPerLine)
{
    TSideRoad r({50});
    r.At(0).TafRight = 6;
    r.Road.CalcUserOdostromaFromSec(52);
    ASSERT_NE(r.Road.CalcUserKatastromaFromSec(102), nullptr);
    const TParLine* ditch = r.Road.CalcTafroFromSec(141);
    ASSERT_NE(ditch, nullptr);
    EXPECT_EQ(Stations(*ditch), (std::vector<double>{50}));
    EXPECT_NEAR(ditch->iPoint(0)->_W, 2.5, 1e-12);
    EXPECT_EQ(Stations(*r.Road.ParLineByID(102)), (std::vector<double>{50}));
    // The pavement edge is the copy of the standard one.
    EXPECT_EQ(Stations(*r.Road.ParLineByID(52)), Stations(*r.Road.ParLineByID(51)));
    // No stations: nothing rebuilt.
    TSideRoad none({});
    EXPECT_EQ(none.Road.CalcTafroFromSec(141), nullptr);
    EXPECT_EQ(none.Road.CalcUserKatastromaFromSec(-102), nullptr);
    EXPECT_EQ(none.Road.ParLineByID(52), nullptr);
}

TEST(SideLineRebuild, UserPavementWithinHalfAMillimetreIsAnExactCopyAndADepartureBends)
{
    TSideRoad r({0, 100, 200, 300});
    r.At(2).OdoUserLeft = 3.5004;
    r.Road.CalcUserOdostromaFromSec(-52);
    const TParLine& base = *r.Road.ParLineByID(-51);
    const TParLine& copy = *r.Road.ParLineByID(-52);
    ASSERT_EQ(copy.Count(), base.Count());
    for (int i = 0; i < base.Count(); ++i) {
        EXPECT_EQ(copy.iPoint(i)->_Xth, base.iPoint(i)->_Xth);
        EXPECT_EQ(copy.iPoint(i)->_W, base.iPoint(i)->_W);
    }
    // A user width of 5 m at station 2: the line runs straight from station
    // 1 through it to station 3.
    r.At(2).OdoUserLeft = 5;
    r.Road.CalcUserOdostromaFromSec(-52);
    EXPECT_DOUBLE_EQ(copy.GetWidthAtXth(200), -5);
    EXPECT_NEAR(copy.GetWidthAtXth(150), -4.25, 1e-9);
    EXPECT_NEAR(copy.GetWidthAtXth(250), -4.25, 1e-9);
    EXPECT_NEAR(copy.iPoint(copy.ParPointAtXth(200))->_Y, 5, 1e-9);
}

TEST(SideLineRebuild, LiningChangeAloneStepsTheEdgeAndBottomsAndEqualBottomsBuildOneLine)
{
    TSideRoad r({0, 100});
    for (int i : {0, 1}) {
        r.At(i).TafRight = 6;
        r.At(i).TafBiRight = r.At(i).TafBoRight = 5.5;
    }
    r.At(1).UseEpendTafrosR = true;
    const TParLine* edge = r.Road.CalcTafroFromSec(141);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(Stations(*edge), (std::vector<double>{0, 49.999, 49.9995, 50.0005, 50.001, 100}));
    EXPECT_TRUE(edge->iPoint(2)->PenIsUp());
    const TParLine* inner = r.Road.CalcTafroFromSec(142);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(Stations(*inner), (std::vector<double>{0, 49.999, 50.001, 100}));
    EXPECT_TRUE(inner->iPoint(1)->PenIsUp());
    // The two bottoms coincide at every station: the outer one is not built.
    EXPECT_EQ(r.Road.CalcTafroFromSec(143), nullptr);
    EXPECT_EQ(r.Road.ParLineByID(143), nullptr);
}

TEST(SideLineRebuild, DitchAppearingIsHiddenBeforeAndShownAfterItsPair)
{
    TSideRoad r({0, 100});
    r.At(1).TafLeft = 6;
    // The user pavement line is missing: its width counts as 0.
    ASSERT_EQ(r.Road.ParLineByID(-52), nullptr);
    const TParLine* edge = r.Road.CalcTafroFromSec(-141);
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(Stations(*edge), (std::vector<double>{0, 49.999, 50.001, 100}));
    const std::vector<bool> pens{edge->iPoint(0)->PenIsUp(), edge->iPoint(1)->PenIsUp(), edge->iPoint(2)->PenIsUp(),
                                 edge->iPoint(3)->PenIsUp()};
    EXPECT_EQ(pens, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(edge->Parent, nullptr);
}

TEST(SideLineRebuild, DeckEdgeStepBetweenSlopeClassesIsOnePointInsideTheIntersectionZone)
{
    TSideRoad r({0, 100});
    r.At(1).PranType = 4;  // cut on the right from fill
    r.At(1).KatUserRight = 3.5;  // the deck edge meets the pavement edge
    r.Road.CalcUserOdostromaFromSec(52);
    TParLine* deck = r.Road.CalcUserKatastromaFromSec(102);
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(Stations(*deck), (std::vector<double>{0, 49.999, 50.001, 100}));
    const auto saved = RoadServices().IntersectionZoneLimit;
    struct TZone {
        bool onStart;
        double limit;
    };
    for (const TZone z : {TZone{true, 80}, TZone{false, Undefined}}) {
        RoadServices().IntersectionZoneLimit = [z](const TRoad&, int, bool& onStart, double& x) {
            onStart = z.onStart;
            x = z.limit;
            return true;
        };
        deck = r.Road.CalcUserKatastromaFromSec(102);
        EXPECT_EQ(Stations(*deck), (std::vector<double>{0, 50, 100})) << z.limit;
        EXPECT_NEAR(deck->iPoint(1)->_W, -0.5, 1e-12);
    }
    // Outside the zone (it ends before the middle) the step stays.
    RoadServices().IntersectionZoneLimit = [](const TRoad&, int, bool& onStart, double& x) {
        onStart = true;
        x = 20;
        return true;
    };
    deck = r.Road.CalcUserKatastromaFromSec(102);
    EXPECT_EQ(deck->Count(), 4);
    RoadServices().IntersectionZoneLimit = saved;
}

// The pens and colour classes of a line's points.
std::vector<int> Pens(const TParLine& line)
{
    std::vector<int> out;
    for (const auto& p : line.ParPoints)
        out.push_back(p->PenIsUp() ? 1 : 0);
    return out;
}
std::vector<int> Colors(const TParLine& line)
{
    std::vector<int> out;
    for (const auto& p : line.ParPoints)
        out.push_back(p->ColorInteger());
    return out;
}
std::vector<double> Widths(const TParLine& line)
{
    std::vector<double> out;
    for (const auto& p : line.ParPoints)
        out.push_back(std::round(p->_W * 1e6) / 1e6);
    return out;
}

TEST(SlopeLines, OneSlopeClassGivesALandTakePointPerStationAndSlopeStartsOnlyWhereTheyChange)
{
    TSideRoad r({0, 80, 160, 240, 320});
    const double begins[] = {6, 6, 6, 8, 8};
    for (int i = 0; i < 5; ++i) {
        r.At(i).TexBeginRight = begins[i];
        r.At(i).TexEndRight = 9 + i;
    }
    const TParLine* take = r.Road.CalcKatalipsiFromSec(121);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Stations(*take), (std::vector<double>{0, 80, 160, 240, 320}));
    EXPECT_EQ(Widths(*take), (std::vector<double>{4.5, 5.5, 6.5, 7.5, 8.5}));
    EXPECT_EQ(Colors(*take), (std::vector<int>(5, 1)));
    EXPECT_EQ(take->Parent, r.Road.ParLineByID(101));
    // The slope start runs straight over 80: a point at 160 before the
    // change at 240, none at 80.
    const TParLine* start = r.Road.CalcBegPranesFromSec(111);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Stations(*start), (std::vector<double>{0, 160, 240, 320}));
    EXPECT_EQ(Widths(*start), (std::vector<double>{1.5, 1.5, 3.5, 3.5}));
    EXPECT_EQ(Pens(*start), (std::vector<int>(4, 0)));
    // The same on the left, with negative widths.
    for (int i = 0; i < 5; ++i)
        r.At(i).TexEndLeft = 6;
    EXPECT_EQ(Widths(*r.Road.CalcKatalipsiFromSec(-121)), (std::vector<double>(5, -1.5)));
    // No stations: nothing built.
    TSideRoad none({});
    EXPECT_EQ(none.Road.CalcKatalipsiFromSec(121), nullptr);
    EXPECT_EQ(none.Road.CalcBegPranesFromSec(-111), nullptr);
    EXPECT_EQ(none.Road.ParLineByID(121), nullptr);
}

TEST(SlopeLines, SlopeStartOnTheDeckEdgeHidesTheLineUpToTheFirstFillCutChange)
{
    TSideRoad r({0, 100, 200});
    r.At(0).TexBeginRight = r.At(1).TexBeginRight = 4.5;
    r.At(2).TexBeginRight = 6;
    r.At(2).PranType = 4;  // cut on the right
    const TParLine* start = r.Road.CalcBegPranesFromSec(111);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Stations(*start), (std::vector<double>{0, 100, 149.999, 150.001, 200}));
    EXPECT_EQ(Widths(*start), (std::vector<double>{0, 0, 0, 1.5, 1.5}));
    // The point at 100 continues the hidden stretch before it, although the
    // jump after it was written first.
    EXPECT_EQ(Pens(*start), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(Colors(*start), (std::vector<int>{1, 1, 1, 2, 2}));
}

TEST(SlopeLines, FirstPointOfEverySlopeStartJumpIsOfTheFillClass)
{
    struct TCase {
        int from, to;
        std::vector<int> colors;
    };
    for (const TCase& c : {TCase{1, 4, {1, 1, 2, 2}}, TCase{4, 1, {2, 1, 1, 1}}, TCase{2, 1, {2, 1, 1, 1}}}) {
        TSideRoad r({0, 100});
        r.At(0).PranType = c.from;
        r.At(1).PranType = c.to;
        r.At(0).TexBeginRight = 6;
        r.At(1).TexBeginRight = 7;
        const TParLine* start = r.Road.CalcBegPranesFromSec(111);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(Stations(*start), (std::vector<double>{0, 49.999, 50.001, 100})) << c.from << c.to;
        EXPECT_EQ(Colors(*start), c.colors) << c.from << c.to;
        EXPECT_EQ(Widths(*start), (std::vector<double>{1.5, 1.5, 2.5, 2.5})) << c.from << c.to;
    }
}

TEST(SlopeLines, LandTakeJumpBetweenFillAndCutTakesTheWiderSlopeStartOrTheMeanOfLinedDitches)
{
    struct TCase {
        const char* what;
        int side;
        double taf0, taf1;
        bool lined0, lined1;
        double width;  // both points of the jump
    };
    for (const TCase& c : {TCase{"no ditches", 1, 0, 0, false, false, 3},
                           TCase{"no ditches, left", -1, 0, 0, false, false, -3},
                           TCase{"lined ditch beside none", 1, 6, 0, true, false, 3},
                           TCase{"none beside a lined ditch", 1, 0, 6, false, true, 3},
                           TCase{"two lined ditches", 1, 6, 6.5, true, true, 2.25}}) {
        TSideRoad r({0, 100});
        r.At(1).PranType = 4;  // cut on both sides
        for (int i : {0, 1}) {
            TDiaPlace& d = r.At(i);
            (c.side < 0 ? d.TexBeginLeft : d.TexBeginRight) = i == 0 ? 6 : 7.5;
            (c.side < 0 ? d.TexEndLeft : d.TexEndRight) = 10;
            (c.side < 0 ? d.TafLeft : d.TafRight) = i == 0 ? c.taf0 : c.taf1;
            (c.side < 0 ? d.UseEpendTafrosL : d.UseEpendTafrosR) = i == 0 ? c.lined0 : c.lined1;
        }
        const TParLine* take = r.Road.CalcKatalipsiFromSec(c.side * 121);
        ASSERT_NE(take, nullptr);
        ASSERT_EQ(Stations(*take), (std::vector<double>{0, 49.999, 50.001, 100})) << c.what;
        EXPECT_NEAR(take->iPoint(1)->_W, c.width, 1e-12) << c.what;
        EXPECT_NEAR(take->iPoint(2)->_W, c.width, 1e-12) << c.what;
        EXPECT_EQ(Colors(*take), (std::vector<int>{1, 1, 2, 2})) << c.what;
        EXPECT_EQ(Pens(*take), (std::vector<int>(4, 0))) << c.what;
    }
}

TEST(SlopeLines, DitchCrossesTheSlopeStartWithTheBoundsIncluded)
{
    TSideRoad r({0, 100});
    r.At(0).TexBeginRight = 6;
    r.At(1).TexBeginRight = 8;
    r.At(0).TexBeginLeft = 6;
    r.At(1).TexBeginLeft = 8;
    struct TCase {
        int parId;
        double tPrev, tCur;
        bool crosses;
    };
    for (const TCase c : {TCase{111, 0, 6, true}, TCase{111, 0, 8, true}, TCase{111, 7, 0, true},
                          TCase{111, 0, 5.99, false}, TCase{111, 0, 8.01, false}, TCase{-111, 0, -7, true},
                          TCase{-111, -8.5, 0, false}, TCase{-111, -6, -8, true}})
        EXPECT_EQ(r.Road.DitchCrossesSlopeStart(1, c.parId, c.tPrev, c.tCur), c.crosses)
            << c.parId << " " << c.tPrev << " " << c.tCur;
    EXPECT_FALSE(r.Road.DitchCrossesSlopeStart(0, 111, 0, 7));
    EXPECT_FALSE(r.Road.DitchCrossesSlopeStart(2, 111, 0, 7));
}

TEST(SlopeLines, DitchAppearingAcrossTheSlopeStartBendsTheLineAtTheMiddleWithoutThePavementLine)
{
    TSideRoad r({0, 100});
    r.At(0).TexBeginRight = 6;
    r.At(1).TexBeginRight = 8;
    r.At(1).TafRight = 7;
    // The user pavement line is not built yet: its width counts as 0.
    ASSERT_EQ(r.Road.ParLineByID(52), nullptr);
    const TParLine* start = r.Road.CalcBegPranesFromSec(111);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(Stations(*start), (std::vector<double>{0, 50, 100}));
    // The ditch edge 2.5 m beyond the deck edge, corrected by how far the
    // deck line lies from the pavement edge at the middle.
    const double w101 = r.Road.ParLineByID(101)->GetWidthAtXth(50);
    EXPECT_NEAR(start->iPoint(1)->_W, 2.5 - (w101 - (4.5 - 3.5)), 1e-9);
    EXPECT_EQ(Pens(*start), (std::vector<int>(3, 0)));
    EXPECT_EQ(Widths(*start)[2], 3.5);
}

TEST(SideLineRebuild, DitchStationPassedOverBeforeItAppearsStaysHidden)
{
    TSideRoad r({0, 100, 200, 300});
    r.At(2).TafRight = r.At(3).TafRight = 6;
    const TParLine* edge = r.Road.CalcTafroFromSec(141);
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(Stations(*edge), (std::vector<double>{0, 100, 149.999, 150.001, 200, 300}));
    // The point at 100 carries on the hidden stretch from 0, not the pen of
    // the jump written before it.
    EXPECT_EQ(Pens(*edge), (std::vector<int>{1, 1, 0, 0, 0, 0}));
}

TEST(EdgeOffsets, InnerLinesEndsOfTheStationsAndOneStationRoad)
{
    for (const auto& [id, inner] : std::vector<std::pair<int, int>>{
             {-142, -52}, {111, 101}, {-52, -51}, {31, 31}, {102, 102 - 1}, {-121, -101}, {143, 52}})
        EXPECT_EQ(TRoad::ParIdofProperInner(id), inner) << id;

    TSideRoad r({0, 100});
    r.At(0).KatUserRight = r.At(1).KatUserRight = 5.5;
    int pran = -1, tafros = -1;
    // At the last station's chainage, and beyond it: 0 with the flags 0.
    for (double x : {100.0, 150.0}) {
        EXPECT_EQ(r.Road.DistFromProperInner(102, x, pran, tafros), 0) << x;
        EXPECT_EQ(pran, 0);
        EXPECT_EQ(tafros, 0);
    }
    EXPECT_NEAR(r.Road.DistFromProperInner(102, 50, pran, tafros), 1, 1e-12);
    EXPECT_EQ(pran, r.At(0).PranColor(false));
    TRealPoint p{};
    // The user deck edge 1 m beyond the 4.5 m deck, on the right (-y).
    EXPECT_NEAR(r.Road.DistFromAxisByXth(102, 50, p), 5.5, 1e-9);
    EXPECT_NEAR(p.xi, 50, 1e-9);
    EXPECT_NEAR(p.yi, -5.5, 1e-9);

    TSideRoad one({60});
    one.At(0).KatUserLeft = 6;
    EXPECT_NEAR(one.Road.DistFromProperInner(-102, 10, pran, tafros), 1.5, 1e-12);
    EXPECT_NEAR(one.Road.DistProperInnerFromAxis(-102, 10), one.At(0).DistFromAxis(-101), 1e-12);
}

TEST(EdgeOffsets, DitchWithoutBreakGivesTheMeanAndTheLaterFlagsPastTheMiddle)
{
    TSideRoad r({0, 100});
    r.At(1).PranType = 4;  // the slope class changes on the right
    r.At(0).TafRight = 6;
    r.At(1).TafRight = 7;
    r.Road.CalcUserOdostromaFromSec(52);
    double W1 = 0, W2 = 0;
    EXPECT_EQ(r.Road.BreakBetweenDiaplacesTafros(141, 1, W1, W2), Undefined);
    int pran = 0, tafros = 0;
    for (double x : {20.0, 80.0}) {
        EXPECT_NEAR(r.Road.DistFromProperInner(141, x, pran, tafros), std::abs(W1 + W2) / 2, 1e-12) << x;
        EXPECT_EQ(pran, (x > 50 ? r.At(1) : r.At(0)).PranColor(false)) << x;
    }
    // Equal bottoms everywhere and the twin line built: no bottom needed,
    // and an empty range is never needed.
    for (int i : {0, 1})
        r.At(i).TafBiRight = r.At(i).TafBoRight = 5;
    r.Road.CalcTafroFromSec(142);
    EXPECT_FALSE(r.Road.CheckCreatePar(143, 0, 1));
    EXPECT_FALSE(r.Road.CheckCreatePar(143, 1, 0));
    EXPECT_TRUE(r.Road.CheckCreatePar(141, 1, 0));
    r.At(1).TafBoRight = 6;
    EXPECT_TRUE(r.Road.CheckCreatePar(143, 0, 1));
    EXPECT_FALSE(r.Road.CheckCreatePar(143, 1, 0));
}

TEST(EdgeOffsets, SegmentClassesAndTheIslandCrossingFallback)
{
    TSideRoad r({0, 100, 200});
    EXPECT_EQ(r.Road.SegmentPranColor(10, 90, false), -1);
    EXPECT_EQ(r.Road.SegmentTafros(10, 90, false), 1);
    EXPECT_EQ(r.Road.SegmentPranColor(50, 150, false), r.At(1).PranColor(false));
    r.At(2).PranType = 4;
    EXPECT_EQ(r.Road.SegmentPranColor(50, 150, false), 0);

    // A slope-start break between fill and cut; the mean user deck edge Um
    // (here 0.5) shifts the widths unless a corner island crossing near the
    // deck line replaces it.
    r.At(1).KatUserRight = 5.5;
    r.At(1).TexBeginRight = 7;
    r.At(0).TexBeginRight = 4.5;
    r.At(1).PranType = 4;
    double W1 = 0, W2 = 0;
    r.Road.BreakBetweenDiaplacesBegP(111, 1, W1, W2);
    const double plain1 = W1, plain2 = W2;
    const auto saved = RoadServices().CornerIslandCrossings;
    struct TCase {
        double deck;
        bool shifted;
    };
    for (const TCase c : {TCase{4.5 + 0.3, true}, TCase{4.5 + 0.9, false}}) {
        RoadServices().CornerIslandCrossings = [c](const TRoad&, int, double, double, double& deck, bool& hasPav,
                                                   double&) {
            deck = c.deck;
            hasPav = false;
            return true;
        };
        r.Road.BreakBetweenDiaplacesBegP(111, 1, W1, W2);
        if (c.shifted)
            EXPECT_NEAR(W2 - plain2, (c.deck - 4.5) - 0.5, 1e-12) << c.deck;
        else
            EXPECT_EQ(std::make_pair(W1, W2), std::make_pair(plain1, plain2)) << c.deck;
    }
    RoadServices().CornerIslandCrossings = saved;
}

}  // namespace
