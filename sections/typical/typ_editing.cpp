#include "sections/typical/typ_editing.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/typical/section_transfer.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/typical_editing.h"

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

// A point of a module of typ (the axes of levels and slope steps are not).
TTypPoint* ModulePoint(const TTypikh* typ, const TTypPointRec& ref)
{
    TTypPoint* p = typ ? ResolveTypPointRef(ref, typ) : nullptr;
    return p && p->Module() ? p : nullptr;
}

class TTypikhEditing final : public TTypicalEditing {
public:
    bool HasTypPoint(const TDiatomh& section, const TTypPointRec& ref) const override
    {
        return ModulePoint(TypikhOfSection(section), ref) != nullptr;
    }

    TTypPointRec LevelFirstPoint(const TDiatomh& section, int32_t odoId, int32_t lvlId) const override
    {
        TTypPointRec r;
        const TTypikh* typ = TypikhOfSection(section);
        const TTypOdostrosia* odo = typ ? typ->OdostrosiaById(odoId) : nullptr;
        int32_t index = -1;
        const TTypLevel* lvl = odo ? odo->LevelById(lvlId, index) : nullptr;
        const TTypModule* mod = lvl ? lvl->Module(0) : nullptr;
        SetTypPointRef(mod ? mod->Point(0) : nullptr, r);
        return r;
    }

    TTypPointRec AddModulePoint(TDiatomh& section, const TTypPointRec& ref, int32_t position, double x,
                                double y) override
    {
        TTypPointRec r;
        TTypikh* typ = TypikhOfSection(section);
        if (TTypPoint* p = ModulePoint(typ, ref))
            SetTypPointRef(typ->AddModulePoint(*p, position, x, y), r);
        return r;
    }

    bool UpdateModulePoint(TDiatomh& section, const TTypPointRec& ref, double x, double y) override
    {
        TTypikh* typ = TypikhOfSection(section);
        TTypPoint* p = ModulePoint(typ, ref);
        return p && typ->UpdateModulePoint(*p, x, y);
    }

    bool ConvertCurveToModule(TDiatomh& section, TCurve& aCurve, const TSecPoint* BasePnt) override
    {
        TTypikh* typ = TypikhOfSection(section);
        return typ && vialtro::ConvertCurveToModule(*typ, aCurve, BasePnt);
    }
};

}  // namespace

TTypikh* TypikhOfSection(const TDiatomh& section)
{
    const auto* set = dynamic_cast<const TTypikhSet*>(section.Set());
    if (!set || section.TypikhId < 0)
        return nullptr;
    for (int32_t i = 0; i < set->TypikhCount(); ++i)
        if (TTypikh* t = set->TypikhAt(i); t && t->id == section.TypikhId)
            return t;
    return nullptr;
}

bool ConvertCurveToModule(TTypikh& typ, TCurve& aCurve, const TSecPoint* BasePnt)
{
    aCurve.SetSnapTo(0);
    aCurve.Setid2SnapTo(-1);
    TTypLevel* lvl = typ.EditLevel;
    const TTypOdostrosia* odo = lvl ? lvl->Odostr() : nullptr;
    if (!lvl || !odo || aCurve.Count() == 0)
        return false;
    const TTypPoint* ref = BasePnt ? ResolveTypPointRef(BasePnt->TypPointRec, &typ) : nullptr;
    if (!ref)
        ref = lvl->LevelAxis();
    if (!ref)
        return false;
    for (int32_t i = 0; i < aCurve.Count(); ++i)
        if (!std::isfinite(aCurve.GetX(i)) || !std::isfinite(aCurve.GetY(i)))
            return false;

    TTypModule* mod = lvl->NewModule(-1);
    mod->eCode = aCurve.eCode();
    mod->fCode = aCurve.fCode;
    mod->SnapTo = 0;
    mod->Oid2SnapTo = -1;
    mod->Mid2SnapTo = -1;
    mod->Lid2SnapTo = -1;
    mod->SSide = lvl->Side();
    const double c = lvl->Side() == sdLeft ? -1 : 1;
    for (int32_t i = 0; i < aCurve.Count(); ++i) {
        TTypPoint* p = mod->NewPoint(-1);
        p->Kind = 0;
        p->X = aCurve.GetX(i);
        p->Y = aCurve.GetY(i);
        p->Dx = c * (p->X - ref->X);
        p->Dy = ref->Y - p->Y;
        p->DxF = 1;
        p->DyF = 1;
        SetTypPointRef(ref, p->DxPointRec);
        SetTypPointRef(ref, p->DyPointRec);
        p->Update();
        ref = p;
    }
    mod->CurveId = aCurve.id;
    aCurve.Ref.Norm = {odo->id, lvl->id, mod->id};
    return true;
}

void RegisterTypicalEditing() { SetTypicalEditing(std::make_unique<TTypikhEditing>()); }

}  // namespace vialtro
