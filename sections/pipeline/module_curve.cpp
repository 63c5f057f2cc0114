/*
 * Carries geometry between section curves and the modules of a typical section, in both
 * directions. Placing a module resolves its typical points in order at the section's station and
 * links each curve point back to its typical point. Making a module from a curve turns coordinates
 * into a chain of relative offsets and stores the ids by which the module and its curve can later
 * be shifted together.
 */
#include "sections/pipeline/module_curve.h"

#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/typical/typ_typikh.h"

#include <cmath>

namespace vialtro {

namespace {

bool IsDrawingSelection(const TTypikh& typ, const TTypOdostrosia* odo)
{
    for (const auto& e : typ.EpilSxedia)
        if (odo && e.get() == odo)
            return true;
    return false;
}

// P fixed by its offsets from ref, seen from side sign c.
void ReferTo(TTypPoint& P, const TTypPoint& ref, double c)
{
    // P's X and Y must be set first. On the left c is -1, so X -5 seen from -3 gives Dx 2,
    // positive outwards; Y 9.9 seen from 10 gives Dy 0.1, positive downwards.
    P.Kind = 0;
    P.Dx = c * (P.X - ref.X);
    P.Dy = ref.Y - P.Y;
    P.DxF = 1;
    P.DyF = 1;
    SetTypPointRef(&ref, P.DxPointRec);
    SetTypPointRef(&ref, P.DyPointRec);
}

const TTypPoint* BaseTypPoint(TTypikh& typ, const TSecPoint* BasePnt)
{
    return BasePnt ? ResolveTypPointRef(BasePnt->TypPointRec, &typ) : nullptr;
}

}  // namespace

void ConvertCurveToModule(TTypikh& typ, TCurve& aCurve, const TSecPoint* BasePnt)
{
    aCurve.SetSnapTo(0);
    aCurve.Setid2SnapTo(-1);
    TTypLevel* lvl = typ.EditLevel;
    if (!lvl)
        return;
    TTypModule* m = lvl->NewModule(-1);
    m->eCode = aCurve.eCode();
    m->fCode = aCurve.fCode;
    m->SnapTo = 0;
    m->Oid2SnapTo = -1;
    m->Mid2SnapTo = -1;
    m->Lid2SnapTo = -1;
    m->SSide = lvl->Side();
    const double c = lvl->Side() == 1 ? -1 : 1;
    const TTypPoint* ref = BaseTypPoint(typ, BasePnt);
    if (!ref)
        ref = lvl->LevelAxis();
    for (int32_t i = 0; i < aCurve.Count(); ++i) {
        TTypPoint* p = m->NewPoint(-1);
        p->X = aCurve.Point(i).X();
        p->Y = aCurve.Point(i).Y();
        if (ref)
            ReferTo(*p, *ref, c);
        // The next point is measured from this one: right-hand points at X 3, 5 and 9 after a
        // reference at 0 store Dx 3, 2 and 4.
        ref = p;
    }
    m->CurveId = aCurve.id;
    const TTypOdostrosia* odo = lvl->Odostr();
    aCurve.Ref.Norm = {odo ? odo->id : -1, lvl->id, m->id};
}

void RegenModuleFromCurve(TTypikh& typ, TCurve& aCurve, double xOfs, double yOfs, const TSecPoint* BasePnt)
{
    const TRefRec& r = aCurve.Ref.Norm;
    TTypOdostrosia* odo = typ.OdostrosiaById(r.OdoId);
    int32_t at = 0;
    TTypLevel* lvl = odo ? odo->LevelById(r.LvlId, at) : nullptr;
    TTypModule* m = lvl ? lvl->ModuleById(r.ModId, at) : nullptr;
    if (!m)
        return;
    // The new offsets come from the point's stored X and Y, so they are taken before the shift is
    // applied.
    if (const TTypPoint* ref = BaseTypPoint(typ, BasePnt); ref && m->Point(0))
        ReferTo(*m->Point(0), *ref, lvl->Side() == 1 ? -1 : 1);
    m->Move(xOfs, yOfs);
    aCurve.Translate(xOfs, yOfs, 0);
}

std::string ConvertModuleToCurve(TDiatomh& section, TTypikh& typ, TTypModule* aMod, TCurve* aCurve)
{
    if (!aMod || !aCurve)
        return TranslateText("Σφάλμα στη δημιουργία γραμμής (D1545).");
    const int32_t side = aMod->Side();
    TTypOdostrosia* odo = aMod->Odostr();
    const TBarrierRec& barrier = section.Mso[side == 2 ? 1 : 0];
    const TTypPoint* extra = odo ? odo->MSOExtraDxPoint() : nullptr;
    // The extra length needs an active barrier on the module's own side and a widened point that
    // belongs to this very module; other modules of the carriageway are placed unchanged.
    const bool extraApplies = barrier.Active && odo && odo->MSOExtraDx > 0 && extra && extra->Module() == aMod;

    aCurve->SeteCode(aMod->eCode);
    aCurve->fCode = aMod->fCode;
    aCurve->SetSide(side);
    aCurve->EpendAuto = false;
    aCurve->EpendKind = 1;
    aCurve->SetSnapTo(aMod->SnapTo);

    for (int32_t i = 0; i < aMod->Points.Count(); ++i) {
        TTypPoint& tp = *aMod->Point(i);
        double x = 0, y = 0;
        if (std::string err = typ.FindXYfromTypPoint(x, y, tp); !err.empty()) {
            if (IsDrawingSelection(typ, odo))
                return err + " " + TranslateTextFmt("Επιλ.Σχέδιο: %s Σημ.:", {aMod->Name()});
            return err + " " +
                   TranslateTextFmt("Οδ.: %s Γρ.:%s Σημ.:%s",
                                    {odo ? odo->Name : std::string(), aMod->Name(), std::to_string(i + 1)});
        }
        // The point is pushed on along the line from the previous one. From (0, 0) to (3, 4) the
        // length is 5, so with d = 1 it lands on (3.6, 4.8). A first point has no direction, and a
        // zero length would divide by zero; both keep their place.
        if (extraApplies && &tp == extra && aCurve->Count() > 0) {
            const TSecPoint& last = aCurve->Point(aCurve->Count() - 1);
            const double dx = x - last.X(), dy = y - last.Y();
            const double len = std::hypot(dx, dy);
            if (len > 0 && std::isfinite(len)) {
                const double d = odo->MSOExtraDx * section.DxFactor;
                x += dx / len * d;
                y += dy / len * d;
                tp.X = x;
                tp.Y = y;
            }
        }
        TSecPoint* p = aCurve->NewPoint(-1, spPoint, x, y, 0);
        // MirrorModule and BaseTypPoint find their way back to the typical section through this
        // link.
        SetTypPointRef(&tp, p->TypPointRec);
        p->DimSet = tp.DimSet;
        p->IsWhat = tp.IsWhat;
        p->IsWhatSide = side;
    }
    return {};
}

}  // namespace vialtro
