/*
 * Forces the segment P1-P2 into the triangulation as an edge by emptying the triangles it crosses
 * and filling the gap afresh. ConstructCavity drives the run: AdjacentTriangle finds the first
 * crossed triangle, NextTriangle steps through the rest, PlanSide triangulates the chain of points
 * on either side, and Apply writes the result. These steps hand data on through FSide, FEdges,
 * FTriangles and FPlan, so they depend on that order. Crossed triangle and edge slots are reused
 * one for one. A preview fills FPreview in place of Apply.
 */
#include "terrain/triangulation/terrain_cavity.h"

#include "terrain/terrain.h"
#include "terrain/terrain_exception.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/triangulation/robust_predicates.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vialtro {

namespace {

// Only FX and FY are taken, so heights have no say in the predicates. P is used as an index
// unchecked.
TPredicatePoint At(const TTerrain& T, int32_t P)
{
    const TTerrainPoint& p = T.PointList[static_cast<size_t>(P)];
    return {p.FX, p.FY};
}

// +1 when C lies left of A->B (Y up), -1 right, 0 on the line; exact.
int32_t Side(const TTerrain& T, int32_t A, int32_t B, int32_t C)
{
    const double o = Orient2D(At(T, A), At(T, B), At(T, C));
    return o > 0 ? 1 : (o < 0 ? -1 : 0);
}

// The triangle's points in its cyclic order from P: P, then the two that
// follow. ETerrainStructureInvalid when P is none of them.
std::array<int32_t, 3> From(const TTerrainTriangle& t, int32_t P)
{
    for (int k = 0; k < 3; ++k)
        if (t.Points[size_t(k)] == P)
            return {P, t.Points[size_t((k + 1) % 3)], t.Points[size_t((k + 2) % 3)]};
    throw ETerrainStructureInvalid();
}

// Two triangles that meet at an edge name its ends in opposite order, so both orders must give one
// key: Key(7, 3) and Key(3, 7) are {3, 7}.
std::pair<int32_t, int32_t> Key(int32_t A, int32_t B) { return {std::min(A, B), std::max(A, B)}; }

}  // namespace

// Q has to be the last point already in the chain, because Apply reads an entry's edge as the one
// back to the entry before it.
void TTerrainCavity::AddSidePoint(TTerrain& Terrain, int32_t SideIndex, int32_t P, int32_t Q, int32_t T)
{
    int32_t e, b, s;
    Terrain.GetEdge(P, Q, T, e, b, s);
    FSide[size_t(SideIndex)].push_back({P, e, b, s});
}

// Turns through the triangles around P1 until P1 -> P2 leaves by the current one. A result of 1
// means E is the edge to cross and T the triangle behind it. P1 must have a triangle, which
// ConstructCavity checks beforehand.
int32_t TTerrainCavity::AdjacentTriangle(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t& E, int32_t& T)
{
    const int32_t start = Terrain.GetPoint(P1).GetTriangle(Terrain);
    int32_t t = start, pass = 0, steps = 0;
    bool found = false;
    std::array<int32_t, 3> v{};
    // At most two half-turns over every triangle: a broken fan cannot loop.
    const int32_t limit = 2 * Terrain.TriangleCount() + 4;
    while (steps <= limit) {
        // The first pass, crossing P1-f, ran off the rim, so the walk restarts and crosses P1-g to
        // turn the other way. Running off again ends the search.
        if (t < 0) {
            if (pass == 1)
                break;
            t = start;
            pass = 1;
        }
        v = From(Terrain.GetTriangle(t), P1);
        const int32_t f = v[1], g = v[2];
        // P1 -> P2 leaves between f (left) and g (right) across f-g, P2
        // not on P1's side of f-g.
        const int32_t sf = Side(Terrain, P1, P2, f), sg = Side(Terrain, P1, P2, g);
        // The last test fails when P2 is strictly inside the triangle, where there is no edge to
        // cross. With f == P2 both sf and that test are 0, so the triangle is still accepted and
        // the existing edge is recognised below.
        if (sf >= 0 && sg <= 0 && !(sf == 0 && sg == 0) && Side(Terrain, f, g, P2) >= 0) {
            found = true;
            break;
        }
        int32_t e, b, s;
        Terrain.GetEdge(P1, pass == 0 ? f : g, t, e, b, s);
        t = b;
        ++steps;
        if (t == start)
            break;
    }
    if (!found)
        return CavityNoCrossing;
    const int32_t f = v[1], g = v[2];
    if (f == P2 || g == P2)
        return CavityDone;
    // P2 is neither f nor g here and not on P1's side of f-g, so a zero puts that vertex between
    // P1 and P2.
    if (Side(Terrain, P1, P2, f) == 0 || Side(Terrain, P1, P2, g) == 0)
        return CavityVertexOnSegment;
    FTriangles.push_back(t);
    AddSidePoint(Terrain, 0, f, P1, t);
    AddSidePoint(Terrain, 1, g, P1, t);
    int32_t s;
    Terrain.GetEdge(f, g, t, E, T, s);
    return T < 0 ? CavityNoCrossing : 1;
}

