/*
 * Draws a profile's mass-haul curve or its cut and fill areas, and turns user input into new or
 * moved balancing lines and vertical steps. Drawing switches between world coordinates for the
 * geometry and pixels for ticks, arrows and labels, whose size must not follow the zoom. An edit
 * runs through PreCreate, repeated PreInsert calls and PreDone; the step reached is kept in the
 * view's CurrentData.PrePhase, which the prompts read too. The curve itself changes only in
 * PreDone, after a snapshot for the history. Items hold plain pointers to lines they do not own,
 * so Sync must follow a change to the curve's list.
 */
#include "profile/model/lse_mass_haul_items.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "geometry/kor_element.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Olive is for balancing lines at rest, Blue for the selected one and for crossings still being
// placed.
constexpr uint32_t Olive = 0xFF909000, Blue = 0xFF0000FF;

// Callers take the screen position first, then call vcSetTransformation(false) and draw in pixels,
// then switch the transformation back on for the next world point.
double Sx(double x, double y) { return vcTransformX(x, y); }
double Sy(double x, double y) { return vcTransformY(x, y); }
// The world height of a number of pixels.
double WorldHeight(double px) { return std::abs(vcInverseTransformY(0, 0) - vcInverseTransformY(0, px)); }

// Both ends are inclusive and are clamped to the line, so from = -1 starts at the first point and
// an empty line gives a strip without vertices.
void Strip(const TLine& l, int32_t from, int32_t to)
{
    vcBegin(vcpmLineStrip);
    for (int32_t i = std::max(from, 0); i <= to && i < l.Count(); ++i)
        vcVertex2(l.getpoint(i)->X, l.getpoint(i)->Y);
    vcEnd();
}

void Strips(const TLineList& list)
{
    // A strip of its own for each line keeps the end of one from being joined to the start of the
    // next.
    for (int32_t k = 0; k < list.Count(); ++k) {
        const TLine& l = *list.getline(k);
        Strip(l, 0, l.Count() - 1);
    }
}

// Vertical ticks of 15 pixels above and below each of the crossings.
void Ticks(const TLine& l, int32_t from, int32_t to)
{
    // Saved because the loop switches the transformation off and on for each tick; the pop gives
    // the caller its own state back.
    vcPushState(vcsmMatrix);
    for (int32_t i = std::max(from, 0); i <= to && i < l.Count(); ++i) {
        const double x = Sx(l.getpoint(i)->X, l.getpoint(i)->Y), y = Sy(l.getpoint(i)->X, l.getpoint(i)->Y);
        vcSetTransformation(false);
        vcLine(x, y - 15, x, y + 15);
        vcSetTransformation(true);
    }
    vcPopState();
}

// The visible world window of the view.
struct TExtents {
    // Practically unlimited defaults: without a view they stay as they are, and clipping against
    // them cuts nothing.
    double L = -1e100, R = 1e100, B = -1e100, T = 1e100;
};
TExtents Extents(TGrx* grx)
{
    TExtents e;
    if (grx)
        grx->GetExtents(e.L, e.R, e.B, e.T);
    return e;
}

// The span of a balancing line to draw: Left (0 when unset) to Right (the
// last crossing when unset).
void SpanOf(const TDistributionLine& l, int32_t& i, int32_t& r)
{
    // For a line without crossings and with Right unset, r becomes -1, which Strip and Ticks treat
    // as nothing to draw.
    i = l.Left < 0 ? 0 : l.Left;
    r = l.Right < 0 ? l.Line->Count() - 1 : l.Right;
}

// A haul arrow from screen (x, y), pointing right (dir 1) or left (-1): a
// shaft up to a filled head 12 pixels long and 8 wide, e pixels in all.
void Arrow(double x, double y, double e, int dir)
{
    // An arrow with no room for its head is left out. With x = 100, dir = -1 and e = 30 the tip is
    // at 70, the base of the head at 82, and the shaft runs from 100 to 82; with e = 12 only the
    // head remains.
    constexpr double Head = 12, HalfWidth = 4;
    if (e < Head)
        return;
    const double tip = x + dir * e, base = tip - dir * Head;
    vcLine(x, y, base, y);
    vcTriangleFilled(tip, y, base, y - HalfWidth, base, y + HalfWidth);
}

