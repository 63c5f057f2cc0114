/*
 * Lays out and draws a vertical colour bar with limit labels on its right and the range of the
 * actual data on its left, on a view or on paper. UpdateState of the terrain legends picks the
 * scale and the data range, GetSize turns them into bar offsets, and DrawClientArea draws from
 * those offsets. That order matters: GetSize widens the panel according to the range, and the
 * drawing methods place everything through GetBarPosition, which reads what GetSize stored.
 * Offsets are relative to Top and Left and grow downward, so higher values lie nearer the top.
 * Unbounded intervals have no real height and are drawn as tails of a fixed size.
 */
#include "terrain/color_scale_legend.h"

#include "terrain/color_scale2.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view_settings.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"
#include "graphics/generic_output.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vialtro {

using namespace polyra;

namespace {

// Marks an absent data range: while RangeLo is NaN, the range is neither drawn nor considered for
// the panel width.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string Format1(const char* format, double a, double b = 0)
{
    const TFormatArg args[] = {a, b};
    // A format that fails yields an empty text rather than an error.
    return FormatText(format, args).value_or(std::string());
}

}  // namespace

TColorScaleLegend::TColorScaleLegend(TGrx* ARenderer) : TDrawablePanel(ARenderer), RangeLo(NaN), RangeHi(NaN)
{
    TColorScaleLegend::SetDefaults();
}

TColorScaleLegend::TColorScaleLegend(IPanelPrintJob* ARenderer)
    : TDrawablePanel(ARenderer), RangeLo(NaN), RangeHi(NaN)
{
    TColorScaleLegend::SetDefaults();
}

void TColorScaleLegend::SetDefaults()
{
    TDrawablePanel::SetDefaults();
    const bool v = OnView();
    const double s = v ? DPIScale : 1;
    // View sizes grow with DPIScale, paper sizes are taken as they are. The two text heights below
    // bypass this and stay unscaled.
    auto pick = [v, s](double view, double paper) { return v ? view * s : paper; };
    MinIntervalSize = pick(16, 4);
    BarBorder = pick(8, 2);
    BarSlack = pick(16, 4);
    BarInfinitySize = pick(41, 10);
    BarInfinityDivider = pick(2, 1);
    BarWidth = pick(16, 4);
    LabelHeight = v ? 8 : 2;
    LabelTickSpacing = pick(4, 1);
    LabelTickLength = pick(8, 2);
    LabelHorSpacing = pick(4, 1);
    RangeLabelHeight = v ? 8 : 2;
    RangeTickSpacing = pick(4, 1);
    RangeTickLength = pick(4, 1);
    RangeHorSpacing = pick(4, 1);
    RangeVerSpacing = pick(4, 1);
    IntervalSpacing = pick(1, 0.5);
    RangeDotSpacing = pick(2, 1);
    RangeArrowSize = pick(4, 1);
}

bool TColorScaleLegend::HasScale() const { return ColorScale && ColorScale->GetCount() > 0; }

bool TColorScaleLegend::SingleInfinite() const { return ColorScale && ColorScale->IsSingleInfiniteInterval(); }

std::string TColorScaleLegend::LimitText(double Value)
{
    // Infinite limits get a sign and a translated word, since a numeric format has no useful text
    // for them.
    if (std::isinf(Value))
        return (Value < 0 ? "-" : "+") + TranslateText("Άπειρο");
    return Format1("%.1f", Value);
}

