// The clothoid values of the vertex data dialog: completion, suggestions
// and writing them into the vertex.
#include "road/vertex_curve_values.h"

#include "geometry/clothoid.h"
#include "geometry/cubic_element.h"
#include "geometry/transition_curve.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/egg_curve.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_two_vertex.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

// The position in this table is the combo index, and both lookups below use it, so the order must
// stay that of the combo's entries.
constexpr int32_t ComboKorTypes[] = {KorClassic, KorTwoClassic, KorKanistr, KorCubic, KorTwoArcs, KorEgg};

// The given value of the side by the edit type.
bool CompleteSide(double R, double& A, double& L, double& e, int EditType)
{
    return KlothParams(R, A, L, e, EditType);
}

}  // namespace

int32_t KoryfhComboKorType(int index)
{
    // An index outside the table, such as -1 for no selection, gives -1.
    return index >= 0 && index < static_cast<int>(std::size(ComboKorTypes)) ? ComboKorTypes[index] : -1;
}

int KoryfhComboIndex(int32_t korType)
{
    for (int i = 0; i < static_cast<int>(std::size(ComboKorTypes)); ++i)
        if (ComboKorTypes[i] == korType)
            return i;
    return -1;
}

void ClassicLengthRange(double R, double Beta, double& Lmin, double& Lmax)
{
    // The deflection angle in gon from Beta in degrees: 180 (straight on) gives 0 and 90 gives
    // 100.
    const double g = 200 - Beta * 10 / 9;
    // Both lengths are held between R/3 and R. For R = 300 and Beta = 150, g is 33.33 and R * g is
    // 10000: the quotients are 62.8 and 136.6, so Lmin is raised to 100 and Lmax stays 136.6.
    Lmin = std::max(std::min(R * g / 159.154925, R), R / 3);
    Lmax = std::max(std::min(R * g / 73.2112655, R), R / 3);
}

bool CompleteClassic(TKloth& K, double Beta, int EditType)
{
    const double delta = NormalizeAngle360(180 - Beta);
    // With A² = R * L this bound means L ≤ π * R, the length at which a clothoid has turned
    // through L / (2R) = 90 degrees.
    const double limit = std::sqrt(std::numbers::pi) * K.R;
    // The order counts: each side is completed before its parameter is tested, because A may be
    // one of the values just computed, and the joint test needs both. The sides are completed in
    // place, so K may hold new values even when the result is false.
    if (!CompleteSide(K.R, K.A1, K.L1, K.e1, EditType) || !KlothParamFits(K.R, K.A1, delta) ||
        !CompleteSide(K.R, K.A2, K.L2, K.e2, EditType) || !KlothParamFits(K.R, K.A2, delta) ||
        !KlothsFitAngle(K.R, K.A1, K.A2, delta))
        return false;
    return !(K.A1 > limit || K.A2 > limit);
}

void SuggestClassicLengths(TKloth& K, double Beta, int Kind, double DefaultR)
{
    // Only a zero radius is replaced; one already given is kept.
    if (K.R == 0)
        K.R = DefaultR;
    double Lmin = 0, Lmax = 0;
    ClassicLengthRange(K.R, Beta, Lmin, Lmax);
    // Kind 1 takes the shortest length, 2 the longest, anything else the mean: a range of 100 to
    // 136.6 gives 118.3.
    const double L = Kind == 1 ? Lmin : Kind == 2 ? Lmax : (Lmin + Lmax) / 2;
    K.L1 = K.L2 = L;
    // Edit type 1 treats the length as the given value, so the parameter and the shift follow from
    // it.
    KlothParams(K.R, K.A1, K.L1, K.e1, 1);
    KlothParams(K.R, K.A2, K.L2, K.e2, 1);
}

bool CompleteCubic(TKloth& K, int EditType, bool ParabProjection, bool ParabLengthAccurate)
{
    const int type = K.ParabolaType;
    // L1 and L2 are projections on the tangent, LL1 and LL2 lengths along the curve. Here the
    // projections come from the transition parameters and the curve lengths are derived last.
    if (ParabProjection || EditType != 1) {
        if (!TransitionParams(K.R, K.A1, K.L1, K.e1, EditType, type) ||
            !TransitionParams(K.R, K.A2, K.L2, K.e2, EditType, type))
            return false;
        K.LL1 = TransitionLengthAtXR(K.L1, K.R, type);
        K.LL2 = TransitionLengthAtXR(K.L2, K.R, type);
        return true;
    }
    // Curve lengths typed: their projections first; a length the type's
    // series cannot reach gives none.
    const double L1 = TransitionXAtLengthR(K.LL1, K.R, type, ParabLengthAccurate);
    const double L2 = TransitionXAtLengthR(K.LL2, K.R, type, ParabLengthAccurate);
    // Tested on local copies, so an unreachable length leaves the projections in K as they were.
    if (!std::isfinite(L1) || !std::isfinite(L2))
        return false;
    K.L1 = L1;
    K.L2 = L2;
    return TransitionParams(K.R, K.A1, K.L1, K.e1, 1, type) && TransitionParams(K.R, K.A2, K.L2, K.e2, 1, type);
}

