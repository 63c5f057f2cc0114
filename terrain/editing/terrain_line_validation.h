#pragma once
// The validation of a terrain line's new segment while it is drawn or
// edited by picking terrain points. For the segment (or the two segments
// around a new or moved vertex) it finds the chain of points the line would
// really pass through (its ends and the points on it or within the inclusion
// angle of its direction), the points close to that chain that are not part
// of it, and the places where the chain crosses other terrain lines; a
// chain that crosses a line, or passes through a point it may not take in,
// is not valid.
//
// One validation is ValidatePOBPass1 with First set, an optional second
// pass 1, then ValidatePOBPass2; the lists keep their content until the
// next validation, so that the preview can be drawn at any time. The lists
// are kept between validations and grow without being freed: a pointer
// move allocates nothing once they have their size.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

struct TTerrainValidationNode {
    int32_t NodeType = 0;  // 0 an end of a segment, 1 on the segment, 2 near its direction
    double U = 0;          // along the segment, 0 at its start and 1 at its end
    double Distance = 0;   // radians between the segment's direction and the direction to the point
    int32_t Index = -1;    // the terrain point
};

// The bits of NodeReturnCode.
inline constexpr int32_t NodeFoundEnd = 1;
inline constexpr int32_t NodeFoundOnSegment = 2;
inline constexpr int32_t NodeFoundNearDirection = 4;
inline constexpr int32_t NodeFoundProximate = 8;
inline constexpr int32_t NodeFoundIntersection = 16;

class TTerrainLineValidation {
public:
    explicit TTerrainLineValidation(TTerrain& ATerrain);

    TTerrain& Terrain;

    int32_t NodeReturnCode = 0;
    std::vector<TTerrainValidationNode> Node;       // every segment's nodes, each segment's sorted by U
    int32_t NodeSegment = 0;                        // where the current segment's nodes begin
    std::vector<int32_t> NodeIndex;                 // the chain of point indexes
    std::vector<int32_t> NodeBuffer;                // a stored chain
    std::vector<TTerrainValidationNode> Proximate;  // points near the chain (type 0, U 0)
    std::vector<polyra::vcTVector2> Intersections;  // where the chain crosses terrain lines
    bool ItemValid = false;
    // Whether the line took the picked point, set by the line.
    bool PointAccepted = false;
    // The insertion shape the line chose: one new segment, or two around a
    // new or moved vertex; and in the one-segment shape which vertex moves
    // (0 the first, 1 the last, 2 another).
    bool TwoPointInsert = false;
    int32_t MovePointMode = 0;

    // The settings as they hold at the moment of the call: validation
    // inverted while Ctrl is held, point inclusion while Shift is.
    static bool ValidationRequired();
    static bool PointInclusion();

    void ClearValidateLists();
    void NewSegment() { NodeSegment = static_cast<int32_t>(Node.size()); }
    // Records a node at its place by U in the current segment (before nodes
    // of the same U) and marks its point excluded.
    void InsertNode(int32_t NodeType, double U, double Distance, int32_t Index);
    void InsertNodeIndex(int32_t Index) { NodeIndex.push_back(Index); }
    // Records a near point unless it is a node of this validation.
    void InsertProximate(double Distance, int32_t Index);
    void InsertIntersection(double X, double Y);
    void StorePoint(int32_t P) { NodeBuffer.push_back(P); }
    // The stored chain becomes the part of the chain from the first P1 up to
    // the next P2, both included (nothing when P1 is not in the chain, up to
    // the chain's end when P2 does not follow).
    void StorePoints(int32_t P1, int32_t P2);
    void RestorePoints() { NodeIndex = NodeBuffer; }

    // The nodes of the segment P1-P2: P1, every enabled point other than the
    // two whose projection falls on the segment and whose direction from P1
    // lies within the inclusion angle (type 1 within 1e-5 rad, else type 2),
    // then P2 when Last is set.
    void ValidatePOBPass1(int32_t P1, int32_t P2, bool First, bool Last);
    // The chain, its near points and its crossings with every terrain line,
    // and the verdict. MovingVertex: a vertex is being moved, and the
    // segments that start at the first two stored points are the ones the
    // move replaces.
    void ValidatePOBPass2(bool MovingVertex);

    // Drops the point index that the searches keep; the next validation
    // makes it again. Call it when points were added, moved or removed.
    void InvalidatePoints() { FGridPoints = -1; }
    // The same for the terrain lines' segments: call it when a line's
    // points changed but not their number (a vertex moved).
    void InvalidateLines() { FLineSignature = -1; }

private:
    // The enabled points other than P1 and P2 that may lie within the
    // inclusion angle of P1-P2 and project onto it, ascending.
    const std::vector<int32_t>& Candidates(int32_t P1, int32_t P2, double Angle);
    // Calls F(point, U, deviation) for every enabled point but P1 and P2 that
    // projects onto P1-P2 within the angle, in ascending point order.
    template <class F>
    void ForEachNear(int32_t P1, int32_t P2, double Angle, F&& f);
    void BuildGrid();
    // The lines' segments in a uniform grid, made again when the lines'
    // number or their points' number changed or they were invalidated.
    void BuildLineGrid(int64_t Signature);
    // The segments (line, segment) whose cells the box meets, in line and
    // segment order.
    const std::vector<std::pair<int32_t, int32_t>>& SegmentsNear(double X0, double Y0, double X1, double Y1);

    // The points in a uniform grid of cells, flat.
    int32_t FGridPoints = -1;
    double FGridX0 = 0, FGridY0 = 0, FCell = 1;
    int32_t FCols = 0, FRows = 0;
    std::vector<int32_t> FCellStart, FCellItems;
    std::vector<int32_t> FFound;
    int64_t FLineSignature = -1;
    double FLineX0 = 0, FLineY0 = 0, FLineCell = 1;
    int32_t FLineCols = 0, FLineRows = 0;
    std::vector<int32_t> FLineCellStart;
    std::vector<std::pair<int32_t, int32_t>> FLineCellItems, FSegFound;
};

}  // namespace vialtro
