#pragma once
// TTerrainVolume: the cut-and-fill volume between two terrains, shared by
// the terrain set. It keeps what its block holds: the signature of the last
// calculation, the columns (plan position and the two heights) and the
// triangles of each chunk of the cuttings and the fillings, by column index.
// The volume computations that build them belong to the volume calculation.
#include "engine/polygon_pattern.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class TKesFile;
class TStream;

struct TTerrainVolumeSignature {
    std::string Time, Date;
    bool Ground = false;
    std::string GroundName1, GroundName2;
    double PlaneA = 0, PlaneB = 0, PlaneC = 0, PlaneD = 0;
    bool Valid = false;
};

struct TTerrainVolumeColumn {
    double X = 0, Y = 0, Za = 0, Zb = 0;
};

struct TTerrainVolumeVec3 {
    double X = 0, Y = 0, Z = 0;
};

// One prism: a plan triangle from one surface (Za) to the other (Zb). The
// block keeps P1..P3; the rest is rebuilt.
struct TTerrainVolumeTriangle {
    int32_t P1 = 0, P2 = 0, P3 = 0;
    // Positions in the class's prism list of the neighbours across P1-P2,
    // P2-P3 and P3-P1; -1 when none.
    int32_t T1 = -1, T2 = -1, T3 = -1;
    TTerrainVolumeColumn V1{}, V2{}, V3{};
    // The chunk's position in its class; -1 before chunks are formed.
    int32_t Chunk = -1;
    double Area = 0, Surface = 0, Volume = 0;
};

struct TTerrainVolumeEdge {
    bool Boundary = true;
    int32_t P1 = 0, P2 = 0;
    bool Marked = false;
};

// One closed outline loop of a chunk, by column index, the first point not
// repeated.
struct TTerrainVolumeBoundary {
    std::vector<int32_t> Points;
    bool Degenerate = false;
    void Invert();
    // Reversed when it runs the other way; Degenerate below 0.1 square units.
    void Orient(bool Ccw, const std::vector<TTerrainVolumeColumn>& Columns);
};

struct TTerrainVolumeSolidFace {
    TTerrainVolumeVec3 V1, V2, V3;
};

class TTerrainVolume;
class TTerrainVolumeClass;

struct TTerrainVolumeChunk {
    // The chunk's prisms in the order they were reached (what the block
    // keeps).
    std::vector<TTerrainVolumeTriangle> Triangles{};
    // Their positions in the class's prism list.
    std::vector<int32_t> Members{};
    std::string Name{};
    int32_t Index = 0;
    double Area = 0, Surface = 0, Volume = 0;
    std::vector<TTerrainVolumeEdge> Edges{};
    std::vector<TTerrainVolumeBoundary> Boundaries{};
    double PositionX = 0, PositionY = 0;
    std::vector<TTerrainVolumeSolidFace> SolidFaces{};
    TTerrainVolumeVec3 Centroid{};
    // The hatch lines the engine generated for the chunk's outline.
    polyra::vcTPolygonPatternCache PatternCache{};

    void GetEdges();
    // False, the loop left open, never; loops are oriented counter-clockwise.
    void GetBoundaries(const std::vector<TTerrainVolumeColumn>& Columns);
    void GetPosition(const std::vector<TTerrainVolumeColumn>& Columns);
    void GetSolid();
    void GetCentroid();
};

enum TTerrainVolumeClassTag : int32_t { vcCuttings = 0, vcFillings = 1 };

class TTerrainVolumeClass {
public:
    std::vector<TTerrainVolumeChunk> Chunks;
    TTerrainVolumeClassTag Tag = vcCuttings;
    std::string Name;
    double Area = 0, Surface = 0, Volume = 0;
    double OtherArea = 0, OtherSurface = 0, OtherVolume = 0;
    TTerrainVolumeVec3 Centroid;
    // Every prism of the class, in the order added.
    std::vector<TTerrainVolumeTriangle> Triangles;
    // The calculation origin added to the coordinates of new prisms.
    double OriginX = 0, OriginY = 0;

