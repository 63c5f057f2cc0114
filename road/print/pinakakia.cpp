// The data tables of a road's vertices: their measures and their print,
// drawn on the page or as one DXF block each.
#include "road/road.h"

#include "engine/state_stack.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "geometry/kloth_element.h"
#include "graphics/measure_text.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/plane_geometry.h"
#include "road/print/print_helpers.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

namespace {

// Stands for a family without transition rows. PreCalcPinakakia compares a freshly made metrics
// record with this value, so the record's own initial SplitOffset has to be the same number for a
// split to be recorded at all.
constexpr double NoSplit = -999;

// Clamped because the result indexes both PrintOptions.Symbols and PinakakiMetrics, which are used
// with families 0 to 2; a type number of 5 lands on 2, a negative one on 0.
int FamilyOf(const TRoadPI& pi) { return std::clamp(pi.KorTypeTosgType(), 0, 2); }

bool Differ(double a, double b) { return std::fabs(a - b) > 1e-4; }

}  // namespace

// Fills the metrics of one family in world units at the print scale. The early return leaves
// PinakakiMetricsReady unset, so a call made with neither viewport nor driver is retried by the
// next PreparePinakakiMetrics.
void TRoad::PreCalcPinakakia(int aType)
{
    // Measured in the engine's text state; while a page prints without an
    // engine viewport (the preview and file drivers), by the driver.
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (aType < 0 || aType > 2 || (!polyra::vcGetViewport() && !out))
        return;
    const bool byEngine = polyra::vcGetViewport() != nullptr;
    const TLettersPrintOption& font = PrintOptions.LetterOptions[3];
    const TSymbolGroup& g = PrintOptions.Symbols[static_cast<size_t>(aType)];
    const TGrx* grx = GetGrx();
    const double dpi = grx && grx->DPIScale > 0 ? grx->DPIScale : 1;
    const double scale = roadprint::PrintScale(*this);
    const double m = roadprint::PaperMillimetre(*this);
    const polyra::vcTFontStyles styles = roadprint::StylesOf(font);
    auto width = [&](const std::string& text) {
        if (!byEngine)
            return out->PrnStringSize(text, font.FontName, styles, font.Size, 0).X;
        double w = 0, h = 0;
        MeasureText(text, font.FontName, styles, font.Size, scale, w, h);
        return w / dpi;
    };
    // The row height comes from the font size alone. Size is centimetres of paper: 0.2 at scale
    // 1000 gives 2 world units, and the added millimetre makes a row of 3.
    auto height = [&](const std::string&) { return font.Size * scale / 100; };
    TPinakakiMetrics r;
    r.RowHeight = height("W") + m;
    // The running height starts at one row, which the title takes. With five labels, all shown,
    // and two of them in lblIn, the split is met at i = 3 with c at four rows, and the table ends
    // six rows high.
    double c = r.RowHeight;
    const int n = static_cast<int>(g.lblSymm.size());
    const int k = static_cast<int>(g.lblIn.size());
    double labelWidth = -1;
    for (int i = 0; i < n; ++i) {
        const bool shown = i < static_cast<int>(g.lblCheck.size()) && g.lblCheck[static_cast<size_t>(i)];
        if (r.SplitOffset == NoSplit && i > n - k - 1 && shown)
            r.SplitOffset = c;
        if (shown)
            c += r.RowHeight;
        // Hidden rows are measured too, so switching a row off shortens the table but does not
        // narrow it.
        labelWidth = std::max(labelWidth, width(g.lblSymm[static_cast<size_t>(i)]));
    }
    r.LabelWidth = labelWidth;
    // The value column is sized by a fixed run of digits and not by real values, so one width can
    // serve all vertices of the family.
    r.ValueWidth = width(" = 88888888888") + 2 * m;
    r.Width = r.LabelWidth + r.ValueWidth;
    r.Height = c;
    PinakakiMetrics[static_cast<size_t>(aType)] = r;
    PinakakiMetricsReady = true;
    // The tables' limits were made with the old sizes.
    for (int i = 0; i < PICount(); ++i)
        iPI(i)->Pinakaki.SetLimitsInvalidated(true);
}

void TRoad::PreparePinakakiMetrics()
{
    if (!PinakakiMetricsReady)
        for (int family = 0; family < 3; ++family)
            PreCalcPinakakia(family);
}

bool TRoad::PinakakiIsFirstOrLast(int iKor) const { return iKor == 0 || iKor == PICount() - 1; }

