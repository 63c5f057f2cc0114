// The plan's look-ups: picking a road at a point with its status text, the
// quick search, the crossing searches of lines and curves, the ramp ends,
// the dependent stations and the built-in options.
#include "core/beep.h"
#include "core/road_options.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_crossings.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

// Runs a test against a project whose registry holds the plan network alone. Saved is initialised
// before the constructor body runs, so it copies the registry as it was before the test touched
// it, and the destructor puts that copy back.
struct TPlanProject {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TPlanProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        // The project comes last in the constructor: Plan() casts its Horiz to THoriz without a
        // check, so the plan network has to be registered before the project is built.
        Project = std::make_unique<TProject>();
    }
    ~TPlanProject()
    {
        // The project is released by hand while the registry it was built with is still in place.
        // Left to the member's own destruction, it would go only after the registry had been
        // swapped back.
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

// R = 0 marks a vertex without a curve; A is read only when R is not zero. The first and last
// vertex of a road are therefore given by X and Y alone.
struct TVertex {
    double X, Y, R = 0, A = 0;
};

// A calculated road of its own road set through the vertices; inner ones
// carry a symmetric clothoid group.
TRoad* AddRoad(THoriz& plan, std::initializer_list<TVertex> vertices)
{
    TRoad* road = plan.NewRoad(true);
    for (const TVertex& v : vertices) {
        TRoadPI* pi = road->NewPI();
        pi->X = v.X;
        pi->Y = v.Y;
        if (v.R == 0)
            continue;
        pi->KorType = KorClassic;
        // DefaultElements() has to follow the choice of KorType and precede the casts below, which
        // rely on elements 0 and 2 being clothoids and element 1 being the arc between them.
        pi->DefaultElements();
        for (int k : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi->Element(k));
            t->R = v.R;
            t->A = v.A;
            // L and e are filled in from R and A. A clothoid has L = A * A / R, so R = 60 with A =
            // 40 gives L of about 26.67.
            KlothParams(v.R, t->A, t->L, t->e, 0);
        }
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        arc->R = v.R;
        // One e serves both ends of the arc because the two clothoids were given the same R and A.
        // A test that alters one clothoid afterwards has to recompute that clothoid's values
        // itself.
        arc->e1 = arc->e2 = static_cast<TKlothElement*>(pi->Element(0))->e;
    }
    // The outcome of the calculation is not looked at here, so the tests that depend on a curve
    // having fitted assert Calculated themselves.
    road->Calculate();
    return road;
}

// A view that hides no single road; Roads switches all of them off together, which lets a test
// tell "nothing near the point" from "roads not shown".
struct TAllVisible : TPlanPickView {
    bool Roads = true;
    bool RoadsVisible() const override { return Roads; }
    bool RoadVisible(int) const override { return true; }
};

// ---- picking ----

TEST(PlanPicking, RoadAtTakesTheFirstRoadAndRoadAtOnlyTheLast)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    AddRoad(plan, {{0, 0}, {1000, 0}});
    AddRoad(plan, {{0, 0}, {1000, 0}});
    TAllVisible view;
    std::string info;
    // The two roads lie exactly on top of each other, so distance cannot decide and the index
    // returned shows the order of the search.
    EXPECT_EQ(plan.RoadAt(400, 1, info, &view, -1), 0);
    EXPECT_EQ(plan.RoadAtOnly(400, 1, &view, -1), 1);
    // The last argument names a road to leave out: without road 1 the answer falls back to road 0,
    // while -1 leaves out none.
    EXPECT_EQ(plan.RoadAtOnly(400, 1, &view, 1), 0);
    view.Roads = false;
    EXPECT_EQ(plan.RoadAt(400, 1, info, &view, -1), -1);
    // Without a view RoadAtOnly picks nothing, even at a point 1 m from both axes.
    EXPECT_EQ(plan.RoadAtOnly(400, 1, nullptr, -1), -1);
}

TEST(PlanPicking, WithoutDeckEdgesTheReachIsFifteenAndFiftyMetres)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* road = AddRoad(plan, {{0, 0}, {1000, 0}});
    road->DelParLine(101);
    road->DelParLine(-101);
    TAllVisible view;
    std::string info;
    struct TCase {
        double X, Y;
        int RoadAt, RoadAtOnly;
    } cases[] = {
        {500, 40, 0, -1},  // beside the road, within 50 m only
        {500, -14, 0, 0},  // within 15 m
        {-2, 0, -1, 0},    // before the start: RoadAtOnly reaches 3 m back
        {1002, 0, -1, 0},  // and beyond the end
        {500, 60, -1, -1},
    };
    // The deck edges of a road bound the reach instead.
    TRoad* edged = AddRoad(plan, {{0, 500}, {1000, 500}});
    // The second road must really have its deck edge, otherwise the checks at y = 501 to 545 would
    // run against the fixed reaches and prove nothing about edges.
    ASSERT_NE(edged->ParLineByID(101), nullptr);
    // The same answers with the roads' limits known, which let the search
    // pass over roads far from the point.
    for (bool limits : {false, true}) {
        // The pass without the explicit recalculation has to come first, since the limits it sets
        // stay with the roads for the rest of the test.
        if (limits)
            for (TRoad* r : plan.PlanRoads()) {
                r->ReCalcLimits();
                for (const auto& line : r->ParLinesList)
                    line->ReCalcLimits();
            }
        for (const TCase& c : cases) {
            EXPECT_EQ(plan.RoadAt(c.X, c.Y, info, &view, -1), c.RoadAt) << c.X << " " << c.Y << " " << limits;
            EXPECT_EQ(plan.RoadAtOnly(c.X, c.Y, &view, -1), c.RoadAtOnly) << c.X << " " << c.Y << " " << limits;
        }
        // The point is 12 m from the second axis and would be within the fixed 15 m, but it lies
        // outside the deck edge. In the same way 45 m off would be within the 50 m of RoadAt,
        // while 1 m off is on the deck and gives road 1.
        EXPECT_EQ(plan.RoadAtOnly(500, 512, &view, -1), -1);
        EXPECT_EQ(plan.RoadAtOnly(500, 501, &view, -1), 1);
        EXPECT_EQ(plan.RoadAt(500, 545, info, &view, -1), -1);
    }
}

TEST(PlanPicking, StatusTextShowsChainageAndRadius)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* straight = AddRoad(plan, {{0, 0}, {1000, 0}});
    // The start kilometre belongs to the road set, not to the road, and is added to the distance
    // along the axis: 1000 + 250 is shown as 1250.00.
    p.Project->Manager->RoadSetById(straight->RoadSetID)->Options.StartKilometer = 1000;
    TAllVisible view;
    std::string info;
    ASSERT_EQ(plan.RoadAt(250, 2, info, &view, -1), 0);
    EXPECT_EQ(info, " ΧΘ=1250.00 R=Άπειρη");
    // A very flat curve of radius 2000000.
    TRoad* flat = AddRoad(plan, {{0, 5000}, {3000, 5000, 2000000, 2000}, {6000, 5001}});
    ASSERT_TRUE(flat->Calculated);
    const TRoadPI& pi = *flat->iPI(1);
    // The middle of element 1 is well away from both clothoids, so the radius in the text can only
    // be that of the arc.
    const double mid = (pi.Element(1)->Kilopos + pi.Element(1)->EndKiloPos()) / 2;
    TRealPoint at;
    flat->ItemsofAxis(mid, at);
    ASSERT_EQ(plan.RoadAt(at.xi, at.yi, info, &view, -1), 1);
    // Only the radius part is compared, because the chainage before it depends on the calculated
    // curve. A radius of this size is written with an exponent.
    EXPECT_NE(info.find(" R=2.00E+06"), std::string::npos) << info;
}