// Fills each distribution area with rows of arrows: levels are stepped through the height of the
// area, and each level is intersected with its outline to find where an arrow starts and how much
// room it has.
void DrawArrows(const TDistributionLine& l, TGrx* grx)
{
    const TBrucknerLine& c = l.Owner;
    const TExtents v = Extents(grx);
    // The world height of 2.2 times 8 pixels, so rows stay 17.6 pixels apart on the screen at any
    // zoom.
    const double s = 2.2 * WorldHeight(8);
    // A zero step would never advance the loops below. The negated test also catches NaN, for
    // which every comparison is false.
    if (!(s > 0) || !std::isfinite(s))
        return;
    vcPushState(vcsmMatrix);
    for (int32_t k = 0; k < l.Distributions->Count(); ++k) {
        const TLine& d = *l.Distributions->getline(k);
        double tx1, tx2, ty, bx1, bx2, by;
        if (!d.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by))
            continue;
        // Either width alone, at the top or at the bottom, is enough to leave the area without
        // arrows.
        if (CompareReal1e4(std::abs(tx2 - tx1), c.Option_Lf) == 2 || CompareReal1e4(std::abs(bx2 - bx1), c.Option_Lf) == 2)
            continue;
        const double top = std::max(ty, by), bottom = std::min(ty, by);
        // The sign of the area gives the direction: negative points right from the first crossing,
        // zero or positive points left from the second.
        const bool forward = d.fArea() < 0;
        // At most one arrow a pixel row, whatever the zoom.
        int guard = 0;
        auto at = [&](double y) {
            // A level that meets the outline fewer than twice, as at a tip, has no width to put an
            // arrow in. With more than two crossings only the first two are used.
            const std::unique_ptr<TLine> xs = d.FindIntersections(y, -LineInfinity, LineInfinity);
            if (xs->Count() < 2)
                return;
            const double xa = xs->getpoint(0)->X, xb = xs->getpoint(1)->X;
            const double sa = Sx(xa, y), sb = Sx(xb, y), sy = Sy(xa, y);
            // At most 30 pixels, and never longer than the gap between the two crossings. A gap of
            // 20 gives an arrow of 20; under 12, Arrow draws nothing.
            const double e = std::min(30.0, std::abs(sb - sa));
            vcSetTransformation(false);
            if (forward)
                Arrow(sa, sy, e, 1);
            else
                Arrow(sb, sy, e, -1);
            vcSetTransformation(true);
        };
        // Rows are counted from the bottom for one direction and from the top for the other, and
        // begin at the edge of the view when the area reaches beyond it. With bottom 0, top 10 and
        // s = 2, all in view, forward rows are at 2, 4 and 6, the others at 8, 6, 4 and 2. The
        // guard caps the rows of one area at 2000.
        if (forward) {
            for (double y = std::max(v.B, bottom + s); y < top - s && y < v.T && guard < 2000; y += s, ++guard)
                at(y);
        } else {
            for (double y = std::min(top - s, v.T); y >= bottom + s && y > v.B && guard < 2000; y -= s, ++guard)
                at(y);
        }
    }
    vcPopState();
}

// The length of each segment of the span at its middle on the level.
void DrawInfo(const TDistributionLine& l, bool selected)
{
    vcPushState(vcsmAll);
    vcSetTextHeight(8);
    vcSetTextAlignment(vcalCenter);
    const uint32_t colour = selected ? Blue : Olive;
    // Segment k joins crossings k - 1 and k. With Left at -1 the loop starts at k = 0, which has
    // no crossing before it and is skipped.
    for (int32_t k = l.Left + 1; k <= l.Right && k < l.Line->Count(); ++k) {
        if (k < 1)
            continue;
        const TLinePoint* a = l.Line->getpoint(k - 1);
        const TLinePoint* b = l.Line->getpoint(k);
        // Each end is rounded before the subtraction, so the length agrees with the rounded
        // stations: 10.004 and 20.006 become 10.00 and 20.01 and give 10.01, while the plain
        // difference would show 10.00.
        const std::string text = FixedText(Round2(b->X) - Round2(a->X), 2) + "m";
        const double sx = Sx((a->X + b->X) / 2, a->Y), sy = Sy(a->X, a->Y), start = Sx(a->X, a->Y);
        vcSetTransformation(false);
        const vcTRectangle box = vcTextBounds(sx, sy, 8, text);
        // The text is centred on the segment, so if its left edge clears the first crossing its
        // right edge clears the second as well. Segments too short for their label at this zoom
        // get none.
        if (std::min(box.Left, box.Right) > start) {
            // A black box one pixel larger than the text goes down first, so the balancing line
            // does not run through the figures.
            vcSetColor4f(0, 0, 0, 1);
            vcRectangleFilled(std::min(box.Left, box.Right) - 1, std::min(box.Top, box.Bottom) - 1,
                              std::max(box.Left, box.Right) + 1, std::max(box.Top, box.Bottom) + 1);
            vcSetColor(colour);
            vcTextOut(sx, sy, text);
        }
        vcSetTransformation(true);
    }
    vcPopState();
}

}  // namespace

// ---- the curve ----

TBrucknerGrx::TBrucknerGrx(TLse& ALse) : TBoundedGrxItem(&ALse), Lse(ALse) {}

// The limits follow the mode, because the two diagrams share the x axis but not the heights. In
// any other mode, or without points, they stay cleared.
void TBrucknerGrx::ReCalcLimits()
{
    ClearLimits();
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    if (c && Lse.LseMode == 3 && c->Bruckner->Count() > 0) {
        const TLine& b = *c->Bruckner;
        ExpandLimits(b.getpoint(0)->X, b.fMinY);
        ExpandLimits(b.getpoint(b.Count() - 1)->X, b.fMaxY);
        // Crossings of the balancing lines are added too, so the limits hold those lines whole
        // even where they pass the ends of the curve.
        for (int32_t n = 0; n < c->DistrLines.Count(); ++n) {
            const TLine& l = *c->DistrLines.getitem(n)->Line;
            for (int32_t i = 0; i < l.Count(); ++i)
                ExpandLimits(l.getpoint(i)->X, l.getpoint(i)->Y);
        }
    } else if (c && Lse.LseMode == 2 && c->Origmata->Count() > 0) {
        // Fill is drawn below the axis, hence the minus sign further down: a largest fill of 40
        // and a largest cut of 25 give heights from -40 to 25. Both start at 0, so the axis is
        // inside the limits, and the net line, cut less fill, cannot leave them.
        double fill = 0, cut = 0;
        for (int32_t i = 0; i < c->Epixomata->Count(); ++i)
            fill = std::max(fill, c->Epixomata->getpoint(i)->Y);
        for (int32_t i = 0; i < c->Origmata->Count(); ++i)
            cut = std::max(cut, c->Origmata->getpoint(i)->Y);
        ExpandLimits(std::min(c->Origmata->getpoint(0)->X, c->Epixomata->getpoint(0)->X), -fill);
        ExpandLimits(std::max(c->Origmata->getpoint(c->Origmata->Count() - 1)->X,
                              c->Epixomata->getpoint(c->Epixomata->Count() - 1)->X),
                     cut);
    }
    TBoundedGrxItem::ReCalcLimits();
}

