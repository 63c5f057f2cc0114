#pragma once
// The working constrained Delaunay triangulation of a terrain run: points
// inserted one at a time into a super triangle (a split and Lawson flips,
// or a Bowyer-Watson cavity for a point on a side, decided by the exact
// in-circle test), segments forced as edges with the
// constrained Delaunay re-triangulation of the polygons on both sides, and
// the convex hull of the inserted points restored as edges so that the
// triangles without a super-triangle vertex cover the whole hull.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vialtro {

class TDelaunayMesh {
public:
    // Counter-clockwise triangle: V[i] to V[(i+1) mod 3] is side i, N[i] the
    // triangle across side i (-1 none), C bit i marks side i constrained.
    // 32 bytes, so that a triangle never straddles two cache lines.
    struct alignas(32) TTri {
        int32_t V[3];
        int32_t N[3];
        uint8_t C;
        uint8_t Dead;
    };

    // Points in working coordinates; the three super-triangle vertices are
    // appended after them. Every point starts uninserted.
    void Reset(const std::vector<double>& X, const std::vector<double>& Y);

    // Inserts point P. False when P coincides with an inserted point or
    // cannot be placed.
    bool Insert(int32_t P);
    // Inserts the listed points in a locality-preserving order (a Hilbert
    // curve over their bounding box). A point that coincides with one
    // already inserted is left out and counted in DuplicatePoints, one that
    // cannot be placed in UnplacedPoints; the run goes on with the rest.
    // False when any point was left out; Failed then names the first of
    // them in insertion order.
    // Progress, when given, hears the number of points inserted every 16384.
    bool InsertAll(const std::vector<int32_t>& Points, int32_t& Failed, void (*Progress)(void*, std::size_t) = nullptr,
                   void* Context = nullptr);

    // What forcing a segment came to.
    enum class TForce : uint8_t {
        // The segment is an edge, or a chain of edges through the vertices
        // that lie on it, each marked constrained.
        Forced,
        // An end point is no inserted vertex (counted in SkippedSegments).
        NotInserted,
        // The segment crosses a constrained edge (counted in
        // RefusedSegments): it is refused and the mesh is left as it was.
        Crosses,
        // The walk along the segment met a mesh it cannot follow (counted
        // in FailedSegments).
        Failed,
    };
    // Forces the segment A-B as a chain of edges. A segment through another
    // vertex is split there; one that crosses a segment forced before is
    // refused, so that no forced segment is ever undone.
    TForce ForceSegment(int32_t A, int32_t B);
    // Forces every edge of the convex hull of the inserted points. False
    // when a hull edge could not be forced.
    bool RestoreHull();

    int32_t PointCount() const { return FPointCount; }
    bool IsSuper(int32_t V) const { return V >= FPointCount; }
    bool IsInserted(int32_t V) const { return FVertexTri[V] >= 0; }
    const std::vector<TTri>& Triangles() const { return FTris; }
    double X(int32_t V) const { return FX[V]; }
    double Y(int32_t V) const { return FY[V]; }
    // Live triangles that have no super-triangle vertex.
    int32_t FiniteTriangleCount() const;
    // Points left out by InsertAll, and segments not forced, by cause.
    int32_t DuplicatePoints = 0, UnplacedPoints = 0;
    int32_t SkippedSegments = 0, RefusedSegments = 0, FailedSegments = 0;
    // Predicate evaluations spent re-triangulating the regions that forced
    // segments cross: grows as k log k or better in the crossed triangles.
    uint64_t CavityWork = 0;

private:
    enum class TPlaced : uint8_t { Inserted, Duplicate, Unplaced };
    TPlaced Place(int32_t P);
    int32_t NewTri(int32_t a, int32_t b, int32_t c);
    int32_t Locate(int32_t P, bool& Duplicate);
    // P strictly inside triangle t0: a split in three and Lawson flips.
    void InsertInside(int32_t P, int32_t t0);
    // P on a side of t0: the Bowyer-Watson cavity of the triangles whose
    // circles hold P.
    bool InsertCavity(int32_t P, int32_t t0);
    // The side of u that faced `from` faces `to`.
    void SetNeighbour(int32_t u, int32_t from, int32_t to);
    double Orient(int32_t a, int32_t b, int32_t c) const;
    double InCircleV(int32_t a, int32_t b, int32_t c, int32_t d) const;
    void Link(int32_t t, int32_t side, int32_t u, int32_t uside);
    int32_t SideOf(int32_t t, int32_t a, int32_t b) const;
    void Retriangulate(const std::vector<int32_t>& Chain, bool Left, std::vector<int32_t>& Out);
    bool TriangulateCavity(const std::vector<int32_t>& V, std::vector<int32_t>& Out);
    void TriangulateChain(const std::vector<int32_t>& Chain, int32_t lo, int32_t hi, bool Left,
                          std::vector<int32_t>& Out);
    // The stretch of A-B from A to the first vertex on it (B or one
    // between), in Reached; with Collect the crossed triangles and the
    // vertices on both sides go to FCrossed, FLeft and FRight. False when
    // the mesh cannot be followed; Crosses when a crossed side is
    // constrained.
    bool TraceStretch(int32_t A, int32_t B, bool Collect, int32_t& Reached, bool& Crosses);
    // Replaces the triangles the stretch A-B crosses (as traced) by the
    // constrained Delaunay triangles on both sides of it.
    bool ReplaceCrossed(int32_t A, int32_t B);
    TForce Force(int32_t A, int32_t B);
    void MarkConstrained(int32_t A, int32_t B);

    int32_t FPointCount = 0;
    std::vector<double> FX, FY;
    std::vector<TTri> FTris;
    std::vector<int32_t> FFree;
    std::vector<int32_t> FVertexTri;
    int32_t FLast = 0;
    // Scratch of one insertion.
    std::vector<int32_t> FCavity, FStack, FStartOf;
    std::vector<uint32_t> FMark;
    uint32_t FStamp = 0;
    struct TBoundary {
        int32_t A, B, Outer, OuterSide;
        uint8_t C;
    };
    std::vector<TBoundary> FBoundary;
    std::vector<int32_t> FCrossed, FLeft, FRight;
};

}  // namespace vialtro