// ---- quick search ----

TEST(PlanSearch, StationSearchPassesOverTheLastFoundAndWraps)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* a = AddRoad(plan, {{0, 0}, {1000, 0}});
    TRoad* b = AddRoad(plan, {{0, 500}, {1000, 500}});
    // The stations are laid out by the road's own options, so their number is checked before the
    // indexes up to 8 and 1 are used.
    ASSERT_GE(a->DiaPlaceList.size(), 9u);
    ASSERT_GE(b->DiaPlaceList.size(), 3u);
    // Every station first gets the same neutral name, so that the four names set below are the
    // only possible matches.
    for (auto* r : {a, b})
        for (auto& d : r->DiaPlaceList)
            d->Name = "S";
    a->iDiaPlace(2)->Name = "A";
    a->iDiaPlace(5)->Name = "b7";
    a->iDiaPlace(8)->Name = "B7";
    b->iDiaPlace(1)->Name = "x1";

    // A name found once: the second search wraps around to it again.
    TDiaPlace* once = plan.SearchForDia("X1", nullptr);
    // "X1" finds the station named "x1": the comparison takes no account of case.
    EXPECT_EQ(once, b->iDiaPlace(1));
    EXPECT_EQ(plan.SearchForDia("X1", once), once);
    // A new text after a station that does not match it: the first match
    // after that station is passed over once.
    EXPECT_EQ(plan.SearchForDia("b7", a->iDiaPlace(2)), a->iDiaPlace(8));
    // Station 8 matches itself and counts as the last one found. The search goes on through road
    // b, where nothing matches, wraps to road a and stops at station 5.
    EXPECT_EQ(plan.SearchForDia("b7", a->iDiaPlace(8)), a->iDiaPlace(5));
    EXPECT_EQ(plan.SearchForDia("none", nullptr), nullptr);

    b->iPI(1)->TopLabel = "Κ9";
    EXPECT_EQ(plan.SearchForKor("Κ9", nullptr), b->iPI(1));
    // Only one vertex carries this label, so starting from it the search goes all the way round
    // and returns it again.
    EXPECT_EQ(plan.SearchForKor("Κ9", b->iPI(1)), b->iPI(1));
}

TEST(PlanSearch, ChainageSearchFindsTheNextRoadAndRefusesAText)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* a = AddRoad(plan, {{0, 0}, {1000, 0}});
    TRoad* b = AddRoad(plan, {{0, 500}, {300, 500}});
    double x = 0, y = 0;
    // The text is read as a distance along the axis and x, y receive the axis point there. The
    // road passed in is the last one found, and null starts from the first road.
    EXPECT_EQ(plan.SearchForXth("120.5", nullptr, x, y), a);
    EXPECT_NEAR(x, 120.5, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // The same distance on the next road: y = 500 shows that the point was taken from b and not
    // left over from the call before.
    EXPECT_EQ(plan.SearchForXth("120.5", a, x, y), b);
    EXPECT_NEAR(y, 500, 1e-6);
    EXPECT_EQ(plan.SearchForXth("120.5", b, x, y), a);
    // Only the first road is long enough: the search wraps to it.
    EXPECT_EQ(plan.SearchForXth("800", a, x, y), a);
    // Trailing letters, an empty text and a distance longer than both roads all give null.
    EXPECT_EQ(plan.SearchForXth("12a", nullptr, x, y), nullptr);
    EXPECT_EQ(plan.SearchForXth("", nullptr, x, y), nullptr);
    EXPECT_EQ(plan.SearchForXth("5000", nullptr, x, y), nullptr);
}

TEST(PlanSearch, DependentStationsMatchWithinAMillimetre)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = AddRoad(plan, {{0, 0}, {1000, 0}});
    TRoad* slave = AddRoad(plan, {{0, 50}, {1000, 50}});
    // The two stations have different indexes, 2 and 3, so a match cannot come from equal
    // positions in the lists; it has to come from the stored link.
    TDiaPlace& m = *main->iDiaPlace(2);
    TDiaPlace& s = *slave->iDiaPlace(3);
    // A dependent station is tied to its main road by the road set id together with KPosofMain,
    // the chainage on that road. Both have to agree for a match.
    s.MainRoadId = main->RoadSetID;
    s.DistFromMain = 50;
    // The offsets stand on either side of the tolerance: 0.0009 m still matches, 0.002 m does not.
    // The look-up from main to dependent, the reverse one and the plain yes-or-no question must
    // agree each time.
    for (auto [offset, found] : {std::pair{0.0009, true}, {0.002, false}}) {
        s.KPosofMain = m.KiloPos + offset;
        EXPECT_EQ(plan.SlaveDiaplace(*slave, m), found ? &s : nullptr) << offset;
        EXPECT_EQ(plan.MainDiaplace(*main, s), found ? &m : nullptr) << offset;
        EXPECT_EQ(plan.MainDiaplaceExists(s), found) << offset;
    }
    s.KPosofMain = m.KiloPos;
    EXPECT_TRUE(plan.HasSlaveDiaplace(m, false));
    // With true as second argument a station counts only if its ReversedKPos is set, so the same
    // link is first refused and then, once the flag is on, accepted.
    EXPECT_FALSE(plan.HasSlaveDiaplace(m, true));
    s.ReversedKPos = true;
    EXPECT_TRUE(plan.HasSlaveDiaplace(m, true));
}

// ---- crossings ----

// A clothoid A = 100 from the origin along +x over its first 100 m, bending
// left.
KlothItemType TestClothoid()
{
    KlothItemType c;
    c.XstartL = 0;
    c.YstartL = 0;
    c.XStopL = 100;
    c.YStopL = 0;
    // With A = 100 and a length of 100 the radius falls from infinity at the start to 100 * 100 /
    // 100 = 100 at the end.
    c.AParam = 100;
    c.LenStart = 0;
    c.LenStop = 100;
    c.LineAngle = 0;
    // These four are the cosine and sine of LineAngle and of LineAngle - 90 degrees: for 0 they
    // are 1, 0, 0 and -1. They are stored, not derived, so whoever changes LineAngle has to change
    // them too.
    c.CAngle = 1;
    c.SAngle = 0;
    c.CRAngle = 0;
    c.SRAngle = -1;
    c.FirstKloth = true;
    c.DevSign = -1;
    // The true end points are computed from the fields above, so these two calls must stay last.
    KlothItemPointAt(0, c, c.Xstart, c.Ystart);
    KlothItemPointAt(100, c, c.XStop, c.YStop);
    return c;
}

