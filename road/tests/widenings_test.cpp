// The rebuild of a road's standard lines from its options and widenings,
// the widening laws and chains with their messages, the stations with
// their densification, the automatic widenings of curves and the copy of a
// road.
#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/road_options.h"
#include "core/translate.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_plan_links.h"
#include "road/tests/test_road_builder.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace vialtro;

namespace {

// Builds small roads in memory, recalculates them and compares the lines, widenings and stations
// that come out with numbers worked out by hand. In most tests PlainOptions sets the
// cross-section, AddVertex and MakeCurve lay out the plan, and Calculate turns both into lines
// that are read back by id and station. Options and vertices therefore have to be in place before
// Calculate, and a later change to them needs another Calculate before the lines are read.
// Positive line ids and widths belong to the right side, negative ones to the left. Two tests also
// replace the message box handler, which is shared state, and put the old one back.
TRoadPI* AddVertex(TRoad& road, double x, double y)
{
    TRoadPI* pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    return pi;
}

// Turns the vertex into clothoid, arc, clothoid with one radius and one parameter for both
// clothoids. DefaultElements has to run first, because the casts below rely on elements 0, 1 and 2
// being there in exactly that order. With A = 0 the clothoids have no length and a plain arc
// remains.
void MakeCurve(TRoadPI& pi, double R, double A)
{
    pi.KorType = KorClassic;
    pi.DefaultElements();
    auto* in = static_cast<TKlothElement*>(pi.Element(0));
    auto* arc = static_cast<TCycleElement*>(pi.Element(1));
    auto* out = static_cast<TKlothElement*>(pi.Element(2));
    for (TKlothElement* t : {in, out}) {
        t->R = R;
        t->A = A;
        // Fills in the length and the offset e that go with R and A. The arc copies both offsets
        // after the loop, so they must be known by then.
        KlothParams(R, t->A, t->L, t->e, 0);
    }
    arc->R = R;
    arc->e1 = in->e;
    arc->e2 = out->e;
}

void PlainOptions(TRoad& road)
{
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1;
    o.LeaLeft = o.LeaRight = 0;
    o.SecAxisLeft = o.SecAxisRight = 0;
    o.NisidaLeft = o.NisidaRight = 0;
    o.SweptPathDistLeft = o.SweptPathDistRight = 0;
    o.OriogrFollowAxes = o.NisidesFollowAxes = false;
    road.AutoDiaPlace = false;
}

// A straight road along x from 0 to `length`.
void Straight(TRoad& road, double length)
{
    PlainOptions(road);
    AddVertex(road, 0, 0);
    AddVertex(road, length, 0);
}

// Copies the texts in list order, so back() on the result is the latest message.
std::vector<std::string> Messages(const TRoad& road)
{
    std::vector<std::string> out;
    for (const auto& m : road.RoadMsg)
        out.push_back(m.Text);
    return out;
}

// Matches any part of a text, and also finds messages left by earlier calculations. A test that
// cares which step reported something has to call ClearRoadMsg before that step.
bool HasMessage(const TRoad& road, const std::string& part)
{
    for (const auto& m : road.RoadMsg)
        if (m.Text.find(part) != std::string::npos)
            return true;
    return false;
}

// Vertex 1 lies on the straight between its neighbours and has no curve elements, while vertex 2
// turns left with a real curve. The two show that a vertex without a curve gives one point on a
// line and a vertex with a curve gives two.
TEST(ParLineRebuild, StandardLinesInTheirOrderWithCornersAndCurveEnds)
{
    TRoad road;
    PlainOptions(road);
    AddVertex(road, 0, 0);
    AddVertex(road, 200, 0);
    MakeCurve(*AddVertex(road, 400, 0), 0, 0);
    road.iPI(2)->KorType = KorNone;
    road.iPI(2)->Elements.clear();
    AddVertex(road, 400, 200);
    road.iPI(1)->KorType = KorNone;
    road.iPI(1)->Elements.clear();
    MakeCurve(*road.iPI(2), 150, 80);
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    std::vector<int> ids;
    for (const auto& l : road.ParLinesList)
        ids.push_back(l->ID);
    // The order is part of what is checked: the axis first, then each pair with the right line
    // before the left.
    EXPECT_EQ(ids, (std::vector<int>{0, 240, -240, 260, -260, 51, -51, 101, -101, 250, -250}));
    const TParLine* right = road.ParLineByID(51);
    // Start, the straight-through vertex 1 (a corner), the curve's two ends, the end.
    ASSERT_EQ(right->Count(), 5);
    EXPECT_EQ(right->iPoint(0)->_Xth, 0);
    EXPECT_DOUBLE_EQ(right->iPoint(0)->_W, 3.5);
    EXPECT_FALSE(right->iPoint(1)->FollowAxis);
    // The road runs along +x here, so its right side is towards negative y.
    EXPECT_NEAR(right->iPoint(1)->_Y, -3.5, 1e-9);
    // An index of -1 counts from the end, for points as for vertices, so this compares the line's
    // last point with the road's last vertex.
    EXPECT_DOUBLE_EQ(right->iPoint(-1)->_Xth, road.iPI(-1)->KKiloPos);
    EXPECT_DOUBLE_EQ(road.ParLineByID(-101)->GetWidthAtXth(10), -4.5);
    // Other ids than the standard ones default to 666.
    EXPECT_EQ(road.DefaultParPlatos(150), 666);

    // A hard shoulder on the right only: the right line appears after the others.
    road.Options.LeaRight = 2.5;
    road.Calculate(true);
    EXPECT_EQ(road.ParLinesList.back()->ID, 245);
    EXPECT_EQ(road.ParLineByID(-245), nullptr);
    // The hard shoulder is measured inwards from the pavement edge: 3.5 - 2.5 = 1.0.
    EXPECT_DOUBLE_EQ(road.ParLineByID(245)->GetWidthAtXth(1), 1.0);
    // With the pavement on the carriageway axes the edges take them as parents.
    road.Options.OriogrFollowAxes = true;
    road.Calculate(true);
    // The parents are set while the lines are built, so the lines are looked up again after the
    // Calculate above. Each edge takes the carriageway axis of its own side.
    EXPECT_EQ(road.ParLineByID(51)->Parent, road.ParLineByID(240));
    EXPECT_EQ(road.ParLineByID(-101)->Parent, road.ParLineByID(-240));
}

TEST(ParLinePoints, EqualStationsSortAfterAndTheSearchKeepsTies)
{
    TRoad road;
    Straight(road, 100);
    road.Calculate(true);
    TParLine* line = road.NewParLine(150);
    for (double x : {0.0, 50.0, 50.0, 100.0}) {
        TParPoint* p = line->NewPoint();
        p->_SetW(1);
        p->_SetXth(x);
    }
    // The stations are now 0, 50, 50, 100, with a new point still to be placed. Giving it station
    // 50 moves it behind the two equal ones, to index 3, and pushes the point at 100 to index 4.
    TParPoint* late = line->NewPoint();
    late->_SetW(2);
    late->_SetXth(50);
    EXPECT_EQ(line->IndexOfPoint(late), 3);
    // The search goes past all points at 50 and stops at the first one beyond them.
    EXPECT_EQ(line->GetParallelPos(50, 0), 4);
    EXPECT_EQ(line->GetParallelPos(10, 3), 3);  // never searches back
    // The match has a small tolerance: 0.00049 away still finds a point, and among the equal ones
    // the last, while 0.00051 away finds none and gives -1.
    EXPECT_EQ(line->ParPointAtXth(50.00049), 3);
    EXPECT_EQ(line->ParPointAtXth(49.99949), -1);
    // Before the first point a line has no width and the result is Undefined. After the last
    // point, as at 200 below, that point's width goes on.
    EXPECT_EQ(line->GetWidthAtXth(-1), Undefined);
    EXPECT_EQ(line->GetWidthAtXth(50), 2);  // the stretch of the last point at 50
    EXPECT_EQ(line->GetWidthAtXth(200), 1);
}

TEST(ParLinePen, PenGoesToTheOtherSideAndUserLinesKeepTheirOwn)
{
    TRoad road;
    Straight(road, 100);
    road.Calculate(true);
    road.ParLineByID(51)->SetColor(0xFF00);
    EXPECT_EQ(road.ParLineByID(-51)->_Color, 0xFF00);
    TParLine* user = road.NewParLine(150);
    TParLine* other = road.NewParLine(-150);
    user->SetLWidth(7);
    EXPECT_EQ(other->_LWidth, 1);
}

// A widening of each type on the right pavement edge of a straight road.
struct TLaw {
    int Type;
    // Both are zero for types 2 to 4, which are tried here without these two values.
    double R1, R2;
};

// Runs each law on a road of its own, as a gain of 1.5 over a length of 30 from station 100 on the
// right pavement edge, so the width has to go from 3.5 to 5.0.
TEST(WideningLaws, EachTypeGainsItsWidthContinuously)
{
    const TLaw laws[] = {{0, 40, 60}, {1, 5, 8}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    for (const TLaw& law : laws) {
        TRoad road;
        Straight(road, 300);
        road.Calculate(true);
        TDiaplat* d = road.NewDiaplat(51, -1);
        d->_DiaplType = law.Type;
        d->_R1 = law.R1;
        d->_R2 = law.R2;
        d->_Width = 1.5;
        d->_Length = 30;
        d->SetXth(100);
        // The fields above are written directly, so Valid, Xth1, Xth2 and the line are read only
        // after this call.
        road.DiaplatChanged();
        ASSERT_TRUE(d->Valid) << law.Type;
        const TParLine* line = road.ParLineByID(51);
        // Xth1 and Xth2 are the ends the widening itself reports. Using them instead of 100 and
        // 130 keeps the checks right for laws that begin or end elsewhere.
        EXPECT_NEAR(line->GetWidthAtXth(d->Xth1 - 1), 3.5, 1e-12) << law.Type;
        EXPECT_NEAR(line->GetWidthAtXth(d->Xth2), 5.0, 1e-9) << law.Type;
        EXPECT_NEAR(line->GetWidthAtXth(d->Xth2 + 10), 5.0, 1e-9) << law.Type;
        if (law.Type <= 1) {
            // In the middle, types 0 and 1 run as a straight ramp of 1.5 / 30 = 0.05 per metre.
            // The slope is measured as a difference over 0.002 m around station 115.
            EXPECT_NEAR((line->GetWidthAtXth(115.001) - line->GetWidthAtXth(114.999)) / 0.002, 1.5 / 30, 1e-6)
                << law.Type;
        }
        // Continuous in value and slope from the first to the last station.
        const double h = 1e-4;
        double prevSlope = 0;
        for (double x = d->Xth1; x <= d->Xth2; x += 0.05) {
            const double a = line->GetWidthAtXth(x - h), b = line->GetWidthAtXth(x + h);
            const double c = line->GetWidthAtXth(x);
            // At a jump the value would differ from the mean of its two neighbours by about half
            // the jump, so this catches breaks in the width.
            EXPECT_NEAR(c, (a + b) / 2, 1e-6) << law.Type << " at " << x;
            const double slope = (b - a) / (2 * h);
            // The first station has no earlier slope to compare with. From the second on, the
            // slope may change by at most 0.02 over a step of 0.05 m, which catches kinks.
            if (x > d->Xth1) {
                EXPECT_NEAR(slope, prevSlope, 0.02) << law.Type << " at " << x;
            }
            prevSlope = slope;
        }
        // The widening's own law agrees with the line built from it.
        int code = 0;
        const double mid = (d->Xth1 + d->Xth2) / 2;
        // DiafPlatos takes the distance from the widening's start, not a road station, and gives
        // the gain alone, so the 3.5 of the plain edge is added.
        EXPECT_NEAR(3.5 + d->DiafPlatos(mid - d->Xth1, code), line->GetWidthAtXth(mid), 1e-9) << law.Type;
    }
}

TEST(WideningValidity, OverlapOutsideAndUnbuildableAreInvalidAndReported)
{
    TRoad road;
    Straight(road, 300);
    road.Calculate(true);
    // The arguments are the line id, station, width, length, the start and end values R1 and R2,
    // the type, and the master widening or null.
    TDiaplat* a = road.NewDiaplat(51, 100, 1, 30, 0, 0, 2, nullptr);
    // The first widening covers 100 to 130 on the same line. Merely touching its end already
    // counts as an overlap, and it is the later one that becomes invalid.
    TDiaplat* b = road.NewDiaplat(51, 130, 1, 30, 0, 0, 2, nullptr);  // starts where a ends
    // 290 + 30 = 320 lies beyond the road's end at 300.
    TDiaplat* c = road.NewDiaplat(-51, 290, 1, 30, 0, 0, 2, nullptr);  // ends after the road
    TDiaplat* d = road.NewDiaplat(-101, 50, 1, 0, 0, 0, 1, nullptr);   // type 1 without length
    TDiaplat* e = road.NewDiaplat(101, 60, 1, 0, 0, 0.5, 0, nullptr);  // a step rounded at its end
    // Without this, the messages looked for below could have come from an earlier step.
    road.ClearRoadMsg();
    road.DiaplatChanged();
    EXPECT_TRUE(a->Valid);
    EXPECT_FALSE(b->Valid);
    EXPECT_FALSE(c->Valid);
    EXPECT_FALSE(d->Valid);
    EXPECT_TRUE(e->Valid);
    EXPECT_TRUE(HasMessage(road, "Επικάλυψη διαδοχικών διαπλατύνσεων."));
    EXPECT_TRUE(HasMessage(road, "Εκτός δρόμου."));
    EXPECT_TRUE(HasMessage(road, "Μηδενικό μήκος διαπλάτυνσης."));
    EXPECT_TRUE(HasMessage(road, "[Λάθος] Διαπλάτυνση οδοστρώματος ("));
    // The three are the overlapping one, the one past the end and the one without length.
    EXPECT_EQ(road.InvalidDiaplatsCount(), 3);
    // The invalid widening adds nothing; the hard shoulder still counts it.
    EXPECT_DOUBLE_EQ(road.ParLineByID(51)->GetWidthAtXth(250), 4.5);
    // The flag is cleared by hand to show that NeedsLea asks whether a widening exists on the
    // line, not whether it is valid.
    road.NewDiaplat(-245, 10, 1, 30, 0, 0, 2, nullptr)->Valid = false;
    EXPECT_TRUE(road.NeedsLea(-245));
    EXPECT_FALSE(road.NeedsLea(245));
    // The first argument is the side. On the right, 120 to 125 falls within the widening from 100
    // to 130, while on the left there is nothing at those stations.
    EXPECT_TRUE(road.DiaplatBetween(1, 120, 125));
    EXPECT_FALSE(road.DiaplatBetween(-1, 120, 125));
}

// The chain goes from pavement to deck to hard shoulder. NewDiaplatWithErisma makes the first two
// already linked, and passing the deck as the last argument of NewDiaplat hangs the third one
// below it.
TEST(WideningChain, WidthFlowsDownAndAnEditedMemberLeavesItsMaster)
{
    TRoad road;
    Straight(road, 300);
    road.Calculate(true);
    TDiaplat* pav = road.NewDiaplatWithErisma(1, 100, 1, 30, 2, 2, 0);
    TDiaplat* deck = pav->Slave;
    ASSERT_NE(deck, nullptr);
    TDiaplat* lea = road.NewDiaplat(245, 100, 1, 30, 2, 2, 0, deck);
    pav->SetWidth(2.5);
    EXPECT_EQ(deck->_Width, 2.5);
    EXPECT_EQ(lea->_Width, 2.5);
    // An edit in the middle cuts the link upwards from both ends, so the pavement keeps 2.5, but
    // the link downwards stays and the hard shoulder follows to 3.
    deck->SetWidth(3);
    EXPECT_EQ(pav->_Width, 2.5);
    EXPECT_EQ(deck->_Width, 3);
    EXPECT_EQ(lea->_Width, 3);
    EXPECT_EQ(pav->Slave, nullptr);
    EXPECT_EQ(deck->Master, nullptr);
    EXPECT_EQ(deck->Slave, lea);
    // The station setter keeps the list in order and moves the chain.
    deck->SetXth(10);
    // The deck moves from 100 to 10 and so passes the pavement widening, which stays at 100 now
    // that they are no longer linked.
    EXPECT_EQ(road.iDiaplat(0), deck);
    EXPECT_EQ(lea->_Xth, 10);
    EXPECT_TRUE(road.CheckDiaplatsOrder());
}

TEST(Stations, AddedStationsAreNamedAfterTheirNeighbourAndReusedNearby)
{
    TRoad road;
    Straight(road, 100);
    road.Calculate(true);
    TDiaPlace* a = road.AddDiaPlace(20);
    ASSERT_NE(a, nullptr);
    // There is no earlier station to take a name from, so the first one is 0. The next takes the
    // name of the station before it with an apostrophe added.
    EXPECT_EQ(a->Name, "0");
    TDiaPlace* b = road.AddDiaPlace(30);
    EXPECT_EQ(b->Name, "0'");
    // A station 0.005 away is returned instead of a new one, while 0.02 away gives a new one. The
    // list therefore ends with three: 20, 30 and 30.02.
    EXPECT_EQ(road.AddDiaPlace(30.005), b);
    EXPECT_NE(road.AddDiaPlace(30.02), b);
    // Beyond the road's end there is no station to make, and callers get null.
    EXPECT_EQ(road.AddDiaPlace(100.5), nullptr);
    EXPECT_EQ(road.DiaPlaceList.size(), 3u);
    EXPECT_DOUBLE_EQ(a->X, 20);
    EXPECT_DOUBLE_EQ(a->OdoPlatosRight, 0);  // widths come with the densification
}

TEST(Stations, AMoveOntoAnotherStationIsRefusedWithAMessageFromThePage)
{
    TRoad road;
    Straight(road, 100);
    road.Calculate(true);
    TDiaPlace* a = road.AddDiaPlace(20);
    TDiaPlace* b = road.AddDiaPlace(40);
    std::vector<std::string> shown;
    auto saved = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 1;
    });
    // Both calls are refused, as another station lies 0.000005 away, but only the one with true as
    // its second argument shows the message. That is why a single text is expected for two
    // attempts.
    b->SetKilopos(20.000005, true);
    b->SetKilopos(20.000005, false);
    // The handler holds a reference to the local list above, so it must not stay installed after
    // the test ends.
    SetMessageBoxHandler(saved);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ίδια χιλιομετρική θέση με άλλη διατομή."}));
    EXPECT_EQ(b->KiloPos, 40);
    b->SetKilopos(10, false);
    EXPECT_EQ(road.iDiaPlace(0), b);
    // The station now comes first in the list, with none before it, and gets a bare number while
    // the other still holds 0.
    EXPECT_EQ(b->Name, "1");
    a->Name = "12";
    b->SetKilopos(25, false);
    // After the move to 25 the station before it is the one renamed to 12, so the new name builds
    // on that.
    EXPECT_EQ(b->Name, "12'");
    EXPECT_DOUBLE_EQ(b->X, 25);
    // Unlike AddDiaPlace, a successful move also brings the widths up to date.
    EXPECT_DOUBLE_EQ(b->OdoPlatosRight, 3.5);
}

