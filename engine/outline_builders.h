#pragma once
// Outlines as point lists: ellipse and circle arcs, rectangles with rounded
// corners, the points of a line mesh, and a filled drawing of such a list.
// Angles are radians; rounded corners are divided so that no chord lies
// further than ArcStepValue from its arc.
#include "engine/list_of_vector2.h"

#include <cstdint>

namespace polyra {

class vcTLineMesh;

// The largest distance between a rounded corner and its chords, in the
// units of the outline.
extern double ArcStepValue;

// Corners (and the sides that run into them) counter-clockwise with y up:
// 0 (X2, Y2), 1 (X1, Y2), 2 (X1, Y1), 3 (X2, Y1); bit k selects corner k.
using TOutlineCorners = uint8_t;
constexpr TOutlineCorners RoundedCorner(int K) { return TOutlineCorners(1u << (K & 3)); }
constexpr TOutlineCorners AllRoundedCorners = 0x0F;

// The points at A0 + i (A1 - A0) / N, i = 0 .. N - 1 when Closed (the end
// point is left out of a ring), 0 .. N when open. N < 1 gives an empty list.
TListOfVector2 EllipseArcPolygon(double CX, double CY, double RX, double RY, double A0, double A1, int32_t N,
                                 bool Closed);
TListOfVector2 EllipsePolygon(double CX, double CY, double RX, double RY, int32_t N);
TListOfVector2 ArcPolygon(double CX, double CY, double R, double A0, double A1, int32_t N, bool Closed);
TListOfVector2 CirclePolygon(double CX, double CY, double R, int32_t N);
// The rectangle with all four corners rounded, from (X2, Y2 - RY)
// counter-clockwise.
TListOfVector2 RoundedRectanglePolygon(double X1, double Y1, double X2, double Y2, double RX, double RY);
// The open outline from the middle of side FirstSide to the middle of the
// side after LastSide (side k runs into corner k), rounding the corners in
// Corners.
TListOfVector2 RoundedRectangleSides(double X1, double Y1, double X2, double Y2, double RX, double RY,
                                     int32_t FirstSide, int32_t LastSide, TOutlineCorners Corners);
// X, Y of every vertex, in vertex order.
TListOfVector2 LineMeshToList(const vcTLineMesh& Mesh);

// One filled polygon through the immediate-mode interface.
void FillPolygonList(const TListOfVector2& List);

}  // namespace polyra
