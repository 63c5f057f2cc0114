// TRoadPI: the clothoid-arc-clothoid group of a vertex set from a radius and
// one value of each transition.
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

namespace {

TGeneralCycleElement* ArcOf(const TRoadPI& pi)
{
    return pi.ElementCount() == 3 ? dynamic_cast<TGeneralCycleElement*>(pi.Element(1)) : nullptr;
}

TKlothElement* TransitionOf(const TRoadPI& pi, bool entry)
{
    return pi.ElementCount() == 3 ? dynamic_cast<TKlothElement*>(pi.Element(entry ? 0 : 2)) : nullptr;
}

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
        if (!KlothParams(R, A, L, p, Given))
            return false;
    }
    A = Trunc2(A);
    if (!KlothParams(R, A, L, p, 0))
        return false;
    t->R = R;
    t->A = A;
    t->L = L;
    t->e = p;
    return true;
}

}  // namespace vialtro
