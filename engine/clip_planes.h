#pragma once
// User clip planes: a process-wide list of planes (a, b, c, d; a point is
// inside when a x + b y + c z + d >= 0) and the Sutherland-Hodgman clipper of
// a 3D polygon against all of them. The 3D view cuts the ground rectangle the
// camera sees against the view frustum with it.
//
// Calling order: vcClearClipPlanes3, one vcAddClipPlane3 per plane,
// vcEndClipPlanes3, then any number of vcClipPolygonToPlanes3.
//
// The list and the two working buffers are engine-wide and unguarded: the
// drawing thread alone uses them.
#include "engine/vector_types.h"

#include <array>
#include <span>

namespace polyra {

constexpr int vcClipBufferCapacity = 16;

// One working buffer of the clippers: up to 16 vertices and their count.
struct vcTClipBuffer {
    std::array<vcTVector3, vcClipBufferCapacity> Vertex;
    int32_t Count = 0;
};

// The two working buffers (engine-wide; see above).
vcTClipBuffer& vcClipBuffer(int Index);
// Exchanges the two buffers with their counts.
void vcSwapClipBuffers();

void vcClearClipPlanes3();
// Appends a plane (capacity grows by 8).
void vcAddClipPlane3(const vcTVector4& Plane);
void vcEndClipPlanes3();
int32_t vcClipPlaneCount3();

// Clips the first Count vertices of Vertices against every plane in the order
// added and writes the result back, setting Count. False when the polygon is
// clipped away (2 vertices or fewer after a plane); then Vertices and Count are
// left as they were. A vertex on a plane counts as inside. A polygon that would
// outgrow the 16-vertex working buffers, or a result that does not fit
// Vertices, is refused the same way (false, nothing changed).
bool vcClipPolygonToPlanes3(std::span<vcTVector3> Vertices, int32_t& Count);

}  // namespace polyra