void TColorScaleLegend::GetSize()
{
    TDrawablePanel::GetSize();
    BarRealHeight = 0;
    MinRealValue = MaxRealValue = RealRange = 0;
    bool negInf = false, posInf = false;
    bool finite = HasScale() && !SingleInfinite();
    if (finite) {
        // A trial call: a scale that throws here for lack of real limits is laid out like a single
        // infinite interval instead of failing the whole panel.
        try {
            ColorScale->MinRealValue();
            ColorScale->MaxRealValue();
        } catch (const EScaleList&) {
            finite = false;
        }
    }
    // Also taken without a scale or with one that has no intervals, so the panel keeps the height
    // of one tail.
    if (!finite) {
        BarTotalHeight = BarInfinitySize;
    } else {
        negInf = ColorScale->IncludesNegInfinity();
        posInf = ColorScale->IncludesPosInfinity();
        MinRealValue = ColorScale->MinRealValue();
        MaxRealValue = ColorScale->MaxRealValue();
        RealRange = MaxRealValue - MinRealValue;
        // Two unbounded intervals share one limit, so RealRange is 0 and the bar is just two tails
        // meeting at that limit.
        if (ColorScale->GetCount() == 2 && negInf && posInf) {
            BarTotalHeight = 2 * BarInfinitySize;
        } else {
            double required = 0;
            // Asks how tall the finite part must be for the given minimum interval size. No
            // answer, or one that is not finite, leaves that part without height.
            if (!ColorScale->Values().GetRequiredRealSize(MinIntervalSize, required) || !std::isfinite(required))
                required = 0;
            BarRealHeight = std::ceil(required);
            BarTotalHeight = BarRealHeight + (negInf ? BarInfinitySize : 0) + (posInf ? BarInfinitySize : 0);
        }
    }
    double slack = BarSlack;
    if (OnView() && MaxHeight > 0 && CaptionHeight + 2 * BarBorder + 2 * slack + BarTotalHeight > MaxHeight) {
        // Too tall for the view: the slack goes first, then the intervals
        // shrink, never below what keeps their labels apart.
        double excess = CaptionHeight + 2 * BarBorder + 2 * slack + BarTotalHeight - MaxHeight;
        // Slack exists above and below the bar, so each side gives half of the excess and keeps at
        // least BarBorder / 2. With slack 16, border 8 and an excess of 40, each side gives 12,
        // slack becomes 4 and 16 remain to be cut from the intervals.
        const double slackCut = std::min(excess / 2, slack - BarBorder / 2);
        slack -= slackCut;
        excess -= 2 * slackCut;
        // The finite part may shrink until its smallest intervals are about a label height plus 2.
        // With a label height of 8 and a minimum interval of 16 the factor is 10/16, so a height
        // of 160 stops at 100. An excess beyond that is left, and the panel then exceeds
        // MaxHeight.
        const double floor = std::ceil(BarRealHeight * std::min(1.0, (LabelHeight + 2) / MinIntervalSize));
        const double realCut = std::min(std::ceil(excess), BarRealHeight - floor);
        if (realCut > 0) {
            BarRealHeight -= realCut;
            BarTotalHeight -= realCut;
        }
    }
    ClientHeight = 2 * BarBorder + 2 * slack + BarTotalHeight;
    double caption = CaptionWidth;
    // A range wholly outside the scale is written as one text with both bounds, which needs more
    // room than a single number.
    if (!std::isnan(RangeLo) && HasScale() && !SingleInfinite() && (RangeLo > MaxRealValue || RangeHi < MinRealValue))
        caption = CaptionWidth + WidthSlack;
    Width = std::max(MinWidth, caption);
    Height = CaptionHeight + ClientHeight;
    BarLeft = RoundIfDev((Width - BarWidth) / 2);
    // From here on the bar is described by four offsets: the outer pair encloses the tails, the
    // real pair just the finite part. The positive tail sits at the top and the negative one at
    // the bottom.
    BarTop = CaptionHeight + BarBorder + slack;
    BarBottom = BarTop + BarTotalHeight;
    BarRealTop = BarTop + (posInf ? BarInfinitySize : 0);
    BarRealBottom = BarBottom - (negInf ? BarInfinitySize : 0);
}

