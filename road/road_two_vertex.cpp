// The curve groups over two vertices: V1 carries the kind and five elements
// (entry clothoid, arc R1, egg clothoid, arc R2, exit clothoid), V2 is its
// auxiliary vertex. Kind 20 solves the egg clothoid's parameter, kind 22 one
// common radius touching the middle line V1 V2, kind 23 two arcs that meet
// on it.
#include "road/road_two_vertex.h"

#include "core/msg_event.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_curve.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/transition_group_inputs.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// The point at distance d from p in the direction deg, in degrees, counted from the X axis towards
// the Y axis: from (10, 5) with d 20 and deg 90 it is (10, 25). A negative d steps the opposite
// way, which the tangent parts rely on when one of them comes out negative.
TRealPoint Along(TRealPoint p, double d, double deg)
{
    const double a = DegToRad(deg);
    return {p.xi + d * std::cos(a), p.yi + d * std::sin(a)};
}

double TanD(double deg) { return std::tan(DegToRad(deg)); }
double SinD(double deg) { return std::sin(DegToRad(deg)); }

// The angles at P from its neighbours, as the one-vertex groups take them.
void AnglesAt(TRealPoint prev, TRealPoint p, TRealPoint next, double& alpha, double& delta, double& beta,
              double& lamda)
{
    // The half sum is the bisector only when the two directions are less than 180 degrees apart;
    // otherwise it points the opposite way and is turned round. With alpha 350 and delta 10 the
    // half sum is 180 and the difference 340; beta becomes 20 and lamda 360, which wraps to 0.
    alpha = AngleOfVector(prev.xi - p.xi, prev.yi - p.yi);
    delta = AngleOfVector(next.xi - p.xi, next.yi - p.yi);
    lamda = (alpha + delta) / 2;
    beta = std::fabs(alpha - delta);
    if (beta > 180) {
        beta = 360 - beta;
        lamda += 180;
        if (lamda >= 360)
            lamda -= 360;
    }
}

// Parameter, length and shift of one clothoid, tied to its radius by A * A = R * L. All three at 0
// stand for no clothoid.
struct TClothoidValues {
    double A = 0, L = 0, e = 0;
};

// The clothoid completed on R from the value the edit type names; with no
// radius, or with no clothoid, nothing.
TClothoidValues Completed(double R, TClothoidValues c, int editType)
{
    // One value above 0 is enough to start from. The negated test below also sends a radius that
    // is not a number to the zero result. The argument is a copy, so the caller's stored values
    // stay as entered.
    if (R > 0 && (c.A > 0 || c.L > 0 || c.e > 0))
        KlothParams(R, c.A, c.L, c.e, editType);
    else if (!(R > 0))
        c = {};
    return c;
}

// Every point of the group onto V1 (the shifted vertex of V2 onto V2), every
// length and angle 0; the inputs stay.
void CollapseEggGroup(TEggVars& v)
{
    for (TRealPoint* p : {&v.K, &v.O, &v.D, &v.F1, &v.F2, &v.TS, &v.SC, &v.CS, &v.ST, &v.Z1, &v.Z2, &v.E1, &v.E2,
                          &v.K1, &v.K2, &v.Kc, &v.M1, &v.M2, &v.O1, &v.O2, &v.G, &v.P1, &v.P2, &v.B1, &v.B2})
        *p = v.P;
    v.K2v = v.V2;
    // S0 is not in this list: the caller sets it once the group lies on V1. The directions and
    // angles at both vertices also stay, so they are still written back as computed.
    for (double* x : {&v.KA, &v.KAT, &v.KDelta, &v.AE, &v.ATET, &v.AVDVA, &v.H1, &v.H2, &v.Lc, &v.f, &v.Zapo,
                      &v.ZapoT, &v.A0, &v.L01, &v.L02, &v.e01, &v.e02, &v.x01, &v.y01, &v.Xm01, &v.MT01, &v.tau01,
                      &v.x02, &v.y02, &v.Xm02, &v.MT02, &v.tau02, &v.phi1, &v.phi2, &v.Lc1, &v.Lc2, &v.Le, &v.f11,
                      &v.f12, &v.f21, &v.f22, &v.xe1, &v.ye1, &v.Xm1, &v.MT1, &v.tau1, &v.xe2, &v.ye2, &v.Xm2, &v.MT2,
                      &v.tau2})
        *x = 0;
}

}  // namespace