TEST(Stations, SectionPointingEastHasAzimuth100GradsFromNorth)
{
    TRoad road;
    PlainOptions(road);
    AddVertex(road, 0, 0);
    AddVertex(road, 0, -100);  // heading south: the section line points east
    road.Calculate(true);
    TDiaPlace* d = road.AddDiaPlace(50);
    ASSERT_NE(d, nullptr);
    // A full circle has 400 grads, so east is a quarter turn clockwise from north, or 100. An
    // angle taken from the x axis would give 0 here.
    EXPECT_NEAR(d->Azimuth(1, 1), 100, 1e-9);
    EXPECT_NEAR(d->Azimuth(0, 0), 0, 1e-9);
}

// A 50 m straight with stations every 20 m. Options that decide where stations go are set here, so
// the expected lists do not hang on defaults. A test can change one of them and call Piknosi
// directly, without another Calculate, as long as the plan stays the same.
struct TDensify : ::testing::Test {
    TRoad road;
    void SetUp() override
    {
        Straight(road, 50);
        TRoadOptions& o = road.Options;
        o.DiaLineStep = o.DiaCurveStep = 20;
        o.DiaRestLength = 1;
        o.DiaStartDiaNo = 1;
        o.DiaSymmPiknOnLine = false;
        o.DiaSymmPiknOnStart = false;
        o.DiaSymmPiknOnLineNo = 3;
        o.DiaRawPikn = false;
        o.DiaAddLseSections = false;
        road.Calculate(true);
    }
    // Gives the stations in list order, so comparing the result also checks that the list is
    // sorted.
    std::vector<double> Stations() const
    {
        std::vector<double> out;
        for (const auto& d : road.DiaPlaceList)
            out.push_back(d->KiloPos);
        return out;
    }
};