double TColorScaleLegend::GetBarPosition(double Value) const
{
    // An infinite limit maps to the outer end of the bar, beyond the tail.
    if (std::isinf(Value))
        return Top + (Value < 0 ? BarBottom : BarTop);
    // With a single finite limit the division below would be by zero. The finite part then has no
    // height, so its bottom is also its top.
    if (RealRange == 0)
        return Top + BarRealBottom;
    // Linear between the finite limits: with limits 0 and 100 and a height of 200, the value 25
    // lies 50 above BarRealBottom. A finite value outside the limits would land outside the finite
    // part, so DrawRange handles such bounds before calling this.
    return Top + BarRealBottom - BarRealHeight * (Value - MinRealValue) / RealRange;
}

void TColorScaleLegend::DrawClientArea()
{
    if (!HasScale())
        return;
    const vcTStateScope scope(vcsmLine | vcsmColor);
    vcSetLineSmoothing(false);
    if (Continuous)
        DrawIntervalColorsContinuous();
    else
        DrawIntervalColorsDiscrete();
    DrawLabels(true);
    if (!std::isnan(RangeLo) && !SingleInfinite())
        DrawRange();
}

void TColorScaleLegend::DrawIntervalColorsDiscrete()
{
    const int32_t n = ColorScale->GetCount();
    const double x1 = Left + BarLeft, x2 = x1 + BarWidth;
    for (int32_t k = 0; k < n; ++k) {
        const TRealInterval iv = ColorScale->GetInterval(k);
        double top = GetBarPosition(iv.Hi), bottom = GetBarPosition(iv.Lo);
        // On a view, moving the top down by one leaves a free pixel row between neighbours: at a
        // border of 100 the upper piece ends at 100 and the lower starts at 101. The topmost
        // interval has no neighbour above and the lowest is extended by one at its foot.
        if (OnView()) {
            if (k < n - 1)
                top += 1;
            if (k == 0)
                bottom += 1;
        } else {
            // On paper both neighbours give half of IntervalSpacing, so a spacing of 0.5 takes
            // 0.25 from each. The outer ends of the bar stay in place.
            if (k < n - 1)
                top += IntervalSpacing / 2;
            if (k > 0)
                bottom -= IntervalSpacing / 2;
        }
        const vcTColor3 c = ColorScale->GetShadeColor(k);
        // The doubly infinite case must be tested first, because it would also satisfy either of
        // the next two tests.
        if (std::isinf(iv.Lo) && std::isinf(iv.Hi))
            DrawSingleInfiniteInterval(x1, top, x2, bottom, c);
        else if (std::isinf(iv.Lo))
            DrawNegInfinityTail(x1, top, x2, bottom, c);
        else if (std::isinf(iv.Hi))
            DrawPosInfinityTail(x1, top, x2, bottom, c);
        else
            DrawFlatInterval(x1, top, x2, bottom, c);
    }
}

void TColorScaleLegend::DrawIntervalColorsContinuous()
{
    const int32_t n = ColorScale->GetCount();
    const double x1 = Left + BarLeft, x2 = x1 + BarWidth;
    // Handled before the loop, which tests the lower limit first and would draw this interval as a
    // negative tail.
    if (SingleInfinite()) {
        DrawSingleInfiniteInterval(x1, Top + BarTop, x2, Top + BarBottom, ColorScale->GetShadeColor(0));
        return;
    }
    const bool negInf = ColorScale->IncludesNegInfinity(), posInf = ColorScale->IncludesPosInfinity();
    for (int32_t k = 0; k < n; ++k) {
        const TRealInterval iv = ColorScale->GetInterval(k);
        double top = GetBarPosition(iv.Hi), bottom = GetBarPosition(iv.Lo);
        // Gradient pieces touch each other so that the blend looks unbroken. A gap is left just
        // where a tail meets its neighbour: above the negative tail, and above the interval
        // beneath the positive tail.
        const bool moveTop = (k == 0 && negInf) || (k == n - 2 && posInf);
        if (OnView()) {
            if (moveTop)
                top += 1;
            if (k == 0)
                bottom += 1;
        } else {
            if (moveTop)
                top += IntervalSpacing / 2;
            // The upper partner of each of those gaps gives the other half of the spacing.
            if ((k == 1 && negInf) || (k == n - 1 && posInf))
                bottom -= IntervalSpacing / 2;
        }
        const vcTColor3 c = ColorScale->GetShadeColor(k);
        if (std::isinf(iv.Lo))
            DrawNegInfinityTail(x1, top, x2, bottom, c);
        else if (std::isinf(iv.Hi))
            DrawPosInfinityTail(x1, top, x2, bottom, c);
        else
            DrawGradientInterval(x1, top, x2, bottom, k);
    }
}

