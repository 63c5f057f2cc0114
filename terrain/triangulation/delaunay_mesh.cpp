#include "terrain/triangulation/delaunay_mesh.h"

#include "platform/memory_advice.h"
#include "terrain/hilbert_order.h"
#include "terrain/triangulation/robust_predicates.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vialtro {
namespace {

constexpr int32_t Next[3] = {1, 2, 0};
constexpr int32_t Prev[3] = {2, 0, 1};

// A point's place on the curve and its number.
struct TKeyed {
    uint32_t Key;
    int32_t Point;
};

}  // namespace

void TDelaunayMesh::Reset(const std::vector<double>& X, const std::vector<double>& Y)
{
    FPointCount = static_cast<int32_t>(X.size());
    FX.clear();
    FY.clear();
    platform::ReserveAdvised(FX, X.size() + 3);
    platform::ReserveAdvised(FY, Y.size() + 3);
    FX.assign(X.begin(), X.end());
    FY.assign(Y.begin(), Y.end());
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < X.size(); ++i) {
        if (i == 0 || X[i] < x0) x0 = X[i];
        if (i == 0 || X[i] > x1) x1 = X[i];
        if (i == 0 || Y[i] < y0) y0 = Y[i];
        if (i == 0 || Y[i] > y1) y1 = Y[i];
    }
    double D = 16.0 * std::max(x1 - x0, y1 - y0);
    if (!(D > 0)) D = 16.0;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    FX.push_back(cx + D);
    FY.push_back(cy - D);
    FX.push_back(cx);
    FY.push_back(cy + D);
    FX.push_back(cx - D);
    FY.push_back(cy - D);
    FTris.clear();
    FFree.clear();
    platform::ReserveAdvised(FVertexTri, FX.size());
    platform::ReserveAdvised(FStartOf, FX.size());
    FVertexTri.assign(FX.size(), -1);
    FStartOf.assign(FX.size(), -1);
    FMark.clear();
    FStamp = 0;
    DuplicatePoints = UnplacedPoints = 0;
    SkippedSegments = RefusedSegments = FailedSegments = 0;
    CavityWork = 0;
    FLast = NewTri(FPointCount, FPointCount + 1, FPointCount + 2);
}

int32_t TDelaunayMesh::NewTri(int32_t a, int32_t b, int32_t c)
{
    int32_t t;
    if (!FFree.empty()) {
        t = FFree.back();
        FFree.pop_back();
    } else {
        t = static_cast<int32_t>(FTris.size());
        FTris.push_back({});
        FMark.push_back(0);
    }
    TTri& r = FTris[t];
    r.V[0] = a;
    r.V[1] = b;
    r.V[2] = c;
    r.N[0] = r.N[1] = r.N[2] = -1;
    r.C = 0;
    r.Dead = 0;
    FVertexTri[a] = FVertexTri[b] = FVertexTri[c] = t;
    return t;
}

// The plain determinants decide when they clear their forward error bound
// (the bounds of the exact predicates' first stage); otherwise the exact
// predicates answer.
inline double OrientFiltered(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double l = (ax - cx) * (by - cy), r = (ay - cy) * (bx - cx);
    const double det = l - r;
    const double bound = 3.3306690738754716e-16 * (std::fabs(l) + std::fabs(r));
    if (det > bound || -det > bound) return det;
    return Orient2D({ax, ay}, {bx, by}, {cx, cy});
}

double TDelaunayMesh::Orient(int32_t a, int32_t b, int32_t c) const
{
    return OrientFiltered(FX[a], FY[a], FX[b], FY[b], FX[c], FY[c]);
}

double TDelaunayMesh::InCircleV(int32_t a, int32_t b, int32_t c, int32_t d) const
{
    const double dx = FX[d], dy = FY[d];
    const double adx = FX[a] - dx, ady = FY[a] - dy, bdx = FX[b] - dx, bdy = FY[b] - dy;
    const double cdx = FX[c] - dx, cdy = FY[c] - dy;
    const double bc = bdx * cdy, cb = cdx * bdy, ca = cdx * ady, ac = adx * cdy, ab = adx * bdy, ba = bdx * ady;
    const double al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
    const double det = al * (bc - cb) + bl * (ca - ac) + cl * (ab - ba);
    const double perm = (std::fabs(bc) + std::fabs(cb)) * al + (std::fabs(ca) + std::fabs(ac)) * bl +
                        (std::fabs(ab) + std::fabs(ba)) * cl;
    const double bound = 1.1102230246251577e-15 * perm;
    if (det > bound || -det > bound) return det;
    return InCircleAdapt({FX[a], FY[a]}, {FX[b], FY[b]}, {FX[c], FY[c]}, {FX[d], FY[d]}, perm);
}

void TDelaunayMesh::Link(int32_t t, int32_t side, int32_t u, int32_t uside)
{
    FTris[t].N[side] = u;
    if (u >= 0) FTris[u].N[uside] = t;
}

