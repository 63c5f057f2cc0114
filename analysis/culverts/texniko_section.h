#pragma once
// The vertical constructions of a culvert in its section plane: X along
// the culvert axis from the road axis (negative on the left), Y the level.
// The embankment section ("pranes") and the ground section are curves
// ordered from left to right. These steps find the invert ends from the
// ground, the top ends under the embankment surface, and the invert line
// from any two of its left level, axis level, right level and slope.
//
// The invert ends lie H0 below the embankment surface: every step that
// looks for them lowers the embankment by H0 for its work and raises it
// back before it returns. A step that fails sets its out points to NaN
// unless said otherwise.
#include "engine/vector_types.h"

#include <memory>
#include <vector>

namespace vialtro {

struct TOrzTexnikoData;
struct TTexnikoCurveNode;

namespace sight {
class TCurve;
}

using polyra::vcTVector2;

// The height from the invert to the top line (clear height or diameter,
// slab and coping, less the coping margin) and the clear width in plan,
// by type; false, leaving both alone, for a type whose sizes are not
// computed.
bool TexnikoSizes(const TOrzTexnikoData& Data, double& HeightCalc, double& WidthCalc);

// A section curve of the record's nodes, for the intersections.
std::unique_ptr<sight::TCurve> SectionCurve(const std::vector<TTexnikoCurveNode>& Nodes);

// Adds dY to the level of every node.
void ShiftPranes(sight::TCurve& Pranes, double dY);

// The crossing of the level Y with the embankment nearest to the axis on
// one side (Side < 0 left, > 0 right); false for side 0, no crossing, or a
// crossing on a segment that touches the axis node (X = 0). P is set
// whenever there is a crossing.
bool PranesAtLevel(const sight::TCurve& Pranes, double Y, int Side, vcTVector2& P);

// The invert ends where the ground meets the lowered embankment, the first
// crossing on the left and the last on the right, for heads in fill (side
// type 0). A head in cut (1) gets its end at the embankment's end on that
// side, level with the other end; both heads in cut fail.
bool BottomFromGround(sight::TCurve& Pranes, const sight::TCurve& Ground, double H0, int LeftSideType,
                      int RightSideType, vcTVector2& L, vcTVector2& R);

// The top ends: the line HeightCalc above the invert ends must cross the
// embankment exactly twice, away from the axis node.
bool CalcTop(const sight::TCurve& Pranes, double HeightCalc, const vcTVector2& L, const vcTVector2& R,
             vcTVector2& TL, vcTVector2& TR);

// The invert line's slope in percent and its level at the axis.
double InvertSlope(const vcTVector2& L, const vcTVector2& R);
double InvertAxisLevel(const vcTVector2& L, const vcTVector2& R);

// The invert ends from two of the four quantities (s a ratio, not percent).
bool BottomFromLeftAxis(sight::TCurve& Pranes, double H0, double zL, double zA, vcTVector2& L, vcTVector2& R);
bool BottomFromLeftRight(sight::TCurve& Pranes, double H0, double zL, double zR, vcTVector2& L, vcTVector2& R);
bool BottomFromLeftSlope(sight::TCurve& Pranes, double H0, double zL, double s, vcTVector2& L, vcTVector2& R);
bool BottomFromAxisRight(sight::TCurve& Pranes, double H0, double zA, double zR, vcTVector2& L, vcTVector2& R);
bool BottomFromAxisSlope(sight::TCurve& Pranes, double H0, double zA, double s, vcTVector2& L, vcTVector2& R);
bool BottomFromRightSlope(sight::TCurve& Pranes, double H0, double zR, double s, vcTVector2& L, vcTVector2& R);

}  // namespace vialtro