// Tells whether the transition rows need separate columns for the two sides. End vertices never
// do, families 1 and 2 do at once, and family 0 only when elements 0 and 2 differ by more than the
// tolerance: lengths 40 and 50 give two columns, 40 and 40.00005 do not.
bool TRoad::PinakakiIsDouble(int iKor) const
{
    const TRoadPI* pi = iPI(iKor);
    if (!pi || PinakakiIsFirstOrLast(iKor))
        return false;
    if (FamilyOf(*pi) != 0)
        return true;
    const TKorElement* in = pi->Element(0);
    const TKorElement* out = pi->Element(2);
    if (!in || !out || pi->ElementCount() < 3)
        return false;
    const auto* a = dynamic_cast<const TTransitionFields*>(in);
    const auto* b = dynamic_cast<const TTransitionFields*>(out);
    if (Differ(in->Length, out->Length))
        return true;
    return a && b && (Differ(a->A, b->A) || Differ(a->e, b->e));
}

// Takes the widest of the three families, so tables of different families line up in size on the
// plan. Family widths of 30, 34 and 28 give 34 for a single table and 68 for a double one.
double TRoad::PinakakiWidth(int iKor) const
{
    const TRoadPI* pi = iPI(iKor);
    if (!pi)
        return 0;
    double w = 0;
    for (const TPinakakiMetrics& m : PinakakiMetrics)
        w = std::max(w, m.Width);
    return PinakakiIsDouble(iKor) ? 2 * w : w;
}

double TRoad::PinakakiHeight(int iKor) const
{
    const TRoadPI* pi = iPI(iKor);
    if (!pi)
        return 0;
    const TPinakakiMetrics& r = PinakakiMetrics[static_cast<size_t>(FamilyOf(*pi))];
    // An end table has the title and room for two rows, matching the row range PrintPinakakia
    // picks for it, whatever its family's full height is.
    return PinakakiIsFirstOrLast(iKor) ? 3 * r.RowHeight : r.Height;
}

// Names the shape of a table, not its vertex: equal shapes on one road share the name, and
// PrintPinakakia adds the vertex index to tell them apart. D0 marks two columns and D1 one, so
// road 2, family 1, two columns, inner vertex reads PIT_R2T1D0F0.
std::string TRoad::PinakakiBlockName(int Family, bool IsDouble, bool FirstOrLast) const
{
    return "PIT_R" + std::to_string(Index()) + "T" + std::to_string(Family) + (IsDouble ? "D0" : "D1") +
           (FirstOrLast ? "F1" : "F0");
}

// Points the DXF driver's current entity list at a new block, so the ordinary drawing calls that
// follow land there. Pair it with EndPinakakiBlock, or later drawing would go on filling the
// block.
void TRoad::BeginPinakakiBlock(const std::string& Name)
{
    auto* dxf = dynamic_cast<TDxfOutput*>(roadprint::OutputOf(*this));
    if (!dxf || !dxf->DXF)
        return;
    dxf->CurEntitities = &dxf->DXF->AddBlock(Name).Entities;
}

void TRoad::EndPinakakiBlock()
{
    auto* dxf = dynamic_cast<TDxfOutput*>(roadprint::OutputOf(*this));
    if (dxf && dxf->DXF)
        dxf->CurEntitities = dxf->DXF->Entities;
}

