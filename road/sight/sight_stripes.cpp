/*
 * Writes the texts of two sets of band rows that reach their road through the set's owner, and
 * write nothing when the owner is not a road. The speed rows walk the V85 line of the road's
 * safety table while drawing and decide there which texts fit. The sight-distance rows read curves
 * held by the road and decide nothing while drawing: ChooseColumns must have filled the set's
 * Columns first, and each row then writes at those stations. Both sets build their rows in
 * SetState.
 */
#include "road/sight/sight_stripes.h"

#include "core/translate.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "geometry/kor_element.h"
#include "geometry/line.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/sight/safety_table.h"
#include "road/sight/sight_curve.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vialtro::sight {

using namespace polyra;

namespace {

// Values closer together on screen than this are not written.
constexpr double MinSpacing = 15;

double ScreenX(double x) { return vcTransformX(x, 0); }
double ScreenY(double x, double y) { return vcTransformY(x, y); }
double ScreenLength(double dx) { return std::abs(vcTransformDistance(dx, 0)); }

const TRoad* RoadOf(const TStripes& s) { return dynamic_cast<const TRoad*>(s.Owner); }

// Null when the owner is no road, its table is missing or of another type, or the table has no
// line; callers test for it. The line stays the table's.
const TLine* V85LineOf(const TStripes& s)
{
    const TRoad* road = RoadOf(s);
    const auto* table = road ? dynamic_cast<const TSafetyTable*>(road->SafetyTable.get()) : nullptr;
    return table ? table->V85Line.get() : nullptr;
}

// The box of a text placed bottom-middle at (x, y), left and right ends.
void TextEnds(double x, double y, double height, const std::string& text, double& l, double& r)
{
    // The alignment must be set before measuring. Callers write straight after this without
    // setting it again, so text and measured box agree.
    vcSetTextAlignment(vcalBottomMiddle);
    const vcTRectangle box = vcTextBounds(x, y, height, text);
    l = std::min(box.Left, box.Right);
    r = std::max(box.Left, box.Right);
}

// The text of a sight-distance row at station s, r the first node after
// the first whose X is not before s: the chainage (mode 2, with the road's
// start), or the length there (a node's own at its station, else
// interpolated), or the end-of-road mark where the nodes around s carry no
// value.
std::string RowText(const std::vector<TCurveNodeValue>& nodes, size_t r, double s, int32_t mode, double s0)
{
    // The chainage needs no node values, so it is written even where the curve is invalid.
    if (mode == 2)
        return FixedText(s + s0, 2);
    const TCurveNodeValue& b = nodes[r];
    const TCurveNodeValue& a = nodes[r - 1];
    // Both node tests come before the validity test, so a station on a valid node keeps its length
    // although the neighbour is invalid.
    if (std::abs(b.X - s) < 1e-6)
        return FixedText(b.Y, 2);
    if (std::abs(a.X - s) < 1e-6)
        return FixedText(a.Y, 2);
    if (a.Invalid || b.Invalid)
        return FinishText(TranslateText("ΤΔ#End of road#"));
    // Here s lies between the nodes and over 1e-6 from either, so the divisor is not zero. Nodes
    // (100, 80) and (120, 90) with s = 105 give 80 + 10 * 5 / 20 = 82.50.
    return FixedText(a.Y + (b.Y - a.Y) * (s - a.X) / (b.X - a.X), 2);
}

}  // namespace

// ---- operating speed ----

TV85Stripe::TV85Stripe(TStripes& Stripes, int32_t aMode) : TStripe(Stripes)
{
    Mode = aMode;
    // Modes 13 and 4 describe stretches between points and are the ones DrawDataBetween accepts;
    // DrawDataNormalDens accepts 2 and 1.
    BetweenMode = aMode == 13 || aMode == 4;
    BACK_COLOR = aMode == 13 ? 0xFF0000FF : 0xFF003000;
    switch (aMode) {
    case 13: Caption = "V85 (km/h)"; break;
    case 2: Caption = TranslateText("Χ.Θ."); break;
    case 4: Caption = TranslateText("Απ. μεταξύ"); break;
    case 1: Caption = TranslateText("Όνομα διατ."); break;
    default: break;
    }
}