void TBrucknerGrx::Draw()
{
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    if (!c || (Lse.LseMode != 2 && Lse.LseMode != 3))
        return;
    const TExtents v = Extents(GetGrx());
    vcPushState(vcsmAll);
    vcSetColor4f(0.5f, 0.5f, 1.0f, 0.5f);
    vcSetLineSmoothing(false);
    // Cut to 1e12 because the extents are 1e100 when there is no view to ask.
    vcLine(std::max(v.L, -1e12), 0, std::min(v.R, 1e12), 0);
    if (Lse.LseMode == 3)
        DrawMassHaul(*c);
    else
        DrawAreas(*c);
    vcPopState();
}

// The order is the stacking order: curve and markers first, then the balancing lines, then the
// dashes and labels over them.
void TBrucknerGrx::DrawMassHaul(const TBrucknerLine& c)
{
    const TLine& b = *c.Bruckner;
    vcPushState(vcsmAll);
    vcSetColor4f(1, 1, 1, 1);
    vcSetLineSmoothing(true);
    Strip(b, 0, b.Count() - 1);
    for (int32_t i = 0; i < b.Count(); ++i)
        DrawPointMarker(b.getpoint(i)->X, b.getpoint(i)->Y, b.getpoint(i)->ExtraFlag ? 11 : 1);
    // Restored before the items draw, so the white colour and the smoothing of the curve do not
    // reach them.
    vcPopState();
    if (Lse.MassHaulItems)
        for (const auto& item : Lse.MassHaulItems->Lines)
            item->Draw();
    DrawNonDistributed(c);
    DrawKmPos(c);
    DrawKm_m3(c);
}

// Cut and fill are paired by index and share the x of the cut point, so only the length common to
// both lists is drawn. A cut of 25 and a fill of 40 at one station give points at 25, -40 and, for
// the net line, -15.
void TBrucknerGrx::DrawAreas(const TBrucknerLine& c)
{
    const TLine& cut = *c.Origmata;
    const TLine& fill = *c.Epixomata;
    const int32_t n = std::min(cut.Count(), fill.Count());
    const auto strip = [&](auto y) {
        vcBegin(vcpmLineStrip);
        for (int32_t i = 0; i < n; ++i)
            vcVertex2(cut.getpoint(i)->X, y(i));
        vcEnd();
    };
    const auto markers = [&](auto y) {
        for (int32_t i = 0; i < n; ++i)
            DrawPointMarker(cut.getpoint(i)->X, y(i), cut.getpoint(i)->ExtraFlag ? 11 : 1);
    };
    const auto cutY = [&](int32_t i) { return cut.getpoint(i)->Y; };
    const auto fillY = [&](int32_t i) { return -fill.getpoint(i)->Y; };
    const auto netY = [&](int32_t i) { return cut.getpoint(i)->Y - fill.getpoint(i)->Y; };
    vcPushState(vcsmAll);
    vcSetColor4f(0.4f, 0, 0, 1);
    strip(cutY);
    vcSetColor4f(0, 0.4f, 0, 1);
    strip(fillY);
    vcSetColor4f(0.5f, 0.5f, 0.5f, 1);
    strip(netY);
    // Markers come after all three strips so that no line is drawn over them.
    vcSetColor4f(0, 0.8f, 0, 1);
    markers(fillY);
    vcSetColor4f(0.8f, 0, 0, 1);
    markers(cutY);
    vcSetColor4f(0.5f, 0.5f, 0.5f, 1);
    markers(netY);
    vcPopState();
}

// Marks the parts of the curve that no balancing line covers, by cutting the curve at levels 10
// pixels apart and drawing a short dash from each crossing found there. Until there is a balancing
// line, nothing is marked.
void TBrucknerGrx::DrawNonDistributed(const TBrucknerLine& c)
{
    if (c.DistrLines.Count() == 0 || c.Bruckner->Count() < 2)
        return;
    const TLine& b = *c.Bruckner;
    const TExtents v = Extents(GetGrx());
    const double step = WorldHeight(10);
    if (!(step > 0) || !std::isfinite(step))
        return;
    vcPushState(vcsmAll);
    vcSetLineSmoothing(false);
    vcSetColor(0xCA909000);
    // Levels outside the view or outside the range of the curve are not intersected at all, which
    // keeps the cost down when zoomed in.
    const double hi = std::min(v.T, b.fMaxY);
    int guard = 0;
    for (double y = std::max(v.B, b.fMinY); y <= hi && guard < 4000; y += step, ++guard) {
        const std::unique_ptr<TLine> xs = b.FindIntersections(y, -LineInfinity, LineInfinity);
        for (int32_t k = 0; k < xs->Count(); ++k) {
            const double x = xs->getpoint(k)->X;
            double yy;
            int32_t before, after, closest;
            // A crossing that falls on a curve point flagged EndOfProperty or BelongsTo gets no
            // dash; the comparison is by tolerance because x comes out of an intersection.
            if (b.AcquireX(x, yy, before, after, closest) && closest >= 0) {
                const TLinePoint* p = b.getpoint(closest);
                if (CompareReal1e4(p->X, x) == 0 && (p->EndOfProperty || p->BelongsTo))
                    continue;
            }
            // A negative index means that no balancing line contains this station, so the dash is
            // drawn only then.
            if (c.DistrLines.FindLineThatContains(x) >= 0)
                continue;
            const double sx = Sx(x, y), sy = Sy(x, y);
            vcSetTransformation(false);
            // The dash is 15 pixels long and starts on the curve; drawn in world units it would
            // stretch with the zoom.
            vcLine(sx, sy, sx + 15, sy);
            vcSetTransformation(true);
        }
    }
    vcPopState();
}