int32_t TDelaunayMesh::SideOf(int32_t t, int32_t a, int32_t b) const
{
    const TTri& r = FTris[t];
    for (int32_t i = 0; i < 3; ++i)
        if (r.V[i] == a && r.V[Next[i]] == b) return i;
    return -1;
}

int32_t TDelaunayMesh::Locate(int32_t P, bool& Duplicate)
{
    Duplicate = false;
    const TPredicatePoint p{FX[P], FY[P]};
    int32_t t = FLast;
    int32_t from = -1;
    const size_t limit = FTris.size() * 3 + 16;
    for (size_t step = 0; step < limit; ++step) {
        const TTri& r = FTris[t];
        int32_t go = -1;
        const int32_t start = static_cast<int32_t>(step % 3);
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t i = (start + k) % 3;
            if (r.N[i] == from && from >= 0) continue;
            const int32_t a = r.V[i], b = r.V[Next[i]];
            if (OrientFiltered(FX[a], FY[a], FX[b], FY[b], p.X, p.Y) < 0) {
                go = i;
                break;
            }
        }
        if (go < 0) {
            for (int32_t v : r.V)
                if (FX[v] == p.X && FY[v] == p.Y) Duplicate = true;
            return t;
        }
        from = t;
        t = r.N[go];
        if (t < 0) return -1;
    }
    return -1;
}

bool TDelaunayMesh::Insert(int32_t P) { return Place(P) == TPlaced::Inserted; }

TDelaunayMesh::TPlaced TDelaunayMesh::Place(int32_t P)
{
    if (P < 0 || P >= FPointCount || FVertexTri[P] >= 0) return TPlaced::Unplaced;
    bool dup = false;
    const int32_t t0 = Locate(P, dup);
    if (dup) return TPlaced::Duplicate;
    if (t0 < 0) return TPlaced::Unplaced;
    // A point strictly inside its triangle splits it in three and the new
    // sides are flipped until every side is locally Delaunay; a point on a
    // side takes the cavity of the triangles whose circles hold it.
    const TTri& r = FTris[t0];
    if (Orient(r.V[0], r.V[1], P) > 0 && Orient(r.V[1], r.V[2], P) > 0 && Orient(r.V[2], r.V[0], P) > 0) {
        InsertInside(P, t0);
        return TPlaced::Inserted;
    }
    return InsertCavity(P, t0) ? TPlaced::Inserted : TPlaced::Unplaced;
}

void TDelaunayMesh::SetNeighbour(int32_t u, int32_t from, int32_t to)
{
    if (u < 0) return;
    TTri& q = FTris[u];
    for (int32_t i = 0; i < 3; ++i)
        if (q.N[i] == from) {
            q.N[i] = to;
            return;
        }
}

void TDelaunayMesh::InsertInside(int32_t P, int32_t t0)
{
    const TTri r = FTris[t0];
    const int32_t a = r.V[0], b = r.V[1], c = r.V[2];
    const int32_t t1 = NewTri(b, c, P), t2 = NewTri(c, a, P);
    TTri& A = FTris[t0];
    A.V[2] = P;
    A.N[1] = t1;
    A.N[2] = t2;
    A.C = r.C & 1;
    TTri& B = FTris[t1];
    B.N[0] = r.N[1];
    B.N[1] = t2;
    B.N[2] = t0;
    B.C = r.C >> 1 & 1;
    TTri& C = FTris[t2];
    C.N[0] = r.N[2];
    C.N[1] = t0;
    C.N[2] = t1;
    C.C = r.C >> 2 & 1;
    SetNeighbour(r.N[1], t0, t1);
    SetNeighbour(r.N[2], t0, t2);
    FVertexTri[a] = FVertexTri[b] = FVertexTri[P] = t0;
    FLast = t0;
    FStack.clear();
    FStack.push_back(t0);
    FStack.push_back(t1);
    FStack.push_back(t2);
    // Each stacked triangle has P as its third vertex; its side 0 faces away.
    while (!FStack.empty()) {
        const int32_t t = FStack.back();
        FStack.pop_back();
        TTri& T = FTris[t];
        const int32_t u = T.N[0];
        if (u < 0 || (T.C & 1)) continue;
        const int32_t x = T.V[0], y = T.V[1];
        TTri& U = FTris[u];
        const int32_t j = U.V[0] == y ? 0 : (U.V[1] == y ? 1 : 2);
        const int32_t d = U.V[Prev[j]];
        if (!(InCircleV(x, y, P, d) > 0)) continue;
        // Flip x-y to P-d: t becomes (x, d, P), u becomes (d, y, P).
        const int32_t ux = U.N[Next[j]], uy = U.N[Prev[j]];
        const uint8_t cx = U.C >> Next[j] & 1, cy = U.C >> Prev[j] & 1;
        const int32_t ty = T.N[1];
        const uint8_t ctp = T.C >> 1 & 1, cpx = T.C >> 2 & 1;
        T.V[1] = d;
        T.N[0] = ux;
        T.N[1] = u;
        T.C = static_cast<uint8_t>(cx | cpx << 2);
        U.V[0] = d;
        U.V[1] = y;
        U.V[2] = P;
        U.N[0] = uy;
        U.N[1] = ty;
        U.N[2] = t;
        U.C = static_cast<uint8_t>(cy | ctp << 1);
        SetNeighbour(ux, u, t);
        SetNeighbour(ty, t, u);
        FVertexTri[x] = t;
        FVertexTri[y] = u;
        FStack.push_back(t);
        FStack.push_back(u);
    }
}

