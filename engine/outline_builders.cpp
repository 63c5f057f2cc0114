/*
 * Turns curves and rounded rectangles into point lists that can be drawn or processed further.
 * Ellipse and circle outlines share one routine that divides the angle into a given number of
 * equal parts. Rounded corners instead derive their division from the radius and ArcStepValue, and
 * the two rectangle builders string such corners together, leaving the straight edges to the gaps
 * between consecutive points.
 */
#include "engine/outline_builders.h"

#include "engine/immediate_2d.h"
#include "engine/line_mesh.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace polyra {

double ArcStepValue = 1.0;

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

// The step of an arc of radius R over A0 .. A1: halved from 2 (A1 - A0)
// until the sagitta is within ArcStepValue; a step that halves down to
// nothing (a tolerance of zero or less) ends the halving.
double ArcStep(double R, double A0, double A1)
{
    // Starting at twice the span makes the first pass test the whole arc as one chord. For a
    // quarter circle of radius 10 and a tolerance of 1, one chord is off by 2.93 and half of it by
    // 0.76, so the corner gets two chords.
    double step = 2 * (A1 - A0);
    for (int k = 0; k < 64; ++k) {
        step /= 2;
        if (R - R * std::cos(step / 2) <= ArcStepValue)
            break;
    }
    return step;
}

struct TRect {
    double X1, Y1, X2, Y2;
};

TRect Normalised(double X1, double Y1, double X2, double Y2)
{
    return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

void AddCornerArc(TListOfVector2& List, const TRect& R, double RX, double RY, int K)
{
    K &= 3;
    // Corners 0 and 3 lie on the X2 side, 0 and 1 on the Y2 side; the centre is moved inwards from
    // there by the radii. Corner K sweeps the quarter turn that starts at K times 90 degrees.
    const double cx = (K == 0 || K == 3) ? R.X2 - RX : R.X1 + RX;
    const double cy = (K == 0 || K == 1) ? R.Y2 - RY : R.Y1 + RY;
    const double a0 = K * HalfPi, a1 = a0 + HalfPi;
    const double step = ArcStep(std::max(std::abs(RX), std::abs(RY)), a0, a1);
    if (step > 0)
        for (double a = a0; a < a1; a += step)
            List.Add(cx + RX * std::cos(a), cy + RY * std::sin(a));
    // The end angle is added outside the loop, so the arc reaches it whatever rounding the
    // repeated addition brings. With both radii zero and a tolerance of zero or more, the corner
    // point is therefore listed twice.
    List.Add(cx + RX * std::cos(a1), cy + RY * std::sin(a1));
}

vcTVector2 CornerPoint(const TRect& R, int K)
{
    switch (K & 3) {
    case 0: return vcVector2(R.X2, R.Y2);
    case 1: return vcVector2(R.X1, R.Y2);
    case 2: return vcVector2(R.X1, R.Y1);
    default: return vcVector2(R.X2, R.Y1);
    }
}

vcTVector2 SideMiddle(const TRect& R, int K)
{
    switch (K & 3) {
    case 0: return vcVector2(R.X2, (R.Y1 + R.Y2) / 2);
    case 1: return vcVector2((R.X1 + R.X2) / 2, R.Y2);
    case 2: return vcVector2(R.X1, (R.Y1 + R.Y2) / 2);
    default: return vcVector2((R.X1 + R.X2) / 2, R.Y1);
    }
}

}  // namespace

TListOfVector2 EllipseArcPolygon(double CX, double CY, double RX, double RY, double A0, double A1, int32_t N,
                                 bool Closed)
{
    TListOfVector2 list;
    if (N < 1)
        return list;
    // A closed full turn with N = 4 gives 0, 90, 180 and 270 degrees; an open one adds 360, which
    // repeats the first point.
    const int32_t last = Closed ? N - 1 : N;
    for (int32_t i = 0; i <= last; ++i) {
        // Each angle is computed from i rather than by adding steps, so rounding errors do not
        // build up along the arc.
        const double a = A0 + i * (A1 - A0) / N;
        list.Add(CX + RX * std::cos(a), CY + RY * std::sin(a));
    }
    return list;
}

TListOfVector2 EllipsePolygon(double CX, double CY, double RX, double RY, int32_t N)
{
    return EllipseArcPolygon(CX, CY, RX, RY, 0, 2 * std::numbers::pi, N, true);
}

TListOfVector2 ArcPolygon(double CX, double CY, double R, double A0, double A1, int32_t N, bool Closed)
{
    return EllipseArcPolygon(CX, CY, R, R, A0, A1, N, Closed);
}

TListOfVector2 CirclePolygon(double CX, double CY, double R, int32_t N)
{
    return EllipseArcPolygon(CX, CY, R, R, 0, 2 * std::numbers::pi, N, true);
}

TListOfVector2 RoundedRectanglePolygon(double X1, double Y1, double X2, double Y2, double RX, double RY)
{
    const TRect r = Normalised(X1, Y1, X2, Y2);
    TListOfVector2 list;
    for (int k = 0; k < 4; ++k)
        AddCornerArc(list, r, RX, RY, k);
    return list;
}

TListOfVector2 RoundedRectangleSides(double X1, double Y1, double X2, double Y2, double RX, double RY,
                                     int32_t FirstSide, int32_t LastSide, TOutlineCorners Corners)
{
    const TRect r = Normalised(X1, Y1, X2, Y2);
    // Lets a run pass corner 3: sides 3 to 0 become k = 3, 4, which visits corners 3 and 0 and
    // ends in the middle of side 1.
    if (LastSide < FirstSide)
        LastSide += 4;
    TListOfVector2 list;
    for (int32_t k = FirstSide; k <= LastSide; ++k) {
        // The remainder of a negative number is negative in C++, so 4 is added to bring every k
        // into 0 .. 3.
        const int side = int(((k % 4) + 4) % 4);
        list.Add(SideMiddle(r, side));
        if (Corners & RoundedCorner(side))
            AddCornerArc(list, r, RX, RY, side);
        else
            list.Add(CornerPoint(r, side));
    }
    list.Add(SideMiddle(r, int((((LastSide + 1) % 4) + 4) % 4)));
    return list;
}

TListOfVector2 LineMeshToList(const vcTLineMesh& Mesh)
{
    TListOfVector2 list;
    for (int32_t i = 0; i < Mesh.VertexCount; ++i)
        list.Add(Mesh.Vertices[size_t(i)].X, Mesh.Vertices[size_t(i)].Y);
    return list;
}

void FillPolygonList(const TListOfVector2& List)
{
    vcBegin(vcpmPolygonFilled);
    for (int32_t i = 0; i < List.Count(); ++i)
        vcVertex2v(List[i]);
    vcEnd();
}

}  // namespace polyra
