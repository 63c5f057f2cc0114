/*
 * Keeps a terrain's triangles ordered, shaded and linked by index. Ordering goes first, then the
 * normal from the ordered corners, then the slope from the normal's stored Z; the answered tangent
 * feeds the terrain's slope extents. The same stages exist one triangle at a time and in batches,
 * and both must give the same results. Neighbour queries read the edges held by the terrain and
 * compare their sides with Index, so exchanging or removing a triangle has to rewrite the edges
 * that name it along with the list entries.
 */
#include "terrain/terrain_triangle.h"

#include "terrain/terrain.h"

#include "engine/vector_types.h"
#include "geometry/space_helpers.h"

#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vialtro {

namespace {

// The corner k (0 to 2) must hold a valid point index. There is no check here, and an unset link
// of -1 would turn into a huge subscript.
const TTerrainPoint& Vertex(const TTerrain& T, const TTerrainTriangle& t, int k)
{
    return T.PointList[static_cast<size_t>(t.Points[static_cast<size_t>(k)])];
}

// Maps every occurrence of a to b and of b to a.
void ExchangeValue(int32_t& v, int32_t a, int32_t b)
{
    // The second test must be an else: with two plain tests a value a would become b and then at
    // once a again.
    if (v == a)
        v = b;
    else if (v == b)
        v = a;
}

}  // namespace

double TTerrainTriangle::GetminX(const TTerrain& T) const
{
    return std::min({Vertex(T, *this, 0).FX, Vertex(T, *this, 1).FX, Vertex(T, *this, 2).FX});
}
double TTerrainTriangle::GetminY(const TTerrain& T) const
{
    return std::min({Vertex(T, *this, 0).FY, Vertex(T, *this, 1).FY, Vertex(T, *this, 2).FY});
}
double TTerrainTriangle::GetmaxX(const TTerrain& T) const
{
    return std::max({Vertex(T, *this, 0).FX, Vertex(T, *this, 1).FX, Vertex(T, *this, 2).FX});
}
double TTerrainTriangle::GetmaxY(const TTerrain& T) const
{
    return std::max({Vertex(T, *this, 0).FY, Vertex(T, *this, 1).FY, Vertex(T, *this, 2).FY});
}

// Assigning FColor directly would skip the two notices to the terrain.
void TTerrainTriangle::SetColor(TTerrain& T, uint32_t AColor)
{
    FColor = AColor;
    T.Change();
    T.InvalidateStreams();
}

// The sign is turned because a well ordered triangle's normal points down. Z = -1 gives 0 (level),
// Z = -0.6 gives 0.8 / 0.6 = 1.333, Z = 0 gives a huge number, and a positive Z gives a negative
// tangent.
double SlopeTangent(float NormalZ) { return std::tan(std::acos(-static_cast<double>(NormalZ))); }

// An empty range is inside out, so the first tangent sets both bounds and merging an empty range
// changes nothing.
TSlopeTangentRange::TSlopeTangentRange() : Least(DBL_MAX), Largest(-DBL_MAX) {}

void TSlopeTangentRange::AddFully(const TSlopeTangent& Tangent, float NormalZ)
{
    // std::min and std::max pass over a NaN as the full computation's loop did.
    if (Tangent.Exact) {
        Least = std::min(Least, Tangent.Value);
        Largest = std::max(Largest, Tangent.Value);
        return;
    }
    // The true tangent lies within the margin of the estimate, so the full computation is needed
    // only where that interval reaches past a bound. With Least 0.5 and Largest 2, an estimate of
    // 0.7 moves neither. The bounds themselves take only full tangents, which keeps them
    // independent of the order of adding.
    const double margin = Tangent.Value * TSlopeTangent::Tolerance;
    if (Tangent.Value - margin < Least)
        Least = std::min(Least, SlopeTangent(NormalZ));
    if (Tangent.Value + margin > Largest)
        Largest = std::max(Largest, SlopeTangent(NormalZ));
}

