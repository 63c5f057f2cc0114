/*
 * Builds vector symbols element by element and replays them as point, line and figure primitives.
 * The building calls share one pointer to the shape last begun, so a shape must be begun before
 * elements are added. Drawing reads only the shape it is given, combines its placement with the
 * caller's, and sends each element's transformed points to the matching primitive.
 */
#include "engine/shape.h"

#include "engine/curves.h"
#include "engine/current_state.h"
#include "engine/points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace polyra {

namespace {

// Not an owner: the caller's unique_ptr is. Moving that unique_ptr keeps this valid, since the
// shape's address stays the same.
vcTShape* ShapeUnderConstruction = nullptr;

}  // namespace

vcTShape::~vcTShape()
{
    // Without this, a later vcShapeElement would write into freed memory. Destroying a copy leaves
    // the pointer alone, as its address differs.
    if (ShapeUnderConstruction == this)
        ShapeUnderConstruction = nullptr;
}

void vcTShape::AddElement(int32_t ACode, const std::array<double, 8>& Args)
{
    // Code and the eight Arg arrays are resized together, so index Count is valid in all of them:
    // the first element takes them from 0 to 16 entries, the 17th from 16 to 32.
    if (Count >= int32_t(Code.size())) {
        const size_t capacity = size_t(Count) + 16;
        Code.resize(capacity, 0);
        for (std::vector<double>& a : Arg)
            a.resize(capacity, 0.0);
    }
    Code[size_t(Count)] = ACode;
    for (size_t k = 0; k < 8; ++k)
        Arg[k][size_t(Count)] = Args[k];
    ++Count;
}

void vcBeginShape(std::unique_ptr<vcTShape>& Shape) { vcBeginShapeEx(Shape, 0, 0, 0, 1); }

void vcBeginShapeEx(std::unique_ptr<vcTShape>& Shape, double X, double Y, double Angle, double Scale)
{
    auto shape = std::make_unique<vcTShape>();
    shape->X = X;
    shape->Y = Y;
    shape->Angle = Angle;
    shape->Scale = Scale;
    Shape = std::move(shape);
    // The local is null after the move, so the address comes from Shape.
    ShapeUnderConstruction = Shape.get();
}

void vcShapeElement(int32_t Code, double Arg1, double Arg2, double Arg3)
{
    vcShapeElementData(Code, Arg1, Arg2, Arg3, 0, 0, 0);
}

void vcShapeElement4(int32_t Code, double Arg1, double Arg2, double Arg3, double Arg4)
{
    vcShapeElementData(Code, Arg1, Arg2, Arg3, Arg4, 0, 0);
}

void vcShapeElementData(int32_t Code, double Arg1, double Arg2, double Arg3, double Arg4, double Arg5, double Arg6)
{
    if (ShapeUnderConstruction)
        ShapeUnderConstruction->AddElement(Code, {Arg1, Arg2, Arg3, Arg4, Arg5, Arg6, 0, 0});
}

void vcEndShape() {}

vcTShape* vcCurrentShape() { return ShapeUnderConstruction; }

void vcDrawShape(const vcTShape& Shape, double X, double Y, double Angle, double Scale)
{
    X += Shape.X;
    Y += Shape.Y;
    Angle += Shape.Angle;
    Scale *= Shape.Scale;
    if (vcCurrentState.LinePatternInvert)
        Angle += std::numbers::pi;
    // Points are turned, then scaled, then shifted: with Scale 2 and a quarter turn at (10, 10),
    // (1, 0) lands on (10, 12).
    const double c = std::cos(Angle), s = std::sin(Angle);
    auto tx = [&](double U, double V) { return X + Scale * (U * c - V * s); };
    auto ty = [&](double U, double V) { return Y + Scale * (U * s + V * c); };
    // Count is a public field, so it is capped at the entries Code really has.
    const int32_t count = std::min<int32_t>(Shape.Count, int32_t(Shape.Code.size()));
    for (int32_t i = 0; i < count; ++i) {
        const size_t k = size_t(i);
        auto a = [&](size_t n) { return k < Shape.Arg[n].size() ? Shape.Arg[n][k] : 0.0; };
        const double a1 = a(0), a2 = a(1), a3 = a(2), a4 = a(3), a5 = a(4), a6 = a(5), a7 = a(6), a8 = a(7);
        switch (Shape.Code[k]) {
        case 0: vcPoint(tx(a1, a2), ty(a1, a2)); break;
        case 1: vcLine(tx(a1, a2), ty(a1, a2), tx(a3, a4), ty(a3, a4)); break;
        // All four corners are transformed separately, so the rectangle turns with the shape.
        case 2:
        case 7:
            (Shape.Code[k] == 2 ? vcQuadOutline : vcQuadFilled)(tx(a1, a2), ty(a1, a2), tx(a3, a2), ty(a3, a2),
                                                               tx(a3, a4), ty(a3, a4), tx(a1, a4), ty(a1, a4));
            break;
        case 3:
        case 8:
            (Shape.Code[k] == 3 ? vcTriangleOutline : vcTriangleFilled)(tx(a1, a2), ty(a1, a2), tx(a3, a4),
                                                                       ty(a3, a4), tx(a5, a6), ty(a5, a6));
            break;
        case 4:
        case 9:
            (Shape.Code[k] == 4 ? vcQuadOutline : vcQuadFilled)(tx(a1, a2), ty(a1, a2), tx(a3, a4), ty(a3, a4),
                                                               tx(a5, a6), ty(a5, a6), tx(a7, a8), ty(a7, a8));
            break;
        case 5: vcCircleOutline(tx(a1, a2), ty(a1, a2), Scale * a3); break;
        case 10: vcCircleFilled(tx(a1, a2), ty(a1, a2), Scale * a3); break;
        // Transforming the centre cannot turn the axes, so the total angle is passed along.
        case 6: vcRotatedEllipseOutline(tx(a1, a2), ty(a1, a2), Scale * a3, Scale * a4, Angle); break;
        case 11: vcRotatedEllipseFilled(tx(a1, a2), ty(a1, a2), Scale * a3, Scale * a4, Angle); break;
        default: break;
        }
    }
}

}  // namespace polyra