bool TDelaunayMesh::InsertCavity(int32_t P, int32_t t0)
{
    FStamp += 2;
    if (FStamp >= 0xFFFFFFF0u) {
        std::fill(FMark.begin(), FMark.end(), 0);
        FStamp = 2;
    }
    const uint32_t in = FStamp, out = FStamp + 1;
    FCavity.clear();
    FStack.clear();
    FStack.push_back(t0);
    FMark[t0] = in;
    while (!FStack.empty()) {
        const int32_t u = FStack.back();
        FStack.pop_back();
        FCavity.push_back(u);
        const TTri& r = FTris[u];
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t n = r.N[i];
            if (n < 0 || (r.C >> i & 1) || FMark[n] == in || FMark[n] == out) continue;
            const TTri& q = FTris[n];
            if (InCircleV(q.V[0], q.V[1], q.V[2], P) > 0) {
                FMark[n] = in;
                FStack.push_back(n);
            } else {
                FMark[n] = out;
            }
        }
    }
    FBoundary.clear();
    for (int32_t u : FCavity) {
        const TTri& r = FTris[u];
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t n = r.N[i];
            if (n >= 0 && FMark[n] == in && !(r.C >> i & 1)) continue;
            const int32_t a = r.V[i], b = r.V[Next[i]];
            FBoundary.push_back({a, b, n, n >= 0 ? SideOf(n, b, a) : -1, static_cast<uint8_t>(r.C >> i & 1)});
        }
    }
    for (int32_t u : FCavity) {
        FTris[u].Dead = 1;
        FFree.push_back(u);
    }
    int32_t last = -1;
    for (const TBoundary& e : FBoundary) {
        const int32_t t = NewTri(e.A, e.B, P);
        FTris[t].C = e.C;
        Link(t, 0, e.Outer, e.OuterSide);
        FStartOf[e.A] = t;
        last = t;
    }
    for (const TBoundary& e : FBoundary) {
        const int32_t t = FStartOf[e.A];
        Link(t, 1, FStartOf[e.B], 2);
    }
    FLast = last;
    return true;
}