namespace {

// The slope estimate of a normal's Z facing down no steeper than arccos(2^-7).
constexpr double EstimateLimit = -0x1p-7;

// SlopeFromNormalZ once the estimate sqrt((1 - z)(1 + z)) / -z of a Z at
// most EstimateLimit is known.
TSlopeTangent SlopeFromEstimate(float NormalZ, double Estimate, float& Slope)
{
    // Rounding to float keeps order, so when both ends of the interval round to the same float,
    // the true tangent between them does too and the full computation can be saved.
    const double margin = Estimate * TSlopeTangent::Tolerance;
    const float low = static_cast<float>(Estimate - margin);
    if (low == static_cast<float>(Estimate + margin)) {
        Slope = low;
        return TSlopeTangent{Estimate, false};
    }
    // The interval straddles a rounding boundary, so only the full tangent can tell which float is
    // right.
    const double tangent = SlopeTangent(NormalZ);
    const float slope = static_cast<float>(tangent);
    Slope = slope < 0 ? 0.0f : slope;
    return TSlopeTangent{tangent, true};
}

}  // namespace

TSlopeTangent SlopeFromNormalZ(float NormalZ, float& Slope)
{
    // Facing down no steeper than arccos(2^-7) (tangents up to about 128),
    // sqrt(1 - Z^2) / -Z keeps within 2e-14 of the tangent computed in full,
    // far inside the tolerance. When the tolerance interval rounds to one
    // single-precision value, that value is the rounded full tangent;
    // otherwise (about one Z in 40,000) and for other inclinations the
    // tangent is computed in full.
    const double z = NormalZ;
    // For Z = -0.6 the estimate is sqrt(1.6 * 0.4) / 0.6 = 1.333. A NaN fails this test and goes
    // through the full computation.
    if (z <= EstimateLimit)
        return SlopeFromEstimate(NormalZ, std::sqrt((1 - z) * (1 + z)) / -z, Slope);
    const double tangent = SlopeTangent(NormalZ);
    const float slope = static_cast<float>(tangent);
    // Only the stored slope is cut off at 0. For Z = 0.6 Slope becomes 0 while the answer stays
    // -1.333, so the slope extents still see the negative value.
    Slope = slope < 0 ? 0.0f : slope;
    return TSlopeTangent{tangent, true};
}

namespace {

// The stages of SetVertexOrder, which OrderTriangles runs over a few
// triangles at a time.
[[gnu::always_inline]] inline void MakeClockwise(TTerrain& T, TTerrainTriangle& t)
{
    const TTerrainPoint& a = Vertex(T, t, 0);
    const TTerrainPoint& b = Vertex(T, t, 1);
    const TTerrainPoint& c = Vertex(T, t, 2);
    // Twice the signed plan area, positive for clockwise corners: (0,0), (0,1), (1,0) give 1, and
    // (0,0), (1,0), (0,1) give -1. Values down to -1e-9 count as collinear and are left alone, so
    // rounding noise does not flip thin triangles.
    const double s = (c.FX - a.FX) * (b.FY - a.FY) - (b.FX - a.FX) * (c.FY - a.FY);
    if (s < -1e-9) {
        // The edges, where still to be made, come from the triangle as it was.
        std::array<int32_t, 3>& lines = T.LinesOf(t);
        std::swap(t.Points[0], t.Points[2]);
        // With the outer corners exchanged, the new first edge joins old Points[2] and Points[1],
        // which was Lines[1], and the new second edge was Lines[0]. Lines[2] joins the same two
        // corners as before and stays.
        std::swap(lines[0], lines[1]);
    }
}

// Expects clockwise corners: (0,0,0), (0,1,0), (1,0,0) give (0, 0, -1), a level triangle seen from
// above.
void UnitNormal(const TTerrain& T, const TTerrainTriangle& t, double& nx, double& ny, double& nz)
{
    const TTerrainPoint& p0 = Vertex(T, t, 0);
    const TTerrainPoint& p1 = Vertex(T, t, 1);
    const TTerrainPoint& p2 = Vertex(T, t, 2);
    CrossProduct3(p1.FX - p0.FX, p1.FY - p0.FY, p1.FZ - p0.FZ, p2.FX - p0.FX, p2.FY - p0.FY, p2.FZ - p0.FZ, nx, ny, nz);
    NormalizeVector3(nx, ny, nz);
}

TSlopeTangent StoreNormal(TTerrainTriangle& t, double nx, double ny, double nz)
{
    t.Normal.X = static_cast<float>(nx);
    t.Normal.Y = static_cast<float>(ny);
    // The clamp keeps rounding from pushing Z outside the domain of acos, where the slope would
    // become NaN. The slope is taken from this stored float, not from nz, so that
    // SlopeTangent(Normal.Z) called later gives the matching tangent.
    t.Normal.Z = std::clamp(static_cast<float>(nz), -1.0f, 1.0f);
    return SlopeFromNormalZ(t.Normal.Z, t.Slope);
}

}  // namespace