// Takes one step: T was entered across E, and its third point b decides which chain grows and
// which edge is the next crossing. E and T are overwritten with that edge and the triangle behind
// it.
int32_t TTerrainCavity::NextTriangle(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t& E, int32_t& T)
{
    const TTerrainTriangle& t = Terrain.GetTriangle(T);
    const TTerrainTriangleEdge& crossed = Terrain.GetTriangleEdge(E);
    int32_t b = -1;
    for (int32_t p : t.Points)
        if (p != crossed.Points[0] && p != crossed.Points[1])
            b = p;
    if (b < 0)
        throw ETerrainStructureInvalid();
    // Clockwise from b come c, the right end of the crossed edge, and e, its left end. They are
    // thus the current last points of side 1 and side 0.
    const std::array<int32_t, 3> v = From(t, b);
    const int32_t c = v[1], e = v[2];
    const int32_t here = T;
    if (b == P2) {
        AddSidePoint(Terrain, 0, P2, e, here);
        AddSidePoint(Terrain, 1, P2, c, here);
        return CavityDone;
    }
    const int32_t s = Side(Terrain, P1, P2, b);
    if (s == 0)
        return CavityVertexOnSegment;
    int32_t slot;
    // With b on the right, c-b becomes rim and the segment leaves between b and e; on the left,
    // e-b becomes rim and it leaves between b and c.
    if (s < 0) {
        AddSidePoint(Terrain, 1, b, c, here);
        Terrain.GetEdge(b, e, here, E, T, slot);
    } else {
        AddSidePoint(Terrain, 0, b, e, here);
        Terrain.GetEdge(b, c, here, E, T, slot);
    }
    return T < 0 ? CavityNoCrossing : 1;
}

// Splits the polygon between base P1-P2 and one chain into triangles of chain indices {lo, c, hi}.
// With five points and c = 2 on base 0-4, the plan is {0, 2, 4}, {0, 1, 2}, {2, 3, 4}, which is n
// - 2 = 3 triangles.
bool TTerrainCavity::PlanSide(const TTerrain& Terrain, int32_t SideIndex)
{
    const std::vector<TSidePoint>& p = FSide[size_t(SideIndex)];
    std::vector<std::array<int32_t, 3>>& plan = FPlan[size_t(SideIndex)];
    plan.clear();
    const int32_t n = static_cast<int32_t>(p.size());
    if (n < 3)
        return false;
    // The points of side 0 lie left of P1 -> P2, those of side 1 right of
    // it, and so for every sub-base: A, B, C counter-clockwise.
    auto ccw = [&](int32_t lo, int32_t hi, int32_t c) {
        return SideIndex == 0 ? std::array<TPredicatePoint, 3>{At(Terrain, p[size_t(lo)].P), At(Terrain, p[size_t(hi)].P),
                                                                At(Terrain, p[size_t(c)].P)}
                              : std::array<TPredicatePoint, 3>{At(Terrain, p[size_t(hi)].P), At(Terrain, p[size_t(lo)].P),
                                                                At(Terrain, p[size_t(c)].P)};
    };
    std::vector<std::pair<int32_t, int32_t>> bases{{0, n - 1}};
    while (!bases.empty()) {
        const auto [lo, hi] = bases.back();
        bases.pop_back();
        // Neighbours in the chain are already joined by a rim edge, so there is nothing to fill
        // between them.
        if (hi - lo < 2)
            continue;
        // The constrained Delaunay vertex of the base: each point whose
        // circle with the base holds the current choice replaces it.
        int32_t c = -1;
        for (int32_t i = lo + 1; i < hi; ++i) {
            const auto t = ccw(lo, hi, i);
            if (Orient2D(t[0], t[1], t[2]) <= 0)
                continue;
            if (c < 0) {
                c = i;
                continue;
            }
            const auto k = ccw(lo, hi, c);
            // The test is strict, so among points on one circle the first found stays.
            if (InCircle(k[0], k[1], k[2], At(Terrain, p[size_t(i)].P)) > 0)
                c = i;
        }
        if (c < 0)
            return false;
        const auto k = ccw(lo, hi, c);
        // The choice is tested against the whole range again, including points skipped above for
        // not lying on the base's inner side.
        for (int32_t i = lo + 1; i < hi; ++i)
            if (i != c && InCircle(k[0], k[1], k[2], At(Terrain, p[size_t(i)].P)) > 0)
                return false;
        plan.push_back({lo, c, hi});
        bases.push_back({c, hi});
        bases.push_back({lo, c});
    }
    return static_cast<int32_t>(plan.size()) == n - 2;
}