void TColorScaleLegend::DrawFlatInterval(double X1, double Top_, double X2, double Bottom, const vcTColor3& Color)
{
    SetColor(Color);
    DrawRectF(X1, Top_, X2, Bottom);
    if (OutlinedPieces()) {
        SetColor(ColorF);
        SetLineWidth(4);
        DrawRectL(X1, Top_, X2, Bottom);
        SetLineWidth(1);
    }
}

void TColorScaleLegend::DrawGradientInterval(double X1, double Top_, double X2, double Bottom, int32_t Index)
{
    if (OnView()) {
        // Works in whole device pixels, so that the one-pixel rows below neither overlap nor leave
        // seams.
        const double dx1 = std::nearbyint(Transform(X1)), dx2 = std::nearbyint(Transform(X2));
        const double y0 = std::nearbyint(Transform(Top_)), y1 = std::nearbyint(Transform(Bottom));
        if (!(y1 > y0))
            return;
        for (double y = y0; y < y1; ++y) {
            // The colour position runs from Index + 1 at the top towards Index at the bottom: four
            // rows give offsets of 1, 0.75, 0.5 and 0.25. Dividing by DevScale below turns device
            // pixels back into the units DrawRectF takes.
            SetColor(ColorScale->GetColorFromPosition(Index + (y1 - y) / (y1 - y0)));
            DrawRectF(dx1 / DevScale, y / DevScale, dx2 / DevScale, (y + 1) / DevScale);
        }
        return;
    }
    // Packs a colour as 0xRRGGBB: (1, 0.5, 0) becomes 0xFF8000. Clamping keeps a channel above 1
    // from spilling into its neighbour's bits.
    const auto packed = [](const vcTColor3& c) {
        auto b = [](double v) { return static_cast<int32_t>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255)); };
        return b(c.R) << 16 | b(c.G) << 8 | b(c.B);
    };
    double tx1 = X1, ty1 = Top_, tx2 = X2, ty2 = Bottom;
    Transform(tx1, ty1);
    Transform(tx2, ty2);
    // The first colour belongs to the upper edge, hence Index + 1 before Index, matching the rows
    // drawn on a view.
    PrintJob->Output().PrnGradientRect(tx1, ty1, tx2, ty2, packed(ColorScale->GetColorFromPosition(Index + 1)),
                                       packed(ColorScale->GetColorFromPosition(Index)), false);
    DrawRectL(X1, Top_, X2, Bottom);
}

