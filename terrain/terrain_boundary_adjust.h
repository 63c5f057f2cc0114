#pragma once
// Adjusting a closed terrain line (a perimeter or an oasis) one vertex at a
// time while every vertex stays a terrain point. Perimeters are oriented
// counter-clockwise and oases clockwise first, so that a cut-off vertex
// (RemoveBoundaryVertex) always widens what the line holds inside it on a
// perimeter and narrows an oasis, and an inserted one (InsertBoundaryVertex)
// the reverse. A step is refused where the triangle it sweeps holds an
// enabled terrain point, an insertion where its new edges would cross the
// line; RestoreBoundaryVertex and WithdrawBoundaryVertex take back removals
// and insertions in reverse order and nothing else.
//
// In local mode only an odd stretch of Range edges around the edge nearest
// the last mouse position takes part; in global mode the whole line.
//
// The triangle and nearest-point searches of the steps go through a grid
// of the terrain's points made once, so that each step stays local.
#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class gdTGrid2D;

class TTerrain;
class TTerrainLine;

class TBoundaryAdjustment {
public:
    // Takes the terrain's points and the line's kind, look and vertices;
    // neither is changed.
    TBoundaryAdjustment(const TTerrain& T, const TTerrainLine& Line);
    ~TBoundaryAdjustment();
    TBoundaryAdjustment(const TBoundaryAdjustment&) = delete;
    TBoundaryAdjustment& operator=(const TBoundaryAdjustment&) = delete;

    // The four steps: true when the boundary changed.
    bool RemoveBoundaryVertex();
    bool RestoreBoundaryVertex();
    bool InsertBoundaryVertex();
    bool WithdrawBoundaryVertex();

    // The range: 7 at first, +2 while it is at most the vertex count minus
    // 3, −2 while it is 7 or more.
    void IncRange();
    void DecRange();
    // Back to 7, as the window shows it at first.
    void ResetRange();
    int32_t Range() const { return FRange; }
    void SetLocal(bool Local);
    bool Local() const { return FLocal; }
    // The last plan position of the mouse; the stretch follows it.
    void TrackMouse(double X, double Y);
    // The boundary positions of the first active vertex and of the vertex
    // after the last active edge; -1 in global mode.
    int32_t StretchStart() const { return FStretchStart; }
    int32_t StretchEnd() const { return FStretchEnd; }
    // Whether the edge starting at the position takes part in steps.
    bool EdgeActive(int32_t Position) const;
    // Whether a secondary step has something to take back.
    bool CanTakeBack() const;

    // The current vertices (point indexes), a closed ring in the oriented order.
    const std::vector<int32_t>& Boundary() const { return FBoundary; }
    int32_t Kind() const { return FKind; }
    // Back to the line as it was (its own vertex order).
    void Cancel();
    // The line as adjusted, added to the terrain with the kind, colour,
    // level and line type of the line adjusted; its index.
    int32_t CreateLine(TTerrain& T) const;

    // Recomputes which vertices are active (after every change).
    void UpdateStretch();

    // The overlay in world coordinates: every edge in opaque green, the
    // active ones (all in global mode) over it in half-transparent blue,
    // and in local mode a marker at the first vertex of each stretch end.
    void DrawAdjustBoundary() const;

private:
    struct TPoint {
        double X = 0, Y = 0;
        bool Enabled = true;
        bool OnBoundary = false;
        bool Locked = false;
        std::vector<int32_t> Added;
    };
    int32_t Wrap(int64_t Position) const;
    bool Occupied(int32_t A, int32_t B, int32_t C) const;
    bool Crosses(int32_t P, int32_t Q) const;
    double Length(int32_t Position) const;

    std::vector<TPoint> FPoints;
    // The enabled points (class 1) and the disabled ones (class 2); none
    // when no point has finite coordinates.
    std::unique_ptr<gdTGrid2D> FGrid;
    std::vector<int32_t> FOriginal;  // the line's vertices as they stood
    std::vector<int32_t> FInitial;   // oriented
    std::vector<int32_t> FBoundary;
    int32_t FKind = 0;
    int32_t FLevel = 0, FLType = 1;
    double FLTypeFactor = 1;
    bool FLTypeInvert = false;
    uint32_t FColor = 0;
    int32_t FRange = 7;
    bool FLocal = false;
    bool FHasMouse = false;
    double FMouseX = 0, FMouseY = 0;
    int32_t FStretchStart = -1, FStretchEnd = -1;
};

}  // namespace vialtro