// The common radius depends on the shifts and the shifts depend on the radius, so the two are
// solved in turn, starting from the shifts given. At most 51 passes are made; the last radius is
// returned even when the shifts have not settled, with no sign of it to the caller.
double LoopRadiusFromTwoAngles(double K1K2, double g1, double g2, double e1, double e2, double A1, double L1,
                               double A2, double L2, int editType, double tolerance)
{
    double R = 0;
    for (int pass = 0; pass < 51; ++pass) {
        const double previous1 = e1, previous2 = e2;
        R = RadiusForConsecutiveCurves(K1K2, g1, g2, e1, e2);
        // The clothoids are completed for the next pass only.
        const TClothoidValues c1 = Completed(R, {A1, L1, e1}, editType);
        // Both completions start again from the A and L passed in; only the shift is carried from
        // pass to pass.
        const TClothoidValues c2 = Completed(R, {A2, L2, e2}, editType);
        e1 = c1.e;
        e2 = c2.e;
        if (std::fabs(e1 - previous1) < tolerance && std::fabs(e2 - previous2) < tolerance)
            break;
    }
    return R;
}

// R1 and e1 are held, so only the second shift has to settle. The optional passes receives the
// number of radii solved, from 1 to 51; a count of 51 does not tell a late settling from none.
double LoopR2FromR1TwoAngles(double R1, double K1K2, double g1, double g2, double e1, double e2, double A2,
                             double L2, int editType, double tolerance, int* passes)
{
    double R2 = 0;
    int pass = 0;
    while (pass < 51) {
        ++pass;
        const double previous2 = e2;
        R2 = SecondRadiusForConsecutiveCurves(R1, K1K2, g1, g2, e1, e2);
        e2 = Completed(R2, {A2, L2, e2}, editType).e;
        if (std::fabs(e2 - previous2) < tolerance)
            break;
    }
    if (passes)
        *passes = pass;
    return R2;
}

namespace {

// The two radii from the shifts by select, then the clothoids completed on
// them for the next shifts.
template <class TSelect>
void IterateTwoRadii(TSelect select, double e1, double e2, double A1, double L1, double A2, double L2, double& R1,
                     double& R2, double& MaxE, int editType, double tolerance, int* passes)
{
    // Both shifts must settle in the same pass. The radii handed back belong to the shifts at the
    // start of the last pass, which differ from the completed ones by less than the tolerance if
    // the loop settled. R1 and R2 are the caller's own variables, so select meets the previous
    // pass's values in them.
    int pass = 0;
    while (pass < 51) {
        ++pass;
        const double previous1 = e1, previous2 = e2;
        select(e1, e2, R1, R2, MaxE);
        e1 = Completed(R1, {A1, L1, e1}, editType).e;
        e2 = Completed(R2, {A2, L2, e2}, editType).e;
        if (std::fabs(e1 - previous1) < tolerance && std::fabs(e2 - previous2) < tolerance)
            break;
    }
    if (passes)
        *passes = pass;
}

}  // namespace

// The parameters run A1, A2, L1, L2 here but A1, L1, A2, L2 in LoopSelectR1R2OfEgg. All are
// doubles, so a call with the order mixed up compiles without complaint.
void LoopSelectR1R2OfDblKor(double dist, double g1, double g2, double e1, double e2, double A1, double A2,
                            double L1, double L2, double& R1, double& R2, double& MaxE, int editType,
                            double tolerance, int* passes)
{
    IterateTwoRadii(
        [&](double s1, double s2, double& r1, double& r2, double& E) {
            SelectRadiiOfDoubleCurve(dist, g1, g2, s1, s2, r1, r2, E);
        },
        e1, e2, A1, L1, A2, L2, R1, R2, MaxE, editType, tolerance, passes);
}

void LoopSelectR1R2OfEgg(double dist, double g1, double g2, double e1, double e2, double A1, double L1, double A2,
                         double L2, double& R1, double& R2, double& MaxE, int editType, double tolerance,
                         int* passes)
{
    IterateTwoRadii(
        [&](double s1, double s2, double& r1, double& r2, double& E) {
            SelectRadiiOfEggCurve(dist, g1, g2, s1, s2, r1, r2, E);
        },
        e1, e2, A1, L1, A2, L2, R1, R2, MaxE, editType, tolerance, passes);
}

