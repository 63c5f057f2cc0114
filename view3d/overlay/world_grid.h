#pragma once
// What the software 3D views draw of the world besides the scene: the
// ground grid (green lines every 20 m of the plan over the ground in sight,
// on a dark green fill when asked) and the point marker, a small square that
// keeps its size on screen. Everything goes through the engine's software 3D
// pipeline under the transforms of the camera in use; x and z span the
// ground, y is up, and the plan is the scene moved by the view's world
// offset. Main thread only.
#include "engine/vector_types.h"

#include <cstdint>
#include <optional>

namespace vialtro {

class TCamera;

// The part of the ground plane the grid covers, in scene x and z.
struct TWorldGridExtent {
    double MinX = 0, MinZ = 0, MaxX = 0, MaxZ = 0;
};

// The ground rectangle under the camera's frustum clipped by the frustum;
// none when no part of the ground plane lies in sight (a camera looking at
// the sky). Unless Infinite, the square of 10 km around the eye replaces
// it. Snapped outwards to plan multiples of 20 m.
std::optional<TWorldGridExtent> WorldGridExtent(TCamera& Camera, const polyra::vcTVector3& WorldOffset,
                                                bool Infinite);

// The look of the grid line with plan index N (the plan coordinate / 20):
// every tenth the brightest with the wider line filter, every fifth a
// little dimmer, the others faint.
struct TWorldGridLineStyle {
    double Alpha;
    int32_t Filter;
};
TWorldGridLineStyle WorldGridLineStyle(int64_t N);

// The grid for the camera, without depth test or depth writes, over the
// ground fill when FillGround. Nothing when the ground is out of sight.
void DrawWorldGrid(bool FillGround, TCamera& Camera, const polyra::vcTVector3& WorldOffset, bool Infinite);

// The marker square of Kind (0..5, others as 0) at P, half-size 0.01 at the
// camera's near distance and growing with the depth of P under View (the
// camera's view transform). Returns that depth.
double DrawPointMarker3d(int32_t Kind, const polyra::vcTVector3& P, const polyra::vcTMatrix4& View, double NearZ);

}  // namespace vialtro
