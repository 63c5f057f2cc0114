/*
 * Splits the output interface in two: the Driver overrides are empty, so whatever the base class
 * sends down to them leaves no trace, while the Prn overrides append to lists, bump counters or
 * overwrite last-value fields. The brush and pen setters and the begin calls also forward to
 * TGenericOutput, so its own state still advances; lines, triangles, texts and the other
 * primitives stop here. A primitive is recorded with the colour of the latest setter call, so the
 * setter has to come first. Nothing here clears the records, so one object accumulates over
 * several prints.
 */
#pragma once
// An output driver for print tests that draws nothing and keeps what it was
// asked: triangles with the brush colour and the colour state of the
// moment, lines, texts, circles, points, areas and curves.
#include "graphics/generic_output.h"

#include <string>
#include <vector>

namespace vialtro::printtest {

class TRecorder : public TGenericOutput {
public:
    TRecorder() : TGenericOutput(nullptr) {}
    void DriverStoreSettings() override {}
    void DriverRestoreSettings() override {}
    void DriverPen() override {}
    void DriverBrush() override {}
    void DriverPoint(double, double) override {}
    void DriverLine(double, double, double, double) override {}
    void DriverPolyline(const TPrnPoint*, int32_t) override {}
    void DriverPolygon(const TPrnPoint*, int32_t) override {}
    void DriverEllipseArc(double, double, double, double, double, double, double) override {}
    // Holds copies taken when the triangle was asked for, so later changes of brush, translation
    // or gamma don't alter earlier entries.
    struct TTriangle {
        uint32_t Color;
        bool Translation;
        double Gamma;
    };
    void PrnSetBrush(int32_t AColor, TPolygonPattern* APattern, double APatternX, double APatternY,
                     double APatternAngle, double APatternScale) override
    {
        // Stored unsigned, so an AColor of -1 reads back as 0xFFFFFFFF.
        BrushColor = static_cast<uint32_t>(AColor);
        TGenericOutput::PrnSetBrush(AColor, APattern, APatternX, APatternY, APatternAngle, APatternScale);
    }
    void PrnTriangle(double, double, double, double, double, double, bool) override
    {
        Triangles.push_back({BrushColor, ColorTranslation, ColorGamma});
    }
    void PrnLine(double X1, double Y1, double X2, double Y2) override
    {
        Lines.push_back({X1, Y1, X2, Y2, PenColor});
    }
    void PrnPolylineBegin(bool Closed) override
    {
        // Counts closed polylines only: two open ones and a closed one leave 1.
        Polylines += Closed ? 1 : 0;
        TGenericOutput::PrnPolylineBegin(Closed);
    }
    void PrnAreaBegin() override
    {
        ++Areas;
        // Overwritten by each area, so after several areas only the last scale is left.
        AreaScale = curFillStyleScale;
        TGenericOutput::PrnAreaBegin();
    }
    void PrnAreaEnd() override { TGenericOutput::PrnAreaEnd(); }
    void PrnPolygonBegin() override
    {
        ++Polygons;
        TGenericOutput::PrnPolygonBegin();
    }
    void PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string&,
                   polyra::vcTFontStyles, int32_t, double Size, double Angle, double X, double Y, double) override
    {
        Texts.push_back(Text);
        // Grows in step with Texts, so the same index gives the same string in both; the unnamed
        // arguments are dropped.
        TextCalls.push_back({Text, TextAlign, Size, Angle, X, Y, ColorTranslation, ColorGamma});
        // These three describe the latest text only; earlier ones are found in TextCalls.
        Align = TextAlign;
        TextSize = Size;
        TextAngle = Angle;
    }
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double ALineTypeScale,
                   bool ALineTypeInvert) override
    {
        PenColor = static_cast<uint32_t>(AColor);
        TGenericOutput::PrnSetPen(AColor, ALineWidth, ALineType, ALineTypeScale, ALineTypeInvert);
    }
    // Keeps the pen colour alone and adds nothing to Lines, which holds the 2D calls.
    void PrnLine3D(double, double, double, double, double, double) override { Lines3D.push_back(PenColor); }
    // A quad counts once and is not split, so it adds nothing to Triangles.
    void PrnQuad(double, double, double, double, double, double, double, double, bool) override { ++Quads; }
    void PrnBezierArc4(double, double, double, double, double, double, double, double) override { ++Beziers; }
    void PrnBezierArc4Range(double, double, double, double, double, double, double, double, double,
                            double) override
    {
        ++BezierRanges;
    }
    struct TText {
        std::string Text;
        polyra::vcTRectAlignment Align;
        double Size, Angle, X, Y;
        bool Translation;
        double Gamma;
    };
    std::vector<TText> TextCalls;
    std::vector<uint32_t> Lines3D;
    int Quads = 0, Beziers = 0, BezierRanges = 0;
    void PrnCircle(double, double, double Radius, bool) override { Circles.push_back(Radius); }
    void PrnPoint(double, double, double, double Size, TPrintPointShape) override
    {
        ++Points;
        PointSizes.push_back(Size);
    }
    std::vector<double> PointSizes;
    struct TLine {
        double X1, Y1, X2, Y2;
        uint32_t Color;
    };
    std::vector<TTriangle> Triangles;
    std::vector<TLine> Lines;
    std::vector<std::string> Texts;
    std::vector<double> Circles;
    int Polylines = 0, Areas = 0, Polygons = 0, Points = 0;
    // A primitive that comes before any setter call is recorded with colour 0.
    uint32_t BrushColor = 0, PenColor = 0;
    double AreaScale = 0, TextSize = 0, TextAngle = 0;
    polyra::vcTRectAlignment Align = polyra::vcalTopLeft;
};

}  // namespace vialtro::printtest
