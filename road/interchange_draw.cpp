// An interchange in the plan view: its handle, a ring by which it is
// picked, drawn filled and outlined, the hit test on the ring, and its rows
// in the object inspector.
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "core/translate.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "properties/dialog_editors.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "road/plan_junctions.h"
#include "road/pointing_steps.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

namespace vialtro {

namespace {

// The two radii are lengths in the plan, not on the screen, and DistFromItem tests the same pair,
// so what is drawn is what can be picked. A point 4 from the centre hits the ring, one 2 away
// falls through the hole. RingOnScreen measures with a literal 5, which has to follow RingOuter if
// that changes.
constexpr double RingInner = 3.5, RingOuter = 5;

// The circle around the centre as the vertices of the open primitive.
void CircleVertices(double cx, double cy, double r)
{
    // The 48 vertices lie 7.5 degrees apart and the first is not repeated at 360 degrees, because
    // both callers open primitives that close themselves, the filled polygon and the line loop.
    constexpr int n = 48;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        polyra::vcVertex2(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// The ring between the two radii, filled in the current colour.
void FillRing(double cx, double cy, double inner = RingInner, double outer = RingOuter)
{
    // Both circles are contours of one complex polygon, so the inner one becomes the hole. Filled
    // as two separate polygons they would give a full disc.
    polyra::vcBeginComplexPolygon();
    for (double r : {outer, inner}) {
        polyra::vcBegin(polyra::vcpmPolygonFilled);
        CircleVertices(cx, cy, r);
        polyra::vcEnd();
    }
    polyra::vcEndComplexPolygon();
}

void OutlineRing(double cx, double cy, double inner = RingInner, double outer = RingOuter)
{
    for (double r : {outer, inner}) {
        polyra::vcBegin(polyra::vcpmLineLoop);
        CircleVertices(cx, cy, r);
        polyra::vcEnd();
    }
}

// Whether the handle is small enough on screen to be drawn.
bool RingOnScreen() { return polyra::vcTransformDistance(5, 0) < 65536; }

}  // namespace

// The answer comes from a service callback asked with the main road. Without the callback or
// without a main road it is false, so the handle is then neither drawn by Draw nor hit by
// DistFromItem.
bool TInterchange::HandlesVisible() const
{
    const auto& f = RoadServices().IntersectionsHandlesVisible;
    const TRoad* road = MainRoad();
    return f && road && f(*road);
}

// Works in two stages: the handle is drawn even for an interchange that is not calculated, so that
// it can still be seen and picked, while the gore and the helper marks need a calculated one with
// both roads.
void TInterchange::Draw()
{
    // Print leaves this flag true, so it is put back before Zebra() is asked for here.
    Printing = false;
    // The handle's position is computed on the first drawing that needs it. CalcHandlePos may
    // leave it undefined, which is why the next condition tests the coordinates again.
    if (HandleX == Undefined || HandleY == Undefined)
        CalcHandlePos();
    if (HandleX != Undefined && HandleY != Undefined && HandlesVisible() && RingOnScreen()) {
        polyra::vcPushState(polyra::vcsmColor);
        // Green stands for a calculated interchange and red for one that is not; the outline below
        // repeats the choice in a darker, opaque shade.
        if (Calculated)
            polyra::vcSetColor4f(0.4f, 0.7f, 0, 0.6f);
        else
            polyra::vcSetColor4f(0.8f, 0, 0, 0.5f);
        FillRing(HandleX, HandleY);
        if (Calculated)
            polyra::vcSetColor4f(0.2f, 0.3f, 0, 1);
        else
            polyra::vcSetColor4f(0.4f, 0, 0, 1);
        OutlineRing(HandleX, HandleY);
        polyra::vcPopState();
    }
    // While one of its roads is being edited with the mouse the gore waits.
    if (const TGrx* grx = GetGrx(); grx && grx->PreviewMode) {
        const TGrxItem* current = grx->PreItem;
        if (current && (current == MainRoad() || current == DivergeRoad()))
            return;
    }
    if (!Calculated || !MainRoad() || !DivergeRoad())
        return;
    // Asked once, because the answer is needed both before the zebra, for the centre line, and
    // after it, for the critical points that must lie on top.
    const bool helper = HelperVisible();
    polyra::vcPushState(polyra::vcsmColor);
    if (helper && ZebraLine) {
        polyra::vcSetColor4f(1, 0, 1, 1);
        polyra::vcBegin(polyra::vcpmLineStrip);
        DrawKlothItem(*ZebraLine, true, [](double x, double y) { polyra::vcVertex2(x, y); });
        polyra::vcEnd();
    }
    if (ZebrasVisible()) {
        polyra::vcSetColor4f(1, 1, 1, 1);
        const TZebraDrawing& zebra = Zebra();
        const TZebraOutline& outline = zebra.Outline;
        // The arc and its strokes go together: when the arc is left out here, the list of
        // ArcStrokes below is replaced by a null pointer and skipped, so no strokes hang on a
        // missing edge.
        const bool arc = outline.HasArc && !outline.Backwards && RingOnScreen();
        // The outline keeps its angles in degrees while vcArc takes radians, hence the division;
        // 90 degrees arrives as about 1.571. The last argument turns with Diverge.
        if (arc)
            polyra::vcArc(outline.Centre.xi, outline.Centre.yi, outline.Radius, outline.A1 / DegPerRad,
                          outline.A2 / DegPerRad, !DivergeRec.Diverge);
        if (outline.Polyline.size() >= 2) {
            polyra::vcBegin(polyra::vcpmLineStrip);
            for (const TRealPoint& p : outline.Polyline)
                polyra::vcVertex2(p.xi, p.yi);
            polyra::vcEnd();
        }
        // One vcpmLines primitive takes the strokes of the lists together, two vertices to a
        // stroke, so both ends of a stroke have to be sent in pairs or the following strokes would
        // be joined wrongly.
        polyra::vcBegin(polyra::vcpmLines);
        for (const auto* list : {&zebra.Strokes, arc ? &outline.ArcStrokes : nullptr, &outline.LineStrokes})
            if (list)
                for (const TZebraStroke& s : *list) {
                    polyra::vcVertex2(s.A.xi, s.A.yi);
                    polyra::vcVertex2(s.B.xi, s.B.yi);
                }
        polyra::vcEnd();
    }
    if (helper) {
        const TDivergeRec& d = DivergeRec;
        polyra::vcSetColor4f(0.8f, 0, 0.8f, 1);
        polyra::vcLine(d.DstCriticalX, d.DstCriticalY, d.SrcCriticalX, d.SrcCriticalY);
        polyra::vcSetColor4f(1, 0, 1, 1);
        polyra::vcPoint(d.ZebraCriticalX, d.ZebraCriticalY);
    }
    polyra::vcPopState();
}

bool TInterchange::HelperVisible() const
{
    const auto& f = RoadServices().IntersectionsHelperVisible;
    const TRoad* road = MainRoad();
    return f && road && f(*road);
}

// Sends the gore to the printer output in plan coordinates. Nothing is sent when the interchange
// is not calculated, lacks a road, or has no drawing or printer behind it. The handle and the
// helper marks are screen aids and are left out.
void TInterchange::Print()
{
    if (!Calculated || !MainRoad() || !DivergeRoad())
        return;
    TGrx* grx = GetGrx();
    TGenericOutput* out = grx ? grx->Prn : nullptr;
    if (!out)
        return;
    // Set before Zebra() is asked for, and after the early returns, so a call that prints nothing
    // leaves the flag as it was. The next Draw clears it.
    Printing = true;
    out->SetLayer("Interchange");
    out->PrnSetPen(15, 10, 1, 1.0, false);
    const TZebraDrawing& zebra = Zebra();
    for (const TZebraStroke& s : zebra.Strokes)
        out->PrnLine(s.A.xi, s.A.yi, s.B.xi, s.B.yi);
    const TZebraOutline& outline = zebra.Outline;
    // The printer gets the angles in degrees and in rising order, whichever way the arc was found:
    // A1 = 120 and A2 = 30 are passed as 30 and 120.
    if (outline.HasArc)
        out->PrnCircleArc(outline.Centre.xi, outline.Centre.yi, outline.Radius, std::min(outline.A1, outline.A2),
                          std::max(outline.A1, outline.A2), false, 0);
    if (outline.Polyline.size() >= 2) {
        out->PrnPolylineBegin(false);
        for (const TRealPoint& p : outline.Polyline)
            out->PrnPolyPoint(p.xi, p.yi);
        out->PrnPolylineEnd(0);
    }
    for (const auto* list : {&outline.ArcStrokes, &outline.LineStrokes})
        for (const TZebraStroke& s : *list)
            out->PrnLine(s.A.xi, s.A.yi, s.B.xi, s.B.yi);
}

bool TInterchange::ZebrasVisible() const
{
    const auto& f = RoadServices().IntersectionsZebrasVisible;
    const TRoad* road = MainRoad();
    return f && road && f(*road);
}

// Paints the same ring in blue over the normal handle. It does not ask HandlesVisible and does not
// compute the position, so an undefined handle simply gives no highlight.
void TInterchange::DrawSelected()
{
    if (HandleX == Undefined || HandleY == Undefined || !RingOnScreen())
        return;
    polyra::vcPushState(polyra::vcsmColor);
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    FillRing(HandleX, HandleY);
    OutlineRing(HandleX, HandleY);
    polyra::vcPopState();
}

// The result is a yes or no in the form of a distance: 0 on the ring and 1e100 elsewhere,
// including the hole. A handle that is hidden or has no position cannot be hit, even where it was
// last drawn.
double TInterchange::DistFromItem(double xi, double yi, TFloatData&)
{
    if (HandleX == Undefined || HandleY == Undefined || !HandlesVisible())
        return 1e100;
    const double d = std::hypot(xi - HandleX, yi - HandleY);
    return d >= RingInner && d <= RingOuter ? 0 : 1e100;
}

// The rows are given the address of a field or a getter for reading, but changes go through the
// setters SetName, SetSpecs and SetDivLock, so the work those do is not bypassed by an edit in the
// inspector.
void TInterchange::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Διάφορα"));
    oi.AddString(TranslateText("Όνομα"), &Name, MakeSetter<&TInterchange::SetName>(this));
    oi.AddTyped(TranslateText("Προδιαγραφές"), PropertyClassOf<TDialogProperty>(),
                MakeGetter<&TInterchange::SpecsText>(this), MakeSetter<&TInterchange::SetSpecs>(this));
    oi.AddBoolean(TranslateText("Κλείδωμα"), &DivergeRec.DivLock, MakeSetter<&TInterchange::SetDivLock>(this));
    oi.Close();
}

// Shows where the interchange would lie along the main road: an arrow at either end of its stretch
// and a ring at the end of the common length. It works from DivergeRec and the main road alone and
// does not need a finished calculation.
void TInterchange::PreDraw()
{
    const TRoad* road = MainRoad();
    if (!road)
        return;
    const TDivergeRec& d = DivergeRec;
    const double a = d.DecelerationLength + d.TransLength;
    const double span = DstK1K2Length(false);
    double start = 0, end = 0, marker = 0, c = 0, b = 0;
    // The speed-change lane lies before Xth in one case and after it in the other. With Xth 1000,
    // a 150, span 60 and D1Length 20, the first case gives 850 to 1060 with the marker at 1020,
    // the second 940 to 1150 with the marker at 980.
    if (d.DstApoklisi) {
        start = d.Xth - a;
        end = d.Xth + span;
        marker = d.Xth + d.D1Length;
        b = 90;
    } else {
        start = d.Xth - span;
        end = d.Xth + a;
        marker = d.Xth - d.D1Length;
        c = -90;
    }
    const auto axis = [road](double station, double& x, double& y, double& dir) {
        int koryfi = -1, element = -1;
        // The index starts at -1 and a negative value afterwards means that the station is not on
        // the axis; x and y are then not to be used.
        dir = road->ItemsofAxis(station, x, y, koryfi, element, 0);
        return koryfi >= 0;
    };
    double sx = 0, sy = 0, f = 0, ex = 0, ey = 0, e = 0;
    const bool startOn = axis(start, sx, sy, f);
    const bool endOn = axis(end, ex, ey, e);
    polyra::vcPushState(polyra::vcsmColor);
    // Red tells that at least one end falls off the main road's axis. The end that is still on it
    // gets its arrow in that colour.
    if (startOn && endOn)
        polyra::vcSetColor4f(0, 0, 1, 1);
    else
        polyra::vcSetColor4f(1, 0, 0, 1);
    // Anything but -1 counts as side 1, so the products with side below cannot become 0.
    const double side = d.SrcSide == -1 ? -1 : 1;
    // At the end where the ramp lies the arrow is turned 90 degrees from the axis towards its
    // side. In the second case, c = -90 gives f + 90 for side 1 and f - 90 for side -1; in the
    // first, c = 0 leaves it pointing back along the axis.
    if (startOn)
        DrawArrowSymbol(sx, sy, side > 0 ? f + 180 + c : f - 180 - c, 24, 12, 0);
    if (endOn)
        DrawArrowSymbol(ex, ey, side > 0 ? e + b : e - b, 24, 12, 0);
    double offset = 0;
    if (const TParLine* line = road->ParLineByID(static_cast<int>(side) * 51))
        offset = line->GetWidthAtXth(d.Xth);
    // Offsets carry the sign of the side, so the subtraction moves towards the axis on both: with
    // DstRoadLEA 0.5, 4.5 becomes 4 and -4.5 becomes -4.
    offset -= side * d.DstRoadLEA;
    double mx = 0, my = 0;
    int koryfi = -1, element = -1;
    road->PointPerpToAxis(marker, offset, mx, my, koryfi, element, 0);
    if (koryfi >= 0) {
        FillRing(mx, my);
        OutlineRing(mx, my);
    }
    polyra::vcPopState();
}

bool TInterchange::SelectItemAt(double xi, double yi) { return SelectAsWhole(*this, xi, yi); }

// ---- merges ----

namespace {

// A merge has a smaller ring than an interchange. Draw, DrawSelected and DistFromItem share this
// pair, and ReCalcLimits has to leave room for the outer radius.
constexpr double MergeRingInner = 2, MergeRingOuter = 3;

// The first of the merge's roads that is there: the plan view's settings
// are asked through it.
const TRoad* AnyRoad(const TInterMerge& m)
{
    // The main road is preferred, then Road1, then Road2; null comes back when the merge has none
    // of them, and both visibility questions then answer false.
    for (const TRoad* road : {m.MainRoad(), m.Road1(), m.Road2()})
        if (road)
            return road;
    return nullptr;
}

}  // namespace

bool TInterMerge::HandlesVisible() const
{
    const auto& f = RoadServices().IntersectionsHandlesVisible;
    const TRoad* road = AnyRoad(*this);
    return f && road && f(*road);
}

bool TInterMerge::ZebrasVisible() const
{
    const auto& f = RoadServices().IntersectionsZebrasVisible;
    const TRoad* road = AnyRoad(*this);
    return f && road && f(*road);
}

void TInterMerge::Draw()
{
    if (HandlesVisible() && RingOnScreen()) {
        polyra::vcPushState(polyra::vcsmColor);
        polyra::vcSetColor4f(0.4f, 0.7f, 0, 0.6f);
        FillRing(HandleX, HandleY, MergeRingInner, MergeRingOuter);
        polyra::vcSetColor4f(0.2f, 0.3f, 0, 1);
        OutlineRing(HandleX, HandleY, MergeRingInner, MergeRingOuter);
        polyra::vcPopState();
    }
    polyra::vcSetColor4f(1, 1, 1, 1);
    if (ZebrasVisible())
        DrawVirtualLea();
}

void TInterMerge::DrawSelected()
{
    if (!RingOnScreen())
        return;
    polyra::vcPushState(polyra::vcsmColor);
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    FillRing(HandleX, HandleY, MergeRingInner, MergeRingOuter);
    OutlineRing(HandleX, HandleY, MergeRingInner, MergeRingOuter);
    polyra::vcPopState();
}

// Draws on both roads the last 10 of the line that runs through the crossing point, parallel to
// the axis. A crossing at station 250 and offset 4.2 gives the stretch from 240 to 250 at 4.2. A
// road that is missing or does not reach the point is passed over.
void TInterMerge::DrawVirtualLea() const
{
    if (LeaCrossX2 == Undefined || LeaCrossY2 == Undefined || LeaCrossX == Undefined || LeaCrossY == Undefined)
        return;
    for (const TRoad* road : {Road1(), Road2()}) {
        if (!road)
            continue;
        double d = 0;
        const double x = road->KmPosOfPoint(TRealPoint{LeaCrossX, LeaCrossY}, d);
        if (x != Undefined && std::isfinite(d))
            DrawRoadParLineSection(*road, d, x - 10, x);
    }
}

void TInterMerge::DrawRoadParLineSection(const TRoad& myRoad, double AxisDist, double XthStart, double XthStop)
{
    if (!std::isfinite(XthStart) || !std::isfinite(XthStop) || !std::isfinite(AxisDist))
        return;
    // About a point a metre; a stretch longer than the longest road asked
    // for is drawn with no more points than that.
    const double span = std::fabs(XthStop - XthStart);
    // The cap is applied before the conversion, since a double too large for int has no defined
    // result. The lower bound of 1 keeps the division below valid: a span of 0.3 rounds to 0 but
    // still gives two vertices, a span of 10 gives eleven.
    const int n = std::max(1, static_cast<int>(std::min(std::nearbyint(span), 1e6)));
    polyra::vcBegin(polyra::vcpmLineStrip);
    for (int i = 0; i <= n; ++i) {
        double x = 0, y = 0;
        int v = -1, e = -1;
        myRoad.PointPerpToAxis(XthStart + i * (XthStop - XthStart) / n, AxisDist, x, y, v, e, 0);
        polyra::vcVertex2(x, y);
    }
    polyra::vcEnd();
}

double TInterMerge::DistFromItem(double xi, double yi, TFloatData&)
{
    if (!HandlesVisible())
        return 1e100;
    const double d = std::hypot(xi - HandleX, yi - HandleY);
    return d >= MergeRingInner && d <= MergeRingOuter ? 0 : 1e100;
}

// The merge is picked as one piece, so whatever the base call found is replaced by item 0 with a
// count of 1. The answer tells whether an item was already set after the base call, and so has to
// be read before the overwrite.
bool TInterMerge::SelectItemAt(double xi, double yi)
{
    TBoundedGrxItem::SelectItemAt(xi, yi);
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    const bool had = grx->CurrentData.Item >= 0;
    grx->CurrentData.Item = 0;
    grx->CurrentData.Count = 1;
    return had;
}

void TInterMerge::ReCalcLimits()
{
    ClearLimits();
    if (HandleX != Undefined && HandleY != Undefined) {
        // A margin of 5 around the handle contains the outer ring of 3, so the ring does not stick
        // out of the merge's limits.
        ExpandLimits(HandleX - 5, HandleY - 5);
        ExpandLimits(HandleX + 5, HandleY + 5);
    }
    ExpandLimits(KatCrossX, KatCrossY);
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

}  // namespace vialtro