bool TDelaunayMesh::InsertAll(const std::vector<int32_t>& Points, int32_t& Failed, void (*Progress)(void*, size_t),
                              void* Context)
{
    Failed = -1;
    if (Points.empty()) return true;
    double x0 = FX[Points[0]], x1 = x0, y0 = FY[Points[0]], y1 = y0;
    for (int32_t p : Points) {
        x0 = std::min(x0, FX[p]);
        x1 = std::max(x1, FX[p]);
        y0 = std::min(y0, FY[p]);
        y1 = std::max(y1, FY[p]);
    }
    const double sx = x1 > x0 ? 65535.0 / (x1 - x0) : 0.0;
    const double sy = y1 > y0 ? 65535.0 / (y1 - y0) : 0.0;
    // By curve position, equal positions by point number.
    std::vector<TKeyed> order;
    platform::ReserveAdvised(order, Points.size());
    for (int32_t p : Points) {
        const auto hx = static_cast<uint32_t>((FX[p] - x0) * sx);
        const auto hy = static_cast<uint32_t>((FY[p] - y0) * sy);
        order.push_back({HilbertKey(hx, hy), p});
    }
    if (std::is_sorted(Points.begin(), Points.end()))
        RadixSort(order, 32, [](const TKeyed& k) { return k.Key; });
    else
        std::sort(order.begin(), order.end(), [](const TKeyed& a, const TKeyed& b) {
            return a.Key < b.Key || (a.Key == b.Key && a.Point < b.Point);
        });
    // Large fresh buffers are backed by huge pages where the system allows:
    // filling them then costs far fewer page faults.
    platform::ReserveAdvised(FTris, 2 * Points.size() + 8);
    platform::ReserveAdvised(FMark, 2 * Points.size() + 8);
    size_t done = 0;
    const auto heard = [&] {
        if (Progress && ++done % 16384 == 0)
            Progress(Context, done);
    };
    // A point left out is counted by its cause and the run goes on.
    const auto leftOut = [&](TPlaced placed, int32_t p) {
        if (placed == TPlaced::Inserted) return false;
        ++(placed == TPlaced::Duplicate ? DuplicatePoints : UnplacedPoints);
        if (Failed < 0) Failed = p;
        return true;
    };
    // Into a mesh that holds only the super triangle the points go under
    // numbers in insertion order, so that the coordinates and vertex links
    // of neighbouring vertices lie side by side in memory; the same
    // insertions in the same order make the same triangles, which get the
    // points' own numbers back at the end.
    const size_t m = order.size();
    if (FTris.size() != 1 || !FFree.empty() || m > static_cast<size_t>(FPointCount)) {
        for (const TKeyed& k : order) {
            const int32_t p = k.Point;
            if (!leftOut(Place(p), p)) heard();
        }
        return Failed < 0;
    }
    std::vector<int32_t> own;
    platform::ReserveAdvised(own, m);
    own.resize(m);
    std::vector<double> ownX, ownY;
    ownX.swap(FX);
    ownY.swap(FY);
    platform::ReserveAdvised(FX, ownX.size());
    platform::ReserveAdvised(FY, ownY.size());
    FX.assign(ownX.size(), 0);
    FY.assign(ownY.size(), 0);
    for (size_t k = 0; k < m; ++k) {
        own[k] = order[k].Point;
        FX[k] = ownX[static_cast<size_t>(own[k])];
        FY[k] = ownY[static_cast<size_t>(own[k])];
    }
    for (size_t v = static_cast<size_t>(FPointCount); v < ownX.size(); ++v) {
        FX[v] = ownX[v];
        FY[v] = ownY[v];
    }
    for (size_t k = 0; k < m; ++k)
        if (!leftOut(Place(static_cast<int32_t>(k)), own[k])) heard();
    FX.swap(ownX);
    FY.swap(ownY);
    for (TTri& r : FTris)
        for (int32_t& v : r.V)
            if (v < FPointCount) v = own[static_cast<size_t>(v)];
    std::vector<int32_t> vertexTri;
    platform::ReserveAdvised(vertexTri, FVertexTri.size());
    vertexTri.assign(FVertexTri.size(), -1);
    for (size_t k = 0; k < m; ++k)
        if (FVertexTri[k] >= 0) vertexTri[static_cast<size_t>(own[k])] = FVertexTri[k];
    for (size_t v = static_cast<size_t>(FPointCount); v < vertexTri.size(); ++v) vertexTri[v] = FVertexTri[v];
    FVertexTri.swap(vertexTri);
    return Failed < 0;
}

void TDelaunayMesh::MarkConstrained(int32_t A, int32_t B)
{
    int32_t t = FVertexTri[A];
    const int32_t start = t;
    do {
        TTri& r = FTris[t];
        int32_t i = r.V[0] == A ? 0 : (r.V[1] == A ? 1 : 2);
        if (r.V[Next[i]] == B) {
            r.C |= static_cast<uint8_t>(1u << i);
            const int32_t n = r.N[i];
            if (n >= 0) {
                const int32_t j = SideOf(n, B, A);
                if (j >= 0) FTris[n].C |= static_cast<uint8_t>(1u << j);
            }
            return;
        }
        t = r.N[Prev[i]];
    } while (t >= 0 && t != start);
}

TDelaunayMesh::TForce TDelaunayMesh::ForceSegment(int32_t A, int32_t B)
{
    if (A < 0 || B < 0 || A >= FPointCount || B >= FPointCount || FVertexTri[A] < 0 || FVertexTri[B] < 0) {
        ++SkippedSegments;
        return TForce::NotInserted;
    }
    const TForce f = Force(A, B);
    if (f == TForce::Crosses) ++RefusedSegments;
    if (f == TForce::Failed) ++FailedSegments;
    return f;
}

TDelaunayMesh::TForce TDelaunayMesh::Force(int32_t A, int32_t B)
{
    if (A == B) return TForce::Forced;
    // The whole segment is looked at before anything changes, so that a
    // segment refused for a crossing leaves no stretch of it behind.
    int32_t reached = -1;
    bool crosses = false;
    for (int32_t at = A, steps = 0; at != B; at = reached, ++steps) {
        if (!TraceStretch(at, B, false, reached, crosses) || reached == at || steps > FPointCount)
            return TForce::Failed;
        if (crosses) return TForce::Crosses;
    }
    // Stretch by stretch, from one vertex on the segment to the next: each
    // step moves strictly on towards B.
    for (int32_t at = A; at != B; at = reached) {
        int32_t to = -1;
        if (!TraceStretch(at, B, false, to, crosses) || crosses) return TForce::Failed;
        if (!TraceStretch(at, to, true, reached, crosses) || crosses || reached != to) return TForce::Failed;
        if (FCrossed.empty())
            MarkConstrained(at, to);
        else if (!ReplaceCrossed(at, to))
            return TForce::Failed;
    }
    return TForce::Forced;
}

