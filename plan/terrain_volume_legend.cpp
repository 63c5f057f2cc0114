/*
 * Measures and draws the legend panel of a terrain volume. UpdateState takes the volume from the
 * display settings, GetSize derives columns and panel size from the texts of both classes, and
 * DrawRow places swatch and texts by those columns, so a change of volume or settings has to pass
 * through the first two before drawing. View and print job differ in their sizes and in how a
 * hatched swatch is filled.
 */
#include "plan/terrain_volume_legend.h"

#include "plan/terrain_set_view_settings.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"
#include "graphics/generic_output.h"
#include "engine/polygon_pattern.h"
#include "graphics/polygon_pattern.h"
#include "terrain/terrain_volume.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// A format that gives no result becomes an empty string. The span only borrows the arguments,
// which live until the call ends.
std::string Formatted(std::string_view format, std::initializer_list<TFormatArg> args)
{
    return FormatText(format, std::span<const TFormatArg>(args.begin(), args.size())).value_or(std::string());
}

}  // namespace

TTerrainVolumeLegend::TTerrainVolumeLegend(TGrx* ARenderer) : TDrawablePanel(ARenderer)
{
    // The qualified name calls this class's version directly; during construction a derived
    // class's override would not be reached anyway.
    TTerrainVolumeLegend::SetDefaults();
    TitleText = TranslateText("Έδαφος");
    SubtitleText = TranslateText("Ογκομετρική Διαφορά");
}

TTerrainVolumeLegend::TTerrainVolumeLegend(IPanelPrintJob* ARenderer) : TDrawablePanel(ARenderer)
{
    TTerrainVolumeLegend::SetDefaults();
    TitleText = TranslateText("Έδαφος");
    SubtitleText = TranslateText("Ογκομετρική Διαφορά");
}

void TTerrainVolumeLegend::SetDefaults()
{
    TDrawablePanel::SetDefaults();
    // Each view size is four times its print counterpart (24 and 6 for a row), so changing one
    // side alone alters the proportions between screen and paper.
    const bool v = OnView();
    RowHorBorder = v ? 16 : 4;
    ClientBorder = v ? 8 : 2;
    RowVerSize = v ? 24 : 6;
    SwatchWidth = v ? 24 : 6;
    SwatchHeight = v ? 20 : 5;
    RowNameSize = v ? 8 : 2;
    RowVolumeSize = v ? 12 : 3;
    RowVerboseSize = v ? 8 : 2;
}

void TTerrainVolumeLegend::UpdateState()
{
    TDrawablePanel::UpdateState();
    // The volume is borrowed, not owned. Without settings it becomes null, which GetSize and
    // DrawClientArea both test.
    Volume = VolumeSettings ? VolumeSettings->Volume : nullptr;
}

std::string TTerrainVolumeLegend::GetNameText(const TTerrainVolumeClass& VolumeClass) const { return VolumeClass.Name; }

std::string TTerrainVolumeLegend::GetVolumeText(const TTerrainVolumeClass& VolumeClass) const
{
    return Formatted("%.2f ", {VolumeClass.Volume}) + TranslateText("κ.μ.");
}

std::string TTerrainVolumeLegend::GetVerboseText(const TTerrainVolumeClass& VolumeClass) const
{
    const std::string m2 = TranslateText("τ.μ.");
    // Surface 30 and area 28 give "(30.00 τ.μ. / 28.00 τ.μ.)" when the unit is left untranslated.
    return "(" + Formatted("%.2f ", {VolumeClass.Surface}) + m2 + " / " + Formatted("%.2f ", {VolumeClass.Area}) + m2 +
           ")";
}