// Solves the group that starts at vertex i and stores it in V1, V2 and V1's elements. The unknown
// of the kind is found first, then GeneralVarsEgg derives the points and lengths and WriteBackEgg
// copies them. KorFailed does not mean that nothing changed: past the checks of vertices and
// elements, a failed group is still written back.
int TRoad::CalculateKorEgg(int i)
{
    TRoadPI* pi = iPI(i);
    if (!pi)
        return KorOk;
    const int n = PICount();
    // V2 and the vertex after it are both needed. With 5 vertices, i = 2 is the last that passes,
    // using 3 and 4.
    if (i >= n - 2) {
        VertexError(i, "Κορυφή %s: Χρειάζεται να ακολουθούν 2 ακόμα κορυφές για υπολογισμό 2 κορυφών.");
        return KorFailed;
    }
    if (i == 0) {
        CollapseEndGroup(*pi);
        return KorOk;
    }
    TRoadPI* second = iPI(i + 1);
    TEggVars v;
    LoadGroupNeighbours(*this, i, v);
    v.TwoVertex = true;
    v.KorType = pi->KorType;
    v.V2 = {second->X, second->Y};
    v.N = {iPI(i + 2)->X, iPI(i + 2)->Y};
    v.d = PointDistance(v.P, v.V2);

    // The five elements; a vertex whose elements do not fit its kind gets
    // them afresh.
    if (!pi->ElementsFitKorType())
        pi->DefaultElements();
    auto* in = dynamic_cast<TKlothElement*>(pi->Element(0));
    auto* arc1 = dynamic_cast<TCycleElement*>(pi->Element(1));
    auto* arc2 = dynamic_cast<TCycleElement*>(pi->Element(3));
    auto* out = dynamic_cast<TKlothElement*>(pi->Element(4));
    // The egg element is only tested for its type: its values are results, while the radii and
    // clothoids of the other four are input.
    if (!in || !arc1 || !arc2 || !out || !dynamic_cast<TEggElement*>(pi->Element(2))) {
        VertexError(i, "Κορυφή %s: Δεν ορίζεται ωοειδής με μηδενικές ακτίνες.");
        return KorFailed;
    }
    v.R1 = arc1->R;
    v.R2 = arc2->R;
    const TProject* project = Project();
    const int editType = project && project->Prefs ? project->Prefs->KlothEditType : 0;
    // Working copies: the solving below changes these, and the elements keep their stored values
    // until WriteBackEgg.
    TClothoidValues c1{in->A, in->L, in->e}, c2{out->A, out->L, out->e};
    // The shifts are those of the clothoids completed on their radii, so
    // that the arcs meet the clothoids wherever the stored values disagree.
    c1 = Completed(v.R1, c1, editType);
    c2 = Completed(v.R2, c2, editType);
    v.R = std::min(v.R1, v.R2);

    LoadKorAngles(v);
    // V2 is measured with V1 as its previous neighbour and N as its next. Gamma2 is the
    // deflection: a straight run has Beta2 180 and Gamma2 0.
    AnglesAt(v.P, v.V2, v.N, v.Alpha2, v.Delta2, v.Beta2, v.Lamda2);
    v.Gamma2 = 180 - v.Beta2;

    // A vertex in line with its neighbours, or where the road turns back on
    // itself, has no tangent lengths (they divide by the sine of its
    // deflection): the group is not built and lies on V1 with no length.
    bool singular = false;
    // Both vertices are tested before leaving, so each gets its own message. The sine limit of
    // 1e-6 catches deflections within about 0.00006 degrees of 0 or of 180.
    for (auto [k, gamma] : {std::pair{i, v.Gamma}, {i + 1, v.Gamma2}}) {
        if (std::fabs(SinD(gamma)) >= 1e-6)
            continue;
        // A sine near 0 fits both cases; the deflection tells them apart, near 0 for a straight
        // run and near 180 for a road that turns back.
        VertexError(k, gamma < 90 ? "Κορυφή %s: Μη μηδενική ακτίνα σε ευθεία."
                                  : "Κορυφή %s: Εσωτερική γωνία μικρότερη της μίας μοίρας.");
        singular = true;
    }
    if (singular) {
        // The elements keep the values entered.
        v.TakeClothoids(c1, c2);
        CollapseEggGroup(v);
        double xth, ex, ey;
        EndofPrevKor(i, xth, ex, ey);
        // The group's chainage is that of the previous curve's end plus the straight from there to
        // V1: 100 and a straight of 40 give 140.
        v.S0 = xth + Distance2D(ex, ey, v.P.xi, v.P.yi);
        CheckOverlapPrev(v);
        WriteBackEgg(v, *pi, *second);
        // This must follow WriteBackEgg, which gives the clothoid elements their own L1 and L2 as
        // Length. Here the group takes up no chainage, so those lengths are cleared while the
        // clothoid values L stay.
        for (const auto& e : pi->Elements) {
            e->Kilopos = v.S0;
            e->Length = 0;
        }
        return KorFailed;
    }

    // A failure from here on is only remembered; the group is still solved and written.
    bool ok = true;
    // Opposite turn sides at V1 and V2 cannot carry one curve.
    if (AngleNearerToSum(v.Alpha, v.Delta, v.Beta) != AngleNearerToSum(v.Alpha2, v.Delta2, v.Beta2))
        ok = false;

    const double g1 = v.Gamma, g2 = v.Gamma2;
    v.Status = 0;
    // A0 stays 0 for the kinds that have no egg clothoid, and GeneralVarsEgg then gives the middle
    // element no length.
    v.A0 = 0;
    switch (v.KorType) {
    case KorEgg: {
        // The side with the smaller deflection is handed over first, with its radius, so the
        // arguments swap when g1 is the greater or the two are equal.
        const double Emax = g2 > g1 ? MaxEFromGreaterRadiusofEgg(v.d, v.R1, g1, g2, c1.e, c2.e)
                                    : MaxEFromGreaterRadiusofEgg(v.d, v.R2, g2, g1, c2.e, c1.e);
        double divisor = 2;
        // Each further attempt halves the shift limit, so an Emax of 0.8 is tried as 0.4, 0.2, 0.1
        // and 0.05. Only the status for too large an angle leads to another attempt; whatever
        // status remains is judged in GeneralVarsEgg.
        for (int attempt = 0; attempt < 4; ++attempt, divisor *= 2) {
            v.A0 = FitTransitionBetween(v.d, g1, g2, v.R1, v.R2, c1.A, c2.A, Emax / divisor, v.Status);
            if (v.Status != EggFitAngleTooLarge)
                break;
        }
        break;
    }
    case KorTwoClassic: {
        // Solved until the shifts settle to rounding: the solver's usual stop
        // at 1e-7 leaves the arc's two halves up to some 5e-7 m apart on the
        // middle line.
        const double R =
            LoopRadiusFromTwoAngles(v.d, g1, g2, c1.e, c2.e, c1.A, c1.L, c2.A, c2.L, editType, 1e-13);
        v.R1 = v.R2 = R;
        // The clothoids completed on the former radii no longer fit, so both are completed on the
        // common radius, starting from the elements' stored values.
        c1 = Completed(R, {in->A, in->L, in->e}, editType);
        c2 = Completed(R, {out->A, out->L, out->e}, editType);
        break;
    }
    case KorTwoArcs: {
        // Outside a preview the value is -1, which matches none of the vertices tested below when
        // i is 1 or more, so both stored radii are kept.
        const int edited = FPreviewing ? PreviewEditedVertex() : -1;
        // The moved radius, with its clothoid's shift completed on it, until
        // the shift settles: one pass leaves the arcs apart by the change
        // of the shift (about a millimetre on a drag of some metres).
        auto follow = [&](double fixedR, double gFixed, double gMoved, double eFixed, TClothoidValues& moved,
                          const TKlothElement& stored) {
            // The shift in moved is the starting value, and moved ends as the clothoid completed
            // on the returned radius. Each pass starts from the stored element, so rounding does
            // not build up in A and L.
            double R = 0;
            for (int pass = 0; pass < 51; ++pass) {
                const double previous = moved.e;
                R = SecondRadiusForConsecutiveCurves(fixedR, v.d, gFixed, gMoved, eFixed, moved.e);
                moved = Completed(R, {stored.A, stored.L, stored.e}, editType);
                if (std::fabs(moved.e - previous) < 1e-13)
                    break;
            }
            return R;
        };
        // The side being dragged gives way and the other radius is held. For i = 4, moving vertex
        // 3 or 4 changes R1, and moving 5 or 6 changes R2. The angles and shifts are passed with
        // the held side first.
        if (edited == i - 1 || edited == i)
            v.R1 = follow(v.R2, g2, g1, c2.e, c1, *in);
        else if (edited == i + 1 || edited == i + 2)
            v.R2 = follow(v.R1, g1, g2, c1.e, c2, *out);
        break;
    }
    default:
        break;
    }
    // Only now are the clothoids final, since two of the kinds complete them anew in the switch.
    // GeneralVarsEgg reads them from v.
    v.TakeClothoids(c1, c2);
    v.R = std::min(v.R1, v.R2);
    // The call stands before the && so that it runs even when ok is already false; otherwise
    // WriteBackEgg would store points that were not computed.
    ok = GeneralVarsEgg(v) && ok;
    WriteBackEgg(v, *pi, *second);
    return ok ? KorOk : KorFailed;
}

