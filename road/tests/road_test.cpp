// The road object, its vertices, the clothoid group of a vertex, the checks
// between neighbouring groups, the stationing queries and the calculation
// driver.
#include "core/msg_event.h"
#include "core/road_options.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/set_models_stand_in.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace vialtro;

namespace {

// The kind must be set before DefaultElements, which builds the element list from it; with KorNone
// the list stays empty. The road owns the vertex, so the returned pointer dies with it or when
// PIList is cleared.
TRoadPI* AddVertex(TRoad& road, double x, double y, int korType = KorNone)
{
    TRoadPI* pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    pi->KorType = korType;
    pi->DefaultElements();
    return pi;
}

// A clothoid group with radius R and clothoid parameters A1, A2 (0: none).
void SetClassic(TRoadPI& pi, double R, double A1, double A2)
{
    // Setting the kind and rebuilding gives entry clothoid, arc and exit clothoid in that order.
    // The static casts below rely on exactly this order.
    pi.KorType = KorClassic;
    pi.DefaultElements();
    auto* in = static_cast<TKlothElement*>(pi.Element(0));
    auto* arc = static_cast<TCycleElement*>(pi.Element(1));
    auto* out = static_cast<TKlothElement*>(pi.Element(2));
    // Length and shift are zeroed first and filled from R and A only for a positive A. With A = 0
    // they stay zero, which is how a group without that clothoid is entered.
    for (auto [t, a] : {std::pair{static_cast<TTransitionFields*>(in), A1}, {out, A2}}) {
        t->R = R;
        t->A = a;
        t->L = t->e = 0;
        if (a > 0)
            KlothParams(R, t->A, t->L, t->e, 0);
    }
    arc->R = R;
}

// A polygon from (0, 0) heading east whose inner vertices turn by the given
// signed angles (degrees, left positive) after legs of 100 m.
void Zigzag(TRoad& road, std::initializer_list<double> turns)
{
    // h is the heading in degrees. A turn is added after its vertex is placed, so turns[i] belongs
    // to vertex i + 1, and n turns make n + 2 vertices. With {30} they are (0, 0), (100, 0) and
    // about (186.6, 50).
    double x = 0, y = 0, h = 0;
    AddVertex(road, x, y);
    for (double t : turns) {
        x += 100 * std::cos(DegToRad(h));
        y += 100 * std::sin(DegToRad(h));
        AddVertex(road, x, y);
        h += t;
    }
    x += 100 * std::cos(DegToRad(h));
    y += 100 * std::sin(DegToRad(h));
    AddVertex(road, x, y);
}

// The order of the messages is kept, so the front and back of the result can be checked as the
// header and the closing message.
std::vector<std::string> Texts(const TRoad& road)
{
    std::vector<std::string> t;
    for (const TRoadMessage& m : road.RoadMsg)
        t.push_back(m.Text);
    return t;
}

// Matches any part of a message, so a negative check with a short word rules out every message
// that contains it.
bool HasText(const TRoad& road, const std::string& part)
{
    for (const TRoadMessage& m : road.RoadMsg)
        if (m.Text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(Road, NewRoadHasItsDefaultsAndVertexLookupCountsFromTheEnd)
{
    TRoad road;
    EXPECT_EQ(road.RoadSetID, -1);
    EXPECT_EQ(road.GetHelpId(), 1520);
    EXPECT_DOUBLE_EQ(road.Options.NeededVisLengthMul, 1.3);
    EXPECT_DOUBLE_EQ(road.GradeOptions.Direction2, 180);
    EXPECT_DOUBLE_EQ(road.GradeOptions.RingWidth, 5.5);
    EXPECT_DOUBLE_EQ(road.GradeOptions.StationStep, 5);
    EXPECT_EQ(road.GradeOptions.Center.xi, Undefined);
    EXPECT_DOUBLE_EQ(road.AvailToNeededRatioL, Undefined);
    EXPECT_TRUE(road.AutoCalculate);
    EXPECT_FALSE(road.Calculated);
    for (int i = 0; i < 3; ++i)
        AddVertex(road, i * 10, 0);
    // Negative indices count back from the end: with three vertices -1 is index 2 and -3 would be
    // index 0. Both 3 and -4 are out of range and give null.
    EXPECT_EQ(road.iPI(-1), road.PIList[2].get());
    EXPECT_EQ(road.iPI(3), nullptr);
    EXPECT_EQ(road.iPI(-4), nullptr);
    EXPECT_EQ(road.iPI(1)->TopLabel, VertexLabelPrefix() + "2");
}

TEST(Road, NewPIInsertedKeepsLabelsUntilRenumbered)
{
    TRoad road;
    for (int i = 0; i < 3; ++i)
        AddVertex(road, i * 10, 0);
    // The inserted vertex is labelled by its position, "2", while the one it pushes to index 2
    // keeps its own "2". The duplicate lasts until RenumberTopLabels runs.
    road.NewPI(1);
    const std::string p = VertexLabelPrefix();
    EXPECT_EQ(road.iPI(1)->TopLabel, p + "2");
    EXPECT_EQ(road.iPI(2)->TopLabel, p + "2");
    road.RenumberTopLabels(1, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(road.iPI(i)->TopLabel, p + std::to_string(i + 1));
    road.iPI(0)->TopLabel = p + "7";
    road.RenumberTopLabels(0, true);
    EXPECT_EQ(road.iPI(0)->TopLabel, p + "1");
    road.iPI(0)->TopLabel = "X";
    // A label that is not the prefix with a number counts as chosen by the user, and renumbering
    // must leave it alone.
    road.iPI(3)->TopLabel = "keep";
    road.RenumberTopLabels(0, true);
    EXPECT_EQ(road.iPI(3)->TopLabel, "keep");
}

TEST(Road, ReverseCurveIsFoundOnlyWhenTheTurnChangesTwice)
{
    TRoad a;
    Zigzag(a, {30, -30, 30});  // left, right, left on the inner vertices
    // The turn changes from vertex 1 to 2 and again from 2 to 3; the answer is the middle vertex,
    // 2. In the next road the second change is missing, so the answer is -1.
    EXPECT_EQ(a.KoryfhofDoubleS(), 2);
    TRoad b;
    Zigzag(b, {30, -30, -30});
    EXPECT_EQ(b.KoryfhofDoubleS(), -1);
    TRoad c;
    Zigzag(c, {30, -30});
    EXPECT_EQ(c.KoryfhofDoubleS(), -1);  // four vertices are too few
}

TEST(RoadVertex, EndAnglesAndDefaultElementsByKind)
{
    TRoad road;
    Zigzag(road, {30});
    double a, d, b, l;
    // The two end vertices have no turn, so they get fixed angles instead of computed ones.
    for (int i : {0, 2}) {
        road.GetKorAngles(i, a, d, b, l);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(d, 90);
        EXPECT_EQ(b, 90);
        EXPECT_EQ(l, 45);
    }
    TRoadPI& pi = *road.iPI(1);
    EXPECT_EQ(road.iPI(0)->GetGamma(), 0);
    pi.KorType = KorKanistr;
    road.Options.Classic_R = 200;
    pi.DefaultElements();
    ASSERT_EQ(pi.ElementCount(), 3);
    // The three arcs follow from Classic_R = 200: the outer two take twice the radius, the middle
    // one the radius itself.
    const double radii[] = {400, 200, 400};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<TGeneralCycleElement*>(pi.Element(i))->R, radii[i]);
    // Zeroing keeps the three elements and clears only their values, so the loop can still reach
    // each of them.
    pi.ZeroedElements();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<TGeneralCycleElement*>(pi.Element(i))->R, 0);
    // The three kinds share the same five elements in the same order; the codes are compared as a
    // sequence, so a swapped pair fails too.
    for (int kind : {KorEgg, KorTwoClassic, KorTwoArcs}) {
        pi.KorType = kind;
        pi.DefaultElements();
        std::vector<int> codes;
        for (const auto& e : pi.Elements)
            codes.push_back(e->ElementType);
        EXPECT_EQ(codes, (std::vector<int>{21, 10, 30, 10, 22})) << kind;
    }
    // The vertex still holds five elements from the loop above, so a count of 0 also shows that
    // DefaultElements drops the old ones for kinds that have none.
    for (int kind : {KorNone, KorAuxiliary, 11, 25, 99}) {
        pi.KorType = kind;
        pi.DefaultElements();
        EXPECT_EQ(pi.ElementCount(), 0) << kind;
    }
    pi.KorType = KorClassic;
    pi.DefaultElements();
    EXPECT_EQ(pi.Element(-1)->ElementType, 22);
    EXPECT_EQ(pi.Element(3), nullptr);
    EXPECT_EQ(pi.NewElement(99), nullptr);
    // A clone copies the values and makes its elements anew.
    pi.X = 5;
    auto clone = pi.CloneObject(&road);
    auto* c = dynamic_cast<TRoadPI*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->X, 5);
    ASSERT_EQ(c->ElementCount(), 3);
    EXPECT_NE(c->Element(0), pi.Element(0));
    // The copied element must point back to the clone. A pointer left on the source vertex would
    // tie the clone's geometry to another object.
    EXPECT_EQ(c->Element(0)->Koryfi, c);
    EXPECT_EQ(static_cast<TKlothElement*>(c->Element(0))->A, static_cast<TKlothElement*>(pi.Element(0))->A);
}

TEST(RoadVertex, ScaleByZeroChangesNothingAndTranslateMovesElements)
{
    TRoad road;
    Zigzag(road, {30});
    SetClassic(*road.iPI(1), 200, 80, 80);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    TRoadPI& pi = *road.iPI(1);
    // The arc keeps its own start point apart from the vertex's X. Both are noted here because
    // Translate has to move them together.
    const double x = pi.X, ex = pi.Element(1)->X1;
    pi.Scale(0, 0, 0, 2);
    EXPECT_EQ(pi.X, x);
    pi.Translate(10, 0, 0);
    EXPECT_EQ(pi.X, x + 10);
    EXPECT_EQ(pi.Element(1)->X1, ex + 10);
}

TEST(ClothoidGroup, OnlyTheFirstMissingInputIsReported)
{
    TRoad road;
    Zigzag(road, {30});
    TRoadPI& pi = *road.iPI(1);
    SetClassic(pi, 200, 80, 80);
    // Two inputs are missing, the radius and the entry shift. The radius is the one reported, and
    // the shift must not appear in the messages at all.
    static_cast<TCycleElement*>(pi.Element(1))->R = Undefined;
    static_cast<TKlothElement*>(pi.Element(0))->e = Undefined;
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    ASSERT_EQ(road.RoadMsg.size(), 3u);  // header, the input error, the closing message
    // Called directly, the group calculation answers 1 for failure.
    EXPECT_EQ(road.CalculateKorClassic(1), 1);
    road.Calculate();
    EXPECT_TRUE(HasText(road, "Δεν έχει οριστεί ακτίνα για την κορυφή " + pi.TopLabel));
    EXPECT_FALSE(HasText(road, "εκτροπή"));
    // Index 1, because the header message comes first. The event carries the vertex's X, by which
    // the message can be located in the plan.
    EXPECT_EQ(road.RoadMsg[1].Event->ErrorType, 2);
    EXPECT_EQ(road.RoadMsg[1].Event->EventData1, pi.X);
}

TEST(ClothoidGroup, InconsistentClothoidInputsAreReported)
{
    // A parameter of at least 2R cannot be completed: the entered length
    // and shift stay and are checked as they are.
    struct TCase {
        double L1, e1;
        const char* text;
    };
    // With R = 200, A = 500 exceeds 2R = 400. The rows are a zero length with a shift, a length
    // with a zero shift, and a pair that does not fit: a 40 m clothoid on that radius shifts by
    // about 40² / (24 · 200) = 0.33, not 5.
    const TCase cases[] = {
        {0, 0.5, "Μηδενικό μήκος κλωθοειδούς εισόδου"},
        {40, 0, "Μηδενική εκτροπή εισόδου"},
        {40, 5, "Απαράδεκτα δεδομένα εισόδου"},
    };
    for (const TCase& c : cases) {
        TRoad road;
        Zigzag(road, {30});
        TRoadPI& pi = *road.iPI(1);
        // The zero parameters make SetClassic skip KlothParams, so the entry values set by hand
        // below are what the calculation sees.
        SetClassic(pi, 200, 0, 0);
        auto* in = static_cast<TKlothElement*>(pi.Element(0));
        in->A = 500;
        in->L = c.L1;
        in->e = c.e1;
        EXPECT_EQ(road.CalculateKorClassic(1), 1) << c.text;
        EXPECT_TRUE(HasText(road, std::string(c.text) + " για την κορυφή " + pi.TopLabel)) << c.text;
        // Exactly one message, since the group is calculated directly: the header and closing
        // message come from Calculate.
        EXPECT_EQ(road.RoadMsg.size(), 1u);
    }
}

TEST(ClothoidGroup, SharpCornersAndPlainArcs)
{
    // R = 0: a sharp corner, every point the vertex, every length 0.
    TRoad road;
    Zigzag(road, {30});
    SetClassic(*road.iPI(1), 0, 0, 0);
    road.Calculate();
    EXPECT_TRUE(road.Calculated);
    const TRoadPI& pi = *road.iPI(1);
    EXPECT_EQ(pi.KA, 0);
    EXPECT_EQ(pi.Element(1)->Length, 0);
    EXPECT_EQ(pi.XKT, pi.X);
    // Two legs of 100 m with nothing cut off at the corner.
    EXPECT_NEAR(road.EndXth(), 200, 1e-9);

    // R below 0.01 is a sharp corner too; an angle under 1 degree with R 0 fails.
    TRoad narrow;
    // The road nearly turns back on itself: the angle at (100, 0) is atan(0.5 / 100), about 0.29
    // degrees.
    AddVertex(narrow, 0, 0);
    AddVertex(narrow, 100, 0);
    AddVertex(narrow, 0, 0.5);
    SetClassic(*narrow.iPI(1), 0, 0, 0);
    narrow.Calculate();
    EXPECT_FALSE(narrow.Calculated);
    EXPECT_TRUE(narrow.iPI(1)->CalcError);
    EXPECT_TRUE(HasText(narrow, "Κορυφή " + narrow.iPI(1)->TopLabel + ": Εσωτερική γωνία μικρότερη της μίας μοίρας."));

    // A radius on collinear vertices.
    TRoad straight;
    // A turn of 0 puts the three vertices on one line, where a real radius has no arc to belong
    // to.
    Zigzag(straight, {0});
    SetClassic(*straight.iPI(1), 200, 0, 0);
    straight.Calculate();
    EXPECT_FALSE(straight.Calculated);
    EXPECT_TRUE(HasText(straight, "Μη μηδενική ακτίνα σε ευθεία."));
    // The same straight passes with 0.005, since a radius under 0.01 is taken as a sharp corner
    // and not as a curve.
    SetClassic(*straight.iPI(1), 0.005, 0, 0);
    straight.Calculate();
    EXPECT_TRUE(straight.Calculated);

    // Zero clothoids: a plain arc with both tangents R tan(gamma / 2).
    TRoad arc;
    Zigzag(arc, {40});
    SetClassic(*arc.iPI(1), 100, 0, 0);
    arc.Calculate();
    ASSERT_TRUE(arc.Calculated);
    // For a turn of 40 degrees and R = 100 this is 100 · tan 20°, about 36.40.
    const double t = 100 * std::tan(DegToRad(20));
    EXPECT_NEAR(arc.iPI(1)->KA, t, 1e-9);
    EXPECT_NEAR(arc.iPI(1)->KAT, t, 1e-9);
    EXPECT_NEAR(arc.iPI(1)->XKT, 100, 1e-9);
}

TEST(ClothoidGroup, UnequalClothoidsAndTheirRunOff)
{
    // Type 1 leaves Zapo at 0, while type 3 sets it to the group's AE; the geometry is otherwise
    // checked alike.
    for (int type : {1, 3}) {
        TRoad road;
        road.Options.EpCalcType = type;
        Zigzag(road, {-30});
        SetClassic(*road.iPI(1), 150, 60, 90);
        road.Calculate();
        ASSERT_TRUE(road.Calculated);
        const TRoadPI& pi = *road.iPI(1);
        // The clothoids are A² / R long, 3600 / 150 = 24 m and 8100 / 150 = 54 m, so the two
        // tangents must differ clearly.
        EXPECT_GT(std::fabs(pi.KA - pi.KAT), 1);
        EXPECT_EQ(pi.Zapo, type == 1 ? 0.0 : pi.AE);
        EXPECT_GT(pi.AE, 0);
        // The group is continuous: each element starts where the last ended.
        for (int e = 1; e < 3; ++e) {
            // Both the coordinates and the stations are checked, because a group could join up on
            // the plan and still have a gap in its stationing.
            EXPECT_NEAR(pi.Element(e)->X1, pi.Element(e - 1)->X2, 1e-9);
            EXPECT_NEAR(pi.Element(e)->Kilopos, pi.Element(e - 1)->EndKiloPos(), 1e-9);
        }
    }
}

TEST(NeighbourChecks, TangentsThatExactlyFillTheStraightOverlap)
{
    // PIList is cleared so that one road can be built twice. Only the length x of the middle
    // straight varies; the turns stay at 45 degrees and the radii at 100, so the tangents are the
    // same in both builds.
    auto build = [](TRoad& road, double x) {
        road.PIList.clear();
        AddVertex(road, -100, -100);
        AddVertex(road, 0, 0);
        AddVertex(road, x, 0);
        AddVertex(road, x + 100, 100);
        SetClassic(*road.iPI(1), 100, 0, 0);
        SetClassic(*road.iPI(2), 100, 0, 0);
    };
    TRoad road;
    // 500 m leaves ample room, so the calculation succeeds and the tangents can be read from it.
    build(road, 500);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    const double sum = road.iPI(2)->KA + road.iPI(1)->KAT;
    // Each tangent is 100 · tan 22.5°, about 41.42, so the straight is now about 82.84 m and the
    // tangents use up all of it. A remainder of nothing counts as an overlap, not as a fit.
    build(road, sum);
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    // Only the later vertex of the pair is marked as failed, although the message names both.
    EXPECT_TRUE(road.iPI(2)->CalcError);
    EXPECT_FALSE(road.iPI(1)->CalcError);
    // The text lists the later vertex's entry tangent first, then the earlier one's exit tangent.
    // The sum has two decimals and the straight three.
    const std::string expected = "Επικάλυψη καμπυλών ανάμεσα στις κορυφές " + road.iPI(1)->TopLabel + ", " +
                                 road.iPI(2)->TopLabel + ": " + FixedText(road.iPI(2)->KA, 2) + " + " +
                                 FixedText(road.iPI(1)->KAT, 2) + " = " + FixedText(sum, 2) + " > " +
                                 FixedText(sum, 3);
    EXPECT_TRUE(HasText(road, expected)) << expected;
    // Located at the earlier vertex.
    for (const TRoadMessage& m : road.RoadMsg) {
        if (m.Text.find("Επικάλυψη") != std::string::npos) {
            // 0 is the X of vertex 1, which lies at the origin; vertex 2 would give the length of
            // the straight.
            EXPECT_EQ(m.Event->EventData1, 0);
        }
    }
}

TEST(NeighbourChecks, MinimumStraightWarningOnlyBetweenOppositeTurns)
{
    for (double second : {25.0, -25.0}) {
        TRoad road;
        // Each tangent is 100 · tan 12.5°, about 22.17, so about 55.7 m of straight is left, short
        // of 80 in both runs. Only the direction of the second turn decides whether the warning
        // appears.
        road.Options.MinLineLength = 80;
        Zigzag(road, {25, second});
        SetClassic(*road.iPI(1), 100, 0, 0);
        SetClassic(*road.iPI(2), 100, 0, 0);
        road.Calculate();
        // The shortage is a warning: the road still counts as calculated.
        EXPECT_TRUE(road.Calculated);
        EXPECT_EQ(HasText(road, "Ελλειψη ελάχιστου μήκους ευθυγραμμίας στις κορυφές"), second < 0) << second;
    }
}

TEST(Stationing, TwoVertexRoadQueries)
{
    TRoad road;
    AddVertex(road, 0, 0);
    AddVertex(road, 100, 0);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    struct TCase {
        double x, y, km, offset;
    };
    // The axis runs east, and offsets are negative on the left and positive on the right. Points
    // past either end are measured on the extended straight, hence stations 150 and -30. The last
    // point is too far off: the station is Undefined and the offset 1e100.
    for (const TCase& c : {TCase{150, 20, 150, -20}, TCase{-30, -5, -30, 5}, TCase{50, 600, Undefined, 1e100}}) {
        double d = 0;
        EXPECT_NEAR(road.KmPosOfPoint(c.x, c.y, d, 0), c.km, 1e-9);
        EXPECT_NEAR(d, c.offset, 1e-9);
    }
    TRealPoint p;
    int k = 0;
    road.ItemsofAxis(150, p, k);
    // ItemsofAxis finds no vertex for a station past the end at 100, whereas ExtItemsofAxis goes
    // on along the last straight to x = 150.
    EXPECT_EQ(k, -1);
    double x, y;
    int e;
    EXPECT_NEAR(road.ExtItemsofAxis(150, x, y, k, e, 0), 0, 1e-12);
    EXPECT_NEAR(x, 150, 1e-9);
}

TEST(Stationing, ClosedRoadTolerance)
{
    // The gap is tested on each coordinate, not as a distance: 0.009 both ways is about 0.0127
    // apart and still closed. The limit is strict, so exactly 0.01 is open.
    for (double dx : {0.009, 0.01}) {
        TRoad road;
        AddVertex(road, 0, 0);
        AddVertex(road, 100, 0);
        AddVertex(road, 50, 80);
        AddVertex(road, dx, 0.009);
        EXPECT_EQ(road.IsRoadClosed(), dx < 0.01) << dx;
    }
}

TEST(Stationing, SharpCornerGivesTheVertexAndTheBisectorNormal)
{
    TRoad road;
    Zigzag(road, {90});
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    const TRoadPI& v = *road.iPI(1);
    TRealPoint p;
    // At the vertex the direction jumps from 0 to 90 degrees; the answer lies halfway, at 45.
    const double az = road.ItemsofAxis(v.KKiloPos, p);
    EXPECT_NEAR(p.xi, 100, 1e-9);
    EXPECT_NEAR(p.yi, 0, 1e-9);
    EXPECT_NEAR(NormalizeAngle360(az), 45, 1e-9);
    // The end of a curve group belongs to the following straight.
    TRoad curved;
    Zigzag(curved, {40});
    SetClassic(*curved.iPI(1), 100, 50, 50);
    curved.Calculate();
    // The last station of the group is also the first of the next straight. It goes to the
    // straight: vertex 2 ahead, and element -1 for no curve element.
    const double end = curved.iPI(1)->CurveEnd();
    int element = 0;
    EXPECT_EQ(curved.WhichTop(end, element, 0), 2);
    EXPECT_EQ(element, -1);
}

TEST(Stationing, PointInTheWedgeOfASharpCornerTakesTheVertex)
{
    TRoad road;
    Zigzag(road, {90});
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    double d = 0;
    // (110, -10) lies past the end of the first leg and before the start of the second, so it has
    // no foot on either. The nearest axis point is the corner at station 100, and the offset is
    // the distance to it, about 14.14.
    EXPECT_NEAR(road.KmPosOfPoint(110, -10, d, 0), road.iPI(1)->KKiloPos, 1e-12);
    EXPECT_NEAR(d, std::hypot(10, 10), 1e-9);  // outside a left turn: on the right
}

TEST(Stationing, ShapeOfTheRoad)
{
    TRoad road;
    Zigzag(road, {30, -30, 30});
    SetClassic(*road.iPI(1), 150, 50, 60);
    SetClassic(*road.iPI(2), 120, 0, 0);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    // -1 stands for no radius: at an end vertex, at a sharp corner and for an index out of range.
    // With unequal curves around it, each vertex answers for its own group only.
    EXPECT_EQ(road.GetMinRadiusOnKoryfh(0), -1);
    EXPECT_EQ(road.GetMinRadiusOnKoryfh(1), 150);
    EXPECT_EQ(road.GetMinRadiusOnKoryfh(2), 120);
    EXPECT_EQ(road.GetMinRadiusOnKoryfh(3), -1);  // a sharp corner
    EXPECT_EQ(road.GetMinRadiusOnKoryfh(-1), -1);
    TRealPoint c;
    EXPECT_FALSE(road.IsCircularRoad(c));
    // A negative answer also overwrites the centre with Undefined, so the caller's point is not
    // usable after it.
    EXPECT_EQ(c.xi, Undefined);
    EXPECT_FALSE(road.IsClosedRoadImperial());
    // The road is open and nothing but the traffic side changes, yet the answer turns to true.
    road.Options.RightTrafficDirection = false;
    EXPECT_TRUE(road.IsClosedRoadImperial());
    EXPECT_NEAR(road.EndXth(), road.iPI(-1)->KKiloPos, 1e-12);
    // This is the axis point at half the last vertex's station, not the mean of the vertices, so
    // it lies on the road even when the road winds.
    const TRealPoint mid = road.GetBarycenter();
    TRealPoint p;
    road.ItemsofAxis(road.iPI(-1)->KKiloPos / 2, p);
    EXPECT_EQ(mid.xi, p.xi);
}

TEST(RoadOptions, DsLimitsBySpeedAndWidth)
{
    struct TCase {
        double width, speed, dsMax;
    };
    // Below 4 m the upper limit is a share of the width: 3.5 · 0.2 = 0.7 at speed 100 and 3 · 0.4
    // = 1.2 at 60. The rows from 4 m up do not grow that way: 5 m at 60 gives 1.6, which is 0.4 of
    // 4 m.
    const TCase cases[] = {{4, 100, 0.9}, {4.5, 80, 1.0}, {5, 60, 1.6}, {4, 50, 2.0},
                           {3.5, 100, 0.7}, {3.5, 80, 0.875}, {3, 60, 1.2}, {3, 40, 1.5}};
    for (const TCase& c : cases) {
        TRoadOptions o;
        o.PlatosCircLeft = c.width;
        // The sides differ by 1 m so that the limits show which one they follow; the expected
        // values use the wider, left one.
        o.PlatosCircRight = c.width - 1;
        o.DesignSpeed = c.speed;
        DefaultDsLimits(o);
        EXPECT_DOUBLE_EQ(o.DsMin, 0.1 * c.width);
        EXPECT_NEAR(o.DsMax, c.dsMax, 1e-12) << c.width << " " << c.speed;
    }
    TRoadOptions o;
    DefaultRoadOptions(o);
    EXPECT_EQ(o.PlatosLeft, 5.25);
    EXPECT_EQ(o.KorType, 1);
    EXPECT_EQ(o.Classic_R, 200);
    EXPECT_EQ(o.DiaDEMSecPointsReduction, 0.005);
    EXPECT_EQ(o.cDiaName[1], TranslateText("Α#Station Name#"));
    EXPECT_EQ(o.cDiaName[11], "I");
}

// ---- the driver ----

class TFakeHub : public TRoadUpdateHub {
public:
    // Keeps the flags it was asked with and adds a report line, which the road must carry over
    // into its own messages. ProfileAnswer lets a test choose whether the profile counts as
    // updated.
    bool UpdateProfileFromPlan(TProject*, int32_t id, int32_t flags, std::vector<std::string>& report) override
    {
        ProfileFlags = flags;
        report.push_back("profile line");
        return ProfileAnswer;
    }
    bool UpdateSectionsFromPlan(TProject*, int32_t id, int32_t flags, std::vector<std::string>& report) override
    {
        SectionFlags = flags;
        return true;
    }
    bool ProfileAnswer = true;
    int ProfileFlags = 0, SectionFlags = 0;
};


TEST(RoadCalculation, OneFailingVertexLeavesTheOthersComputed)
{
    TRoad road;
    Zigzag(road, {20, -20, 20, -20});
    for (int i = 1; i <= 4; ++i)
        SetClassic(*road.iPI(i), 150, 40, 50);
    // Vertex 3 loses its radius and fails; the vertices on both sides of it have complete input.
    static_cast<TCycleElement*>(road.iPI(3)->Element(1))->R = Undefined;
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    for (int i = 0; i < road.PICount(); ++i)
        EXPECT_EQ(road.iPI(i)->CalcError, i == 3) << i;
    // Vertex 4 comes after the failed one, so an arc length here shows that the calculation did
    // not stop at vertex 3.
    EXPECT_GT(road.iPI(4)->Element(1)->Length, 0);
    const auto texts = Texts(road);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_NE(texts.front().find("Υπολογισμός δρόμου"), std::string::npos);
    EXPECT_NE(texts.back().find("δεν μπορεί να υπολογιστεί"), std::string::npos);

    // A preview writes no message, and leaves the vertex at its curve's start.
    static_cast<TCycleElement*>(road.iPI(3)->Element(1))->R = 150;
    // The preview also empties the messages left by the failed run, which is why the list is empty
    // and not merely unchanged.
    road.Calculate(true);
    EXPECT_TRUE(road.Calculated);
    EXPECT_TRUE(road.RoadMsg.empty());
    EXPECT_EQ(road.iPI(2)->KKiloPos, road.iPI(2)->CurveStart());
    road.Calculate();
    EXPECT_GT(road.iPI(2)->KKiloPos, road.iPI(2)->CurveStart());
    // Three calculations have run, one failed, one preview and one full, and only one is counted
    // as a build.
    EXPECT_EQ(road.BuildInfo.RoadBuildNo, 1);
}

TEST(RoadCalculation, OneVertexComputesNothingAndZeroLegsFailWithoutNonFiniteStations)
{
    TRoad one;
    AddVertex(one, 0, 0);
    // Too few vertices end the calculation before its header message, so unlike other failures
    // this one leaves no trace in the messages.
    one.Calculate();
    EXPECT_FALSE(one.Calculated);
    EXPECT_TRUE(one.RoadMsg.empty());

    // Coincident vertices, a reversal and collinear points never store a
    // non-finite station.
    const std::vector<std::vector<TRealPoint>> polygons = {
        {{0, 0}, {100, 0}, {100, 0}, {200, 50}},
        {{0, 0}, {100, 0}, {0, 0}, {100, 0}},
        {{0, 0}, {0, 0}, {0, 0}},
        {{0, 0}, {50, 0}, {100, 0}, {150, 0}},
    };
    for (const auto& poly : polygons) {
        TRoad road;
        for (const TRealPoint& p : poly)
            AddVertex(road, p.xi, p.yi);
        // Only inner vertices get a curve. This also makes the evenly spaced collinear polygon
        // fail, since a radius of 100 is not allowed on a straight.
        for (int i = 1; i + 1 < road.PICount(); ++i)
            SetClassic(*road.iPI(i), 100, 30, 30);
        road.Calculate();
        EXPECT_FALSE(road.Calculated);
        for (const auto& pi : road.PIList) {
            EXPECT_TRUE(std::isfinite(pi->KKiloPos));
            for (const auto& e : pi->Elements)
                EXPECT_TRUE(std::isfinite(e->Kilopos));
        }
        double d;
        // The flag is forced on after the failure to query the stations the failed run left
        // behind; even those must give a finite answer.
        road.Calculated = true;
        EXPECT_TRUE(std::isfinite(road.KmPosOfPoint(30, 5, d, 0)));
    }
}

TEST(RoadCalculation, AutomaticUpdatesAskTheHubWithTheirFlags)
{
    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    set->Name = "Α1";
    TRoad road(&project);
    // The set's id links the road to the update options, to the profile and sections looked up
    // below, and to the name Α1 in the closing message.
    road.RoadSetID = set->Id;
    Zigzag(road, {20});
    TFakeHub hub;
    RoadServices().UpdateHub = &hub;
    // A new road's first calculation makes its profile and sections.
    road.Calculate();
    EXPECT_TRUE(road.Calculated);
    ASSERT_FALSE(road.DiaPlaceList.empty());
    EXPECT_EQ(hub.ProfileFlags, 0x1000 | 0x100000 | 0x4 | 0x20 | 0x400);
    EXPECT_EQ(hub.SectionFlags, 0x5000);
    // An edit of the road on its stations makes none the road set has not
    // got (this hub made none): the hub is not asked.
    hub.ProfileFlags = hub.SectionFlags = 0;
    road.Calculate();
    EXPECT_TRUE(road.Calculated);
    EXPECT_EQ(hub.ProfileFlags, 0);
    EXPECT_EQ(hub.SectionFlags, 0);
    EXPECT_FALSE(HasText(road, "Έγινε η ενημέρωση της Μηκοτομής από την Οριζοντιογραφία."));

    // These give the road set a profile and sections under its id, so from here on a recalculation
    // has something to update and asks the hub again.
    project.LseList.push_back(std::make_unique<vialtro::testing::TSetProfile>(project, set->Id));
    project.SecList.push_back(std::make_unique<vialtro::testing::TSetSections>(project, set->Id));
    road.Calculate();
    EXPECT_TRUE(road.Calculated);
    // Without a question; the ground changes only where the road moved.
    EXPECT_EQ(hub.ProfileFlags, 0x1000 | 0x100000 | 0x4 | 0x20 | 0x400);
    EXPECT_EQ(hub.SectionFlags, 0x5000);
    EXPECT_TRUE(HasText(road, "profile line"));
    EXPECT_TRUE(HasText(road, "Έγινε η ενημέρωση της Μηκοτομής από την Οριζοντιογραφία."));
    EXPECT_TRUE(HasText(road, "Ο δρόμος (Α1) υπολογίστηκε."));

    // Only the grade line: no ground line; nothing updated: no closing line.
    set->AutoUpdateOrizToLseGround = false;
    // The hub is still asked, but its false answer suppresses the message that the profile was
    // updated.
    hub.ProfileAnswer = false;
    road.Calculate();
    EXPECT_EQ(hub.ProfileFlags, 0x1000 | 0x100000 | 0x20 | 0x400);
    EXPECT_FALSE(HasText(road, "Έγινε η ενημέρωση της Μηκοτομής"));
    // The services are shared by all tests and hold a bare pointer to this local hub; left set, it
    // would dangle once the test ends.
    RoadServices().UpdateHub = nullptr;
}

TEST(ChainHelpers, EndsAndStartsOfNeighbouringGroups)
{
    TRoad road;
    Zigzag(road, {20, 20, 20});
    SetClassic(*road.iPI(1), 150, 40, 40);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    double xth, x, y;
    // Vertex 0 has no curve, so the group before vertex 1 ends at the vertex itself, at station 0.
    road.EndofPrevKor(1, xth, x, y);
    EXPECT_EQ(xth, 0);
    EXPECT_EQ(x, road.iPI(0)->X);
    road.EndofPrevKor(2, xth, x, y);
    EXPECT_EQ(xth, road.iPI(1)->CurveEnd());
    EXPECT_EQ(x, road.iPI(1)->Element(-1)->X2);
    // After an auxiliary vertex the group of the vertex before it ends.
    road.iPI(2)->KorType = KorAuxiliary;
    // Changing the kind does not drop the elements, so they are cleared by hand to match a real
    // auxiliary vertex.
    road.iPI(2)->Elements.clear();
    road.EndofPrevKor(3, xth, x, y);
    EXPECT_EQ(xth, road.iPI(1)->CurveEnd());
    EXPECT_EQ(road.PrevKorPI(3), road.iPI(1));
    EXPECT_EQ(road.KorEndXth(2), road.iPI(1)->CurveEnd());
    // The index names the group that is asked about, not the one before it: 1 gives the start of
    // vertex 1's own curve, and 4, the last vertex without a curve, gives its station.
    road.StartofNextKor(1, xth);
    EXPECT_EQ(xth, road.iPI(1)->CurveStart());
    road.StartofNextKor(4, xth);
    EXPECT_EQ(xth, road.iPI(4)->KKiloPos);
    // A two-vertex curve starting at vertex 1 takes in vertex 2, so its group ends there. An
    // ordinary vertex ends its own group, and an index past the end gives null.
    road.iPI(1)->KorType = KorTwoClassic;
    EXPECT_EQ(road.KorEndPI(1), road.iPI(2));
    EXPECT_EQ(road.KorEndPI(3), road.iPI(3));
    EXPECT_EQ(road.KorEndPI(9), nullptr);
    road.iPI(3)->Elements.clear();
    // Without elements there is no curve end to read, so the vertex's own station is used.
    EXPECT_EQ(road.KorEndXth(3), road.iPI(3)->KKiloPos);
}

TEST(RoadCalculation, CheckSlaveryPairsTwoVertexCurves)
{
    TRoad road;
    Zigzag(road, {20, 20, 20});
    road.iPI(1)->KorType = KorTwoClassic;
    road.iPI(1)->DefaultElements();
    road.iPI(2)->KorType = KorClassic;
    road.iPI(2)->DefaultElements();
    road.iPI(3)->KorType = KorAuxiliary;
    // Vertex 2 follows the two-vertex curve at 1 and becomes its auxiliary, losing the three
    // elements it had. Vertex 3 is marked auxiliary with no such curve before it, so it goes back
    // to a classic group with default elements.
    road.CheckSlavery();
    EXPECT_EQ(road.iPI(2)->KorType, KorAuxiliary);
    EXPECT_EQ(road.iPI(2)->ElementCount(), 0);
    EXPECT_EQ(road.iPI(3)->KorType, KorClassic);
    EXPECT_EQ(road.iPI(3)->ElementCount(), 3);
}

}  // namespace