// Counts beeps through the global hook. The lambda holds the counter's address, so the destructor
// has to clear the hook before the counter goes away.
struct TBeepCounter {
    int Count = 0;
    TBeepCounter() { BeepHook() = [this] { ++Count; }; }
    ~TBeepCounter() { BeepHook() = nullptr; }
};

TEST(PlanCrossings, ClothoidProjectionAndCrossingWithASegment)
{
    const KlothItemType c = TestClothoid();
    TRealPoint mid;
    // The middle of the clothoid lies near (49.9, 2.1); the segments below are placed around this
    // point.
    KlothItemPointAt(50, c, mid.xi, mid.yi);
    TRealPoint P;
    double s = 0;
    ASSERT_TRUE(ProjectPointOnCloth({mid.xi + 0.5, mid.yi + 8}, c, P, s));
    // A point whose foot lies before the clothoid's start.
    EXPECT_FALSE(ProjectPointOnCloth({-30, 5}, c, P, s));

    TBeepCounter beeps;
    double l = 0;
    // The upright segment passes through the point at length 50, so both the crossing and the
    // length l are known beforehand.
    ASSERT_TRUE(FindLineCrossCloth({mid.xi, mid.yi - 20}, {mid.xi, mid.yi + 20}, c, P, l));
    EXPECT_NEAR(P.xi, mid.xi, 1e-3);
    EXPECT_NEAR(P.yi, mid.yi, 1e-3);
    EXPECT_NEAR(l, 50, 1e-2);
    // The second search has to reach the same point on the same segment, and neither of them may
    // beep when a crossing is found.
    ASSERT_TRUE(FindLineCrossCloth_Opt({mid.xi, mid.yi - 20}, {mid.xi, mid.yi + 20}, c, P, l));
    EXPECT_NEAR(P.xi, mid.xi, 1e-3);
    EXPECT_EQ(beeps.Count, 0);
    // Nothing of the segment projects on the clothoid: four steps, the ends
    // swapped, the midpoint, and no beep.
    EXPECT_FALSE(FindLineCrossCloth({500, 0}, {600, 50}, c, P, l));
    EXPECT_EQ(beeps.Count, 0);
    // Every foot falls outside the segment: all 1000 passes, then a beep.
    EXPECT_FALSE(FindLineCrossCloth({mid.xi, 30}, {mid.xi, 40}, c, P, l));
    // The beep stands for passes used up, not for a missing crossing: the far segment above also
    // failed, yet silently.
    EXPECT_EQ(beeps.Count, 1);
}

TEST(PlanCrossings, TwoClothoidsAndAClothoidWithAnArc)
{
    const KlothItemType c = TestClothoid();
    // The same clothoid running back from (100, 10), bending right.
    KlothItemType d = c;
    d.DevSign = 1;
    d.XstartL = 100;
    d.YstartL = 10;
    d.XStopL = 0;
    d.YStopL = 10;
    // The direction factors follow LineAngle again: for 180 and 180 - 90 degrees they are -1, 0, 0
    // and 1.
    d.LineAngle = 180;
    d.CAngle = -1;
    d.SAngle = 0;
    d.CRAngle = 0;
    d.SRAngle = 1;
    KlothItemPointAt(0, d, d.Xstart, d.Ystart);
    KlothItemPointAt(100, d, d.XStop, d.YStop);
    TRealPoint P{-1, -1};
    double l1 = 0, l2 = 0;
    ASSERT_TRUE(FindClothCrossCloth(c, d, P, l1, l2));
    TRealPoint a, b;
    // The lengths l1 and l2 are checked by walking each clothoid to its own length: both walks
    // have to end at P.
    KlothItemPointAt(l1, c, a.xi, a.yi);
    KlothItemPointAt(l2, d, b.xi, b.yi);
    EXPECT_LT(PointDistance(a, P), 1e-3);
    EXPECT_LT(PointDistance(b, P), 1e-3);
    // Chords that do not cross: false and P as it was.
    KlothItemType far = d;
    // Both the true ends and the ends on the straight are shifted, so that the moved clothoid
    // stays consistent in itself.
    for (double* v : {&far.Xstart, &far.XStop, &far.XstartL, &far.XStopL})
        *v += 1000;
    const TRealPoint before{-7, -7};
    // P still holds the crossing found above, so it gets a recognisable value first; otherwise an
    // untouched P could not be told from a rewritten one.
    P = before;
    EXPECT_FALSE(FindClothCrossCloth(c, far, P, l1, l2));
    EXPECT_EQ(P.xi, before.xi);

    // The northern half of a circle about (80, 0) of radius 15.
    const TRealPoint centre{80, 0};
    // The clothoid cuts this half circle twice, near x = 66 and near x = 89. The checks therefore
    // ask only that P lies on both curves, not which of the two crossings it is.
    ASSERT_TRUE(FindClothCrossCycle(c, centre, 15, 0, 180, P, l1));
    EXPECT_GT(P.yi, 0);
    EXPECT_NEAR(PointDistance(P, centre), 15, 1e-3);
    KlothItemPointAt(l1, c, a.xi, a.yi);
    EXPECT_LT(PointDistance(a, P), 2e-3);
}

// A runs east along y = 0 and B north along x = 500. They cross at (500, 0), which is chainage 500
// on both, so expected values differ from 500 only by the edge widths.
struct TCrossingRoads {
    TPlanProject P;
    TRoad* A;
    TRoad* B;
    TCrossingRoads()
    {
        A = AddRoad(P.Plan(), {{0, 0}, {1000, 0}});
        B = AddRoad(P.Plan(), {{500, -500}, {500, 500}});
    }
    // The widths are read 100 m from the start. Both roads are straight throughout, and the tests
    // use that one value at the crossing too.
    double WidthA() const { return A->ParLineByID(51)->GetWidthAtXth(100); }
    double WidthB() const { return B->ParLineByID(51)->GetWidthAtXth(100); }
};

TEST(PlanCrossings, PavementEdgesOfTwoRoadsCross)
{
    TCrossingRoads r;
    const TParLine* a = r.A->ParLineByID(51);
    const TParLine* b = r.B->ParLineByID(51);
    ASSERT_TRUE(a && b);
    // Right of A (heading east) lies south, right of B (heading north) east.
    const double wa = std::fabs(r.WidthA()), wb = std::fabs(r.WidthB());
    double x = 0, y = 0;
    const double s = FindParlineCrossXth(a, b, 490, x, y);
    // The result is a chainage on the second line's road. B starts at y = -500 and meets A's edge
    // at y = -wa, so it has run 500 - wa by then.
    EXPECT_NEAR(s, 500 - wa, 1e-3);
    EXPECT_NEAR(x, 500 + wb, 1e-3);
    EXPECT_NEAR(y, -wa, 1e-3);
    // Starting from 400 instead of 490 must lead to the same crossing.
    EXPECT_NEAR(FindParlineCrossXth_Connected(a, b, 400, x, y), 500 - wa, 1e-3);
    // A fixed width of the source line.
    EXPECT_NEAR(FindParlineCrossXth(a, b, 490, x, y, 8), 492, 1e-3);
    // A missing line is answered with Undefined.
    EXPECT_EQ(FindParlineCrossXth(nullptr, b, 490, x, y), Undefined);

    double xc = 0, yc = 0;
    // A line across the road at x = 300 meets the edge at chainage 300, since A starts at x = 0.
    EXPECT_NEAR(FindParlineCrossLine(*a, 300, -100, 300, 100, xc, yc), 300, 1e-3);
    EXPECT_NEAR(xc, 300, 1e-3);
    EXPECT_NEAR(yc, -wa, 1e-3);
    // This line lies wholly before the start of the road, so there is no chainage to give.
    EXPECT_EQ(FindParlineCrossLine(*a, -300, -100, -200, -100, xc, yc), Undefined);

    // An arc about a point of A from 350 to 10 degrees starts at 360.
    TRealPoint pc;
    const double t = FindParlineCrossArc(a, 50, 350, 10, {500, 0}, pc);
    // The edge lies below the centre, so the angle comes just before 360: a width of 5 on radius
    // 50 gives 360 - 5.74 = 354.26. It falls inside the arc only while the width is below 50 *
    // sin(10), about 8.7.
    EXPECT_NEAR(t, 360 - std::asin(wa / 50) * DegPerRad, 1e-3);
    EXPECT_NEAR(pc.yi, -wa, 1e-3);
}

