// The transition value of a ramp's curve that the user edits, read and
// written through the project's preferences.
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cubic_element.h"
#include "geometry/kloth_element.h"
#include "geometry/transition_curve.h"
#include "road/horiz.h"

#include <cmath>

namespace vialtro {

namespace {

// Both transition classes give access to A, L and e through one shared base; an element of another
// kind gives null.
TTransitionFields* TransitionOf(TKorElement& e)
{
    if (auto* k = dynamic_cast<TKlothElement*>(&e))
        return k;
    if (auto* c = dynamic_cast<TCubicElement*>(&e))
        return c;
    return nullptr;
}

// One pointer serves reading and writing; an unknown edit type gives null, which reads as 0 and
// makes the writers refuse.
double* EditedValue(TTransitionFields& t, int editType)
{
    switch (editType) {
    case 0:
        return &t.A;
    case 1:
        return &t.L;
    case 2:
        return &t.e;
    default:
        return nullptr;
    }
}

}  // namespace

double THoriz::GetFromKloth(const TKorElement& Kloth) const
{
    const TProject* project = Project();
    const int editType = project && project->Prefs ? project->Prefs->KlothEditType : 0;
    // The cast serves the shared lookup; this method writes nothing through it.
    TTransitionFields* t = TransitionOf(const_cast<TKorElement&>(Kloth));
    const double* v = t ? EditedValue(*t, editType) : nullptr;
    return v ? *v : 0.0;
}

bool THoriz::PutToKloth(TKorElement& Kloth, double aVal) const
{
    const TProject* project = Project();
    const int editType = project && project->Prefs ? project->Prefs->KlothEditType : 0;
    TTransitionFields* t = TransitionOf(Kloth);
    if (!t || !EditedValue(*t, editType) || !std::isfinite(aVal))
        return false;
    // The change is tried on a copy, so a value that KlothParams rejects leaves the element as it
    // was. The other two values follow from R and the edited one: R = 100 and L = 36 give A = 60,
    // as A * A = R * L.
    TTransitionFields c = *t;
    *EditedValue(c, editType) = aVal;
    if (!KlothParams(c.R, c.A, c.L, c.e, editType))
        return false;
    t->A = c.A;
    t->L = c.L;
    t->e = c.e;
    return true;
}

bool THoriz::PutToCubic(TKorElement& Cubic, double aVal) const
{
    const TProject* project = Project();
    const TPrefs* prefs = project ? project->Prefs.get() : nullptr;
    const int editType = prefs ? prefs->KlothEditType : 0;
    const int type = prefs ? prefs->DefaultParabolaType : 0;
    TTransitionFields* t = TransitionOf(Cubic);
    if (!t || !EditedValue(*t, editType) || !std::isfinite(aVal))
        return false;
    TTransitionFields c = *t;
    // The conversion below applies to a length; A and e are used as typed. A converted length may
    // come out non-finite, hence the second test.
    double v = aVal;
    // A typed length becomes the projection the transition is stored by.
    if (editType == 1 && prefs && !prefs->ParabProjection)
        v = TransitionXAtLengthR(aVal, c.R, type, prefs->ParabLengthAccurate);
    if (!std::isfinite(v))
        return false;
    *EditedValue(c, editType) = v;
    if (!TransitionParams(c.R, c.A, c.L, c.e, editType, type))
        return false;
    t->A = c.A;
    t->L = c.L;
    t->e = c.e;
    return true;
}

}  // namespace vialtro
