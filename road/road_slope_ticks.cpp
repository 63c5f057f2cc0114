// The side-slope ticks of a road in the plan: long and short strokes across
// each side slope, from the slope start to the land take, computed once a
// side and kept for the screen, or sent straight to the output driver when
// printing. Intersections on the road add theirs to the same arrays.
#include "road/road.h"

#include "document/prefs.h"
#include "document/project.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_slope_ticks.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// The print rows of the cut and the fill slope ticks.
constexpr size_t CutTickRow = 12, FillTickRow = 13;
// The smallest tick spacing: a stored spacing below it cannot make a paint
// walk a road in ever smaller steps.
constexpr double MinTickSpacing = 0.01;
// The most ticks one side of a road gets.
constexpr long long MaxRoadSlopeTicks = 4000000;

// Whether a station's slope on the side is a fill.
bool FillOnSide(int PranType, bool Left)
{
    return Left ? PranType == 1 || PranType == 2 : PranType == 1 || PranType == 3;
}

}  // namespace

void TRoad::AddPranTick(bool Left, bool Printing, double aX1, double aY1, double aX2, double aY2, int aCode)
{
    if (Printing) {
        const TGrx* grx = GetGrx();
        TGenericOutput* out = grx ? grx->Prn : nullptr;
        if (!out)
            return;
        const TLinesPrintOption& o = PrintOptions.LineOptions[aCode != 0 ? CutTickRow : FillTickRow];
        if (!o.Print)
            return;
        out->SetLayer(LayerWithSuffixDxf(o.Layer));
        out->PrnSetPen(o.Color, o.LnWidth, o.LnType, 1.0, false);
        out->PrnLine(aX1, aY1, aX2, aY2);
        return;
    }
    std::vector<TPranhTick>& ticks = Left ? PranhTicksL : PranhTicksR;
    if (ticks.size() == ticks.capacity())
        ticks.reserve(ticks.size() + 1024);
    ticks.push_back({aX1, aY1, aX2, aY2, aCode});
    (Left ? PranhTickCountL : PranhTickCountR) = static_cast<int32_t>(ticks.size());
}

void TRoad::PreCalcPranh(bool Left, bool Printing)
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0)
        return;
    const TGrx* grx = GetGrx();
    const TGenericOutput* out = grx ? grx->Prn : nullptr;
    const TProject* project = Project();
    const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    const bool onPaper = Printing && !(out && out->Driver == DxfDriver);
    const double a = std::max(SlopeTickSpacing(PrintOptions.PranhInterval, onPaper, scale), MinTickSpacing);
    const int side = Left ? -1 : 1;
    TParLine* s = ParLineByID(side * 111);
    TParLine* k = ParLineByID(side * 121);
    if (!s || !k || !s->Parent)
        return;
    TParLine* p = s->Parent;
    const double first = DiaPlaceList.front()->KiloPos, last = DiaPlaceList.back()->KiloPos;
    if (!std::isfinite(first) || !std::isfinite(last) || last < first)
        return;
    const double step = a / 2;
    const long long count = std::min(static_cast<long long>(std::floor((last - first) / step)) + 1, MaxRoadSlopeTicks);
    int hs = 0, hk = 0, hp = 0, station = 0;
    for (long long j = 0; j < count; ++j) {
        const double t = first + static_cast<double>(j) * step;
        const bool longTick = j % 2 == 0;
        while (station < n - 1 && DiaPlaceList[static_cast<size_t>(station)]->KiloPos < t)
            ++station;
        const TDiaPlace& di = *DiaPlaceList[static_cast<size_t>(station)];
        int type = di.PranType;
        if (station > 0) {
            const TDiaPlace& dp = *DiaPlaceList[static_cast<size_t>(station - 1)];
            if (SamePranes(dp.PranType, di.PranType, side * 121) || t < (dp.KiloPos + di.KiloPos) / 2)
                type = dp.PranType;
        }
        const bool fill = FillOnSide(type, Left);
        const int code = fill ? 0 : 1;
        const double ws = s->GetWidthAtXthHinted(t, hs);
        const double wk = k->GetWidthAtXthHinted(t, hk);
        const double wp = p->GetWidthAtXthHinted(t, hp);
        if (ws == Undefined || wk == Undefined || wp == Undefined)
            continue;
        const TParPoint* at = k->iPoint(hk);
        if (!at || at->PenIsUp())
            continue;
        TRealPoint P1, P2, Pm;
        int koryfi = 0;
        if (PointPerpToAxis(t, ws + wp, P1, koryfi) == Undefined || PointPerpToAxis(t, wk + wp, P2, koryfi) == Undefined)
            continue;
        if (longTick) {
            AddPranTick(Left, Printing, P1.xi, P1.yi, P2.xi, P2.yi, code);
            continue;
        }
        if (PointPerpToAxis(t, (ws + wk) / 2 + wp, Pm, koryfi) == Undefined)
            continue;
        if (fill)
            AddPranTick(Left, Printing, P1.xi, P1.yi, Pm.xi, Pm.yi, code);
        else
            AddPranTick(Left, Printing, P2.xi, P2.yi, Pm.xi, Pm.yi, code);
    }
}

void TRoad::DrawPranhTicks()
{
    if (PranhTicksL.empty() || PranhTicksR.empty()) {
        // A side is computed once after each reset, ticks or none.
        if (!PranhDoneL)
            PreCalcPranh(true, false);
        if (!PranhDoneR)
            PreCalcPranh(false, false);
        if (!PranhDoneL || !PranhDoneR)
            if (const auto* plan = dynamic_cast<const THoriz*>(Owner))
                for (TIntersection* x : plan->GetIntersectionsWithMainRoad_Connected(this))
                    if (!x->PrecalcedPranh && x->MainRoadParlines && x->SecRoadParlines)
                        x->PrecalcPranh(false);
        PranhDoneL = PranhDoneR = true;
    }
    if (PranhTicksL.empty() && PranhTicksR.empty())
        return;
    const TGrx* grx = GetGrx();
    const bool demo = grx && grx->Demonstration;
    const size_t stride = ViewPixelsPerMetre() > 20 ? 1 : 3;
    const auto& flags = RoadServices().JunctionViewFlags;
    const bool intersections = flags && flags(*this).IntersectionsVisible;
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetLinePattern(polyra::vcTLinePattern(0xFFFFFFFFu));
    polyra::vcSetLinePatternOffset(0);
    const float alpha = demo ? 1.0f : 0.2f;
    // Ticks of the intersections keep the colour last set.
    int colour = -1;
    for (const bool left : {true, false}) {
        const std::vector<TPranhTick>& ticks = left ? PranhTicksL : PranhTicksR;
        polyra::vcBegin(polyra::vcpmLines);
        for (size_t i = 0; i < ticks.size(); i += stride) {
            const TPranhTick& t = ticks[i];
            if (!left && t.Code >= 2 && !intersections)
                continue;
            if ((t.Code == 0 || t.Code == 1) && t.Code != colour) {
                polyra::vcEnd();
                if (t.Code == 0)
                    polyra::vcSetColor4f(0.2f, 1, 0, alpha);
                else
                    polyra::vcSetColor4f(1, 0.5f, 0, alpha);
                colour = t.Code;
                polyra::vcBegin(polyra::vcpmLines);
            }
            polyra::vcVertex2(t.X1, t.Y1);
            polyra::vcVertex2(t.X2, t.Y2);
        }
        polyra::vcEnd();
    }
    polyra::vcPopState();
}

}  // namespace vialtro