// Writes the stations of the key points upright above the band with code 0, each with a leader up
// to its point. The band supplies both position and colour, so without it, or when it cannot be
// drawn, there are no stations.
void TBrucknerGrx::DrawKmPos(const TBrucknerLine& c)
{
    const TBrucknerStripes* bands = Lse.MassHaulItems ? Lse.MassHaulItems->Stripes.get() : nullptr;
    const TStripe* band = bands ? bands->StripeByCode(0) : nullptr;
    if (!band || !band->CanDraw())
        return;
    const uint32_t C = band->CAPTION_FOR_COLOR;
    vcPushState(vcsmAll);
    vcSetTextHeight(8);
    vcSetTextOrientation(-M_PI / 2);
    vcSetTextAlignment(vcalMiddleLeft);
    // The right edge of the last label actually drawn; the start value lets the first one through.
    double lastRight = -1e100;
    const double top = band->ProjectionTop;
    for (int32_t i = 0; i < c.SingleLine->Count(); ++i) {
        const TLinePoint* p = c.SingleLine->getpoint(i);
        const std::string text = FixedText(Round2(p->X) + c.StartKilometer, 2);
        const double sx = Sx(p->X, p->Y), sy = Sy(p->X, p->Y);
        vcSetTransformation(false);
        const vcTRectangle box = vcTextBounds(sx, top - 20, 8, text);
        const double l = std::min(box.Left, box.Right), r = std::max(box.Left, box.Right);
        const double t = std::min(box.Top, box.Bottom), bt = std::max(box.Top, box.Bottom);
        // Screen y grows downward, so sy < t asks that the point lie above its label. Labels also
        // keep 10 pixels between them: after one that ends at 140, a box starting at 148 is
        // dropped and one at 152 is drawn. A dropped label leaves lastRight alone and so takes no
        // room from the next.
        if (sy < t && l >= lastRight + 10) {
            // The masks thin the caption colour: a top byte of FF becomes 11 for the leader and 44
            // for the text. The leader's mask also clears the byte after it.
            vcSetColor(C & 0x1100FFFF);
            vcLine(sx, top, sx, sy);
            vcSetColor4f(0, 0, 0, 1);
            vcRectangleFilled(l, t - 2, r, bt);
            vcSetColor(C & 0x44FFFFFF);
            vcTextOut(sx, top - 20, text);
            lastRight = r;
        }
        vcSetTransformation(true);
    }
    vcPopState();
}

// Writes column 7 of each movement row inside the area that row describes. HaulLabelPlace supplies
// the rectangle, and a row it refuses gets no label.
void TBrucknerGrx::DrawKm_m3(const TBrucknerLine& c)
{
    vcPushState(vcsmAll);
    vcSetTextHeight(8);
    vcSetTextAlignment(vcalCenter);
    vcSetColor(0xFF909000);
    for (int32_t n = 0; n < c.MovementTable.RowCount(); ++n) {
        const TMovementTableRec& row = c.MovementTable.Item(n);
        THaulLabelPlace at;
        if (!HaulLabelPlace(row, c.Option_Lf, at))
            continue;
        const double x1 = at.X1, x2 = at.X2, ym = at.Y, ty = at.Top, by = at.Bottom;
        const std::string text = FixedText(row.Col(7), 2) + " (km*m3)";
        const double sx = Sx((x1 + x2) / 2, ym), sy = Sy(x1, ym);
        const double s1 = Sx(x1, ym), s2 = Sx(x2, ym);
        const double yTop = Sy(x1, std::max(ty, by)), yBottom = Sy(x1, std::min(ty, by));
        vcSetTransformation(false);
        const vcTRectangle box = vcTextBounds(sx, sy, 8, text);
        // The text with 3 pixels of margin must fit strictly inside the area in both directions,
        // or it is left out. Between 100 and 160, text from 110 to 150 becomes 107 to 153 and
        // fits; text from 102 to 158 becomes 99 to 161 and does not. Min and max are needed
        // because larger world heights have smaller screen y.
        const double l = std::min(box.Left, box.Right) - 3, r = std::max(box.Left, box.Right) + 3;
        const double t = std::min(box.Top, box.Bottom) - 3, bt = std::max(box.Top, box.Bottom) + 3;
        if (l > std::min(s1, s2) && r < std::max(s1, s2) && t > std::min(yTop, yBottom) && bt < std::max(yTop, yBottom))
            vcTextOut(sx, sy, text);
        vcSetTransformation(true);
    }
    vcPopState();
}