// Draws each table centred on its Pinakaki position. Mode 3 on a DXF driver wraps each one in its
// own block; in other modes dxf stays null and the same drawing code writes straight to the page.
void TRoad::PrintPinakakia(int Mode)
{
    TGenericOutput* out = roadprint::OutputOf(*this);
    if (!out)
        return;
    PreparePinakakiMetrics();
    auto* dxf = Mode == 3 ? dynamic_cast<TDxfOutput*>(out) : nullptr;
    const TLinesPrintOption& frame = PrintOptions.LineOptions[15];
    const TLettersPrintOption& font = PrintOptions.LetterOptions[3];
    const double m = roadprint::PaperMillimetre(*this);
    const bool fill = out->Driver == 1 || out->Driver == 2 || out->Driver == 4;
    for (int i = 0; i < PICount(); ++i) {
        const TRoadPI& pi = *iPI(i);
        const int family = FamilyOf(pi);
        const bool twoColumns = PinakakiIsDouble(i);
        const bool ends = PinakakiIsFirstOrLast(i);
        const TPinakakiMetrics& r = PinakakiMetrics[static_cast<size_t>(family)];
        const TSymbolGroup& g = PrintOptions.Symbols[static_cast<size_t>(family)];
        roadprint::UseLineItem(*this, *out, frame);
        double cx = pi.Pinakaki.X, cy = pi.Pinakaki.Y, angle = -pi.Pinakaki.Angle;
        // A DXF of pages holds a page's tables only, their blocks drawn
        // unclipped in their own coordinates.
        if (dxf && !dxf->OnPage(pi.Pinakaki.X, pi.Pinakaki.Y))
            continue;
        // The paging state is kept here and put back at the end of the turn. The page test above
        // leaves the turn before anything is changed, so it has nothing to restore.
        const bool paging = dxf && dxf->DoPaging;
        if (dxf) {
            dxf->DoPaging = false;
            const std::string name = "*U" + PinakakiBlockName(family, twoColumns, ends) + "K" + std::to_string(i);
            TDXF_Entities* model = dxf->DXF ? dxf->DXF->Entities : nullptr;
            BeginPinakakiBlock(name);
            if (model) {
                // The insert goes to the main entity list through model, although the driver's
                // current list is already the block's.
                TDXF_Entity_Insert* ins = model->AddInsert(name, pi.Pinakaki.X, pi.Pinakaki.Y, 0);
                // The block turns as the table does on paper.
                ins->Angle = -pi.Pinakaki.Angle;
                ins->Attributes = 0;
            }
            // The insert carries the position and the turn, so the block's contents are drawn
            // unturned about the origin. Keeping the world values here would apply both twice.
            cx = cy = angle = 0;
        }
        const double s = std::sin(angle * M_PI / 180), c = std::cos(angle * M_PI / 180);
        // Turns a point by angle about the table's centre. At 90 degrees a point 10 to the right
        // of the centre comes out 10 above it. Everything below is laid out upright and passes
        // through px and py.
        auto px = [&](double x, double y) { return cx + (x - cx) * c - (y - cy) * s; };
        auto py = [&](double x, double y) { return cy + (x - cx) * s + (y - cy) * c; };
        auto line = [&](double x1, double y1, double x2, double y2) {
            out->PrnLine(px(x1, y1), py(x1, y1), px(x2, y2), py(x2, y2));
        };
        const double w = PinakakiWidth(i), h = PinakakiHeight(i);
        const double left = cx - w / 2, top = cy + h / 2, right = left + w, bottom = top - h;
        // The ground is laid before frame and texts, which would otherwise be covered by it.
        if (fill) {
            out->PrnSetBrush(0xFFFFFE, nullptr);
            out->PrnQuad(px(left, top), py(left, top), px(right, top), py(right, top), px(right, bottom),
                         py(right, bottom), px(left, bottom), py(left, bottom), true);
        }
        out->PrnPolylineBegin(true);
        for (auto [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}})
            out->PrnPolyPoint(px(x, y), py(x, y));
        out->PrnPolylineEnd(0);
        line(left, top - r.RowHeight, right, top - r.RowHeight);
        if (!ends && r.SplitOffset != NoSplit) {
            line(left, top - r.SplitOffset, right, top - r.SplitOffset);
            if (twoColumns)
                line(cx, top - r.SplitOffset, cx, bottom);
        }
        roadprint::UseTextItem(*this, *out, font);
        auto text = [&](const std::string& t, polyra::vcTRectAlignment a, double x, double y) {
            roadprint::PrintText(*out, font, t, a, angle, px(x, y), py(x, y));
        };
        double y = top - r.RowHeight + m / 2;
        text(pi.TopLabel, polyra::vcalBottomLeft, left + m, y);
        y -= r.RowHeight;
        const int n = static_cast<int>(g.lblSymm.size());
        const int k = static_cast<int>(g.lblIn.size());
        // End tables print rows 1 and 2 only, leaving out row 0. With a single label the range is
        // empty and only the title remains.
        const int first = ends ? 1 : 0, last = ends ? std::min(2, n - 1) : n - 1;
        const int split = n - k;
        for (int j = first; j <= last; ++j) {
            // A hidden row does not move y, so the rows below close up, just as PreCalcPinakakia
            // counted the height.
            if (j >= static_cast<int>(g.lblCheck.size()) || !g.lblCheck[static_cast<size_t>(j)])
                continue;
            // True for the last k rows of a two-column table. With n = 5 and k = 2 these are rows
            // 3 and 4: they take lblIn 0 and 1, and their second values have indices 5 and 6,
            // following the single-column rows.
            const bool transitionRow = twoColumns && j >= split && j - split < k;
            std::string label = g.lblSymm[static_cast<size_t>(j)];
            if (transitionRow && pi.KorType != KorAuxiliary)
                label = g.lblIn[static_cast<size_t>(j - split)];
            text(label, polyra::vcalBottomLeft, left + m, y);
            text("=", polyra::vcalBottomLeft, left + r.LabelWidth + r.RowHeight, y);
            // In a split row the first value ends at the middle line, leaving the right half to
            // the second side.
            const double x1 = transitionRow ? cx : right;
            text(PIValueText(i, j), polyra::vcalBottomRight, x1 - m, y);
            if (transitionRow) {
                const bool symmetric =
                    pi.KorType == KorEgg || pi.KorType == KorTwoClassic || pi.KorType == KorTwoArcs;
                const size_t o = static_cast<size_t>(j - split);
                const std::string second =
                    symmetric ? g.lblSymm[static_cast<size_t>(j)] : (o < g.lblOut.size() ? g.lblOut[o] : std::string());
                text(second, polyra::vcalBottomLeft, cx + m, y);
                text("=", polyra::vcalBottomLeft, cx + r.LabelWidth + r.RowHeight, y);
                text(PIValueText(i, j + k), polyra::vcalBottomRight, right - m, y);
            }
            y -= r.RowHeight;
        }
        if (dxf) {
            EndPinakakiBlock();
            dxf->DoPaging = paging;
        }
    }
}

