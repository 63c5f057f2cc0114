// TRoadPI: the clothoid-arc-clothoid group of a vertex set from a radius and
// one value of each transition; the egg curve over two vertices and the
// basket curve set from their radii.
#include "geometry/basket_curve.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

namespace {

// Goes by the layout of the group and not by KorType: the answer is null unless there are exactly
// three elements and the middle one is a general arc. Callers test it before they write anything.
TGeneralCycleElement* ArcOf(const TRoadPI& pi)
{
    return pi.ElementCount() == 3 ? dynamic_cast<TGeneralCycleElement*>(pi.Element(1)) : nullptr;
}

TKlothElement* TransitionOf(const TRoadPI& pi, bool entry)
{
    return pi.ElementCount() == 3 ? dynamic_cast<TKlothElement*>(pi.Element(entry ? 0 : 2)) : nullptr;
}

// Cuts toward zero and does not round: 123.456 gives 123.45.
double Trunc2(double v) { return std::trunc(v * 100) / 100; }

}  // namespace

void TRoadPI::SetPlainArc(double R)
{
    TGeneralCycleElement* arc = ArcOf(*this);
    if (!arc)
        return;
    arc->R = R;
    for (bool entry : {true, false})
        if (TKlothElement* t = TransitionOf(*this, entry)) {
            // The transitions keep the arc's radius although they have no length, so the three
            // elements still agree on R.
            t->L = t->e = t->A = 0;
            t->R = R;
        }
}

bool TRoadPI::SetTransitionFrom(double Value, int Given, bool Entry)
{
    TGeneralCycleElement* arc = ArcOf(*this);
    TKlothElement* t = TransitionOf(*this, Entry);
    if (!arc || !t || !std::isfinite(Value) || Value < 0 || Given < 0 || Given > 2)
        return false;
    const double R = arc->R;
    double A = 0, L = 0, p = 0;
    if (Given == 0) {
        A = Value;
    } else {
        (Given == 1 ? L : p) = Value;
        // Completes the other two values from the length or the shift on the arc's radius, which
        // is how A becomes known.
        if (!KlothParams(R, A, L, p, Given))
            return false;
    }
    // Length and shift are solved again from the cut parameter, so that the three stored values
    // agree. The length asked for can therefore come back slightly shorter: R = 100 and L = 50
    // give A = 70.7106, cut to 70.71, and then L = 49.999.
    A = Trunc2(A);
    if (!KlothParams(R, A, L, p, 0))
        return false;
    t->R = R;
    t->A = A;
    t->L = L;
    t->e = p;
    return true;
}

bool TRoadPI::SetEggTransition(double R1, double R2, double A)
{
    for (double v : {R1, R2, A})
        if (!std::isfinite(v) || v <= 0)
            return false;
    // Both radii are solved before KorType or an element is touched, so a refusal here leaves the
    // vertex as it was. With A = 50, R1 = 100 and R2 = 50 the lengths are 25 and 50.
    double L1 = 0, e1 = 0, L2 = 0, e2 = 0, a = A;
    if (!KlothParams(R1, a, L1, e1, 0))
        return false;
    // KlothParams takes its values by reference, so the second solution starts again from the
    // parameter asked for.
    a = A;
    if (!KlothParams(R2, a, L2, e2, 0))
        return false;
    // Must come before the test and ZeroedElements, which both go by the kind now set.
    KorType = KorEgg;
    if (!ElementsFitKorType())
        ZeroedElements();
    auto* in = dynamic_cast<TKlothElement*>(Element(0));
    auto* arc1 = dynamic_cast<TGeneralCycleElement*>(Element(1));
    auto* egg = dynamic_cast<TEggElement*>(Element(2));
    auto* arc2 = dynamic_cast<TGeneralCycleElement*>(Element(3));
    auto* out = dynamic_cast<TKlothElement*>(Element(4));
    if (!in || !arc1 || !egg || !arc2 || !out)
        return false;
    in->A = in->L = in->e = 0;
    in->R = R1;
    arc1->R = R1;
    egg->A = A;
    egg->R1 = R1;
    egg->R2 = R2;
    egg->L1 = L1;
    egg->L2 = L2;
    egg->e = std::abs(e2 - e1);
    arc2->R = R2;
    out->A = out->L = out->e = 0;
    out->R = R2;
    return true;
}

bool SetBasketCurve(TRoadPI& PI, double R1, double R2, double R3, double Angle1, double Angle3, double Given,
                    bool GivenIsFirst)
{
    for (double v : {R1, R2, R3, Angle1, Angle3, Given})
        if (!std::isfinite(v))
            return false;
    const TRoad* road = PI.Road();
    const int i = PI.Index();
    // Also refuses a vertex that its road does not list, whose index is -1. In a road of five
    // vertices the indexes 1 to 3 pass.
    if (!road || i <= 0 || i >= road->PICount() - 1)
        return false;
    TKorAngles angles;
    road->GetKorAngles(i, angles.Alpha, angles.Delta, angles.Beta, angles.Lamda);
    const TRealPoint vertex{PI.X, PI.Y};
    double a1 = Angle1, a3 = Angle3, s1 = 0, s3 = 0, T1 = 0, T3 = 0;
    if (!CalcKanistrCurve(R1, R2, R3, vertex, angles, a1, a3, s1, s3, T1, T3, 0))
        return false;
    (GivenIsFirst ? s1 : s3) = Given;
    if (!CalcKanistrCurve(R1, R2, R3, vertex, angles, a1, a3, s1, s3, T1, T3, 1))
        return false;
    PI.KorType = KorKanistr;
    if (!PI.ElementsFitKorType())
        PI.ZeroedElements();
    auto* first = dynamic_cast<TCycleSideElement*>(PI.Element(0));
    auto* middle = dynamic_cast<TCycleElement*>(PI.Element(1));
    auto* last = dynamic_cast<TCycleSideElement*>(PI.Element(2));
    if (!first || !middle || !last)
        return false;
    first->R = R1;
    first->f = a1;
    first->e = s1;
    first->KA = T1;
    middle->R = R2;
    middle->e1 = s1;
    middle->e2 = s3;
    // The middle arc takes what the side arcs leave of the deflection: Beta = 120 with side angles
    // of 10 and 15 leaves 60 - 25 = 35 degrees.
    middle->f = 180 - angles.Beta - a1 - a3;
    last->R = R3;
    last->f = a3;
    last->e = s3;
    last->KA = T3;
    return true;
}

}  // namespace vialtro