void TV85Stripe::DrawDataNormalDens()
{
    const TLine* line = V85LineOf(fOwnerStripes);
    const TRoad* road = RoadOf(fOwnerStripes);
    if (!line || !road || (Mode != 1 && Mode != 2))
        return;
    const TMeasures m = Measures();
    vcSetColor(FOR_COLOR);
    // Starting 10 before the border, with MinSpacing 15 added, makes the first text begin more
    // than 5 right of m.L. The huge negative last lets the first value pass the spacing test.
    double edge = m.L - 10, last = -1e100;
    // One value at (x, y): written when clear of the last one and inside
    // the row; false to stop the walk.
    const auto place = [&](double x, double y, const std::string& text) {
        // Stopping at the first station past the row relies on the stations coming in increasing
        // order.
        if (x > m.xR)
            return false;
        if (x < m.xL || ScreenLength(x - last) < MinSpacing)
            return true;
        const double sx = ScreenX(x);
        double l = 0, r = 0;
        TextEnds(sx, Area.Top, TextSize, text, l, r);
        // A text that does not fit leaves edge and last as they were, so the next station is
        // measured against the last text really written. The negated comparisons also reject NaN
        // ends.
        if (!(l > edge + MinSpacing) || !(r < m.Rt))
            return true;
        vcTextOut(sx, m.Yl, text);
        edge = r;
        last = x;
        if (DrawProjections) {
            const double sy = ScreenY(x, y);
            if (sy < ProjectionTop)
                vcLine(sx, sy, sx, ProjectionTop);
        }
        return true;
    };
    if (Mode == 1) {
        for (const auto& place_ : road->DiaPlaceList) {
            if (place_->Code == 0)
                continue;
            const double x = place_->KiloPos;
            double y = 0;
            // The height serves only the projection, so the name is written even when the line
            // gives none at this station.
            if (line->YAtX(x, y) < 0)
                y = 1e100;
            if (!place(x, y, place_->Name))
                break;
        }
        return;
    }
    const double s0 = road->StartKilometer();
    for (int32_t i = 0; i < line->Count(); ++i) {
        const TLinePoint* p = line->getpoint(i);
        if (p->BelongsTo)
            continue;
        if (!place(p->X, p->Y, FixedText(p->X + s0, 3)))
            break;
    }
}

// Each segment gets a box from its point p to the next point q, holding the speed at p or the
// length between them. With p at 120 and speed 90, and q at 200, mode 13 writes 90 and mode 4
// writes 80, both with 3 decimals.
void TV85Stripe::DrawDataBetween()
{
    const TLine* line = V85LineOf(fOwnerStripes);
    if (!line || (Mode != 4 && Mode != 13))
        return;
    const TMeasures m = Measures();
    for (int32_t i = 0; i < line->Count(); ++i) {
        const TLinePoint* p = line->getpoint(i);
        const TLinePoint* q = p->Next();
        if (!q || q == p->EndOfProperty)
            continue;
        if (p->X > m.xR)
            break;
        if (q->X < m.xL || ScreenLength(q->X - p->X) < MinSpacing)
            continue;
        const std::string text = FixedText(Mode == 4 ? q->X - p->X : p->Y, 3);
        // The box is cut to the visible row, which keeps the text centred on the part in view.
        // With the row from 100 to 500, a segment from 40 to 300 gives a box from 100 to 300 and
        // its text at 200.
        const double sa = std::max(ScreenX(p->X), m.L), sb = std::min(ScreenX(q->X), m.Rt);
        const double mid = (sa + sb) / 2;
        double l = 0, r = 0;
        TextEnds(mid, Area.Top, TextSize, text, l, r);
        // A segment whose text lacks 5 of clearance on either side gets no box and no projections
        // either.
        if (!(l > sa + 5) || !(r < sb - 5))
            continue;
        vcSetColor(BACK_COLOR);
        // The fill must come before the outline and the text, or it would cover them.
        vcRectangleFilled(sa, Area.Top, sb, Area.Bottom);
        vcSetColor(LINE_COLOR);
        vcRectangleOutline(sa, Area.Top, sb, Area.Bottom);
        vcSetColor(FOR_COLOR);
        vcTextOut(mid, m.Yl, text);
        if (DrawProjections) {
            vcSetColor(LINE_COLOR);
            const double ya = ScreenY(p->X, p->Y), yb = ScreenY(q->X, q->Y);
            const double xa = ScreenX(p->X), xb = ScreenX(q->X);
            // A segment cut at the left border has its true start out of view, so that end gets no
            // projection.
            if (ya < ProjectionTop && xa > m.L)
                vcLine(xa, ya, xa, ProjectionTop);
            if (yb < ProjectionTop)
                vcLine(xb, yb, xb, ProjectionTop);
        }
    }
}