// With -1 the table is placed afresh and its angle cleared before the pages are searched. With a
// page index the position stays, and the angle changes only if that page holds the table.
void TRoadPI::ResetPinakaki(int aPlaisio)
{
    TRoad* road = Road();
    const int i = Index();
    if (!road || i < 0)
        return;
    road->PreparePinakakiMetrics();
    const double h = road->PinakakiMetrics[static_cast<size_t>(FamilyOf(*this))].RowHeight;
    if (aPlaisio == -1) {
        double px = X, py = Y;
        if (road->Calculated) {
            int koryfi = 0, element = -1;
            if (i == 0) {
                // End tables lie on the axis prolonged by five rows: with a row of 3, that is 15
                // units before the start or past the end.
                road->ExtItemsofAxis(-5 * h, px, py, koryfi, element, 0);
            } else if (i == road->PICount() - 1) {
                road->ExtItemsofAxis(KKiloPos + 5 * h, px, py, koryfi, element, 0);
            } else {
                const double az = road->ItemsofAxis(KKiloPos);
                if (az != Undefined) {
                    // An inner table stands ten rows off the vertex, square to the axis, its side
                    // chosen by the turn. Without an azimuth it stays on the vertex.
                    const double side = LeftTurnKor() ? -10 * h : 10 * h;
                    px = X + side * std::cos(DegToRad(az + 90));
                    py = Y + side * std::sin(DegToRad(az + 90));
                }
            }
        }
        Pinakaki.X = px;
        Pinakaki.Y = py;
        Pinakaki.Angle = 0;
    }
    if (RoadHooks().PrintPageFrames) {
        const TProject* project = road->Project();
        const double sx = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
        const double sy = project && project->Prefs ? project->Prefs->PrintScaleY() : 1000;
        const auto pages = RoadHooks().PrintPageFrames(*road);
        for (size_t n = 0; n < pages.size(); ++n) {
            if (aPlaisio != -1 && static_cast<int>(n) != aPlaisio)
                continue;
            const auto& pg = pages[n];
            double rx = 0, ry = 0;
            // The centre is turned about the page's centre so that a turned page can be tested as
            // an upright rectangle. A visible width of 40 at scale 1000 reaches 200 units each
            // way; a point on the edge is outside, and where pages overlap the last one gives the
            // angle.
            RotatePoint(pg.Xc, pg.Yc, Pinakaki.X, Pinakaki.Y, pg.Angle, rx, ry);
            const double a = pg.VisibleWidth * sx / 200, c = pg.VisibleHeight * sy / 200;
            if (pg.Xc - a < rx && rx < pg.Xc + a && pg.Yc - c < ry && ry < pg.Yc + c)
                Pinakaki.Angle = pg.Angle;
        }
    }
    road->SetLimitsInvalidated(true);
}

}  // namespace vialtro