// Derives the whole geometry of the group from the radii, clothoids, A0 and angles in v. Errors
// are reported and remembered without stopping, so one call can report several. The caller must
// have excluded deflections whose sine is 0, because the tangent parts divide by it.
bool TRoad::GeneralVarsEgg(TEggVars& v)
{
    bool ok = true;
    auto fail = [&](const std::string& text) {
        VertexError(v.i, text);
        ok = false;
    };
    const double R1 = v.R1, R2 = v.R2;
    const double g1 = v.Gamma, g2 = v.Gamma2;
    // The negated comparisons also catch a radius that is not a number.
    if (!(R1 >= 1e-5) || !(R2 >= 1e-5))
        fail("Κορυφή %s: Δεν ορίζεται ωοειδής με μηδενικές ακτίνες.");
    if (v.Status != 0)
        fail("Κορυφή %s: Δεν υπολογίζεται η παράμετρος της ωοειδούς.");
    v.L01 = v.e01 = v.L02 = v.e02 = 0;
    // The egg curve is a piece of one clothoid with parameter A0, measured here from its point of
    // zero curvature to each radius. With A0 100, R1 200 and R2 100, L01 is 50 and L02 is 100. A
    // copy of A0 is passed each time so that A0 itself stays unchanged.
    if (v.A0 > 0) {
        double a = v.A0;
        KlothParams(R1, a, v.L01, v.e01, 0);
        a = v.A0;
        KlothParams(R2, a, v.L02, v.e02, 0);
    }
    // The parameter checks, each with a second message of the values.
    auto valueError = [&](const char* name, double value, double limit) {
        SaveRoadMessage(2, std::string(name) + "=" + FixedText(value, 3) + ">" + FixedText(limit, 3),
                        NewMsgEvent(1, iPI(v.i)->X, iPI(v.i)->Y));
    };
    // At A = R * sqrt(pi) the length is pi * R and the clothoid has turned by L / (2 * R), a right
    // angle. For R 100 the limit is about 177.245.
    const double rootPi = std::sqrt(M_PI);
    if (v.A1 > R1 * rootPi) {
        fail("Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εισόδου 1.");
        valueError("A1", v.A1, R1 * rootPi);
    }
    if (v.A2 > R2 * rootPi) {
        fail("Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εξόδου 1.");
        valueError("A2", v.A2, R2 * rootPi);
    }
    if (v.A0 > 2 * std::min(R1, R2)) {
        // The limit printed is the one compared.
        fail("Κορυφή %s: Υπερβολικό μήκος ωοειδούς");
        valueError("A0", v.A0, 2 * std::min(R1, R2));
    }
    // L / (2 * R) is the clothoid's turn in radians, which may not exceed the deflection at its
    // vertex. L1 60 on R1 100 turns 0.3, about 17.2 degrees, so a deflection of 15 is refused.
    if (R1 > 0 && DegToRad(g1) < v.L1 / (2 * R1))
        fail("Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εισόδου ή εκτροπής 2.");
    if (R2 > 0 && DegToRad(g2) < v.L2 / (2 * R2))
        fail("Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εξόδου ή εκτροπής 2.");

    // Tangent parts from V1 and from V2.
    const double sinG1 = SinD(g1), sinG2 = SinD(g2);
    // With equal shifts on both sides of an arc the correction is 0 and its two tangent parts are
    // equal. A difference moves the arc's centre along the tangents: e1 1, e01 0 and a deflection
    // of 30 degrees give 2, taken off the outer part and added to the middle one.
    const double s1 = (v.e1 - v.e01) / sinG1;
    v.f11 = (R1 + v.e1) * TanD(g1 / 2) - s1;
    v.f12 = (R1 + v.e01) * TanD(g1 / 2) + s1;
    const double s2 = (v.e2 - v.e02) / sinG2;
    v.f21 = (R2 + v.e2) * TanD(g2 / 2) - s2;
    v.f22 = (R2 + v.e02) * TanD(g2 / 2) + s2;

    // The clothoids in their own frames.
    double rSinTau;
    KlothElements(R1, v.L1, v.A1, v.e1, v.xe1, v.ye1, v.Xm1, rSinTau, v.tau1);
    v.MT1 = v.xe1 - v.Xm1;
    KlothElements(R2, v.L2, v.A2, v.e2, v.xe2, v.ye2, v.Xm2, rSinTau, v.tau2);
    v.MT2 = v.xe2 - v.Xm2;
    double yM1 = 0, yM2 = 0;
    v.AE = v.ATET = 0;
    if (v.L1 > 0) {
        yM1 = KlothYAtX(v.A1, v.Xm1);
        v.AE = KlothLengthAtX(v.A1, v.Xm1);
    }
    if (v.L2 > 0) {
        yM2 = KlothYAtX(v.A2, v.Xm2);
        v.ATET = KlothLengthAtX(v.A2, v.Xm2);
    }
    // The distance from the foot of the clothoid's end to where its end tangent cuts the main
    // tangent. A turn of 0 would divide by 0, hence the condition.
    const double k1 = v.L1 > 0 && v.tau1 > 0 ? v.ye1 / TanD(v.tau1) : 0;
    const double k2 = v.L2 > 0 && v.tau2 > 0 ? v.ye2 / TanD(v.tau2) : 0;
    KlothElementsUnlimited(R1, v.L01, v.A0, v.e01, v.x01, v.y01, v.Xm01, rSinTau, v.tau01);
    v.MT01 = v.x01 - v.Xm01;
    KlothElementsUnlimited(R2, v.L02, v.A0, v.e02, v.x02, v.y02, v.Xm02, rSinTau, v.tau02);
    v.MT02 = v.x02 - v.Xm02;
    // Without an egg clothoid its points must fall on M1 and M2, so every offset is set to 0.
    if (v.A0 <= 0) {
        v.x01 = v.y01 = v.Xm01 = v.MT01 = v.tau01 = 0;
        v.x02 = v.y02 = v.Xm02 = v.MT02 = v.tau02 = 0;
    }

    if (v.tau1 + v.tau2 > g1 + g2)
        fail("Κορυφή %s: Επικάλυψη κλωθοειδών.");
    // The egg clothoid turns more up to the smaller radius, so that arc gives up angle and the
    // other gains. With R1 200, R2 100, A0 100, deflections 40 and 50 and no outer clothoids, the
    // arcs turn about 47.16 and 21.35 and the egg 21.49, together 90.
    if (R1 > R2) {
        v.phi1 = g1 + v.tau01 - v.tau1;
        v.phi2 = g2 - v.tau2 - v.tau02;
    } else {
        v.phi1 = g1 - v.tau01 - v.tau1;
        v.phi2 = g2 + v.tau02 - v.tau2;
    }
    v.Lc1 = v.phi1 * R1 * M_PI / 180;
    v.Lc2 = v.phi2 * R2 * M_PI / 180;
    if (v.phi1 < 0)
        fail("Κορυφή %s: Επικάλυψη ωοειδούς με κλωθοειδή εισόδου.");
    if (v.phi2 < 0)
        fail("Κορυφή %s: Επικάλυψη ωοειδούς με κλωθοειδή εξόδου.");
    v.KA = v.f11 + v.Xm1;
    v.KAT = v.f21 + v.Xm2;

    const double t1 = TurnDirection(v.Lamda, v.Alpha);
    const double t2 = TurnDirection(v.Delta2, v.Lamda2);
    const double tm = TurnDirection(v.Delta, v.Lamda);
    // Directions square to the entry tangent, the exit tangent and the middle line, used for the
    // offsets towards the arcs.
    const double eta1 = v.Alpha + 90 * t1, eta2 = v.Delta2 - 90 * t2, etaM = v.Delta - 90 * tm;

    v.TS = Along(v.P, v.KA, v.Alpha);
    v.Z1 = Along(v.TS, v.xe1, v.Alpha + 180);
    v.SC = Along(v.Z1, v.ye1, eta1);
    v.K1 = Along(v.Z1, k1, v.Alpha);  // the entry clothoid's tangent point
    v.F1 = Along(v.P, v.f11, v.Alpha);
    v.E1 = Along(v.F1, yM1, eta1);

    v.ST = Along(v.V2, v.KAT, v.Delta2);
    v.Z2 = Along(v.ST, v.xe2, v.Delta2 + 180);
    v.CS = Along(v.Z2, v.ye2, eta2);
    v.K2 = Along(v.Z2, k2, v.Delta2);  // the exit clothoid's tangent point
    v.F2 = Along(v.V2, v.f21, v.Delta2);
    v.E2 = Along(v.F2, yM2, eta2);

    // The middle line is measured from both ends, f12 from V1 and f22 from V2. M1 and M2 coincide
    // when the two add up to d, which is how the arcs meet when there is no egg clothoid.
    v.M1 = Along(v.P, v.f12, v.Delta);
    v.M2 = Along(v.V2, v.f22, v.Alpha2);
    v.O1 = Along(v.M1, R1 + v.e01, etaM);
    v.O2 = Along(v.M2, R2 + v.e02, etaM);
    // Tangents enclosing the angle Beta meet at R / sin(Beta / 2) from the arc's centre, on the
    // bisector away from it. The shift moves this point off the vertex itself.
    v.K = Along(v.O1, R1 / SinD(v.Beta / 2), v.Lamda + 180);
    v.K2v = Along(v.O2, R2 / SinD(v.Beta2 / 2), v.Lamda2 + 180);

    // G is the egg clothoid's point of zero curvature on the middle line. Its distances run from
    // there towards the arc of smaller radius, so they point to V2 when R1 is the greater and to
    // V1 otherwise.
    if (R1 > R2) {
        v.G = Along(v.V2, v.f22 + v.Xm02, v.Alpha2);
        v.P2 = Along(v.G, v.x02, v.Delta);
        v.P1 = Along(v.G, v.x01, v.Delta);
    } else {
        v.G = Along(v.P, v.f12 + v.Xm01, v.Delta);
        v.P2 = Along(v.G, v.x02, v.Alpha2);
        v.P1 = Along(v.G, v.x01, v.Alpha2);
    }
    v.B1 = Along(v.P1, v.y01, etaM);
    v.B2 = Along(v.P2, v.y02, etaM);
    v.Le = std::fabs(v.L02 - v.L01);

    ok = CheckOverlapPrev(v) && ok;
    // When N is the road's last vertex, the exit tangent is compared with the whole side from V2:
    // a KAT of 80 on a side of 75 is an overlap.
    if (v.i + 2 == PICount() - 1) {
        const double dist = PointDistance(v.V2, v.N);
        if (dist < v.KAT) {
            AddOverlapError(v.i + 1, v.i + 2, v.KAT, 0, dist, v.V2);
            ok = false;
        }
    }
    v.KDelta = R1 / SinD(v.Beta / 2) - std::min(R1, R2) + PointDistance(v.P, v.K);

    double xth, ex, ey;
    EndofPrevKor(v.i, xth, ex, ey);
    // The chainage needs TS, so it follows the points; the straight runs from the previous curve's
    // end to the start of this group.
    v.S0 = xth + Distance2D(ex, ey, v.TS.xi, v.TS.yi);
    v.AVDVA = v.Lc1 + v.Lc2 + v.L1 + v.L2 + v.Le;

    // The run-off on a side without clothoid reaches to the middle of the
    // side's arc.
    v.H1 = v.L1 + v.Lc1 / 2;
    v.H2 = v.Lc2 / 2 + v.L2;
    CalcRunOff(v, Options.EpCalcType);
    // Run-off warnings are given only for a group without errors, and they do not change the
    // result.
    if (ok)
        RunOffWarnings(v, RunOffTwoVertex);
    return ok;
}