bool TDelaunayMesh::TraceStretch(int32_t A, int32_t B, bool Collect, int32_t& Reached, bool& Crosses)
{
    Reached = -1;
    Crosses = false;
    if (Collect) {
        FCrossed.clear();
        FLeft.clear();
        FRight.clear();
    }
    // Turn around A for the triangle whose far side the segment crosses; a
    // neighbour of A on the segment ends the stretch there.
    int32_t t = FVertexTri[A];
    if (t < 0) return false;
    const int32_t start = t;
    int32_t f = -1, g = -1, ti = -1;
    const double bx = FX[B] - FX[A], by = FY[B] - FY[A];
    const size_t limit = FTris.size() + 3;
    size_t steps = 0;
    do {
        const TTri& r = FTris[t];
        const int32_t i = r.V[0] == A ? 0 : (r.V[1] == A ? 1 : 2);
        if (r.V[i] != A) return false;
        const int32_t rf = r.V[Next[i]], rg = r.V[Prev[i]];
        if (rf == B || rg == B) {
            Reached = B;
            return true;
        }
        const double of = Orient(A, B, rf), og = Orient(A, B, rg);
        for (int32_t v : {rf, rg}) {
            const double o = v == rf ? of : og;
            if (o == 0 && !IsSuper(v) && (FX[v] - FX[A]) * bx + (FY[v] - FY[A]) * by > 0) {
                Reached = v;
                return true;
            }
        }
        if (of < 0 && og > 0) {
            f = rf;
            g = rg;
            ti = i;
            break;
        }
        t = r.N[Prev[i]];
        if (++steps > limit) return false;
    } while (t >= 0 && t != start);
    if (ti < 0) return false;
    // Walk along the segment through the crossed triangles.
    if (Collect) {
        FCrossed.push_back(t);
        FRight.assign({A, f});
        FLeft.assign({A, g});
    }
    int32_t cur = t;
    int32_t side = Next[ti];  // the side f-g of the current triangle
    for (steps = 0; steps <= limit; ++steps) {
        if (FTris[cur].C >> side & 1) {
            Crosses = true;
            return true;
        }
        const int32_t u = FTris[cur].N[side];
        if (u < 0) return false;
        const int32_t j = SideOf(u, g, f);
        if (j < 0) return false;
        const int32_t w = FTris[u].V[Prev[j]];
        if (Collect) FCrossed.push_back(u);
        if (w == B) {
            if (Collect) {
                FRight.push_back(B);
                FLeft.push_back(B);
            }
            Reached = B;
            return true;
        }
        const double o = Orient(A, B, w);
        if (o == 0) {
            // A vertex on the segment: the stretch ends there.
            Reached = w;
            return true;
        }
        if (o < 0) {
            if (Collect) FRight.push_back(w);
            f = w;
            side = SideOf(u, w, g);
        } else {
            if (Collect) FLeft.push_back(w);
            g = w;
            side = SideOf(u, f, w);
        }
        cur = u;
    }
    return false;
}

