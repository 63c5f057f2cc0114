#pragma once
// Adaptive tessellation of a scalar function over a plane region.
//
// A grid of quadrilateral cells is built by a subclass; every cell is sampled
// through the one virtual operation SamplePoint and split into four while
// its samples disagree (up to a maximum level); neighbouring cells whose
// values are exactly equal and whose shared side runs between the same two
// corners are merged back into larger cells; at the end every cell gives
// either its outline (simplified within a tolerance in world space) or a
// triangulation of it. A cell whose neighbour was split carries the
// neighbour's midpoint on its side, so outlines and triangles have no cracks.
//
// Stages, in the order a subclass drives them:
//   build the grid: CreateEdgeTable (order-insensitive), PushVertexIndex
//     before each row, NewCell (Level, P1..P4) for each cell, FreeEdgeTable;
//   Sample (pattern, maximum level); Merge; GetBoundaries;
//   fill PosW of the vertices; SimplifyBoundaries (tolerance) for outlines
//     or TesselateCells for triangles; colour cells and triangles.
//
// Parameter space (PosT) is where cells are built, sampled and triangulated;
// world space (PosW) is used only to measure deviations when outlines are
// simplified. Positions are compared exactly.
//
// Edges run in the direction of increasing parameter coordinate: left to
// right on the bottom (0) and top (2) sides, bottom to top on the right (1)
// and left (3) sides. Corners V0..V3 of a cell are bottom-left,
// bottom-right, top-right, top-left.
//
// Inconsistent topology raises EVialtroError with one of "Edge not found",
// "Edge already in use", "Self not found in edge", "Edge not found in edge
// table" or "Tesselation failed", and leaves the tessellation as it was at
// that point.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/hash_table.h"
#include "engine/colors.h"
#include "engine/vector_types.h"

namespace vialtro {

class TTesselation;
class TCell;

// How many points of a cell are sampled (order fixed).
enum class TCellSamplePattern { sp1x, sp2x, sp4x, sp5x, sp9x };

struct TCellVertex {
    // A corner of a live cell (set by SimplifyBoundaries): never removed from
    // an outline.
    bool Corner = false;
    polyra::vcTVector2 PosT{};
    polyra::vcTVector2 PosW{};
    // Filled only when SampleAtVertices is set.
    double Value = 0.0;
    polyra::vcTColor3 Color{0.0, 0.0, 0.0};
};

// Scratch entry of outline simplification: the vertex's corner flag and its
// deviation from the line through its neighbours.
struct TSampleVertexDistance {
    bool Corner = false;
    double Value = 0.0;
};

class TCellEdge {
public:
    TTesselation* Tesselation = nullptr;
    // False once the edge was split or became interior through a merge.
    bool Valid = true;
    std::array<int32_t, 2> Vertices{0, 0};
    // The cells on either side; null when free.
    std::array<TCell*, 2> Cells{nullptr, nullptr};
};

class TCellSide {
public:
    TTesselation* Tesselation = nullptr;
    TCell* Cell = nullptr;
    int32_t Side = 0;
    // Not owned; ordered along the side in the edge direction.
    std::vector<TCellEdge*> Edges;

    // The position of E on the side; "Edge not found" when it is not there.
    int32_t GetEdgeIndex(const TCellEdge* E) const;
    // Inserts the point (X, Y) into the side and gives the neighbour on the
    // other side of the split edge the same replacement. EdgeIndex becomes
    // the position of the first edge starting at the point; the result is
    // the point's vertex (an existing one when a vertex is already there).
    int32_t Split(double X, double Y, int32_t& EdgeIndex);
};

class TCell {
public:
    explicit TCell(TTesselation* ATesselation, int32_t ALevel);
    TCell(const TCell&) = delete;
    TCell& operator=(const TCell&) = delete;

    TTesselation* Tesselation = nullptr;
    // False once split or merged away.
    bool Valid = true;
    // 0 for a grid cell, parent level + 1 for a child, -1 for a merged cell.
    int32_t Level = 0;
    double Value = 0.0;
    std::array<TCellSide, 4> Sides;
    // The closed counter-clockwise outline (vertex indices).
    std::vector<int32_t> Boundary;
    int32_t Index = 0;
    polyra::vcTColor3 Color{0.0, 0.0, 0.0};

