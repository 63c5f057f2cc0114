/*
 * Copies a module to the matching level of another carriageway, starting from a section point
 * whose typical link leads up through module and level to the carriageway. The target is settled
 * completely before anything is changed, so a failed lookup leaves the typical section as it was.
 * An overwritten module keeps its point objects as far as they are needed, and references to the
 * surplus ones are cleared throughout the typical section before those are deleted.
 */
#include "sections/pipeline/module_mirror.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"

#include <vector>

namespace vialtro {

namespace {

// The generic level is held apart from Levels, so a walk over Levels alone would miss the points
// in it.
template <class F>
void ForEachLevel(const TTypOdostrosia& o, F&& f)
{
    for (int32_t l = 0; l < o.Levels.Count(); ++l)
        if (auto* lvl = dynamic_cast<TTypLevel*>(o.Levels[l]))
            f(*lvl);
    if (o.GenericLevel)
        f(*o.GenericLevel);
}

// Every point of the typical section's carriageways.
template <class F>
void ForEachTypPoint(const TTypikh& typ, F&& f)
{
    for (int32_t k = 0; k < typ.Odostrosies.Count(); ++k) {
        auto* o = dynamic_cast<TTypOdostrosia*>(typ.Odostrosies[k]);
        if (o == nullptr)
            continue;
        ForEachLevel(*o, [&](TTypLevel& lvl) {
            for (int32_t m = 0; m < lvl.Modules.Count(); ++m)
                if (auto* mod = dynamic_cast<TTypModule*>(lvl.Modules[m]))
                    for (int32_t p = 0; p < mod->Points.Count(); ++p)
                        if (auto* pnt = dynamic_cast<TTypPoint*>(mod->Points[p]))
                            f(*pnt);
        });
    }
}

// Every reference to gone dropped: the offset, height, slope and length
// references with their flags; a segment reference turns to the point
// itself.
void DropReferencesTo(const TTypikh& typ, const TTypPoint& gone)
{
    ForEachTypPoint(typ, [&](TTypPoint& p) {
        if (&p == &gone)
            return;
        if (RecRefersToPoint(p.DxPointRec, gone)) {
            p.DxPointRec = TTypPointRec{};
            p.DxF = 0;
        }
        if (RecRefersToPoint(p.DyPointRec, gone)) {
            p.DyPointRec = TTypPointRec{};
            p.DyF = 0;
        }
        if (RecRefersToPoint(p.KlishPointRec, gone)) {
            p.KlishPointRec = TTypPointRec{};
            p.KlishF = 0;
        }
        if (RecRefersToPoint(p.Klish2PointRec, gone))
            p.Klish2PointRec = TTypPointRec{};
        if (RecRefersToPoint(p.MhkosPointRec, gone)) {
            p.MhkosPointRec = TTypPointRec{};
            p.MhkosF = 0;
        }
        // Unlike the references above, this one is not left empty: p becomes its own segment
        // point.
        if (RecRefersToPoint(p.SegPointRec, gone))
            SetTypPointRef(&p, p.SegPointRec);
    });
}

// The answer depends on the source's side as well as on DstKlados: a left source gives OdoRid for
// both 3 and 1, and OdoLesid for 2; a right source gives OdoLid for 3 and 2, and OdoResid for 1. A
// negative id means that the section has no such carriageway.
TTypOdostrosia* Destination(const TDiatomh& section, const TTypikh& typ, const TTypOdostrosia& O, int32_t DstKlados)
{
    const bool left = O.Side == 1;
    const bool right = O.Side == 2;
    int32_t id = -1;
    switch (DstKlados) {
    case 3: id = left ? section.OdoRid : section.OdoLid; break;
    case 1: id = left ? section.OdoRid : section.OdoResid; break;
    case 2: id = right ? section.OdoLid : section.OdoLesid; break;
    default: return nullptr;
    }
    return id >= 0 ? typ.OdostrosiaById(id) : nullptr;
}

}  // namespace

void MirrorModule(TDiatomh& section, TTypikh& typ, TCurve& tc, int32_t PntIndex, int32_t DstModIdx,
                  int32_t DstKlados)
{
    if (PntIndex < 0 || PntIndex >= tc.Count())
        return;
    TTypPoint* pnt = ResolveTypPointRef(tc.Point(PntIndex).TypPointRec, &typ);
    TTypModule* M = pnt != nullptr ? pnt->Module() : nullptr;
    TTypLevel* L = M != nullptr ? M->OwnerLevel() : nullptr;
    TTypOdostrosia* O = L != nullptr ? L->Odostr() : nullptr;
    if (O == nullptr)
        return;
    TTypOdostrosia* dest = Destination(section, typ, *O, DstKlados);
    if (dest == nullptr || dest == O)
        return;
    TTypLevel* dl = nullptr;
    // The generic level has no index in Levels, so it is paired with its counterpart directly;
    // other levels are paired by position, index 2 with index 2.
    if (L == O->GenericLevel.get())
        dl = dest->GenericLevel.get();
    else
        dl = dest->Level(O->Levels.IndexOf(L));
    if (dl == nullptr)
        return;
    const int32_t i = L->Modules.IndexOf(M);

    TTypModule* dm = nullptr;
    if (DstModIdx == -1) {
        dm = dl->NewModule(i);
        if (dm == nullptr)
            return;
        for (int32_t k = 0; k < M->Points.Count(); ++k)
            if (TTypPoint* t = dm->NewPoint(-1))
                O->MirrorPoint(*M->Point(k), *t);
    } else {
        dm = dl->Module(DstModIdx);
        if (dm == nullptr || dm == M)
            return;
        for (int32_t k = 0; k < M->Points.Count(); ++k) {
            // Points already there are overwritten in place, so references to them from elsewhere
            // still hold. With 6 source points and 4 here, the first 4 are reused and 2 are
            // appended.
            TTypPoint* t = dm->Point(k);
            if (t == nullptr)
                t = dm->NewPoint(-1);
            if (t != nullptr)
                O->MirrorPoint(*M->Point(k), *t);
        }
        // Surplus points go from the end: with 4 source points and 6 here, index 5 is removed,
        // then 4. The references must be dropped while the point still exists, or other points
        // would go on referring to a deleted one.
        while (dm->Points.Count() > M->Points.Count()) {
            TTypPoint* extra = dm->Point(dm->Points.Count() - 1);
            DropReferencesTo(typ, *extra);
            dm->Points.Remove(extra);
        }
    }
    dm->eCode = M->eCode;
    dm->fCode = M->fCode;
    dm->SnapTo = M->SnapTo;
    dm->Mid2SnapTo = M->Mid2SnapTo;
    dm->Lid2SnapTo = M->Lid2SnapTo;
    dm->ModuleIsChecked = false;
    // An overwritten module may still hold the id of a curve built from its former points; -1
    // breaks that link.
    dm->CurveId = -1;
}

}  // namespace vialtro
