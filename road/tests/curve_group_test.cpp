// The cubic-parabola group and the groups over two vertices: the facts of
// their computations, their messages and their failures.
#include "core/msg_event.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_curve.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/road_two_vertex.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

int CountText(const TRoad& road, const std::string& part)
{
    int n = 0;
    for (const TRoadMessage& m : road.RoadMsg)
        n += m.Text.find(part) != std::string::npos;
    return n;
}

struct TProjectFixture {
    TProject project;
    explicit TProjectFixture(int parabType = 0, int editType = 1)
    {
        if (!project.Prefs)
            project.Prefs = std::make_unique<TPrefs>(&project);
        project.Prefs->DefaultParabolaType = parabType;
        project.Prefs->KlothEditType = editType;
    }
};

// Three vertices turning by `turn` degrees at the middle one.
void ThreeVertices(TRoad& road, double turn)
{
    for (auto [x, y] : {std::pair{0.0, 0.0}, {400.0, 0.0},
                        {400 + 500 * std::cos(DegToRad(turn)), 500 * std::sin(DegToRad(turn))}}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
}

TRoadPI& Cubic(TRoad& road, int T, double R, double L1, double L2, int completeType)
{
    TRoadPI& pi = *road.iPI(1);
    pi.KorType = KorCubic;
    pi.DefaultElements();
    static_cast<TCycleElement*>(pi.Element(1))->R = R;
    for (auto [k, L] : {std::pair{0, L1}, {2, L2}}) {
        auto* e = static_cast<TCubicElement*>(pi.Element(k));
        e->R = R;
        e->L = L;
        e->ParabolaType = T;
        TransitionParams(R, e->A, e->L, e->e, 1, completeType);
    }
    return pi;
}

TEST(CubicGroup, StationsFollowArcLengthsWhileAvdvaAddsAbscissas)
{
    for (int T = 0; T <= 4; ++T) {
        TProjectFixture f(T);
        TRoad road(&f.project);
        ThreeVertices(road, 28);
        TRoadPI& pi = Cubic(road, T, 450, 70, 50, T);
        road.Calculate();
        ASSERT_TRUE(road.Calculated) << T;
        const double Lt1 = TransitionLengthAtX(70, 450, 70, T), Lt2 = TransitionLengthAtX(50, 450, 50, T);
        const TKorElement* arc = pi.Element(1);
        EXPECT_DOUBLE_EQ(pi.Element(0)->Length, Lt1) << T;
        EXPECT_DOUBLE_EQ(pi.Element(2)->Length, Lt2) << T;
        EXPECT_DOUBLE_EQ(arc->Kilopos, pi.Element(0)->Kilopos + Lt1) << T;
        EXPECT_DOUBLE_EQ(pi.Element(2)->Kilopos, arc->Kilopos + arc->Length) << T;
        EXPECT_NEAR(pi.AVDVA, arc->Length + 70 + 50, 1e-9) << T;
        EXPECT_GT(Lt1, 70.0) << T;
        // The centre's abscissa: L/2 for the symmetric transition.
        const auto* in = static_cast<const TCubicElement*>(pi.Element(0));
        if (T == 2) {
            EXPECT_DOUBLE_EQ(in->M, 35.0);
        } else if (T == 0) {
            EXPECT_NEAR(in->M, 35.0, 0.2);  // about half for the plain cubic
        }
    }
}

TEST(CubicGroup, TooLongParabolasFailWithTheirSide)
{
    struct TCase {
        double L1, L2;
        const char* text;
    };
    const TCase cases[] = {
        {300, 40, "Υπερβολικό μήκος παραβολής εισόδου ή εκτροπής."},
        {40, 300, "Υπερβολικό μήκος παραβολής εξόδου ή εκτροπής."},
    };
    for (const TCase& c : cases) {
        TProjectFixture f(0);
        TRoad road(&f.project);
        ThreeVertices(road, 10);
        Cubic(road, 0, 400, c.L1, c.L2, 0);
        road.CheckSlavery();
        EXPECT_EQ(road.CalculateKorCubic(1), 3) << c.text;
        EXPECT_EQ(CountText(road, "Κορυφή Κ2: " + std::string(c.text)), 1) << c.text;
    }
}

// A length typed past the range of its parabola type's series was refused
// by the completion, and the group went on with the parameter and the shift
// of the length before it: the vertex fails with its side's message.
TEST(CubicGroup, ATransitionTooLongForItsTypeFailsItsVertex)
{
    for (const bool entry : {true, false}) {
        TProjectFixture f(0);
        TRoad road(&f.project);
        ThreeVertices(road, 80);
        TRoadPI& pi = Cubic(road, 0, 100, 40, 40, 0);
        // The end slope of the cubic is L / 2R = 1.1, its end angle 47.7
        // degrees: within the turn.
        static_cast<TCubicElement*>(pi.Element(entry ? 0 : 2))->L = 220;
        road.CheckSlavery();
        EXPECT_EQ(road.CalculateKorCubic(1), 3) << entry;
        const std::string text = entry ? "Υπερβολικό μήκος παραβολής εισόδου ή εκτροπής."
                                       : "Υπερβολικό μήκος παραβολής εξόδου ή εκτροπής.";
        EXPECT_EQ(CountText(road, "Κορυφή Κ2: " + text), 1) << entry;
        EXPECT_EQ(road.RoadMsg.size(), 1u) << entry;
    }
}

TEST(CubicGroup, SharpCornerAndBadInput)
{
    TProjectFixture f(0);
    {
        TRoad road(&f.project);
        ThreeVertices(road, 30);
        TRoadPI& pi = Cubic(road, 0, 0, 0, 0, 0);
        road.Calculate();
        EXPECT_TRUE(road.Calculated);
        EXPECT_EQ(pi.KA, 0);
        EXPECT_EQ(pi.Element(1)->X1, pi.X);
        EXPECT_DOUBLE_EQ(pi.KKiloPos, 400);
    }
    {
        // A radius on a straight.
        TRoad road(&f.project);
        ThreeVertices(road, 0);
        Cubic(road, 0, 300, 40, 40, 0);
        road.Calculate();
        EXPECT_FALSE(road.Calculated);
        EXPECT_EQ(CountText(road, "Κορυφή Κ2: Μη μηδενική ακτίνα σε ευθεία."), 1);
    }
    {
        TRoad road(&f.project);
        ThreeVertices(road, 30);
        TRoadPI& pi = Cubic(road, 0, 300, 40, 40, 0);
        static_cast<TCycleElement*>(pi.Element(1))->R = Undefined;
        EXPECT_EQ(road.CalculateKorCubic(1), 1);
        EXPECT_EQ(CountText(road, "Δεν έχει οριστεί ακτίνα για την κορυφή Κ2"), 1);
    }
}

TEST(CubicGroup, CompletionByTheDefaultTypeKeepsStoredRoadsShape)
{
    // The transitions are completed with the project's default type, not
    // with the group's: a group of type 4 in a project whose default is 0
    // takes the shifts of cubic parabolas.
    TProjectFixture f(0);
    TRoad road(&f.project);
    ThreeVertices(road, 28);
    TRoadPI& pi = Cubic(road, 4, 450, 70, 70, 4);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    double A = 0, L = 70, e = 0;
    TransitionParams(450, A, L, e, 1, 0);
    const double e4 = TransitionShiftOf(std::cbrt(70.0 * 70 * 450), 450, 4);
    EXPECT_NE(e, e4);
    const double gamma = DegToRad(28);
    const double s = 0;  // equal shifts
    const double f1 = (450 + e) * std::tan(gamma / 2) - s;
    const auto* in = static_cast<const TCubicElement*>(pi.Element(0));
    EXPECT_NEAR(pi.KA, f1 + in->M, 1e-9);
    // What differs: the arc no longer meets the transition's end.
    double ax, ay, bx, by;
    pi.Element(0)->AngleXYOfKiloPos(pi.Element(0)->EndKiloPos(), ax, ay);
    pi.Element(1)->AngleXYOfKiloPos(pi.Element(1)->Kilopos, bx, by);
    const double gap = std::hypot(ax - bx, ay - by);
    std::printf("type 4 completed as type 0: shift %.4f m instead of %.4f m, gap at the arc %.4f m\n", e, e4, gap);
    EXPECT_GT(gap, 1e-3);
}

// ---- two vertices ----

// Q, V1, V2, N with legs of 260 m and the middle leg `middle`.
TRoadPI& TwoVertex(TRoad& road, int kind, double g1, double g2, double R1, double R2, double A1, double A2,
                   double middle = 260)
{
    double x = 0, y = 0, h = 0;
    const double legs[] = {260, middle, 260};
    const double turns[] = {0, g1, g2};
    for (int k = 0; k < 4; ++k) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
        if (k < 3) {
            h += turns[k];
            x += legs[k] * std::cos(DegToRad(h));
            y += legs[k] * std::sin(DegToRad(h));
        }
    }
    return test_road::TwoVertexGroup(road, 1, kind, R1, R2, A1, A2);
}

