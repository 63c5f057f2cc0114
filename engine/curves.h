#pragma once
// The ready-made 2D figures: lines and the pen cursor, circles, arcs, chords,
// pies and annulus sectors, ellipses (also rotated), elliptic arcs and
// chords, arcs by bulge, cubic Bezier curves, triangles, rectangles,
// quadrilaterals and rounded rectangles. Each is one vcBegin ... vcEnd
// primitive, so it takes the current colour, patterns and 2D transform; none
// may be called while another primitive is open.
//
// Coordinates and radii are world units, angles radians counter-clockwise
// (with the world y axis up). A direction flag false runs an arc clockwise
// (the two angles are swapped first); an arc spanning more than one turn is
// the full circle, drawn once (engine/arc_angles.h). Curves are divided by CurveQuality and
// CurveQualityMode: mode 0 makes segments CurveQuality long, mode 1 keeps
// each chord within CurveQuality of its arc; both in pixels with the
// transformation on, in world units with it off. A quality that is not
// positive, a negative radius and a huge radius or sweep all stay bounded:
// no figure has more than vcMaxCurveSegments segments per curve and Bezier
// subdivision stops at depth vcMaxBezierDepth.
//
// Fill selector of the generators: 0 by state (filled when PolygonFillMode is
// 2), 1 outline, 2 filled. Open arcs are line strips whatever it says.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {

constexpr int32_t vcMaxCurveSegments = 131072;
constexpr int32_t vcMaxBezierDepth = 16;

// The corners of a rounded rectangle: $1 at (min x, min y), $2 at
// (max x, min y), $4 at (max x, max y), $8 at (min x, max y).
using TRoundedCorners = uint32_t;
constexpr TRoundedCorners vcAllCorners = 0xF;

// The angle step of a curve of radius R (world units) swept over Sweep
// radians: positive, and at least Sweep / vcMaxCurveSegments.
double vcCurveAngleStep(double R, double Sweep);

void vcMoveTo(double X, double Y);
void vcLineTo(double X, double Y);
void vcLine(double X1, double Y1, double X2, double Y2);
// One line straight through OpenGL, without the engine's transform, state
// or clipping; nothing while no context draws with OpenGL.
void vcLineGL(double X1, double Y1, double X2, double Y2);
void vcLine2v(const vcTVector2& P1, const vcTVector2& P2);
// One-pixel patterned lines straight into the current context's surface.
void vcDrawHorLine(int32_t X1, int32_t X2, int32_t Y, int32_t Pattern);
void vcDrawVerLine(int32_t X, int32_t Y1, int32_t Y2, int32_t Pattern);

void vcCircle(double CX, double CY, double R);
void vcCircleOutline(double CX, double CY, double R);
void vcCircleFilled(double CX, double CY, double R);
void vcArc(double CX, double CY, double R, double A1, double A2, bool CCW);
void vcChordOutline(double CX, double CY, double R, double A1, double A2, bool CCW);
void vcChordFilled(double CX, double CY, double R, double A1, double A2, bool CCW);
void vcPieFilled(double CX, double CY, double R, double A1, double A2, bool CCW);
void vcRingSectorOutline(double CX, double CY, double R1, double R2, double A1, double A2, bool CCW);
void vcRingSectorFilled(double CX, double CY, double R1, double R2, double A1, double A2, bool CCW);

void vcEllipseOutline(double CX, double CY, double RX, double RY);
void vcEllipseFilled(double CX, double CY, double RX, double RY);
void vcRotatedEllipseOutline(double CX, double CY, double RX, double RY, double Rotation);
void vcRotatedEllipseFilled(double CX, double CY, double RX, double RY, double Rotation);
void vcEllipticArc(double CX, double CY, double RX, double RY, double Rotation, double A1, double A2, bool CCW);
void vcEllipticChordOutline(double CX, double CY, double RX, double RY, double Rotation, double A1, double A2,
                            bool CCW);
void vcEllipticChordFilled(double CX, double CY, double RX, double RY, double Rotation, double A1, double A2,
                           bool CCW);

// The arc from (X1, Y1) to (X2, Y2) of included angle 4 atan(Bulge); with
// CCW a positive bulge runs counter-clockwise, a negative one clockwise. A
// bulge of 0 has no arc (draw such a segment as a line).
void vcBulgeArc(double X1, double Y1, double X2, double Y2, double Bulge, bool CCW);
void vcBezier(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);

void vcTriangle(double X1, double Y1, double X2, double Y2, double X3, double Y3);
void vcTriangleOutline(double X1, double Y1, double X2, double Y2, double X3, double Y3);
void vcTriangleFilled(double X1, double Y1, double X2, double Y2, double X3, double Y3);
void vcTriangleFilled2v(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3);
// Vertices (X2, Y2), (X2, Y1), (X1, Y1), (X1, Y2); the corners are not sorted.
void vcDrawRectangle(double X1, double Y1, double X2, double Y2);
void vcRectangleOutline(double X1, double Y1, double X2, double Y2);
void vcRectangleFilled(double X1, double Y1, double X2, double Y2);
void vcRectangleFilledi(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
void vcQuadOutline(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
void vcQuadFilled(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
void vcQuadOutline2v(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3, const vcTVector2& P4);
void vcQuadFilled2v(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3, const vcTVector2& P4);
void vcRoundRectOutline(double X1, double Y1, double X2, double Y2, double R);
void vcRoundRectFilled(double X1, double Y1, double X2, double Y2, double R);
void vcRoundRectFilledXY(double X1, double Y1, double X2, double Y2, double RX, double RY);
void vcRoundRectCornersOutline(double X1, double Y1, double X2, double Y2, double R, TRoundedCorners Corners);
void vcRoundRectCornersFilled(double X1, double Y1, double X2, double Y2, double R, TRoundedCorners Corners);

}  // namespace polyra