// Copies the solved group and computes almost nothing itself. V1 receives the lengths, points and
// elements; V2 receives only the angles at its own vertex. If the elements are not of the five
// expected types, the vertex values are still stored and the elements are left alone.
void TRoad::WriteBackEgg(const TEggVars& v, TRoadPI& pi, TRoadPI& second) const
{
    pi.KKiloPos = v.S0;
    pi.XKT = v.K.xi;
    pi.YKT = v.K.yi;
    pi.XKT2 = v.K2v.xi;
    pi.YKT2 = v.K2v.yi;
    pi.KA = v.KA;
    pi.KAT = v.KAT;
    pi.KDelta = v.KDelta;
    pi.AVDVA = v.AVDVA;
    pi.AE = v.AE;
    pi.ATET = v.ATET;
    pi.Alpha = v.Alpha;
    pi.Delta = v.Delta;
    pi.Beta = v.Beta;
    pi.Lamda = v.Lamda;
    pi.Zapo = v.Zapo;
    pi.ZapoT = v.ZapoT;
    // Not defined by this group: the arc middle and the tangent points of
    // the one-vertex groups.
    pi.Xd = pi.Yd = Undefined;
    pi.XT1 = pi.YT1 = pi.XT2 = pi.YT2 = Undefined;
    second.Alpha = v.Alpha2;
    second.Delta = v.Delta2;
    second.Beta = v.Beta2;
    second.Lamda = v.Lamda2;

    auto set = [](double& x, double& y, TRealPoint p) {
        x = p.xi;
        y = p.yi;
    };
    auto* in = dynamic_cast<TKlothElement*>(pi.Element(0));
    auto* arc1 = dynamic_cast<TCycleElement*>(pi.Element(1));
    auto* egg = dynamic_cast<TEggElement*>(pi.Element(2));
    auto* arc2 = dynamic_cast<TCycleElement*>(pi.Element(3));
    auto* out = dynamic_cast<TKlothElement*>(pi.Element(4));
    if (!in || !arc1 || !egg || !arc2 || !out)
        return;
    const bool firstGreater = v.R1 > v.R2;

    in->Kilopos = v.S0;
    in->Length = v.L1;
    set(in->X1, in->Y1, v.TS);
    set(in->X2, in->Y2, v.SC);
    set(in->XZ1, in->YZ1, v.TS);
    set(in->XZ2, in->YZ2, v.Z1);
    set(in->XK, in->YK, v.K1);
    set(in->XO, in->YO, v.O1);
    set(in->XE0, in->YE0, v.F1);
    set(in->XE, in->YE, v.E1);
    in->M = v.Xm1;
    in->MT = v.MT1;
    in->f = v.tau1;
    in->R = v.R1;
    in->L = v.L1;
    in->e = v.e1;
    in->A = v.A1;

    arc1->Kilopos = v.S0 + v.L1;
    arc1->Length = v.Lc1;
    set(arc1->X1, arc1->Y1, v.SC);
    set(arc1->X2, arc1->Y2, v.B1);
    set(arc1->XZ1, arc1->YZ1, v.Z1);
    set(arc1->XZ2, arc1->YZ2, v.P1);
    set(arc1->XO, arc1->YO, v.O1);
    set(arc1->XE0, arc1->YE0, v.F1);
    set(arc1->XE0T, arc1->YE0T, v.M1);
    arc1->f = v.phi1;
    arc1->R = v.R1;
    arc1->e1 = v.e1;

    egg->Kilopos = v.S0 + v.L1 + v.Lc1;
    egg->Length = v.Le;
    set(egg->X1, egg->Y1, v.B1);
    set(egg->X2, egg->Y2, v.B2);
    set(egg->XZ1, egg->YZ1, v.G);
    set(egg->XZ2, egg->YZ2, firstGreater ? v.P2 : v.P1);
    set(egg->XO1, egg->YO1, v.O1);
    set(egg->XO2, egg->YO2, v.O2);
    // The same direction as in GeneralVarsEgg, worked out again because v does not hold it.
    const double etaM = v.Delta - 90 * TurnDirection(v.Delta, v.Lamda);
    // The values are taken so that they run from the flatter end to the sharper one. The turn f is
    // then positive in either case, 28.65 - 7.16 = 21.49 degrees for radii 200 and 100 with A0
    // 100.
    if (firstGreater) {
        set(egg->XE0, egg->YE0, v.M1);
        set(egg->XE, egg->YE, Along(v.M1, v.e01, etaM));
        egg->M = v.Xm01;
        egg->MT = v.MT01;
        egg->f = v.tau02 - v.tau01;
        egg->e = v.e02;
    } else {
        set(egg->XE0, egg->YE0, v.M2);
        set(egg->XE, egg->YE, Along(v.M2, v.e02, etaM));
        egg->M = v.Xm02;
        egg->MT = v.MT02;
        egg->f = v.tau01 - v.tau02;
        egg->e = v.e01;
    }
    egg->R1 = v.R1;
    egg->R2 = v.R2;
    // These are measured from the point of zero curvature, not along the built piece: 50 and 100
    // go with a Length of 50.
    egg->L1 = v.L01;
    egg->L2 = v.L02;
    egg->A = v.A0;

    arc2->Kilopos = egg->Kilopos + egg->Length;
    arc2->Length = v.Lc2;
    set(arc2->X1, arc2->Y1, v.B2);
    set(arc2->X2, arc2->Y2, v.CS);
    set(arc2->XZ1, arc2->YZ1, v.P2);
    set(arc2->XZ2, arc2->YZ2, v.Z2);
    set(arc2->XO, arc2->YO, v.O2);
    set(arc2->XE0, arc2->YE0, v.F2);
    set(arc2->XE0T, arc2->YE0T, v.M2);
    arc2->f = v.phi2;
    arc2->R = v.R2;
    arc2->e2 = v.e2;

    // Counted back from the group's end, which equals the end of the second arc because AVDVA is
    // the sum of the five lengths. The clothoid is described from its straight end, so XZ1 is ST
    // although the element starts at CS.
    out->Kilopos = v.S0 + v.AVDVA - v.L2;
    out->Length = v.L2;
    set(out->X1, out->Y1, v.CS);
    set(out->X2, out->Y2, v.ST);
    set(out->XZ1, out->YZ1, v.ST);
    set(out->XZ2, out->YZ2, v.Z2);
    set(out->XK, out->YK, v.K2);
    set(out->XO, out->YO, v.O2);
    set(out->XE0, out->YE0, v.F2);
    set(out->XE, out->YE, v.E2);
    out->M = v.Xm2;
    out->MT = v.MT2;
    out->f = v.tau2;
    out->R = v.R2;
    out->L = v.L2;
    out->e = v.e2;
    out->A = v.A2;
}

}  // namespace vialtro