    // The name by the tag, translated.
    void SetTag(TTerrainVolumeClassTag ATag);
    // Prisms and chunks gone, totals zero.
    void ClearResults();
    TTerrainVolumeTriangle& AddTriangle(double X1, double Y1, double X2, double Y2, double X3, double Y3, double Z1,
                                        double Z2, double Z3, double Z4, double Z5, double Z6);
    // A convex piece as a fan of prisms whose Zb lie on the plane
    // A x + B y + C z + D = 0; fan triangles with two corners within 0.001
    // in plan are left out.
    void AddSolid(double A, double B, double C, double D, const TTerrainVolumeVec3* Vertex, int32_t VertexCount);
    void LinkTriangles();
    // The links made as LinkTriangles makes them; the count of prisms whose
    // neighbour does not share the edge back, without a message.
    size_t LinkTrianglesQuietly();
    void GetChunks(const std::vector<TTerrainVolumeColumn>& Columns);
    // The chunks of linked prisms with their prisms copied in, not yet
    // shaped.
    void FindChunks();
    // Part 0 of a chunk: its edges, outlines and label position; part 1: its
    // solid and centroid.
    void ShapeChunk(TTerrainVolumeChunk& Chunk, int32_t Part, const std::vector<TTerrainVolumeColumn>& Columns);
    void GetTotals();
    void GetCentroid();
    void PostProcess(const std::vector<TTerrainVolumeColumn>& Columns);
    // PostProcess of several classes over the same columns, their work
    // shared out between the work threads.
    static void PostProcessClasses(const std::vector<TTerrainVolumeClass*>& Classes,
                                   const std::vector<TTerrainVolumeColumn>& Columns);
    // The first prism holding the point in plan; -1 when none. Answered
    // from a grid of the prisms' plan boxes, made at the first query after
    // the prisms changed.
    int32_t GetTriangleIndexFromXY(double X, double Y) const;
    // The lookup made again at the next query (after corners moved).
    void ClearLookup() { FLookupValid = false; }

private:
    struct TLookupGrid {
        size_t Prisms = 0;
        double MinX = 0, MinY = 0, CellX = 1, CellY = 1;
        int64_t NX = 0, NY = 0;
        std::vector<std::vector<int32_t>> Cells;
    };
    mutable TLookupGrid FLookup;
    mutable bool FLookupValid = false;
    void BuildLookup() const;
};

struct TExtentsPoint {
    int32_t Index = 0;
    double X = 0, Y = 0;
};

struct TExtentsTriangle {
    int32_t P1 = 0, P2 = 0, P3 = 0;
};

// The calculation outline in absolute plan coordinates and its triangles.
class TTerrainVolumeExtents {
public:
    std::vector<TExtentsPoint> Points;
    std::vector<TExtentsTriangle> Triangles;
    void AddPoint(double X, double Y);
    void AddTriangle(int32_t P1, int32_t P2, int32_t P3);
    void Invert();
    void Orient(bool Ccw);
    // Ear clipping of a counter-clockwise outline; the ear search wraps
    // round the outline, and an outline with no ear left (not simple)
    // gives no triangles (logged).
    void Tesselate();
};

// The final plane: through three points (0), an axis and an angle (1),
// horizontal (2) or given coefficients (3); PlaneA..PlaneD the plane in use.
struct TTerrainVolumePlane {
    int32_t Mode = 0;
    TTerrainVolumeVec3 PointA[3];
    TTerrainVolumeVec3 PointB[2];
    double AngleB = 0;
    double Z = 0;
    double A = 0, B = 0, C = 0, D = 0;
    double PlaneA = 0, PlaneB = 0, PlaneC = 0, PlaneD = 0;
};

struct TTerrainVolumeSourceTriangle {
    TTerrainVolumeVec3 V1, V2, V3;
};

class TTerrain;
class TTerrainSet;

class TTerrainVolume {
public:
    static constexpr const char* BlockName = "Έδαφος [ογκομέτρηση] (r2010.10.08)";

    TTerrainVolume();
    ~TTerrainVolume();

