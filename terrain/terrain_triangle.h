#pragma once
// TTerrainTriangle: one triangle of a terrain's network, kept by value in the
// terrain's TriangleList.
//
// Orientation rule: seen from above (X east, Y north) Points[0], Points[1],
// Points[2] run clockwise (SetVertexOrder enforces it), and Lines[k] is the
// edge joining Points[k] and Points[(k + 1) % 3]. The cross product
// (P1 - P0) x (P2 - P0) then points down, so the Normal of a correctly
// ordered triangle has a negative Z. Two neighbours run their shared edge in
// opposite directions.
//
// Links are list indexes, -1 for none: Points into the point list, Lines into
// the edge list. Lines are read and written through the terrain
// (TTerrain::LinesOf), which makes the edges an open left to be made. Index equals the triangle's position in its list; it changes
// only through SwapWith, QuickDelete (the moved last triangle) and the
// terrain's compaction, which rewrite every edge that names the triangle.
#include "terrain/terrain_flags.h"
#include "terrain/terrain_vectors.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace polyra {
struct vcTVector3;
}

namespace vialtro {

class TTerrain;

// The tangent of a triangle's inclination from its normal's Z,
// tan(arccos(-Z)): what the triangle's Slope and the slope extents are made of.
double SlopeTangent(float NormalZ);

// What CalculateNormals answers for the slope extents: the tangent itself
// (Exact), or for a triangle inclined less than about 89.5 degrees a cheaper
// estimate that lies within a relative Tolerance of it.
struct TSlopeTangent {
    static constexpr double Tolerance = 1e-12;
    double Value = 0;
    bool Exact = true;
};

// The single-precision slope of a normal's Z, tan(arccos(-Z)) rounded and
// never negative, as CalculateNormals stores it, and the tangent it answers.
TSlopeTangent SlopeFromNormalZ(float NormalZ, float& Slope);

// The least and the largest slope tangent of a set of triangles, exactly as
// SlopeTangent gives them. An estimate is worked out in full only when it
// may come below the least or above the largest so far, so that gathering
// costs about one full computation per change of either.
struct TSlopeTangentRange {
    double Least;
    double Largest;
    TSlopeTangentRange();
    // An estimate that moves neither bound, the common case, is passed over
    // here without a call.
    void Add(const TSlopeTangent& Tangent, float NormalZ)
    {
        if (!Tangent.Exact) {
            const double margin = Tangent.Value * TSlopeTangent::Tolerance;
            if (!(Tangent.Value - margin < Least) && !(Tangent.Value + margin > Largest))
                return;
        }
        AddFully(Tangent, NormalZ);
    }

    // Takes in the range of another set of triangles: the same as adding
    // their tangents here (the bounds are the least and the largest exact
    // tangent, whatever the order they came in).
    void Merge(const TSlopeTangentRange& Other)
    {
        Least = Other.Least < Least ? Other.Least : Least;
        Largest = Other.Largest > Largest ? Other.Largest : Largest;
    }

private:
    void AddFully(const TSlopeTangent& Tangent, float NormalZ);
};

// The shading of a triangle for 3D rendering: its flat normal in the 3D
// scene and the light on it, the vertex normals and the light at each
// corner. Only the 3D renderers use it, so it is kept beside the triangle
// list (TTerrain::TriangleShading, entry i for triangle i) and made when they
// first shade, not carried in every triangle.
struct TTerrainTriangleShading {
    TVector3pack NormalE{};
    float IntensityE = 0;
    std::array<TVector3pack, 3> NormalsE{};
    std::array<TVector3pack, 3> NormalsR{};
    std::array<float, 3> IntensitiesE{};
    std::array<float, 3> IntensitiesR{};
};

class TTerrainTriangle {
    friend class TTerrain;
    friend class TTerrainEdgeLinker;

public:
    int32_t Index = -1;
    std::array<int32_t, 3> Points{-1, -1, -1};

private:
    // The edge links, read and written through the terrain (TTerrain::LinesOf),
    // which makes the edges first where an open left them to be made.
    std::array<int32_t, 3> FLines{-1, -1, -1};

public:
    uint32_t FColor = 0xFFFFFF;
    TVector3pack Normal;
    float Slope = 0;  // tangent of the inclination, never negative
    TTerrainFlags Flags;

