/*
 * Trims the design line to the ground or to the outline built so far, shapes it and derives the
 * outlines that later closings start from. A plain section does this in one pass from the ground
 * outline. A composite section goes through its sub-sections in order, sets CurRoad for each and
 * lets the per-road routine find its line by that value. CalcOk carries the result between roads:
 * it must be true on entry for any road to be computed, and the first failure ends the loop.
 */
#include "sections/pipeline/design_line.h"

#include "sections/curve_join.h"
#include "sections/curve_shaping.h"
#include "sections/curve_trim_shape.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/sek_closing.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/sec_splitters.h"
#include "sections/section_index.h"
#include "sections/tomes.h"
#include "sections/trim_to_curve.h"

#include <memory>
#include <vector>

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
    // The target is emptied before the copy, so source and target must be different curves.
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
    // TexPer starts again from the ground on every run, so shaping from an earlier run doesn't
    // pile up.
    CopyOutline(fysPer, texPer);

    // Without a design line the outlines all equal the ground, and that counts as success.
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
            // An empty stage entry counts here as not computed. Either way the computation goes
            // on; only the second trimming depends on the result.
            dia.YfistamenosCalced = c.Stages.CalcYfistamenh ? c.Stages.CalcYfistamenh(c) : false;
            if (dia.YfistamenosCalced)
                RemoveOverlap(tex, texPer);
        }
        // The whole line lay along the outline and nothing is left to shape. Both sides get state
        // 1 and the stage still succeeds.
        if (tex.Count() < 2) {
            tex.ClearPoints();
            dia.XomStateL = dia.XomStateR = 1;
            CopyOutline(fysPer, *dia.AnabPer());
            CopyOutline(fysPer, *dia.AkatPer());
            return true;
        }
        // The ends are taken only now, because the trimming above may have removed the original
        // ones.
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

    // Only a state still at -1 is set, so a value decided earlier stays. The points next to the
    // ends are tested, not the ends themselves: with five points, index 3 gives the right side and
    // index 1 the left, 0 when inside the ground outline and 1 when outside.
    if ((dia.MeTypikh == 0 || dia.MeTypikh == 2) && tex.Count() >= 2) {
        const auto state = [&](const TSecPoint& p) {
            return PointInsideCurveArea(p.X(), p.Y(), fysPer.PList) ? 0 : 1;
        };
        if (dia.XomStateR == -1)
            dia.XomStateR = state(tex.Point(tex.Count() - 2));
        if (dia.XomStateL == -1)
            dia.XomStateL = state(tex.Point(1));
    }
    // AnabPer is the ground with the design line joined in, while AkatPer stays the plain ground.
    TCurve& anab = *dia.AnabPer();
    CopyOutline(fysPer, anab);
    if (tex.Count() >= 2)
        JoinAtoBinN(&tex, &anab, &anab, 2);
    CopyOutline(fysPer, *dia.AkatPer());
    return true;
}

namespace {

TCurve* RoadDesignLine(const TDiatomh& dia)
{
    // Depends on CurRoad being set by the caller; the first match wins, and a road without a line
    // gives nullptr.
    for (TCurve* k : dia.Curves)
        if (k->fCode == 1 && k->Road == dia.CurRoad)
            return k;
    return nullptr;
}

// The ground splitters: the locked ones take their neighbour roads again,
// the others go.
void KeepLockedGroundSplitters(TDiatomh& dia)
{
    for (int32_t i = dia.FysSplitter.Count() - 1; i >= 0; --i) {
        TSplitterItem* s = dia.FysSplitter[i];
        if (s->Locked)
            s->SetRoadIdsByX();
        else
            dia.FysSplitter.Delete(i);
    }
}

// The lines of family f of the current road not yet used, in id order,
// closed against the road's design line; false at the first failure.
template <bool (*Close)(TCurve*, TCurve*, bool, bool)>
bool CloseRoadFamily(TDiatomh& dia, int32_t f, TCurve* tex)
{
    if (dia.CurveByFKSCount(f, 0, 0) == 0)
        return true;
    dia.SortFKSBy(CompareCurvesById, f, 0, 0);
    // The lines are gathered before the first one is closed, so closing may change the section's
    // curves without upsetting the loop. The sort has to come first, since the order is taken from
    // dia.Curves.
    std::vector<TCurve*> lines;
    for (TCurve* k : dia.Curves)
        if (k->fCode == f && k->Road == dia.CurRoad && k->UsedState == 0)
            lines.push_back(k);
    for (TCurve* k : lines)
        if (!Close(k, tex, dia.CalcWithEmbado, true))
            return false;
    return true;
}

}  // namespace