    // The terrain set holding the volume; through it the project hears of
    // chunks made and about to go.
    TCloneable* Owner = nullptr;
    TTerrainVolumeSignature Signature;
    std::vector<TTerrainVolumeColumn> Columns;
    TTerrainVolumeClass Cuttings;
    TTerrainVolumeClass Fillings;
    // Advanced whenever volume drawings must be rebuilt.
    int32_t Iteration = 0;
    int32_t ZIndex = 0, SecondaryZIndex = 0;

    // ---- the inputs of a calculation ----
    bool Ground = false;
    int32_t GroundIndex1 = -1, GroundIndex2 = -1;
    TTerrainVolumePlane Plane;
    TTerrainVolumeExtents Extents;
    int32_t Stage = 0;
    double Progress = 0;
    // Called with the progress of a running calculation.
    std::function<void(double)> OnProgress;

    int32_t ColumnCount() const { return static_cast<int32_t>(Columns.size()); }
    // The results emptied, the iteration advanced.
    void Clear();
    // The cut and fill between the initial terrain and the final terrain or
    // plane of the set, inside the outline. False, with its message, when a
    // terrain is missing or has no triangles or the plane is not usable;
    // a bad plane leaves the last result as it was.
    bool Calculate(const TTerrainSet& Set);
    // The prism under the point (cuttings first): its own area, surface and
    // volume and the heights there on its Za and Zb planes.
    bool GetDataFromXY(double X, double Y, double& Area, double& Surface, double& Volume, double& Za,
                       double& Zb) const;
    // The chunks' edges, outlines, label positions, solids and centroids
    // and the classes' totals made again from the prisms the block kept.
    void Rebuild();
    // What the block keeps: the signature, the columns and each class's
    // chunks of prisms (their columns alone).
    struct TKept {
        TTerrainVolumeSignature Signature;
        std::vector<TTerrainVolumeColumn> Columns;
        std::vector<std::vector<TTerrainVolumeTriangle>> Cuttings, Fillings;
    };
    TKept Kept() const;
    // The volume made again from what was kept, as a read of its block
    // makes it: chunks rebuilt and told to the project, the iteration
    // advanced.
    void Restore(const TKept& K);
    // The volume as the undo history records it (see
    // TTerrainVolumeState): an edit that clears or replaces the volume
    // records it as modified, so that Undo gives it back.
    TCloneable& UndoState();
    // Writes the block: the cuttings, then the fillings; of a volume
    // against a plane the fillings first (the ground under the plane, the
    // order every file of that mode has).
    void Save(TKesFile& archive) const;
    // Reads the block when it is there (false when not, the volume then
    // unchanged). A triangle naming a column outside the list is dropped and
    // logged; a damaged record marks the container corrupt and keeps what
    // came whole.
    bool Load(TKesFile& archive);

    // The triangles of a terrain relative to the origin, clockwise in plan,
    // and those parts of them inside the outline's triangles.
    std::vector<TTerrainVolumeSourceTriangle> LoadSource(const TTerrain& Terrain, double OriginX,
                                                         double OriginY) const;

private:
    void CalculateTerrains(const std::vector<TTerrainVolumeSourceTriangle>& Initial,
                           const std::vector<TTerrainVolumeSourceTriangle>& Final);
    void CalculatePlane(const std::vector<TTerrainVolumeSourceTriangle>& Initial, double A, double B, double C,
                        double D);
    // Progress set and told to OnProgress.
    std::function<void(double)> ProgressReport();
    // Every chunk of both classes registered with, or unregistered from,
    // the project (nothing without one).
    void RegisterChunks(bool Register);
    void MergeColumns();
    std::unique_ptr<TCloneable> FUndoState;
};

// Clips a polygon of at most 16 corners in place against the line A-B,
// keeping the corners on Side (+1 right, -1 left) of it.
void TerrainVolumeClip(TTerrainVolumeVec3* Polygon, int32_t& Count, double AX, double AY, double BX, double BY,
                       int32_t Side);

// Merges prism corners in plan: taken in order, a corner joins the nearest
// earlier kept one within 0.001 (the first kept of equally near ones) and
// is kept otherwise. Columns keeps the kept corners in order; Map gives
// each corner's position among them.
void TerrainVolumeMergeCorners(std::vector<TTerrainVolumeColumn>& Columns, std::vector<int32_t>& Map);

}  // namespace vialtro