void TTerrainCavity::Apply(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t State)
{
    Terrain.EnsureTriangleEdges();
    // The crossed triangles' slots take the cavity's triangles: out of the
    // triangle quadtree while their boxes are still the old ones (back in
    // on its next use), and the triangles known across sides forgotten.
    for (int32_t c : FTriangles)
        Terrain.InvalidateTriangle(c, false);
    struct TBoundary {
        int32_t E, S;
    };
    // Edges and slots come from the walk, recorded while the triangles still had their old
    // corners.
    std::map<std::pair<int32_t, int32_t>, TBoundary> boundary;
    for (const auto& side : FSide)
        for (size_t i = 1; i < side.size(); ++i)
            boundary[Key(side[i - 1].P, side[i].P)] = {side[i].E, side[i].S};
    std::map<std::pair<int32_t, int32_t>, int32_t> diagonals;
    size_t nextTriangle = 0, nextEdge = 0;
    std::array<int32_t, 2> baseTriangle{-1, -1};
    for (int32_t s = 0; s < 2; ++s) {
        const std::vector<TSidePoint>& p = FSide[size_t(s)];
        const int32_t last = static_cast<int32_t>(p.size()) - 1;
        for (const std::array<int32_t, 3>& tri : FPlan[size_t(s)]) {
            // The slots suffice: k crossed triangles share k - 1 crossed edges, and the refill
            // needs k triangles, k - 2 diagonals and P1-P2. For k = 2 this is a plain edge flip.
            const int32_t c = FTriangles[nextTriangle++];
            int32_t a = p[size_t(tri[0])].P, m = p[size_t(tri[1])].P, b = p[size_t(tri[2])].P;
            // Clockwise: side 0's apex lies left of its base, side 1's right.
            TTerrainTriangle& t = Terrain.GetTriangle(c);
            t.Points = s == 0 ? std::array<int32_t, 3>{a, m, b} : std::array<int32_t, 3>{b, m, a};
            for (int k = 0; k < 3; ++k) {
                const int32_t u = t.Points[size_t(k)], w = t.Points[size_t((k + 1) % 3)];
                const auto key = Key(u, w);
                int32_t e;
                // The base edge has no number until both halves are built; -1 marks its place for
                // the loop at the end.
                if (key == Key(P1, P2)) {
                    baseTriangle[size_t(s)] = c;
                    e = -1;
                } else if (auto it = boundary.find(key); it != boundary.end()) {
                    e = it->second.E;
                    // S = 1 writes slot 1 and S = 2 writes slot 0; the other slot stays as it was.
                    Terrain.GetTriangleEdge(e).Triangles[size_t(2 - it->second.S)] = c;
                } else if (auto d = diagonals.find(key); d != diagonals.end()) {
                    e = d->second;
                    Terrain.GetTriangleEdge(e).Triangles[1] = c;
                } else {
                    // A diagonal met for the first time takes over a crossed edge's slot. Its
                    // second triangle stays -1 until the triangle across it comes up.
                    e = FEdges[nextEdge++];
                    TTerrainTriangleEdge& edge = Terrain.GetTriangleEdge(e);
                    edge.Points = {u, w};
                    edge.Triangles = {c, -1};
                    diagonals[key] = e;
                }
                Terrain.LinesOf(t)[size_t(k)] = e;
            }
            // A corner may still refer to a triangle that no longer touches it, so each is pointed
            // at a new one; the last written wins.
            for (int32_t v : t.Points)
                Terrain.GetPoint(v).SetTriangle(Terrain, c);
        }
        (void)last;
    }
    // The new edge P1-P2 joins the two halves.
    const int32_t e = FEdges[nextEdge++];
    TTerrainTriangleEdge& edge = Terrain.GetTriangleEdge(e);
    edge.Points = {P1, P2};
    edge.Triangles = {baseTriangle[0], baseTriangle[1]};
    for (int32_t c : baseTriangle) {
        TTerrainTriangle& t = Terrain.GetTriangle(c);
        for (int k = 0; k < 3; ++k)
            if (Terrain.LinesOf(t)[size_t(k)] < 0)
                Terrain.LinesOf(t)[size_t(k)] = e;
    }
    // Normals wait until the corners are final.
    if (State == CavityApply)
        for (int32_t c : FTriangles)
            Terrain.GetTriangle(c).CalculateNormals(Terrain);
    Terrain.InvalidateStreams();
}

