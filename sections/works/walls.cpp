/*
 * Runs the short closing steps of a section and lays out the automatic wall. The closing steps
 * change the section in place: walls are joined into the ground or design outline, other curves
 * are closed or shaped, and several steps test UsedState so that a curve is not taken twice. For
 * the automatic wall, CalcAutoToixio takes the table's choice, settles side, kind and origin, and
 * has WallOutline turn the dimensions into nine points, which AddAutoToixio then stores as a new
 * curve. FixCurveParams and CurveFromTypPoint serve curves that come from import parameters or
 * from typical sections.
 */
#include "sections/works/walls.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_join.h"
#include "sections/curve_shaping.h"
#include "sections/diatomh.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/libraries/toixio_matrix.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/works/benches.h"
#include "sections/works/join_by_ends.h"
#include "sections/works/works_closing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

bool OfCurrentRoad(const TDiatomh& section, const TCurve& c)
{
    return section.CurRoad == -1 || c.Road == section.CurRoad;
}

std::vector<TCurve*> ById(std::vector<TCurve*> curves)
{
    // The vector is a copy, so the section's own list keeps its order; curves of equal id stay in
    // list order.
    std::stable_sort(curves.begin(), curves.end(), [](const TCurve* a, const TCurve* b) { return a->id < b->id; });
    return curves;
}

std::vector<TCurve*> CurvesOfWork(const TDiatomh& section, int32_t eCode)
{
    std::vector<TCurve*> r;
    for (TCurve* c : section.Curves)
        if (c->eCode() == eCode)
            r.push_back(c);
    return r;
}

// The family's curves sorted by id in their places; each not yet used
// curve of the current road closed in turn while the closings succeed.
bool CloseFamilyById(TDiatomh& section, int32_t fCode, TWorksClosing& closing)
{
    section.SortFKSBy(CompareCurvesById, fCode, 0, 0);
    bool result = true;
    for (TCurve* c : section.CurvesOfFamily(fCode)) {
        // After a failure the remaining curves are not tried.
        if (!result)
            break;
        if (c->UsedState == 0 && OfCurrentRoad(section, *c))
            result = closing.CloseCurve(*c, section.CalcWithEmbado);
    }
    return result;
}

bool HeightAt(TCurve& c, double x, double& y, int32_t start = 1)
{
    // The limits are recalculated before the lookup, so a caller may ask for a height right after
    // the curve has changed. The index found by YatX is dropped.
    c.ReCalcLimits();
    int32_t index = -1;
    return c.YatX(x, y, index, start);
}

// The nine points from (x0, y0), widths scaled by k: toe first (the
// vertical face on the left) or heel first.
void WallOutline(const TToixioItem& t, double k, double x0, double y0, bool toeFirst, TAutoToixioRec& xy)
{
    // Example with k = 1, origin (0, 0), b1 = 0.5, b0 = 0.3, bu = 0.6, b2 = 1, d1 = 0.5, d2 = 0.1,
    // h1 = 3. Toe first, X runs 0, 0, 0.5, 0.5, 0.8, 1.1, 2.1, 2.1, 0; heel first it runs 0, 0, 1,
    // 1.3, 1.6, 1.6, 2.1, 2.1, 0. Y is the same both ways: 0, 0.5, 0.6, 3.6, 3.6, 0.6, 0.5, 0, 0.
    // Only widths are scaled by k, never heights.
    auto& X = xy.X;
    auto& Y = xy.Y;
    X[0] = x0;
    Y[0] = y0;
    X[1] = x0;
    Y[1] = y0 + t.d1;
    Y[2] = y0 + t.d1 + t.d2;
    if (toeFirst) {
        X[2] = x0 + k * t.b1;
        X[3] = X[2];
        Y[3] = Y[2] + t.h1;
        X[4] = X[3] + k * t.b0;
        Y[4] = Y[3];
        X[5] = X[2] + k * t.bu;
        Y[5] = Y[2];
        X[6] = X[5] + k * t.b2;
    } else {
        X[2] = x0 + k * t.b2;
        X[3] = X[2] + k * (t.bu - t.b0);
        Y[3] = Y[2] + t.h1;
        X[4] = X[3] + k * t.b0;
        Y[4] = Y[3];
        X[5] = X[4];
        Y[5] = Y[4] - t.h1;
        X[6] = X[5] + k * t.b1;
    }
    Y[6] = y0 + t.d1;
    X[7] = X[6];
    Y[7] = y0;
    X[8] = X[0];
    Y[8] = Y[0];
}

}  // namespace