TV85Stripes::TV85Stripes(TRoad* AOwner) : TStripes(AOwner) {}

void TV85Stripes::SetState()
{
    // Clearing first keeps a repeated call from adding the rows twice.
    ClearStripes();
    for (const int32_t mode : {13, 2, 4, 1})
        AddStripe(std::make_unique<TV85Stripe>(*this, mode));
}

// ---- sight distances ----

TVisibilityStripe::TVisibilityStripe(TStripes& Stripes, int32_t aMode) : TStripe(Stripes)
{
    Mode = aMode;
    switch (aMode) {
    case 25: Caption = TranslateText("Διαθ.μ.ορατ.δεξιά (μηκ)"); break;
    case 26: Caption = TranslateText("Διαθ.μ.ορατ.αριστ.(μηκ)"); break;
    case 21: Caption = TranslateText("Διαθ.μ.ορατ.δεξιά (ορίζ.)"); break;
    case 22: Caption = TranslateText("Διαθ.μ.ορατ.αριστ.(ορίζ.)"); break;
    case 23: Caption = TranslateText("Απαιτ.μ.ορατότητας δεξιά"); break;
    case 24: Caption = TranslateText("Απαιτ.μ.ορατότητας αριστ."); break;
    case 2: Caption = TranslateText("Χ.Θ."); break;
    default: break;
    }
}

// The curve remains the road's. Null also means that the road has not got this curve, so callers
// must test it.
const TRoadSightCurve* TVisibilityStripe::Curve() const
{
    const TRoad* road = RoadOf(fOwnerStripes);
    if (!road)
        return nullptr;
    switch (Mode) {
    case 25: return road->LseAvailableVisLengthR.get();
    case 26: return road->LseAvailableVisLengthL.get();
    case 21: return road->OrzAvailableVisLengthR.get();
    case 22: return road->OrzAvailableVisLengthL.get();
    // The chainage row borrows the right needed curve, so its texts span that curve's stations and
    // vanish without it.
    case 23:
    case 2: return road->NeededVisLengthR.get();
    case 24: return road->NeededVisLengthL.get();
    default: return nullptr;
    }
}

bool TVisibilityStripe::CanDraw() const
{
    // This row can be shown without its curve; ValueText then leaves it empty.
    if (Mode == 2)
        return Visible;
    if (Mode >= 21 && Mode <= 26)
        return Visible && Curve();
    return false;
}

std::string TVisibilityStripe::ValueText(double s) const
{
    const TRoadSightCurve* curve = Curve();
    const TRoad* road = RoadOf(fOwnerStripes);
    if (!curve || !road)
        return {};
    // The node list is built anew on each call, and ChooseColumns calls this for every row at each
    // station it tries.
    const std::vector<TCurveNodeValue> nodes = CurveNodeValues(*curve);
    if (nodes.size() < 2 || s < nodes.front().X)
        return {};
    // Starting at 1 guarantees RowText a node before r, even at the first station. For nodes at 0,
    // 50 and 100, s = 0 gives r = 1, s = 70 gives r = 2, and s = 130 runs past the end and gives
    // no text.
    size_t r = 1;
    while (r < nodes.size() && nodes[r].X < s)
        ++r;
    if (r >= nodes.size())
        return {};
    return RowText(nodes, r, s, Mode, road->StartKilometer());
}

bool TVisibilityStripe::ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const
{
    Text = ValueText(Column.Pos);
    Value = 0;
    AnchorY = 0;
    return !Text.empty();
}

void TVisibilityStripe::DrawDataNormalDens()
{
    const TMeasures m = Measures();
    vcSetColor(FOR_COLOR);
    vcSetTextAlignment(vcalBottomMiddle);
    // No room is checked here, since ChooseColumns has already measured these same texts at these
    // stations.
    for (const TBandColumn& c : fOwnerStripes.Columns) {
        const std::string text = ValueText(c.Pos);
        if (text.empty())
            continue;
        vcTextOut(ScreenX(c.Pos), m.Yl, text);
        Written.push_back({c.Pos, c.Pos, text});
    }
}

