#pragma once
// Clipping of the software 3D pipeline, in clip space: the volume is
// -W <= X <= W, -W <= Y <= W, 0 <= Z <= W (the near limit is Z = 0). Each
// vertex gets an outcode (bit 1 X < -W, 2 X > W, 4 Y < -W, 8 Y > W,
// 16 Z < 0, 32 Z > W; a vertex on a plane is inside). The current line (the
// first two vertices of the current polygon) and the current polygon are
// clipped plane by plane in double precision, colours interpolated per
// channel and, for polygons, the texture coordinates too.
//
// The polygon lists hold 16 vertices: a triangle cut by all six planes
// grows to nine.
//
// THE CURRENT POLYGON IS ENGINE-WIDE (vcClip3 below); only the drawing
// thread uses it.
#include <array>
#include <cstdint>

namespace polyra {

struct vcTClipVertex3 {
    double X, Y, Z, W;
    uint32_t Color;
    double S, T, R, Q;
};

constexpr int32_t vcClipPolygonCapacity3 = 16;

struct vcTClipPolygon3 {
    std::array<vcTClipVertex3, vcClipPolygonCapacity3> Lists[2];
    // The current polygon is Lists[Current] with Count vertices.
    int32_t Current = 0;
    int32_t Count = 0;
    int32_t OutputCount = 0;
    vcTClipVertex3* Polygon() { return Lists[Current].data(); }
    vcTClipVertex3* Output() { return Lists[1 - Current].data(); }
};
extern vcTClipPolygon3 vcClip3;

// The outcode of one clip-space position.
inline uint32_t vcOutcode3(double X, double Y, double Z, double W)
{
    return uint32_t(X < -W) | uint32_t(X > W) << 1 | uint32_t(Y < -W) << 2 | uint32_t(Y > W) << 3 |
           uint32_t(Z < 0) << 4 | uint32_t(Z > W) << 5;
}
// The signed distance of a vertex from plane 0..5 (X + W, W - X, Y + W,
// W - Y, Z, W - Z).
double vcClipDistance3(const vcTClipVertex3& V, int32_t Plane);
// Per channel A + t (B - A), truncated.
uint32_t vcLerpColor3(uint32_t A, uint32_t B, double T);

// Cuts the current line at one plane; false when both ends lie outside.
bool vcSWClipLineToPlane3(int32_t Plane);
// Planes 0 to 5; false at the first plane that rejects the line.
bool vcSWClipLine3();
void vcSWAddClipOutputVertex3(const vcTClipVertex3& Vertex);
// Sutherland-Hodgman against planes 0 to 5; false as soon as fewer than
// three vertices remain.
bool vcSWClipPolygon3();

}  // namespace polyra