TEST(PlanCrossings, LineCrossingNearAClosedRoadsStartSearchesAroundTheJoint)
{
    TPlanProject p;
    // A square ring run counter-clockwise from the middle of its south side.
    TRoad* ring = AddRoad(p.Plan(), {{500, 0}, {1000, 0, 100, 60}, {1000, 1000, 100, 60}, {0, 1000, 100, 60},
                                     {0, 0, 100, 60}, {500, 0}});
    // All four corner curves have to fit, and the joint has to be recognised as closed, before the
    // search across it means anything.
    ASSERT_TRUE(ring->Calculated);
    ASSERT_TRUE(ring->IsRoadClosed());
    const TParLine& edge = *ring->ParLineByID(51);
    const double w = std::fabs(edge.GetWidthAtXth(10));
    const double end = ring->EndXth();
    // The line from just before the end to just after the start.
    double x = 0, y = 0;
    const double s = FindParlineCrossLine(edge, 495, -20, 505, 20, x, y);
    ASSERT_NE(s, Undefined);
    // The line rises 4 m for each metre east and passes through (500, 0), so it meets the outer
    // edge at x = 500 - w / 4. That is still short of the joint, so the chainage belongs to the
    // end of the ring and not to its start.
    EXPECT_GT(s, end - 10);
    EXPECT_NEAR(y, -w, 1e-3);
    EXPECT_NEAR(x, 500 - w / 4, 1e-3);

    // One point off an open road: the search starts from the other one.
    TRoad* open = AddRoad(p.Plan(), {{0, 3000}, {1000, 3000}});
    const TParLine& side = *open->ParLineByID(51);
    const double ws = std::fabs(side.GetWidthAtXth(10));
    // The point at x = 1200 is beyond the end of the road at x = 1000 and has no foot on it. This
    // pins down the case before it is used.
    ASSERT_EQ(open->KmPosOfPoint(TRealPoint{1200, 3800}), Undefined);
    const double t = FindParlineCrossLine(side, 990, 2980, 1200, 3800, x, y);
    ASSERT_NE(t, Undefined);
    EXPECT_NEAR(y, 3000 - ws, 1e-3);
    // The road starts at x = 0 and runs east, so chainage and x are the same number.
    EXPECT_NEAR(t, x, 1e-3);
}

TEST(PlanCrossings, ClothoidWithAnEmptyRangeFailsAtOnce)
{
    TCrossingRoads r;
    KlothItemType c = TestClothoid();
    c.LenStop = c.LenStart;
    TRealPoint P{5, 5};
    EXPECT_EQ(FindParlineCrossCloth(*r.A->ParLineByID(51), c, P), Undefined);
    // P was preset to 5, 5 and is set to zero although the search fails, unlike the search between
    // two clothoids, which leaves P alone.
    EXPECT_EQ(P.xi, 0);
    EXPECT_EQ(P.yi, 0);
}

// ---- ramp ends ----

TEST(PlanRamps, CurveAtARampEnd)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* straight = AddRoad(plan, {{0, 0}, {1000, 0}});
    // The three outputs start with values the straight cannot give, so a result that is not
    // written shows up.
    bool outer = true, egg = true;
    double eggR = -1;
    plan.CurveEvaluation(*straight, 1, 500, 0, outer, egg, eggR);
    EXPECT_FALSE(outer);
    EXPECT_FALSE(egg);
    EXPECT_EQ(eggR, 0);
    // A left-hand curve of radius 5000.
    TRoad* curve = AddRoad(plan, {{0, 1000}, {2000, 1000, 5000, 1000}, {4000, 1400}});
    ASSERT_TRUE(curve->Calculated);
    const TKorElement& arc = *curve->iPI(1)->Element(1);
    TRealPoint at;
    curve->ItemsofAxis((arc.Kilopos + arc.EndKiloPos()) / 2, at);
    plan.CurveEvaluation(*curve, -1, at.xi, at.yi, outer, egg, eggR);
    EXPECT_FALSE(outer);
    EXPECT_FALSE(egg);
    // On the left-hand curve side -1 is the inner side and reports the arc's radius; side 1 is the
    // outer one and reports 0.
    EXPECT_NEAR(eggR, 5000, 1e-6);
    plan.CurveEvaluation(*curve, 1, at.xi, at.yi, outer, egg, eggR);
    EXPECT_TRUE(outer);
    EXPECT_EQ(eggR, 0);
}

TEST(PlanRamps, RampEndSettlesAtTheTangentLength)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = AddRoad(plan, {{0, 0}, {1000, 0}});
    TRampOptions o;
    const double offset = 12;
    // K2 south of the road, K3 farther south-east.
    double k1x = 0, k1y = 0, k2x = 400, k2y = -80, k3x = 520, k3y = -300;
    ASSERT_TRUE(plan.InitEndofRamp(*main, true, 0, -1, o, k2x, k2y, k3x, k3y, k1x, k1y, offset, false, false));
    EXPECT_NEAR(k1y, -offset, 1e-6);
    EXPECT_LT(k1x, k2x);
    ASSERT_TRUE(
        plan.FinalEndofRamp(*main, true, false, 0, -1, o, k1x, k1y, k2x, k2y, k3x, k3y, offset, false, false));
    // The angle is measured again from the final points. Moving K1 along its line turns the leg to
    // K2, which changes the deflection 180 - D and with it the tangent length needed, so the
    // lengths agree only once the two have settled.
    const double D = AngleDifference(AngleOfVector(k1x - k2x, k1y - k2y), AngleOfVector(k3x - k2x, k3y - k2y));
    EXPECT_NEAR(Distance2D(k1x, k1y, k2x, k2y), o.TangentLength(180 - D, true, false, false), 1e-6);
    EXPECT_NEAR(k1y, -offset, 1e-6);
}

