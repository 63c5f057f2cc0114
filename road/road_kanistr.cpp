// The basket curve group of one vertex: a first side arc R1 leaving the
// entering tangent, the middle arc R and a last side arc R3 ending on the
// leaving tangent, all turning the same way, each tangent to the next.
#include "core/msg_event.h"
#include "core/translate.h"
#include "geometry/cycle_element.h"
#include "geometry/plane_geometry.h"
#include "road/kor_vars.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// The unit vector of a direction in degrees, counted from the x axis towards y: 90 gives (0, 1).
TRealPoint U(double deg) { return {std::cos(DegToRad(deg)), std::sin(DegToRad(deg))}; }
TRealPoint Along(TRealPoint p, double d, double deg)
{
    const TRealPoint u = U(deg);
    return {p.xi + d * u.xi, p.yi + d * u.yi};
}
// The signed distance of q from p along the direction deg.
double SignedAlong(TRealPoint p, TRealPoint q, double deg)
{
    // A dot product with the unit vector: from (0, 0) to (3, 4) along 0 degrees it gives 3; along
    // 180 degrees, -3.
    const TRealPoint u = U(deg);
    return (q.xi - p.xi) * u.xi + (q.yi - p.yi) * u.yi;
}

// Radii closer than this count as equal, which also keeps the divisions by their difference away
// from zero.
constexpr double SameRadius = 1e-5;

}  // namespace

// Gathers the input into TKanistrVars, solves it there and writes the result back to the vertex.
// An end vertex has a tangent on one side only, so its group is collapsed instead.
int TRoad::CalculateKorKanistr(int aNPoint)
{
    TRoadPI* pi = iPI(aNPoint);
    if (!pi)
        return KorOk;
    const int n = PICount();
    if (aNPoint == 0 || aNPoint == n - 1 || n <= 2) {
        CollapseEndGroup(*pi);
        return KorOk;
    }
    auto* first = dynamic_cast<TCycleSideElement*>(pi->Element(0));
    auto* middle = dynamic_cast<TCycleElement*>(pi->Element(1));
    auto* last = dynamic_cast<TCycleSideElement*>(pi->Element(2));
    // WriteBackKanistr casts the three elements without checking them, so it relies on this test.
    if (pi->ElementCount() != 3 || !first || first->ElementType != ElementSideArcFirst || !middle ||
        middle->ElementType != ElementArc || !last || last->ElementType != ElementSideArcLast) {
        // A group that lost its elements (a damaged record) cannot be solved.
        SaveRoadMessage(2,
                        TranslateTextFmt("%s για την κορυφή %s",
                                         {TranslateText("Δεν έχει οριστεί ακτίνα"), pi->TopLabel}),
                        NewMsgEvent(1, pi->X, pi->Y));
        return KorFailed;
    }

    TKanistrVars v;
    v.i = aNPoint;
    v.Prev = {iPI(aNPoint - 1)->X, iPI(aNPoint - 1)->Y};
    v.P = {pi->X, pi->Y};
    v.Next = {iPI(aNPoint + 1)->X, iPI(aNPoint + 1)->Y};
    v.c = PointDistance(v.Prev, v.P);
    v.EpiklInLine = pi->EpiklInLine;
    v.R = middle->R;
    v.R1 = first->R;
    v.R3 = last->R;
    v.p1 = middle->e1;
    v.p3 = middle->e2;
    if (const TRoadPI* prev = PrevKorPI(aNPoint))
        v.PrevKAT = prev->KAT;
    // The angles must be loaded before the solution, which divides by sines of Beta. The
    // write-back runs even when the solution fails, so the vertex then shows the values reached.
    LoadKorAngles(v);
    const bool ok = GeneralVarsKanistr(v);
    WriteBackKanistr(v, *pi);
    return ok ? KorOk : KorFailed;
}