TEST_F(TDensify, StraightOf50mGetsStationsEvery20mOrSymmetricFromTheStart)
{
    // With -1 for both ends the whole road is densified.
    road.Piknosi(-1, -1);
    EXPECT_EQ(Stations(), (std::vector<double>{0, 20, 40, 50}));
    EXPECT_EQ(road.iDiaPlace(0)->Name, road.Options.cDiaName[8]);
    // The first station takes a name from the options' table, so the numbering from DiaStartDiaNo
    // = 1 begins with the second.
    EXPECT_EQ(road.iDiaPlace(1)->Name, "1");
    EXPECT_EQ(road.iDiaPlace(-1)->Code, 9);
    EXPECT_EQ(Messages(road).back(), "[Πληροφορία] Τοποθετήθηκαν 4 διατομές.");
    EXPECT_TRUE(road.AutoDiaPlace);
    EXPECT_DOUBLE_EQ(road.iDiaPlace(1)->KatPlatosLeft, 4.5);
    road.Options.DiaSymmPiknOnLine = road.Options.DiaSymmPiknOnStart = true;
    road.Piknosi(-1, -1);
    // One full step of 20 stays in the middle, and the remaining 30 is shared by the two ends: 0,
    // 15, 35, 50. The run also replaces the stations of the first one rather than adding to them.
    EXPECT_EQ(Stations(), (std::vector<double>{0, 15, 35, 50}));
}