bool TDelaunayMesh::ReplaceCrossed(int32_t A, int32_t B)
{
    // The outline of the crossed region with its outside neighbours.
    FStamp += 2;
    if (FStamp >= 0xFFFFFFF0u) {
        std::fill(FMark.begin(), FMark.end(), 0);
        FStamp = 2;
    }
    const uint32_t member = FStamp;
    for (int32_t u : FCrossed) FMark[u] = member;
    FBoundary.clear();
    // A constrained side between two crossed triangles (one the segment
    // passes on both sides of without crossing it) comes back as two
    // sides of the cavities' outline and keeps its mark.
    std::vector<uint64_t> kept;
    for (int32_t u : FCrossed) {
        const TTri& r = FTris[u];
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t n = r.N[i];
            if (n >= 0 && FMark[n] == member) {
                if (r.C >> i & 1)
                    kept.push_back(static_cast<uint64_t>(static_cast<uint32_t>(r.V[i])) << 32 |
                                   static_cast<uint32_t>(r.V[Next[i]]));
                continue;
            }
            FBoundary.push_back({r.V[i], r.V[Next[i]], n, n >= 0 ? SideOf(n, r.V[Next[i]], r.V[i]) : -1,
                                 static_cast<uint8_t>(r.C >> i & 1)});
        }
    }
    for (int32_t u : FCrossed) {
        FTris[u].Dead = 1;
        FFree.push_back(u);
    }
    std::vector<int32_t> made;
    Retriangulate(FLeft, true, made);
    Retriangulate(FRight, false, made);
    // Link the new triangles to each other and to the outline: the sides of
    // the new triangles, of the outline and the constrained sides kept,
    // each keyed by its two vertices in either direction, so that sorting
    // brings the entries of one edge together.
    struct TSide {
        uint64_t Key;
        // A new triangle's side: the triangle and side; an outline side:
        // -1 and its place in FBoundary; a kept side: -2 and its first
        // vertex.
        int32_t T, S;
    };
    const auto edgeKey = [](int32_t a, int32_t b) {
        const auto lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
        return static_cast<uint64_t>(lo) << 32 | hi;
    };
    std::vector<TSide> sides;
    sides.reserve(made.size() * 3 + FBoundary.size() + kept.size());
    for (int32_t m : made)
        for (int32_t i = 0; i < 3; ++i) sides.push_back({edgeKey(FTris[m].V[i], FTris[m].V[Next[i]]), m, i});
    for (size_t k = 0; k < FBoundary.size(); ++k)
        sides.push_back({edgeKey(FBoundary[k].A, FBoundary[k].B), -1, static_cast<int32_t>(k)});
    for (uint64_t k : kept) {
        const auto a = static_cast<int32_t>(k >> 32), b = static_cast<int32_t>(k & 0xFFFFFFFFu);
        sides.push_back({edgeKey(a, b), -2, a});
    }
    // Many sides go by their keys' digits: a key is two vertex numbers.
    if (sides.size() > 4096) {
        int32_t bits = 1;
        while (bits < 32 && (int64_t{1} << bits) < static_cast<int64_t>(FX.size())) ++bits;
        RadixSort(sides, 2 * bits, [bits](const TSide& s) { return s.Key >> 32 << bits | (s.Key & 0xFFFFFFFFu); });
    } else {
        std::sort(sides.begin(), sides.end(), [](const TSide& a, const TSide& b) { return a.Key < b.Key; });
    }
    for (size_t i = 0, j = 0; i < sides.size(); i = j) {
        // The new triangles' sides of this edge, by direction.
        const TSide *from = nullptr, *to = nullptr;
        for (j = i; j < sides.size() && sides[j].Key == sides[i].Key; ++j)
            if (sides[j].T >= 0) {
                const bool up = FTris[sides[j].T].V[sides[j].S] < FTris[sides[j].T].V[Next[sides[j].S]];
                (up ? from : to) = &sides[j];
            }
        const auto sideFrom = [&](int32_t a) -> const TSide* {
            if (from && FTris[from->T].V[from->S] == a) return from;
            return to && FTris[to->T].V[to->S] == a ? to : nullptr;
        };
        if (from && to) Link(from->T, from->S, to->T, to->S);
        for (size_t k = i; k < j; ++k) {
            if (sides[k].T >= 0) continue;
            const bool outline = sides[k].T == -1;
            const TBoundary* e = outline ? &FBoundary[static_cast<size_t>(sides[k].S)] : nullptr;
            // None cannot happen for a consistent mesh: the new triangles
            // hold every side of the outline and between crossed triangles.
            const TSide* s = sideFrom(outline ? e->A : sides[k].S);
            if (!s) return false;
            if (outline) {
                Link(s->T, s->S, e->Outer, e->OuterSide);
                if (!e->C) continue;
            }
            FTris[s->T].C |= static_cast<uint8_t>(1u << s->S);
        }
    }
    for (int32_t m : made)
        for (int32_t v : FTris[m].V) FVertexTri[v] = m;
    FLast = made.empty() ? FLast : made.back();
    MarkConstrained(A, B);
    return true;
}

namespace {

// Small cavities go to the direct recursion, whose cost is quadratic in the
// cavity's size but tiny below this.
constexpr size_t SmallCavity = 24;

// A fixed sequence, so that the same cavity is always triangulated alike.
struct TShuffle {
    uint64_t S;
    uint32_t Below(uint32_t n)
    {
        S ^= S << 13;
        S ^= S >> 7;
        S ^= S << 17;
        return static_cast<uint32_t>((S >> 11) % n);
    }
};

}  // namespace

void TDelaunayMesh::Retriangulate(const std::vector<int32_t>& Chain, bool Left, std::vector<int32_t>& Out)
{
    if (Chain.size() < 3) return;
    // The cavity's vertices counter-clockwise, starting and ending at the
    // segment's end points: the chain of the left side runs the other way.
    std::vector<int32_t> v(Chain);
    if (Left) std::reverse(v.begin(), v.end());
    if (Chain.size() > SmallCavity && TriangulateCavity(v, Out)) return;
    TriangulateChain(Chain, 0, static_cast<int32_t>(Chain.size()) - 1, Left, Out);
}

