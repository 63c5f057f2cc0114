/*
 * Turns the drawing calls of a band routine into text and values a test can compare. Each logged
 * call appends to one shared log, in the order it arrives, while texts and straight lines are also
 * kept as structures for checks on single coordinates. Positions go through one four-decimal
 * format, so whole logs compare as strings. Nothing in the class empties the three stores, so a
 * test that calls several routines clears what it wants to look at in between.
 */
#pragma once
// An output driver of the print tests that records the calls of the band
// and page routines in world units, one line each.
#include "graphics/generic_output.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace vialtro::testing {

// Records the band routines' calls in world units.
class TBandRecorder : public TGenericOutput {
public:
    TBandRecorder() : TGenericOutput(nullptr) {}
    struct TText {
        std::string Text;
        int32_t Align;
        double Angle, X, Y;
    };
    void BeginOut(const std::string&) override {}
    void EndOut() override {}
    void SetWorld(double xc, double yc, double w, double h, double, double sx, double, const TPageMargins&) override
    {
        Log << "world " << N(xc) << " " << N(yc) << " " << N(w) << " " << N(h) << " " << N(sx) << "\n";
    }
    void SetLayer(const std::string& l) override { Log << "layer " << l << "\n"; }
    void PrnSetPen(int32_t c, double w, int32_t t, double, bool) override
    {
        // The width takes the stream's default format of six significant digits and not N, so a
        // thin pen is not rounded to four decimals.
        Log << "pen " << c << " " << w << " " << t << "\n";
    }
    void PrnLine(double x1, double y1, double x2, double y2) override
    {
        Log << "line " << N(x1) << " " << N(y1) << " " << N(x2) << " " << N(y2) << "\n";
        Lines.push_back({x1, y1, x2, y2});
    }
    void PrnCircle(double x, double y, double r, bool filled) override
    {
        Log << "circle " << N(x) << " " << N(y) << " " << N(r) << " " << filled << "\n";
    }
    void PrnTriangle(double x1, double y1, double x2, double y2, double x3, double y3, bool filled) override
    {
        Log << "triangle " << N(x1) << " " << N(y1) << " " << N(x2) << " " << N(y2) << " " << N(x3) << " " << N(y3)
            << " " << filled << "\n";
    }
    void PrnSetBrush(int32_t c, TPolygonPattern*, double, double, double, double) override
    {
        Log << "brush " << c << "\n";
    }
    // One log line is built by several calls: this writes the word, each point appends its pair
    // and PrnPolylineEnd closes the line. Another logged call in between would land inside it.
    void PrnPolylineBegin(bool) override { Log << "polyline"; }
    void PrnPolyPoint(double x, double y) override { Log << " " << N(x) << " " << N(y); }
    void PrnPolylineEnd(double) override { Log << "\n"; }
    void PrnString(const std::string& t, polyra::vcTRectAlignment a, const std::string& font, polyra::vcTFontStyles,
                   int32_t, double size, double angle, double x, double y, double) override
    {
        Log << "text \"" << t << "\" align " << a << " angle " << N(angle) << " at " << N(x) << " " << N(y) << " "
            << font << " " << size << "\n";
        Texts.push_back({t, a, angle, x, y});
    }
    static std::string N(double v)
    {
        char b[64];
        // Values that round to zero are replaced by 0.0 first: -0.00003 would otherwise print as
        // "-0.0000" and differ from "0.0000" in a string comparison.
        std::snprintf(b, sizeof b, "%.4f", std::abs(v) < 5e-5 ? 0.0 : v);
        return b;
    }
    std::vector<std::string> TextsOnly() const
    {
        std::vector<std::string> v;
        for (const TText& t : Texts)
            v.push_back(t.Text);
        return v;
    }
    struct TLine {
        double X1, Y1, X2, Y2;
    };
    std::ostringstream Log;
    std::vector<TText> Texts;
    std::vector<TLine> Lines;
};

}  // namespace vialtro::testing