// ---- balancing lines ----

TDistributionLineGrx::TDistributionLineGrx(TLse& ALse, TDistributionLine* ALine)
    : TBoundedGrxItem(&ALse), Lse(ALse), Line(ALine)
{
}

TDistributionLineGrx::~TDistributionLineGrx() = default;

namespace {

// The line when it is still one of the profile's curve's.
TDistributionLine* Current(const TLse& lse, TDistributionLine* line)
{
    // An item can outlast its line until the next Sync, so the pointer is looked up in the curve's
    // list before anyone reads through it. The nullptr of a new, unplaced line ends here as well.
    if (!line || !lse.BrucknerLine || lse.BrucknerLine->DistrLines.IndexOf(line) < 0)
        return nullptr;
    return line;
}

}  // namespace

// Draws one balancing line at rest or selected. Callers pass a line that Current has confirmed.
void TDistributionLineGrx::DrawLine(const TDistributionLine& l, bool selected)
{
    if (l.Line->Count() == 0)
        return;
    int32_t i, r;
    SpanOf(l, i, r);
    TGrx* grx = GetGrx();
    vcPushState(vcsmAll);
    vcSetLineSmoothing(false);
    vcSetColor(selected ? Blue : Olive);
    if (selected && PreActivated)
        vcSetLinePattern(vcTLinePattern(0x00FF00FFu));
    Strip(*l.Line, i, r);
    // While the line is being edited only its dashed old position is shown; PreDraw adds the
    // provisional crossings. This early return needs its own pop to match the push above.
    if (selected && PreActivated) {
        vcPopState();
        return;
    }
    vcSetLinePattern(vcTLinePattern(0xFFFFFFFFu));
    vcSetColor(selected ? Blue : 0x22909000);
    Strips(*l.FreeDistances);
    vcSetColor(selected ? Blue : Olive);
    Strips(*l.HelpDistrLines);
    Ticks(*l.Line, i, r);
    // At rest the arrows go under the length labels of DrawInfo and take the line's colour. For a
    // selected line they are drawn after the final pop instead, over the labels and in the colour
    // that was set before this method was called.
    if (!selected)
        DrawArrows(l, grx);
    DrawInfo(l, selected);
    vcSetLineSmoothing(true);
    vcPopState();
    if (selected)
        DrawArrows(l, grx);
}

void TDistributionLineGrx::Draw()
{
    TDistributionLine* l = Current(Lse, Line);
    TGrx* grx = GetGrx();
    // The view's current item is left to DrawSelected; drawing it here too would put the olive
    // line under the blue one.
    if (!l || (grx && grx->CurrentItem() == this))
        return;
    DrawLine(*l, false);
}

void TDistributionLineGrx::DrawSelected()
{
    if (TDistributionLine* l = Current(Lse, Line))
        DrawLine(*l, true);
}

void TDistributionLineGrx::ReCalcLimits()
{
    ClearLimits();
    if (TDistributionLine* l = Current(Lse, Line))
        for (int32_t i = 0; i < l->Line->Count(); ++i)
            ExpandLimits(l->Line->getpoint(i)->X, l->Line->getpoint(i)->Y);
    TBoundedGrxItem::ReCalcLimits();
}

double TDistributionLineGrx::DistFromItem(double xi, double yi, TFloatData&)
{
    const TDistributionLine* l = Current(Lse, Line);
    // A vanished line answers with a huge distance, so it loses to any item that is really near.
    return l ? l->DistFromItem(xi, yi) : 1e100;
}

bool TDistributionLineGrx::SelectItemAt(double, double)
{
    TGrx* grx = GetGrx();
    // Must be read before SelectItem, which can change the current item: the result tells whether
    // this item was already current when it was picked.
    const bool wasCurrent = grx && grx->CurrentItem() == this;
    SelectItem();
    return wasCurrent;
}

std::string TDistributionLineGrx::ObjectName(bool, const TFloatData&) const
{
    const TDistributionLine* l = Current(Lse, Line);
    return l ? l->ObjectName() : TranslateText("Γραμμή διανομής");
}

std::string TDistributionLineGrx::ObjectIdentifier() const { return TDistributionLine::ObjectIdentifier(); }

// The inspector is given the addresses of the three values, which is why they are members and not
// locals. They are copied from the line here, so they show its state at this call. A line without
// a span shows 0 for both stations; otherwise a station is x plus the curve's start.
void TDistributionLineGrx::RegisterProperties(TObjectInspector& oi)
{
    const TDistributionLine* l = Current(Lse, Line);
    if (!l)
        return;
    // BrucknerLine needs no test of its own, since Current returns a line only when there is a
    // curve.
    const double start = Lse.BrucknerLine->StartKilometer;
    FVolume = l->Level();
    FLeftStation = l->HasSpan() ? l->LeftX() + start : 0;
    FRightStation = l->HasSpan() ? l->RightX() + start : 0;
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"));
    oi.AddReal(TranslateText("Όγκος"), &FVolume, TSetProcType{})->ReadOnly = true;
    oi.AddReal(TranslateText("Αριστερή Χ.Θ."), &FLeftStation, TSetProcType{})->ReadOnly = true;
    oi.AddReal(TranslateText("Δεξιά Χ.Θ."), &FRightStation, TSetProcType{})->ReadOnly = true;
    oi.Close();
    oi.ClosePage();
}

