#pragma once
// Triangles added to a terrain's network by hand, from picked terrain points:
// the state of the tool, the validation of the side or triangle the next pick
// would make (crossed edges, edges that already border two triangles, a
// triangle that is there already), its preview, and the new triangle linked
// to the network's edges.
//
// Modes (TriangleAction): 0 every triangle from three new picks, 1 each
// triangle starts at the last point of the one before, 2 after the first
// triangle every pick makes a triangle with the edge the window chose
// (TriangleEdge) or, without one, with the first two picked points.
//
// The crossings and closed edges found go into the terrain's own
// Intersections and ClosedEdges lists, which the other interactive
// validations share.
#include <array>
#include <cstdint>

namespace vialtro {

class TTerrain;
class TTerrainTriangle;

class TTerrainTriangleInsertion {
public:
    explicit TTerrainTriangleInsertion(TTerrain& ATerrain) : Terrain(ATerrain) {}

    TTerrain& Terrain;
    int32_t TriangleAction = 0;
    std::array<int32_t, 3> TrianglePoints{-1, -1, -1};
    int32_t TrianglePointCount = 0;
    int32_t TrianglePrevious = -1;
    int32_t TriangleEdge = -1;
    bool ItemValid = false;
    int32_t ClosedPoint = -1;
    int32_t ClosedTriangle = -1;
    // The terrain point nearest the pointer, -1 none; the window keeps it.
    int32_t TrianglePickPoint = -1;

    // The tool started in a mode: nothing picked yet.
    void Start(int32_t Action);
    // The sides' crossings with the network's edges (the first in edge order
    // for each side) and the edges between the same points that already
    // border two triangles.
    void ValidateLine(int32_t P1, int32_t P2);
    // The three sides, and a triangle with the same three points.
    void ValidateTriangle(int32_t P1, int32_t P2, int32_t P3);
    // Clears the findings and validates what the next pick would make.
    void ValidateTriangleInsertion();
    // The preview on the current 2D view: green when valid, red when not,
    // and the crossings circled.
    void DrawTriangleInsertion() const;
    // Records the picked point; at the third, inserts the triangle and goes
    // on by the mode.
    void InsertTrianglePoint();
    void InsertTriangle();
    // Links a new triangle to the existing edges (on a free side) or new
    // ones, orders its corners clockwise, computes its normal and records it
    // on its points.
    void DoAfterInsertTriangle(TTerrainTriangle& Triangle);

private:
    // The three corners validation and the preview look at; Count how many
    // are in use (1 to 3).
    int32_t Corners(std::array<int32_t, 3>& P) const;
};

}  // namespace vialtro