bool CalcThemOryg(TDiatomh& section, TWorksClosing& closing)
{
    DelEmbadaByfCode(section, CutFoundationFamily);
    // Resetting UsedState lets the family be closed again on every call, unlike the families
    // closed through CloseFamilyById, where a used curve is passed over.
    for (TCurve* c : section.CurvesOfFamily(CutFoundationFamily))
        if (OfCurrentRoad(section, *c))
            c->UsedState = 0;
    return closing.CalcGenCurves(section, CutFoundationFamily);
}

bool CalcPlhroseis(TDiatomh& section, TWorksClosing& closing)
{
    return CloseFamilyById(section, FillFoundationFamily, closing);
}

bool CalcPlirToixOryg(TDiatomh& section, TWorksClosing& closing)
{
    TCurve* tp = section.TexPer();
    if (tp->Count() < 2)
        return false;
    // The walls go in first, so the fillings are closed when the outline already holds them. The
    // outline is both the target and the result, so each wall is joined to what the previous one
    // left.
    for (TCurve* wall : section.CurvesOfFamily(WallFamily))
        if (wall->OrygEpix == 0)
            JoinAtoBinN(wall, tp, tp, 3);
    return CloseFamilyById(section, WallFillingFamily, closing);
}

bool AddToixiaEpix(TDiatomh& section)
{
    TCurve* fp = section.FysPer();
    for (TCurve* wall : section.CurvesOfFamily(WallFamily))
        if (wall->OrygEpix == 1 && wall->UsedState == 0 && OfCurrentRoad(section, *wall)) {
            JoinAtoBinNByEnds(*wall, *fp, *fp);
            // The mark keeps a second call from joining the same wall again.
            wall->UsedState = 1;
        }
    return true;
}

void CalcToixiaEmb(TDiatomh& section)
{
    for (TCurve* wall : section.CurvesOfFamily(WallFamily))
        if (OfCurrentRoad(section, *wall))
            wall->CreateEmbado(false);
}

void MarkToixia(TDiatomh& section)
{
    TCurve* ground = section.Fys();
    for (TCurve* wall : section.CurvesOfFamily(WallFamily))
        if (wall->ToixioAutoMark)
            DetectWallSideAndKind(*ground, *wall);
}

bool AddShapeSnapCurvesToTexPer(TDiatomh& section)
{
    TCurve* tp = section.TexPer();
    for (TCurve* c : section.ShapeCurves())
        if (c->UsedState != 1)
            ShapeClosedBetween(*c, *tp, tp, section.CalcWithEmbado);
    bool result = true;
    // The snapped curves are found by the id of the design line, while the shaping works on the
    // computed design outline.
    const int32_t designId = section.Tex()->id;
    int32_t pos = 0;
    TCurve* c = nullptr;
    // NextSnappedCurve moves pos and c forward on each call. Testing result first ends the walk at
    // the failed curve.
    while (result && NextSnappedCurve(section, designId, pos, c))
        if (c->UsedState == 0)
            result = TrimAndShape(*c, *tp, tp, section.CalcWithEmbado);
    return result;
}

bool CalcMSO(TDiatomh& section)
{
    for (TCurve* c : section.CurvesOfFamily(MetalBarrierFamily))
        if (c->UsedState == 0 && OfCurrentRoad(section, *c)) {
            c->CreateEmbado(false);
            c->UsedState = 1;
        }
    return true;
}

bool CalcSxedia(TDiatomh& section)
{
    for (TCurve* c : section.CurvesOfFamily(DrawingFamily))
        if (c->UsedState == 0 && OfCurrentRoad(section, *c)) {
            c->CreateEmbado(true);
            c->UsedState = 1;
        }
    return true;
}

