// The profile view's drawing: the items, the selection and overlay, the
// band rows under the profile area and the diagram panel at the bottom.
#include "engine/vectors.h"
#include "profile/grx_lse.h"

#include "core/translate.h"
#include "engine/context.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "graphics/overlay_drawing.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_dimensions.h"
#include "graphics/world_overlay2d_grid.h"
#include "graphics/world_overlay2d_rulers.h"
#include "graphics/world_overlay2d_scroll_bars.h"
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

void TGrxLse::Draw()
{
    TLse* lse = Lse();
    if (!lse)
        return;
    ++WorldDrawCount;
    lse->MadeStripes();
    const int32_t W = ContextWidth(), H = ContextHeight();
    const int D = DiagramPanelSpace();
    lse->Stripes->GetPlacement(H - lse->Stripes->CalcHeight() - D, W - 1);
    if (!ProfileMode())
        if (TMassHaulItems* items = lse->SyncMassHaulItems())
            items->Stripes->GetPlacement(H - static_cast<int32_t>(std::lround(CarpetSpace())) - D, W - 1);

    const bool print = lse->LseMode == 1;
    if (print && ClippingRegions.empty())
        FindClippingRegions();
    FillGrxList(print ? (1 << 3) | (1 << 6) | (1 << 7) : 1 << 3);
    const std::vector<TGrxItem*> items = GrxList;
    for (TGrxItem* item : items)
        item->Draw();
    DrawSelected();
    DrawOverlay();
    DrawExtMarks();
    if (print) {
        lse->DrawPrinterPages();
        // The drawing items once per region between breaks, clipped to it
        // and shifted by its station's offset.
        FillGrxList((1 << 3) | (1 << 5));
        const std::vector<TGrxItem*> drawingItems = GrxList;
        vcPushState(vcsmScissor | vcsmMatrix);
        for (const TClippingRegion& r : ClippingRegions) {
            const int32_t x1 = static_cast<int32_t>(std::lround(std::max(0.0, vcTransformX(std::max(r.x1, -1e12), 0))));
            const int32_t x2 = static_cast<int32_t>(
                std::lround(std::min(static_cast<double>(W), vcTransformX(std::min(r.x2, 1e12), 0))));
            vcSetScissor(x1, 0, x2, H - 1);
            vcPushMatrix();
            const double dy = r.iSec >= 0 && r.iSec < lse->Sections.Count() ? lse->Sections[r.iSec]->dy : 0;
            vcTranslate(0, dy);
            for (TGrxItem* item : drawingItems)
                item->Draw();
            vcPopMatrix();
        }
        vcPopState();
    }
    if (ProfileMode() && ViewVars.CarpetVisible)
        lse->DrawCarpet(ViewVars);
    else if (!ProfileMode())
        DrawMassHaulCarpet();
    if (DiagramPanelShown())
        DrawDiagrams();
}

void TGrxLse::DrawMassHaulCarpet()
{
    TLse* lse = Lse();
    TMassHaulItems* items = lse ? lse->MassHaulItems.get() : nullptr;
    if (!items || CarpetSpace() <= 0)
        return;
    vcPushState(vcsmAll);
    vcSetLineSmoothing(false);
    vcSetTextDisplacement(3);
    vcSetTextOrientation(0);
    vcSetTextHeight(8.0);
    vcSetColor4f(1, 1, 1, 1);
    vcSetTransformation(false);
    items->Stripes->Draw(ViewVars);
    vcPopState();
}

void TGrxLse::DrawOverlay()
{
    TWorldOverlay2d& o = *WorldOverlay;
    const TLse* lse = Lse();
    WorldOverlayOptions.Corners = 1 << coTopLeft;
    o.Grid->Options.Visible = ViewVars.GridVisible;
    if (RulersIndex >= 0 && RulersIndex <= 4)
        o.Rulers->Options.SetPreset(RulersIndex, DPIScale);
    o.Rulers->Options.Visible = ViewVars.RulersVisible;
    o.ScrollBars->Options.Visible = ViewVars.ScrollBarsVisible;
    o.ScrollBars->Options.ButtonVerStep = -32;
    o.ScrollBars->Options.GrooveVerStep = -64;
    o.Dimensions->Options.Visible = false;
    vcTContext* context = RenderTarget();
    o.Surface = context ? context->Surface.get() : nullptr;
    const int32_t w = ContextWidth(), h = ContextHeight();
    const int32_t C = lse ? static_cast<int32_t>(std::lround(CarpetSpace())) : 0;
    o.OverlayRect = {0, 0, w - 1, h - DiagramPanelSpace() - C - 1};
    o.Options = WorldOverlayOptions;
    o.ViewPosition = vcVector2(ViewX, ViewY);
    o.ViewScale = vcVector2(1 / ViewScaleX, 1 / ViewScaleY);
    if (LimitsEmpty())
        o.ProjectRect = {1, 0, 0, 0};
    else
        o.ProjectRect = {minX, maxY, maxX, minY};
    o.Draw();
}

// ---- the diagram panel ----

