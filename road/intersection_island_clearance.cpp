// The teardrops of the secondary road kept on the pavement their corners
// bound: an outline or hatched tail that reaches past a corner's pavement
// edge, or comes closer to it than the clearance, follows the edge at that
// clearance instead; one that no longer holds an island is left out. Each
// change is said once in the intersection's messages.
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "road/intersection_island_tools.h"
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

using island_tools::Finite;

namespace {

// How far an outline's chords may stand from its arcs.
constexpr double ArcStep = 0.25;
// How far a corner's edge is carried on straight past its ends.
constexpr double CornerExtension = 40;

double Cross(TRealPoint o, TRealPoint a, TRealPoint b)
{
    return (a.xi - o.xi) * (b.yi - o.yi) - (a.yi - o.yi) * (b.xi - o.xi);
}

// The outline's elements walked one after the other into points, arcs and
// lines in steps of at most ArcStep, each element turned round when its far end
// meets the points so far; empty for an outline with a circle or no
// number in it.
std::vector<TRealPoint> OutlinePoints(const TIsland& island)
{
    std::vector<TRealPoint> points;
    for (int i = 0; i < island.Count(); ++i) {
        const TIslandElement* e = island.Element(i);
        std::vector<TRealPoint> own;
        switch (e->Kind) {
        case TIslandElement::TKind::Point:
            own.push_back(static_cast<const TIslandPoint*>(e)->P);
            break;
        case TIslandElement::TKind::Line: {
            // A straight side in the same steps: its middle may cross an
            // edge its ends stay clear of.
            const auto* l = static_cast<const TIslandLine*>(e);
            const int n = std::max(1, int(std::ceil(PointDistance(l->P1, l->P2) / ArcStep)));
            for (int k = 0; k <= n; ++k) {
                const double t = double(k) / n;
                own.push_back({l->P1.xi + (l->P2.xi - l->P1.xi) * t, l->P1.yi + (l->P2.yi - l->P1.yi) * t});
            }
            break;
        }
        case TIslandElement::TKind::Arc: {
            const auto* a = static_cast<const TIslandArc*>(e);
            const double sweep = a->Sweep();
            if (!(sweep > 0) || sweep >= 359.999 || !(a->R > 0))
                return {};
            const int n = std::max(1, int(std::ceil(a->Length() / ArcStep)));
            for (int k = 0; k <= n; ++k) {
                const double t = double(k) / n;
                own.push_back(a->PointAt(a->CCW ? a->A1 + sweep * t : a->A2 - sweep * t));
            }
            break;
        }
        }
        if (!points.empty() && own.size() > 1 &&
            PointDistance(points.back(), own.back()) < PointDistance(points.back(), own.front()))
            std::reverse(own.begin(), own.end());
        for (TRealPoint p : own) {
            if (!Finite(p))
                return {};
            if (points.empty() || PointDistance(points.back(), p) > 1e-9)
                points.push_back(p);
        }
    }
    if (points.size() > 1 && PointDistance(points.front(), points.back()) <= 1e-9)
        points.pop_back();
    return points;
}

double Area(const std::vector<TRealPoint>& P)
{
    double a = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const TRealPoint p = P[i], q = P[(i + 1) % P.size()];
        a += p.xi * q.yi - q.xi * p.yi;
    }
    return std::abs(a) / 2;
}

bool SegmentsCross(TRealPoint a, TRealPoint b, TRealPoint c, TRealPoint d)
{
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether two sides of the closed outline that do not follow one another
// cross.
bool CrossesItself(const std::vector<TRealPoint>& P)
{
    const size_t n = P.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (SegmentsCross(P[i], P[(i + 1) % n], P[j], P[(j + 1) % n]))
                return true;
        }
    return false;
}

// A corner's pavement edge as a chain of points carried on straight past
// both ends, and the side of it the ground lies on.
struct TCornerEdge {
    std::vector<TRealPoint> P;
    double Ground = 0;  // the sign of Cross(a, b, p) for a point p on the ground side

    // The nearest point of the chain to p, the pavement side's normal
    // there and p's distance from the edge, negative beyond it.
    double Signed(TRealPoint p, TRealPoint& Foot, TRealPoint& Normal) const
    {
        double best = HUGE_VAL, side = 1;
        for (size_t i = 1; i < P.size(); ++i) {
            const TRealPoint a = P[i - 1], b = P[i];
            const double dx = b.xi - a.xi, dy = b.yi - a.yi, len2 = dx * dx + dy * dy;
            if (!(len2 > 0))
                continue;
            const double t = std::clamp(((p.xi - a.xi) * dx + (p.yi - a.yi) * dy) / len2, 0.0, 1.0);
            const TRealPoint f{a.xi + t * dx, a.yi + t * dy};
            const double d = PointDistance(p, f);
            const double s = Cross(a, b, p) * Ground > 0 ? -1 : 1;
            const double len = std::sqrt(len2);
            // The pavement side's normal of this piece.
            const TRealPoint n{-dy / len * -Ground, dx / len * -Ground};
            if (d < best - 1e-9) {
                best = d;
                side = s;
                Foot = f;
                Normal = n;
            } else if (d <= best + 1e-9 && s > 0) {
                // At a point shared by two pieces the pavement holds p
                // when either piece has it on its pavement side.
                side = 1;
            }
        }
        return side * best;
    }
};