TSlopeTangent TTerrainTriangle::SetVertexOrder(TTerrain& T)
{
    // The order comes first because exchanging two corners reverses the normal.
    MakeClockwise(T, *this);
    const TSlopeTangent slope = CalculateNormals(T);
    T.InvalidateStreams();
    return slope;
}

void OrderTriangles(TTerrain& T, size_t First, size_t Last, TSlopeTangentRange& Range)
{
    // The invalidation is done once for the whole range; an empty range leaves the streams as they
    // are.
    OrderTriangleRange(T, First, Last, Range);
    if (First < Last)
        T.InvalidateStreams();
}

void OrderTriangleRange(TTerrain& T, size_t First, size_t Last, TSlopeTangentRange& Range)
{
    // Two triangles go through each root and division at once, as the
    // processor's paired double operations, which round as the single ones.
    constexpr size_t batch = 16;
    // The aligned loads and stores below need 16-byte alignment. The batch size is even, so an odd
    // n is at most 15 and entry n is free for padding.
    alignas(16) double nx[batch], ny[batch], nz[batch], estimates[batch];
    float normalZ[batch];
    TSlopeTangent tangents[batch];
    for (size_t first = First; first < Last; first += batch) {
        // For 35 triangles the batches hold 16, 16 and 3; the last one then works on two pairs
        // with entry 3 as padding.
        const size_t n = std::min(batch, Last - first);
        TTerrainTriangle* t = T.TriangleList.data() + first;
        for (size_t k = 0; k < n; ++k)
            MakeClockwise(T, t[k]);
        for (size_t k = 0; k < n; ++k) {
            const TTerrainPoint& p0 = Vertex(T, t[k], 0);
            const TTerrainPoint& p1 = Vertex(T, t[k], 1);
            const TTerrainPoint& p2 = Vertex(T, t[k], 2);
            CrossProduct3(p1.FX - p0.FX, p1.FY - p0.FY, p1.FZ - p0.FZ, p2.FX - p0.FX, p2.FY - p0.FY, p2.FZ - p0.FZ,
                          nx[k], ny[k], nz[k]);
        }
        // An odd batch's last pair takes a zero vector beside its triangle.
        const size_t pairs = (n + 1) / 2;
        if (n % 2 != 0)
            nx[n] = ny[n] = nz[n] = 0;
        for (size_t k = 0; k < 2 * pairs; k += 2) {
            // NormalizeVector3: divided by the length where it is positive.
            const __m128d x = _mm_load_pd(nx + k), y = _mm_load_pd(ny + k), z = _mm_load_pd(nz + k);
            const __m128d l =
                _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z)));
            // Both lanes are divided regardless, and the mask picks the quotient only where the
            // length is positive. A zero vector, from a degenerate triangle or from the padding,
            // thus stays zero instead of becoming 0 / 0.
            const __m128d positive = _mm_cmpgt_pd(l, _mm_setzero_pd());
            _mm_store_pd(nx + k, _mm_or_pd(_mm_and_pd(positive, _mm_div_pd(x, l)), _mm_andnot_pd(positive, x)));
            _mm_store_pd(ny + k, _mm_or_pd(_mm_and_pd(positive, _mm_div_pd(y, l)), _mm_andnot_pd(positive, y)));
            _mm_store_pd(nz + k, _mm_or_pd(_mm_and_pd(positive, _mm_div_pd(z, l)), _mm_andnot_pd(positive, z)));
        }
        for (size_t k = 0; k < n; ++k) {
            t[k].Normal.X = static_cast<float>(nx[k]);
            t[k].Normal.Y = static_cast<float>(ny[k]);
            t[k].Normal.Z = normalZ[k] = std::clamp(static_cast<float>(nz[k]), -1.0f, 1.0f);
        }
        // Gives the unused lane a defined value with a harmless divisor: -1 yields an estimate of
        // 0, which is not read.
        if (n % 2 != 0)
            normalZ[n] = -1;
        for (size_t k = 0; k < 2 * pairs; k += 2) {
            // The slope estimate of SlopeFromNormalZ, sqrt((1 - z)(1 + z)) / -z.
            const __m128 z2 = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(normalZ + k)));
            const __m128d z = _mm_cvtps_pd(z2);
            const __m128d one = _mm_set1_pd(1.0);
            const __m128d root = _mm_sqrt_pd(_mm_mul_pd(_mm_sub_pd(one, z), _mm_add_pd(one, z)));
            // Flipping the sign bit negates z. For a Z above EstimateLimit the quotient may be
            // infinite or meaningless; the loop below ignores it and calls SlopeFromNormalZ.
            _mm_store_pd(estimates + k, _mm_div_pd(root, _mm_xor_pd(z, _mm_set1_pd(-0.0))));
        }
        for (size_t k = 0; k < n; ++k)
            tangents[k] = static_cast<double>(normalZ[k]) <= EstimateLimit
                              ? SlopeFromEstimate(normalZ[k], estimates[k], t[k].Slope)
                              : SlopeFromNormalZ(normalZ[k], t[k].Slope);
        // Add needs the same Z that produced the tangent, since it may recompute that tangent in
        // full.
        for (size_t k = 0; k < n; ++k)
            Range.Add(tangents[k], t[k].Normal.Z);
    }
}