bool CalcAutoToixio(TDiatomh& section, const TToixioMatrix* table, TAutoToixioRec& xy, int32_t& aOrygEpix,
                    int32_t& aSide, double xpos, double margin)
{
    // The outputs are cleared before any test, and kind and side are set only at the end, so each
    // failure leaves an empty record, kind -1 and side 0.
    xy = TAutoToixioRec{};
    aOrygEpix = -1;
    aSide = 0;
    if (!table || !std::isfinite(xpos) || !std::isfinite(margin))
        return false;
    TCurve* ground = section.Fys();
    TCurve* design = section.Tex();
    // The computed outlines are used only when the section's computation succeeded; otherwise the
    // plain ground and design lines stand in for them.
    TCurve* groundOut = section.CalcOk ? section.FysPer() : ground;
    TCurve* designOut = section.CalcOk ? section.TexPer() : design;
    if (ground->Count() < 2 || design->Count() < 2)
        return false;
    const bool reversed = WallsReversed;
    // An offset exactly on the axis counts as side 2.
    int32_t side = xpos < section.Axes[2].X ? 1 : 2;
    if (reversed)
        side = side == 1 ? 2 : 1;
    RToixioChoice choice;
    // The stem height h1 divides in both layouts below, so a type is accepted only with a finite
    // h1 above zero; the negated comparison also turns away a NaN.
    const TToixioItem* t = table->FindToixioByHact(margin, xpos, section.DxFactor, side, *ground, *design,
                                                   *groundOut, *designOut, choice);
    // A type without a stem cannot be laid out.
    if (!t || !(t->h1 > 0) || !std::isfinite(t->h1))
        return false;
    const double k = section.DxFactor;
    double x0 = 0, y0 = 0;
    bool toeFirst = true;
    if (choice.aEpixOryg == 1) {
        double yO;
        if (!HeightAt(*designOut, xpos, yO))
            return false;
        // Run of the battered face over the margin: bu - b0 = 0.3, margin = 0.5 and h1 = 3 give
        // 0.05. Shifting the wall by it makes the battered face pass through xpos at the height of
        // the design outline. When walls are reversed the vertical face stands at xpos and no
        // shift is needed.
        const double c = std::fabs(t->bu - t->b0) * margin / t->h1;
        // Puts the wall's top at yO + margin, since WallOutline adds d1, d2 and h1 back.
        y0 = yO + margin - t->h1 - t->d1 - t->d2;
        if (side == 1) {
            x0 = reversed ? xpos - k * t->b1 : xpos - k * (t->b1 + t->b0 + c);
            toeFirst = true;
        } else {
            x0 = reversed ? xpos - k * (t->b2 + t->bu) : xpos - k * (t->b2 + t->bu - t->b0 - c);
            toeFirst = false;
        }
    } else if (choice.aEpixOryg == 0) {
        double yG, yT;
        if (!HeightAt(*groundOut, xpos, yG))
            return false;
        HeightAt(*designOut, xpos, yT);
        // The run of the battered face over the retained height, at most
        // the whole batter.
        const double s = std::min((choice.dyp + margin) * (t->bu - t->b0) / t->h1 * k, (t->bu - t->b0) * k);
        bool fromStart = true;
        // In a cut the faces change roles: the vertical face stands at xpos, and only a reversed
        // wall is shifted by s to bring its battered face there.
        if (side == 1) {
            x0 = reversed ? xpos - k * (t->b2 + (t->bu - t->b0)) + s : xpos - k * (t->b2 + t->bu);
            fromStart = reversed;
            toeFirst = false;
        } else {
            x0 = reversed ? xpos - k * (t->b1 + t->b0) - s : xpos - k * t->b1;
            fromStart = !reversed;
            toeFirst = true;
        }
        // As side was already swapped for reversed walls, fromStart comes out false left of the
        // axis and true right of it in either setting.
        double yD;
        if (!HeightAt(*design, xpos, yD, fromStart ? 1 : 2))
            return false;
        // The top ends at yD + Hact - dfree. With yD = 100, h1 = 3, Hact = 2.8, d1 = 0.5, d2 = 0.1
        // and dfree = 0, y0 is 99.2 and the top 102.8.
        y0 = yD - (t->h1 - t->Hact + t->d1 + t->d2) - choice.dfree;
    } else {
        return false;
    }
    if (!std::isfinite(x0) || !std::isfinite(y0))
        return false;
    WallOutline(*t, k, x0, y0, toeFirst, xy);
    xy.Hact = t->Hact;
    xy.H = t->GetH();
    aOrygEpix = choice.aEpixOryg;
    aSide = side;
    return true;
}

bool AddAutoToixio(TDiatomh& section, const TToixioMatrix* table, int32_t aeCode, double xpos, double margin,
                   double klish)
{
    if (!table) {
        if (section.Errors)
            section.Errors->AddMsg(secError, &section,
                                   TranslateText("Δεν έχει επιλεγεί πίνακας τοιχίων για την αυτόματη εισαγωγή."));
        return false;
    }
    // CalcAutoToixio hands these lines to the table search before HeightAt refreshes any of them,
    // so their limits are brought up to date here.
    for (TCurve* c : {section.Tex(), section.TexPer(), section.Fys(), section.FysPer()})
        c->ReCalcLimits();
    TAutoToixioRec xy;
    int32_t kind = -1, side = 0;
    if (!CalcAutoToixio(section, table, xy, kind, side, xpos, margin))
        return false;
    TCurve* wall = section.NewCurveByEKS(aeCode, 0, 0);
    wall->KlishToixioy = klish;
    wall->ToixioH = xy.H;
    wall->OrygEpix = kind;
    // The side returned is the layout's; a second swap gives back the side of the axis. A wall
    // left of the axis goes 1, 2, 1.
    if (WallsReversed)
        side = side == 1 ? 2 : 1;
    wall->SetSide(side);
    // Side and kind are already known, so MarkToixia must leave this wall alone.
    wall->ToixioAutoMark = false;
    for (size_t i = 0; i < xy.X.size(); ++i)
        wall->NewPoint(-1, spPoint, xy.X[i], xy.Y[i], 0);
    wall->ReCalcLimits();
    return true;
}

