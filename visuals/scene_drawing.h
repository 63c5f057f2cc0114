#pragma once
// Small drawing routines of the 3D view and its companions: the 2D overlay
// projection, line and triangle meshes through the engine's software 3D
// pipeline or straight through OpenGL, wireframe boxes, camera frusta,
// quads, rounded rectangles and rectangles through OpenGL, and the nodes of
// a loaded 3D Studio model. (Line meshes through the 2D interface are in
// line_mesh_drawing.h.)
//
// Routines named ...GL call OpenGL through the run-time binding and must run
// with the view's OpenGL context current; the software ones feed the
// engine's software 3D pipeline into the current viewport's surface. None
// sets the colour except where said: callers set it with the engine's
// colour setters, which pass it on to OpenGL while that draws.
//
// Main thread only: the rounded rectangles share one point list.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>

namespace polyra {
class vcTLineMesh;
class vcTTriangleMesh;
class TNode3ds;
}  // namespace polyra

namespace vialtro {

// The overlay's offset: pixel centres fall inside pixels, not on their edges.
constexpr double OverlayOffset = 0.375;

// An orthographic OpenGL projection of the rectangle moved by -Offset
// (while a context draws with OpenGL), and the current viewport's world
// window set to the rectangle itself. (0, width, height, 0) with the
// overlay offset gives overlay pixels with y downwards.
void BeginOverlay2D(double Left, double Right, double Bottom, double Top, double Offset);
// The edges of the axis-aligned box with opposite corners A and B.
void DrawBoxGL(const polyra::vcTVector3& A, const polyra::vcTVector3& B);
// One filled quadrilateral in the current colour: two triangles through the
// software pipeline, or one untextured quad through OpenGL.
void DrawQuad(const polyra::vcTVector3& P0, const polyra::vcTVector3& P1, const polyra::vcTVector3& P2,
              const polyra::vcTVector3& P3, bool Software);
// Corners 0 to 3 the near rectangle in order, 4 to 7 the matching far
// corners: white edges and translucent green faces that write no depth.
void DrawFrustumSoftware(const std::array<polyra::vcTVector3, 8>& Corners);
void DrawFrustumGL(const std::array<polyra::vcTVector3, 8>& Corners);
void RenderLineMeshSoftware(const polyra::vcTLineMesh& Mesh);
void RenderTriangleMeshSoftware(const polyra::vcTTriangleMesh& Mesh);
// The lines as double-precision 3D vertices.
void RenderLineMesh3DGL(const polyra::vcTLineMesh& Mesh);
// A rectangle (y downwards) whose four corners are quarter arcs of the
// radius, 7 points each: outlined as one line loop, filled as one polygon.
void DrawRoundRectOutlineGL(double Left, double Top, double Right, double Bottom, double Radius);
void FillRoundRectGL(double Left, double Top, double Right, double Bottom, double Radius);
// The node at a key frame and its children under its transform, each
// material group with its texture; faces that name a vertex the mesh does
// not have are skipped.
void Render3dsNode(const polyra::TNode3ds& Node, int32_t FrameIndex);
void DrawRectGL(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

}  // namespace vialtro