TEST(PlanRamps, WidthBeforeAnInterchangeIsTheWidthAtItsStart)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = AddRoad(plan, {{0, 0}, {1000, 0}});
    TInterchange* inter = plan.NewInterchange();
    inter->MainRoadId = inter->DivergeRoadId = main->RoadSetID;
    TDiaplat* lane = main->NewDiaplat(51, 300, 3.75, 60, 0, 0, 2, nullptr);
    // CreatedBy is what ties a widening to the interchange, and it is set before Calculate() and
    // before any question is put to the interchange.
    lane->CreatedBy = inter;
    TDiaplat* back = main->NewDiaplat(51, 600, -3.75, 60, 0, 0, 2, nullptr);
    back->CreatedBy = inter;
    main->Calculate();
    ASSERT_TRUE(lane->Valid && back->Valid);
    const TParLine& edge = *main->ParLineByID(51);
    int a = 0, b = 0, c = 0;
    // Chainage 100 lies before the lane that starts at 300, so this is the width without any
    // widening.
    const double before = main->DiaplatBefore(100, 51, a, b, c);
    // Inside the lane: the width at the interchange's start.
    EXPECT_NEAR(plan.FindWidthBeforeInterchange(edge, 450), before, 1e-9);
    // Past its end: the width there.
    EXPECT_NEAR(plan.FindWidthBeforeInterchange(edge, 800), main->DiaplatBefore(800, 51, a, b, c), 1e-9);
    // The interchange's extent is read from its widenings: it begins where the first one begins
    // and ends where the second one ends.
    EXPECT_EQ(inter->StartXth(), lane->Xth1);
    EXPECT_EQ(inter->EndXth(), back->Xth2);
}

TEST(PlanRamps, DivergingCurveIsReadBackFromTheRoad)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* ramp = AddRoad(plan, {{0, 0}, {200, 0, 60, 40}, {300, 150}});
    TKlothElement& exit = *static_cast<TKlothElement*>(ramp->iPI(1)->Element(2));
    // The exit clothoid gets 45 instead of 40 so that entry and exit can be told apart. L and e
    // depend on A and are refreshed before the road is calculated again.
    exit.A = 45;
    KlothParams(exit.R, exit.A, exit.L, exit.e, 0);
    ramp->Calculate();
    ASSERT_TRUE(ramp->Calculated);
    TInterchange& inter = *plan.NewInterchange();
    inter.DivergeRec.DstInversed = false;
    ReadBackDivergeCurve(inter, *ramp->iPI(1), *ramp->iPI(2));
    EXPECT_NEAR(inter.DivergeRec.DstAngle, 180 - ramp->iPI(1)->Beta, 1e-12);
    // The direction turns from due east to (100, 150), which is about 56.31 degrees.
    EXPECT_NEAR(inter.DivergeRec.DstAngle, std::atan2(150, 100) * DegPerRad, 1e-6);
    EXPECT_EQ(inter.DivergeRec.DstRadius, 60);
    EXPECT_EQ(inter.DivergeRec.DstParam, 40);
    EXPECT_EQ(inter.DivergeRec.DstParam2, 45);
    // A road that ends at the main road reads its clothoids from the end.
    inter.DivergeRec.DstInversed = true;
    // The neighbour passed is now the vertex before the curve, and the two clothoid parameters
    // change places.
    ReadBackDivergeCurve(inter, *ramp->iPI(1), *ramp->iPI(0));
    EXPECT_EQ(inter.DivergeRec.DstParam, 45);
    EXPECT_EQ(inter.DivergeRec.DstParam2, 40);
}

// ---- junction resets, moving the plan, the diverging road's vertices ----

TEST(PlanRamps, SlopeStartOnTheDeckEdgeOfADivergingRoadIsShown)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = AddRoad(plan, {{0, 0}, {500, 0}});
    TRoad* ramp = AddRoad(plan, {{0, -20}, {300, -60}});
    ramp->DiaPlaceList.clear();
    for (double x : {0.0, 100.0}) {
        TDiaPlace* d = ramp->NewDiaPlace();
        d->KiloPos = x;
        // The three right-hand distances are equal, which puts the start of the slope exactly on
        // the deck edge.
        d->KatPlatosRight = d->KatUserRight = d->TexBeginRight = 4.5;
        d->PranType = 1;
    }
    // The line is calculated anew on each call, so the two checks see the road before and after
    // the interchange exists.
    const auto pens = [&] {
        std::vector<int> out;
        for (const auto& q : ramp->CalcBegPranesFromSec(111)->ParPoints)
            out.push_back(q->PenIsUp() ? 1 : 0);
        return out;
    };
    // 1 means the pen is up and the point is not drawn. Nothing on the road itself changes between
    // the two checks; being named as the diverging road is enough to put the pen down.
    EXPECT_EQ(pens(), (std::vector<int>{1, 1}));
    TInterchange* i = plan.NewInterchange();
    i->MainRoadId = main->RoadSetID;
    i->DivergeRoadId = ramp->RoadSetID;
    EXPECT_EQ(pens(), (std::vector<int>{0, 0}));
}

TEST(PlanResets, ResetDivergeClearsTheWideningsAndCanTakeTheDivergingRoad)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* main = AddRoad(plan, {{0, 0}, {1000, 0}});
    TRoad* ramp = AddRoad(plan, {{300, 0}, {500, 100}, {600, 300}});
    TRoad* other = AddRoad(plan, {{0, 500}, {1000, 500}});
    TInterchange* inter = plan.NewInterchange();
    inter->MainRoadId = main->RoadSetID;
    inter->DivergeRoadId = ramp->RoadSetID;
    inter->DivergeRec.UseEgg = true;
    // The creator is the point of this helper: the reset goes by CreatedBy, and null stands for a
    // widening no interchange made.
    auto widen = [&](TRoad* road, TCloneable* by) {
        road->NewDiaplat(51, 100, 3.75, 60, 0, 0, 2, nullptr)->CreatedBy = by;
    };
    widen(main, inter);
    widen(ramp, inter);
    widen(main, nullptr);  // the user's own
    widen(other, inter);   // not on the interchange's roads: stays

    plan.ResetDiverge(*inter, false);
    EXPECT_EQ(main->DiaplatList.size(), 1u);
    EXPECT_EQ(main->DiaplatList[0]->CreatedBy, nullptr);
    EXPECT_TRUE(ramp->DiaplatList.empty());
    // This widening names the interchange too but sits on a third road, so a reset limited to the
    // interchange's two roads leaves it.
    EXPECT_EQ(other->DiaplatList.size(), 1u);
    EXPECT_EQ(plan.Count(), 3);
    EXPECT_TRUE(inter->DivergeRec.UseEgg);

    // The first reset removed these two, so they are made again for the call that also deletes the
    // road.
    widen(main, inter);
    widen(ramp, inter);
    // After this call ramp points to a deleted road and must not be used; the checks below go
    // through the plan and the interchange.
    plan.ResetDiverge(*inter, true);
    EXPECT_EQ(plan.Count(), 2);
    EXPECT_EQ(plan.IndexOfRoad(main), 0);
    EXPECT_EQ(inter->DivergeRoadId, -1);
    EXPECT_FALSE(inter->DivergeRec.UseEgg);
    EXPECT_EQ(main->DiaplatList.size(), 1u);

    // Without a diverging road, deleting it only clears the widenings.
    widen(main, inter);
    // With DivergeRoadId at -1 there is no road to delete, and then the diverging data are kept:
    // the flag set here survives the call.
    inter->DivergeRec.UseEgg = true;
    plan.ResetDiverge(*inter, true);
    EXPECT_EQ(main->DiaplatList.size(), 1u);
    EXPECT_TRUE(inter->DivergeRec.UseEgg);
    EXPECT_EQ(plan.Count(), 2);
}

