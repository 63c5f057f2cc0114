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

// One element of an outline and the points it is walked through, in the
// outline's running order: an arc or a line in steps of at most ArcStep,
// a point alone. Moved tells whether a point was shifted since.
struct TPiece {
    const TIslandElement* E = nullptr;
    std::vector<TRealPoint> P;
    bool Moved = false;
};

// The outline's elements walked one after the other, each turned round
// when its far end meets the points so far; empty for an outline with a
// circle or no number in it.
std::vector<TPiece> OutlinePieces(const TIsland& island)
{
    std::vector<TPiece> pieces;
    for (int i = 0; i < island.Count(); ++i) {
        const TIslandElement* e = island.Element(i);
        TPiece piece;
        piece.E = e;
        std::vector<TRealPoint>& own = piece.P;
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
                own.push_back(k == n ? l->P2
                                     : TRealPoint{l->P1.xi + (l->P2.xi - l->P1.xi) * t,
                                                  l->P1.yi + (l->P2.yi - l->P1.yi) * t});
            }
            break;
        }
        case TIslandElement::TKind::Arc: {
            const auto* a = static_cast<const TIslandArc*>(e);
            const double sweep = a->Sweep();
            if (!(sweep > 0) || sweep >= 359.999 || !(a->R > 0))
                return {};
            const int n = std::max(1, int(std::ceil(a->Length() / ArcStep)));
            own.push_back(a->FirstPoint());
            for (int k = 1; k < n; ++k) {
                const double t = double(k) / n;
                own.push_back(a->PointAt(a->CCW ? a->A1 + sweep * t : a->A2 - sweep * t));
            }
            own.push_back(a->LastPoint());
            break;
        }
        }
        for (TRealPoint p : own)
            if (!Finite(p))
                return {};
        if (!pieces.empty() && own.size() > 1) {
            const TRealPoint last = pieces.back().P.back();
            if (PointDistance(last, own.back()) < PointDistance(last, own.front()))
                std::reverse(own.begin(), own.end());
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The pieces' points one after the other, a point shared by two pieces
// once, the first not repeated at the end.
std::vector<TRealPoint> RingPoints(const std::vector<TPiece>& Pieces)
{
    std::vector<TRealPoint> points;
    for (const TPiece& piece : Pieces)
        for (TRealPoint p : piece.P)
            if (points.empty() || PointDistance(points.back(), p) > 1e-9)
                points.push_back(p);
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

// How far a point must stand from a line to lie on one side of it: a
// length of the geometry, not the rounding of its coordinates. Points
// moved onto one clearance line lie on it to within the rounding of
// coordinates some kilometres from the origin, which is all the sign of
// their cross product tells; read as sides, it made an outline cross
// itself at one place of the junction and not at another.
constexpr double SideTolerance = 1e-7;

// Whether the segments cross, each one's ends on either side of the
// other's line.
bool SegmentsCross(TRealPoint a, TRealPoint b, TRealPoint c, TRealPoint d)
{
    const double ab = PointDistance(a, b), cd = PointDistance(c, d);
    if (!(ab > 0) || !(cd > 0))
        return false;
    const auto apart = [](double p, double q) {
        return (p > SideTolerance && q < -SideTolerance) || (p < -SideTolerance && q > SideTolerance);
    };
    return apart(Cross(c, d, a) / cd, Cross(c, d, b) / cd) && apart(Cross(a, b, c) / ab, Cross(a, b, d) / ab);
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

// Moves p to Clearance inside the edges when it lies beyond one, or
// within Clearance of it; whether it moved.
bool KeepInside(TRealPoint& p, const std::vector<TCornerEdge>& Edges, double Clearance)
{
    bool moved = false;
    for (const TCornerEdge& e : Edges) {
        TRealPoint foot, normal;
        if (e.Signed(p, foot, normal) < Clearance - 1e-6) {
            p = {foot.xi + normal.xi * Clearance, foot.yi + normal.yi * Clearance};
            moved = true;
        }
    }
    return moved;
}

// Every point of the pieces kept inside the edges; a point two joined
// pieces share is moved once and stays shared, and a piece whose own end
// moved with its neighbour's counts as moved. Whether one moved.
bool KeepInside(std::vector<TPiece>& Pieces, const std::vector<TCornerEdge>& Edges, double Clearance)
{
    const size_t n = Pieces.size();
    const auto joined = [&](size_t i) {  // piece i starts where the one before it ends
        const size_t before = (i + n - 1) % n;
        return n > 1 && PointDistance(Pieces[before].P.back(), Pieces[i].P.front()) <= 1e-6;
    };
    std::vector<char> startsJoined(n);
    for (size_t i = 0; i < n; ++i) startsJoined[i] = joined(i);
    bool moved = false;
    for (size_t i = 0; i < n; ++i) {
        TPiece& piece = Pieces[i];
        for (size_t k = startsJoined[i] && piece.P.size() > 1 ? 1 : 0; k < piece.P.size(); ++k)
            if (KeepInside(piece.P[k], Edges, Clearance))
                piece.Moved = moved = true;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!startsJoined[i])
            continue;
        const TPiece& before = Pieces[(i + n - 1) % n];
        TPiece& piece = Pieces[i];
        if (piece.P.size() == 1) {
            // A point alone moved on its own; the piece before it ends there.
            continue;
        }
        if (PointDistance(piece.P.front(), before.P.back()) > 1e-9) {
            piece.P.front() = before.P.back();
            piece.Moved = true;
        }
    }
    return moved;
}

// The points From .. To of P as few straight lines as stay within 1 mm of
// every point between their ends.
void AddStraights(TIsland& island, const std::vector<TRealPoint>& P)
{
    constexpr double Tolerance = 0.001;
    size_t s = 0;
    const auto fits = [&](size_t from, size_t to) {
        const TRealPoint a = P[from], b = P[to];
        const double len = PointDistance(a, b);
        if (!(len > 1e-9))
            return false;
        for (size_t k = from + 1; k < to; ++k)
            if (std::abs(Cross(a, b, P[k])) / len > Tolerance)
                return false;
        return true;
    };
    for (size_t k = 1; k < P.size(); ++k) {
        if (k + 1 < P.size() && fits(s, k + 1))
            continue;
        if (PointDistance(P[s], P[k]) > 1e-9) {
            island.AddLine(P[s], P[k]);
            s = k;
        }
    }
}

// The outline made again from its pieces: each piece none of whose points
// moved as the element it was, each moved one as straight lines through
// its points from the end of the piece before it, a moved point alone as
// that point; so the moved stretch joins the unmoved elements on either
// side where they joined before.
void Rebuild(TIsland& island, const std::vector<TPiece>& Pieces)
{
    struct TCopy {
        TIslandElement::TKind Kind;
        bool OnCut, PenUp;
        TIslandArc Arc;
        TIslandLine Line;
        TRealPoint P;
        std::vector<TRealPoint> Points;
        bool Moved;
    };
    std::vector<TCopy> copies;
    for (const TPiece& piece : Pieces) {
        TCopy c{piece.E->Kind, piece.E->OnCut, piece.E->PenUp, {}, {}, {}, piece.P, piece.Moved};
        if (piece.E->Kind == TIslandElement::TKind::Arc) {
            const auto* a = static_cast<const TIslandArc*>(piece.E);
            c.Arc.K = a->K;
            c.Arc.R = a->R;
            c.Arc.A1 = a->A1;
            c.Arc.A2 = a->A2;
            c.Arc.CCW = a->CCW;
        } else if (piece.E->Kind == TIslandElement::TKind::Line) {
            const auto* l = static_cast<const TIslandLine*>(piece.E);
            c.Line.P1 = l->P1;
            c.Line.P2 = l->P2;
        } else {
            c.P = static_cast<const TIslandPoint*>(piece.E)->P;
        }
        copies.push_back(std::move(c));
    }
    const bool cut = island.OnCut;
    island.Clear();
    for (const TCopy& c : copies) {
        island.OnCut = c.OnCut;
        const int first = island.Count();
        if (c.Kind == TIslandElement::TKind::Point)
            island.AddPoint(c.Moved ? c.Points.front() : c.P);
        else if (!c.Moved && c.Kind == TIslandElement::TKind::Arc)
            island.AddArc(c.Arc.K, c.Arc.R, c.Arc.A1, c.Arc.A2, c.Arc.CCW);
        else if (!c.Moved)
            island.AddLine(c.Line.P1, c.Line.P2);
        else
            AddStraights(island, c.Points);
        if (c.PenUp && island.Count() > first)
            island.EditElement(island.Count() - 1)->PenUp = true;
    }
    island.OnCut = cut;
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
        std::vector<std::pair<TIsland*, std::vector<TPiece>>> changed;
        for (TIsland* island : islands) {
            std::vector<TPiece> pieces = OutlinePieces(*island);
            const std::vector<TRealPoint> was = RingPoints(pieces);
            if (was.size() < 3)
                continue;
            const double before = Area(was);
            if (!KeepInside(pieces, edges, Clearance))
                continue;
            smaller = true;
            // An outline squeezed to a sliver, or folded over itself, no
            // longer holds an island.
            const std::vector<TRealPoint> P = RingPoints(pieces);
            if (P.size() < 3 || Area(P) < std::max(2.0, 0.25 * before) || CrossesItself(P))
                fits = false;
            changed.push_back({island, std::move(pieces)});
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
        for (auto& [island, pieces] : changed) Rebuild(*island, pieces);
        x.SaveMessage(3, TranslateTextFmt("Η σταγόνα %d μίκρυνε ώστε να μένει %f m μέσα από τα άκρα οδοστρώματος "
                                          "των γωνιών.",
                                          {side, Clearance}));
    }
}

}  // namespace vialtro