namespace {

constexpr double HalfHeight = 40, Margin = 10;

struct TPanelScale {
    double lo = 1e100, hi = -1e100;
    void Take(double v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The largest scale that keeps hi within up and lo within down.
    double Fit(double up, double down) const
    {
        if (lo > hi)
            return 2147483647.0;
        const double u = std::abs(hi) > 1e-8 ? up / std::abs(hi) : up;
        const double d = std::abs(lo) > 1e-8 ? down / std::abs(lo) : down;
        return std::min(u, d);
    }
};

void Polyline(const std::vector<TRealPoint>& pts, double scale, double M)
{
    vcBegin(vcpmLineStrip);
    for (const TRealPoint& p : pts)
        vcVertex2(p.xi, p.yi * scale + M);
    vcEnd();
}

// The screen angle of a world segment from the horizontal, in degrees
// (y grows downwards on screen: a rising segment has a positive angle).
// The screen direction from the first point to the second, in degrees,
// anticlockwise on the screen.
double ScreenAngle(double sx1, double sy1, double sx2, double sy2)
{
    return std::atan2(sy1 - sy2, sx2 - sx1) * 180.0 / M_PI;
}

void SuperelevationLabels(const ILseDiagrams& diagrams, int code, double S, double M, double width)
{
    const int other = -code;
    const bool hasOther = diagrams.HasDiagram(other);
    const std::vector<TRealPoint> runs = diagrams.StraightLines(code);
    vcPushState(vcsmAll);
    vcSetTextDisplacement(3);
    vcSetTextHeight(7);
    for (size_t k = 1; k < runs.size(); ++k) {
        const TRealPoint p = runs[k - 1], q = runs[k];
        const double py = p.yi * S + M, qy = q.yi * S + M;
        if (py == qy || q.xi == p.xi)
            continue;
        const double sx1 = vcTransformX(p.xi, py), sy1 = vcTransformY(p.xi, py);
        const double sx2 = vcTransformX(q.xi, qy), sy2 = vcTransformY(q.xi, qy);
        const double a = ScreenAngle(sx1, sy1, sx2, sy2);
        if (!(std::abs(90 - std::abs(a)) > 20))
            continue;
        bool crossing = false;
        if (hasOther) {
            const double d1 = diagrams.ValueAt(other, p.xi) - diagrams.ValueAt(code, p.xi);
            const double d2 = diagrams.ValueAt(other, q.xi) - diagrams.ValueAt(code, q.xi);
            crossing = d1 != 0 && d2 != 0 && (d1 > 0) != (d2 > 0);
        }
        const double mid = (p.xi + q.xi) / 2;
        const double e = hasOther ? diagrams.ValueAt(other, mid) : 1e100;
        const double f = diagrams.ValueAt(code, mid);
        bool top;
        if (std::abs(e - f) < 1e-6)
            top = code == -4;
        else
            top = !(f > e);
        vcSetTextAlignment(crossing ? (top ? vcalTopLeft : vcalBottomLeft) : (top ? vcalTopMiddle : vcalBottomMiddle));
        vcSetTextOrientation(-a * M_PI / 180.0);  // radians, clockwise on the screen
        const double value = std::abs((q.yi - p.yi) / (q.xi - p.xi) * width);
        char text[64];
        std::snprintf(text, sizeof text, "%.2f%%", value);
        vcSetTransformation(false);
        if (crossing)
            vcTextOut(sx1, sy1, text);
        else
            vcTextOut((sx1 + sx2) / 2, (sy1 + sy2) / 2, text);
        vcSetTransformation(true);
    }
    vcPopState();
}

void CantLabels(const ILseDiagrams& diagrams, double C, double M)
{
    const std::vector<TRealPoint> runs = diagrams.StraightLines(16);
    vcPushState(vcsmAll);
    vcSetTextDisplacement(3);
    vcSetTextHeight(7);
    vcSetTextAlignment(vcalBottomMiddle);
    for (size_t k = 1; k < runs.size(); ++k) {
        const TRealPoint p = runs[k - 1], q = runs[k];
        const double py = p.yi * C + M, qy = q.yi * C + M;
        const double sx1 = vcTransformX(p.xi, py), sy1 = vcTransformY(p.xi, py);
        const double sx2 = vcTransformX(q.xi, qy), sy2 = vcTransformY(q.xi, qy);
        char text[64];
        vcSetTransformation(false);
        if (std::abs(sy1 - sy2) < 0.001 && std::abs(p.yi) > 0) {
            vcSetTextOrientation(0);
            std::snprintf(text, sizeof text, "%.2f m", p.yi);
            vcTextOut((sx1 + sx2) / 2, (sy1 + sy2) / 2, text);
        } else if (std::abs(sx1 - sx2) > 0.001 && std::abs(sy1 - sy2) > 0.001 && q.xi != p.xi) {
            vcSetTextOrientation(-ScreenAngle(sx1, sy1, sx2, sy2) * M_PI / 180.0);
            std::snprintf(text, sizeof text, "%.2f‰", (q.yi - p.yi) / (q.xi - p.xi) * 1000);
            vcTextOut((sx1 + sx2) / 2, (sy1 + sy2) / 2, text);
        }
        vcSetTransformation(true);
    }
    vcPopState();
}

}  // namespace

void TGrxLse::DrawDiagrams()
{
    const TLse* lse = Lse();
    const ILseDiagrams* d = DiagrFromSource();
    if (!lse || !d)
        return;
    const bool hasL = d->HasDiagram(-4), hasR = d->HasDiagram(4), hasK = d->HasDiagram(15),
               hasC = d->HasDiagram(16);
    if (!hasL && !hasR && !hasK && !hasC)
        return;
    const double W = ContextWidth(), H = ContextHeight();
    const double K = lse->Stripes ? lse->Stripes->CaptionWidth : 0;
    vcPushState(vcsmAll);
    const double T = vcInverseTransformY(0, H - HalfHeight - 3 * Margin);
    const double M = vcInverseTransformY(0, H - HalfHeight);
    const double B = vcInverseTransformY(0, H - Margin);
    const double up = T - M, down = M - B;

    TPanelScale sup;
    const std::vector<TRealPoint> left = hasL ? d->DiagramPoints(-4) : std::vector<TRealPoint>{};
    const std::vector<TRealPoint> right = hasR ? d->DiagramPoints(4) : std::vector<TRealPoint>{};
    if (ViewVars.ShowLEpikl)
        for (const TRealPoint& p : left)
            sup.Take(p.yi);
    if (ViewVars.ShowREpikl)
        for (const TRealPoint& p : right)
            sup.Take(p.yi);
    const double S = sup.Fit(up, down);
    const std::vector<TRealPoint> radius = hasK ? d->DiagramPoints(15) : std::vector<TRealPoint>{};
    TPanelScale curv;
    if (ViewVars.ShowEk)
        for (const TRealPoint& p : radius)
            if (std::abs(p.yi) > 1e-8)
                curv.Take(1 / p.yi);
    const double R = 0.8 * curv.Fit(up, down);
    const std::vector<TRealPoint> cant = hasC ? d->DiagramPoints(16) : std::vector<TRealPoint>{};
    TPanelScale cs;
    for (const TRealPoint& p : cant)
        cs.Take(p.yi);
    const double C = cs.Fit(up, down);

    // The frame in screen pixels.
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    vcSetColor4f(0.5f, 0.25f, 0, 1);
    vcRectangleFilled(1, H - 79, K, H - 1);
    vcPushState(vcsmText | vcsmScissor | vcsmColor);
    vcSetScissor(1, static_cast<int32_t>(H - 79), static_cast<int32_t>(K - 1), static_cast<int32_t>(H - 1));
    vcSetTextFontSize(8);
    vcSetTextHeight(8);
    vcSetTextFontStyles({});
    vcSetColor4f(1, 1, 1, 1);
    vcTextOut(8, H - 36, TranslateText("Διαγράμματα"));
    vcPopState();
    vcSetColor4f(0, 0, 0, 1);
    vcRectangleFilled(K + 1, H - 79, W - 1, H - 1);
    vcSetColor4f(1, 1, 1, 1);
    for (double y : {H - 80, H - 1})
        vcDrawHorLine(0, static_cast<int32_t>(W - 1), static_cast<int32_t>(y), -1);
    for (double x : {0.0, K, W - 1})
        vcDrawVerLine(static_cast<int32_t>(x), static_cast<int32_t>(H - 80), static_cast<int32_t>(H - 1), -1);
    vcPopState();

    vcPushState(vcsmAll);
    vcSetScissor(static_cast<int32_t>(K + 1), static_cast<int32_t>(H - 79), static_cast<int32_t>(W - 1),
                 static_cast<int32_t>(H - 1));
    if (hasL && ViewVars.ShowLEpikl) {
        vcSetColor4f(1, 0, 0, 1);
        Polyline(left, S, M);
        SuperelevationLabels(*d, -4, S, M, lse->Options.PlatosCircLeft);
    }
    if (hasR && ViewVars.ShowREpikl) {
        vcSetColor4f(1, 1, 0, 1);
        Polyline(right, S, M);
        SuperelevationLabels(*d, 4, S, M, lse->Options.PlatosCircRight);
    }
    if (hasK && ViewVars.ShowEk) {
        vcSetColor4f(1, 1, 1, 1);
        vcBegin(vcpmLineStrip);
        for (const TRealPoint& p : radius)
            vcVertex2(p.xi, std::abs(p.yi) < 1e-8 ? M : R / p.yi + M);
        vcEnd();
    }
    if (hasC) {
        vcSetColor4f(0.1f, 0, 0.5f, 1);
        Polyline(cant, C, M);
        CantLabels(*d, C, M);
    }
    if (ViewVars.ShowZeroLevel && !lse->Sections.Empty()) {
        vcPushState(vcsmLine | vcsmColor);
        vcSetLinePattern(vcTLinePattern(0xFF00FF00u));
        vcSetColor4f(0.3f, 0.3f, 0.3f, 1);
        vcLine(0, M, lse->Sections.Last()->x, M);
        vcPopState();
    }
    vcPopState();
    vcPopState();
}

}  // namespace vialtro