// Reading through TTransitionFields rather than a clothoid type lets CubicOfVertex reuse this. A
// vertex with fewer than three elements, or an element of another type, leaves the defaults of
// TKloth in place.
TKloth ClassicOfVertex(const TRoadPI& Vertex)
{
    TKloth K;
    if (Vertex.ElementCount() < 3)
        return K;
    if (const auto* arc = dynamic_cast<const TCycleElement*>(Vertex.Element(1)))
        K.R = arc->R;
    if (const auto* in = dynamic_cast<const TTransitionFields*>(Vertex.Element(0))) {
        K.A1 = in->A;
        K.L1 = in->L;
        K.e1 = in->e;
    }
    if (const auto* out = dynamic_cast<const TTransitionFields*>(Vertex.Element(2))) {
        K.A2 = out->A;
        K.L2 = out->L;
        K.e2 = out->e;
    }
    return K;
}

TKloth CubicOfVertex(const TRoadPI& Vertex)
{
    TKloth K = ClassicOfVertex(Vertex);
    // The parabola type is taken from the entry side alone and must be known before the curve
    // lengths below, which depend on it.
    if (const auto* in = Vertex.ElementCount() > 0 ? dynamic_cast<const TCubicElement*>(Vertex.Element(0)) : nullptr)
        K.ParabolaType = in->ParabolaType;
    K.LL1 = TransitionLengthAtXR(K.L1, K.R, K.ParabolaType);
    K.LL2 = TransitionLengthAtXR(K.L2, K.R, K.ParabolaType);
    return K;
}

namespace {

// The vertex as a fresh group of the kind (an inner vertex only), the
// auxiliary vertex after it released; its transitions and arc.
template <class TTransition>
bool NewGroup(TRoad& Road, TRoadPI& Vertex, int32_t korType, TTransition*& in, TCycleElement*& arc,
              TTransition*& out)
{
    const int i = Road.IndexOfPI(&Vertex);
    // The group needs a neighbour on both sides: with five vertices only indices 1 to 3 pass. A
    // refusal here leaves the vertex untouched.
    if (i <= 0 || i >= Road.PICount() - 1)
        return false;
    // DefaultElements takes no argument, so the kind must be set first; the element pointers are
    // fetched only after it has run.
    Vertex.KorType = korType;
    Vertex.DefaultElements();
    // A two-vertex group made by ApplyEgg marks the next vertex auxiliary. Once this vertex has a
    // group of its own, that one must become an ordinary vertex again, or it would still count as
    // part of the old group.
    if (TRoadPI* next = Road.iPI(i + 1); next && next->KorType == KorAuxiliary) {
        next->KorType = KorClassic;
        next->DefaultElements();
    }
    in = dynamic_cast<TTransition*>(Vertex.Element(0));
    arc = dynamic_cast<TCycleElement*>(Vertex.Element(1));
    out = dynamic_cast<TTransition*>(Vertex.Element(2));
    return in && arc && out;
}

template <class TTransition>
void WriteGroup(TTransition& in, TCycleElement& arc, TTransition& out, const TKloth& K)
{
    // The radius and the shifts are stored both in the arc and in the transitions; all copies are
    // written from K so that they agree.
    arc.R = K.R;
    arc.e1 = K.e1;
    arc.e2 = K.e2;
    in.R = out.R = K.R;
    in.A = K.A1;
    in.L = K.L1;
    in.e = arc.e1;
    out.A = K.A2;
    out.L = K.L2;
    out.e = arc.e2;
}

}  // namespace

bool ApplyCubic(TRoad& Road, TRoadPI& Vertex, const TKloth& K)
{
    TCubicElement *in = nullptr, *out = nullptr;
    TCycleElement* arc = nullptr;
    if (!NewGroup(Road, Vertex, KorCubic, in, arc, out))
        return false;
    in->ParabolaType = out->ParabolaType = K.ParabolaType;
    WriteGroup(*in, *arc, *out, K);
    return true;
}

bool ApplyClassic(TRoad& Road, TRoadPI& Vertex, const TKloth& K)
{
    TKlothElement *in = nullptr, *out = nullptr;
    TCycleElement* arc = nullptr;
    if (!NewGroup(Road, Vertex, KorClassic, in, arc, out))
        return false;
    WriteGroup(*in, *arc, *out, K);
    return true;
}

