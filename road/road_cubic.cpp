// The cubic-parabola transition group of one vertex: transition, arc,
// transition, the transitions given by their abscissa lengths along the
// tangents and by the parabola type of the group.
#include "road/road_cubic.h"

#include "core/msg_event.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/transition_group_inputs.h"

#include <cmath>

namespace vialtro {

namespace {

TRealPoint Along(TRealPoint p, double d, double deg)
{
    const double a = DegToRad(deg);
    return {p.xi + d * std::cos(a), p.yi + d * std::sin(a)};
}

// The ordinate of a transition of type T at abscissa x.
double TransitionY(double x, double L, double R, double A, int T)
{
    double y = 0;
    if (T == 1 || T == 3)
        TransitionYAtXRL(x, L, R, T, y);
    else
        TransitionYAtX(x, A, T, y);
    return y;
}

// The tangent angle at the end of a transition of abscissa length L on R.
double EndAngle(double L, double R, int T)
{
    const double A = T == 4 ? std::cbrt(L * L * R) : std::sqrt(L * R);
    return TransitionAngle(L, A, R, T);
}

}  // namespace

int TRoad::CalculateKorCubic(int i)
{
    TRoadPI* pi = iPI(i);
    if (!pi)
        return KorOk;
    if (i == 0 || i == PICount() - 1) {
        CollapseEndGroup(*pi);
        return KorOk;
    }
    TCubicVars v;
    LoadGroupNeighbours(*this, i, v);

    TKorElement* first = pi->Element(0);
    TKorElement* arcE = first && first->ElementType == ElementArc ? first : pi->Element(1);
    const auto* arc = arcE && arcE->ElementType == ElementArc ? dynamic_cast<const TCycleElement*>(arcE) : nullptr;
    const auto* in = first && first->ElementType == ElementCubicIn ? dynamic_cast<TCubicElement*>(first) : nullptr;
    TKorElement* lastE = pi->Element(-1);
    const auto* out =
        lastE && lastE->ElementType == ElementCubicOut ? dynamic_cast<TCubicElement*>(lastE) : nullptr;
    v.R = arc ? arc->R : Undefined;
    // The group's parabola type is the entry transition's; a group without
    // one takes its exit transition's.
    v.T = in ? in->ParabolaType : out ? out->ParabolaType : 0;
    const TProject* project = Project();
    const int editType = project && project->Prefs ? project->Prefs->KlothEditType : 0;
    // Stored roads were completed with the project's default type, not with
    // the group's: kept so that they keep their shape.
    const int completeType = project && project->Prefs ? project->Prefs->DefaultParabolaType : 0;
    double A1 = 0, L1 = 0, e1 = 0, A2 = 0, L2 = 0, e2 = 0;
    if (in) {
        A1 = in->A;
        L1 = in->L;
        e1 = in->e;
    }
    if (out) {
        A2 = out->A;
        L2 = out->L;
        e2 = out->e;
    }
    if (v.R != Undefined && std::isfinite(v.R) && v.R >= 0.01) {
        // A transition that cannot be completed on the radius (too long for
        // its type) fails the vertex rather than keep values of another.
        bool ok = true;
        if (!TransitionParams(v.R, A1, L1, e1, editType, completeType)) {
            VertexError(i, "Κορυφή %s: Υπερβολικό μήκος παραβολής εισόδου ή εκτροπής.");
            ok = false;
        }
        if (!TransitionParams(v.R, A2, L2, e2, editType, completeType)) {
            VertexError(i, "Κορυφή %s: Υπερβολικό μήκος παραβολής εξόδου ή εκτροπής.");
            ok = false;
        }
        if (!ok)
            return KorFailed;
    }
    v.A1 = A1;
    v.L1 = L1;
    v.e1 = e1;
    v.A2 = A2;
    v.L2 = L2;
    v.e2 = e2;
    if (const int bad = CheckTransitionGroupInputs(*this, *pi, v))
        return bad;
    LoadKorAngles(v);
    const bool ok = GeneralVarsCubic(v);
    WriteBackCubic(v, *pi);
    return ok ? KorOk : KorFailed;
}

bool TRoad::GeneralVarsCubic(TCubicVars& v)
{
    bool ok = true;
    double xth, ex, ey;
    EndofPrevKor(v.i, xth, ex, ey);
    const double gamma = v.Gamma;
    const double sinG = std::sin(DegToRad(gamma));
    const bool noDirection = v.Alpha == NoDirection || v.Delta == NoDirection;
    if (v.R < 0.01 || std::fabs(sinG) < 1e-6 || noDirection) {
        // A sharp corner: this family checks neither the overlap nor the
        // interior angle there.
        for (TRealPoint* p : {&v.K, &v.O, &v.D, &v.F1, &v.F2, &v.TS, &v.SC, &v.CS, &v.ST, &v.Z1, &v.Z2, &v.E1, &v.E2,
                              &v.K1, &v.K2, &v.Kc})
            *p = v.P;
        v.KA = v.KAT = v.KDelta = v.Xm1 = v.MT1 = v.Xm2 = v.MT2 = v.AVDVA = v.H1 = v.H2 = 0;
        v.Zapo = v.ZapoT = v.AE = v.ATET = v.Lc = v.f = 0;
        v.L1 = v.L2 = v.Lt1 = v.Lt2 = 0;
        v.S0 = xth + Distance2D(ex, ey, v.P.xi, v.P.yi);
        if (std::fabs(sinG) < 1e-6 && v.R > 0.01) {
            VertexError(v.i, "Κορυφή %s: Μη μηδενική ακτίνα σε ευθεία.");
            ok = false;
        }
        return ok;
    }
    const double R = v.R;
    const int T = v.T;
    const double t1 = TurnDirection(v.Lamda, v.Alpha);
    const double t2 = TurnDirection(v.Delta, v.Lamda);
    const double eta1 = v.Alpha + 90 * t1;
    const double eta2 = v.Delta - 90 * t2;

    const double tauEnd1 = EndAngle(v.L1, R, T);
    const double tauEnd2 = EndAngle(v.L2, R, T);
    if (tauEnd1 > gamma) {
        VertexError(v.i, "Κορυφή %s: Υπερβολικό μήκος παραβολής εισόδου ή εκτροπής.");
        ok = false;
    }
    if (tauEnd2 > gamma) {
        VertexError(v.i, "Κορυφή %s: Υπερβολικό μήκος παραβολής εξόδου ή εκτροπής.");
        ok = false;
    }
    const double s = (v.e1 - v.e2) / sinG;
    const double tanHalf = std::tan(DegToRad(gamma / 2));
    const double T1 = (R + v.e1) * tanHalf;
    const double T2 = (R + v.e2) * tanHalf;

    // Each transition in its own frame.
    auto side = [&](double L, double A, double e, double tauEnd, double& xe, double& ye, double& MT, double& Xm,
                    double& yM, double& length, double& k) {
        xe = L;
        ye = TransitionY(L, L, R, A, T);
        if (T == 2) {
            MT = L / 2;
        } else {
            const double c = R + e - ye;
            MT = std::sqrt(std::max(0.0, R * R - c * c));
        }
        Xm = L - MT;
        yM = TransitionY(Xm, L, R, A, T);
        length = TransitionLengthAtX(Xm, R, L, T);
        k = L > 0 && tauEnd > 0 ? ye / std::tan(DegToRad(tauEnd)) : 0;
    };
    double k1, k2;
    side(v.L1, v.A1, v.e1, tauEnd1, v.xe1, v.ye1, v.MT1, v.Xm1, v.yM1, v.AE, k1);
    side(v.L2, v.A2, v.e2, tauEnd2, v.xe2, v.ye2, v.MT2, v.Xm2, v.yM2, v.ATET, k2);

    v.f1 = T1 - s;
    v.f2 = T2 + s;
    v.KA = v.f1 + v.Xm1;
    v.KAT = v.f2 + v.Xm2;

    v.TS = Along(v.P, v.KA, v.Alpha);
    v.Z1 = Along(v.P, v.KA - v.L1, v.Alpha);
    v.SC = Along(v.Z1, v.ye1, eta1);
    v.K1 = Along(v.Z1, k1, v.Alpha);
    v.F1 = Along(v.P, v.f1, v.Alpha);
    v.E1 = Along(v.F1, v.yM1, eta1);

    v.ST = Along(v.P, v.KAT, v.Delta);
    v.Z2 = Along(v.P, v.KAT - v.L2, v.Delta);
    v.CS = Along(v.Z2, v.ye2, eta2);
    v.K2 = Along(v.Z2, k2, v.Delta);
    v.F2 = Along(v.P, v.f2, v.Delta);
    v.E2 = Along(v.F2, v.yM2, eta2);

    const double halfSin = std::sin(DegToRad(v.Beta / 2));
    v.O = Along(v.F2, R + v.e2, eta2);
    v.K = Along(v.O, -R / halfSin, v.Lamda);
    v.D = Along(v.K, R / halfSin - R, v.Lamda);

    ok = CheckOverlapPrev(v) && ok;
    ok = CheckOverlapEnd(v) && ok;

    v.KDelta = (R / halfSin - R) + PointDistance(v.P, v.K);

    v.tau1 = std::asin(std::min(1.0, v.MT1 / R)) * 180 / M_PI;
    v.tau2 = std::asin(std::min(1.0, v.MT2 / R)) * 180 / M_PI;
    v.Lt1 = TransitionLengthAtX(v.L1, R, v.L1, T);
    v.Lt2 = TransitionLengthAtX(v.L2, R, v.L2, T);
    v.f = 180 - v.Beta - v.tau1 - v.tau2;
    v.Lc = R * M_PI * v.f / 180;
    if (v.Beta > 180 - (v.tau1 + v.tau2)) {
        VertexError(v.i, "Κορυφή %s: Επικάλυψη παραβολών.");
        ok = false;
    }
    v.H1 = R * M_PI * (90 - v.Beta / 2 - v.tau1) / 180 + v.Lt1;
    v.H2 = R * M_PI * (90 - v.Beta / 2 - v.tau2) / 180 + v.Lt2;
    v.S0 = xth + Distance2D(ex, ey, v.TS.xi, v.TS.yi);
    v.AVDVA = v.Lc + v.L1 + v.L2;
    v.Kc = Along(v.SC, R * std::tan(DegToRad(v.f / 2)), v.Alpha + 180 - v.tau1 * t1);
    CalcRunOff(v, Options.EpCalcType);
    if (ok)
        RunOffWarnings(v, RunOffCubic);
    return ok;
}

void TRoad::WriteBackCubic(const TCubicVars& v, TRoadPI& pi) const
{
    WriteBackClassic(v, pi);
    // The elements' stations follow the arc lengths of the transitions.
    TKorElement* first = pi.Element(0);
    TKorElement* arc = first && first->ElementType == ElementArc ? first : pi.Element(1);
    const bool hasIn = first && first->ElementType == ElementCubicIn;
    if (hasIn)
        first->Length = v.Lt1;
    if (arc && arc->ElementType == ElementArc)
        arc->Kilopos = v.S0 + (hasIn ? v.Lt1 : 0);
    TKorElement* last = pi.Element(-1);
    if (last && last->ElementType == ElementCubicOut) {
        last->Length = v.Lt2;
        last->Kilopos = (arc && arc->ElementType == ElementArc ? arc->Kilopos : v.S0 + v.Lt1) + v.Lc;
    }
}

}  // namespace vialtro