TEST_F(TDensify, StepsBelowTheReuseDistancePlaceNothing)
{
    road.Options.DiaLineStep = 0.001;
    road.Piknosi(-1, -1);
    EXPECT_EQ(Stations(), (std::vector<double>{0, 50}));
    // Plain stepping does not add the two ends on its own account, so here even 0 and 50 are gone
    // and the list is empty.
    road.Options.DiaRawPikn = true;
    road.Options.DiaCurveStep = 0.001;
    road.Piknosi(-1, -1);
    EXPECT_TRUE(road.DiaPlaceList.empty());
}

// A spacing far too fine for the road would make millions of stations:
// the densification is refused with an error message, and the road keeps
// the stations it had.
TEST_F(TDensify, ASpacingThatGivesTooManyStationsIsRefusedAndTheStationsStay)
{
    road.Piknosi(-1, -1);
    const std::vector<double> before = Stations();
    ASSERT_EQ(before.size(), 4u);
    const struct {
        const char* What;
        // The cases ask for roughly 2e6 / 1 = 2,000,000 stations twice, and 1e8 / 20 = 5,000,000
        // once.
        double Length, Line, Curve;
        bool Raw;
    } cases[] = {
        {"a 2000 km straight every metre", 2e6, 1, 1, false},
        {"plain stepping of 2000 km every metre", 2e6, 1, 1, true},
        {"a straight of 1e8 m every 20 m", 1e8, 20, 20, false},
    };
    for (const auto& c : cases) {
        TRoad far;
        Straight(far, 50);
        far.Options = road.Options;
        far.Calculate(true);
        // The short road is densified first, so there are stations that a refusal has to leave
        // alone. Only then is the last vertex moved far away.
        far.Piknosi(-1, -1);
        far.iPI(-1)->X = c.Length;
        far.Options.DiaLineStep = c.Line;
        far.Options.DiaCurveStep = c.Curve;
        far.Options.DiaRawPikn = c.Raw;
        // Piknosi has switched this on. Turning it off leaves the densification of the long road
        // to the explicit call below.
        far.AutoDiaPlace = false;
        far.Calculate(true);
        // Counted after the recalculation, so that the comparison covers Piknosi alone.
        const size_t kept = far.DiaPlaceList.size();
        far.Piknosi(-1, -1);
        EXPECT_EQ(far.DiaPlaceList.size(), kept) << c.What;
        ASSERT_FALSE(Messages(far).empty()) << c.What;
        // rfind from position 0 tests how the text begins. The estimated number that follows is
        // left unchecked.
        EXPECT_EQ(Messages(far).back().rfind("[Λάθος] Οι αποστάσεις των διατομών δίνουν περίπου ", 0), 0u)
            << Messages(far).back();
    }
    // A spacing that gives many stations but fewer than the limit places them.
    TRoad ok;
    Straight(ok, 50);
    ok.Options = road.Options;
    ok.iPI(-1)->X = 50000;
    ok.Options.DiaLineStep = ok.Options.DiaCurveStep = 1;
    ok.Calculate(true);
    ok.Piknosi(-1, -1);
    // 50000 m at a step of 1 gives 50000 intervals and so 50001 stations.
    EXPECT_EQ(ok.DiaPlaceList.size(), 50001u);
}

