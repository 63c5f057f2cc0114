// The clothoid curve group of one vertex (clothoid, arc, clothoid) and the
// checks between neighbouring curve groups.
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/kor_vars.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/transition_group_inputs.h"

#include <cmath>

namespace vialtro {

namespace {

TRealPoint U(double deg) { return {std::cos(DegToRad(deg)), std::sin(DegToRad(deg))}; }
TRealPoint Along(TRealPoint p, double d, double deg)
{
    const TRealPoint u = U(deg);
    return {p.xi + d * u.xi, p.yi + d * u.yi};
}

// At most n code points of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n)
{
    size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        ++count;
    }
    return s.substr(0, i);
}

struct TClothoidInput {
    double A = 0, L = 0, e = 0;
};

}  // namespace

void TRoad::VertexError(int i, const std::string& text)
{
    const TRoadPI* pi = iPI(i);
    SaveRoadMessage(2, TranslateTextFmt(text, {pi->TopLabel}), NewMsgEvent(1, pi->X, pi->Y));
}

void TRoad::AddOverlapError(int i1, int i2, double a, double b, double c, TRealPoint at)
{
    // Two vertices in one place (to the millimetre the distance is shown
    // with) are no overlap of curves.
    if (c < 0.0005) {
        SaveRoadMessage(2, TranslateTextFmt("Οι κορυφές %s και %s συμπίπτουν.", {iPI(i1)->TopLabel, iPI(i2)->TopLabel}),
                        NewMsgEvent(1, at.xi, at.yi));
        return;
    }
    const std::string text = TranslateTextFmt("Επικάλυψη καμπυλών ανάμεσα στις κορυφές %s, %s",
                                              {iPI(i1)->TopLabel, iPI(i2)->TopLabel}) +
                             ": " + FixedText(a, 2) + " + " + FixedText(b, 2) + " = " + FixedText(a + b, 2) + " > " +
                             FixedText(c, 3);
    SaveRoadMessage(2, text, NewMsgEvent(1, at.xi, at.yi));
}

void TRoad::LoadKorAngles(TKorVars& v) const
{
    v.Alpha = AngleOfVector(v.Prev.xi - v.P.xi, v.Prev.yi - v.P.yi);
    v.Delta = AngleOfVector(v.Next.xi - v.P.xi, v.Next.yi - v.P.yi);
    v.Lamda = (v.Alpha + v.Delta) / 2;
    v.Beta = std::fabs(v.Alpha - v.Delta);
    if (v.Beta > 180) {
        v.Beta = 360 - v.Beta;
        v.Lamda += 180;
        if (v.Lamda >= 360)
            v.Lamda -= 360;
    }
    v.Gamma = 180 - v.Beta;
}

bool TRoad::CheckOverlapPrev(TKorVars& v)
{
    if (v.c <= v.KA + v.PrevKAT) {
        AddOverlapError(v.i - 1, v.i, v.KA, v.PrevKAT, v.c, v.Prev);
        return false;
    }
    return true;
}

bool TRoad::CheckOverlapEnd(TKorVars& v)
{
    if (v.i + 1 != PICount() - 1)
        return true;
    const double dist = PointDistance(v.P, v.Next);
    if (dist < v.KAT) {
        AddOverlapError(v.i, v.i + 1, v.KAT, 0, dist, v.P);
        return false;
    }
    return true;
}

void TRoad::CalcRunOff(TKorVars& v, int EpCalcType) const
{
    const bool left = AngleNearerToSum(v.Alpha, v.Delta, v.Beta);
    double w, q;
    if (left) {
        w = Options.PlatosCircRight < 0.01 ? Options.PlatosCircLeft : Options.PlatosCircRight;
        q = Options.EpNormRight;
    } else {
        w = Options.PlatosCircLeft < 0.01 ? Options.PlatosCircRight : Options.PlatosCircLeft;
        q = Options.EpNormLeft;
    }
    const double k = std::clamp(v.EpiklInLine / 100, 0.0, 1.0);
    auto side = [&](double L, double H, double AE, double E, double& Z) {
        if (L < 0.01) {
            Z = q == -E ? 0.0 : std::min(0.9 * (H - L), w * (q + E) / std::max(v.DsCycle, 0.1)) * k;
            return;
        }
        switch (EpCalcType) {
        case 1:
            Z = 0;
            break;
        case 2: {
            const double s = std::max(w * E / L, v.DsCycle);
            Z = q * w / s;
            break;
        }
        case 3:
            Z = AE;
            break;
        default:
            break;
        }
    };
    side(v.L1, v.H1, v.AE, v.MaxEpCurve, v.Zapo);
    side(v.L2, v.H2, v.ATET, v.TwoVertex ? v.MaxEpCurve2 : v.MaxEpCurve, v.ZapoT);
}

