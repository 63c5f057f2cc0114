#pragma once
// Two elements of a printed section sheet: the dimension line over the
// dimensioned points of the design outline (horizontal distances, and
// cross-fall percentages with or without arrows), and the side-slope ratio
// labels along the design line. Each runs in the sheet's measuring pass,
// reserving room in the sheet's rectangles, and in its drawing pass,
// drawing through the output driver at the placed sheet's rectangles.
#include "graphics/generic_output.h"
#include "sections/print/print_prefs.h"
#include "sections/print/section_pages.h"

#include <array>
#include <unordered_map>
#include <string>

namespace vialtro {

class TCurve;
class TDiatomh;
class TErgasies;
class TSecPoint;

// One pass over a sheet: what it reads and where it draws.
struct TSheetPass {
    bool Draw = false;
    // The driver of the drawing pass.
    TGenericOutput* Output = nullptr;
    // The measurement while measuring, the placed sheet while drawing.
    PrintDiatPage* Info = nullptr;
    const TPrintPrefs* Prefs = nullptr;
    // The preference layers by code.
    std::array<const TSecLayerItem*, SecLayerCount> DL{};
    // Cross falls up to this (percent) get no ratio label.
    double MaxEpiklish = 10;
    // The set is a composite one.
    bool CompositeSet = false;
    double Dist05mmX = 0, Dist05mmY = 0, Dist1mmX = 0, Dist2mmX = 0, Dist1mmY = 0, Dist2mmY = 0;
    // Text widths already measured, by font, height and text; none when
    // null.
    std::unordered_map<std::string, double>* WidthCache = nullptr;

    // DL from the preferences, the distances from the sheet's scales.
    void Prepare(const TPrintPrefs& P, PrintDiatPage& I, bool aDraw, TGenericOutput* aOutput);
    double Scale() const { return Info->ScaleY; }
    // The layer's height of text in world units.
    double TextHeight(const TSecLayerItem& L) const { return L.FontSize * 0.01 * Scale(); }
    // The width in world units of a text in the layer's font.
    double TextWidth(const TSecLayerItem& L, const std::string& Text) const;
    // Drawing on the layer's name with its pen.
    void UseLayer(const TSecLayerItem& L) const;
    void Text(const TSecLayerItem& L, const std::string& Text, polyra::vcTRectAlignment Align, double Angle,
              double X, double Y) const;
};

// The cross fall from a to b in percent with one decimal less than the
// dimension layer's: its size when arrows show the direction, else signed;
// empty for points less than 1e-5 apart in X.
std::string SlopePercentText(const TSheetPass& Pass, const TSecPoint& a, const TSecPoint& b);

// The dimension line: measuring sets Info->DimY (Undefined for none) and
// raises the drawing area; drawing draws the line, distances, ticks and
// cross falls.
void PrintDimensions(TSheetPass& Pass, TDiatomh& Section);
// A cross-fall label at centre for the segment a-b, with the axis at AxisX.
void PrintSlopeArrow(const TSheetPass& Pass, double CentreX, double CentreY, const TSecPoint& a, const TSecPoint& b,
                     double AxisX);
// The ratio labels of the design line's segments steeper than the cross
// falls; with the end offsets upright at its two ends.
void PrintSlopeRatios(TSheetPass& Pass, TDiatomh& Section, const TErgasies& Works, bool withEnds);
// The same for every design line of the roads of a composite section.
void PrintSlopeRatiosComposite(TSheetPass& Pass, TDiatomh& Section, const TErgasies& Works);

}  // namespace vialtro