// The range 10 to 45 holds the stations 20 and 40, which may be replaced. Those at 0 and 50 lie
// outside it, and the changed name proves that the first is the old station and not a new one at
// the same place.
TEST_F(TDensify, ARangeReplacesOnlyItsOwnStations)
{
    road.Piknosi(-1, -1);
    road.iDiaPlace(0)->Name = "kept";
    road.Piknosi(10, 45);
    ASSERT_FALSE(road.DiaPlaceList.empty());
    EXPECT_EQ(road.iDiaPlace(0)->Name, "kept");
    EXPECT_EQ(road.iDiaPlace(-1)->KiloPos, 50);
}

// The road turns from east to north-east, an angle of 45 degrees or pi / 4. An arc of length 65
// therefore needs R = 65 / (pi / 4), about 82.76.
TEST(Densify, SymmetricArcOf65mGetsStations20mFromEachEndAndDeltaBetween)
{
    TRoad road;
    PlainOptions(road);
    AddVertex(road, 0, 0);
    TRoadPI* pi = AddVertex(road, 300, 0);
    AddVertex(road, 600, 300);
    pi->KorType = KorClassic;
    pi->DefaultElements();
    // A plain arc: clothoids of no length.
    const double R = 65 / (M_PI / 4);
    MakeCurve(*pi, R, 0);
    TRoadOptions& o = road.Options;
    o.DiaLineStep = o.DiaCurveStep = 20;
    o.DiaRestLength = 1;
    o.DiaSymmPiknOnCurve = true;
    o.DiaInsertDelta = true;
    o.DiaInsertOmega = false;
    o.DiaRawPikn = false;
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    const TKorElement* arc = pi->Element(1);
    // Checks the setup first, since the station numbers below mean nothing if the arc is not 65
    // long.
    ASSERT_NEAR(arc->Length, 65, 1e-6);
    road.Piknosi(-1, -1);
    std::vector<std::pair<double, std::string>> inArc;
    // The margin of 0.5 leaves out the stations at the two ends of the arc, so those strictly
    // inside remain, measured from its start.
    for (const auto& d : road.DiaPlaceList)
        if (d->KiloPos > arc->Kilopos + 0.5 && d->KiloPos < arc->Kilopos + arc->Length - 0.5)
            inArc.emplace_back(d->KiloPos - arc->Kilopos, d->Name);
    ASSERT_EQ(inArc.size(), 3u);
    EXPECT_NEAR(inArc[0].first, 20, 1e-9);
    // From the two ends come 20 and 65 - 20 = 45. The middle of the arc, 65 / 2 = 32.5, gets a
    // station with a name of its own.
    EXPECT_NEAR(inArc[1].first, 32.5, 1e-9);
    EXPECT_EQ(inArc[1].second, road.Options.cDiaName[4] + pi->TopLabelSuffix());
    EXPECT_NEAR(inArc[2].first, 45, 1e-9);
}

