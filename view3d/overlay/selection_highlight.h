#pragma once
// The highlight of a box on the terrain that the welcome screen's 3D views
// mark: the terrain surface inside the box (triangles clipped to it), the
// box's outline draped on the terrain, the box itself on the ground, a tall
// column over it and an arrow at its second corner. Built once when the box
// changes into process-wide buffers that every software view with a visible
// box draws. Scene coordinates: x and z the ground, y up. Main thread only.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

struct TSelectionHighlightTriangle {
    std::array<polyra::vcTVector3, 3> P{};
    double Intensity = 0;
};

struct TSelectionHighlight {
    std::vector<TSelectionHighlightTriangle> Triangles;
    std::vector<std::array<polyra::vcTVector3, 2>> Segments;
};
TSelectionHighlight& SelectionHighlight();
// Empties both buffers and keeps their memory.
void ClearSelectionHighlight();

// The part of a polygon on the inner side of the line through (X1, Z1)
// and (X2, Z2) (A x + B z + C >= 0 with A = Z1 - Z2, B = X2 - X1,
// C = X1 Z2 - X2 Z1), cut points interpolated in all three coordinates.
std::vector<polyra::vcTVector3> ClipPolygonBySide(const std::vector<polyra::vcTVector3>& Polygon, double X1, double Z1,
                                                  double X2, double Z2);

// The buffers anew from the terrain's 3D vertices (the view's scene frame)
// and the box between corners A and B (any order, x and z used); nothing
// when the corners are equal within 0.1.
void BuildSelectionHighlight(const TTerrain& Terrain, const polyra::vcTVector3& A, const polyra::vcTVector3& B);

// The box on the ground and 8 m up, before the terrain is drawn.
void DrawSelectionBoxOutline(const polyra::vcTVector3& A, const polyra::vcTVector3& B);
// The draped outline and the surface, raised by the view's elevation.
void DrawSelectionHighlight(double ElevationSum);
// The column up to 256 m (its edges depth-tested when DepthTest) and the
// arrow at B when the corners differ in both x and z.
void DrawSelectionColumn(const polyra::vcTVector3& A, const polyra::vcTVector3& B, bool DepthTest);

}  // namespace vialtro
