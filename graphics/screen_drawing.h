#pragma once
// Free-standing drawing routines of the 2D views on top of the engine's
// immediate-mode drawing: point markers chosen by a marker kind, texts in
// screen or world units, flags, level and leader marks, arrows, arcs, and
// the vertex list TDrawPntArray that island and road drawings build and
// then fill, outline or send to an output driver. They keep no state of
// their own and work on the current viewport and engine state; "world" is
// the view's 2D transform, "screen" the pixels it produces. Sizes of
// markers and flags are multiplied by CurrentDPIScale.
//
// The marker kinds 16, 17, 150 to 153 and 500 to 502 are also the snap
// result codes of the views: the work windows draw the marker of the snap
// result at the snapped point.
#include "core/real_point.h"
#include "engine/state.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTImage;
struct vcTVector2;
}  // namespace polyra

namespace vialtro {

class TGenericOutput;
class TPolygonPattern;

// The DPI scale of the view being drawn (the view sets it as it loads its
// world transform).
extern double CurrentDPIScale;
// True while a view renders its demonstration scene: screen texts are then
// drawn as vector glyphs.
extern bool DemonstrationRendering;
// The screen font: the settings "Fixed Font Name" and "Fixed Font Height".
extern std::string ScreenFontName;
extern int32_t ScreenFontHeight;
// The decimals of the displayed coordinates in level marks.
extern int32_t DisplayedCoordinateDecimals;

// The three marker images (9 x 9, 9 x 9 and 7 x 7 pixels: blue, magenta and
// orange squares with a diagonal gradient); made at start-up, freed at exit.
void LoadMarkerImages();
void FreeMarkerImages();
// Null before LoadMarkerImages; 1 to 3.
const polyra::vcTImage* MarkerImage(int32_t Index);

// A glyph of the engine's vector font: closed contours in glyph units and
// the advance along x.
struct TVectorGlyph {
    std::vector<std::vector<polyra::vcTVector2>> Contours;
    double CellIncrement = 0;
};
// Where DrawVectorText gets its glyphs in place of the engine's vector font
// (tests draw known shapes through it); null for the engine's font.
using TVectorGlyphSource = std::function<const TVectorGlyph*(char32_t)>;
void SetVectorGlyphSource(TVectorGlyphSource Source);

// ---- markers and marks (world coordinates, sizes in screen pixels) ----
void DrawPointMarker(double X, double Y, int32_t Kind);
// The marker of kind 4 outlined, then filled as kind 14, in one go.
void DrawSquareMarker(double X, double Y);
// A square outline of half side H pixels about the screen point (PX, PY).
void DrawScreenSquare(double PX, double PY, double H);
void DrawCircleCrossMark(double X, double Y);
void DrawPlusMark(double X, double Y);
// Kind 1 to 8; Side 1 right, 2 left.
void DrawKindFlag(double X, double Y, int32_t Kind, int32_t Side);
void DrawStackedKindFlag(double X, double Y, int32_t Kind, int32_t Index);
void DrawVertexFlag(double X, double Y, bool Right);
void DrawLevelMark(double X, double Y);
void DrawStaffMark(double X, double Y, int32_t Flags);
void DrawLeaderLabel(double X, double Y, const std::string& Text, double R, double G, double B, int32_t DirY,
                     int32_t DirX);
void DrawRotatedAxesMark(double CX, double CY, double X, double Y, double Angle);
// World units; Anchor 0 tip, 1 tail, 2 middle.
void DrawArrowSymbol(double X, double Y, double Angle, double Length, double Width, int32_t Anchor);
void DrawCurvedArrow(double X, double Y, double Angle, double Radius);

// ---- texts ----
void DrawVectorText(double X, double Y, double Size, const std::string& Text, bool FlipY);
void DrawScreenText(double X, double Y, const std::string& Text, polyra::vcTFontStyles Styles);
void DrawTextAt(double X, double Y, const std::string& Text, polyra::vcTRectAlignment Alignment, double Displacement,
                double Angle, polyra::vcTFontStyles Styles);
void DrawWorldTextAt(double X, double Y, const std::string& Text, double Height, polyra::vcTRectAlignment Alignment,
                     double Displacement, double Angle, const std::string& FontName, polyra::vcTFontStyles Styles);
void DrawWorldTextHeight(double X, double Y, const std::string& Text, double Height);

// ---- arcs ----
void DrawEllipticArcDeg(double CX, double CY, double RX, double RY, double Rotation, double Start, double End);
// Appends to the primitive the caller has opened; degrees.
void AddArcVertices(double CX, double CY, double R, double Start, double End, int32_t Direction);
// The vertices AddArcVertices places for an arc whose radius is PixelRadius
// pixels long (round(PixelRadius / 5 + 10), at most 400, times the swept
// fraction of a full turn, at least 2 parts), appended to Out; none when
// the radius exceeds 2147483647 pixels.
void ArcVertices(double CX, double CY, double R, double Start, double End, int32_t Direction, double PixelRadius,
                 std::vector<TRealPoint>& Out);
// Radians; appends to the primitive the caller has opened.
void DrawArcBetweenAngles(double CX, double CY, double R, double A1, double A2, bool CounterClockwise);
// The largest step (A2 - A1) / 2^k whose chord stays within half a pixel;
// 0 when there is none (values that are not finite).
double ArcAngleStep(double R, double A1, double A2);

// ---- vertex lists ----
// TDrawPnt and TDrawPntArray are the shared records of core/real_point.h; the
// routines here use X, Y, PenUp and Color (1 or 2 select one of two
// colours, 0 keeps the current one).

void AddDrawPoint(double X, double Y, TDrawPntArray& Points, uint8_t Color, uint8_t PenUp);
// Radians; 15 to 500 steps.
void AddArcPoints(double CX, double CY, double R, double A1, double A2, double StepLength, TDrawPntArray& Points,
                  bool CounterClockwise, uint8_t Color, uint8_t PenUp);
void FillDrawPoints(const TDrawPntArray& Points, bool Filled, const TPolygonPattern* Pattern, double ExtraAngle);
// Colours packed $AARRGGBB; Color1 0 selects the default pair.
void DrawDrawPoints(const TDrawPntArray& Points, bool Filled, const TPolygonPattern* Pattern, double ExtraAngle,
                    uint32_t Color2, uint32_t Color1);
// To the output driver of a view.
void OutputDrawPoints(const TDrawPntArray& Points, TGenericOutput& Output, bool Filled);
void DrawDrawPointLabels(const TDrawPntArray& Points);

}  // namespace vialtro