TKanistr KanistrOfVertex(const TRoadPI& Vertex)
{
    TKanistr K;
    if (Vertex.ElementCount() < 3)
        return K;
    if (const auto* mid = dynamic_cast<const TCycleElement*>(Vertex.Element(1)))
        K.R = mid->R;
    if (const auto* in = dynamic_cast<const TCycleSideElement*>(Vertex.Element(0))) {
        K.R1 = in->R;
        K.e1 = in->e;
        K.f1 = in->f;
        K.KA1 = in->KA;
    }
    if (const auto* out = dynamic_cast<const TCycleSideElement*>(Vertex.Element(2))) {
        K.R2 = out->R;
        K.e2 = out->e;
        K.f2 = out->f;
        K.KA2 = out->KA;
    }
    // The middle arc turns through what the side arcs leave of the deflection: Beta = 120, f1 = 20
    // and f2 = 15 give 60 - 35 = 25. ApplyKanistr does not write f3, since it follows from the
    // others.
    K.f3 = 180 - Vertex.Beta - K.f1 - K.f2;
    return K;
}

bool ApplyKanistr(TRoad& Road, TRoadPI& Vertex, const TKanistr& K)
{
    TCycleSideElement *in = nullptr, *out = nullptr;
    TCycleElement* mid = nullptr;
    if (!NewGroup(Road, Vertex, KorKanistr, in, mid, out))
        return false;
    mid->R = K.R;
    mid->e1 = K.e1;
    mid->e2 = K.e2;
    in->R = K.R1;
    in->e = K.e1;
    in->f = K.f1;
    in->KA = K.KA1;
    out->R = K.R2;
    out->e = K.e2;
    out->f = K.f2;
    out->KA = K.KA2;
    return true;
}

TEgg EggOfVertex(const TRoadPI& Vertex)
{
    TEgg E;
    // The two-vertex group keeps five elements in its first vertex: entry clothoid, first arc, egg
    // clothoid, second arc, exit clothoid.
    if (Vertex.ElementCount() < 5)
        return E;
    if (const auto* arc = dynamic_cast<const TCycleElement*>(Vertex.Element(1)))
        E.R1 = arc->R;
    if (const auto* arc = dynamic_cast<const TCycleElement*>(Vertex.Element(3)))
        E.R2 = arc->R;
    if (const auto* in = dynamic_cast<const TTransitionFields*>(Vertex.Element(0))) {
        E.A1 = in->A;
        E.L1 = in->L;
        E.e1 = in->e;
    }
    if (const auto* out = dynamic_cast<const TTransitionFields*>(Vertex.Element(4))) {
        E.A2 = out->A;
        E.L2 = out->L;
        E.e2 = out->e;
    }
    if (const auto* egg = dynamic_cast<const TEggElement*>(Vertex.Element(2))) {
        E.A0 = egg->A;
        E.L01 = egg->L1;
        E.L02 = egg->L2;
        E.e0 = egg->e;
    }
    return E;
}

bool ApplyEgg(TRoad& Road, TRoadPI& Vertex, int32_t KorType, const TEgg& E)
{
    const int i = Road.IndexOfPI(&Vertex);
    // One vertex stricter than NewGroup, because the next vertex becomes the auxiliary one and
    // must be an inner vertex too: with five vertices only 1 and 2 pass.
    if (i <= 0 || i >= Road.PICount() - 2)
        return false;
    if (KorType != KorTwoClassic && KorType != KorTwoArcs && KorType != KorEgg)
        return false;
    Vertex.KorType = KorType;
    Vertex.DefaultElements();
    if (TRoadPI* next = Road.iPI(i + 1)) {
        next->KorType = KorAuxiliary;
        next->DefaultElements();
    }
    auto* in = dynamic_cast<TKlothElement*>(Vertex.Element(0));
    auto* arc1 = dynamic_cast<TCycleElement*>(Vertex.Element(1));
    auto* egg = dynamic_cast<TEggElement*>(Vertex.Element(2));
    auto* arc2 = dynamic_cast<TCycleElement*>(Vertex.Element(3));
    auto* out = dynamic_cast<TKlothElement*>(Vertex.Element(4));
    if (!in || !arc1 || !egg || !arc2 || !out)
        return false;
    // R1 goes to the entry clothoid, the first arc and the start of the egg, R2 to the egg's end,
    // the second arc and the exit clothoid, so neighbouring elements meet with equal radii.
    in->R = E.R1;
    in->A = E.A1;
    in->L = E.L1;
    in->e = E.e1;
    arc1->R = E.R1;
    arc1->e1 = E.e1;
    arc1->e2 = E.e01;
    egg->R1 = E.R1;
    egg->R2 = E.R2;
    egg->A = E.A0;
    egg->L1 = E.L01;
    egg->L2 = E.L02;
    egg->e = E.e0;
    arc2->R = E.R2;
    arc2->e1 = E.e02;
    arc2->e2 = E.e2;
    out->R = E.R2;
    out->A = E.A2;
    out->L = E.L2;
    out->e = E.e2;
    return true;
}