std::vector<TCornerEdge> CornerEdges(TIntersection& x, int side)
{
    std::vector<TCornerEdge> edges;
    for (int q : side == 1 ? std::vector<int>{1, 3} : std::vector<int>{2, 4}) {
        if (!x.Options[q].Active)
            continue;
        const TQuarterRec& R = x.ROdo;
        TDrawPntArray draw;
        x.AddCornerPoints(R, q, 0.2, draw);
        TCornerEdge e;
        for (const TDrawPnt& d : draw) {
            const TRealPoint p{d.X, d.Y};
            if (Finite(p) && (e.P.empty() || PointDistance(e.P.back(), p) > 1e-6))
                e.P.push_back(p);
        }
        if (e.P.size() < 2)
            continue;
        const auto carried = [](TRealPoint end, TRealPoint before) {
            const double len = PointDistance(end, before);
            return TRealPoint{end.xi + (end.xi - before.xi) / len * CornerExtension,
                              end.yi + (end.yi - before.yi) / len * CornerExtension};
        };
        e.P.insert(e.P.begin(), carried(e.P[0], e.P[1]));
        e.P.push_back(carried(e.P.back(), e.P[e.P.size() - 2]));
        // The crossing of the axes lies on the pavement, across the edge
        // from the ground its corner rounds.
        const TRealPoint crossing{x.InterX, x.InterY};
        double nearest = HUGE_VAL;
        for (size_t i = 2; i + 1 < e.P.size(); ++i) {
            const double d = PointDistance(e.P[i], crossing);
            const double c = Cross(e.P[i - 1], e.P[i], crossing);
            if (d < nearest && c != 0) {
                nearest = d;
                e.Ground = c > 0 ? -1 : 1;
            }
        }
        if (e.Ground != 0)
            edges.push_back(std::move(e));
    }
    return edges;
}

// Moves every point of P that lies beyond an edge, or within Clearance of
// it, to Clearance inside; whether one moved.
bool KeepInside(std::vector<TRealPoint>& P, const std::vector<TCornerEdge>& Edges, double Clearance)
{
    bool moved = false;
    for (TRealPoint& p : P)
        for (const TCornerEdge& e : Edges) {
            TRealPoint foot, normal;
            if (e.Signed(p, foot, normal) < Clearance - 1e-6) {
                p = {foot.xi + normal.xi * Clearance, foot.yi + normal.yi * Clearance};
                moved = true;
            }
        }
    return moved;
}

void Rebuild(TIsland& island, const std::vector<TRealPoint>& P)
{
    const bool cut = island.OnCut;
    island.Clear();
    island.OnCut = cut;
    for (TRealPoint p : P) island.AddPoint(p);
    island.AddPoint(P.front());
}

}  // namespace

void KeepTeardropsOnPavement(TIntersection& x, double Clearance)
{
    if (x.ConnectedRoad)
        return;
    for (int side = 1; side <= 2; ++side) {
        const uint8_t kind = static_cast<uint8_t>(4 + side);
        std::vector<TIsland*> islands;
        for (const auto& own : x.IslandList)
            if (own->iType == kind && !own->Helper && own->Count() > 0)
                islands.push_back(own.get());
        if (islands.empty())
            continue;
        const std::vector<TCornerEdge> edges = CornerEdges(x, side);
        if (edges.empty())
            continue;
        bool smaller = false, fits = true;
        std::vector<std::pair<TIsland*, std::vector<TRealPoint>>> changed;
        for (TIsland* island : islands) {
            std::vector<TRealPoint> P = OutlinePoints(*island);
            if (P.size() < 3)
                continue;
            const double before = Area(P);
            if (!KeepInside(P, edges, Clearance))
                continue;
            smaller = true;
            // An outline squeezed to a sliver, or folded over itself, no
            // longer holds an island.
            if (Area(P) < std::max(2.0, 0.25 * before) || CrossesItself(P))
                fits = false;
            changed.push_back({island, std::move(P)});
        }
        if (!smaller)
            continue;
        if (!fits) {
            for (TIsland* island : islands) island->Clear();
            x.SaveMessage(3, TranslateTextFmt("Η σταγόνα %d δεν χωρά μέσα στα άκρα οδοστρώματος των γωνιών και "
                                              "παραλείφθηκε.",
                                              {side}));
            continue;
        }
        for (auto& [island, P] : changed) Rebuild(*island, P);
        x.SaveMessage(3, TranslateTextFmt("Η σταγόνα %d μίκρυνε ώστε να μένει %f m μέσα από τα άκρα οδοστρώματος "
                                          "των γωνιών.",
                                          {side, Clearance}));
    }
}

}  // namespace vialtro