TEST(AutoWidening, Radius100WithTwoLanesAnd10mVehicleWidensTheInnerSide)
{
    TRoad road;
    PlainOptions(road);
    AddVertex(road, 0, 0);
    TRoadPI* pi = AddVertex(road, 400, 0);
    AddVertex(road, 700, 300);  // turns left
    MakeCurve(*pi, 100, 60);
    road.Options.CircLane = 3.5;
    road.Options.VehicleType = 2;
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    ASSERT_TRUE(road.NewAutoDiaplat(1, 0.5));
    EXPECT_TRUE(pi->AutoDiaplat);
    // Each lane needs R - sqrt(R² - L²). With R = 100 and L = 10 that is 100 - 99.4987 = 0.5013,
    // and two lanes give 1.0025.
    const double w = 2 * (100 - std::sqrt(100.0 * 100 - 10 * 10));
    // The curve turns left, so its inner side is the left one, and the pavement and deck edges
    // there share four widenings between them.
    ASSERT_EQ(road.DiaplatList.size(), 4u);
    for (const auto& d : road.DiaplatList) {
        EXPECT_TRUE(d->ParID == -51 || d->ParID == -101) << d->ParID;
        EXPECT_EQ(d->_DiaplType, 1);
        EXPECT_EQ(d->_R1, 7.5);
        EXPECT_EQ(d->_R2, 7.5);
        // Ties each widening to vertex 1, the one passed to NewAutoDiaplat.
        EXPECT_EQ(d->MasterKor, 1);
        EXPECT_NEAR(std::fabs(d->_Width), w, 1e-12);
    }
    EXPECT_NEAR(w, 1.0025, 1e-4);
    EXPECT_FALSE(road.NewAutoDiaplat(1, 0.5));  // already there
    // A recalculation re-creates them along the recomputed curve.
    road.Calculate(false);
    // Still four, so the recalculation replaces the automatic widenings instead of adding another
    // set.
    EXPECT_EQ(road.DiaplatList.size(), 4u);
    EXPECT_TRUE(HasMessage(road, "Τοποθετήθηκε διαπλάτυνση σε καμπύλη σε 1 κορυφή."));
    // 10 m into the arc the full width is reached: -(3.5 + 1.0025) = -4.5025, negative as the line
    // is on the left.
    EXPECT_NEAR(road.ParLineByID(-51)->GetWidthAtXth(pi->Element(1)->Kilopos + 10), -(3.5 + w), 1e-9);
    // A vehicle type beyond the table takes the user's length.
    TRoad other;
    PlainOptions(other);
    AddVertex(other, 0, 0);
    MakeCurve(*AddVertex(other, 400, 0), 100, 60);
    AddVertex(other, 700, 300);
    other.Options.CircLane = 3.5;
    other.Options.VehicleType = 9;
    other.Options.VehicleLength = 5;
    other.Calculate(true);
    ASSERT_TRUE(other.NewAutoDiaplat(1, 0));
    // With a length of 5 the same formula gives 2 * (100 - 99.8749), about 0.2502.
    EXPECT_NEAR(std::fabs(other.iDiaplat(0)->_Width), 2 * (100 - std::sqrt(100.0 * 100 - 25)), 1e-12);
}

TEST(RoadCopy, UndoCopyIsTheSameRoad)
{
    TRoad road;
    PlainOptions(road);
    AddVertex(road, 0, 0);
    MakeCurve(*AddVertex(road, 400, 0), 100, 60);
    AddVertex(road, 700, 300);
    road.Options.OriogrFollowAxes = true;
    road.Calculate(true);
    TDiaplat* pav = road.NewDiaplatWithErisma(1, 30, 1, 20, 0, 0, 2);
    road.AddDiaPlace(12)->TafLeft = 4;
    road.GradeOptions.RingWidth = 9;
    // Inverting the flag makes it differ from its default whatever that is, so a copy that left it
    // out would be noticed.
    road.PrintOptions.DiaOffRoad = !road.PrintOptions.DiaOffRoad;
    road.zIndex = 5;
    TRoad copy;
    road.CloneObject(copy);
    EXPECT_EQ(copy.GradeOptions.RingWidth, 9);
    EXPECT_EQ(copy.PrintOptions.DiaOffRoad, road.PrintOptions.DiaOffRoad);
    EXPECT_EQ(copy.zIndex, 5);
    ASSERT_EQ(copy.PICount(), 3);
    ASSERT_EQ(copy.ParLinesCount(), road.ParLinesCount());
    // Links inside the road have to point at the copy's own objects. A parent, slave or owner
    // still pointing into the original would fail here and below.
    EXPECT_EQ(copy.ParLineByID(51)->Parent, copy.ParLineByID(240));
    EXPECT_EQ(copy.ParLineByID(51)->Count(), road.ParLineByID(51)->Count());
    ASSERT_EQ(copy.DiaplatList.size(), 2u);
    EXPECT_EQ(copy.iDiaplat(0)->Slave, copy.iDiaplat(1));
    EXPECT_NE(copy.iDiaplat(0), pav);
    EXPECT_EQ(copy.iDiaPlace(0)->TafLeft, 4);
    EXPECT_EQ(copy.iDiaPlace(0)->Owner, &copy);
}

// Walks the road in steps of 7.3 m, keeps the largest deviation found and tests it once at the
// end. It checks both directions: from station and offset to a plan point, and from that point
// back to station and offset.
TEST(ParLineAccuracy, ConstantOffsetLinesLieOnTheNormalAndProjectBack)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road);
    PlainOptions(road);
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    const TParLine* line = road.ParLineByID(-101);
    const double d = -4.5;
    double worstNormal = 0, worstBack = 0;
    for (double s = 1; s < road.EndXth() - 1; s += 7.3) {
        double w = 0;
        TRealPoint p;
        ASSERT_TRUE(line->GetWidthXYAtXth(s, w, p));
        ASSERT_NEAR(w, d, 1e-12);
        TRealPoint a;
        road.ItemsofAxis(s, a);
        double nx = 0, ny = 0;
        ASSERT_TRUE(road.ExtNormalOfAxis(s, nx, ny));
        // The expected point is the axis point moved by d along the normal, and the hypot is the
        // distance from it.
        worstNormal = std::max(worstNormal, std::hypot(p.xi - (a.xi + d * nx), p.yi - (a.yi + d * ny)));
        double back = 0;
        // The station is the return value, and the offset comes back through the second argument.
        const double k = road.KmPosOfPoint(p, back);
        worstBack = std::max({worstBack, std::fabs(k - s), std::fabs(back - d)});
    }
    EXPECT_LT(worstNormal, 1e-9);
    EXPECT_LT(worstBack, 1e-6);
}

}  // namespace