// Pulls the level to the nearest one FindYNearest offers when that is less than 4 pixels away,
// measured on the screen so the pull feels the same at any zoom. Farther off, or without a curve,
// the level is kept as given.
double TDistributionLineGrx::SnappedLevel(double py) const
{
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    if (!c || c->Bruckner->Count() == 0)
        return py;
    const double y = c->Bruckner->FindYNearest(py);
    return std::abs(Sy(0, y) - Sy(0, py)) < 4 ? y : py;
}

// PrePhase counts the finished steps: 0 waits for the level, 1 for the first crossing, 2 for the
// second, and 3 is complete. Choices left from an earlier run are cleared here, or PreDone could
// take them for new ones.
int TDistributionLineGrx::PreCreate(int mode)
{
    TBoundedGrxItem::PreCreate(mode);
    TGrx* grx = GetGrx();
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    if (!grx || !c)
        return -1;
    grx->CurrentData.PreMode = mode;
    grx->CurrentData.PrePhase = 0;
    PreLine.reset();
    PreLeft = PreRight = -1;
    switch (mode) {
    case 1: return -3;
    case 2: return Current(Lse, Line) ? -4 : -1;
    case 3: {
        const TDistributionLine* l = Current(Lse, Line);
        if (!l)
            return -1;
        // The level is already known in this mode, so the first step is skipped and the crossings
        // are worked out now for the user to choose from.
        grx->CurrentData.PrePhase = 1;
        PreLine = c->Bruckner->FindIntersections(l->Level(), -LineInfinity, LineInfinity);
        return -4;
    }
    default: return -1;
    }
}

// With pfinal false this only refreshes the preview of the current step; with pfinal true it fixes
// the choice and moves on. It returns 1 while more input is wanted and 0 when the insertion is
// over, completed or not.
int TDistributionLineGrx::PreInsert(double px, double py, bool pfinal)
{
    TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    if (!grx || !c)
        return 0;
    PreActivated = true;
    // A reference, so the increment below is stored in the view, where PrePrompt and PreDone read
    // it.
    int32_t& phase = grx->CurrentData.PrePhase;
    const double level = SnappedLevel(py);
    auto nearest = [&] { return PreLine ? PreLine->FindNearestPoint(px) : -1; };
    if (!pfinal) {
        if (phase == 0)
            PreLine = c->Bruckner->FindIntersections(level, -LineInfinity, LineInfinity);
        else if (phase == 1)
            PreLeft = nearest();
        else if (phase == 2)
            PreRight = nearest();
        return 1;
    }
    // The phase is raised before the switch, so each case handles the click that ends the step
    // before it: case 1 fixes the level, case 2 the first crossing, case 3 the second.
    ++phase;
    switch (phase) {
    case 1:
        PreLine = c->Bruckner->FindIntersections(level, -LineInfinity, LineInfinity);
        // A balancing line spans two crossings, so a level that meets the curve once or not at all
        // is refused. Dropping PreLine afterwards makes PreDone treat the insertion as not ready.
        if (PreLine->Count() > 1)
            return 1;
        ShowMessageBox(TranslateText("Η γραμμή διανομής πρέπει να έχει τουλάχιστον δύο σημεία τομής με το διάγραμμα Bruckner"),
                       TMsgKind::Error);
        PreLine.reset();
        return 0;
    case 2: PreLeft = nearest(); return 1;
    case 3:
        PreRight = nearest();
        // The same crossing chosen twice gives no span, so the phase goes back to 2 and the second
        // one is asked for again.
        if (PreRight == PreLeft) {
            PreRight = -1;
            phase = 2;
            return 1;
        }
        // The crossings may be picked in either order; choosing 5 and then 2 is stored as 2 and 5,
        // which keeps PreLeft below PreRight.
        if (PreRight < PreLeft)
            std::swap(PreLeft, PreRight);
        return 0;
    default: return 0;
    }
}

void TDistributionLineGrx::PreDraw()
{
    if (!PreLine || PreLine->Count() == 0)
        return;
    vcPushState(vcsmAll);
    vcSetLineSmoothing(false);
    vcSetColor(Blue);
    Strip(*PreLine, 0, PreLine->Count() - 1);
    for (int32_t i = 0; i < PreLine->Count(); ++i) {
        // Ticks are drawn one at a time so that the chosen crossings can have a lighter colour. An
        // unset choice is -1 and matches no index.
        vcSetColor(i == PreLeft || i == PreRight ? 0xFFBBBBFF : Blue);
        Ticks(*PreLine, i, i);
    }
    vcPopState();
}