TEST(PlanResets, TranslateMovesEveryRoadInPlanOnly)
{
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* road = AddRoad(plan, {{0, 0}, {200, 0, 60, 40}, {300, 150}});
    TRoad* ring = AddRoad(plan, {{0, 500}, {100, 500}});
    // One road gets a centre and the other keeps its undefined one, so both cases go through the
    // same move.
    ring->GradeOptions.Center = {50, 520};
    road->NewDiaplat(51, 20, 3.75, 30, 0, 0, 2, nullptr);
    road->Calculate();
    ASSERT_TRUE(road->Calculated);
    ASSERT_FALSE(road->DiaPlaceList.empty());
    ASSERT_FALSE(road->ParLinesList.empty());
    const double length = road->EndXth(), kx = road->iPI(1)->XKT, ky = road->iPI(1)->YKT;
    // The count is given a value other than zero so that its reset by the move can be seen.
    road->PranhTickCountL = 3;

    plan.Translate(1000, -200, 7);
    EXPECT_EQ(road->iPI(0)->X, 1000);
    EXPECT_EQ(road->iPI(0)->Y, -200);
    EXPECT_EQ(road->iPI(2)->X, 1300);
    EXPECT_EQ(road->iPI(2)->Y, -50);
    // 50 + 1000 = 1050 and 520 - 200 = 320.
    EXPECT_EQ(ring->GradeOptions.Center.xi, 1050);
    EXPECT_EQ(ring->GradeOptions.Center.yi, 320);
    EXPECT_EQ(road->GradeOptions.Center.xi, Undefined) << "an undefined centre stays undefined";
    // Calculated again at the new place: the same curve, moved.
    EXPECT_TRUE(road->Calculated);
    // A shift changes no length, so the recalculated road must be as long as before, and the curve
    // point XKT, YKT moves by exactly the shift.
    EXPECT_NEAR(road->EndXth(), length, 1e-9);
    EXPECT_NEAR(road->iPI(1)->XKT, kx + 1000, 1e-6);
    EXPECT_NEAR(road->iPI(1)->YKT, ky - 200, 1e-6);
    EXPECT_EQ(road->PranhTickCountL, 0);
    double x = 0, y = 0;
    road->ExtPointPerpToAxis(road->DiaPlaceList[0]->KiloPos, 0, x, y);
    // The position stored in the station must match the axis point found from its chainage on the
    // moved road.
    EXPECT_NEAR(road->DiaPlaceList[0]->X, x, 1e-6);
    EXPECT_NEAR(road->DiaPlaceList[0]->Y, y, 1e-6);
}

namespace {

// The members are initialised in the order written: the road and the interchange come from plan,
// which comes from p, so this order must stay. The road starts without vertices, and the two
// clothoid parameters differ so that a swap is noticed.
struct TDivergeScene {
    TPlanProject p;
    THoriz& plan = p.Plan();
    TRoad* ramp = plan.NewRoad(true);
    TInterchange* inter = plan.NewInterchange();
    TDivergeVertices v;
    TDivergeScene(bool useEgg, bool inversed)
    {
        inter->DivergeRoadId = ramp->RoadSetID;
        inter->DivergeRec.UseEgg = useEgg;
        inter->DivergeRec.DstInversed = inversed;
        inter->DivergeRec.DstRadius = 80;
        inter->DivergeRec.DstParam = 40;
        inter->DivergeRec.DstParam2 = 50;
    }
};

// The element asked for has to be a transition, since the result of the cast is used directly;
// ArcRadius asks the same of arcs.
const TTransitionFields& Transition(const TRoadPI* pi, int i)
{
    return *dynamic_cast<const TTransitionFields*>(pi->Element(i));
}

double ArcRadius(const TRoadPI* pi, int i) { return dynamic_cast<const TCycleElement*>(pi->Element(i))->R; }

}  // namespace

TEST(PlanRamps, DivergingRoadVerticesWithAClothoidArcClothoidGroup)
{
    for (bool inversed : {false, true}) {
        TDivergeScene s(false, inversed);
        // The first argument says the road is new, so the three vertices are created here and v is
        // filled in. The points go to K2, K3 and K4 in turn; without an egg curve the last one is
        // not used.
        LayoutDivergeVertices(true, false, false, *s.inter, 0, {10, 20}, {30, 40}, {50, 60}, s.v);
        ASSERT_EQ(s.ramp->PICount(), 3);
        EXPECT_EQ(s.v.K1, s.ramp->iPI(0));
        EXPECT_EQ(s.v.K3, s.ramp->iPI(2));
        EXPECT_EQ(s.v.K4, nullptr);
        for (const TRoadPI* pi : {s.v.K1, s.v.K2, s.v.K3})
            EXPECT_EQ(pi->KorType, KorClassic);
        EXPECT_EQ(s.v.K2->X, 10);
        EXPECT_EQ(s.v.K3->Y, 40);
        // The expected lengths are 40 * 40 / 80 = 20 and 50 * 50 / 80 = 31.25. They come from the
        // same routine with the same input, which is why exact comparison holds below.
        double L1 = 0, e1 = 0, L2 = 0, e2 = 0, a = 40, b = 50;
        KlothParams(80, a, L1, e1, 0);
        KlothParams(80, b, L2, e2, 0);
        // The entry clothoid first, or last on an inversed road.
        const TTransitionFields& entry = Transition(s.v.K2, inversed ? 2 : 0);
        const TTransitionFields& exit = Transition(s.v.K2, inversed ? 0 : 2);
        EXPECT_EQ(entry.A, 40);
        EXPECT_EQ(entry.L, L1);
        EXPECT_EQ(entry.e, e1);
        EXPECT_EQ(exit.A, 50);
        EXPECT_EQ(exit.L, L2);
        EXPECT_EQ(exit.e, e2);
        EXPECT_EQ(ArcRadius(s.v.K2, 1), 80);
    }
}

