/*
 * Turns the modules of one typical drawing level into section curves, in two passes over that
 * level. The first moves the level's axis point to the branch's axis, converts each module, stores
 * the new curve's id in the module and makes a second curve with the same points. The second reads
 * those ids back to resolve snapping, so it needs the first to be complete and the carriageway's
 * modules to hold their curve ids already.
 */
#include "sections/pipeline/selected_drawings.h"

#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/pipeline/module_curve.h"
#include "sections/typical/typ_typikh.h"

namespace vialtro {

std::string AddEpilSxedia(TDiatomh& dia, TTypikh& typ, int32_t aKlados)
{
    if ((dia.DyoKladoi && !dia.EpilSxediaApplyDouble) || (!dia.DyoKladoi && !dia.EpilSxediaApplySingle))
        return {};
    // A branch outside 1 to 3 gives no drawing, and so the message below, rather than an index out
    // of range.
    TTypOdostrosia* odo = aKlados >= 1 && aKlados <= 3 ? typ.EpilSxedia[static_cast<size_t>(aKlados - 1)].get() : nullptr;
    TTypLevel* lvl = odo ? odo->Level(0) : nullptr;
    if (!lvl)
        return TranslateText("Δεν βρέθηκαν Επιλεγμένα Σχέδια.");
    if (TTypPoint* axis = lvl->LevelAxis()) {
        axis->X = dia.Axes[static_cast<size_t>(aKlados - 1)].X;
        axis->Y = dia.Axes[static_cast<size_t>(aKlados - 1)].Y;
    }
    for (int32_t k = 0; k < lvl->Modules.Count(); ++k) {
        TTypModule& m = *lvl->Module(k);
        TCurve* c = dia.NewCurveByEKS(m.eCode, aKlados, m.Side());
        const std::string err = ConvertModuleToCurve(dia, typ, &m, c);
        c->MakeClockWise();
        m.CurveId = c->id;
        m.CurveTmp = c;
        c->AutoRemove = true;
        c->UsedState = 0;
        c->ReCalcLimits();
        c->Ref.Norm = {odo->id, lvl->id, m.id};
        if (!err.empty())
            return err;
        TCurve* copy = dia.NewModByEKS(c->eCode(), c->Klados, c->Side());
        c->CopyPropertiesTo(copy);
        c->CopyPointsTo(copy);
    }
    // Snapping: to the curve of the first module of the level at the same
    // place in the section's carriageway of the branch.
    const int32_t secOdoId = aKlados == 2 ? dia.OdoResid : dia.OdoLid;
    for (int32_t k = 0; k < lvl->Modules.Count(); ++k) {
        TTypModule& m = *lvl->Module(k);
        TCurve* c = m.SnapTo == 1 ? dia.CurveById(m.CurveId) : nullptr;
        if (!c)
            continue;
        c->SetSnapTo(1);
        TTypOdostrosia* snapOdo = typ.OdostrosiaById(m.Oid2SnapTo);
        if (!snapOdo)
            continue;
        // Only the level's position carries over: a module snapped to the level at index 2 of its
        // own carriageway gets the curve of the first module at index 2 of the section's.
        int32_t at = -1;
        if (!snapOdo->LevelById(m.Lid2SnapTo, at) || at < 0)
            continue;
        TTypOdostrosia* secOdo = typ.OdostrosiaById(secOdoId);
        TTypLevel* target = secOdo ? secOdo->Level(at) : nullptr;
        TTypModule* first = target ? target->Module(0) : nullptr;
        if (first && dia.CurveById(first->CurveId))
            c->Setid2SnapTo(first->CurveId);
    }
    return {};
}

}  // namespace vialtro
