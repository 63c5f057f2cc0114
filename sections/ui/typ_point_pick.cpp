/*
 * Links a stored typical point reference with the point selected in the section view, in both
 * directions. ShowTypPointInView goes from the reference to a line and point of the set's
 * TypDiatomh, and PickTypPoint from the view's current item back to a reference. Both resolve
 * references against the typical section that TypDiatomh names by its TypikhId.
 */
#include "sections/ui/typ_point_pick.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_grid.h"
#include "sections/view/grx_dia.h"

namespace vialtro {

namespace {

TTypikh* EditedTypikh(const TSecProjectModel* Sec)
{
    const TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    return d ? Sec->TypikhById(d->TypikhId) : nullptr;
}

// Points are counted from 0 in the code and from 1 in the label, so At = 0 reads "Σημείο 1".
std::string PointText(int32_t At, const TCurve& Line)
{
    return TranslateTextFmt("Σημείο %d της#13\"%s\"", {At + 1, Line.GetNameId()});
}

}  // namespace

std::string ShowTypPointInView(TSecProjectModel* Sec, TGrxDia* Grx, TTypPointRec& Pnt, int32_t Side)
{
    TTypPoint* p = ResolveTypPointRef(Pnt, EditedTypikh(Sec));
    TTypModule* module = p ? p->Module() : nullptr;
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    TCurve* line = module && d ? d->CurveById(module->CurveId) : nullptr;
    // A missing set, working section, module or line all end here, because each lookup above
    // passes a null on.
    if (!line) {
        Pnt = TTypPointRec{};
        return TranslateText("Μη ορισμένο σημείο.");
    }
    int32_t at = -1;
    // Stops at the first match, so if several points carry the same reference the lowest index is
    // shown.
    for (int32_t i = 0; i < line->Count() && at < 0; ++i)
        if (line->Point(i).TypPointRec == Pnt)
            at = i;
    std::string text;
    if (at >= 0) {
        text = PointText(at, *line);
    } else {
        text = TranslateTextFmt("Εξωτερικό άκρο της#13\"%s\"", {line->GetNameId()});
        // No point of the line carries the reference, so an end is selected instead: on a line of
        // five points, index 0 for sdLeft and 4 otherwise.
        at = Side == sdLeft ? 0 : line->Count() - 1;
    }
    // Without a view the label is still returned and only the selection is skipped.
    if (Grx) {
        Grx->ClearSelected();
        line->SelectItem();
        Grx->SetCurrentItem(line);
        Grx->CurrentData.Count = line->Count();
        Grx->CurrentData.Item = at;
        Grx->ChangeWorld();
    }
    return text;
}

TTypPick PickTypPoint(TSecProjectModel* Sec, TGrxDia* Grx, int32_t Side, bool RefuseBarrier, TTypPointRec& Pnt,
                      std::string& Text)
{
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    TCurve* line = Grx ? SectionLineOf(d, Grx->CurrentItem()) : nullptr;
    const int32_t at = Grx ? Grx->CurrentData.Item : -1;
    if (!line || at < 0 || at >= line->Count())
        return TTypPick::None;
    const TSecPoint& point = line->Point(at);
    // Tested before the side, so an unresolved point on the wrong side gives NoTypicalPoint and
    // clears Pnt, not WrongSide.
    if (!ResolveTypPointRef(point.TypPointRec, EditedTypikh(Sec))) {
        Pnt = TTypPointRec{};
        Text = TranslateText("Μη ορισμένο σημείο.");
        return TTypPick::NoTypicalPoint;
    }
    if (point.Side != Side)
        return TTypPick::WrongSide;
    if (RefuseBarrier && point.fCode == 14)
        return TTypPick::BarrierPoint;
    Pnt = point.TypPointRec;
    Text = PointText(at, *line);
    return TTypPick::Taken;
}

}  // namespace vialtro