TEST(PlanRamps, DivergingRoadVerticesWithAnEggGroupAddressedFromTheEndWhenInversed)
{
    for (bool inversed : {false, true}) {
        TDivergeScene s(true, inversed);
        LayoutDivergeVertices(true, false, false, *s.inter, 150, {10, 20}, {30, 40}, {50, 60}, s.v);
        ASSERT_EQ(s.ramp->PICount(), 4);
        EXPECT_EQ(s.v.K4->KorType, KorClassic);
        EXPECT_EQ(s.v.K4->X, 50);
        // The egg group sits on K2, or on K3 for an inversed road; the other vertex of the pair
        // carries no curve of its own and is only auxiliary.
        const TRoadPI* G = inversed ? s.v.K3 : s.v.K2;
        const TRoadPI* H = inversed ? s.v.K2 : s.v.K3;
        ASSERT_EQ(G->KorType, KorEgg);
        EXPECT_EQ(H->KorType, KorAuxiliary);
        ASSERT_EQ(G->ElementCount(), 5);
        // Counts the five elements from the interchange's end: on an inversed road 0 becomes 4 and
        // 3 becomes 1, while the egg at 2 stays in place.
        auto at = [&](int i) { return inversed ? 4 - i : i; };
        EXPECT_EQ(Transition(G, at(0)).A, 0);
        EXPECT_EQ(ArcRadius(G, at(1)), 150);
        const auto* egg = dynamic_cast<const TEggElement*>(G->Element(2));
        ASSERT_NE(egg, nullptr);
        // R1 is the radius on the side of the earlier element and R2 that of the later one, so the
        // pair 150 and 80 turns round with the road.
        EXPECT_EQ(egg->R1, inversed ? 80 : 150);
        EXPECT_EQ(egg->R2, inversed ? 150 : 80);
        double L2 = 0, e2 = 0, b = 50;
        KlothParams(80, b, L2, e2, 0);
        const auto* second = dynamic_cast<const TCycleElement*>(G->Element(at(3)));
        EXPECT_EQ(second->R, 80);
        // The value e2 belongs to the side of the arc that touches the clothoid at the far end,
        // which is its first side when the elements run the other way.
        EXPECT_EQ(inversed ? second->e1 : second->e2, e2);
        EXPECT_EQ(Transition(G, at(4)).A, 50);
        EXPECT_EQ(Transition(G, at(4)).L, L2);
    }
}

TEST(PlanRamps, AnEggShiftAddsANewEndVertex)
{
    for (bool inversed : {false, true}) {
        TDivergeScene s(true, inversed);
        for (int k = 0; k < 4; ++k)
            s.ramp->NewPI()->X = 100.0 * k;
        s.v = {s.ramp->iPI(0), s.ramp->iPI(1), s.ramp->iPI(2), s.ramp->iPI(3)};
        // The old vertices are remembered because the call rewrites v. They stay the same objects
        // and only take on a new part.
        TRoadPI* oldK1 = s.v.K1;
        TRoadPI* oldK2 = s.v.K2;
        const std::string firstLabel = s.ramp->iPI(0)->TopLabel;
        LayoutDivergeVertices(false, true, false, *s.inter, 150, {10, 20}, {30, 40}, {50, 60}, s.v);
        ASSERT_EQ(s.ramp->PICount(), 5);
        EXPECT_EQ(s.v.K1->KorType, KorClassic);
        if (!inversed) {
            // The new end vertex comes first with the first label; the egg
            // group moves to the old end vertex.
            EXPECT_EQ(s.v.K1, s.ramp->iPI(0));
            EXPECT_EQ(s.ramp->iPI(0)->TopLabel, firstLabel);
            EXPECT_EQ(s.v.K2, oldK1);
            // Each old vertex moves one place along: the former K1 becomes K2 and the former K2
            // becomes K3.
            EXPECT_EQ(s.v.K3, oldK2);
            EXPECT_EQ(oldK1->KorType, KorEgg);
            EXPECT_EQ(oldK2->KorType, KorAuxiliary);
            EXPECT_NE(s.ramp->iPI(1)->TopLabel, firstLabel);
        } else {
            EXPECT_EQ(s.v.K1, s.ramp->iPI(4));
            EXPECT_EQ(s.v.K2, oldK1);
            EXPECT_EQ(s.v.K3, oldK2);
            // As with a newly laid out inversed road, the group sits on K3, which here is the
            // former K2.
            EXPECT_EQ(oldK2->KorType, KorEgg);
        }
        EXPECT_EQ(s.v.K2->X, 10);
        EXPECT_EQ(s.v.K3->X, 30);
    }
}

TEST(PlanRamps, OnAnExistingRoadOnlyTheCaseAllowsVerticesToMove)
{
    TDivergeScene s(false, false);
    for (int k = 0; k < 3; ++k)
        s.ramp->NewPI()->X = 100.0 * k;
    s.v = {s.ramp->iPI(0), s.ramp->iPI(1), s.ramp->iPI(2), nullptr};
    // The interchange's X matches that of K1, which is what counts as K1 being at the interchange
    // point.
    s.inter->X = 0;
    // K1 at the interchange point, no egg shift: nothing moves.
    LayoutDivergeVertices(false, false, true, *s.inter, 0, {10, 20}, {30, 40}, {}, s.v);
    EXPECT_EQ(s.v.K2->X, 100);
    EXPECT_EQ(s.v.K3->X, 200);
    // K1 placed off the interchange point: K2 moves; K3 too once the
    // interchange was moved and its fields may be edited.
    s.v.K1->X = 5;
    LayoutDivergeVertices(false, false, true, *s.inter, 0, {10, 20}, {30, 40}, {}, s.v);
    EXPECT_EQ(s.v.K2->X, 10);
    EXPECT_EQ(s.v.K3->X, 200);
    // K3 follows only when the fields may be edited, and with three vertices and no lock this flag
    // is what opens them.
    s.inter->DivergeRec.DetectedOrMoved = true;
    ASSERT_TRUE(s.inter->AllowEditFields());
    LayoutDivergeVertices(false, false, true, *s.inter, 0, {11, 20}, {30, 40}, {}, s.v);
    EXPECT_EQ(s.v.K3->X, 30);
    // The lock overrules the flag. It is lifted again so that the last check fails for the number
    // of vertices alone.
    s.inter->DivergeRec.DivLock = true;
    EXPECT_FALSE(s.inter->AllowEditFields());
    s.inter->DivergeRec.DivLock = false;
    s.ramp->NewPI();
    EXPECT_FALSE(s.inter->AllowEditFields()) << "four vertices without an egg curve";
}

// ---- the built-in options ----