// Draws an unbounded piece as two parts separated by a slanted gap that falls from left to right
// by the bar width. A filled part faces finite values, an outlined one stands for the open end.
void TColorScaleLegend::DrawTail(double X1, double T, double X2, double B, const vcTColor3& Color, bool FillUpper,
                                 bool FillLower)
{
    const bool view = OnView();
    const double d = RoundIfDev((BarInfinitySize - BarWidth) / 2), g = BarInfinityDivider;
    // With the paper sizes, tail 10, bar 4 and divider 1, d is 3. The upper part then ends at T +
    // 2.5 on the left and T + 6.5 on the right, and the lower part starts at T + 3.5 and T + 7.5.
    const double up1 = T + d - g / 2, up2 = up1 + BarWidth;
    const double lo1 = T + d + g / 2, lo2 = lo1 + BarWidth;
    SetColor(Color);
    if (FillUpper) {
        DrawQuadF(X1, T, X2, T, X2, up2, X1, up1);
    } else {
        // On a view the outline is pulled in by one pixel at the right and at its lower edge, so
        // that it covers the same pixels as a filled part would.
        const double r = view ? X2 - 1 : X2;
        DrawQuadL(X1, T, r, T, r, view ? up2 - 1 : up2, X1, up1);
    }
    if (FillLower) {
        DrawQuadF(X1, lo1, X2, lo2, X2, B, X1, B);
    } else {
        const double r = view ? X2 - 1 : X2, b = view ? B - 1 : B;
        DrawQuadL(X1, view ? lo1 + 1 : lo1, r, lo2, r, b, X1, b);
    }
}

void TColorScaleLegend::DrawNegInfinityTail(double X1, double T, double X2, double B, const vcTColor3& Color)
{
    // The negative tail hangs below the finite part, so its upper half is the solid one.
    DrawTail(X1, T, X2, B, Color, true, false);
}

void TColorScaleLegend::DrawPosInfinityTail(double X1, double T, double X2, double B, const vcTColor3& Color)
{
    // Mirrors the negative tail: the finite part lies below, so the lower half is solid.
    DrawTail(X1, T, X2, B, Color, false, true);
}

void TColorScaleLegend::DrawSingleInfiniteInterval(double X1, double T, double X2, double B, const vcTColor3& Color)
{
    // Open at both ends, so neither half is solid.
    DrawTail(X1, T, X2, B, Color, false, false);
}

void TColorScaleLegend::DrawLabels(bool AlignRight)
{
    const std::vector<double> limits = ColorScale->GetLimits();
    std::vector<std::string> texts;
    texts.reserve(limits.size());
    for (double v : limits)
        texts.push_back(LimitText(v));
    const vcTStateScope scope(vcsmText | vcsmColor);
    // The height must be set before the texts are measured, because their extent depends on it.
    vcSetTextHeight(DevScale * LabelHeight);
    double w = 0;
    // Takes the widest text first. Right-aligned labels then all end at tx + w, which lines up
    // their decimals without any of them reaching back into the ticks.
    for (const std::string& t : texts)
        w = std::max(w, vcTextExtent(t).X / DevScale);
    SetColor(ColorF);
    SetTextAlignment(AlignRight ? vcalMiddleRight : vcalMiddleLeft);
    const double x = Left + BarLeft + BarWidth + LabelTickSpacing;
    for (size_t i = 0; i < limits.size(); ++i) {
        const double y = GetBarPosition(limits[i]);
        DrawLine(x, y, x + LabelTickLength, y);
        const double tx = x + LabelTickLength + LabelHorSpacing;
        DrawText(AlignRight ? tx + w : tx, y, LabelHeight, texts[i]);
    }
}

void TColorScaleLegend::DrawRangeArrow(double X, double Y, bool Up)
{
    if (OnView()) {
        const int32_t n = static_cast<int32_t>(std::nearbyint(RangeArrowSize));
        const double dx = std::nearbyint(Transform(X)), dy = std::nearbyint(Transform(Y));
        SetColor(1, 1, 1, 1);
        // The arrow is built from pixel rows starting at its tip on Y, row e being 2e + 1 pixels
        // wide: a size of 4 gives 1, 3, 5 and 7.
        for (int32_t e = 0; e < n; ++e) {
            const double y = Up ? dy + e : dy - e;
            DrawRectF((dx - e) / DevScale, y / DevScale, (dx + e + 1) / DevScale, (y + 1) / DevScale);
        }
        // Callers go on to draw ticks, texts or another arrow's label in ColorF, so the white must
        // not outlast the arrow.
        SetColor(ColorF);
        return;
    }
    // Y is the tip here too, and the base lies below it for an upward arrow and above it for a
    // downward one.
    const double h = Up ? RangeArrowSize : -RangeArrowSize;
    DrawTriangleF(X, Y, X - RangeArrowSize / 2, Y + h, X + RangeArrowSize / 2, Y + h);
}