bool CalcTexComposite(TSectionComputation& c)
{
    TDiatomh& dia = c.Dia;
    TCurve* texp = RoadDesignLine(dia);
    // A road with no line, or with a single point, has nothing to trim and doesn't fail the
    // section.
    if (!texp || texp->Count() <= 1)
        return true;
    TCurve& tex = *texp;
    TCurve& texPer = *dia.TexPer();
    c.CompFixToixiaInTexPer(texPer, dia.CurRoad);
    // The first trimming and shaping work on a copy, so TexPer itself is kept for the second
    // stage.
    std::unique_ptr<TCurve> scratch = dia.NewCurveByEKSNoAdd(-2, 3, 3);
    texPer.CopyPointsTo(scratch.get());
    scratch->ReCalcLimits();

    TrimCurveOverlap(tex, *scratch);
    // Unlike the plain section, a line trimmed down to fewer than two points is a failure here.
    bool ok = tex.Count() >= 2 && TrimAndShapeTexComposite(tex, *scratch, false, true, false);
    if (ok) {
        bool cut = false;
        std::vector<TCurve*> walls;
        for (TCurve* k : dia.Curves)
            if (k->fCode == 12 && k->UsedState == 0 && k->SnapTo() == 2)
                walls.push_back(k);
        for (TCurve* wall : walls) {
            TTomes t;
            tex.FindTomes(*wall, t);
            // The cut is tried last, so only an active wall that crosses the line changes it. Each
            // later wall meets the line as already cut.
            if (t.GetCount() > 0 && wall->ToixioActive && CutAtWall(tex, *wall))
                cut = true;
        }
        // A cut can leave new ends along the outline, so the overlap is trimmed again before the
        // ends are marked.
        if (cut)
            TrimCurveOverlap(tex, texPer);
        if (tex.Count() >= 2) {
            tex.Point(0).DimSet |= DimFlagBit(dfTexEnd);
            tex.Point(tex.Count() - 1).DimSet |= DimFlagBit(dfTexEnd);
            ok = TrimAndShapeTexSecondStage(tex, texPer, true, true, false);
        } else {
            ok = false;
        }
    }
    // Gives the first point the road of the second, so the line doesn't begin with a road change
    // that the splitters would pick up. This happens on failure too.
    if (tex.Count() > 1)
        tex.Point(0).Road = tex.Point(1).Road;
    return ok;
}

bool CalcTexSingleComposite(TSectionComputation& c)
{
    TDiatomh& dia = c.Dia;
    const auto designLines = [&] {
        std::vector<TCurve*> v;
        for (TCurve* k : dia.Curves)
            if (k->fCode == 1)
                v.push_back(k);
        return v;
    };
    if (designLines().size() > 1 && c.Stages.JoinTexComposite)
        c.Stages.JoinTexComposite(c);
    // The lines are listed afresh, since joining may have replaced them. The last point before a
    // road change is marked: with roads 1, 1, 2 that is index 1.
    for (TCurve* t : designLines())
        for (int32_t i = 0; i + 1 < t->Count(); ++i)
            if (t->Point(i).Road != t->Point(i + 1).Road)
                t->Point(i).DimSet |= DimFlagBit(dfTexEnd);

    if (dia.SubDiats && dia.SubDiats->Diat) {
        const int32_t n = dia.SubDiats->Diat->Count();
        for (int32_t k = 0; k < n && dia.CalcOk; ++k) {
            const TDiatJoinOrderItem* rec = dia.SubDiats->DiatRec(k);
            if (!rec || !rec->Valid || !rec->Diatomh)
                continue;
            dia.CurRoad = rec->RoadId;
            dia.CalcOk = CalcTexComposite(c);
        }
    }

    dia.BelowTexSplitter.Clear();
    dia.AboveTexSplitter.Clear();
    KeepLockedGroundSplitters(dia);
    // With points at X 0, 5, 8, 12 on roads 1, 1, 2, 2, the splitters are road 1 at 0, road 1 at 5
    // and road 2 at 12. A change is placed at the last point of the road that ends.
    for (TCurve* t : designLines()) {
        if (t->Count() <= 1)
            continue;
        int32_t road = t->Point(0).Road;
        NewSplitter(dia, road, skBelowDesign, t->Point(0).X());
        for (int32_t i = 1; i + 1 < t->Count(); ++i)
            if (t->Point(i).Road != road) {
                NewSplitter(dia, road, skBelowDesign, t->Point(i - 1).X());
                road = t->Point(i).Road;
            }
        NewSplitter(dia, road, skBelowDesign, t->Point(t->Count() - 1).X());
    }
    return dia.CalcOk;
}

bool CalcTexAndKStrosTMultiComposite(TSectionComputation& c)
{
    TDiatomh& dia = c.Dia;
    dia.BelowTexSplitter.Clear();
    dia.AboveTexSplitter.Clear();
    KeepLockedGroundSplitters(dia);
    if (!dia.SubDiats || !dia.SubDiats->Diat)
        return dia.CalcOk;
    const int32_t n = dia.SubDiats->Diat->Count();
    for (int32_t k = 0; k < n && dia.CalcOk; ++k) {
        const TDiatJoinOrderItem* rec = dia.SubDiats->DiatRec(k);
        if (!rec || !rec->Valid || !rec->Diatomh)
            continue;
        dia.CurRoad = rec->RoadId;
        // Both outlines start from TexPer as the previous road left it, so the order of the
        // sub-sections matters.
        CopyOutline(*dia.TexPer(), *dia.SFPer());
        CopyOutline(*dia.TexPer(), *dia.SekPer());
        dia.CalcOk = CalcTexComposite(c);
        TCurve* tex = RoadDesignLine(dia);
        // Family 23 is closed before family 9, and a failure in the first skips the second. A road
        // without a design line passes through all of this untouched.
        if (dia.CalcOk && tex)
            dia.CalcOk = CloseRoadFamily<CloseSek>(dia, 23, tex);
        if (dia.CalcOk && tex)
            dia.CalcOk = CloseRoadFamily<CloseKStrosT>(dia, 9, tex);
        if (dia.CalcOk && tex && tex->Count() > 0) {
            NewSplitter(dia, dia.CurRoad, skBelowDesign, tex->Point(0).X());
            NewSplitter(dia, dia.CurRoad, skBelowDesign, tex->Point(tex->Count() - 1).X());
        }
    }
    return dia.CalcOk;
}

}  // namespace vialtro