TVisibilityStripes::TVisibilityStripes(TRoad* AOwner) : TStripes(AOwner) {}

void TVisibilityStripes::SetState()
{
    ClearStripes();
    for (const int32_t mode : {25, 26, 21, 22, 23, 24, 2})
        AddStripe(std::make_unique<TVisibilityStripe>(*this, mode));
}

// Goes from left to right and takes each station that fits, without going back. Columns is emptied
// first, so every early return leaves the rows without texts rather than with old stations.
void TVisibilityStripes::ChooseColumns()
{
    Columns.clear();
    HighDensity = false;
    const auto* road = dynamic_cast<const TRoad*>(Owner);
    std::vector<const TVisibilityStripe*> rows;
    double first = 1e300, final = -1e300;
    for (const auto& s : fStripes) {
        const auto* row = dynamic_cast<const TVisibilityStripe*>(s.get());
        if (!row || !row->CanDraw() || !row->WritesColumns())
            continue;
        const TRoadSightCurve* curve = row->Curve();
        if (!curve)
            continue;
        const std::vector<TCurveNodeValue> nodes = CurveNodeValues(*curve);
        if (nodes.size() < 2)
            continue;
        rows.push_back(row);
        // The walk covers the span of all shown curves together; a row whose curve does not reach
        // a station just has no text there.
        first = std::min(first, nodes.front().X);
        final = std::max(final, nodes.back().X);
    }
    if (!road || rows.empty())
        return;
    // The first row's borders and station range stand for all the rows.
    const TStripe::TMeasures m = rows.front()->Measures();
    if (!std::isfinite(m.xL) || !std::isfinite(m.xR))
        return;
    // Where each row's last text ends (with its gap), and the furthest of
    // them: the texts begin right of the caption column.
    std::vector<double> edges(rows.size(), m.L);
    std::vector<double> rights(rows.size());
    double edge = m.L;
    // A column where every row with a text there has room for it beside
    // its last one: each row writes there, so that the values standing one
    // under the other are of the one station.
    const auto take = [&](double s) {
        const double sx = ScreenX(s);
        bool any = false;
        for (size_t k = 0; k < rows.size(); ++k) {
            // This value marks a row without text at s: it does not block the column, and its own
            // edge stays unchanged.
            rights[k] = -1e300;
            const std::string text = rows[k]->ValueText(s);
            if (text.empty())
                continue;
            double l = 0, r = 0;
            TextEnds(sx, rows[k]->Area.Top, rows[k]->TextSize, text, l, r);
            // Refusing before any edge has changed means a rejected station leaves no trace on the
            // rows already measured.
            if (!(l > edges[k]) || !(r < m.Rt))
                return false;
            rights[k] = r;
            any = true;
        }
        if (!any)
            return false;
        for (size_t k = 0; k < rows.size(); ++k)
            if (rights[k] > -1e300) {
                // A text ending at 240 makes the row's next one begin right of 246.
                edges[k] = rights[k] + 6;
                edge = std::max(edge, edges[k]);
            }
        Columns.push_back({0, s, true});
        return true;
    };
    // Metre by metre from the first node; the metres left of the rows or
    // too close to the last texts are passed over in one step each run.
    for (double s = first; s <= final;) {
        if (s < m.xL) {
            // Whole-metre steps keep the stations at whole distances from the first node: from s =
            // 0 with m.xL = 37.4 the step is 38. The minimum of 1 ensures progress.
            s += std::max(1.0, std::ceil(m.xL - s));
            continue;
        }
        if (s > m.xR)
            break;
        const double sx = ScreenX(s);
        // The text is centred on the station, so one this close to the last edge is passed over
        // without measuring any text.
        if (sx - edge < 20) {
            // Every whole metre up to where the screen clears the last texts.
            s += std::max(1.0, std::ceil(vcInverseTransformX(edge + 20, 0) - s));
            continue;
        }
        take(s);
        if (s == final)
            break;
        s = s + 1;
        // Clamping lets the last node be tried too: with final = 100.4, s goes from 100 to 101 and
        // back to 100.4. The break above then ends the walk, which would otherwise stay at final
        // forever.
        if (s > final)
            s = final;
    }
}

}  // namespace vialtro::sight