int TDistributionLineGrx::PreDone()
{
    TGrx* grx = GetGrx();
    TBoundedGrxItem::PreDone();
    PreActivated = false;
    TBrucknerLine* c = Lse.BrucknerLine.get();
    if (!grx || !c)
        return -1;
    TCurrentData& data = grx->CurrentData;
    const int mode = data.PreMode;
    // Worked out before PrePhase is reset on the next line. An insertion that was broken off fails
    // here and leaves the curve unchanged.
    const bool ready = PreLine && data.PrePhase == 3 && PreLeft >= 0 && PreRight >= 0;
    data.PrePhase = 0;
    if (!ready) {
        PreLine.reset();
        grx->ClearSelected();
        return -1;
    }
    // All crossings come from one horizontal cut, so the first gives the level for the whole line.
    const double level = PreLine->getpoint(0)->Y;
    int r = -1;
    // Taken before the curve is touched, since the history entry needs the state before the edit.
    // It is dropped if the edit fails.
    std::unique_ptr<TCloneable> before = Lse.MassHaulBefore();
    // Mode 1 adds a line; the other modes move the existing one by its index. If that line is gone
    // in the meantime, r stays -1 and nothing is recorded.
    if (mode == 1) {
        r = c->InsertDistributionLine(level, PreLeft, PreRight);
    } else if (TDistributionLine* l = Current(Lse, Line)) {
        r = c->MoveDistributionLine(c->DistrLines.IndexOf(l), level, PreLeft, PreRight);
    }
    PreLine.reset();
    // One step of the profile's history for each line placed or moved.
    if (r == 0)
        Lse.RecordMassHaulEdit(TranslateText(mode == 1   ? "Νέα γραμμή διανομής"
                                             : mode == 2 ? "Μετακίνηση γραμμής διανομής"
                                                         : "Αλλαγή των τομών της γραμμής διανομής"),
                               std::move(before));
    // Gives a new line its item before the profile is told of the change.
    if (Lse.MassHaulItems)
        Lse.MassHaulItems->Sync();
    Lse.Change();
    if (r != 0) {
        grx->ClearSelected();
        return -1;
    }
    return 0;
}

std::string TDistributionLineGrx::PrePrompt()
{
    const TGrx* grx = GetGrx();
    switch (grx ? grx->CurrentData.PrePhase : -1) {
    case 0: return TranslateText("Επιλέξτε την θέση της γραμμής διανομής");
    case 1: return TranslateText("Επιλέξτε το πρώτο σημείο τομής");
    case 2: return TranslateText("Επιλέξτε το δεύτερο σημείο τομής");
    default: return {};
    }
}

// ---- vertical steps ----

TBrucknerSplitter::TBrucknerSplitter(TLse& ALse) : TBoundedGrxItem(&ALse), Lse(ALse) {}

// The phases are 0 for the station, 1 for the side that moves, 2 for the shift and 3 when all are
// chosen.
int TBrucknerSplitter::PreCreate(int mode)
{
    TBoundedGrxItem::PreCreate(mode);
    if (TGrx* grx = GetGrx())
        grx->CurrentData.PrePhase = 0;
    return -3;
}

int TBrucknerSplitter::PreInsert(double px, double py, bool pfinal)
{
    TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    if (!grx || !c || c->Bruckner->Count() == 0)
        return -1;
    const TLine& b = *c->Bruckner;
    int32_t& phase = grx->CurrentData.PrePhase;
    // PreX must be settled before this runs. A position level with PreX counts as dirBack. PreY is
    // the curve's height at the station, or the given height when YAtX finds none, and is the zero
    // from which the shift is measured.
    const auto side = [&] {
        PreDirection = CompareReal1e4(px, PreX) == 1 ? dirFront : dirBack;
        double y;
        PreY = b.YAtX(PreX, y) >= 0 ? y : py;
    };
    if (!pfinal) {
        if (phase == 0) {
            const int32_t n = b.FindNearestPoint(px);
            if (n >= 0) {
                const double x = b.getpoint(n)->X;
                // Within 7 pixels the station takes the exact x of the nearest curve point;
                // otherwise it is held inside the curve. On a curve from 0 to 500, a position of
                // 520 well away from the last point gives 500.
                PreX = std::abs(Sx(x, 0) - Sx(px, 0)) < 7 ? x
                                                          : std::clamp(px, b.getpoint(0)->X, b.getpoint(b.Count() - 1)->X);
            }
        } else if (phase == 1) {
            side();
        } else if (phase == 2) {
            PreDy = py - PreY;
        }
        return 1;
    }
    switch (phase) {
    // The click accepts the PreX set by the preceding preview calls and does not work it out
    // again.
    case 0: phase = 1; return 1;
    case 1:
        side();
        phase = 2;
        return 1;
    case 2:
        phase = 3;
        // The shift is signed: with the curve at 120, a click at 150 gives +30 and one at 100
        // gives -20.
        PreDy = py - PreY;
        return 0;
    default: return -1;
    }
}

void TBrucknerSplitter::PreDraw()
{
    TGrx* grx = GetGrx();
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    if (!grx || !c)
        return;
    const int32_t phase = grx->CurrentData.PrePhase;
    vcPushState(vcsmAll);
    vcSetColor(0xFF7070B8);
    const double sx = Sx(PreX, 0);
    const TExtents v = Extents(grx);
    // The guide line stops 15 pixels above the space taken by the bands at the foot of the view.
    const double top = Sy(PreX, v.T), bottom = Sy(PreX, v.B) - Lse.MassHaulCarpetHeight() - 15;
    vcSetTransformation(false);
    vcLine(sx, top, sx, bottom);
    if (phase == 1) {
        // Half of the arrow's symmetry is in this table, in pixels from its tail; multiplying x by
        // dir turns it left or right. Two triangles fill the shaft and one the head, then the
        // outline is drawn over them and closed by repeating the first point.
        static const double outline[7][2] = {{0, 7}, {15, 7}, {15, 12}, {28, 0}, {15, -12}, {15, -7}, {0, -7}};
        const int dir = PreDirection == dirFront ? 1 : -1;
        const double x0 = sx + 2 * dir, y0 = top + 15;
        vcTriangleFilled(x0, y0 - 7, x0 + dir * 15, y0 - 7, x0 + dir * 15, y0 + 7);
        vcTriangleFilled(x0, y0 - 7, x0 + dir * 15, y0 + 7, x0, y0 + 7);
        vcTriangleFilled(x0 + dir * 15, y0 - 12, x0 + dir * 28, y0, x0 + dir * 15, y0 + 12);
        vcBegin(vcpmLineStrip);
        for (const auto& p : outline)
            vcVertex2(x0 + dir * p[0], y0 + p[1]);
        vcVertex2(x0, y0 + 7);
        vcEnd();
    }
    vcSetTransformation(true);
    // The transformation has to be on again by now, because Strip passes world coordinates.
    if (phase == 2) {
        // The step is tried on a local line built from the curve, so the preview can be redrawn
        // for every position without changing the curve.
        TLine preview(*c->Bruckner, -1, -1);
        preview.InsStepAtX(PreX, PreDy, PreDirection);
        Strip(preview, 0, preview.Count() - 1);
    }
    vcPopState();
}

