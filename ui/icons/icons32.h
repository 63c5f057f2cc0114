#pragma once
// The drawing kit of the program's icons: each icon is drawn with the
// engine's 2D immediate mode into a colour buffer of Samples x Samples
// samples per pixel, masked, optionally given a blurred drop shadow, reduced
// to one pixel per block (alpha = coverage, colour = the mean of the drawn
// samples) and optionally turned grey.
//
// Coordinates are samples with y growing upward; the helpers below take icon
// pixels (multiplied by Samples when drawn). With the centred origin (0, 0)
// is the icon's centre.
#include "engine/colors.h"
#include "engine/thick_line.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
class vcTViewport;
}  // namespace polyra

namespace vialtro {

using TPointList = std::vector<polyra::vcTVector2>;

// The button states of the docking icons: disabled 1, hot 2, down 4.
constexpr int32_t bsfDisabled = 1, bsfHot = 2, bsfDown = 4;

// HSL lightness raised (lowered) by 0.1, within 0..1.
polyra::vcTColor3 LightenColor(const polyra::vcTColor3& C);
void LightenColor(const polyra::vcTColor3& C, double& R, double& G, double& B);
polyra::vcTColor3 DarkenColor(const polyra::vcTColor3& C);
// mix(a, b, t) = a + t (b - a).
polyra::vcTColor3 MixColor(const polyra::vcTColor3& A, const polyra::vcTColor3& B, double T);
// The system button-face colour.
polyra::vcTColor3 FaceColor();
// The grey of a colour as the disabled buttons show it:
// (85 r + 85 g + 85 b) / 256 of the colour's bytes.
polyra::vcTColor3 DisabledGrey(const polyra::vcTColor3& C);
// The colour of a state from a normal and a hot colour: disabled gives the
// grey of the normal one, else down the hot one lightened, else hot the hot
// one, else the normal one.
polyra::vcTColor3 ButtonStateColors(int32_t State, const polyra::vcTColor3& Normal, const polyra::vcTColor3& Hot);

// Each pass replaces every colour channel by the sum of the Size x Size
// window around the pixel (clipped to the surface) divided by Size x Size
// and rounded, and sets alpha to 255: the engine's box filter, computed as a
// separable running sum.
void BlurRepeatedly(polyra::vcTSurface& Surface, int32_t Size, int32_t Iterations);

class TIcons32 {
public:
    virtual ~TIcons32();

    int32_t IconWidth = 0, IconHeight = 0;
    int32_t Samples = 8;
    bool Monochrome = false;
    bool CastShadow = true;
    int32_t ShadowOffsetX = 1, ShadowOffsetY = 1;
    int32_t ShadowIterations = 4;
    uint32_t BackgroundColor = 0;  // $00BBGGRR; cleared with alpha 0

protected:
    explicit TIcons32(int32_t ASamples);
    void AllocateBuffersOf(int32_t Width, int32_t Height);
    void ReleaseBuffers();

    void BeginDraw(bool Centred);
    void EndDraw();
    std::unique_ptr<polyra::vcTSurface> GetIconSurface();
    // BeginDraw, the drawing, EndDraw and GetIconSurface.
    template <class Draw>
    std::unique_ptr<polyra::vcTSurface> DrawIcon(bool Centred, Draw&& draw)
    {
        BeginDraw(Centred);
        draw();
        EndDraw();
        return GetIconSurface();
    }

    // Drawing in icon pixels, in the colour given (alpha 255).
    void DrawPolygon(const TPointList& Points, const polyra::vcTColor3& Color);
    void DrawContours(const std::vector<TPointList>& Contours, const polyra::vcTColor3& Fill, double OutlineWidth,
                      const polyra::vcTColor3& Outline);
    // The engine's thick polyline with rounded joins; a list whose last point
    // equals its first is stroked closed.
    void StrokePolyline(const TPointList& Points, double Width, polyra::TThickLineCapStyle Cap, const polyra::vcTColor3& Color);
    void StrokeSegment(double X1, double Y1, double X2, double Y2, double Width, polyra::TThickLineCapStyle Cap,
                       const polyra::vcTColor3& Color);
    // The engine's dashed thick segment: butt-capped dashes of Dash pixels
    // with gaps of Gap pixels, from (X1, Y1) on.
    void StrokeDashed(double X1, double Y1, double X2, double Y2, double Width, double Dash, double Gap,
                      const polyra::vcTColor3& Color);
    void DrawDot(double X, double Y, double Radius, const polyra::vcTColor3& Color, int32_t Segments = 32);
    // Text from the glyph contours of the engine's current vector font: each
    // glyph scaled by Scale pixels a font unit, its baseline at Y, placed at
    // X plus the advance so far, filled and outlined through DrawContours.
    // The width drawn (Scale times the advances).
    double DrawText(double X, double Y, double Scale, const std::string& Text, const polyra::vcTColor3& Fill,
                    double OutlineWidth, const polyra::vcTColor3& Outline);
    // Text from the glyph contours of the current vector font, its box
    // Height pixels high, starting at X and centred on Y, filled only.
    void DrawLabel(double X, double Y, double Height, const std::string& Text, const polyra::vcTColor3& Color);

private:
    void FillSamples(const TPointList& SamplePoints, uint32_t Argb);
    void Disc(double X, double Y, double Radius, uint32_t Argb, int32_t Segments);

    std::unique_ptr<polyra::vcTSurface> ColorS, AlphaS;
    polyra::vcTViewport* ColorV = nullptr;
    polyra::vcTViewport* AlphaV = nullptr;
    bool FDrawing = false;
};

// Every icon of the set has the size given at creation.
class TIconsUniform32 : public TIcons32 {
public:
    TIconsUniform32(int32_t AWidth, int32_t AHeight, int32_t ASamples);
};

// Each routine gives its own size.
class TIconsNonUniform32 : public TIcons32 {
public:
    explicit TIconsNonUniform32(int32_t ASamples) : TIcons32(ASamples) {}

protected:
    void AllocateBuffers(int32_t Width, int32_t Height) { AllocateBuffersOf(Width, Height); }
    void FreeBuffers() { ReleaseBuffers(); }
    // One icon of its own size, its buffers made before and freed after.
    template <class Draw>
    std::unique_ptr<polyra::vcTSurface> DrawSizedIcon(int32_t Width, int32_t Height, bool Centred, Draw&& draw)
    {
        AllocateBuffers(Width, Height);
        auto icon = DrawIcon(Centred, draw);
        FreeBuffers();
        return icon;
    }
};

// Point lists of the shapes the icons are made of (icon pixels).
TPointList CirclePolygon(double CX, double CY, double R, int32_t Segments);
TPointList EllipsePolygon(double CX, double CY, double RX, double RY, int32_t Segments);
// From angle A1 to A2 (radians), Segments steps, Segments + 1 points.
TPointList ArcPolygon(double CX, double CY, double RX, double RY, double A1, double A2, int32_t Segments);
TPointList RoundedRectanglePolygon(double X1, double Y1, double X2, double Y2, double RX, double RY);
TPointList RectanglePolygon(double X1, double Y1, double X2, double Y2);
// The same list closed (its first point repeated at its end).
TPointList Closed(TPointList Points);

}  // namespace vialtro
