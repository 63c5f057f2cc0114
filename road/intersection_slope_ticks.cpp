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
#include "road/intersection_island_tools.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vialtro {

namespace {


// The z part of the cross product, 0 when the vectors are parallel or one has no length; Nearest
// tests for that before it divides.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The measured pieces of an outline as the walk passes them: straight
// pieces between successive points (and before an arc that starts away
// from the point before it) and the arcs themselves, each with its box, so
// that a tick's search segment is crossed exactly with the few pieces near
// it. The buffer is kept from one outline to the next.
class TOutlinePieces {
public:
    // pos holds the end of the last element passed, so a point after an arc is joined to the arc's
    // end. An arc straight after another arc gets no joining piece, and a gap between two arcs
    // therefore stays open for Nearest. Elements of other kinds are passed over without moving
    // pos.
    void Build(const TIsland& s)
    {
        FPieces.clear();
        TRealPoint pos;
        bool started = false;
        for (int i = 0; i < s.Count(); ++i) {
            const TIslandElement& e = *s.Element(i);
            if (e.Kind == TIslandElement::TKind::Point) {
                const TRealPoint p = static_cast<const TIslandPoint&>(e).P;
                if (started)
                    AddStraight(pos, p);
                pos = p;
                started = true;
            } else if (e.Kind == TIslandElement::TKind::Arc) {
                const auto& a = static_cast<const TIslandArc&>(e);
                if (started && i > 0 && s.Element(i - 1)->Kind == TIslandElement::TKind::Point &&
                    PointDistance(pos, a.FirstPoint()) > 0.001)
                    AddStraight(pos, a.FirstPoint());
                AddArc(a);
                pos = a.LastPoint();
                started = true;
            }
        }
    }
    // The crossing of the segment P1-P2 with the outline nearest P1.
    bool Nearest(TRealPoint P1, TRealPoint P2, TRealPoint& q) const
    {
        const double rx = P2.xi - P1.xi, ry = P2.yi - P1.yi;
        const double lox = std::min(P1.xi, P2.xi), hix = std::max(P1.xi, P2.xi);
        const double loy = std::min(P1.yi, P2.yi), hiy = std::max(P1.yi, P2.yi);
        // Parameters along P1-P2 run from 0 to 1, so 2 stands for no crossing yet and the first
        // one found beats it.
        double best = 2;
        for (const TPiece& c : FPieces) {
            if (c.MaxX < lox || c.MinX > hix || c.MaxY < loy || c.MinY > hiy)
                continue;
            if (!c.Arc) {
                const double sx = c.B.xi - c.A.xi, sy = c.B.yi - c.A.yi;
                const double d = Cross(rx, ry, sx, sy);
                if (d == 0)
                    continue;
                // Solves P1 + t r = A + u s. With P1 (0, 0), P2 (10, 0) and a piece from (4, -1)
                // to (4, 3), d is 40, t is 16 / 40 = 0.4 and u is 10 / 40 = 0.25, so the crossing
                // is (4, 0).
                const double wx = c.A.xi - P1.xi, wy = c.A.yi - P1.yi;
                const double t = Cross(wx, wy, sx, sy) / d, u = Cross(wx, wy, rx, ry) / d;
                if (t >= 0 && t <= 1 && u >= 0 && u <= 1 && t < best)
                    best = t;
                continue;
            }
            // |P1 + t r - K| = R
            const double fx = P1.xi - c.A.xi, fy = P1.yi - c.A.yi;
            const double a = rx * rx + ry * ry, b = 2 * (fx * rx + fy * ry), cc = fx * fx + fy * fy - c.R * c.R;
            const double disc = b * b - 4 * a * cc;
            // The negated tests also turn away values that are no number, besides a search segment
            // without length and a circle it misses.
            if (!(a > 0) || !(disc >= 0))
                continue;
            const double root = std::sqrt(disc);
            // Both roots are tried, because the nearer one may lie on the part of the circle the
            // arc does not cover. From the centre of a circle of radius 5 to a point 10 away the
            // roots are -0.5 and 0.5, and the first falls out of the range.
            for (const double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
                if (!(t >= 0 && t <= 1 && t < best))
                    continue;
                const double angle = AngleOfVector(fx + t * rx, fy + t * ry);
                if (NormalizeAngle360(angle - c.Start) <= c.Sweep + 1e-9)
                    best = t;
            }
        }
        if (!(best <= 1))
            return false;
        q = {P1.xi + best * rx, P1.yi + best * ry};
        return true;
    }

private:
    struct TPiece {
        bool Arc = false;
        TRealPoint A, B;  // a straight's ends; an arc's centre in A
        double R = 0, Start = 0, Sweep = 0;
        double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    };
    void AddStraight(TRealPoint a, TRealPoint b)
    {
        if (!island_tools::Finite(a) || !island_tools::Finite(b))
            return;
        TPiece c;
        c.A = a;
        c.B = b;
        c.MinX = std::min(a.xi, b.xi);
        c.MaxX = std::max(a.xi, b.xi);
        c.MinY = std::min(a.yi, b.yi);
        c.MaxY = std::max(a.yi, b.yi);
        FPieces.push_back(c);
    }
    void AddArc(const TIslandArc& a)
    {
        // The sum is finite only if both angles are, so one test covers the two.
        if (!island_tools::Finite(a.K) || !(a.R > 0) || !std::isfinite(a.R) || !std::isfinite(a.A1 + a.A2))
            return;
        TPiece c;
        c.Arc = true;
        c.A = a.K;
        c.R = a.R;
        c.Start = NormalizeAngle360(a.A1);
        c.Sweep = a.Sweep();
        // The box is that of the full circle, larger than a short arc needs; Nearest settles the
        // rest by the sweep.
        c.MinX = a.K.xi - a.R;
        c.MaxX = a.K.xi + a.R;
        c.MinY = a.K.yi - a.R;
        c.MaxY = a.K.yi + a.R;
        FPieces.push_back(c);
    }
    std::vector<TPiece> FPieces;
};

}  // namespace