int TBrucknerSplitter::PreDone()
{
    TGrx* grx = GetGrx();
    TBoundedGrxItem::PreDone();
    if (!grx)
        return -1;
    TBrucknerLine* c = Lse.BrucknerLine.get();
    // The snapshot is made only for a completed choice, and before InsertStep alters the curve.
    std::unique_ptr<TCloneable> before = c && grx->CurrentData.PrePhase == 3 ? Lse.MassHaulBefore() : nullptr;
    if (c && grx->CurrentData.PrePhase == 3 && c->InsertStep(PreX, PreDy, PreDirection)) {
        // Rebuilt before the edit is recorded and announced, because DrawKmPos takes its stations
        // from SingleLine.
        c->FillSingleLine();
        Lse.RecordMassHaulEdit(TranslateText("Νέα ασυνέχεια στο διάγραμμα Bruckner"), std::move(before));
        Lse.Change();
    }
    // A step is part of the curve and leaves no item behind, so the selection is cleared and -1
    // returned whether or not it was inserted.
    grx->ClearSelected();
    grx->CurrentData.PrePhase = 0;
    return -1;
}

std::string TBrucknerSplitter::PrePrompt()
{
    const TGrx* grx = GetGrx();
    switch (grx ? grx->CurrentData.PrePhase : -1) {
    case 0: return TranslateText("Επιλέξτε χιλιομετρική θέση");
    case 1: return TranslateText("Επιλέξτε την πλευρά που θα μετατοπισθεί");
    case 2: return TranslateText("Επιλέξτε την κατακόρυφη μετατόπιση");
    default: return {};
    }
}

// ---- the items of a profile ----

TMassHaulItems::TMassHaulItems(TLse& ALse)
    : Lse(ALse), Curve(std::make_unique<TBrucknerGrx>(ALse)), Stripes(std::make_unique<TBrucknerStripes>(ALse))
{
    // Needs Curve and Stripes, which the initialisers have already made; it creates the items for
    // balancing lines the curve has at this point.
    Sync();
}

TMassHaulItems::~TMassHaulItems() = default;

TDistributionLineGrx* TMassHaulItems::ItemOf(const TDistributionLine* Line) const
{
    for (const auto& item : Lines)
        if (item->Line == Line)
            return item.get();
    return nullptr;
}

// Rebuilds Lines in the order of the curve's list, moving over the item of each line that is still
// there, so pointers to those items stay valid, and making items only for new lines. Without a
// curve all items go.
void TMassHaulItems::Sync()
{
    const TBrucknerLine* c = Lse.BrucknerLine.get();
    std::vector<std::unique_ptr<TDistributionLineGrx>> kept;
    bool dropped = false;
    const int32_t n = c ? c->DistrLines.Count() : 0;
    for (int32_t k = 0; k < n; ++k) {
        TDistributionLine* l = c->DistrLines.getitem(k);
        // Slots already moved from are null, so each item has to be tested before its Line is
        // read.
        auto it = std::find_if(Lines.begin(), Lines.end(), [&](const auto& item) { return item && item->Line == l; });
        if (it != Lines.end()) {
            kept.push_back(std::move(*it));
        } else {
            kept.push_back(std::make_unique<TDistributionLineGrx>(Lse, l));
        }
    }
    // What is still held in Lines after the moves belongs to lines that have left the curve.
    for (const auto& item : Lines)
        if (item)
            dropped = true;
    if (dropped) {
        // An item that goes may be selected or current in a view.
        if (TGrx* grx = Curve->GetGrx())
            grx->ClearSelected();
    }
    // This assignment destroys the dropped items, so it must come after ClearSelected, or a view
    // could keep a pointer to one of them.
    Lines = std::move(kept);
    // The bands made again only when the curve's list changed: they keep
    // the layout of the frame being drawn.
    const std::vector<TBrucknerBand> bands = c ? c->Stripes.Bands : std::vector<TBrucknerBand>();
    const auto same = [](const TBrucknerBand& a, const TBrucknerBand& b) {
        return a.Mode == b.Mode && a.Visible == b.Visible && a.DrawProjections == b.DrawProjections;
    };
    // A different curve object forces a rebuild even with equal bands. The four-iterator form of
    // std::equal also compares lengths, so an added or removed band counts as a change, as does a
    // new order of unlike bands.
    if (c != FBandsOf || !std::equal(bands.begin(), bands.end(), FBands.begin(), FBands.end(), same)) {
        Stripes->SetState();
        FBands = bands;
        FBandsOf = c;
    }
}

}  // namespace vialtro