void TRoad::RunOffWarnings(TKorVars& v, int family)
{
    if (v.i <= 1)
        return;
    const TRoadPI* prev = iPI(v.i - 1);
    const TRoadPI* cur = iPI(v.i);
    const bool differ = TurnsLeft(v.i) != TurnsLeft(v.i - 1);
    if (v.c <= v.KA + v.PrevKAT + v.Zapo + v.PrevZapoT && differ) {
        const bool clothoid = family == RunOffClothoid;
        const std::string text =
            TranslateTextFmt(
                // clang-format off
                "Δεν υπάρχει το ελάχιστο μήκος για την απόσβεση των επικλίσεων στην ευθυγραμμία μεταξύ των κορυφών %s, %s",
                // clang-format on
                             {prev->TopLabel, cur->TopLabel}) +
            (clothoid ? "   (Z0'+Z0=" : " Z0'+Z0=") + FixedText(v.PrevZapoT, 3) + "+" + FixedText(v.Zapo, 3) +
            " = " + FixedText(v.PrevZapoT + v.Zapo, 3) + "  >=  " + Options.cDiaName[7] +
            FirstChars(prev->TopLabelSuffix(), 5) + Options.cDiaName[1] + FirstChars(cur->TopLabelSuffix(), 5) +
            " = " + FixedText(v.c - v.KA - v.PrevKAT, 3) + (clothoid ? ")" : "");
        // The cubic family reports it as an error at the vertex, which
        // does not fail for it.
        if (family == RunOffCubic)
            SaveRoadMessage(2, text, NewMsgEvent(1, cur->X, cur->Y));
        else
            SaveRoadMessage(3, text);
    }
    // After a two-vertex group the minimum straight is wanted whatever the
    // turn sides.
    if (v.KA + v.PrevKAT + Options.MinLineLength >= v.c && (differ || family == RunOffTwoVertex)) {
        const std::string text =
            TranslateText("Ελλειψη ελάχιστου μήκους ευθυγραμμίας στις κορυφές") + " " + prev->TopLabel + ", " +
            cur->TopLabel + ".  " +
            TranslateTextFmt("Λείπουν %s μέτρα.", {FixedText(v.KA + v.PrevKAT + Options.MinLineLength - v.c, 3)});
        SaveRoadMessage(3, text);
    }
}

void TRoad::CollapseEndGroup(TRoadPI& v)
{
    // An end vertex: the group collapses onto the vertex.
    TRoadPI* pi = &v;
    for (auto [x, y] : {std::pair{&pi->XKT, &pi->YKT}, {&pi->Xd, &pi->Yd}, {&pi->XT1, &pi->YT1},
                        {&pi->XT2, &pi->YT2}}) {
        *x = pi->X;
        *y = pi->Y;
    }
    pi->KA = pi->KAT = pi->KDelta = pi->AE = pi->ATET = pi->AVDVA = pi->Zapo = pi->ZapoT = 0;
    for (const auto& e : pi->Elements) {
        for (auto [x, y] : {std::pair{&e->X1, &e->Y1}, {&e->X2, &e->Y2}, {&e->XZ1, &e->YZ1}, {&e->XZ2, &e->YZ2}}) {
            *x = pi->X;
            *y = pi->Y;
        }
        e->Length = 0;
        e->Kilopos = pi->KKiloPos;
        if (auto* arc = dynamic_cast<TGeneralCycleElement*>(e.get())) {
            arc->XO = arc->XE0 = pi->X;
            arc->YO = arc->YE0 = pi->Y;
            if (auto* main = dynamic_cast<TCycleElement*>(arc)) {
                main->XE0T = pi->X;
                main->YE0T = pi->Y;
            }
        } else if (auto* t = dynamic_cast<TTransitionFields*>(e.get())) {
            t->XO = t->XE0 = t->XE = pi->X;
            t->YO = t->YE0 = t->YE = pi->Y;
        }
    }
}