    bool GetSelected() const { return Flags.Get(TTerrainFlags::Selected); }
    void SetSelected(bool value) { Flags.Set(TTerrainFlags::Selected, value); }
    bool GetLimitsInvalidated() const { return Flags.Get(TTerrainFlags::LimitsInvalidated); }
    void SetLimitsInvalidated(bool value) { Flags.Set(TTerrainFlags::LimitsInvalidated, value); }
    void DeleteItem() { Flags.SetDeleted(true); }
    // Triangles are never picked by a selection box.
    bool IsItemInBox(double, double, double, double, bool) const { return false; }

    // Limits of the three vertices, computed on each call.
    double GetminX(const TTerrain& T) const;
    double GetminY(const TTerrain& T) const;
    double GetmaxX(const TTerrain& T) const;
    double GetmaxY(const TTerrain& T) const;

    void SetColor(TTerrain& T, uint32_t AColor);
    // Makes the order clockwise (a counter-clockwise triangle exchanges
    // Points[0] with Points[2] and Lines[0] with Lines[1]; a nearly collinear
    // one stays), then CalculateNormals and the stream invalidation. Answers
    // what CalculateNormals answers.
    TSlopeTangent SetVertexOrder(TTerrain& T);
    // Normal (unit, Z clamped to [-1, 1]; zero for a degenerate triangle) and
    // Slope = tan(arccos(-Normal.Z)) in single precision, 0 when that is
    // negative. Answers SlopeTangent(Normal.Z) unclamped, the measure of the
    // slope extents, or an estimate of it (TSlopeTangentRange takes both).
    TSlopeTangent CalculateNormals(const TTerrain& T);
    // The plan light of the face (TTerrain::TriangleIntensity): Ambient
    // facing away, else Ambient + (1 - Ambient) d.
    float CalculateLighting(const polyra::vcTVector3& Direction, double Ambient) const;
    // Slope in per cent.
    double GetSlope() const { return static_cast<double>(Slope) * 100.0; }
    double GetArea(const TTerrain& T) const;
    double GetSurface(const TTerrain& T) const;
    bool SameVertices(int32_t P1, int32_t P2, int32_t P3) const;
    // The triangle across Lines[EdgeIndex - 1] (EdgeIndex 1 to 3); -1 at the boundary.
    int32_t GetAdjacentTriangle(const TTerrain& T, int32_t EdgeIndex) const;
    // The triangle across the edge joining V0 and V1 (either order); -1 when
    // no edge joins them, at the boundary, or when the edge does not name
    // this triangle.
    int32_t GetAdjacentTriangle(const TTerrain& T, int32_t V0, int32_t V1) const;
    // The edge nearest a plan point (ties between edges 0 and 1 answer Lines[2]).
    int32_t GetClosestEdge(const TTerrain& T, double px, double py) const;
    // 0 inside or on the border (tolerance 1e-9), else the largest double.
    double DistFromItem(const TTerrain& T, double xi, double yi) const;
    // Exchanges this triangle and the triangle at AIndex, keeping the points'
    // recorded triangles and the edges' sides valid. Call it on the list
    // entry: `T.TriangleList[i].SwapWith(T, a)`.
    void SwapWith(TTerrain& T, int32_t AIndex);
    // Removes the triangle at Index at once: its edges forget it, and the last
    // triangle moves whole into its slot with every edge that named it
    // rewritten. The points' recorded triangles are the caller's to relink
    // (LinkPointsToTriangles).
    static void QuickDelete(TTerrain& T, int32_t Index);
};
// SetVertexOrder for triangles First to Last - 1 of T's list, every corner
// of which must be in the point list, with the same results, and what each
// answers gathered into Range. The work goes by stages over a few triangles
// at a time, so that their roots and divisions overlap instead of waiting
// for each other.
void OrderTriangles(TTerrain& T, std::size_t First, std::size_t Last, TSlopeTangentRange& Range);
// OrderTriangles without marking the terrain's streams invalid, for pieces
// of one list ordered at once on several threads (which touch only their
// own triangles); the caller marks the streams.
void OrderTriangleRange(TTerrain& T, std::size_t First, std::size_t Last, TSlopeTangentRange& Range);

// Kept small: a large network holds millions of triangles.
static_assert(sizeof(TTerrainTriangle) == 52);

}  // namespace vialtro