TEST(TwoVertexGroup, NeedsTwoMoreVertices)
{
    TProjectFixture f(0, 0);
    TRoad road(&f.project);
    TwoVertex(road, KorTwoClassic, 20, 30, 300, 300, 150, 150);
    // On the vertex before the last but one.
    road.iPI(2)->KorType = KorTwoClassic;
    road.iPI(2)->DefaultElements();
    EXPECT_EQ(road.CalculateKorEgg(2), 3);
    EXPECT_EQ(CountText(road, "Κορυφή Κ3: Χρειάζεται να ακολουθούν 2 ακόμα κορυφές για υπολογισμό 2 κορυφών."), 1);
    EXPECT_EQ(road.RoadMsg.back().Event->EventData1, road.iPI(2)->X);
}

TEST(TwoVertexGroup, OppositeTurnSidesFailWithoutAMessageOfTheirOwn)
{
    TProjectFixture f(0, 0);
    TRoad road(&f.project);
    TwoVertex(road, KorTwoArcs, 20, -30, 300, 300, 150, 150);
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    EXPECT_EQ(CountText(road, "Κορυφή Κ2:"), 0);
    EXPECT_EQ(CountText(road, "δεν μπορεί να υπολογιστεί"), 1);
}

TEST(TwoVertexGroup, OneArcKindSolvesOneRadiusTouchingTheMiddleLine)
{
    TProjectFixture f(0, 0);
    TRoad road(&f.project);
    TRoadPI& pi = TwoVertex(road, KorTwoClassic, 20, 30, 1, 1, 150, 120);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    const auto* arc1 = static_cast<const TCycleElement*>(pi.Element(1));
    const auto* arc2 = static_cast<const TCycleElement*>(pi.Element(3));
    const auto* egg = static_cast<const TEggElement*>(pi.Element(2));
    EXPECT_EQ(arc1->R, arc2->R);
    EXPECT_GT(arc1->R, 100);
    EXPECT_EQ(egg->Length, 0);
    EXPECT_EQ(egg->X1, egg->X2);
    EXPECT_EQ(egg->Y1, egg->Y2);
    // The clothoids were completed on the solved radius and stored.
    const auto* in = static_cast<const TKlothElement*>(pi.Element(0));
    EXPECT_DOUBLE_EQ(in->R, arc1->R);
    EXPECT_NEAR(in->L, 150.0 * 150 / arc1->R, 1e-9);
    // V2 holds its angles from its neighbours.
    EXPECT_NEAR(road.iPI(2)->Beta, 150, 1e-9);
    EXPECT_NEAR(pi.Beta, 160, 1e-9);
    EXPECT_EQ(road.iPI(2)->KorType, KorAuxiliary);
}