namespace {

// Gives null when the group has no property of that name.
TObjectProperty* Item(TPropertyGroup& g, const std::string& name)
{
    const int i = g.FindProperty(name);
    return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
}

// Null when the name is missing and also when it belongs to a plain row, because the cast of
// either fails. Callers have to check before they go a level deeper.
TPropertyGroup* Group(TPropertyGroup& g, const std::string& name)
{
    return dynamic_cast<TPropertyGroup*>(Item(g, name));
}

TEST(StationPage, ChainageRowMovesTheStationOrSaysItIsTaken)
{
    TRoad road;
    Straight(road, 100);
    road.Calculate(true);
    road.AddDiaPlace(20);
    TDiaPlace* d = road.AddDiaPlace(40);
    // Makes this a dependent station, for which the row with the distance from the main one is
    // expected below.
    d->Dependence = 1;
    TObjectInspector oi;
    oi.DisplayMode = dmShowAll;
    // The page is built between these paired calls, closed in reverse order, with the station as
    // owner while it registers its rows. The result is read from CurrentMix afterwards.
    oi.NewMerge();
    oi.NewBlock("Station");
    oi.PushOwnerObject(d);
    d->RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    TPropertyGroup* page = Group(*oi.CurrentMix, TranslateText("Γενικά#Standard#"));
    ASSERT_NE(page, nullptr);
    TPropertyGroup* place = Group(*page, "Θέση");
    ASSERT_NE(place, nullptr);
    EXPECT_NE(Item(*place, "Απόσταση από κύριο"), nullptr);
    EXPECT_EQ(Item(*Group(*page, "Διάφορα"), "Υψόμετρο εδάφους"), nullptr);  // no terrain
    TPropertyGroup* data = Group(*page, "Στοιχεία");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(Item(*Group(*data, "Πρανή"), "Τέλος πρανούς δεξιά"), nullptr);
    auto* chainage = static_cast<TGeneralProperty*>(Item(*place, "Χιλιομέτρηση"));
    ASSERT_NE(chainage, nullptr);
    std::vector<std::string> shown;
    auto saved = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 1;
    });
    chainage->SetValue(-1, "20");
    // Station 20 is taken, so the value from the page is refused and the message shown. The next
    // one, 60, is free and goes through silently.
    EXPECT_EQ(d->KiloPos, 40);
    chainage->SetValue(-1, "60");
    SetMessageBoxHandler(saved);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ίδια χιλιομετρική θέση με άλλη διατομή."}));
    EXPECT_EQ(d->KiloPos, 60);
    EXPECT_EQ(d->Name, "0'");  // a move from the page keeps the name
}

}  // namespace

namespace {

// A plan of two roads whose main stations the test decides.
struct TFakePlan : TCloneable, TRoadPlanLinks {
    std::vector<TRoad*> Roads;
    // One answer for whichever station is asked about, switched by the test.
    bool MainExists = true;
    // Counts the calls that tell the junctions to cut a road's lines.
    int Marked = 0;
    std::vector<TRoad*> PlanRoads() const override { return Roads; }
    bool MainDiaplaceExists(const TDiaPlace&) const override { return MainExists; }
    void MarkJunctionsToCutParLines(TRoad&) override { ++Marked; }
};

// Densifying one road also looks through the other roads of the plan for stations that depend on
// it. Both roads hold a pointer to the plan, which is declared before them and so destroyed after
// them.
TEST(Densify, DependentStationsOfAnotherRoadAreReleasedWhenTheirMainStationIsGone)
{
    TFakePlan plan;
    TRoad main(&plan), other(&plan);
    plan.Roads = {&main, &other};
    Straight(main, 100);
    main.RoadSetID = 4;
    main.Options.DiaLineStep = main.Options.DiaCurveStep = 20;
    main.Options.DiaRestLength = 1;
    main.Calculate(true);
    EXPECT_GT(plan.Marked, 0);  // the junctions are told to cut the lines
    Straight(other, 100);
    TDiaPlace* kept = other.NewDiaPlace();
    TDiaPlace* moved = other.NewDiaPlace();
    for (TDiaPlace* d : {kept, moved}) {
        d->MainRoadId = 4;
        d->Dependence = 2;
        // The point (30, 5) projects onto the main road, a straight along x, at station 30. That
        // agrees with KPosofMain = 30, so the dependence holds until one station is changed to 31.
        d->IntermedX = 30;
        d->IntermedY = 5;
        d->KPosofMain = 30;
    }
    moved->KPosofMain = 31;  // its middle point no longer lies at the main station
    const int32_t build = other.BuildInfo.RoadBuildNo;
    main.Piknosi(-1, -1);
    EXPECT_EQ(kept->Dependence, 2);
    EXPECT_EQ(moved->Dependence, 0);
    EXPECT_EQ(moved->MainRoadId, -1);
    // The other road's build number rises by one when a station of it is released.
    EXPECT_EQ(other.BuildInfo.RoadBuildNo, build + 1);
    // Now even the station whose position still agrees is released, because its main station no
    // longer exists.
    plan.MainExists = false;
    main.Piknosi(-1, -1);
    EXPECT_EQ(kept->Dependence, 0);
}

TEST(WideningLaws, OnTheTestRoadEachTypeGainsItsWidthAlongTheCurves)
{
    for (int type = 0; type <= 4; ++type) {
        TRoad road;
        test_road::BuildAccuracyRoad(road);
        PlainOptions(road);
        road.Calculate(true);
        ASSERT_TRUE(road.Calculated);
        // Each type gets a place of its own, from 7000 to 11000. The width is negative, which
        // narrows the left edge: from -3.5 to -3.5 + 1.25 = -2.25.
        TDiaplat* d = road.NewDiaplat(-51, 7000 + 1000 * type, -1.25, 40, type <= 1 ? 6 : 0, type <= 1 ? 9 : 0, type,
                                      nullptr);
        road.DiaplatChanged();
        ASSERT_TRUE(d->Valid) << type;
        const TParLine* line = road.ParLineByID(-51);
        EXPECT_NEAR(line->GetWidthAtXth(d->Xth2), -3.5 + 1.25, 1e-9) << type;
        EXPECT_NEAR(line->GetWidthAtXth(d->Xth1), -3.5, 1e-9) << type;
        if (type <= 1) {
            const double mid = d->_Xth + 20;
            // Halfway along the length of 40, types 0 and 1 have the slope 1.25 / 40 = 0.03125.
            EXPECT_NEAR((line->GetWidthAtXth(mid + 1e-3) - line->GetWidthAtXth(mid - 1e-3)) / 2e-3, 1.25 / 40, 1e-6);
        }
        const double h = 1e-4;
        // Starts and stops h inside the ends, so both neighbouring samples stay within the
        // widening.
        for (double x = d->Xth1 + h; x <= d->Xth2 - h; x += 0.1) {
            const double a = line->GetWidthAtXth(x - h), b = line->GetWidthAtXth(x + h);
            EXPECT_NEAR(line->GetWidthAtXth(x), (a + b) / 2, 1e-6) << type << " at " << x;
        }
        // The plan points of the widened line lie at their offset on the normal.
        double w = 0;
        TRealPoint p, a;
        const double s = (d->Xth1 + d->Xth2) / 2;
        ASSERT_TRUE(line->GetWidthXYAtXth(s, w, p));
        road.ItemsofAxis(s, a);
        double nx = 0, ny = 0;
        road.ExtNormalOfAxis(s, nx, ny);
        // The point must be the axis point moved by the line's own width w along the normal, so
        // the distance between the two is zero.
        EXPECT_NEAR(std::hypot(p.xi - (a.xi + w * nx), p.yi - (a.yi + w * ny)), 0, 1e-9);
    }
}

}  // namespace

