#pragma once
// The engine's built-in line patterns and shapes, made once and owned by the
// engine: eight simple stipple masks, nine small symbols and three composite
// patterns that place those symbols along dashed lines.
//
// They are made together, in this order, by vcCreateBuiltInPatterns at the
// engine's start-up, or by the first accessor called before it; making them
// touches no engine state (the shape under construction stays as it was).
// vcFreeBuiltInPatterns frees them at shut-down. Patterns of other owners
// (line types, copies) refer to the built-in shapes without owning them, so
// they must be freed first; an accessor called after the shut-down makes a
// fresh set.
//
// Simple patterns, highest bit first along the line:
//   Solid FFFFFFFF, Dash8 00FF00FF, Dash4 0F0F0F0F, Dash16 0000FFFF,
//   Dot16 00100010, Dot8 10101010, Dot32 00001000, DashDot 10FF10FF.
// Shapes, all placed at (0, 0) with angle 0 and scale 1:
//   Tick           line (0, 0)-(0, 1)
//   Zigzag         lines (-4, 0)-(-3, 1), (-3, 1)-(-1, -1), (-1, -1)-(0, 0)
//   Cross          lines (-0.5, 0.5)-(0.5, -0.5), (-0.5, -0.5)-(0.5, 0.5)
//   Square         rectangle outline (1, 1)-(-1, -1)
//   SquareFilled   filled rectangle (1, 1)-(-1, -1)
//   Triangle       triangle outline (-1, 0), (1, 0), (0, 1)
//   TriangleFilled filled triangle (-1, 0), (1, 0), (0, 1)
//   Circle         circle outline, centre (0, 0), radius 1
//   Ellipse        ellipse outline, centre (0, 0), radii 2 and 1
// Composite patterns (dash and gap lengths; shapes at distance X along the
// line and Y to its left, with a scale; angles and repeat steps 0):
//   CrossSquare    24, 8, 5, 8; Cross at (10, 10) scale 10, Square at (30, -10) scale 5
//   CrossCircle    24, 8, 5, 8; Cross at (10, 10) scale 10, Circle at (30, -10) scale 5
//   Zigzag         16, 32, 8, 8, 8, 8; Zigzag at (48, 0) scale 8
#include "engine/line_pattern.h"
#include "engine/shape.h"

namespace polyra {

// Makes the built-in patterns and shapes unless they exist.
void vcCreateBuiltInPatterns();
// Frees them; nothing when they do not exist.
void vcFreeBuiltInPatterns();

vcTLinePattern& vcLinePatternSolid();
vcTLinePattern& vcLinePatternDash8();
vcTLinePattern& vcLinePatternDash4();
vcTLinePattern& vcLinePatternDash16();
vcTLinePattern& vcLinePatternDot16();
vcTLinePattern& vcLinePatternDot8();
vcTLinePattern& vcLinePatternDot32();
vcTLinePattern& vcLinePatternDashDot();

vcTShape& vcShapeTick();
vcTShape& vcShapeZigzag();
vcTShape& vcShapeCross();
vcTShape& vcShapeSquare();
vcTShape& vcShapeSquareFilled();
vcTShape& vcShapeTriangle();
vcTShape& vcShapeTriangleFilled();
vcTShape& vcShapeCircle();
vcTShape& vcShapeEllipse();

vcTLinePattern& vcLinePatternCrossSquare();
vcTLinePattern& vcLinePatternCrossCircle();
vcTLinePattern& vcLinePatternZigzag();

}  // namespace polyra