TEST(TwoVertexGroup, TwoArcsWhileDraggingKeepTheRadiusOnTheFarSide)
{
    TProjectFixture f(0, 0);
    int edited = -1;
    RoadServices().PreviewEditedVertex = [&edited](const TRoad&) { return edited; };
    struct TReset {
        ~TReset() { RoadServices().PreviewEditedVertex = nullptr; }
    } reset;
    const double R1 = 400;
    for (int drag : {3, 0}) {
        TRoad road(&f.project);
        TRoadPI& pi = TwoVertex(road, KorTwoArcs, 20, 30, R1, 250, 150, 120);
        edited = drag;
        road.Calculate(true);
        ASSERT_TRUE(road.Calculated) << drag;
        const double r1 = static_cast<const TCycleElement*>(pi.Element(1))->R;
        const double r2 = static_cast<const TCycleElement*>(pi.Element(3))->R;
        if (drag == 3) {
            EXPECT_EQ(r1, R1);
            EXPECT_NE(r2, 250);
        } else {
            EXPECT_EQ(r2, 250);
            EXPECT_NE(r1, R1);
        }
        // The two arcs meet on the middle line.
        const auto* egg = static_cast<const TEggElement*>(pi.Element(2));
        const auto* arc2 = static_cast<const TCycleElement*>(pi.Element(3));
        EXPECT_NEAR(std::hypot(egg->X2 - arc2->XO, egg->Y2 - arc2->YO), r2, 1e-9) << drag;
    }
    // Without a preview the stored radii stay, meeting or not.
    edited = 3;
    TRoad road(&f.project);
    TRoadPI& pi = TwoVertex(road, KorTwoArcs, 20, 30, R1, 250, 150, 120);
    road.Calculate();
    EXPECT_EQ(static_cast<const TCycleElement*>(pi.Element(3))->R, 250);
}