bool TRoad::GeneralVarsKanistr(TKanistrVars& v)
{
    // With equal radii there is no room for a shift: the side arc shrinks to angle 0, and a shift
    // left in place would fail the check against D1 below.
    if (std::fabs(v.R1 - v.R) < SameRadius)
        v.p1 = 0;
    if (std::fabs(v.R3 - v.R) < SameRadius)
        v.p3 = 0;
    double xth, ex, ey;
    EndofPrevKor(v.i, xth, ex, ey);

    const double sinB = std::sin(DegToRad(v.Beta));
    const double sinHalf = std::sin(DegToRad(v.Beta / 2));
    const bool noDirection = v.Alpha == NoDirection || v.Delta == NoDirection;
    const bool finiteInput = std::isfinite(v.R) && std::isfinite(v.R1) && std::isfinite(v.R3) &&
                             std::isfinite(v.p1) && std::isfinite(v.p3);
    // Both sines are divisors further down. Beta is the angle between the legs: near 180 the road
    // runs straight on, near 0 it turns back on itself.
    if (noDirection || !finiteInput || std::fabs(sinB) < 1e-9 || std::fabs(sinHalf) < 1e-9) {
        // Reversed or collinear tangents (or a leg of no length): no arc
        // fits. The group collapses onto the vertex, every value finite.
        for (TRealPoint* p : {&v.S, &v.C, &v.F1, &v.F3, &v.A, &v.E, &v.O1, &v.O3, &v.K1, &v.K2, &v.K3, &v.B1,
                              &v.B3, &v.Dlt})
            *p = v.P;
        v.KA = v.KAT = v.theta1 = v.theta2 = v.theta3 = v.L2 = v.H1 = v.H3 = v.KDelta = 0;
        // The radii and shifts are written back too, so values that are not finite are replaced by
        // 0 first.
        if (!finiteInput)
            v.R = v.R1 = v.R3 = v.p1 = v.p3 = 0;
        v.S0 = xth + Distance2D(ex, ey, v.P.xi, v.P.yi);
        if (v.Beta > 90)
            VertexError(v.i, "Κορυφή %s: Μη μηδενική ακτίνα σε ευθεία.");
        else
            VertexError(v.i, "Κορυφή %s: Εσωτερική γωνία μικρότερη της μίας μοίρας.");
        return false;
    }

    const double R = v.R;
    const double s1 = TurnDirection(v.Lamda, v.Alpha);
    const double s3 = TurnDirection(v.Delta, v.Lamda);
    // Positive when the side arc is flatter than the middle one, negative when it is sharper.
    const double D1 = v.R1 - R, D3 = v.R3 - R;

    // The shifted vertex, the middle centre and its feet on the tangents.
    v.S = Along(Along(v.P, v.p1 / sinB, v.Delta), v.p3 / sinB, v.Alpha);
    // At R / sin(Beta / 2) from S, the centre is R away from both shifted tangents. R = 100 and
    // Beta = 120 give 115.47.
    v.C = Along(v.S, R / sinHalf, v.Lamda);
    v.F1 = Along(v.C, R + v.p1, v.Alpha - 90 * s1);
    v.F3 = Along(v.C, R + v.p3, v.Delta + 90 * s3);
    // The feet's signed distances from the vertex, positive towards the
    // previous (next) vertex: a foot may lie beyond the vertex when the
    // shifts differ much.
    const double d1 = SignedAlong(v.P, v.F1, v.Alpha);
    const double d3 = SignedAlong(v.P, v.F3, v.Delta);
    // Along the tangent from the middle centre's foot to the side centre's.
    double x1 = std::sqrt(std::max(2 * std::fabs(D1) * std::fabs(v.p1) - v.p1 * v.p1, 0.0));
    // The centres of two arcs tangent to each other lie |D| apart, and across the tangent D - p
    // apart; Pythagoras gives the rest. R = 100, R1 = 200 and p1 = 10 give sqrt(2000 - 100) =
    // 43.59.
    double x3 = std::sqrt(std::max(2 * std::fabs(D3) * std::fabs(v.p3) - v.p3 * v.p3, 0.0));
    // For a sharper side arc D1 is negative as well, so the quotient x1 / D1 and the angle theta1
    // stay non-negative.
    if (R > v.R1)
        x1 = -x1;
    if (R > v.R3)
        x3 = -x3;
    // The clamp keeps asin defined when the quotient passes 1. With x1 = 43.59 and D1 = 100 the
    // angle is 25.84 degrees.
    v.theta1 = std::fabs(D1) < SameRadius ? 0.0 : std::asin(std::clamp(x1 / D1, -1.0, 1.0)) * DegPerRad;
    v.theta3 = std::fabs(D3) < SameRadius ? 0.0 : std::asin(std::clamp(x3 / D3, -1.0, 1.0)) * DegPerRad;
    // Signed distances from the vertex to the group's two ends, positive towards the neighbouring
    // vertex.
    v.KA = d1 + x1;
    v.KAT = d3 + x3;

    v.A = Along(v.P, v.KA, v.Alpha);
    v.E = Along(v.P, v.KAT, v.Delta);
    // The negative distance puts the side centre on the same side of the tangent as the middle
    // centre.
    v.O1 = Along(v.A, -v.R1, v.Alpha - 90 * s1);
    v.O3 = Along(v.E, -v.R3, v.Delta + 90 * s3);
    // The tangent length of an arc, R * tan(theta / 2), leads from its end to the point where its
    // end tangents meet, and the same length again to its other end.
    const double t1 = v.R1 * std::tan(DegToRad(v.theta1 / 2));
    const double t3 = v.R3 * std::tan(DegToRad(v.theta3 / 2));
    v.K1 = Along(v.A, t1, v.Alpha + 180);
    v.K3 = Along(v.E, t3, v.Delta + 180);
    // The middle arc gets what the side arcs leave of the whole turn: 60 - 25.84 - 25.84 = 8.32
    // degrees. A negative rest means they overlap, which is reported below.
    v.theta2 = v.Gamma - v.theta1 - v.theta3;
    const double t2 = R * std::tan(DegToRad(v.theta2 / 2));
    v.B1 = Along(v.K1, t1, v.Alpha + 180 - s1 * v.theta1);
    v.B3 = Along(v.K3, t3, v.Delta + 180 + s3 * v.theta3);
    v.K2 = Along(v.B1, t2, v.Alpha + 180 - s1 * v.theta1);
    const double e = R / sinHalf - R;
    v.Dlt = Along(v.S, e, v.Lamda);
    v.KDelta = e + PointDistance(v.P, v.S);
    v.L2 = R * 2 * M_PI * v.theta2 / 360;
    // H1 and H3 run from the middle of the middle arc to the group's two ends, so S0 is the
    // station of that middle point, not of the group's start.
    v.H1 = v.R1 * 2 * M_PI * v.theta1 / 360 + v.L2 / 2;
    v.H3 = v.R3 * 2 * M_PI * v.theta3 / 360 + v.L2 / 2;
    v.S0 = xth + Distance2D(ex, ey, v.A.xi, v.A.yi) + v.H1;

    // The checks, in order.
    if (std::fabs(v.p1) > std::fabs(D1) || std::fabs(v.p3) > std::fabs(D3))
        return false;
    // The shift must have the sign of the radius difference: positive beside a flatter side arc,
    // negative beside a sharper one. A shift of 0 passes.
    if (D1 * v.p1 < 0 || D3 * v.p3 < 0)
        return false;
    bool ok = true;
    if (v.theta2 < 0) {
        VertexError(v.i, "Κορυφή %s: Επικάλυψη κυκλικών τόξων.");
        ok = false;
    }
    // The call stands before "&& ok" so that both overlap checks run even after an earlier fault.
    ok = CheckOverlapPrev(v) && ok;
    ok = CheckOverlapEnd(v) && ok;
    return ok;
}