TSlopeTangent TTerrainTriangle::CalculateNormals(const TTerrain& T)
{
    double nx, ny, nz;
    UnitNormal(T, *this, nx, ny, nz);
    return StoreNormal(*this, nx, ny, nz);
}

float TTerrainTriangle::CalculateLighting(const polyra::vcTVector3& Direction, double Ambient) const
{
    // The normal points down, so Direction is the way the light travels: straight down on level
    // ground gives d = 1 and full light. With Ambient 0.2 and d = 0.5 the result is 0.2 + 0.8 *
    // 0.5 = 0.6. A unit Direction keeps the result from passing 1, apart from rounding.
    const double d = static_cast<double>(Normal.X) * Direction.X + static_cast<double>(Normal.Y) * Direction.Y +
                     static_cast<double>(Normal.Z) * Direction.Z;
    return static_cast<float>(d < 0 ? Ambient : Ambient + (1 - Ambient) * d);
}

double TTerrainTriangle::GetArea(const TTerrain& T) const
{
    const TTerrainPoint& p0 = Vertex(T, *this, 0);
    const TTerrainPoint& p1 = Vertex(T, *this, 1);
    const TTerrainPoint& p2 = Vertex(T, *this, 2);
    // Plan area, heights ignored; the absolute value makes it independent of the corner order.
    return std::fabs((p1.FX - p0.FX) * (p2.FY - p0.FY) - (p2.FX - p0.FX) * (p1.FY - p0.FY)) / 2;
}