void TColorScaleLegend::DrawRangeDots(double X, double A, double B)
{
    if (OnView()) {
        SetColor(1, 1, 1, 1);
        const double dx = std::nearbyint(Transform(X));
        // Both ends are left out: from 100 to 107 with a spacing of 2 the dots fall on 102, 104
        // and 106. The step is taken before rounding, so rounding errors do not add up along the
        // line.
        for (double y = A + RangeDotSpacing; y < B; y += RangeDotSpacing) {
            const double dy = std::nearbyint(Transform(y));
            DrawRectF(dx / DevScale, dy / DevScale, (dx + 1) / DevScale, (dy + 1) / DevScale);
        }
        SetColor(ColorF);
        return;
    }
    TGenericOutput& out = PrintJob->Output();
    out.PrnSetPen(0, 10, 2, 1, false);
    double x1 = X, y1 = A, x2 = X, y2 = B;
    Transform(x1, y1);
    Transform(x2, y2);
    out.PrnLine(x1, y1, x2, y2);
}

void TColorScaleLegend::DrawRangeBoundIn(double Y, double Value)
{
    const double xr = Left + BarLeft - RangeTickSpacing;
    DrawLine(xr, Y, xr - RangeTickLength, Y);
    SetTextAlignment(vcalMiddleRight);
    DrawText(xr - RangeTickLength - RangeHorSpacing, Y, RangeLabelHeight, Format1("%.1f", Value));
}

void TColorScaleLegend::DrawRangeBoundOut(double Y, double Value, bool LoBound)
{
    const double xr = Left + BarLeft - RangeTickSpacing;
    SetTextAlignment(LoBound ? vcalTopRight : vcalBottomRight);
    // The text stays clear of the finite part's end, below it for the lower bound and above it for
    // the upper one, where the open space of the tail or the slack is.
    DrawText(xr, LoBound ? Y + RangeVerSpacing + 1 : Y - RangeVerSpacing, RangeLabelHeight, Format1("%.1f", Value));
    DrawRangeArrow(xr - RangeTickLength, Y, !LoBound);
}

void TColorScaleLegend::DrawRangeOut(double Y, bool LoBound)
{
    const double xr = Left + BarLeft - RangeTickSpacing;
    SetTextAlignment(LoBound ? vcalTopRight : vcalBottomRight);
    DrawText(xr, LoBound ? Y + RangeVerSpacing + 1 : Y - RangeVerSpacing, RangeLabelHeight,
             Format1("%.1f - %.1f", RangeLo, RangeHi));
    DrawRangeArrow(xr - RangeTickLength, Y, !LoBound);
}

void TColorScaleLegend::DrawRange()
{
    const vcTStateScope scope(vcsmText | vcsmColor);
    SetColor(ColorF);
    // The comparisons are strict, so a range that just touches an end limit still counts as
    // overlapping the scale.
    if (RangeLo > MaxRealValue) {
        DrawRangeOut(Top + BarRealTop, false);
    } else if (MinRealValue > RangeHi) {
        DrawRangeOut(Top + BarRealBottom, true);
    } else {
        double a, b;
        // Each bound is judged by itself. For limits 0 to 100 and a range of 20 to 130, the upper
        // bound becomes an arrow at the top with its value, and the lower one a tick at 20.
        const bool outHi = RangeHi > MaxRealValue, outLo = RangeLo < MinRealValue;
        if (outHi) {
            a = Top + BarRealTop;
            DrawRangeBoundOut(a, RangeHi, false);
        } else {
            a = GetBarPosition(RangeHi);
            DrawRangeBoundIn(a, RangeHi);
        }
        if (outLo) {
            b = Top + BarRealBottom;
            DrawRangeBoundOut(b, RangeLo, true);
        } else {
            b = GetBarPosition(RangeLo);
            DrawRangeBoundIn(b, RangeLo);
        }
        // Starts the dots past an arrow. With a size of 4 on a view the arrow fills rows 0 to 3,
        // the shift is 3, and the first dot at a spacing of 2 falls on row 5, leaving row 4 free.
        const double shift = OnView() ? RangeArrowSize - 1 : RangeArrowSize;
        if (outHi)
            a += shift;
        if (outLo)
            b -= shift;
        DrawRangeDots(Left + BarLeft - RangeTickSpacing - RangeTickLength, a, b);
    }
}