namespace {

// The side with the greater radius G (shift eG, clothoid AG, LG) and the one
// with the smaller radius S: the smaller radius at half the largest egg angle
// of G, both clothoids completed again, until the shifts settle.
int SmallerFromGreater(double G, double& S, double& AG, double& LG, double& eG, double& AS, double& LS, double& eS,
                       double d, double gG, double gS, int EditType, double& Usere)
{
    // The radius depends on the shifts and the shifts on the radius, hence the repetition. It ends
    // after 21 passes at the latest, so a result of 21 does not by itself show that the shifts
    // settled.
    int passes = 0;
    for (; passes < 21;) {
        ++passes;
        // Kept before the KlothParams calls overwrite the shifts, for the comparison at the end of
        // the pass.
        const double oldG = eG, oldS = eS;
        const double MaxE = MaxEFromGreaterRadiusofEgg(d, G, gG, gS, eG, eS);
        S = RlessFromRgrdeAngle(G, 0, MaxE / 2, d, gG, gS, eG, eS);
        Usere = MaxE / 2;
        KlothParams(G, AG, LG, eG, EditType);
        KlothParams(S, AS, LS, eS, EditType);
        // Both shifts must move by less than 1e-4 in the same pass.
        if (std::abs(eG - oldG) < 1e-4 && std::abs(eS - oldS) < 1e-4)
            break;
    }
    return passes;
}

// The greater radius whose smaller radius meets S: from twice the common
// radius less S, halving the miss each pass.
int GreaterFromSmaller(double S, double& G, double& AG, double& LG, double& eG, double& AS, double& LS, double& eS,
                       double d, double gG, double gS, double common, int EditType)
{
    // The start value mirrors S about the common radius: common = 300 and S = 200 start at 400.
    double r = 2 * common - S;
    int passes = 0;
    for (; passes < 31;) {
        ++passes;
        const double MaxE = MaxEFromGreaterRadiusofEgg(d, r, gG, gS, eG, eS);
        const double c = RlessFromRgrdeAngle(r, 0, MaxE / 2, d, gG, gS, eG, eS);
        // c is the smaller radius that belongs to r. If it comes out above S, r grows, which is
        // meant to bring c down: c = 210 against S = 200 adds 5.
        r = r + (c - S) / 2;
        KlothParams(c, AS, LS, eS, EditType);
        KlothParams(r, AG, LG, eG, EditType);
        if (std::abs(c - S) < 1e-4)
            break;
    }
    // G is written only here, from the last corrected r. S is passed by value, so the given radius
    // stays exactly as it was although its clothoid was completed with c.
    G = r;
    return passes;
}

}  // namespace

int EggR2FromR1Passes(TEgg& E, double d, double g1, double g2, int EditType)
{
    // The side with the smaller angle has the greater radius: for g1 = 30 and g2 = 50 that is R1,
    // so R2 is found as the smaller one. Equal angles take the other path, with R2 as the greater,
    // and EggR1FromR2Passes treats them the same way.
    if (g1 < g2)
        return SmallerFromGreater(E.R1, E.R2, E.A1, E.L1, E.e1, E.A2, E.L2, E.e2, d, g1, g2, EditType, E.Usere);
    const double common = LoopRadiusFromTwoAngles(d, g1, g2, E.e1, E.e2, E.A1, E.L1, E.A2, E.L2, EditType);
    // Side 2 is the greater one here, so its values and angle come first; swapping only some of
    // these arguments would mix the two sides.
    return GreaterFromSmaller(E.R1, E.R2, E.A2, E.L2, E.e2, E.A1, E.L1, E.e1, d, g2, g1, common, EditType);
}

int EggR1FromR2Passes(TEgg& E, double d, double g1, double g2, int EditType)
{
    if (g1 < g2) {
        const double common = LoopRadiusFromTwoAngles(d, g1, g2, E.e1, E.e2, E.A1, E.L1, E.A2, E.L2, EditType);
        // R2 is the given smaller radius and R1 the one sought, so side 1 fills the greater side's
        // places. Usere is set only on the SmallerFromGreater path.
        return GreaterFromSmaller(E.R2, E.R1, E.A1, E.L1, E.e1, E.A2, E.L2, E.e2, d, g1, g2, common, EditType);
    }
    return SmallerFromGreater(E.R2, E.R1, E.A2, E.L2, E.e2, E.A1, E.L1, E.e1, d, g2, g1, EditType, E.Usere);
}

}  // namespace vialtro
