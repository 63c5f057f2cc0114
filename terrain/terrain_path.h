#pragma once
// TTerrainPath: the ground under plan geometry, owned by its terrain (one
// question at a time). A path walks the network with its own scratch, so
// that paths of their own over one terrain prepared for walks
// (TTerrain::PrepareWalks) answer on several threads at once.
//   Open, Vertex..., Close (network) or CloseDEM (raster): the profile along a
//     polyline, its vertices with their heights and a point wherever it
//     crosses a triangle edge (or a raster row or column).
//   ProjectionGetZone: the enabled terrain points within DistanceL left and
//     DistanceR right of a segment, projected onto it, in order along it;
//     between ProjectionBegin and ProjectionEnd through a grid index, with the
//     same answer as the scan.
// ReturnCode of the last question: 0 done, 1 a discontinuity (or a degenerate
// segment for a zone), -1 the network's structure is invalid. Results are in
// Point[0 .. PointCount - 1]; the arrays are reused and never shrunk.
#include "terrain/terrain_walk.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TTerrain;
class gdTGrid2D;

struct TTerrainPathPoint {
    bool Specified = false;
    double X = 0, Y = 0;
    double Z = 0;
    double U = 0;
    bool ValidZ = false;
};

class TTerrainPath {
public:
    explicit TTerrainPath(TTerrain* AOwner);
    ~TTerrainPath();
    TTerrainPath(const TTerrainPath&) = delete;
    TTerrainPath& operator=(const TTerrainPath&) = delete;

    TTerrain* Owner;
    int32_t ReturnCode = 0;
    std::vector<TTerrainPathPoint> Point;
    int32_t PointCount = 0;

    void Open() { FVertex.clear(); }
    void Vertex(double X, double Y) { FVertex.push_back({X, Y}); }
    int32_t VertexCount() const { return static_cast<int32_t>(FVertex.size()); }
    // Seed: the triangle holding the first vertex, or -1 to search.
    void Close(int32_t Seed);
    // A and B, paths of one segment each over the same network with Seed
    // holding both starts, closed as Close(Seed) closes each, their walks
    // taken in turn; false, with nothing answered, when the paths are not
    // such or a walk raised an error (Close then answers for each).
    static bool CloseTwo(TTerrainPath& A, TTerrainPath& B, int32_t Seed);
    // A second path over the same terrain, for CloseTwo beside this one.
    TTerrainPath& Twin();
    void CloseDEM();
    void GetCrossSection(double X1, double Y1, double X2, double Y2, int32_t Seed);
    void ProjectionBegin();
    void ProjectionGetZone(double X1, double Y1, double X2, double Y2, double DistanceL, double DistanceR);
    void ProjectionEnd();
    bool MultipleZones() const { return FMultipleZones; }
    // The scratch of the path's walks, for the caller's own walks between
    // the path's questions.
    TTerrainWalk& Walk() { return FWalk; }

private:
    struct TVertex {
        double X, Y;
    };
    void Append(double tolerance);
    // The points of a walked segment from T1 to T2 (-1 off the network):
    // its ends, its crossings in order along it, the end only on the last
    // segment of the path.
    // Place1 and Place2: the ends' triangles' places in the walks' copy
    // when the walk gave them, else -1.
    void TakeSegment(double X1, double Y1, double X2, double Y2, int32_t T1, int32_t T2, bool Last,
                     int32_t Place1 = -1, int32_t Place2 = -1);
    // Before the first line point from position `from` on whose U is not smaller.
    void InsertByU(const TTerrainPathPoint& p, size_t from);
    bool FMultipleZones = false;
    std::vector<TTerrainPathPoint> FLinePoint;
    std::vector<TVertex> FVertex;
    std::unique_ptr<gdTGrid2D> Grid;
    TTerrainWalk FWalk;
    std::unique_ptr<TTerrainPath> FTwin;
};

}  // namespace vialtro
