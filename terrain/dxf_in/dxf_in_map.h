#pragma once
// Where the DXF reader's items go: an entity's own plane (its object
// coordinate system, from its extrusion by the arbitrary axis rule) and the
// chain of block insertions that places a block's items, as one affine map
// of space, and the drawing items it makes of an item of that plane.
#include "core/real_point.h"

#include <array>
#include <memory>

namespace vialtro {

class TDrawingItem;
class TDrawingLayer;
class TInsert;

// (x, y, z) -> M (x, y, z, 1); the plan takes the first two rows.
struct TPlaneMap {
    std::array<std::array<double, 4>, 3> M{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    // The plane of an extrusion direction at an elevation: its axes by the
    // arbitrary axis rule; a direction of no length is the world's Z.
    static TPlaneMap Ocs(double Nx, double Ny, double Nz, double Elevation = 0);
    // The columns Ax, Ay, N of the extrusion's plane (row-major 3 x 3).
    static std::array<double, 9> Axes(double Nx, double Ny, double Nz);

    TRealPoint operator()(double x, double y, double z = 0) const
    {
        return {M[0][0] * x + M[0][1] * y + M[0][2] * z + M[0][3], M[1][0] * x + M[1][1] * y + M[1][2] * z + M[1][3]};
    }
    double Z(double x, double y, double z) const { return M[2][0] * x + M[2][1] * y + M[2][2] * z + M[2][3]; }
    // The plan's part, (x, y) -> (A x + B y + C, D x + E y + F).
    double A() const { return M[0][0]; }
    double B() const { return M[0][1]; }
    double C() const { return M[0][3]; }
    double D() const { return M[1][0]; }
    double E() const { return M[1][1]; }
    double F() const { return M[1][3]; }
    double Det() const { return A() * E() - B() * D(); }
    // The plan's part scales the same way along every direction (mirrored
    // or not): circles stay circles and bulges stay bulges.
    bool Similar() const;
    // This map followed by another.
    void Then(const TPlaneMap& Next);
    // This map followed by an insertion: its block's base point taken off,
    // its scale, rotation and place, then its own plane.
    void Then(const TInsert& In);
};

// The drawing item the map makes of an item of the plane, for the layer:
// circles and arcs mapped unevenly become ellipses, a polyline's bulged
// segments the chords of their elliptic arcs; a text keeps its anchor
// where the map takes it. Null when the map leaves nothing to draw.
std::unique_ptr<TDrawingItem> MappedItem(const TPlaneMap& Map, const TDrawingItem& Source, TDrawingLayer* Layer);

}  // namespace vialtro