TEST(TwoVertexGroup, EggWhoseAngleStaysTooLargeIsReported)
{
    // Deflections 10 and 34 with radii 600 and 300 over 240 m: the solver
    // reports an angle too large on Emax / 2, / 4, / 8 and / 16.
    TProjectFixture f(0, 0);
    TRoad road(&f.project);
    TwoVertex(road, KorEgg, 10, 34, 600, 300, 250, 180, 240);
    const double e1 = KlothShiftOf(250, 600), e2 = KlothShiftOf(180, 300);
    const double Emax = MaxEFromGreaterRadiusofEgg(240, 600, 10, 34, e1, e2);
    for (double divisor : {2, 4, 8, 16}) {
        int status = 0;
        FitTransitionBetween(240, 10, 34, 600, 300, 250, 180, Emax / divisor, status);
        ASSERT_EQ(status, EggFitAngleTooLarge) << divisor;
    }
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    EXPECT_EQ(CountText(road, "Κορυφή Κ2: Δεν υπολογίζεται η παράμετρος της ωοειδούς."), 1);
}

TEST(TwoVertexGroup, EggWithZeroRadiusOrUnsolvableParameterIsReported)
{
    TProjectFixture f(0, 0);
    {
        TRoad road(&f.project);
        TwoVertex(road, KorEgg, 18, 34, 0, 300, 0, 180, 220);
        road.Calculate();
        EXPECT_FALSE(road.Calculated);
        EXPECT_EQ(CountText(road, "Κορυφή Κ2: Δεν ορίζεται ωοειδής με μηδενικές ακτίνες."), 1);
    }
    {
        // Equal radii: no egg clothoid joins them.
        TRoad road(&f.project);
        TwoVertex(road, KorEgg, 18, 34, 300, 300, 150, 150, 220);
        road.Calculate();
        EXPECT_FALSE(road.Calculated);
        EXPECT_EQ(CountText(road, "Κορυφή Κ2: Δεν υπολογίζεται η παράμετρος της ωοειδούς."), 1);
    }
}

TEST(TwoVertexGroup, OverlapWithTheRoadEndIsReportedAtTheSecondVertex)
{
    TProjectFixture f(0, 0);
    TRoad road(&f.project);
    TwoVertex(road, KorTwoClassic, 20, 30, 1, 1, 150, 150);
    // The last leg shorter than the leaving tangent.
    TRoadPI* n = road.iPI(3);
    TRoadPI* v2 = road.iPI(2);
    n->X = v2->X + (n->X - v2->X) * 0.2;
    n->Y = v2->Y + (n->Y - v2->Y) * 0.2;
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    EXPECT_EQ(CountText(road, "Επικάλυψη καμπυλών ανάμεσα στις κορυφές Κ3, Κ4"), 1);
}

TEST(LoopRadius, StopsWhenTheShiftsSettleOrAfterFiftyOnePasses)
{
    // No clothoids: the plain radius of two consecutive curves.
    EXPECT_DOUBLE_EQ(LoopRadiusFromTwoAngles(200, 20, 30, 0, 0, 0, 0, 0, 0, 0),
                     RadiusForConsecutiveCurves(200, 20, 30, 0, 0));
    // With clothoids of given parameters, the radius whose shifts give it.
    const double R = LoopRadiusFromTwoAngles(200, 20, 30, 0, 0, 120, 0, 100, 0, 0, 1e-13);
    EXPECT_NEAR(R, RadiusForConsecutiveCurves(200, 20, 30, KlothShiftOf(120, R), KlothShiftOf(100, R)), 1e-9);
}

}  // namespace
