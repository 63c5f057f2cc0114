#pragma once
// The colour scale legends drawn over a view or on a printed page: a
// vertical bar with one piece per interval of a TColorScale2 (open ends as
// broken tails), a label at every limit and, left of the bar, the range of
// the data. The elevation and slope legends take their scale and range from
// the terrain colour mapping that owns them and from the terrain set.
#include "graphics/drawable_panel.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TColorScale2;
class TTerrainSet;
struct TTerrainSetColorMapping;

class TColorScaleLegend : public TDrawablePanel {
public:
    explicit TColorScaleLegend(TGrx* ARenderer);
    explicit TColorScaleLegend(IPanelPrintJob* ARenderer);

    void SetDefaults() override;
    void GetSize() override;
    void DrawClientArea() override;

    // The panel y of a value (higher values higher).
    double GetBarPosition(double Value) const;
    void DrawIntervalColorsDiscrete();
    void DrawIntervalColorsContinuous();
    void DrawLabels(bool AlignRight);
    void DrawRangeArrow(double X, double Y, bool Up);
    void DrawRangeDots(double X, double A, double B);
    void DrawRangeBoundIn(double Y, double Value);
    void DrawRangeBoundOut(double Y, double Value, bool LoBound);
    void DrawRangeOut(double Y, bool LoBound);
    void DrawRange();
    void DrawFlatInterval(double X1, double Top, double X2, double Bottom, const polyra::vcTColor3& Color);
    void DrawGradientInterval(double X1, double Top, double X2, double Bottom, int32_t Index);
    void DrawNegInfinityTail(double X1, double Top, double X2, double Bottom, const polyra::vcTColor3& Color);
    void DrawPosInfinityTail(double X1, double Top, double X2, double Bottom, const polyra::vcTColor3& Color);
    void DrawSingleInfiniteInterval(double X1, double Top, double X2, double Bottom, const polyra::vcTColor3& Color);

    // Computed by GetSize.
    double BarRealHeight = 0, BarRealTop = 0, BarRealBottom = 0, BarTotalHeight = 0, BarLeft = 0, BarTop = 0,
           BarBottom = 0, MinRealValue = 0, MaxRealValue = 0, RealRange = 0;
    // Shown, not owned; nothing is drawn without one with intervals.
    const TColorScale2* ColorScale = nullptr;
    bool Continuous = false;
    double MinIntervalSize = 16, BarBorder = 8, BarSlack = 16, BarInfinitySize = 41, BarInfinityDivider = 2,
           BarWidth = 16, LabelHeight = 8, LabelTickSpacing = 4, LabelTickLength = 8, LabelHorSpacing = 4,
           RangeLabelHeight = 8, RangeTickSpacing = 4, RangeTickLength = 4, RangeHorSpacing = 4,
           RangeVerSpacing = 4, IntervalSpacing = 1, RangeDotSpacing = 2, RangeArrowSize = 4;
    // The data range; NaN when there is none.
    double RangeLo, RangeHi;

    // The text of a limit: "%.1f", or a sign and the translated "Άπειρο".
    static std::string LimitText(double Value);

protected:
    bool HasScale() const;
    // The scale is one interval from minus to plus infinity.
    bool SingleInfinite() const;
    // The two tail pieces of an open interval.
    void DrawTail(double X1, double Top, double X2, double Bottom, const polyra::vcTColor3& Color, bool FillUpper,
                  bool FillLower);
    // Whether the renderer is the print job whose pieces get an outline.
    bool OutlinedPieces() const { return !OnView() && PrintJob; }
};

// A legend of the terrain colour mapping that owns it (Settings) over the
// terrain set's data (TerrainSet); both are set by the owner.
class TColorScaleLegendTerrain : public TColorScaleLegend {
public:
    using TColorScaleLegend::TColorScaleLegend;
    // "Not implemented" (std::logic_error) without a view or print job.
    void UpdateState() override;

    const TTerrainSet* TerrainSet = nullptr;
    const TTerrainSetColorMapping* Settings = nullptr;
};

// "Έδαφος", "Υψόμετρα (m)": the elevation mapping, the set's heights.
class TColorScaleLegendElevation : public TColorScaleLegendTerrain {
public:
    explicit TColorScaleLegendElevation(TGrx* ARenderer);
    explicit TColorScaleLegendElevation(IPanelPrintJob* ARenderer);
    void UpdateState() override;
};

// "Έδαφος", "Κλίσεις (%)": the slope mapping, the set's slopes in percent.
class TColorScaleLegendSlope : public TColorScaleLegendTerrain {
public:
    explicit TColorScaleLegendSlope(TGrx* ARenderer);
    explicit TColorScaleLegendSlope(IPanelPrintJob* ARenderer);
    void UpdateState() override;
};

}  // namespace vialtro