int TRoad::CalculateKorClassic(int i)
{
    TRoadPI* pi = iPI(i);
    if (!pi)
        return 0;
    const int n = PICount();
    if (i == 0 || i == n - 1) {
        CollapseEndGroup(*pi);
        return KorOk;
    }

    TKorVars v;
    LoadGroupNeighbours(*this, i, v);

    // The inputs: the arc's radius and the two clothoids, completed from the
    // value the project's clothoid edit type names.
    TKorElement* first = pi->Element(0);
    const auto* arc = dynamic_cast<const TCycleElement*>(
        first && first->ElementType == ElementArc ? first : pi->Element(1));
    if (arc && arc->ElementType != ElementArc)
        arc = nullptr;
    const auto* in = first && first->ElementType == ElementKlothIn ? dynamic_cast<TKlothElement*>(first) : nullptr;
    TKorElement* lastE = pi->Element(-1);
    const auto* out =
        lastE && lastE->ElementType == ElementKlothOut ? dynamic_cast<TKlothElement*>(lastE) : nullptr;
    v.R = arc ? arc->R : Undefined;
    const TProject* project = Project();
    const int editType = project && project->Prefs ? project->Prefs->KlothEditType : 0;
    TClothoidInput c1, c2;
    if (in)
        c1 = {in->A, in->L, in->e};
    if (out)
        c2 = {out->A, out->L, out->e};
    if (v.R != Undefined) {
        KlothParams(v.R, c1.A, c1.L, c1.e, editType);
        KlothParams(v.R, c2.A, c2.L, c2.e, editType);
    }
    v.TakeClothoids(c1, c2);

    if (const int bad = CheckTransitionGroupInputs(*this, *pi, v))
        return bad;
    LoadKorAngles(v);
    const bool ok = GeneralVarsClassic(v);
    WriteBackClassic(v, *pi);
    return ok ? KorOk : KorFailed;
}

