// The diagrams window's frame: the diagrams with their segment texts and
// level lines, the axis band with the vertices and element marks, the table
// of cross-section stations, the world overlay and the status row. Nothing
// is kept between frames.
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "diagrams/ui/diagrams_view_form.h"

#include "core/translate.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "engine/application.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/curves.h"
#include "engine/font_manager.h"
#include "engine/immediate_2d.h"
#include "engine/polygon_pattern.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/thick_line.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "geometry/kor_element.h"
#include "graphics/overlay_drawing.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_dimensions.h"
#include "graphics/world_overlay2d_grid.h"
#include "graphics/world_overlay2d_rulers.h"
#include "graphics/world_overlay2d_scroll_bars.h"

#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vialtro {

using namespace polyra;

namespace {

// Paints the diagrams window, reading the road set's diagrams afresh for each whole frame.
// RenderFrame makes the context current and DrawView does the rest: it loads the points, lays out
// the table, prepares the overlay and then draws from back to front, ending with the status row.
// The steps hand results on through members such as TableHeight, RoadAxisY, DiagramValues and
// SecMarkerData, so their order in DrawView matters. Curves, labels and table are placed in pixels
// through PixelX and PixelY with the transformation switched off. PaintStatusRow renews the status
// row alone between whole frames.
constexpr int32_t Solid = -1;
constexpr uint32_t DottedPattern = 0x55555555u;
constexpr uint32_t DashedPattern = 0xCCCCCCCCu;

// Sets all the text properties together, orientation included, so that nothing carries over from
// an earlier text. It only changes the current state; callers push the state before it and pop it
// afterwards.
void Text(int32_t Size, vcTFontStyles Style, vcTRectAlignment Alignment)
{
    vcSetTextFontSize(Size);
    vcSetTextHeight(Size);
    vcSetTextFontStyles(Style);
    vcSetTextAlignment(Alignment);
    vcSetTextOrientation(0);
}

// Measures with the current text state, so Text must have been called first. The width is rounded
// up so that a box built from it is not narrower than the text.
int32_t TextWidth(const std::string& S) { return S.empty() ? 0 : static_cast<int32_t>(std::ceil(vcTextExtent(S).X)); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The result must fit an int32_t, which
// is why DrawRoadAxis clamps its positions to 1e9 either way before calling.
int32_t Round(double V) { return static_cast<int32_t>(std::lround(V)); }

void HorLine(int32_t X1, int32_t X2, int32_t Y, uint32_t Pattern)
{
    // The cast keeps the 32 pattern bits as they are: Solid, passed in as -1, becomes 0xFFFFFFFF
    // and turns back into -1 here.
    vcDrawHorLine(X1, X2, Y, static_cast<int32_t>(Pattern));
}
void VerLine(int32_t X, int32_t Y1, int32_t Y2, uint32_t Pattern)
{
    vcDrawVerLine(X, Y1, Y2, static_cast<int32_t>(Pattern));
}

// Left-padded to Width characters, as a printf field would be.
std::string Field(std::string S, size_t Width) { return S.size() < Width ? std::string(Width - S.size(), ' ') + S : S; }

// Covers the Undefined constant, infinities and not-a-number alike. The normaliser and the plotted
// value both use this test, so they leave out the same radii.
bool IsRadiusUndefined(double V) { return V == Undefined || !std::isfinite(V); }

}  // namespace

// ---- geometry -------------------------------------------------------------------

double TDiagramsViewForm::PixelX(double WorldX) const
{
    // The camera position lies at the middle of the context and Scale is pixels per world unit.
    // With a width of 800, a scale of 2 and the camera at 100, station 150 falls on 400 + 2 * 50 =
    // 500.
    return ContextWidth() / 2.0 + Camera.Scale * (WorldX - Camera.Position.X);
}

double TDiagramsViewForm::PixelY(double WorldY) const
{
    // Subtracted, unlike in PixelX, because pixel rows count downwards while world heights grow
    // upwards.
    return ContextHeight() / 2.0 - Camera.Scale * (WorldY - Camera.Position.Y);
}

// The one test for whether a row takes part. Layout, cell widths, captions and cells must all use
// it, or the row heights would no longer add up to TableHeight.
bool TDiagramsViewForm::RowShown(const TTableRow& Row) const
{
    if (!Row.GetVisible())
        return false;
    switch (Row.Mode) {
    case trSuperelevationL:
    case trSuperelevationR: return !RoadIsARailway;
    case trSuperelevationRail: return RoadIsARailway;
    default: return true;
    }
}

double TDiagramsViewForm::DiagramPlotValue(int32_t Code, double Value) const
{
    if (Code != DiagramCodeRadius)
        return Value;
    // A radius that is zero or undefined is plotted on the axis itself, and a normaliser of 0
    // means that no usable radius was loaded.
    if (Value == 0 || IsRadiusUndefined(Value) || FRadiusNormaliser == 0)
        return 0;
    // Curvature rather than radius is plotted, so tighter curves stand further from the axis. With
    // a normaliser of 500, a radius of 500 gives 1, -250 gives -2, and 100 would give 5 but is
    // held at 2 with its sign kept.
    const double q = FRadiusNormaliser / Value;
    return std::copysign(std::min(2.0, std::abs(q)), q);
}

// ---- the frame ------------------------------------------------------------------

void TDiagramsViewForm::RenderFrame()
{
    if (!Context)
        return;
    // The current context is saved on its own before the switch, and the drawing state is pushed
    // only once the new context is current. The two pops undo this in reverse, so the caller gets
    // its own context back.
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcPushState(vcsmAll);
    vcSetClearColor4f(0, 0, 0, 1);
    vcClear();
    vcSetTextFont(ScreenFontName);
    vcSetTextHeightUnits(2);
    DrawView();
    vcPopState();
    vcPopState();
    // Cleared last: while it is set, PaintStatusRow does nothing and leaves the status row to the
    // whole frame.
    FFrameDue = false;
}

void TDiagramsViewForm::LoadDiagrams()
{
    const IRoadSetDiagramsRead* d = RoadSetDiagrams;
    const auto load = [d](int32_t Code, bool& Has, std::vector<TRealPoint>& Points) {
        // Without a source or without the diagram, the flag is false and the list empty, so points
        // of an earlier road set cannot linger.
        Has = d && d->HasDiagram(Code);
        Points = Has ? d->DiagramPoints(Code) : std::vector<TRealPoint>{};
    };
    load(DiagramCodeSuperelevationL, HasDiagramL, DiagramL);
    load(DiagramCodeSuperelevationR, HasDiagramR, DiagramR);
    load(DiagramCodeCant, HasDiagramSuperelevation, DiagramSuperelevation);
    load(DiagramCodeRadius, HasDiagramRadius, DiagramRadius);
    // Becomes the largest radius by magnitude among the defined ones. It stays 0 when there is
    // none, which DiagramPlotValue tests before dividing.
    FRadiusNormaliser = 0;
    for (const TRealPoint& p : DiagramRadius)
        if (!IsRadiusUndefined(p.yi))
            FRadiusNormaliser = std::max(FRadiusNormaliser, std::abs(p.yi));
}

void TDiagramsViewForm::DrawView()
{
    ++FramePaints;
    // Only DrawStatusRow sets this again. A frame that ends early for want of a road set leaves it
    // false, and PaintStatusRow then has nothing to renew.
    FStatusRowShown = false;
    const int32_t h = ContextHeight();
    if (!RoadSet) {
        DrawCentredText("<" + TranslateText("Καμία επιλογή") + ">");
        return;
    }
    LoadDiagrams();
    const int32_t formHeight = height();
    if (!RoadHor) {
        DisplayChainage = Settings.Rulers.Chainage && formHeight >= ChainageMinimumFormHeight;
        // The table is switched off before the overlay and the status row are drawn, because both
        // read DisplayTable and TableHeight to find their lower edge.
        DisplayTable = false;
        TableHeight = 0;
        vcPushMatrix();
        vcScaleUniform(Camera.Scale);
        vcTranslate(-Camera.Position.X, -Camera.Position.Y);
        DrawOverlay();
        DrawStatusRow();
        vcPopMatrix();
        DrawCentredText("<" + TranslateText("Ο δρόμος δεν έχει οριζοντιογραφία") + ">");
        return;
    }
    DisplayChainage = Settings.Rulers.Chainage && formHeight >= ChainageMinimumFormHeight;
    DisplayTable = Settings.Table.Visible && formHeight >= TableMinimumFormHeight;
    RoadIsARailway = RoadHor->Options.CorridorType == 1;
    // The factor multiplies the plotted heights and the segment gradients: a railway value of 2.5
    // is plotted at 25, to be read against the per mille sign.
    SuperelevationFactor = RoadIsARailway ? 10 : 1;
    SuperelevationSymbol = RoadIsARailway ? "‰" : "%";
    // Has to come before the extents test, the overlay and the axis band, all of which depend on
    // the table's height.
    LayoutTable();
    // Zoomed before the table had its height (or the rulers their size),
    // and not moved since: the extents again, inside the plot as laid out.
    if (FZoomed && Camera.Position.X == FZoomedCamera.Position.X && Camera.Position.Y == FZoomedCamera.Position.Y &&
        Camera.Scale == FZoomedCamera.Scale) {
        // The zoom may move the camera, so this is settled before any pixel position is worked out
        // or the matrix is set for this frame.
        const TPlotRect plot = ExtentsRect();
        if (plot.Left != FZoomedPlot.Left || plot.Top != FZoomedPlot.Top || plot.Right != FZoomedPlot.Right ||
            plot.Bottom != FZoomedPlot.Bottom)
            ZoomExtents();
    }
    if (Settings.Curves.SuperelevationSlopes)
        CollectDiagramValues();
    PrepareDiagrams();
    vcPushMatrix();
    vcScaleUniform(Camera.Scale);
    vcTranslate(-Camera.Position.X, -Camera.Position.Y);
    // DrawOverlay prepares the overlay again later, but the ruler sizes and the scroll bar
    // question are needed from here on, and they must be answered for this frame's camera and
    // table.
    PrepareOverlay();
    RoadAxisSize = 32;
    // The band is stacked up from the bottom edge. With a height of 600, a table of 100 and a
    // scroll bar of 16, the axis lies at 600 - 32 - 1 - 100 - 16 = 451.
    RoadAxisY = h - RoadAxisSize - 1;
    if (DisplayTable)
        RoadAxisY -= TableHeight;
    if (Settings.ScrollBars && BottomScrollBarDrawn())
        RoadAxisY -= WorldOverlay->ScrollBars->Options.Size;
    if (DisplayTable) {
        // Fills SecMarkerData for both the station lines drawn next and the table cells drawn at
        // the end.
        LayoutSecMarkers();
        if (Settings.Table.Lines)
            DrawSecMarkerLines();
    }
    // The level lines go under the curves, while their labels follow after DrawDiagrams so that no
    // curve runs across the numbers.
    if (Settings.Curves.SuperelevationSlopes)
        DrawValueLines();
    if (Settings.RoadAxis)
        DrawRoadAxis();
    DrawDiagrams();
    if (Settings.Curves.SuperelevationSlopes)
        DrawValueLabels();
    DrawOverlay();
    if (DisplayTable) {
        DrawTableCaptions();
        DrawTableCells();
    }
    DrawStatusRow();
    vcPopMatrix();
}

void TDiagramsViewForm::DrawCentredText(const std::string& S)
{
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    Text(16, {}, vcalCenter);
    vcSetColor4f(0.2f, 0.2f, 0.2f, 1);
    vcTextOut(ContextWidth() / 2.0, ContextHeight() / 2.0, S);
    vcPopState();
}

void TDiagramsViewForm::LayoutTable()
{
    const int32_t w = ContextWidth(), h = ContextHeight();
    // Measuring changes the text state, so it is saved around the loop.
    vcPushState(vcsmText);
    int32_t widest = 0;
    // Summed anew from the shown rows. With none shown it stays 0, and the table's top and bottom
    // then coincide at the context's height.
    TableHeight = 0;
    for (const auto& row : TableRows)
        if (RowShown(*row)) {
            Text(row->CaptionTextSize, row->CaptionTextStyle, vcalBottomLeft);
            widest = std::max(widest, TextWidth(row->Caption));
            TableHeight += row->Height;
        }
    vcPopState();
    // Leaves 8 pixels on either side of the widest caption, matching the 8 at which
    // DrawTableCaptions starts its text.
    TableCaptionWidth = widest + 16;
    // Rows are stacked downwards so that the last one ends at the context's lower edge: two rows
    // of 20 in a height of 600 take 560 to 580 and 580 to 600.
    int32_t top = h - TableHeight;
    for (const auto& row : TableRows)
        if (RowShown(*row)) {
            row->Rect = {0, top, w, top + row->Height};
            top += row->Height;
        }
    TableTop = h - TableHeight;
    TableBottom = h;
    TableRowsLeft = TableCaptionWidth;
    TableRowsRight = w;
}

// Keeps the values distinct within 1e-5, the first one standing for those near it: after 2.5, a
// value of 2.500005 adds nothing.
void TDiagramsViewForm::AddDiagramValue(double Value)
{
    for (double v : DiagramValues)
        if (std::abs(v - Value) <= 1e-5)
            return;
    DiagramValues.push_back(Value);
}

void TDiagramsViewForm::CollectDiagramValues()
{
    DiagramValues.clear();
    const int32_t w = ContextWidth();
    const double start = RoadSet->Options.StartKilometer;
    const auto collect = [&](bool Has, bool Drawn, const std::vector<TRealPoint>& Points) {
        if (!Has || !Drawn)
            return;
        // Each drawn diagram offers zero before its own points, so a list that is not empty begins
        // with exactly 0. The exact comparisons with zero when lines and labels are drawn count on
        // that.
        AddDiagramValue(0);
        for (const TRealPoint& p : Points) {
            const double x = std::nearbyint(PixelX(start + p.xi));
            // Only points within the window's width give a level, so the set of lines changes as
            // the view is moved along the road.
            if (x >= 0 && x < w)
                AddDiagramValue(p.yi);
        }
    };
    // These conditions repeat those in DrawDiagrams, so that levels are shown only for curves that
    // are drawn. Change both together.
    collect(HasDiagramL, Settings.Curves.SuperelevationL && !RoadIsARailway, DiagramL);
    collect(HasDiagramR, Settings.Curves.SuperelevationR && !RoadIsARailway, DiagramR);
    collect(HasDiagramSuperelevation, Settings.Curves.SuperelevationRail && RoadIsARailway, DiagramSuperelevation);
}

void TDiagramsViewForm::PrepareDiagrams()
{
    // Sized to the right diagram with every mark cleared before the early return, so stale marks
    // do not outlive a frame and the indices match DiagramR.
    DiagramPointDataR.assign(DiagramR.size(), TDiagramPointData{});
    if (!HasDiagramL || !HasDiagramR || !Settings.Curves.SuperelevationL || !Settings.Curves.SuperelevationR)
        return;
    // The left diagram's points lie in station order: the candidates of a
    // right point are those within the station tolerance.
    for (size_t i = 0; i < DiagramR.size(); ++i) {
        const TRealPoint& r = DiagramR[i];
        // Begins 1e-7 before the right point's station, so that a left point lying there but for
        // rounding is still found. Several left points may share a station, hence the loop over
        // all candidates.
        auto it = std::lower_bound(DiagramL.begin(), DiagramL.end(), r.xi - 1e-7,
                                   [](const TRealPoint& p, double x) { return p.xi < x; });
        for (; it != DiagramL.end() && it->xi <= r.xi + 1e-7; ++it)
            if (std::abs(it->yi - r.yi) <= 1e-5) {
                // One match is enough. DrawDiagramCurve draws the right curve thinner where it is
                // marked, so that the left curve beneath still shows at both sides.
                DiagramPointDataR[i].Overlapping = true;
                break;
            }
    }
}

// ---- the table ------------------------------------------------------------------

const std::vector<TRealPoint>* TDiagramsViewForm::RowDiagram(TTableRowMode Mode, bool& Has) const
{
    switch (Mode) {
    case trSuperelevationL: Has = HasDiagramL; return &DiagramL;
    case trSuperelevationR: Has = HasDiagramR; return &DiagramR;
    case trSuperelevationRail: Has = HasDiagramSuperelevation; return &DiagramSuperelevation;
    case trRadius: Has = HasDiagramRadius; return &DiagramRadius;
    // Name and position rows have no diagram: the flag is false and the pointer null.
    // DrawTableCells therefore asks only for the other rows, or these two would show a dash.
    default: Has = false; return nullptr;
    }
}

bool TDiagramsViewForm::GetDiagramValue(TTableRowMode Mode, double KiloPos, double& Value) const
{
    int32_t code = 0;
    switch (Mode) {
    case trSuperelevationL: code = DiagramCodeSuperelevationL; break;
    case trSuperelevationR: code = DiagramCodeSuperelevationR; break;
    case trSuperelevationRail: code = DiagramCodeCant; break;
    case trRadius: code = DiagramCodeRadius; break;
    // Name and position rows must be dealt with before calling, as GetCellText does.
    default: throw EVialtroError("TDiagramsViewForm.GetDiagramValue: Unknown diagram code");
    }
    // Value is left untouched here, so the caller must look at the result first.
    if (!RoadSetDiagrams || !RoadSetDiagrams->HasDiagram(code))
        return false;
    Value = RoadSetDiagrams->ValueAt(code, KiloPos);
    // Infinity stands for an undefined radius from here on, and GetCellText recognises it to write
    // a word instead of a number.
    if (code == DiagramCodeRadius && Value == Undefined)
        Value = std::numeric_limits<double>::infinity();
    return true;
}

std::string TDiagramsViewForm::GetCellText(int32_t Station, const TTableRow& Row) const
{
    const TDiaPlace* d = RoadHor ? RoadHor->iDiaPlace(Station) : nullptr;
    if (!d)
        return {};
    switch (Row.Mode) {
    case trName: return d->Name;
    // The start kilometre is added only for display. Diagrams are looked up by the station's bare
    // KiloPos, counted from the start of the road.
    case trPosition: return DiagramsFixed(RoadSet->Options.StartKilometer + d->KiloPos, 3);
    default: break;
    }
    double v = 0;
    if (!GetDiagramValue(Row.Mode, d->KiloPos, v))
        return {};
    if (Row.Mode == trRadius && std::isinf(v))
        return TranslateText("Άπειρo");
    return DiagramsFixed(v, 3);
}

// One width serves the whole column: the widest text over all shown rows, each measured in its own
// font, plus 8 pixels on each side. A station with only empty texts still gets 16.
int32_t TDiagramsViewForm::GetCellWidth(int32_t Station) const
{
    int32_t widest = 0;
    vcPushState(vcsmText);
    for (const auto& row : TableRows)
        if (RowShown(*row)) {
            Text(row->TextSize, row->TextStyle, vcalBottomMiddle);
            widest = std::max(widest, TextWidth(GetCellText(Station, *row)));
        }
    vcPopState();
    return widest + 16;
}

// Chooses the stations that get a table column, going from the road's first station even when that
// lies outside the window, then closes the space between neighbouring columns. A station left out
// keeps its entry, so indices stay those of DiaPlaceList.
void TDiagramsViewForm::LayoutSecMarkers()
{
    const int32_t n = static_cast<int32_t>(RoadHor->DiaPlaceList.size());
    SecMarkerData.assign(n, TSecMarkerData{});
    const double start = RoadSet->Options.StartKilometer;
    int32_t last = -1;
    for (int32_t j = 0; j < n; ++j) {
        TSecMarkerData& m = SecMarkerData[j];
        const double px = std::floor(PixelX(start + RoadHor->DiaPlaceList[j]->KiloPos));
        // Zoomed far in, a station can lie beyond what an int32_t holds, where the cast would be
        // undefined; 1e9 also leaves room for the half widths added below.
        const int32_t x = static_cast<int32_t>(std::clamp(px, -1e9, 1e9));
        const int32_t c = GetCellWidth(j) / 2;
        m.Position = x;
        m.PositionL = x - c;
        m.PositionR = x + c;
        // A column must start at least 4 pixels after the last accepted one. With columns 50 wide
        // at 100, 130 and 160, the first ends at 125, the second would start at 105 and is
        // dropped, and the third starts at 135 and is taken.
        m.Accepted = last < 0 || m.PositionL >= SecMarkerData[last].PositionR + 4;
        if (m.Accepted)
            last = j;
    }
    for (int32_t j = 0; j < n; ++j) {
        if (!SecMarkerData[j].Accepted)
            continue;
        // Two accepted stations next to each other in the list meet halfway: edges at 125 and 145
        // both become 135. Where a station between them was dropped the gap stays open, and
        // DrawTableCells hatches it.
        if (j > 0 && SecMarkerData[j - 1].Accepted) {
            const int32_t m = (SecMarkerData[j - 1].PositionR + SecMarkerData[j].PositionL) / 2;
            SecMarkerData[j - 1].PositionR = SecMarkerData[j].PositionL = m;
        }
        if (j + 1 < n && SecMarkerData[j + 1].Accepted) {
            const int32_t m = (SecMarkerData[j].PositionR + SecMarkerData[j + 1].PositionL) / 2;
            SecMarkerData[j].PositionR = SecMarkerData[j + 1].PositionL = m;
        }
    }
    // Tested on the joined edges, so a column partly inside the table area still counts and is
    // drawn.
    for (TSecMarkerData& m : SecMarkerData)
        m.Visible = m.PositionR >= TableRowsLeft && m.PositionL <= TableRowsRight;
}

void TDiagramsViewForm::DrawSecMarkerLines()
{
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    vcSetColor4f(0.5f, 0.25f, 0, 1);
    const int32_t top = WorldOverlay->Rulers->Options.Size + 4;
    // The station's own position is tested, not its column: a column may reach out from behind the
    // captions while its station, and so its line, is still hidden there.
    for (const TSecMarkerData& m : SecMarkerData)
        if (m.Accepted && m.Position >= TableRowsLeft && m.Position < TableRowsRight)
            VerLine(m.Position, top, TableTop - 4, DashedPattern);
    vcPopState();
}

void TDiagramsViewForm::DrawTableCaptions()
{
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    for (const auto& row : TableRows) {
        if (!RowShown(*row))
            continue;
        const int32_t top = row->Rect.Top, bottom = row->Rect.Bottom;
        vcSetColor4f(0.2f, 0.2f, 0.2f, 1);
        // Fills the caption field first, then draws black lines at its lower and right edges to
        // part it from the next row and from the cells.
        vcRectangleFilledi(0, top, TableCaptionWidth - 1, bottom - 1);
        vcSetColor4f(0, 0, 0, 1);
        HorLine(0, TableCaptionWidth - 2, bottom - 1, Solid);
        VerLine(TableCaptionWidth - 1, top, bottom - 1, Solid);
        Text(row->CaptionTextSize, row->CaptionTextStyle, vcalBottomLeft);
        vcSetColor4f(1, 1, 1, 1);
        // Centres the text by its lower edge: in a row ending at 600 that is 20 high, text of size
        // 10 stands on 600 - (20 - 10) / 2 = 595.
        vcTextOut(8, bottom - (bottom - top - row->CaptionTextSize) / 2, row->Caption);
    }
    vcPopState();
}

// Paints the plain space before the first column and after the last one. B itself is not painted,
// and an empty range or one outside the table area is skipped.
void TDiagramsViewForm::FillTableGap(int32_t A, int32_t B)
{
    if (!(A < B && B >= TableRowsLeft && A <= TableRowsRight))
        return;
    vcSetColor4f(0.1f, 0.1f, 0.1f, 1);
    vcRectangleFilledi(A, TableTop, B - 1, TableBottom);
}

void TDiagramsViewForm::HatchTableGap(int32_t A, int32_t B)
{
    // Joined columns call this with A equal to B, so nothing is drawn between them.
    if (!(A < B && B >= TableRowsLeft && A <= TableRowsRight))
        return;
    // A black ground comes first, so the gap is still marked by it and its two edge lines when no
    // pattern is available.
    vcSetColor4f(0, 0, 0, 1);
    vcRectangleFilledi(A, TableTop, B - 1, TableBottom);
    if (TPolygonPattern* pattern = DockSitePattern(); pattern && pattern->Pattern) {
        vcPushState(vcsmPolygon | vcsmColor);
        vcSetColor4f(0.1f, 0.1f, 0.1f, 1);
        vcSetPolygonPattern(pattern->Pattern.get());
        // Tying the pattern to the gap's left edge makes the hatching travel with the gap when the
        // view moves.
        vcSetPolygonPatternOffset(A, 0);
        vcRectangleFilled(A, TableTop, B - 1, TableBottom);
        vcPopState();
    }
    vcSetColor4f(0, 0, 0, 1);
    VerLine(A, TableTop, TableBottom, Solid);
    VerLine(B - 1, TableTop, TableBottom, Solid);
}

void TDiagramsViewForm::DrawTableCells()
{
    const int32_t h = ContextHeight();
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    // Keeps columns that reach past the left edge from painting over the captions, which are
    // already drawn.
    vcSetScissor(TableRowsLeft, h - TableHeight, TableRowsRight - 1, h - 1);
    const int32_t n = static_cast<int32_t>(SecMarkerData.size());
    // A road without stations gets one hatched field over the full width in place of cells.
    if (n == 0) {
        HatchTableGap(TableRowsLeft, TableRowsRight);
        vcPopState();
        return;
    }
    // Holds the right edge of the last accepted column, where the next gap begins.
    int32_t gapStart = TableRowsLeft;
    bool anyAccepted = false;
    for (int32_t j = 0; j < n; ++j) {
        const TSecMarkerData& m = SecMarkerData[j];
        if (!m.Accepted) {
            // When the last station was dropped, no later column closes the gap, so it is filled
            // here from the last column to the right edge.
            if (j == n - 1)
                FillTableGap(gapStart, TableRowsRight);
            continue;
        }
        if (!anyAccepted)
            FillTableGap(TableRowsLeft, m.PositionL);
        else
            HatchTableGap(gapStart, m.PositionL);
        anyAccepted = true;
        // Visibility only decides whether the cells are drawn. The gaps around an unseen column
        // are still handled and gapStart still moves on, or the next gap would begin too far left.
        if (m.Visible)
            for (const auto& row : TableRows) {
                if (!RowShown(*row))
                    continue;
                const int32_t top = row->Rect.Top, bottom = row->Rect.Bottom;
                // The diagram rows take their curve's colour at half strength, which keeps the
                // white text readable.
                switch (row->Mode) {
                case trSuperelevationL: vcSetColor4f(0.5f, 0, 0, 1); break;
                case trSuperelevationR: vcSetColor4f(0.5f, 0.25f, 0, 1); break;
                case trSuperelevationRail: vcSetColor4f(0, 0.25f, 0.5f, 1); break;
                default: vcSetColor4f(0.1f, 0.1f, 0.1f, 1); break;
                }
                vcRectangleFilledi(m.PositionL, top, m.PositionR - 1, bottom - 1);
                vcSetColor4f(0, 0, 0, 1);
                HorLine(m.PositionL, m.PositionR - 2, bottom - 1, Solid);
                VerLine(m.PositionR - 1, top, bottom - 1, Solid);
                bool has = true;
                if (row->Mode != trName && row->Mode != trPosition)
                    RowDiagram(row->Mode, has);
                Text(row->TextSize, row->TextStyle, vcalBottomMiddle);
                vcSetColor4f(1, 1, 1, 1);
                // A dash tells a diagram that does not exist from a cell whose text is merely
                // empty.
                vcTextOut(m.Position, bottom - (bottom - top - row->TextSize) / 2, has ? GetCellText(j, *row) : "-");
            }
        gapStart = m.PositionR;
        if (j == n - 1)
            FillTableGap(m.PositionR, TableRowsRight);
    }
    vcPopState();
}

// ---- level lines ----------------------------------------------------------------

void TDiagramsViewForm::DrawValueLines()
{
    const int32_t w = ContextWidth(), h = ContextHeight();
    const int32_t R = WorldOverlay->Rulers->Options.Size, S = WorldOverlay->ScrollBars->Options.Size;
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    for (double v : DiagramValues) {
        // The same scaling as in DrawDiagramCurve, so the line passes through the curve's points
        // at that value. With a height of 600, a scale of 2, a ratio of 10, a factor of 1 and the
        // camera at height 0, the value 2.5 lies at 300 - 50 = 250.
        const int32_t y = Round(h / 2.0 - Camera.Scale * (YToXRatio * SuperelevationFactor * v - Camera.Position.Y));
        if (v == 0)
            vcSetColor4f(0.5f, 0.25f, 0, 1);
        else
            vcSetColor4f(0.2f, 0.2f, 0.2f, 1);
        // Room for the ruler and the scroll bar is kept by their sizes alone, whether or not they
        // are shown.
        HorLine(R + 4, w - S - 4, y, DottedPattern);
    }
    vcPopState();
}

void TDiagramsViewForm::DrawValueLabels()
{
    const int32_t h = ContextHeight();
    const int32_t R = WorldOverlay->Rulers->Options.Size;
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    Text(8, {}, vcalMiddleRight);
    // A label whose box would cover one drawn before it is left out (the
    // values close together on a low plot), so that none is written over
    // another; zero comes first and is always drawn.
    std::vector<int32_t> drawn;
    for (double v : DiagramValues) {
        const int32_t y = Round(h / 2.0 - Camera.Scale * (YToXRatio * SuperelevationFactor * v - Camera.Position.Y));
        // The boxes reach 8 pixels up and down, so they clash when closer than 16: after a label
        // at 100, one at 110 is left out and one at 116 is drawn.
        if (std::any_of(drawn.begin(), drawn.end(), [y](int32_t other) { return std::abs(other - y) < 16; }))
            continue;
        drawn.push_back(y);
        vcSetColor4f(0, 0, 0, 1);
        vcRectangleFilledi(R + 32, y - 8, R + 80, y + 8);
        if (v == 0)
            vcSetColor4f(1, 0.5f, 0, 1);
        else
            vcSetColor4f(1, 1, 1, 1);
        vcTextOut(R + 72, y, DiagramsFixed(v, 2));
    }
    vcPopState();
}

// ---- the axis band --------------------------------------------------------------

void TDiagramsViewForm::AddRoadAxisLabel(int32_t X, int32_t Y, int32_t Size, vcTFontStyles Style,
                                         const vcTColor3& Color, const std::string& S)
{
    TTextLabel label;
    label.Position = vcVector2i(X, Y);
    label.TextSize = Size;
    label.TextStyle = Style;
    label.TextColor = Color;
    label.Text = S;
    // Keeps the labels sorted from left to right, as DrawRoadAxisLabels needs. A label at a
    // position already taken goes behind the earlier one, so the one added first is preferred.
    const auto at = std::find_if(RoadAxisLabels.begin(), RoadAxisLabels.end(),
                                 [X](const TTextLabel& l) { return l.Position.X > X; });
    RoadAxisLabels.insert(at, std::move(label));
}

void TDiagramsViewForm::DrawElementMarks(const TKorElement& E, const TKorElement* Prev, const TKorElement* Next)
{
    const double start = RoadSet->Options.StartKilometer;
    const auto& names = RoadHor->Options.cDiaName;
    const auto mark = [&](double t, const std::string& S) {
        const int32_t x = Round(PixelX(start + t));
        // Colour and pixel coordinates come from the state DrawRoadAxis has set, so this method
        // must be called within its push and pop.
        VerLine(x, RoadAxisY - 4, RoadAxisY + 4, Solid);
        AddRoadAxisLabel(x, RoadAxisY - 4, 8, {}, vcTColor3{0, 0.5, 0}, S);
    };
    const double end = E.Kilopos + E.Length;
    switch (E.ElementType) {
    case 11:
    case 21:
    case 41: mark(E.Kilopos, names[1]); break;
    case 31: mark(E.Kilopos, "Egg1"); break;
    case 12:
    case 22:
    case 42: mark(end, names[7]); break;
    case 32: mark(end, "Egg2"); break;
    // Any other element type is marked at an end only if its neighbour there has a length. Only
    // type 10 takes names; the rest add an empty label, which still counts in the spacing and can
    // get axis lines.
    default: {
        const bool main = E.ElementType == 10;
        if (Prev && Prev->Length > 0)
            mark(E.Kilopos, main ? names[3] : std::string());
        if (Next && Next->Length > 0)
            mark(end, main ? names[5] : std::string());
        break;
    }
    }
}

void TDiagramsViewForm::DrawRoadAxis()
{
    const double start = RoadSet->Options.StartKilometer;
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    vcSetColor4f(0, 0.5f, 0, 1);
    RoadAxisLabels.clear();
    const int32_t n = RoadHor->PICount();
    if (n > 0) {
        const double x1 = std::clamp(PixelX(start), -1e9, 1e9);
        const double x2 = std::clamp(PixelX(start + RoadHor->iPI(n - 1)->KKiloPos), -1e9, 1e9);
        HorLine(Round(x1), Round(x2), RoadAxisY, DottedPattern);
    }
    for (int32_t i = 0; i < n; ++i) {
        const TRoadPI& pi = *RoadHor->iPI(i);
        // For vertices of type 21 the station is found from the vertex's coordinates; the others
        // use their stored KKiloPos.
        const double s = pi.KorType == 21 ? RoadHor->KmPosOfPoint(TRealPoint{pi.X, pi.Y}) : pi.KKiloPos;
        const int32_t x = Round(std::clamp(PixelX(start + s), -1e9, 1e9));
        // Three pixels wide, which sets the vertices apart from the single-pixel element marks.
        for (int32_t dx = -1; dx <= 1; ++dx)
            VerLine(x + dx, RoadAxisY - 4, RoadAxisY + 4, Solid);
        vcTFontStyles bold;
        bold.Include(vcfsBold);
        // Added before the labels of the vertex's own elements, so it wins over one of them that
        // falls on the same pixel.
        AddRoadAxisLabel(x, RoadAxisY - 4, 10, bold, vcTColor3{0, 0.5, 0}, pi.TopLabel);
        // The first and last vertices get their mark and label but no element marks.
        if (i == 0 || i == n - 1)
            continue;
        const int32_t m = pi.ElementCount();
        for (int32_t k = 0; k < m; ++k)
            DrawElementMarks(*pi.Element(k), k > 0 ? pi.Element(k - 1) : nullptr,
                             k + 1 < m ? pi.Element(k + 1) : nullptr);
    }
    vcPopState();
    // Which labels fit can be settled only once all are collected and sorted, and the axis lines
    // in turn need that choice, hence this order.
    DrawRoadAxisLabels();
    if (Settings.RoadAxisLines)
        DrawRoadAxisLines();
}

void TDiagramsViewForm::DrawRoadAxisLabels()
{
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    int32_t lastRight = 0;
    // A flag is needed because positions left of the window are negative: compared with the
    // initial 0, the first label would be refused.
    bool first = true;
    for (TTextLabel& l : RoadAxisLabels) {
        Text(l.TextSize, l.TextStyle, vcalBottomMiddle);
        const int32_t tw = TextWidth(l.Text);
        const int32_t left = l.Position.X - tw / 2;
        // At least 8 pixels must stay free between labels: after one ending at 120, the next is
        // taken only if it starts at 128 or later. A refused label does not move lastRight, so it
        // blocks nothing after it.
        l.Accepted = first || left >= lastRight + 8;
        first = false;
        if (!l.Accepted)
            continue;
        vcSetColor4f(0, 0, 0, 1);
        vcRectangleFilledi(left, l.Position.Y - l.TextSize - 8, l.Position.X + tw / 2, l.Position.Y);
        vcSetColor3(l.TextColor);
        vcTextOut(l.Position.X, l.Position.Y - 4, l.Text);
        lastRight = l.Position.X + tw / 2;
    }
    vcPopState();
}

void TDiagramsViewForm::DrawRoadAxisLines()
{
    const TPlotRect r = GetPlotRect();
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    vcSetColor4f(0, 0.25f, 0, 1);
    for (const TTextLabel& l : RoadAxisLabels)
        if (l.Accepted) {
            // The two pieces leave the axis band free: with the axis at 451 and a band size of 32,
            // the upper one stops at 427 and the lower one starts at 475.
            VerLine(l.Position.X, r.Top + 4, RoadAxisY - RoadAxisSize / 2 - 8, DottedPattern);
            VerLine(l.Position.X, RoadAxisY + RoadAxisSize / 2 + 8, r.Bottom - 4, DottedPattern);
        }
    vcPopState();
}

// Takes from the context's pixels whatever the rulers, scroll bars and table occupy. It reads the
// display flags and asks the overlay, so LayoutTable and PrepareOverlay must have run for the
// current view.
TDiagramsViewForm::TPlotRect TDiagramsViewForm::GetPlotRect()
{
    TPlotRect r{0, 0, ContextWidth() - 1, ContextHeight() - 1};
    const int32_t ruler = WorldOverlay->Rulers->Options.Size, bar = WorldOverlay->ScrollBars->Options.Size;
    if (Settings.Rulers.Visible && Settings.Rulers.Slope)
        r.Left += ruler;
    if (DisplayChainage)
        r.Top += ruler;
    if (Settings.ScrollBars && RightScrollBarDrawn())
        r.Right -= bar;
    if (DisplayTable)
        r.Bottom -= TableHeight;
    if (Settings.ScrollBars && BottomScrollBarDrawn())
        r.Bottom -= bar;
    return r;
}

// ---- the diagrams ---------------------------------------------------------------

void TDiagramsViewForm::DrawDiagrams()
{
    const auto draw = [this](int32_t Code, const std::vector<TRealPoint>& Points) {
        DrawDiagramCurve(Code, Points);
        if (Code != DiagramCodeRadius && Settings.Curves.SuperelevationText)
            DrawDiagramTexts(Code, Points);
    };
    // The left diagram goes before the right one: where they coincide, the right curve is drawn
    // thinner on top, and the other order would hide it.
    if (HasDiagramL && Settings.Curves.SuperelevationL && !RoadIsARailway)
        draw(DiagramCodeSuperelevationL, DiagramL);
    if (HasDiagramR && Settings.Curves.SuperelevationR && !RoadIsARailway)
        draw(DiagramCodeSuperelevationR, DiagramR);
    if (HasDiagramSuperelevation && Settings.Curves.SuperelevationRail && RoadIsARailway)
        draw(DiagramCodeCant, DiagramSuperelevation);
    if (HasDiagramRadius && Settings.Curves.Radius)
        draw(DiagramCodeRadius, DiagramRadius);
}

void TDiagramsViewForm::DrawDiagramCurve(int32_t Code, const std::vector<TRealPoint>& Points)
{
    const double start = RoadSet->Options.StartKilometer;
    // Line widths and point sizes grow with the zoom within limits: a scale of 0.1 gives 0.5, a
    // scale of 1 gives 1.25, and from 1.75 on it stays 2.
    const double a = std::clamp(Camera.Scale + 0.25, 0.5, 2.0);
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    switch (Code) {
    case DiagramCodeSuperelevationL: vcSetColor4f(1, 0, 0, 1); break;
    case DiagramCodeSuperelevationR: vcSetColor4f(1, 0.5f, 0, 1); break;
    case DiagramCodeCant: vcSetColor4f(0, 0.5f, 1, 1); break;
    default: vcSetColor4f(1, 1, 1, 1); break;
    }
    const bool radius = Code == DiagramCodeRadius;
    const bool right = Code == DiagramCodeSuperelevationR;
    const auto at = [&](const TRealPoint& p, double& x, double& y) {
        x = PixelX(start + p.xi);
        // The radius curve hangs on the axis band in pixels, so zooming stretches it only along
        // the road. With the plot value held to 2, it stays within twice YToXRatio of the axis.
        y = radius ? RoadAxisY - YToXRatio * DiagramPlotValue(Code, p.yi)
                   : PixelY(YToXRatio * SuperelevationFactor * p.yi);
    };
    const auto overlapping = [&](size_t i) { return right && i < DiagramPointDataR.size() && DiagramPointDataR[i].Overlapping; };
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (radius) {
        vcBegin(vcpmLineStrip);
        for (const TRealPoint& p : Points) {
            at(p, x1, y1);
            vcVertex2(x1, y1);
        }
        vcEnd();
    } else {
        // Starting at 1 keeps i - 1 in range, and a diagram with no point or a single one draws no
        // segment.
        for (size_t i = 1; i < Points.size(); ++i) {
            at(Points[i - 1], x1, y1);
            at(Points[i], x2, y2);
            // Both ends must coincide with the left diagram for the segment to be thinned; with a
            // at 1.25, it is then 1.25 wide over the left curve's 2.5.
            const double width = overlapping(i - 1) && overlapping(i) ? a : 2 * a;
            DrawThickSegment(width, csButt, x1, y1, x2, y2, true);
        }
    }
    for (size_t i = 0; i < Points.size(); ++i) {
        at(Points[i], x1, y1);
        const double r = radius ? 2 : overlapping(i) ? 3 * a : 4 * a;
        vcCircleFilled(x1, y1, r);
        vcCircleOutline(x1, y1, r);
    }
    vcPopState();
}

void TDiagramsViewForm::DrawDiagramTexts(int32_t Code, const std::vector<TRealPoint>& Points)
{
    const double start = RoadSet->Options.StartKilometer;
    vcTFontManager* fonts = vcGetApplication().FontManager.get();
    // The finer tolerance holds for these turned texts only. The manager keeps its own state,
    // apart from the engine's, so it is pushed and popped separately, and both are skipped without
    // a manager.
    if (fonts) {
        fonts->PushState();
        fonts->SetTolerance(0.05);
    }
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    const float g = Code == DiagramCodeSuperelevationL ? 0 : 0.5f;
    vcSetTextAlignment(vcalCenter);
    vcSetTextFontStyles({});
    vcSetTextFontSize(14);
    const double width = Code == DiagramCodeSuperelevationL   ? RoadHor->Options.PlatosCircLeft / 100
                         : Code == DiagramCodeSuperelevationR ? RoadHor->Options.PlatosCircRight / 100
                                                              : 1.0;
    for (size_t i = 1; i < Points.size(); ++i) {
        const double xa = Points[i - 1].xi, ea = Points[i - 1].yi, xb = Points[i].xi, eb = Points[i].yi;
        const double ds = xb - xa, de = eb - ea;
        // The change in percent over the width gives the edge's rise. From -2.5 to 2.5 over 50 m
        // with a width of 3.5, that is 5 * 0.035 = 0.175, a gradient of 0.0035, and the text reads
        // 0.35.
        const double rise = std::abs(de) * width;
        const double grad = ds != 0 ? rise / ds : 1;
        // A segment without a change in value shows its length instead of a gradient.
        const std::string S = std::abs(de) <= 0.001 ? DiagramsFixed(ds, 2)
                                                     : DiagramsFixed(SuperelevationFactor * 100 * grad, 2);
        const double ax = PixelX(start + (xa + xb) / 2);
        const double ay = PixelY(YToXRatio * (ea + eb) / 2 * SuperelevationFactor);
        // The segment's length on the screen, in pixels, compared below with the width of its
        // text.
        const double length = Camera.Scale * std::hypot(ds, YToXRatio * de);
        if (!(std::isfinite(ax) && std::isfinite(ay)))
            continue;
        vcSetTextHeight(14);
        // Follows the plotted slope, factor included, so the text runs along its segment. A
        // vertical step has no finite slope; the arc tangent of infinity turns the text by a
        // quarter.
        const double slope = ds != 0 ? YToXRatio * de / ds * SuperelevationFactor : (de > 0 ? HUGE_VAL : -HUGE_VAL);
        vcSetTextOrientation(-std::atan(slope));
        // Needs the text height of 14 set above, since the width is measured in the current state.
        // Segments too short for their text and 8 spare pixels get none.
        if (length < TextWidth(S) + 8)
            continue;
        vcMoveTo(ax, ay);
        // The box is measured at height 14 while the text is written at 8, which leaves a margin
        // around it, turned like the text.
        const vcTQuad q = vcTextQuadAtCursor(S);
        vcSetColor4f(0, 0, 0, 1);
        vcQuadFilled2v(q.P1, q.P2, q.P3, q.P4);
        vcSetColor4f(1, g, 0, 1);
        vcQuadOutline2v(q.P1, q.P2, q.P3, q.P4);
        vcTextOutHeight(ax, ay, 8, S);
    }
    vcPopState();
    if (fonts)
        fonts->PopState();
}

// ---- the overlay ----------------------------------------------------------------

void TDiagramsViewForm::PrepareOverlay()
{
    TWorldOverlay2d& o = *WorldOverlay;
    const int32_t w = ContextWidth(), h = ContextHeight();
    // Everything goes back to the defaults in each call, so any setting that differs has to be
    // made again below this line.
    o.Options.SetDefaults(DPIScale);
    o.Options.Corners = 0;
    o.Grid->Options.Visible = Settings.Grid;
    // A theme outside 0 to 4 is not passed on, and the default ruler style stays.
    if (Settings.Rulers.Theme >= 0 && Settings.Rulers.Theme <= 4)
        o.Rulers->Options.SetPreset(Settings.Rulers.Theme, DPIScale);
    o.Rulers->Options.Visible = Settings.Rulers.Visible;
    // The plot starts at the road's start: its label at the left end whole.
    o.Rulers->Options.KeepEndLabelsWhole = true;
    // The placement is a set of edge bits. The top edge depends on DisplayChainage rather than on
    // the setting, so a window too low for it loses that ruler too.
    o.Rulers->Options.Placement = static_cast<TOverlayEdgeSet>((DisplayChainage ? 1 << oeTop : 0) |
                                                               (Settings.Rulers.Slope ? 1 << oeLeft : 0));
    o.ScrollBars->Options.Visible = Settings.ScrollBars;
    o.ScrollBars->Options.ButtonVerStep = -32;
    o.ScrollBars->Options.GrooveVerStep = -64;
    o.Dimensions->Options.Visible = false;
    o.Surface = Context ? Context->Surface.get() : nullptr;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (GetDiagramsLimits(minX, maxX, minY, maxY))
        o.ProjectRect = {minX, maxY, maxX, minY};
    else
        o.ProjectRect = {1, 0, 0, 0};
    o.OverlayRect = {0, 0, w - 1, h - 1 - (DisplayTable ? TableHeight : 0)};
    o.ViewPosition = Camera.Position;
    // The overlay takes world units per pixel, the inverse of the camera's scale.
    o.ViewScale = vcTVector2{{{1 / Camera.Scale, 1 / Camera.Scale}}};
    // The window the overlay's Draw will see, for the scroll bars' question.
    const double hw = w * 0.5 / Camera.Scale, hh = h * 0.5 / Camera.Scale;
    // The rectangle runs left, top, right, bottom, with the top the larger height. A width of 800
    // at scale 2 with the camera at 100 covers -100 to 300.
    o.ViewRect = {Camera.Position.X - hw, Camera.Position.Y + hh, Camera.Position.X + hw, Camera.Position.Y - hh};
}

// The answer rests on what PrepareOverlay last stored in the overlay, so that call must come first
// whenever the camera or the layout has changed.
bool TDiagramsViewForm::BottomScrollBarDrawn() { return WorldOverlay->ScrollBars->WillScrollBarBeDrawn(oeBottom); }
bool TDiagramsViewForm::RightScrollBarDrawn() { return WorldOverlay->ScrollBars->WillScrollBarBeDrawn(oeRight); }

void TDiagramsViewForm::DrawOverlay()
{
    // Also needed for its own sake: a road set without an axis comes here without an earlier call.
    PrepareOverlay();
    WorldOverlay->Draw();
}

std::string TDiagramsViewForm::GetUnitString(int32_t Tag, double Value, int32_t Digits) const
{
    // Tag 0 asks for a length along the road; any other tag is a height in the diagrams.
    if (Tag == 0)
        return LengthUnitText(Value, Digits);
    const double p = std::pow(10.0, std::clamp(Digits, 0, 12));
    // Undoes the vertical stretch and rounds: 25.04 at a ratio of 10 and one digit becomes 2.5.
    // Plotted heights already hold the railway factor of 10, so the result suits the per mille
    // sign as it is.
    double v = std::nearbyint(Value / YToXRatio * p) / p;
    if (v == 0)
        v = 0;  // no "-0"
    char buffer[64];
    // Writes the shortest form of the number, so 2.0 comes out as "2" without trailing zeros.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr) + SuperelevationSymbol;
}

// ---- the status row -------------------------------------------------------------

void TDiagramsViewForm::DrawStatusRow()
{
    if (!StatusRowSurface || !StatusRowViewport || !Context)
        return;
    FStatusRowShown = true;
    const int32_t h = ContextHeight();
    const vcTVector2 world = ScreenToWorld(PointerPos.x(), PointerPos.y());
    // The height is read back from the plot's vertical scale, not looked up in a diagram, so it is
    // the value under the pointer rather than that of a curve.
    const double S = world.X, V = world.Y / YToXRatio;
    // A pushed viewport keeps none of its settings: the status row's own
    // are pushed once it is current, and popped before it.
    vcPushState(vcsmViewport);
    vcSetViewport(StatusRowViewport);
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    vcSetClearColor4f(0, 0, 0, 1);
    vcClear();
    // Both helpers below move x along, so the order of the calls is the order of the fields, and
    // the final x gives the width to copy.
    double x = 8;
    const int32_t y = StatusRowHeight - Round(DPIScale * 4);
    const auto label = [&](const std::string& S) {
        Text(8, {}, vcalBottomLeft);
        vcSetColor4f(1, 0.5f, 0, 1);
        vcTextOut(x, y, S);
        x += TextWidth(S) + 8;
    };
    const auto value = [&](const std::string& S, int32_t Width) {
        Text(10, {}, vcalBottomRight);
        vcSetColor4f(1, 1, 1, 1);
        vcTextOut(x + Width, y, S);
        // Advances by the fixed field width, not by the text, so the later fields keep their
        // places while the numbers change.
        x += Width + 8;
    };
    label(TranslateText("Χιλιομέτρηση"));
    value(Field(DiagramsFixed(S, 1), 12) + "m", Round(DPIScale * 72));
    // The value reads off the diagrams' scale: where no diagram runs it
    // would be a number of nothing, and the field stays empty.
    const bool covered = DiagramCoversStation(S);
    if (RoadIsARailway) {
        label(TranslateText("Υπερύψωση"));
        value(covered ? Field(DiagramsFixed(V, 2), 12) : std::string(), Round(DPIScale * 48));
    } else {
        label(TranslateText("Επίκλιση"));
        value(covered ? Field(DiagramsFixed(V, 2), 12) + "%" : std::string(), Round(DPIScale * 48));
    }
    // Records whether this painting showed a value or left the field empty.
    LastStatusValueShown = covered;
    vcPopState();
    vcPopState();
    // The row is painted on its own surface and then copied to the lower left of the plot: right
    // of the slope ruler, above the table and the bottom scroll bar.
    const int32_t L = Settings.Rulers.Visible && Settings.Rulers.Slope ? WorldOverlay->Rulers->Options.Size : 0;
    int32_t B = h - 1;
    if (DisplayTable)
        B -= TableHeight;
    if (Settings.ScrollBars && BottomScrollBarDrawn())
        B -= WorldOverlay->ScrollBars->Options.Size;
    // The used part, cut to what both surfaces hold.
    vcTSurface& target = *Context->Surface;
    int32_t width = std::min(static_cast<int32_t>(x) + 8, StatusRowMaxWidth);
    int32_t srcY = 0, dstY = B - StatusRowHeight, height = StatusRowHeight;
    // On a low window the row would start above the surface. With a row height of 30 and B at 20,
    // the first 10 rows are skipped and the remaining 20 are copied to the top.
    if (dstY < 0) {
        srcY = -dstY;
        height += dstY;
        dstY = 0;
    }
    // The left offset may leave no width at all; the test below then drops the copy.
    width = std::min(width, target.Width - L);
    height = std::min(height, target.Height - dstY);
    if (width > 0 && height > 0)
        StatusRowSurface->CopyTo(target, 0, srcY, width, height, L, dstY);
}

// Renews the status row without drawing the diagrams again. The new copy lands on the place of the
// old one, as it uses the table and scroll bar layout left by the last whole frame.
void TDiagramsViewForm::PaintStatusRow()
{
    // A whole frame already due draws the status row itself.
    if (!Context || !Project || FFrameDue || !FStatusRowShown)
        return;
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcPushState(vcsmAll);
    // The font and height units are set again because those of RenderFrame ended with its pushed
    // state.
    vcSetTextFont(ScreenFontName);
    vcSetTextHeightUnits(2);
    DrawStatusRow();
    vcPopState();
    vcPopState();
    ++StatusRowPaints;
    // The surface has changed but the widget does not know it; this asks for a repaint.
    PolyraControl->update();
}

}  // namespace vialtro
