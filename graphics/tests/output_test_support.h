#pragma once
// Output drivers of the tests: one that records what the base hands to the
// Driver operations, and one that paints those calls into the current
// engine viewport (transformation off, device units are pixels), for the
// golden pages.
#include "graphics/generic_output.h"
#include "graphics/text_line_codes.h"

#include "engine/curves.h"
#include "engine/colors.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"

#include <cmath>
#include <string>
#include <vector>

namespace vialtro::testing {

class TRecordingOutput : public TGenericOutput {
public:
    struct TLine {
        double X1, Y1, X2, Y2;
    };
    struct TText {
        std::string Text;
        polyra::vcTRectAlignment Align;
        double Angle, X, Y;
        int32_t Color;
    };
    struct TEllipse {
        double X, Y, RX, RY, Angle;
    };
    TRecordingOutput() : TGenericOutput(nullptr) {}

    void DriverStoreSettings() override { ++Stores; }
    void DriverRestoreSettings() override { ++Restores; }
    void DriverPen() override { ++Pens; }
    void DriverBrush() override { ++Brushes; }
    void DriverPoint(double X, double Y) override { Dots.push_back({X, Y}); }
    void DriverLine(double X1, double Y1, double X2, double Y2) override { Lines.push_back({X1, Y1, X2, Y2}); }
    void DriverPolygon(const TPrnPoint* Points, int32_t Count) override
    {
        Polygons.emplace_back(Points, Points + Count);
    }
    void DriverEllipseArc(double X, double Y, double RX, double RY, double Angle, double, double) override
    {
        Ellipses.push_back({X, Y, RX, RY, Angle});
    }
    void PrnString(const std::string& Text, polyra::vcTRectAlignment Align, const std::string&, polyra::vcTFontStyles,
                   int32_t Color, double, double Angle, double X, double Y, double) override
    {
        Texts.push_back({Text, Align, Angle, X, Y, Color});
    }
    // A page of that paper size (centimetres) at 4 device units per millimetre.
    void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override
    {
        SetWorldMapping(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, aWidth * 40,
                        aHeight * 40, RulerBand / 100 * aScaleX, RulerBand / 100 * aScaleY);
    }
    // The points of every run of lines joined end to start.
    std::vector<std::vector<polyra::vcTVector2>> Runs() const
    {
        std::vector<std::vector<polyra::vcTVector2>> runs;
        for (const TLine& l : Lines) {
            if (runs.empty() || runs.back().back().X != l.X1 || runs.back().back().Y != l.Y1)
                runs.push_back({{l.X1, l.Y1}});
            runs.back().push_back({l.X2, l.Y2});
        }
        return runs;
    }