// Refusals return before Apply, so they leave triangle corners and edge links unwritten.
// CavityDone also covers P1 == P2 and an edge that already exists, both with an empty preview.
int32_t TTerrainCavity::ConstructCavity(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t State)
{
    FPreview.clear();
    FEdges.clear();
    FTriangles.clear();
    for (auto& side : FSide)
        side.clear();
    const int32_t points = Terrain.PointCount();
    if (P1 < 0 || P1 >= points || Terrain.GetPoint(P1).GetTriangle(Terrain) < 0)
        return CavityFirstFree;
    if (P2 < 0 || P2 >= points || Terrain.GetPoint(P2).GetTriangle(Terrain) < 0)
        return CavitySecondFree;
    if (P1 == P2)
        return CavityDone;
    // P1 opens both chains without an edge, which is why Apply reads edges from entry 1 on.
    for (auto& side : FSide)
        side.push_back({P1, -1, -1, -1});
    int32_t E = -1, T = -1;
    int32_t r = AdjacentTriangle(Terrain, P1, P2, E, T);
    if (r != 1)
        return r;
    // A walk never crosses more edges than the TIN has.
    const int32_t limit = Terrain.TriangleLineCount() + 1;
    do {
        FEdges.push_back(E);
        FTriangles.push_back(T);
        r = NextTriangle(Terrain, P1, P2, E, T);
        if (static_cast<int32_t>(FEdges.size()) > limit)
            throw ETerrainStructureInvalid();
    } while (r == 1);
    // NextTriangle's CavityDone must be 0 for a finished walk to reach the planning.
    if (r != 0)
        return r;
    if (!PlanSide(Terrain, 0) || !PlanSide(Terrain, 1))
        return CavityNoCrossing;
    // Apply hands out one old slot per new triangle, so the counts must agree: chains of 3 and 5
    // points give 1 + 3 triangles for 4 crossed ones.
    if (FPlan[0].size() + FPlan[1].size() != FTriangles.size())
        return CavityNoCrossing;
    if (State == CavityPreview) {
        for (int32_t s = 0; s < 2; ++s)
            for (const std::array<int32_t, 3>& tri : FPlan[size_t(s)]) {
                const std::vector<TSidePoint>& p = FSide[size_t(s)];
                std::array<int32_t, 3> v{p[size_t(tri[0])].P, p[size_t(tri[1])].P, p[size_t(tri[2])].P};
                // Swapping the base ends gives side 1 the same clockwise order that Apply writes.
                if (s == 1)
                    std::swap(v[0], v[2]);
                TPreviewTriangle t;
                for (size_t k = 0; k < 3; ++k) {
                    const TTerrainPoint& q = Terrain.GetPoint(v[k]);
                    t.X[k] = q.FX;
                    t.Y[k] = q.FY;
                    t.Z[k] = q.FZ;
                }
                FPreview.push_back(t);
            }
        return CavityDone;
    }
    Apply(Terrain, P1, P2, State);
    return CavityDone;
}

}  // namespace vialtro