    // Attaches an edge: the cell takes the first free of the edge's two cell
    // slots ("Edge already in use" when both are taken).
    void SetSide(int32_t Side, TCellEdge* Edge);
    // Attaches every edge of the other cell's same side.
    void SetSide(int32_t Side, const TCell* Cell);
    // Attaches the other cell's edges EdgeIndex1..EdgeIndex2 of that side
    // (nothing when EdgeIndex2 < EdgeIndex1).
    void SetSide(int32_t Side, const TCell* Cell, int32_t EdgeIndex1, int32_t EdgeIndex2);

    void GetVertices(int32_t& V0, int32_t& V1, int32_t& V2, int32_t& V3) const;
    void RemoveSelfFromEdges();
    void Split();
    // Merges with Cell, which lies below for Side 0, to the right for 1,
    // above for 2, to the left for 3. Runs inside TTesselation::Merge.
    void Merge(int32_t Side, TCell* Cell);
    void Sample(TCellSamplePattern SamplePattern, int32_t MaxSubdivisionLevel);
    void GetBoundary();
    void GetVertexDistance(int32_t Index);
    void SimplifyBoundary(double Tolerance);
    void Tesselate();
};

class TCellTriangle {
public:
    TTesselation* Tesselation = nullptr;
    TCell* Cell = nullptr;
    std::array<int32_t, 3> V{0, 0, 0};
    int32_t Index = 0;
    polyra::vcTColor3 Color{0.0, 0.0, 0.0};
};

class TTesselation {
public:
    TTesselation();
    virtual ~TTesselation();
    TTesselation(const TTesselation&) = delete;
    TTesselation& operator=(const TTesselation&) = delete;

    // The function tessellated, at a parameter position.
    virtual double SamplePoint(double X, double Y) = 0;

    // Grows by 1024 entries when full; keeps its allocation across Clear.
    std::vector<TCellVertex> Vertices;
    int32_t VertexCount = 0;
    // Element 0: the first vertex GetVertex searches; element 1: the start
    // of the current vertex group.
    std::array<int32_t, 2> VertexIndex{-1, -1};
    std::vector<std::unique_ptr<TCellEdge>> Edges;
    // Split and merged cells stay here with Valid false; new cells are
    // appended.
    std::vector<std::unique_ptr<TCell>> Cells;
    std::vector<std::unique_ptr<TCellTriangle>> Triangles;
    // Pair of vertex indices to a datum; present only while the grid is
    // built and during Merge.
    std::unique_ptr<hash_table::htTHashTable> EdgeTable;
    bool SampleAtVertices = false;
    std::array<double, 16> Samples{};
    int32_t SampleCount = 0;
    std::vector<TSampleVertexDistance> Distances;

    void Clear();
    // Call before each row of grid cells: GetVertex then searches only the
    // vertices made since the start of the previous row.
    void PushVertexIndex();
    int32_t NewVertex(double X, double Y);
    int32_t GetVertex(double X, double Y);
    TCellEdge* NewEdge(int32_t V1, int32_t V2);
    // Through EdgeTable, whose datum is the edge's index in Edges; a new edge
    // when absent.
    TCellEdge* GetEdge(int32_t V1, int32_t V2);
    TCell* NewCell(int32_t Level);
    // A grid cell with corners bottom-left, bottom-right, top-right, top-left.
    TCell* NewCell(int32_t Level, const polyra::vcTVector2& P1, const polyra::vcTVector2& P2,
                   const polyra::vcTVector2& P3, const polyra::vcTVector2& P4);
    TCellTriangle* NewTriangle(TCell* Cell, int32_t V1, int32_t V2, int32_t V3);

    // The table the grid is built through (the subclass chooses its size and
    // order sensitivity).
    void CreateEdgeTable(int64_t Capacity, bool OrderSensitive);
    void FreeEdgeTable();

    void GetSample(double X, double Y);
    bool SamplesEqual() const;
    double CombineSamples() const;

    void Sample(TCellSamplePattern SamplePattern, int32_t MaxSubdivisionLevel);
    void Merge();
    void GetBoundaries();
    void SimplifyBoundaries(double Tolerance);
    void TesselateCells();

    // The number of valid cells.
    int32_t ValidCellCount() const;
    // Diagnostic counts after Title: "  Vertices " and the vertex count,
    // "    Corner " the vertices flagged as corners, "    Valid " those on
    // the boundary of a valid cell, "  Cells ", "    Valid " the valid
    // cells, "  Triangles ". Afterwards a vertex's Corner flag says whether
    // it lies on the boundary of a valid cell.
    std::vector<std::string> StatisticsLines(const std::string& Title);
};

}  // namespace vialtro