    double RulerBand = 0;  // centimetres of paper
    int Stores = 0, Restores = 0, Pens = 0, Brushes = 0;
    std::vector<polyra::vcTVector2> Dots;
    std::vector<TLine> Lines;
    std::vector<std::vector<TPrnPoint>> Polygons;
    std::vector<TEllipse> Ellipses;
    std::vector<TText> Texts;
};

// Paints into the current viewport: lines, dots and polygons in the pen or
// brush colour, ellipses as 48 chords, texts (line codes splitting lines)
// in the engine's font with the size taken as millimetres of paper, and
// pictures.
class TPaintingOutput : public TRecordingOutput {
public:
    void DriverPen() override { polyra::vcSetColor(0xFF000000u | polyra::vcSwapRedBlue(curColor)); }
    void DriverBrush() override { polyra::vcSetColor(0xFF000000u | polyra::vcSwapRedBlue(curFillColor)); }
    void DriverPoint(double X, double Y) override { polyra::vcPoint(Wx(X, Y), Wy(X, Y)); }
    void DriverLine(double X1, double Y1, double X2, double Y2) override
    {
        polyra::vcLine(Wx(X1, Y1), Wy(X1, Y1), Wx(X2, Y2), Wy(X2, Y2));
    }
    void DriverPolygon(const TPrnPoint* Points, int32_t Count) override
    {
        polyra::vcBegin(polyra::vcpmPolygonFilled);
        for (int32_t i = 0; i < Count; ++i)
            polyra::vcVertex2(Wx(Points[i].X, Points[i].Y), Wy(Points[i].X, Points[i].Y));
        polyra::vcEnd();
    }
    void DriverEllipseArc(double X, double Y, double RX, double RY, double Angle, double A1, double A2) override
    {
        const double ca = std::cos(Angle), sa = std::sin(Angle);
        double px = 0, py = 0;
        for (int i = 0; i <= 48; ++i) {
            const double t = A1 + (A2 - A1) * i / 48;
            const double u = RX * std::cos(t), v = RY * std::sin(t);
            const double x = X + u * ca - v * sa, y = Y + u * sa + v * ca;
            if (i > 0)
                DriverLine(px, py, x, y);
            px = x;
            py = y;
        }
    }
    void PrnString(const std::string& Text, polyra::vcTRectAlignment Align, const std::string& Font,
                   polyra::vcTFontStyles Styles, int32_t Color, double Size, double Angle, double X, double Y,
                   double) override
    {
        polyra::vcSetColor(0xFF000000u | TranslateColor(static_cast<uint32_t>(Color) & 0xFFFFFF));
        polyra::vcSetTextFont(Font);
        polyra::vcSetTextFontStyles(Styles);
        polyra::vcSetTextHeightUnits(1);
        polyra::vcSetTextHeight(Size * PageToDeviceScale);
        polyra::vcSetTextAlignment(Align);
        // Device rows run downwards: a turn to the left on paper is negative here.
        polyra::vcSetTextOrientation(-(Angle + Strofi) * M_PI / 180);
        const std::vector<std::string> lines = SplitTextLines(Text);
        if (lines.size() > 1)
            polyra::vcTextOutLines(Wx(X, Y), Wy(X, Y), lines);
        else
            polyra::vcTextOut(Wx(X, Y), Wy(X, Y), Text);
    }
    // The picture as a textured quadrilateral Size world units high, placed
    // round the anchor by the alignment (rows top, middle, bottom) and
    // turned by Angle, its corners carried to the page.
    void PrnImage(const polyra::vcTImage* Image, polyra::vcTRectAlignment Align, double Size, double Angle, double X,
                  double Y, double) override
    {
        if (!Image || !Image->Surface || Image->Width <= 0 || Image->Height <= 0)
            return;
        const double h = Size, w = Size * Image->Width / Image->Height;
        const int col = int(Align) % 3, row = int(Align) / 3;
        const double left = -w * col / 2, bottom = -h + h * row / 2;
        const double c = std::cos(Angle * M_PI / 180), s = std::sin(Angle * M_PI / 180);
        auto corner = [&](double u, double v) {
            const double x = X + u * c - v * s, y = Y + u * s + v * c;
            return polyra::vcTVector2{{{double(Wx(x, y)), double(Wy(x, y))}}};
        };
        polyra::vcSetColor(0xFFFFFFFFu);
        polyra::vcPushState(polyra::vcsmTexture);
        polyra::vcSetTexture(Image->Surface.get(), 0);
        polyra::vcSetTextureMagFilter(1);
        polyra::vcSetTextureMinFilter(1);
        polyra::vcSetTextureShaderArg1(1);
        polyra::vcSetTextureShaderArg2(0);
        polyra::vcSetTextureShaderOp(2);
        polyra::vcBeginFormat(polyra::vcpmQuads, polyra::vcvfVertex2d | polyra::vcvfTexCoord2d);
        polyra::vcTexCoord2d(0, 0);
        polyra::vcVertex2v(corner(left, bottom + h));
        polyra::vcTexCoord2d(Image->U, 0);
        polyra::vcVertex2v(corner(left + w, bottom + h));
        polyra::vcTexCoord2d(Image->U, Image->V);
        polyra::vcVertex2v(corner(left + w, bottom));
        polyra::vcTexCoord2d(0, Image->V);
        polyra::vcVertex2v(corner(left, bottom));
        polyra::vcEnd();
        polyra::vcPopState();
    }
};

}  // namespace vialtro::testing