namespace {

// Every field of every point of every line, in order.
std::vector<std::vector<double>> LineState(const TRoad& road)
{
    std::vector<std::vector<double>> out;
    for (int i = 0; i < road.ParLinesCount(); ++i) {
        const TParLine& line = *road.ParLine(i);
        // Each record begins with the line's id and point count, so a missing or additional point
        // shows even before the values are compared.
        std::vector<double> v{double(line.ID), double(line.Count())};
        for (int k = 0; k < line.Count(); ++k) {
            const TParPoint& p = *line.iPoint(k);
            v.insert(v.end(), {p._X, p._Y, p._Xth, p._W, p._R, p._StartW, p._StopW, p._Ld, double(p._FixNext),
                               double(p._PenUp), double(p._ID1), double(p._ID2), double(p.Top), double(p.OldMethod),
                               double(p.FollowAxis), double(p.Color), double(p.lType), p.DistFromPrev});
            // Addresses differ from run to run, so the link back to the line is checked here
            // instead of being stored with the numbers.
            EXPECT_EQ(p.Line(), &line);
        }
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace

TEST(ParLineRebuild, LinesMadeFromKeptPointsOfOtherLinesEqualLinesMadeFromNewPoints)
{
    // A road's lines are made again on every calculation from the points of
    // the lines cleared before (kept per thread): nothing of their old state
    // may show. The same calculations in a new thread take new points.
    auto history = [] {
        // Several calculations with small moves of one vertex in between make the lines be cleared
        // and built again more than once within a single run.
        TRoad road;
        test_road::BuildAccuracyRoad(road, 20261217, 40);
        PlainOptions(road);
        road.NewDiaplat(-51, 700, -1.25, 40, 6, 9, 0, nullptr);
        road.NewDiaplat(101, 1500, 2, 30, 0, 0, 2, nullptr);
        road.NewDiaplat(-245, 900, 1, 30, 0, 0, 2, nullptr);
        road.Calculate();
        TRoadPI& pi = *road.iPI(20);
        pi.X += 4;
        road.Calculate(true);
        pi.Y -= 3;
        road.Calculate(true);
        road.Calculate();
        return LineState(road);
    };
    std::vector<std::vector<double>> fresh;
    // The new thread begins without kept points, and the join makes the result complete before it
    // is read.
    std::thread([&] { fresh = history(); }).join();
    {
        // Points left with every field changed, kept for the next lines.
        TRoad other;
        test_road::BuildAccuracyRoad(other, 7, 60);
        PlainOptions(other);
        other.Calculate();
        ASSERT_GT(other.ParLinesCount(), 0);
        for (int i = 0; i < other.ParLinesCount(); ++i)
            for (int k = 0; k < other.ParLine(i)->Count(); ++k) {
                TParPoint& p = *other.ParLine(i)->iPoint(k);
                p._X = p._Y = p._Xth = p._W = p._R = p._StartW = p._StopW = p._Ld = p.DistFromPrev = 12345;
                p._FixNext = p.OldMethod = true;
                p.FollowAxis = false;
                p._PenUp = p._ID1 = p._ID2 = p.idd1 = p.idd2 = p.Code = p.Color = 7;
                p.Top = p.lType = 9;
            }
        // Gives up the lines, so the points just spoiled are the ones this thread has in store for
        // the next road.
        other.UnCalculate();
    }
    // Has to run in the same thread as the block above, otherwise it would not meet the spoiled
    // points.
    const auto kept = history();
    ASSERT_FALSE(fresh.empty());
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        ASSERT_EQ(kept[i].size(), fresh[i].size()) << i;
        for (size_t k = 0; k < fresh[i].size(); ++k)
            if (!(std::isnan(kept[i][k]) && std::isnan(fresh[i][k]))) {
                // The values must be exactly equal, without a tolerance. Pairs that are both NaN
                // are skipped, because NaN does not compare equal to itself.
                ASSERT_EQ(kept[i][k], fresh[i][k]) << "line " << i << " value " << k;
            }
    }
}