TEST(PlanDefaults, RoadOptionsAreTheTabledValues)
{
    TRoadOptions o;
    // Set before the call to show that this one value is left as it was.
    o.DiaFixedDist = 7;
    DefaultRoadOptions(o, false);
    EXPECT_EQ(o.DiaFixedDist, 7);
    EXPECT_EQ(o.RoadDescription, "");
    const std::pair<double, double> reals[] = {
        {o.DesignSpeed, 60}, {o.AllowedSpeed, 60}, {o.Friction, 0.12}, {o.Classic_R, 200}, {o.Classic_A, 100},
        {o.Classic_L, 50}, {o.Classic_e, 0.52}, {o.VehicleLength, 8}, {o.PlatosLeft, 5.25}, {o.PlatosRight, 5.25},
        {o.ErismaLeft, 0.75}, {o.ErismaRight, 0.75}, {o.NisidaLeft, 0}, {o.NisidaRight, 0},
        {o.PlatosCircLeft, 3.75}, {o.PlatosCircRight, 3.75}, {o.LeaLeft, 1.5}, {o.LeaRight, 1.5},
        {o.SecAxisLeft, 0}, {o.SecAxisRight, 0}, {o.CircLane, 3.75}, {o.SweptPathDistLeft, 0},
        {o.SweptPathDistRight, 0}, {o.MaxEpCurve, 7}, {o.EpNormLeft, 2.5}, {o.EpNormRight, 2.5},
        {o.EpErismaLeft, 4}, {o.EpErismaRight, 4}, {o.EpiklDiff, 8}, {o.EpiklOuterCurve, 6}, {o.DsMin, 0.4},
        {o.DsMax, 1.6}, {o.DsCycle, 2}, {o.EpiklInLine, 50}, {o.MinLineLength, 0}, {o.UnionDistOmoropes, 10},
        {o.UnionDistAntiropes, 10}, {o.SuperElevation, 0.16}, {o.DiaLineStep, 20}, {o.DiaCurveStep, 20},
        {o.DiaRestLength, 1}, {o.DiaZoneLength, 10}, {o.DiaZoneWidthLeft, 25}, {o.DiaZoneWidthRight, 25},
        {o.DiaDEMSecPointsReduction, 0.005}, {o.SlopeMaxSamplingStep, 1}, {o.SlopeMinSamplingStep, 0.05},
        {o.NeededVisLengthMul, 1},
    };
    // The message gives the position in the table, as the pairs hold values and no names.
    for (size_t i = 0; i < std::size(reals); ++i)
        EXPECT_EQ(reals[i].first, reals[i].second) << "real " << i;
    const std::pair<int32_t, int32_t> ints[] = {
        {o.KorType, 1}, {o.VehicleType, 1}, {o.RoadType, 1}, {o.GroundType, 0}, {o.CorridorType, 0},
        {o.EpiklErismaType, 1}, {o.EpCalcType, 1}, {o.EniaiaEpiklish, 2}, {o.DiaStartDiaNo, 1},
        {o.DiaSymmPiknOnLineNo, 3}, {o.SlopeColorScaleIndex, 0},
    };
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(ints[i].first, ints[i].second) << "integer " << i;
    const std::pair<bool, bool> flags[] = {
        {o.LseForRail, true}, {o.UniDirectional, false}, {o.SameDirection, true}, {o.RightTrafficDirection, true},
        {o.FullHelpPrani, false}, {o.OriogrFollowAxes, false}, {o.NisidesFollowAxes, true},
        {o.AASHTOHalfKlisi, true}, {o.DiaInsertEpsillon, false}, {o.DiaInsertOmega, true},
        {o.DiaInsertDelta, true}, {o.DiaSymmPiknOnLine, false}, {o.DiaSymmPiknOnStart, false},
        {o.DiaSymmPiknOnCurve, true}, {o.DiaRawPikn, false}, {o.DiaRawInsertCardinals, false},
        {o.DiaAddLseSections, false},
    };
    for (size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i].first, flags[i].second) << "flag " << i;
}

TEST(PlanDefaults, EdgeGradientLimitsByWidthAndSpeedBands)
{
    struct TCase {
        double Width, Speed, DsMax;
    } cases[] = {
        {4, 100, 0.9}, {4, 99.9, 1.0}, {4, 80, 1.0}, {4, 60, 1.6}, {4, 59, 2.0},
        {3.99, 100, 3.99 * 0.2}, {3.99, 80, 3.99 * 0.25}, {3.99, 60, 3.99 * 0.4}, {3.99, 40, 3.99 * 0.5},
    };
    for (const TCase& c : cases) {
        TRoadOptions o;
        o.PlatosCircLeft = 1;
        // The left width is kept at 1 throughout, and the expected limits follow the wider right
        // side.
        o.PlatosCircRight = c.Width;
        o.DesignSpeed = c.Speed;
        DefaultDsLimits(o);
        EXPECT_NEAR(o.DsMin, 0.1 * c.Width, 1e-12) << c.Width << " " << c.Speed;
        // From 4 m width up the limit is a fixed figure per speed band, below that a share of the
        // width: at speed 100 it is 0.9 for 4 m but 3.99 * 0.2 = 0.798 for 3.99 m. A band includes
        // its lower speed, so 60 gives 1.6 and 59 gives 2.0.
        EXPECT_NEAR(o.DsMax, c.DsMax, 1e-12) << c.Width << " " << c.Speed;
    }
}

TEST(PlanDefaults, PrintDefaultsAreTheTabledRows)
{
    // New roads copy the program's print options: they are put back after.
    struct TKeep {
        // The copy is taken when keep is created, which therefore has to come before the defaults
        // are loaded.
        TRoadPrintOptions Saved = GeneralPrintOptions();
        ~TKeep() { GeneralPrintOptions() = Saved; }
    } keep;
    InitHorizontalLineDefaults();
    const TRoadPrintOptions o = GeneralPrintOptions();
    EXPECT_TRUE(o.Print && o.PointsInRoad && o.PrintDInCycle && o.DistInCycle && o.AddLayerSuffix &&
                o.LayerSuffixInFront && o.FilledRoad && o.BlockTables);
    EXPECT_FALSE(o.DiaOffRoad || o.IsoInRoad || o.DiatomesRight || o.DiaVert);
    EXPECT_EQ(o.MaxRadLength, 100);
    EXPECT_EQ(o.PranhInterval, 1);
    EXPECT_EQ(o.EkatometraInterval, 100);
    for (size_t i = 0; i < o.LineOptions.size(); ++i) {
        // Rows 18, 19 and 24 to 26 are the lines left out of the print by default.
        const bool hidden = i == 18 || i == 19 || (i >= 24 && i <= 26);
        EXPECT_EQ(o.LineOptions[i].Print, !hidden) << i;
    }
    EXPECT_EQ(o.LineOptions[0].Name, "Πολυγωνική");
    // The expected layer name goes through the translation as well, so the check holds whatever
    // language is loaded.
    EXPECT_EQ(o.LineOptions[0].Layer, TranslateText("POLYGONIKI#Layer Name#"));
    EXPECT_EQ(o.LineOptions[0].Color, 0xC0C0C0);
    EXPECT_EQ(o.LineOptions[2].LnWidth, 30);
    EXPECT_EQ(o.LineOptions[14].LnType, 4);
    EXPECT_EQ(o.LineOptions[23].Color, 0x800000);
    EXPECT_EQ(o.LineOptions[26].Color, 0x80FF80);
    for (size_t i = 0; i < o.LetterOptions.size(); ++i) {
        EXPECT_EQ(o.LetterOptions[i].Print, i != 7) << i;
        EXPECT_EQ(o.LetterOptions[i].FontName, "Arial");
        EXPECT_EQ(o.LetterOptions[i].Color, 0xFFFFFF);
    }
    EXPECT_EQ(o.LetterOptions[0].Size, 0.2);
    EXPECT_EQ(o.LetterOptions[1].FontStyle, PrintFontBold);
    EXPECT_EQ(o.LetterOptions[2].Size, 0.15);
    EXPECT_EQ(o.LetterOptions[5].Size, 0.1);
    EXPECT_EQ(o.Symbols[0].lblSymm.size(), 16u);
    EXPECT_EQ(o.Symbols[0].lblSymm[3], TranslateText("β#Angle#"));
    EXPECT_EQ(o.Symbols[0].lblSymm[0], "V");
    EXPECT_EQ(o.Symbols[1].lblOut[3], "KA'");
    // Sixteen flags, one for each of the sixteen symbols; those at 0, 4 and 7 are off.
    EXPECT_EQ(o.Symbols[2].lblCheck, (std::vector<bool>{false, true, true, true, false, true, true, false, true,
                                                        true, true, true, true, true, true, true}));
}

}  // namespace