// The constrained Delaunay triangulation of the cavity V (counter-clockwise,
// V.front()-V.back() the forced segment) in expected time linear in its
// size: the inner vertices are taken out of the outline in a random order
// and put back in the reverse order, each one then known to lie beside the
// side its two neighbours of the moment make. Putting a vertex back digs
// out the triangles beyond that side whose circles hold it, or that it
// lies behind. A vertex closer to the segment than both its neighbours is
// not taken out while it is so. The result is checked to tile the cavity;
// false (nothing made) sends the cavity to the direct recursion.
bool TDelaunayMesh::TriangulateCavity(const std::vector<int32_t>& V, std::vector<int32_t>& Out)
{
    const auto m = static_cast<uint32_t>(V.size());
    std::vector<uint32_t> prev(m), next(m), order(m - 2);
    for (uint32_t i = 0; i < m; ++i) {
        prev[i] = i == 0 ? m - 1 : i - 1;
        next[i] = i + 1 == m ? 0 : i + 1;
    }
    for (uint32_t i = 0; i < m - 2; ++i) order[i] = i + 1;
    TShuffle rng{0x9E3779B97F4A7C15ull ^ m};
    for (uint32_t i = m - 2; i > 1; --i) std::swap(order[i - 1], order[rng.Below(i)]);
    // Distances from the segment's line compared by the cross product of
    // the segment with their difference; a difference within rounding
    // counts as none.
    const int32_t s0 = V[m - 1], s1 = V[0];
    const double lx = FX[s1] - FX[s0], ly = FY[s1] - FY[s0];
    auto closer = [&](uint32_t p, uint32_t q) {
        const double l = lx * (FY[V[p]] - FY[V[q]]), r = ly * (FX[V[p]] - FX[V[q]]);
        const double d = l - r;
        return d < 0 && -d > 1e-15 * (std::fabs(l) + std::fabs(r));
    };
    for (uint32_t k = m - 2; k-- > 1;) {
        // The vertex at k goes out unless it lies closer than both its
        // neighbours; then another one before it is tried.
        uint32_t j = k, tries = 0;
        while (closer(order[j], prev[order[j]]) && closer(order[j], next[order[j]])) {
            if (++tries > 2 * m + 8) return false;
            j = tries < 32 ? rng.Below(k + 1) : (j + 1) % (k + 1);
        }
        std::swap(order[j], order[k]);
        const uint32_t p = order[k];
        next[prev[p]] = next[p];
        prev[next[p]] = prev[p];
    }
    // The triangles of the cavity by positions in V, counter-clockwise,
    // side i from corner i to corner i + 1, N[i] the triangle across it
    // (-1 on the outline of the moment); at[a] names the triangle and side
    // of the outline side from a.
    struct TCavityTri {
        uint32_t V[3];
        int32_t N[3];
        bool Dead;
    };
    std::vector<TCavityTri> tris;
    tris.reserve(2 * static_cast<size_t>(m));
    std::vector<int32_t> at(m, -1);
    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        tris.push_back({{a, b, c}, {-1, -1, -1}, false});
        return static_cast<int32_t>(tris.size()) - 1;
    };
    // Side s of triangle t faces u (both ways when u is a triangle), or is
    // an outline side.
    auto face = [&](int32_t t, int32_t s, int32_t u) {
        tris[static_cast<size_t>(t)].N[s] = u < 0 ? -1 : u / 3;
        if (u >= 0)
            tris[static_cast<size_t>(u / 3)].N[u % 3] = t;
        else
            at[tris[static_cast<size_t>(t)].V[s]] = 3 * t + s;
    };
    const int32_t first = add(0, order[0], m - 1);
    for (int32_t i = 0; i < 3; ++i) face(first, i, -1);
    struct TTask {
        // Beyond: the triangle and side of W-V seen from beyond it, -1 none.
        uint32_t U, V, W;
        int32_t Beyond;
    };
    std::vector<TTask> tasks;
    for (uint32_t k = 1; k < m - 2; ++k) {
        const uint32_t u = order[k], w = prev[u];
        // The new triangles fan around u from next[u] to prev[u], each one
        // sharing a side with the one made before it.
        int32_t made = -1;
        const int32_t beyond = at[w];
        if (beyond < 0) return false;
        tasks.push_back({u, next[u], w, beyond});
        while (!tasks.empty()) {
            // A mesh that digs on and on is no cavity of this kind.
            if (tris.size() > 32 * static_cast<size_t>(m) + 64) return false;
            const TTask t = tasks.back();
            tasks.pop_back();
            // The triangle beyond the side W-V, away from U.
            bool keep = t.Beyond < 0;
            uint32_t x = 0;
            int32_t bt = -1, bs = 0;
            if (!keep) {
                bt = t.Beyond / 3;
                bs = t.Beyond % 3;
                const TCavityTri& r = tris[static_cast<size_t>(bt)];
                if (r.Dead || r.V[bs] != t.W || r.V[Next[bs]] != t.V) return false;
                x = r.V[Prev[bs]];
                CavityWork += 2;
                keep = Orient(V[t.U], V[t.V], V[t.W]) > 0 && !(InCircleV(V[t.W], V[t.V], V[x], V[t.U]) > 0);
            }
            if (keep) {
                const int32_t n = add(t.U, t.V, t.W);
                face(n, 1, t.Beyond);
                if (made < 0)
                    face(n, 0, -1);
                else
                    face(n, 0, 3 * made + 2);
                made = n;
                continue;
            }
            TCavityTri& r = tris[static_cast<size_t>(bt)];
            r.Dead = true;
            const int32_t nx = r.N[Prev[bs]], nv = r.N[Next[bs]];
            const auto across = [&](int32_t n, uint32_t a, uint32_t b) {
                if (n < 0) return -1;
                const TCavityTri& q = tris[static_cast<size_t>(n)];
                for (int32_t i = 0; i < 3; ++i)
                    if (q.V[i] == a && q.V[Next[i]] == b) return 3 * n + i;
                return -2;
            };
            const int32_t bx = across(nx, t.W, x), bv = across(nv, x, t.V);
            if (bx == -2 || bv == -2) return false;
            tasks.push_back({t.U, x, t.W, bx});
            tasks.push_back({t.U, t.V, x, bv});
        }
        if (made < 0) return false;
        face(made, 2, -1);
    }
    // The triangles must tile the cavity: m - 2 of them, counter-clockwise,
    // each outline side used once, every other side matched by its twin.
    std::vector<std::array<uint32_t, 3>> out;
    out.reserve(m - 2);
    std::vector<bool> outline(m);
    for (size_t i = 0; i < tris.size(); ++i) {
        const TCavityTri& r = tris[i];
        if (r.Dead) continue;
        for (int32_t j = 0; j < 3; ++j) {
            const uint32_t a = r.V[j], b = r.V[Next[j]];
            if (r.N[j] < 0) {
                if (b != (a + 1 == m ? 0 : a + 1) || outline[a]) return false;
                outline[a] = true;
                continue;
            }
            const TCavityTri& q = tris[static_cast<size_t>(r.N[j])];
            bool twin = false;
            for (int32_t i2 = 0; i2 < 3; ++i2)
                twin |= q.V[i2] == b && q.V[Next[i2]] == a && q.N[i2] == static_cast<int32_t>(i);
            if (q.Dead || !twin) return false;
        }
        ++CavityWork;
        if (!(Orient(V[r.V[0]], V[r.V[1]], V[r.V[2]]) > 0)) return false;
        const int32_t lo = r.V[0] < r.V[1] ? (r.V[0] < r.V[2] ? 0 : 2) : (r.V[1] < r.V[2] ? 1 : 2);
        out.push_back({r.V[lo], r.V[Next[lo]], r.V[Prev[lo]]});
    }
    if (out.size() != m - 2 || std::find(outline.begin(), outline.end(), false) != outline.end()) return false;
    std::sort(out.begin(), out.end());
    for (const auto& t : out) Out.push_back(NewTri(V[t[0]], V[t[1]], V[t[2]]));
    return true;
}