bool AddAutoToixio(TDiatomh& section, const TToixiaLib& lib, double xpos)
{
    return AddAutoToixio(section, lib.CurMatrix, lib.ToixioeCode, xpos, lib.ToixioMargin, lib.ToixioKlish);
}

void FixCurveParams(TDiatomh& section, const TDCurveParams& sPars, TCurve& tc)
{
    switch (tc.fCode) {
    case PavementFamily: {
        tc.SetKlados(sPars.Klados);
        tc.SetSide(sPars.Side);
        const int32_t designOrder = section.Tex()->CalcOrder();
        bool set = false;
        // Work code 2 stands for the design line, which is taken from the section directly instead
        // of being searched by work.
        if (sPars.eCodeCalcOrder == 2) {
            tc.SetCalcOrder(designOrder + 1);
            set = true;
        } else if (sPars.eCodeCalcOrder >= 0) {
            const std::vector<TCurve*> refs = ById(CurvesOfWork(section, sPars.eCodeCalcOrder));
            if (!refs.empty()) {
                // NoCalcOrder counts from 1 in id order, and a number out of range means the last
                // curve: among three curves, 2 takes the second, 0 or 5 the third.
                const int32_t n = static_cast<int32_t>(refs.size());
                const TCurve* ref =
                    sPars.NoCalcOrder >= 1 && sPars.NoCalcOrder <= n ? refs[sPars.NoCalcOrder - 1] : refs.back();
                tc.SetCalcOrder(ref->CalcOrder() + 1);
                set = true;
            }
        }
        // With no reference found the layer goes one above the highest other layer, or above the
        // design line when it is the only one. The curve itself is left out, so applying the
        // parameters again does not push it higher.
        if (!set) {
            bool any = false;
            int32_t highest = 0;
            for (const TCurve* c : section.CurvesOfFamily(PavementFamily))
                if (c != &tc && (!any || c->CalcOrder() > highest)) {
                    highest = c->CalcOrder();
                    any = true;
                }
            tc.SetCalcOrder(any ? highest + 1 : designOrder + 1);
        }
        break;
    }
    case LinedDitchesFamily:
        tc.SetKlados(sPars.Klados);
        tc.SetSide(sPars.Side);
        tc.SetSnapTo(sPars.SnapTo);
        if (tc.SnapTo() == 1) {
            if (sPars.eCode2SnapTo == 2) {
                tc.Setid2SnapTo(section.Tex()->id);
            } else {
                const std::vector<TCurve*> refs = ById(CurvesOfWork(section, sPars.eCode2SnapTo));
                if (refs.empty()) {
                    // With no curve of that work to rest on, the snapping is switched off rather
                    // than left pointing at an old id.
                    tc.SetSnapTo(0);
                } else {
                    const int32_t n = static_cast<int32_t>(refs.size());
                    const TCurve* ref =
                        sPars.No2SnapTo >= 1 && sPars.No2SnapTo <= n ? refs[sPars.No2SnapTo - 1] : refs.back();
                    tc.Setid2SnapTo(ref->id);
                }
            }
        }
        break;
    case WallFamily:
        tc.SetSide(sPars.Side);
        tc.KlishToixioy = sPars.ToixioKlish;
        tc.OrygEpix = sPars.OrygEpix;
        break;
    default:
        break;
    }
}

TCurve* CurveFromTypPoint(const TDiatomh& section, const TTypPoint* aPnt)
{
    if (!aPnt)
        return nullptr;
    const TTypModule* module = aPnt->Module();
    if (!module)
        return nullptr;
    // The point is matched by all four ids together: typical section, level, module and point.
    TTypPointRec rec;
    rec.OdoId = aPnt->OdostrId;
    rec.LvlId = aPnt->LevelId;
    rec.ModId = aPnt->ModuleId;
    rec.PntId = aPnt->id;
    for (TCurve* c : CurvesOfWork(section, module->eCode)) {
        std::string at;
        if (c->GetPointFromTypPoint(rec, at) > 0)
            return c;
    }
    return nullptr;
}

}  // namespace vialtro
