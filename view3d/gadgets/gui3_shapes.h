#pragma once
// Shapes the compass and the lighting gadget share, in the meshes' plane:
// arcs of the generator path, polylines, filled simple polygons, the arms
// and the ring segments between them, the marks every 5 degrees and the
// eight direction letters.
#include "engine/vector_types.h"

#include <vector>

namespace polyra {
class vcTLineMesh;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

polyra::vcTVector2 Gui3Point(double X, double Y);
// The arc of radius R counter-clockwise from A0 to A1, its ends included.
std::vector<polyra::vcTVector2> Gui3ArcPoints(double R, double A0, double A1);
void Gui3AddPolyline(polyra::vcTLineMesh& Mesh, const std::vector<polyra::vcTVector2>& Points);
// A new mesh of the simple polygon, whichever its turning.
polyra::vcTTriangleMesh* Gui3Fill(const std::vector<polyra::vcTVector2>& Points);

// Where the line from (0, 24) to (L, 0) leaves the circle of radius R (the
// upper base point of an arm; the lower is its mirror).
struct TGui3ArmBase {
    double X = 0, Y = 0;
};
TGui3ArmBase Gui3ArmBase(double R, double L);
// The outline of an arm whose base lies on radius R: the arc between its
// base points, counter-clockwise through angle 0, then the tip.
std::vector<polyra::vcTVector2> Gui3ArmShape(double R, double L);
// The ring segment of one quadrant between R2 and R3 (base angles from the
// arms of length L): the inner arc and the outer arc.
void Gui3RingArcs(double R2, double R3, double L, std::vector<polyra::vcTVector2>& Inner,
                  std::vector<polyra::vcTVector2>& Outer);

// The marks outside the ring (base angle A): every 5 degrees, none within
// A + 2 degrees of the arms; long every 45 degrees, medium every 15.
struct TGui3Mark {
    double Angle = 0;
    double Length = 0;
};
std::vector<TGui3Mark> Gui3Marks(double A);
// The marks as a line mesh, from R + 4 outward.
polyra::vcTLineMesh* Gui3MarksMesh(double A, double R);
// "N", "S", "E", "W" on radius R1, the diagonals at (±R2, ±R2).
polyra::vcTLineMesh* Gui3LettersMesh(double R1, double R2);

}  // namespace vialtro