void TTerrainVolumeLegend::GetSize()
{
    TDrawablePanel::GetSize();
    // The widths only grow in the loop below, so without this reset a column would stay as wide as
    // the longest text ever measured.
    ColNameWidth = ColVolumeWidth = ColVerboseWidth = 0;
    int32_t rows = 0;
    if (Volume) {
        for (const TTerrainVolumeClass* c : {&Volume->Cuttings, &Volume->Fillings}) {
            ColNameWidth = std::max(ColNameWidth, TextWidth(RowNameSize, GetNameText(*c)));
            ColVolumeWidth = std::max(ColVolumeWidth, TextWidth(RowVolumeSize, GetVolumeText(*c)));
            ColVerboseWidth = std::max(ColVerboseWidth, TextWidth(RowVerboseSize, GetVerboseText(*c)));
            ++rows;
        }
    }
    // Columns count from the panel's left edge, and DrawRow adds Left. The verbose column is
    // placed even when it is not shown; only Width depends on the setting.
    ColNameX = RowHorBorder + SwatchWidth + TextHorSpacing;
    ColVolumeX = ColNameX + ColNameWidth + TextHorSpacing;
    ColVerboseX = ColVolumeX + ColVolumeWidth + TextHorSpacing;
    // On the view, two rows give 2 * 8 + 2 * 24 = 64; without a volume only the borders remain,
    // 16.
    ClientHeight = 2 * ClientBorder + rows * RowVerSize;
    const bool verbose = VolumeSettings && VolumeSettings->Verbose;
    Width = verbose ? ColVerboseX + ColVerboseWidth + RowHorBorder : ColVolumeX + ColVolumeWidth + RowHorBorder;
    Height = CaptionHeight + ClientHeight;
}

void TTerrainVolumeLegend::DrawClientArea()
{
    if (!Volume || !VolumeSettings)
        return;
    const vcTStateScope scope(vcsmColor | vcsmCurve | vcsmLine | vcsmPolygon | vcsmText);
    vcSetLineSmoothing(false);
    DrawRow(Volume->Cuttings, 0);
    DrawRow(Volume->Fillings, 1);
}

void TTerrainVolumeLegend::DrawRow(const TTerrainVolumeClass& VolumeClass, int32_t Index)
{
    // The settings are chosen by Tag, so a tag other than vcCuttings takes those of the fillings.
    const TTerrainVolumeClassSettings& cs = VolumeClass.Tag == vcCuttings ? VolumeSettings->Cuttings
                                                                          : VolumeSettings->Fillings;
    const double x1 = Left + RowHorBorder, x2 = x1 + SwatchWidth;
    // The swatch is centred in its row: on the view, row 1 starts 8 + 24 below the caption and the
    // swatch (24 - 20) / 2 = 2 lower, at 34 before rounding.
    const double y1 =
        RoundIfDev(Top + CaptionHeight + ClientBorder + Index * RowVerSize + (RowVerSize - SwatchHeight) / 2);
    const double y2 = y1 + SwatchHeight;
    const uint32_t color = cs.Color & 0xFFFFFF;
    SetColor(color | 0xFF000000u);
    const TPolygonPattern* pattern = cs.Pattern.get();
    // A hatch needs prisms off and a pattern with content; otherwise the swatch is filled solid.
    const bool hatched = !VolumeSettings->Prisms && pattern && pattern->Pattern;
    if (!hatched) {
        DrawRectF(x1, y1, x2, y2);
    } else if (OnView()) {
        // The engine gets the angle in radians, while the print branch below passes the same field
        // on unconverted.
        vcSetPolygonPatternAngle(pattern->Angle * M_PI / 180);
        vcSetPolygonPatternOffset(Transform(Left), Transform(Top));
        vcSetPolygonPatternScale(0.25);
        vcSetPolygonPattern(pattern->Pattern.get());
        vcBegin(vcpmPolygon);
        for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}})
            vcVertex2(Transform(x), Transform(y));
        vcEnd();
        // The pattern is cleared before the outline and texts, so that it does not carry over to
        // later polygons.
        vcSetPolygonPattern(nullptr);
    } else {
        TGenericOutput& out = PrintJob->Output();
        out.PrnSetBrush(static_cast<int32_t>(color), const_cast<TPolygonPattern*>(pattern), Transform(Left),
                        Transform(Top), pattern->Angle, 0.25);
        out.PrnRectangle(Transform(x1), Transform(y1), Transform(x2), Transform(y2), true);
    }
    DrawRectL(x1, y1, x2, y2);
    // A class with no area at all keeps its row, but its texts are greyed.
    if (VolumeClass.Area == 0)
        SetColor(0.5, 0.5, 0.5, 1);
    else
        SetColor(ColorF);
    // The three texts stand on the swatch's bottom edge, so their different sizes share one line.
    SetTextAlignment(vcalBottomLeft);
    DrawText(Left + ColNameX, y2, RowNameSize, GetNameText(VolumeClass));
    DrawText(Left + ColVolumeX, y2, RowVolumeSize, GetVolumeText(VolumeClass));
    if (VolumeSettings->Verbose)
        DrawText(Left + ColVerboseX, y2, RowVerboseSize, GetVerboseText(VolumeClass));
}

}  // namespace vialtro