double TTerrainTriangle::GetSurface(const TTerrain& T) const
{
    const TTerrainPoint& p0 = Vertex(T, *this, 0);
    const TTerrainPoint& p1 = Vertex(T, *this, 1);
    const TTerrainPoint& p2 = Vertex(T, *this, 2);
    // Area in space, so a sloping triangle has more of it than GetArea gives.
    return TriangleArea3D(p0.FX, p0.FY, p0.FZ, p1.FX, p1.FY, p1.FZ, p2.FX, p2.FY, p2.FZ);
}

bool TTerrainTriangle::SameVertices(int32_t P1, int32_t P2, int32_t P3) const
{
    // Sorted copies compare the corners in any order, so 3, 7, 5 matches 5, 3, 7, and the
    // triangle's own order is not disturbed.
    std::array<int32_t, 3> a = Points, b{P1, P2, P3};
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

int32_t TTerrainTriangle::GetAdjacentTriangle(const TTerrain& T, int32_t EdgeIndex) const
{
    if (EdgeIndex < 1 || EdgeIndex > 3)
        return -1;
    const int32_t e = T.LinesOf(*this)[static_cast<size_t>(EdgeIndex - 1)];
    if (e < 0 || e >= T.TriangleLineCount())
        return -1;
    const TTerrainTriangleEdge& edge = T.TriangleEdges()[static_cast<size_t>(e)];
    // The side that is not this triangle is the neighbour, so Index must be up to date. The other
    // side holds -1 at the boundary.
    if (edge.Triangles[0] == Index)
        return edge.Triangles[1];
    if (edge.Triangles[1] == Index)
        return edge.Triangles[0];
    return -1;
}

int32_t TTerrainTriangle::GetAdjacentTriangle(const TTerrain& T, int32_t V0, int32_t V1) const
{
    for (int32_t e : T.LinesOf(*this)) {
        if (e < 0 || e >= T.TriangleLineCount())
            continue;
        const TTerrainTriangleEdge& edge = T.TriangleEdges()[static_cast<size_t>(e)];
        // The first of the three edges that joins V0 and V1 decides the answer, even when it does
        // not name this triangle.
        if (!edge.SameVertices(V0, V1))
            continue;
        if (edge.Triangles[0] == Index)
            return edge.Triangles[1];
        if (edge.Triangles[1] == Index)
            return edge.Triangles[0];
        return -1;
    }
    return -1;
}

int32_t TTerrainTriangle::GetClosestEdge(const TTerrain& T, double px, double py) const
{
    const TTerrainPoint& p0 = Vertex(T, *this, 0);
    const TTerrainPoint& p1 = Vertex(T, *this, 1);
    const TTerrainPoint& p2 = Vertex(T, *this, 2);
    // Each distance belongs to the edge of the same number, which relies on Lines[k] joining
    // Points[k] and the next corner. The answer is an index into the edge list, not 0 to 2.
    const double d0 = DistanceToSegment(px, py, p0.FX, p0.FY, p1.FX, p1.FY);
    const double d1 = DistanceToSegment(px, py, p1.FX, p1.FY, p2.FX, p2.FY);
    const double d2 = DistanceToSegment(px, py, p2.FX, p2.FY, p0.FX, p0.FY);
    const std::array<int32_t, 3>& lines = T.LinesOf(*this);
    if (d0 < d1 && d0 < d2)
        return lines[0];
    if (d0 > d1 && d1 < d2)
        return lines[1];
    return lines[2];
}

double TTerrainTriangle::DistFromItem(const TTerrain& T, double xi, double yi) const
{
    const TTerrainPoint& p0 = Vertex(T, *this, 0);
    const TTerrainPoint& p1 = Vertex(T, *this, 1);
    const TTerrainPoint& p2 = Vertex(T, *this, 2);
    // A hit or nothing: there is no graded distance for a near miss.
    return PointInTriangleTol(xi, yi, p0.FX, p0.FY, p1.FX, p1.FY, p2.FX, p2.FY) ? 0.0 : DBL_MAX;
}

void TTerrainTriangle::SwapWith(TTerrain& T, int32_t AIndex)
{
    const int32_t I = Index;
    const int32_t A = AIndex;
    if (I == A)
        return;
    // The edges must exist before the numbers change, because step 2 rewrites their sides.
    T.EnsureTriangleEdges();
    // An AIndex outside the list throws here, before any point or side is changed.
    TTerrainTriangle& U = T.TriangleList.at(static_cast<size_t>(A));
    // 1. The points' recorded triangles, each point once: I and A change places.
    std::array<int32_t, 6> pts{Points[0], Points[1], Points[2], U.Points[0], U.Points[1], U.Points[2]};
    for (size_t k = 0; k < pts.size(); ++k) {
        const int32_t p = pts[k];
        if (p < 0 || p >= T.PointCount() || std::find(pts.begin(), pts.begin() + static_cast<long>(k), p) !=
                                                 pts.begin() + static_cast<long>(k))
            continue;
        TTerrainPoint& point = T.PointList[static_cast<size_t>(p)];
        const int32_t rec = point.GetTriangle(T);
        if (rec == I)
            point.SetTriangle(T, A);
        else if (rec == A)
            point.SetTriangle(T, I);
    }
    // 2. The edges' sides, each edge once: a shared edge exchanges its sides.
    const std::array<int32_t, 3>& mine = T.LinesOf(*this);
    const std::array<int32_t, 3>& its = T.LinesOf(U);
    std::array<int32_t, 6> edges{mine[0], mine[1], mine[2], its[0], its[1], its[2]};
    // Exchanging triangles 4 and 9 turns a shared edge's sides {4, 9} into {9, 4}; a second pass
    // over it would undo that.
    for (size_t k = 0; k < edges.size(); ++k) {
        const int32_t e = edges[k];
        if (e < 0 || e >= T.TriangleLineCount() ||
            std::find(edges.begin(), edges.begin() + static_cast<long>(k), e) != edges.begin() + static_cast<long>(k))
            continue;
        for (int32_t& side : T.TriangleEdges()[static_cast<size_t>(e)].Triangles)
            ExchangeValue(side, I, A);
    }
    // 3. Indexes and list entries.
    U.Index = I;
    // Both numbers are written before the entries change places, so each triangle carries its new
    // position along. Afterwards this object is list slot I, which holds the other triangle.
    Index = A;
    T.ExchangeTriangles(I, A);
}

void TTerrainTriangle::QuickDelete(TTerrain& T, int32_t Index)
{
    // An index outside the list is ignored.
    if (Index < 0 || Index >= T.TriangleCount())
        return;
    // Clearing must come before the renaming below: once the last triangle's edges carry the
    // number Index, this loop would wipe their sides too.
    for (int32_t e : T.LinesOf(Index)) {
        if (e < 0 || e >= T.TriangleLineCount())
            continue;
        auto& sides = T.TriangleEdges()[static_cast<size_t>(e)].Triangles;
        if (sides[0] == Index)
            sides[0] = -1;
        else if (sides[1] == Index)
            sides[1] = -1;
    }
    const int32_t L = T.TriangleCount() - 1;
    // Removing triangle 3 of 10 makes the edges of triangle 9 name 3. When the removed triangle is
    // itself the last, nothing has to move.
    if (Index != L) {
        for (int32_t e : T.LinesOf(L)) {
            if (e < 0 || e >= T.TriangleLineCount())
                continue;
            auto& sides = T.TriangleEdges()[static_cast<size_t>(e)].Triangles;
            if (sides[0] == L)
                sides[0] = Index;
            else if (sides[1] == L)
                sides[1] = Index;
        }
        // The removed triangle leaves the tree; the last one moves to its slot.
        T.ExchangeTriangles(Index, L);
        // The moved triangle still carries its old number, and the neighbour queries compare Index
        // with the edge sides.
        T.TriangleList[static_cast<size_t>(Index)].Index = Index;
    }
    // Done while the last entry is still in the list.
    T.ForgetLastTriangle();
    T.TriangleList.pop_back();
    T.InvalidatePointFans();
    T.InvalidateStreams();
}

}  // namespace vialtro
