#pragma once
// What the elements of a 2D view's overlay share: edges, corners,
// directions, grid subdivision levels, frame colours, and the drawing
// routines in surface pixels (inclusive coordinates unless said otherwise)
// that switch to an alternate colour over the bright parts of the scene.
//
// Colour switching: before the overlay draws, every dark pixel of the scene
// gets alpha 255 and every bright one alpha 0; the switching surface
// operation then writes the primary colour over dark and the secondary
// colour over bright pixels. The plain operation blends the primary colour
// and keeps the destination alpha.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

enum TOverlayElement : uint8_t { oeRuler, oeScrollBar, oeDimension };
enum TOverlayEdge : uint8_t { oeLeft, oeTop, oeRight, oeBottom };
enum TOverlayCorner : uint8_t { coTopLeft, coTopRight, coBottomRight, coBottomLeft };
enum TOverlayDirection : uint8_t { drUp, drDown, drLeft, drRight };
enum TGridSubdivision : uint8_t { gsNone, gsTenth, gsHalf, gsOne, gsHalfMajor, gsMajor };

// Sets of the enumerations above as bit masks of their ordinal values.
using TOverlayEdgeSet = uint8_t;
using TOverlayCornerSet = uint8_t;
using TGridSubdivisionSet = uint8_t;
template <class E>
constexpr uint8_t SetOf(std::initializer_list<E> Values)
{
    uint8_t bits = 0;
    for (E v : Values)
        bits = static_cast<uint8_t>(bits | (1u << v));
    return bits;
}
template <class E>
constexpr bool InSet(uint8_t Set, E Value)
{
    return (Set >> Value) & 1u;
}

// Bevelled sides: 1 left, 2 top, 4 right, 8 bottom.
using TBevelEdges = uint8_t;
inline constexpr TBevelEdges beLeft = 1, beTop = 2, beRight = 4, beBottom = 8, beAll = 15;

// A packed $AARRGGBB colour from fractions 0..1.
uint32_t OverlayColor(double R, double G, double B, double A = 1);
inline uint32_t OverlayGrey(double V, double A = 1) { return OverlayColor(V, V, V, A); }

struct TOverlayFrameColors {
    uint32_t Fill = 0, BevelDark = 0, BevelBright = 0;
    void SetValues(uint32_t AFill, uint32_t ABevelDark, uint32_t ABevelBright)
    {
        Fill = AFill;
        BevelDark = ABevelDark;
        BevelBright = ABevelBright;
    }
};

struct TOverlayRect {
    int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;
};
struct TOverlayRealRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The surface operations of the overlay.
inline constexpr int32_t OverlayPlainOp = 11;
inline constexpr int32_t OverlaySwitchOp = 12;
inline constexpr int32_t OverlaySwitchTextOp = 13;

// Stores a pixel as it is, past the engine's pixel operation (nothing
// outside the surface).
void PutOverlayPixel(polyra::vcTSurface& Surface, int32_t X, int32_t Y, uint32_t Color);

// Fills the rectangle in the current colour and operation.
void FillOverlayRect(polyra::vcTSurface& Surface, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
// Bold lines are 2 pixels thick (Y..Y+1, X..X+1).
void DrawOverlayHorLine(polyra::vcTSurface& Surface, int32_t X1, int32_t X2, int32_t Y, uint32_t Color,
                        uint32_t ColorAlt, uint32_t Pattern, bool Bold, bool SwitchOnBright);
void DrawOverlayVerLine(polyra::vcTSurface& Surface, int32_t X, int32_t Y1, int32_t Y2, uint32_t Color,
                        uint32_t ColorAlt, uint32_t Pattern, bool Bold, bool SwitchOnBright);
// Gradients over Rect with Right and Bottom exclusive.
void FillRectGradientH(polyra::vcTSurface& Surface, const TOverlayRect& Rect, uint32_t C1, uint32_t C2);
void FillRectGradientV(polyra::vcTSurface& Surface, const TOverlayRect& Rect, uint32_t C1, uint32_t C2);
// Across: the top half rows from A1 to A2, the bottom half from B1 to B2;
// else the left and right halves of the columns.
void FillRectSplitGradient(polyra::vcTSurface& Surface, const TOverlayRect& Rect, uint32_t A1, uint32_t A2,
                           uint32_t B1, uint32_t B2, bool Across);
void DrawBevelSides(polyra::vcTSurface& Surface, const TOverlayRect& Rect, TBevelEdges Edges,
                    const TOverlayFrameColors& Colors, const TOverlayFrameColors& ColorsAlt, bool SwitchOnBright);
void DrawBevelPanel(polyra::vcTSurface& Surface, const TOverlayRect& Rect, TBevelEdges Edges,
                    const TOverlayFrameColors& Colors, const TOverlayFrameColors& ColorsAlt, bool SwitchOnBright);
void ShrinkRectSides(TOverlayRect& Rect, TBevelEdges Sides);
TOverlayRect RoundRealRect(const TOverlayRealRect& Rect);

// The grid step of a range for Count intervals: 1, 2, 2.5, 5 or 10 times a
// power of ten (the first at least the interval with RoundUp, else the
// nearest), with the range widened to whole steps; Step 0 for an empty
// range.
void CalcOverlayIntervalStep(double Lo, double Hi, bool RoundUp, int32_t Count, double& GridLo, double& GridHi,
                             double& Step);
// The value in mm, cm, m or km rounded to Digits decimals ("1.235km").
std::string LengthUnitText(double Value, int32_t Digits);
// The decimals LengthUnitText needs to tell Value from a value Step away
// in the unit it shows Value in: Digits, or more for a step finer than
// that (a ruler far from the origin at a high zoom); at most 15.
int32_t LengthUnitDigits(double Value, double Step, int32_t Digits);
// A value rounded to 6 decimals (the tick and grid loops step by it).
double RoundTo6(double Value);

}  // namespace vialtro
