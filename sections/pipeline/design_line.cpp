#include "sections/pipeline/design_line.h"

#include "sections/curve_join.h"
#include "sections/curve_trim_shape.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/trim_to_curve.h"

namespace vialtro {

namespace {

// The end points of the design line that lie along the outline removed; a
// line left with one point is emptied.
void RemoveOverlap(TCurve& tex, const TCurve& outline)
{
    TrimCurveOverlap(tex, outline);
    if (tex.Count() == 1)
        tex.ClearPoints();
}

void CopyOutline(const TCurve& from, TCurve& to)
{
    to.ClearPoints();
    from.CopyPointsTo(&to);
    to.ReCalcLimits();
}

bool HasFamily(const TDiatomh& dia, int32_t f)
{
    for (const TCurve* c : dia.Curves)
        if (c->fCode == f)
            return true;
    return false;
}

}  // namespace

bool CalcTex(TSectionComputation& c)
{
    TDiatomh& dia = c.Dia;
    TCurve& tex = *dia.Tex();
    TCurve& texPer = *dia.TexPer();
    TCurve& fysPer = *dia.FysPer();
    CopyOutline(fysPer, texPer);

    if (tex.Count() <= 1) {
        tex.ClearPoints();
        CopyOutline(fysPer, *dia.AnabPer());
        CopyOutline(fysPer, *dia.AkatPer());
        return true;
    }

    bool ok = false;
    if (dia.CalcWithEmbado) {
        ok = TrimAndShapeTexSecondStage(tex, texPer, true, true, true);
    } else {
        RemoveOverlap(tex, texPer);
        if (HasFamily(dia, 16) || dia.OdoYfistamenosDel) {
            dia.YfistamenosCalced = c.Stages.CalcYfistamenh ? c.Stages.CalcYfistamenh(c) : false;
            if (dia.YfistamenosCalced)
                RemoveOverlap(tex, texPer);
        }
        if (tex.Count() < 2) {
            tex.ClearPoints();
            dia.XomStateL = dia.XomStateR = 1;
            CopyOutline(fysPer, *dia.AnabPer());
            CopyOutline(fysPer, *dia.AkatPer());
            return true;
        }
        TSecPoint& first = tex.Point(0);
        TSecPoint& last = tex.Point(tex.Count() - 1);
        first.DimSet |= DimFlagBit(dfTexEnd);
        last.DimSet |= DimFlagBit(dfTexEnd);
        first.Side = 1;
        last.Side = 2;
        ok = TrimAndShapeTexFirstStage(tex, texPer, false, true, true);
    }
    if (!ok)
        return false;

    if ((dia.MeTypikh == 0 || dia.MeTypikh == 2) && tex.Count() >= 2) {
        const auto state = [&](const TSecPoint& p) {
            return PointInsideCurveArea(p.X(), p.Y(), fysPer.PList) ? 0 : 1;
        };
        if (dia.XomStateR == -1)
            dia.XomStateR = state(tex.Point(tex.Count() - 2));
        if (dia.XomStateL == -1)
            dia.XomStateL = state(tex.Point(1));
    }
    TCurve& anab = *dia.AnabPer();
    CopyOutline(fysPer, anab);
    if (tex.Count() >= 2)
        JoinAtoBinN(&tex, &anab, &anab, 2);
    CopyOutline(fysPer, *dia.AkatPer());
    return true;
}

}  // namespace vialtro