bool TRoad::GeneralVarsClassic(TKorVars& v)
{
    bool ok = true;
    const TRoadPI* pi = iPI(v.i);
    const double sinB = std::sin(DegToRad(v.Beta));
    double xth, ex, ey;
    EndofPrevKor(v.i, xth, ex, ey);
    // A leg of zero length has no direction: the vertex is taken as a
    // corner and the overlap checks report it.
    const bool noDirection = v.Alpha == NoDirection || v.Delta == NoDirection;
    if (v.R < 0.01 || std::fabs(sinB) < 1e-6 || noDirection) {
        for (TRealPoint* p : {&v.K, &v.O, &v.D, &v.F1, &v.F2, &v.TS, &v.SC, &v.CS, &v.ST, &v.Z1, &v.Z2, &v.E1, &v.E2,
                              &v.K1, &v.K2, &v.Kc})
            *p = v.P;
        v.KA = v.KAT = v.KDelta = v.Xm1 = v.MT1 = v.Xm2 = v.MT2 = v.AVDVA = v.H1 = v.H2 = 0;
        v.Zapo = v.ZapoT = v.AE = v.ATET = v.Lc = v.f = 0;
        v.L1 = v.L2 = 0;
        v.S0 = xth + Distance2D(ex, ey, v.P.xi, v.P.yi);
        ok = CheckOverlapPrev(v) && ok;
        if (std::fabs(sinB) < 1e-6 && v.R > 0.01) {
            VertexError(v.i, "Κορυφή %s: Μη μηδενική ακτίνα σε ευθεία.");
            ok = false;
        }
        if (v.R == 0 && v.Beta < 1) {
            VertexError(v.i, "Κορυφή %s: Εσωτερική γωνία μικρότερη της μίας μοίρας.");
            ok = false;
        }
        return ok;
    }
    const double R = v.R;
    const double t1 = TurnDirection(v.Lamda, v.Alpha);
    const double t2 = TurnDirection(v.Delta, v.Lamda);
    if (v.A1 > R * std::sqrt(M_PI)) {
        VertexError(v.i, "Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εισόδου 1.");
        ok = false;
    }
    if (v.A2 > R * std::sqrt(M_PI)) {
        VertexError(v.i, "Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εξόδου 1.");
        ok = false;
    }
    const double gammaRad = DegToRad(v.Gamma);
    if (R > 0) {
        if (gammaRad < v.L1 / (2 * R)) {
            VertexError(v.i, "Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εισόδου 2.");
            ok = false;
        }
        if (gammaRad < v.L2 / (2 * R)) {
            VertexError(v.i, "Κορυφή %s: Υπερβολικό μήκος κλωθοειδούς εξόδου 2.");
            ok = false;
        }
    }
    double rSinTau;
    KlothElements(R, v.L1, v.A1, v.e1, v.xe1, v.ye1, v.Xm1, rSinTau, v.tau1);
    KlothElements(R, v.L2, v.A2, v.e2, v.xe2, v.ye2, v.Xm2, rSinTau, v.tau2);
    v.MT1 = v.xe1 - v.Xm1;
    v.MT2 = v.xe2 - v.Xm2;
    const double halfSin = std::sin(DegToRad(v.Beta / 2));
    v.K = Along(Along(v.P, v.e1 / sinB, v.Delta), v.e2 / sinB, v.Alpha);
    v.O = Along(v.K, R / halfSin, v.Lamda);
    v.F1 = Along(v.O, R + v.e1, v.Alpha - 90 * t1);
    v.F2 = Along(v.O, R + v.e2, v.Delta + 90 * t2);
    v.KA = PointDistance(v.P, v.F1) + v.Xm1;
    v.KAT = PointDistance(v.P, v.F2) + v.Xm2;
    v.D = Along(v.K, R / halfSin - R, v.Lamda);
    v.KDelta = (R / halfSin - R) + PointDistance(v.P, v.K);
    ok = CheckOverlapPrev(v) && ok;
    ok = CheckOverlapEnd(v) && ok;
    double yM1 = 0, yM2 = 0;
    v.AE = v.ATET = 0;
    if (v.L1 != 0) {
        yM1 = ClothoidYAtX(R, v.L1, v.Xm1);
        v.AE = KlothLengthAtX(v.A1, v.Xm1);
    }
    if (v.L2 != 0) {
        yM2 = ClothoidYAtX(R, v.L2, v.Xm2);
        v.ATET = KlothLengthAtX(v.A2, v.Xm2);
    }
    v.E1 = Along(v.F1, yM1, v.Alpha + 90 * t1);
    v.E2 = Along(v.F2, yM2, v.Delta - 90 * t2);
    v.TS = Along(v.P, v.KA, v.Alpha);
    v.ST = Along(v.P, v.KAT, v.Delta);
    v.Z1 = Along(v.P, v.KA - v.xe1, v.Alpha);
    v.Z2 = Along(v.P, v.KAT - v.xe2, v.Delta);
    v.SC = Along(v.Z1, v.ye1, v.Alpha + 90 * t1);
    v.CS = Along(v.Z2, v.ye2, v.Delta - 90 * t2);
    if (v.Beta > 180 - (v.tau1 + v.tau2)) {
        VertexError(v.i, "Κορυφή %s: Επικάλυψη κλωθοειδών.");
        ok = false;
    }
    v.f = 180 - v.Beta - v.tau1 - v.tau2;
    v.Lc = R * M_PI * v.f / 180;
    v.AVDVA = v.Lc + v.L1 + v.L2;
    v.K1 = v.L1 > 0 ? Along(v.Z1, v.ye1 / std::tan(DegToRad(v.tau1)), v.Alpha) : v.Z1;
    v.K2 = v.L2 > 0 ? Along(v.Z2, v.ye2 / std::tan(DegToRad(v.tau2)), v.Delta) : v.Z2;
    v.Kc = Along(v.SC, R * std::tan(DegToRad(v.f / 2)), v.Alpha + 180 - v.tau1 * t1);
    v.H1 = R * M_PI * (90 - v.Beta / 2 - v.tau1) / 180 + v.L1;
    v.H2 = R * M_PI * (90 - v.Beta / 2 - v.tau2) / 180 + v.L2;
    v.S0 = xth + Distance2D(ex, ey, v.TS.xi, v.TS.yi);
    CalcRunOff(v, Options.EpCalcType);
    if (ok)
        RunOffWarnings(v);
    (void)pi;
    return ok;
}

