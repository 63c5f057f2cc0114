// TIntersection: the corner outlines looked up by line and kind, and the
// side-slope ticks drawn between the slope-start and land-take outlines of
// each corner, handed to the main road's tick store.
#include "road/intersection_slope_ticks.h"

#include "document/prefs.h"
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "junctions/island.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

// The output driver of the DXF writer.
constexpr int32_t DxfDriver = 3;

}  // namespace

double SlopeTickSpacing(double PranhInterval, bool OnPaper, double PrintScaleX)
{
    double paper = 5;
    if (std::isfinite(PrintScaleX))
        paper = std::max(5.0, std::trunc(PrintScaleX / 200));
    if (OnPaper)
        return paper;
    // A spacing of 0 (the stored default) or less would keep the walk on
    // one point.
    if (std::isfinite(PranhInterval) && PranhInterval > 0)
        return PranhInterval;
    return paper;
}

TIsland* TIntersection::GetIsland(int ParId, int aType, const TIsland* Skip) const
{
    for (const auto& island : IslandList)
        if (island->iType == aType && std::abs(island->ParId) == ParId && island.get() != Skip)
            return island.get();
    return nullptr;
}

void TIntersection::PrecalcPranh(bool aPrinting)
{
    if (!MainRoadParlines || !SecRoadParlines)
        return;
    if (PrecalcedPranh && !aPrinting)
        return;
    const TRoad* main = MainRoad();
    const TGrx* grx = GetGrx();
    const TGenericOutput* out = grx ? grx->Prn : nullptr;
    const TProject* project = Project();
    const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    const bool onPaper = aPrinting && !(out && out->Driver == DxfDriver);
    const double x = SlopeTickSpacing(main ? main->PrintOptions.PranhInterval : 0, onPaper, scale);
    for (int q = 1; q <= 4; ++q) {
        TIsland* F1 = GetIsland(111, 16 + q);
        TIsland* T1 = GetIsland(121, 16 + q);
        if (!F1 || !T1)
            continue;
        const bool corner = ConnectedAndCorner(q);
        AddIslandSlopeTicks(*T1, *F1, x, corner, aPrinting);
        TIsland* F2 = GetIsland(111, 16 + q, F1);
        TIsland* T2 = GetIsland(121, 16 + q, T1);
        if (F2 && T2)
            AddIslandSlopeTicks(*T2, *F2, x, corner, aPrinting);
    }
    PrecalcedPranh = true;
}

void TIntersection::AddIslandSlopeTicks(const TIsland& T, const TIsland& F, double x, bool Corner, bool aPrinting)
{
    TRoad* main = MainRoad();
    const auto& add = RoadHooks().AddPranTick;
    if (!main || !add || !(x > 0) || !std::isfinite(x))
        return;
    const bool left = T.iType == 17 || T.iType == 19;
    bool c = F.OnCut;
    const double L = F.GetLength();
    if (!(L >= 0.001) || !std::isfinite(L))
        return;
    const double step = x / 2;
    for (int k = 0; k < MaxSlopeTicks; ++k) {
        const double s = k * step;
        if (!(s < L))
            break;
        double a = 0;
        bool onCut = false;
        const TIslandElement* element = nullptr;
        const TRealPoint p = F.GetPointAtLength(s, a, onCut, element);
        if (F.UseColors)
            c = onCut;
        if (!Corner)
            a += 180;
        TRealPoint q = p;
        if (!T.GetLineSect(PolarPoint(p, 4, a + 180), PolarPoint(p, 100, a), q))
            continue;
        if (!(PointDistance(p, q) > 0.05))
            continue;
        if (k % 2 == 1) {
            add(*main, left, aPrinting, p, q, 2 + (c ? 1 : 0));
        } else {
            const TRealPoint m = MidPoint(p, q);
            if (c)
                add(*main, left, aPrinting, m, q, 3);
            else
                add(*main, left, aPrinting, p, m, 2);
        }
    }
}

}  // namespace vialtro
