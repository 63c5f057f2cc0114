// An interchange in the plan view: its handle, a ring by which it is
// picked, drawn filled and outlined, the hit test on the ring, and its rows
// in the object inspector.
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "core/translate.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <cmath>
#include <vector>
#include <numbers>

namespace vialtro {

namespace {

constexpr double RingInner = 3.5, RingOuter = 5;

// The circle around the centre as the vertices of the open primitive.
void CircleVertices(double cx, double cy, double r)
{
    constexpr int n = 48;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        polyra::vcVertex2(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// The ring between the two radii, filled in the current colour.
void FillRing(double cx, double cy, double inner = RingInner, double outer = RingOuter)
{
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

bool TInterchange::HandlesVisible() const
{
    const auto& f = RoadServices().IntersectionsHandlesVisible;
    const TRoad* road = MainRoad();
    return f && road && f(*road);
}

void TInterchange::Draw()
{
    Printing = false;
    if (HandleX == Undefined || HandleY == Undefined)
        CalcHandlePos();
    if (HandleX != Undefined && HandleY != Undefined && HandlesVisible() && RingOnScreen()) {
        polyra::vcPushState(polyra::vcsmColor);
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
    if (!Calculated || !MainRoad() || !DivergeRoad() || !ZebrasVisible())
        return;
    const std::vector<TZebraStroke> strokes = ZebraStrokes();
    if (strokes.empty())
        return;
    polyra::vcPushState(polyra::vcsmColor);
    polyra::vcSetColor4f(1, 1, 1, 1);
    polyra::vcBegin(polyra::vcpmLines);
    for (const TZebraStroke& s : strokes) {
        polyra::vcVertex2(s.A.xi, s.A.yi);
        polyra::vcVertex2(s.B.xi, s.B.yi);
    }
    polyra::vcEnd();
    polyra::vcPopState();
}

void TInterchange::Print()
{
    if (!Calculated || !MainRoad() || !DivergeRoad())
        return;
    TGrx* grx = GetGrx();
    TGenericOutput* out = grx ? grx->Prn : nullptr;
    if (!out)
        return;
    Printing = true;
    out->SetLayer("Interchange");
    out->PrnSetPen(15, 10, 1, 1.0, false);
    for (const TZebraStroke& s : ZebraStrokes())
        out->PrnLine(s.A.xi, s.A.yi, s.B.xi, s.B.yi);
}

bool TInterchange::ZebrasVisible() const
{
    const auto& f = RoadServices().IntersectionsZebrasVisible;
    const TRoad* road = MainRoad();
    return f && road && f(*road);
}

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

double TInterchange::DistFromItem(double xi, double yi, TFloatData&)
{
    if (HandleX == Undefined || HandleY == Undefined || !HandlesVisible())
        return 1e100;
    const double d = std::hypot(xi - HandleX, yi - HandleY);
    return d >= RingInner && d <= RingOuter ? 0 : 1e100;
}

void TInterchange::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Διάφορα"));
    oi.AddString(TranslateText("Όνομα"), &Name, MakeSetter<&TInterchange::SetName>(this));
    oi.AddBoolean(TranslateText("Κλείδωμα"), &DivergeRec.DivLock, MakeSetter<&TInterchange::SetDivLock>(this));
    oi.Close();
}

bool TInterchange::SelectItemAt(double xi, double yi)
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

// ---- merges ----

namespace {

constexpr double MergeRingInner = 2, MergeRingOuter = 3;

// The first of the merge's roads that is there: the plan view's settings
// are asked through it.
const TRoad* AnyRoad(const TInterMerge& m)
{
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
        ExpandLimits(HandleX - 5, HandleY - 5);
        ExpandLimits(HandleX + 5, HandleY + 5);
    }
    ExpandLimits(KatCrossX, KatCrossY);
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

}  // namespace vialtro