// ---- terrain legends ----

void TColorScaleLegendTerrain::UpdateState()
{
    TColorScaleLegend::UpdateState();
    if (!View && !PrintJob)
        throw std::logic_error("Not implemented");
}

namespace {

template <class L>
void Caption(L& Legend, const char* Subtitle)
{
    Legend.TitleText = TranslateText("Έδαφος");
    Legend.SubtitleText = TranslateText(Subtitle);
}

}  // namespace

TColorScaleLegendElevation::TColorScaleLegendElevation(TGrx* ARenderer) : TColorScaleLegendTerrain(ARenderer)
{
    Caption(*this, "Υψόμετρα (m)");
}

TColorScaleLegendElevation::TColorScaleLegendElevation(IPanelPrintJob* ARenderer) : TColorScaleLegendTerrain(ARenderer)
{
    Caption(*this, "Υψόμετρα (m)");
}

void TColorScaleLegendElevation::UpdateState()
{
    TColorScaleLegendTerrain::UpdateState();
    // The pointer is borrowed from the settings, so it has to be fetched again here whenever their
    // scale may have been replaced.
    ColorScale = Settings ? Settings->Elevation.ColorScale.get() : nullptr;
    Continuous = Settings && Settings->Elevation.Continuous;
    // The range of the terrains the set holds now: the set's own extents
    // keep those of a terrain that left with Undo until another is reckoned.
    RangeLo = RangeHi = NaN;
    if (TerrainSet)
        for (const auto& t : TerrainSet->Terrains)
            if (t->ValidExtentsPosition) {
                // The NaN test is needed because std::min with NaN as its first argument returns
                // NaN, and the range would never start. Terrains spanning 120 to 180 and 95 to 150
                // give 95 to 180.
                RangeLo = std::isnan(RangeLo) ? t->MinimumZ : std::min(RangeLo, t->MinimumZ);
                RangeHi = std::isnan(RangeHi) ? t->MaximumZ : std::max(RangeHi, t->MaximumZ);
            }
}

TColorScaleLegendSlope::TColorScaleLegendSlope(TGrx* ARenderer) : TColorScaleLegendTerrain(ARenderer)
{
    Caption(*this, "Κλίσεις (%)");
}

TColorScaleLegendSlope::TColorScaleLegendSlope(IPanelPrintJob* ARenderer) : TColorScaleLegendTerrain(ARenderer)
{
    Caption(*this, "Κλίσεις (%)");
}

void TColorScaleLegendSlope::UpdateState()
{
    TColorScaleLegendTerrain::UpdateState();
    ColorScale = Settings ? Settings->Slope.ColorScale.get() : nullptr;
    Continuous = Settings && Settings->Slope.Continuous;
    const bool valid = TerrainSet && TerrainSet->ValidExtentsSlope;
    // The set holds slopes as ratios while this legend shows percent, so 0.25 becomes 25. Without
    // valid extents both bounds become NaN and an earlier range disappears.
    RangeLo = valid ? 100 * TerrainSet->MinimumSlope : NaN;
    RangeHi = valid ? 100 * TerrainSet->MaximumSlope : NaN;
}

}  // namespace vialtro
