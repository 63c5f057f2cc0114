/*
 * Builds one shared set of line patterns and shapes and hands out references into it. Each
 * accessor goes through Get, which makes the whole set on first use, so no accessor depends on
 * vcCreateBuiltInPatterns having run. Composite patterns are given pointers to shapes in the same
 * set, so the set is built, kept and freed as a unit.
 */
#include "engine/builtin_patterns.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <span>

namespace polyra {

namespace {

constexpr double CrossDashes[] = {24, 8, 5, 8};
// The second entry, 32, is the gap that the zigzag fills: the symbol spans X -4 to 0, which at
// scale 8 and placed at 48 covers 16 to 48, just after the first dash of 16.
constexpr double ZigzagDashes[] = {16, 32, 8, 8, 8, 8};

// Args that are not listed are zero, so a circle given as {0, 0, 1} still passes eight values.
struct TElement {
    int32_t Code;
    std::array<double, 8> Args;
};

// The shape's elements are appended directly, not through vcBeginShape, so
// that a shape the caller is building stays the one under construction.
void AddElements(vcTShape& Shape, std::initializer_list<TElement> Elements)
{
    for (const TElement& e : Elements)
        Shape.AddElement(e.Code, e.Args);
}

// The members are made in the order of their declaration and freed in the
// reverse order: the composite patterns before the shapes they place.
struct TBuiltIns {
    vcTLinePattern Solid{0xFFFFFFFFu};
    vcTLinePattern Dash8{0x00FF00FFu};
    vcTLinePattern Dash4{0x0F0F0F0Fu};
    vcTLinePattern Dash16{0x0000FFFFu};
    vcTLinePattern Dot16{0x00100010u};
    vcTLinePattern Dot8{0x10101010u};
    vcTLinePattern Dot32{0x00001000u};
    // Read from the highest bit: three clear, one set, four clear and eight set bits, twice over.
    vcTLinePattern DashDot{0x10FF10FFu};

    vcTShape Tick, Zigzag, Cross, Square, SquareFilled, Triangle, TriangleFilled, Circle, Ellipse;

    vcTLinePattern CrossSquare{std::span<const double>(CrossDashes)};
    vcTLinePattern CrossCircle{std::span<const double>(CrossDashes)};
    vcTLinePattern ZigzagLine{std::span<const double>(ZigzagDashes)};

    TBuiltIns()
    {
        AddElements(Tick, {{1, {0, 0, 0, 1}}});
        AddElements(Zigzag, {{1, {-4, 0, -3, 1}}, {1, {-3, 1, -1, -1}}, {1, {-1, -1, 0, 0}}});
        AddElements(Cross, {{1, {-0.5, 0.5, 0.5, -0.5}}, {1, {-0.5, -0.5, 0.5, 0.5}}});
        AddElements(Square, {{2, {1, 1, -1, -1}}});
        AddElements(SquareFilled, {{7, {1, 1, -1, -1}}});
        AddElements(Triangle, {{3, {-1, 0, 1, 0, 0, 1}}});
        AddElements(TriangleFilled, {{8, {-1, 0, 1, 0, 0, 1}}});
        AddElements(Circle, {{5, {0, 0, 1}}});
        AddElements(Ellipse, {{6, {0, 0, 2, 1}}});

        // Of the numbers, the first two are the position and the fourth is the scale: Cross
        // reaches half a unit each way, so at 10 with scale 10 it covers 5 to 15 along the line.
        CrossSquare.InsertShape(&Cross, 10, 10, 0, 10, 0);
        CrossSquare.InsertShape(&Square, 30, -10, 0, 5, 0);
        CrossCircle.InsertShape(&Cross, 10, 10, 0, 10, 0);
        CrossCircle.InsertShape(&Circle, 30, -10, 0, 5, 0);
        ZigzagLine.InsertShape(&Zigzag, 48, 0, 0, 8, 0);
    }
};

std::unique_ptr<TBuiltIns> BuiltIns;

TBuiltIns& Get()
{
    if (!BuiltIns)
        BuiltIns = std::make_unique<TBuiltIns>();
    return *BuiltIns;
}

}  // namespace

void vcCreateBuiltInPatterns() { Get(); }

// Leaves the pointer null, so a second call does nothing; references handed out earlier are no
// longer valid.
void vcFreeBuiltInPatterns() { BuiltIns.reset(); }

vcTLinePattern& vcLinePatternSolid() { return Get().Solid; }
vcTLinePattern& vcLinePatternDash8() { return Get().Dash8; }
vcTLinePattern& vcLinePatternDash4() { return Get().Dash4; }
vcTLinePattern& vcLinePatternDash16() { return Get().Dash16; }
vcTLinePattern& vcLinePatternDot16() { return Get().Dot16; }
vcTLinePattern& vcLinePatternDot8() { return Get().Dot8; }
vcTLinePattern& vcLinePatternDot32() { return Get().Dot32; }
vcTLinePattern& vcLinePatternDashDot() { return Get().DashDot; }

vcTShape& vcShapeTick() { return Get().Tick; }
vcTShape& vcShapeZigzag() { return Get().Zigzag; }
vcTShape& vcShapeCross() { return Get().Cross; }
vcTShape& vcShapeSquare() { return Get().Square; }
vcTShape& vcShapeSquareFilled() { return Get().SquareFilled; }
vcTShape& vcShapeTriangle() { return Get().Triangle; }
vcTShape& vcShapeTriangleFilled() { return Get().TriangleFilled; }
vcTShape& vcShapeCircle() { return Get().Circle; }
vcTShape& vcShapeEllipse() { return Get().Ellipse; }

vcTLinePattern& vcLinePatternCrossSquare() { return Get().CrossSquare; }
vcTLinePattern& vcLinePatternCrossCircle() { return Get().CrossCircle; }
vcTLinePattern& vcLinePatternZigzag() { return Get().ZigzagLine; }

}  // namespace polyra