void TRoad::WriteBackKanistr(const TKanistrVars& v, TRoadPI& pi) const
{
    auto set = [](double& x, double& y, TRealPoint p) {
        x = p.xi;
        y = p.yi;
    };
    const double K = v.S0;
    pi.KKiloPos = K;
    set(pi.XKT, pi.YKT, v.S);
    set(pi.Xd, pi.Yd, v.Dlt);
    pi.KA = v.KA;
    pi.KAT = v.KAT;
    pi.KDelta = v.KDelta;
    // The length of the whole group, as each half counts half of the middle arc.
    pi.AVDVA = v.H1 + v.H3;
    pi.Beta = v.Beta;
    pi.Alpha = v.Alpha;
    pi.Delta = v.Delta;
    pi.Lamda = v.Lamda;
    // No auxiliary points or run-off of its own.
    pi.XT1 = pi.YT1 = pi.XT2 = pi.YT2 = Undefined;
    pi.AE = pi.ATET = pi.Zapo = pi.ZapoT = 0;

    auto* first = static_cast<TCycleSideElement*>(pi.Element(0));
    auto* middle = static_cast<TCycleElement*>(pi.Element(1));
    auto* last = static_cast<TCycleSideElement*>(pi.Element(2));
    set(first->XO, first->YO, v.O1);
    set(first->XK, first->YK, v.K1);
    first->R = v.R1;
    set(first->XE0, first->YE0, v.F1);
    set(first->X1, first->Y1, v.A);
    set(first->X2, first->Y2, v.B1);
    set(first->XZ1, first->YZ1, v.A);
    first->XZ2 = first->YZ2 = Undefined;
    first->e = v.p1;
    first->f = v.theta1;
    first->KA = v.KA;
    // Taking half the middle arc off H1 leaves the side arc's own length.
    first->Length = v.H1 - v.L2 / 2;
    // The elements' stations follow on from K without gaps. Arcs of 40, 60 and 30 with K = 500
    // start at 430, 470 and 530, and the group ends at 560.
    first->Kilopos = K - v.H1;

    set(middle->XO, middle->YO, v.C);
    set(middle->XK, middle->YK, v.K2);
    middle->f = v.theta2;
    set(middle->XE0, middle->YE0, v.F1);
    set(middle->XE0T, middle->YE0T, v.F3);
    set(middle->X1, middle->Y1, v.B1);
    set(middle->X2, middle->Y2, v.B3);
    middle->XZ1 = middle->YZ1 = middle->XZ2 = middle->YZ2 = Undefined;
    middle->Length = v.L2;
    middle->Kilopos = K - v.L2 / 2;

    set(last->XO, last->YO, v.O3);
    set(last->XK, last->YK, v.K3);
    last->R = v.R3;
    set(last->XE0, last->YE0, v.F3);
    set(last->X1, last->Y1, v.B3);
    set(last->X2, last->Y2, v.E);
    last->XZ1 = last->YZ1 = Undefined;
    set(last->XZ2, last->YZ2, v.E);
    last->e = v.p3;
    last->f = v.theta3;
    last->KA = v.KAT;
    last->Length = v.H3 - v.L2 / 2;
    last->Kilopos = K + v.L2 / 2;
}

}  // namespace vialtro