double SlopeTickSpacing(double PranhInterval, bool OnPaper, double PrintScaleX)
{
    double paper = 5;
    // A print scale of 1000 gives 5, 2500 gives 12, and 500 gives 2, which is raised to 5.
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

// ParId must not be negative, as it is compared with the island's absolute value. Skip takes one
// outline out of the search, which is how PrecalcPranh reaches the second of a cut and fill pair.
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
    // Screen ticks are built once per setting of the flag, while printing builds them each time,
    // since its spacing may differ.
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
        // The second pair is matched by list order alone: the slope start found second goes with
        // the land take found second. Code that adds these outlines must keep both lines in the
        // same order of pieces.
        TIsland* F2 = GetIsland(111, 16 + q, F1);
        TIsland* T2 = GetIsland(121, 16 + q, T1);
        if (F2 && T2)
            AddIslandSlopeTicks(*T2, *F2, x, corner, aPrinting);
    }
    PrecalcedPranh = true;
}

// Walks along the slope start F and looks from each stop for the land take T. T is measured once
// before the walk, so it must not change during it.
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
    static thread_local TOutlinePieces pieces;
    pieces.Build(T);
    // Stops lie half a spacing apart and alternate, starting with a half tick. With x = 10 the
    // half ticks stand at 0, 10, 20 and the full ones at 5, 15, 25. The stop is k times the step,
    // so rounding does not add up.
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
        // The search starts 4 behind the slope start, so a land take slightly on the wrong side is
        // still found, and it ends 100 ahead. Nearest counts from that start: of crossings 6 and
        // 20 ahead, the one at 6 is taken.
        if (!pieces.Nearest(PolarPoint(p, 4, a + 180), PolarPoint(p, 100, a), q))
            continue;
        if (!(PointDistance(p, q) > 0.05))
            continue;
        if (k % 2 == 1) {
            add(*main, left, aPrinting, p, q, 2 + (c ? 1 : 0));
        } else {
            // The half tick takes the land-take half of the slope in cut and the slope-start half
            // in fill.
            const TRealPoint m = MidPoint(p, q);
            if (c)
                add(*main, left, aPrinting, m, q, 3);
            else
                add(*main, left, aPrinting, p, m, 2);
        }
    }
}

}  // namespace vialtro
