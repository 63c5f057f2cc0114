#pragma once
// Ready-made line and triangle meshes: boxes, a cube, a view frustum,
// spheres of two kinds, a dome, a cylinder, and flat shapes in the x-y plane
// (circle, disc, arc, arc segment, rounded rectangle, an L-shaped band about
// a corner). Curved outlines are flattened through the generator path with
// an angular step of the curve mode: 0 a fixed step (the quality, radians),
// 1 the step whose chord lies at most the quality from its arc.
//
// Every generator returns a new, finalized mesh in the generator colour.
// Sizes are world units, angles radians; "Smooth" gives the curved faces
// smoothing group 1 (else 0), the mesh's SmoothNormals stays false.
//
// The settings and the path are module state for one thread at a time; the
// engine's start-up sets white, mode 0 and quality 0.1.
//
// Hostile numbers never hang or exhaust memory: an arc has at most
// vcMaxArcPathPoints points whatever the quality, an arc spanning more than
// a turn is one full turn and angles of any size are taken modulo a turn
// (the arc angle rule of the 2D figures), curve modes other than 0 and 1
// are refused, non-finite angles give no arc, geosphere levels are
// taken in 1 .. 10, and counts below 1 give an empty mesh.
#include "engine/colors.h"

#include <cstdint>
#include <memory>

namespace polyra {

class vcTLineMesh;
class vcTTriangleMesh;

inline constexpr int32_t vcMaxArcPathPoints = 65536;

void vcSetMeshColor(const vcTColor4& Color);
// 0 or 1; another mode is refused with a debug message.
void vcSetMeshCurveMode(int32_t Mode);
void vcSetMeshCurveQuality(double Quality);
vcTColor4 vcMeshColor();
int32_t vcMeshCurveMode();
double vcMeshCurveQuality();

// The angular step over A0 .. A1 at radius R by the curve mode, never below
// (A1 - A0) / vcMaxArcPathPoints.
double vcPathArcStep(double R, double A0, double A1);
// Clears the path and fills it with the arc, always counter-clockwise (the
// angles are swapped when CounterClockwise is false). Mode 0: a full circle
// without its end point; other modes add the exact end point, mode 3 the
// centre too.
void vcPathArc(int32_t Mode, double CX, double CY, double R, double A0, double A1, bool CounterClockwise);
// Appends the quarter ellipse from Quadrant × π/2 to (Quadrant + 1) × π/2
// and its exact end point.
void vcPathQuarterArc(int32_t Quadrant, double CX, double CY, double RX, double RY);
// Clears the path and fills it with the rounded rectangle, counter-clockwise
// with y up.
void vcPathRoundRect(double X1, double Y1, double X2, double Y2, double RX, double RY);

std::unique_ptr<vcTLineMesh> vcCreateBoxLineMesh(double SizeX, double SizeY, double SizeZ);
std::unique_ptr<vcTLineMesh> vcCreateCubeLineMesh(double Size);
std::unique_ptr<vcTTriangleMesh> vcCreateBoxMesh(double SizeX, double SizeY, double SizeZ);
std::unique_ptr<vcTLineMesh> vcCreateFrustumLineMesh(double Width, double Height, double Near, double Far);
std::unique_ptr<vcTTriangleMesh> vcCreateGeosphereMesh(double Radius, int32_t Levels, bool Smooth);
std::unique_ptr<vcTTriangleMesh> vcCreateSphereMesh(double Radius, bool Smooth);
std::unique_ptr<vcTTriangleMesh> vcCreateDomeMesh(double Radius, int32_t Rings, int32_t Segments, bool Smooth);
std::unique_ptr<vcTTriangleMesh> vcCreateCylinderMesh(double Height, double TopRadius, double BottomRadius,
                                                      int32_t Segments, bool TopCap, bool BottomCap, bool Smooth);
std::unique_ptr<vcTLineMesh> vcCreateCircleLineMesh(double Radius);
std::unique_ptr<vcTTriangleMesh> vcCreateDiscMesh(double Radius);
std::unique_ptr<vcTLineMesh> vcCreateArcLineMesh(double Radius, double StartAngle, double EndAngle,
                                                 bool CounterClockwise);
std::unique_ptr<vcTTriangleMesh> vcCreateArcSegmentMesh(double Radius, double StartAngle, double EndAngle,
                                                        bool CounterClockwise);
std::unique_ptr<vcTLineMesh> vcCreateRoundRectLineMesh(double X1, double Y1, double X2, double Y2, double Radius);
std::unique_ptr<vcTTriangleMesh> vcCreateRoundRectMesh(double X1, double Y1, double X2, double Y2, double Radius);
std::unique_ptr<vcTLineMesh> vcCreateCornerBandLineMesh(double Angle, double InnerRadius, double OuterRadius,
                                                        double Length);
// Passes on the tessellator's "Tesselation failed" when the band's outline
// cannot be triangulated.
std::unique_ptr<vcTTriangleMesh> vcCreateCornerBandMesh(double Angle, double InnerRadius, double OuterRadius,
                                                        double Length);

}  // namespace polyra