// The constrained Delaunay triangulation of the polygon Chain[lo..hi] closed
// by the base Chain[lo]-Chain[hi]: the apex is the vertex whose circle with
// the base holds no other vertex of the chain.
void TDelaunayMesh::TriangulateChain(const std::vector<int32_t>& Chain, int32_t lo, int32_t hi, bool Left,
                                     std::vector<int32_t>& Out)
{
    if (hi - lo < 2) return;
    const int32_t a = Left ? Chain[lo] : Chain[hi];
    const int32_t b = Left ? Chain[hi] : Chain[lo];
    int32_t c = lo + 1;
    for (int32_t j = lo + 2; j < hi; ++j) {
        ++CavityWork;
        if (InCircleV(a, b, Chain[c], Chain[j]) > 0) c = j;
    }
    TriangulateChain(Chain, lo, c, Left, Out);
    TriangulateChain(Chain, c, hi, Left, Out);
    Out.push_back(NewTri(a, b, Chain[c]));
}

bool TDelaunayMesh::RestoreHull()
{
    // Every corner of the hull has a triangle outside the hull, and every
    // such triangle has a super-triangle vertex: the corners are among the
    // neighbours of the super triangle.
    std::vector<int32_t> pts;
    std::vector<bool> seen(static_cast<size_t>(FPointCount));
    for (const TTri& r : FTris) {
        if (r.Dead || !(IsSuper(r.V[0]) || IsSuper(r.V[1]) || IsSuper(r.V[2]))) continue;
        for (int32_t v : r.V)
            if (!IsSuper(v) && !seen[static_cast<size_t>(v)]) {
                seen[static_cast<size_t>(v)] = true;
                pts.push_back(v);
            }
    }
    if (pts.size() < 3) return true;
    std::sort(pts.begin(), pts.end(), [&](int32_t a, int32_t b) {
        return FX[a] < FX[b] || (FX[a] == FX[b] && FY[a] < FY[b]);
    });
    std::vector<int32_t> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Orient(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lo = k + 1; i-- > 0;) {
        while (k >= lo && Orient(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    h.resize(k > 0 ? k - 1 : 0);
    bool ok = true;
    if (h.size() >= 3)
        for (size_t i = 0; i < h.size(); ++i)
            if (Force(h[i], h[(i + 1) % h.size()]) != TForce::Forced) ok = false;
    return ok;
}

int32_t TDelaunayMesh::FiniteTriangleCount() const
{
    int32_t n = 0;
    for (const TTri& r : FTris)
        if (!r.Dead && !IsSuper(r.V[0]) && !IsSuper(r.V[1]) && !IsSuper(r.V[2])) ++n;
    return n;
}

}  // namespace vialtro