void TRoad::WriteBackClassic(const TKorVars& v, TRoadPI& pi) const
{
    pi.KKiloPos = v.S0;
    pi.XKT = v.K.xi;
    pi.YKT = v.K.yi;
    pi.Xd = v.D.xi;
    pi.Yd = v.D.yi;
    pi.KA = v.KA;
    pi.KAT = v.KAT;
    pi.KDelta = v.KDelta;
    pi.AE = v.AE;
    pi.ATET = v.ATET;
    pi.AVDVA = v.AVDVA;
    pi.Alpha = v.Alpha;
    pi.Delta = v.Delta;
    pi.Beta = v.Beta;
    pi.Lamda = v.Lamda;
    pi.XT1 = pi.YT1 = pi.XT2 = pi.YT2 = Undefined;
    pi.Zapo = v.Zapo;
    pi.ZapoT = v.ZapoT;
    auto set = [](double& x, double& y, TRealPoint p) {
        x = p.xi;
        y = p.yi;
    };
    TKorElement* first = pi.Element(0);
    TKorElement* arcE = first && first->ElementType == ElementArc ? first : pi.Element(1);
    if (auto* arc = dynamic_cast<TCycleElement*>(arcE); arc && arc->ElementType == ElementArc) {
        arc->Kilopos = v.S0 + v.L1;
        arc->Length = v.Lc;
        set(arc->X1, arc->Y1, v.SC);
        set(arc->X2, arc->Y2, v.CS);
        set(arc->XZ1, arc->YZ1, v.Z1);
        set(arc->XZ2, arc->YZ2, v.Z2);
        set(arc->XK, arc->YK, v.Kc);
        set(arc->XO, arc->YO, v.O);
        set(arc->XE0, arc->YE0, v.F1);
        set(arc->XE0T, arc->YE0T, v.F2);
        arc->f = v.f;
    }
    // The transitions: clothoids, or the cubic-family transitions of the
    // cubic group, which its own write-back completes.
    auto transition = [](TKorElement* e, int32_t kloth, int32_t cubic) {
        return e && (e->ElementType == kloth || e->ElementType == cubic) ? dynamic_cast<TTransitionFields*>(e)
                                                                          : nullptr;
    };
    if (TTransitionFields* inT = transition(first, ElementKlothIn, ElementCubicIn)) {
        TKorElement* in = first;
        in->Kilopos = v.S0;
        in->Length = v.L1;
        set(in->X1, in->Y1, v.TS);
        set(in->X2, in->Y2, v.SC);
        set(in->XZ1, in->YZ1, v.TS);
        set(in->XZ2, in->YZ2, v.Z1);
        set(in->XK, in->YK, v.K1);
        set(inT->XO, inT->YO, v.O);
        set(inT->XE0, inT->YE0, v.F1);
        set(inT->XE, inT->YE, v.E1);
        inT->M = v.Xm1;
        inT->MT = v.MT1;
        in->f = v.f;
    }
    TKorElement* last = pi.Element(-1);
    if (TTransitionFields* outT = transition(last, ElementKlothOut, ElementCubicOut)) {
        TKorElement* out = last;
        out->Kilopos = v.S0 + v.L1 + v.Lc;
        out->Length = v.L2;
        set(out->X1, out->Y1, v.CS);
        set(out->X2, out->Y2, v.ST);
        set(out->XZ1, out->YZ1, v.ST);
        set(out->XZ2, out->YZ2, v.Z2);
        set(out->XK, out->YK, v.K2);
        set(outT->XO, outT->YO, v.O);
        set(outT->XE0, outT->YE0, v.F2);
        set(outT->XE, outT->YE, v.E2);
        outT->M = v.Xm2;
        outT->MT = v.MT2;
        out->f = v.f;
    }
}

}  // namespace vialtro
