/*
 * Moves geometry between the parcels' polygon lists, the plan drawing and the plan's message pane,
 * and asks the road for points beside its axis. On the way out each vertex list becomes one
 * drawing line, with a text per vertex on request; on the way back a drawing line is checked
 * completely before the set is touched. The drawing functions find their layer through one shared
 * fallback. Messages depend on a pane finder registered beforehand through the reference that
 * CurrentPlanMessagePane returns; without one they are dropped.
 */
#include "parcels/kernel/kernel_utils.h"

#include "core/msg_event.h"
#include "core/translate.h"
#include "engine/vectors.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "road/road.h"
#include "road/road_services.h"

#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The given layer wins, then the current one, then the default one. The call returns a reference
// or throws, so callers need no null test.
vialtro::TDrawingLayer& TargetLayer(vialtro::TDrawing& Drawing, vialtro::TDrawingLayer* Layer)
{
    if (Layer)
        return *Layer;
    if (vialtro::TDrawingLayer* l = Drawing.CurrentLayer())
        return *l;
    if (vialtro::TDrawingLayer* l = Drawing.GetDefaultLayer())
        return *l;
    throw EVialtroError("The drawing has no layer");
}

}  // namespace

polyra::vcTLine RoadPointAtOffset(const vialtro::TRoad& Road, double Station, int32_t Side, double Distance)
{
    polyra::vcTLine r{};
    // NaN goes in first, so each early return leaves the points it did not reach recognisable.
    r.X1 = r.Y1 = r.X2 = r.Y2 = NaN;
    double x = 0, y = 0;
    int koryfi = -1, element = -1;
    Road.ItemsofAxis(Station, x, y, koryfi, element, 0);
    // Off the road the axis gives no point.
    if (koryfi < 0)
        return r;
    r.X1 = x;
    r.Y1 = y;
    if (Side != 0 && Side != 1)
        return r;
    // Positive distances lie right of the axis.
    const double d = Side == 0 ? -Distance : Distance;
    // Side 0 at distance 3.5 asks for the offset -3.5, side 1 for 3.5; a negative Distance
    // therefore changes sides.
    double px = NaN, py = NaN;
    Road.PointPerpToAxis(Station, d, px, py, koryfi, element, 0);
    if (koryfi >= 0) {
        r.X2 = px;
        r.Y2 = py;
    }
    return r;
}

vialtro::TDrawingLine* DrawVertexList(vialtro::TDrawing& Drawing, const TVertexList& List,
                                      vialtro::TDrawingLayer* Layer, bool WithIndices)
{
    if (!List.First())
        return nullptr;
    // Resolved once, so that the line and its index texts share one layer.
    vialtro::TDrawingLayer& layer = TargetLayer(Drawing, Layer);
    vialtro::TDrawingLine* line = layer.NewLine();
    for (const TVertex* v = List.First(); v; v = v->NextV())
        line->AddPoint(-1, v->X(), v->Y(), 0, false);
    // A closed list of three vertices gives four drawing points.
    if (List.Closed)
        line->AddPoint(-1, List.First()->X(), List.First()->Y(), 0, false);
    if (WithIndices)
        for (const TVertex* v = List.First(); v; v = v->NextV())
            DrawText(Drawing, std::to_string(v->Index), v->Point, &layer);
    return line;
}

void DrawPolySet(vialtro::TDrawing& Drawing, const TPolySet& Set, vialtro::TDrawingLayer* Layer, bool WithIndices)
{
    // A null slot of the set is skipped.
    for (int32_t i = 0; i < Set.Count(); ++i)
        if (const TVertexList* l = Set.Line(i))
            DrawVertexList(Drawing, *l, Layer, WithIndices);
}

vialtro::TDrawingLine* DrawSegment(vialtro::TDrawing& Drawing, const TLine2& Segment, vialtro::TDrawingLayer* Layer)
{
    vialtro::TDrawingLine* line = TargetLayer(Drawing, Layer).NewLine();
    line->AddPoint(-1, Segment.P1.X, Segment.P1.Y, 0, false);
    line->AddPoint(-1, Segment.P2.X, Segment.P2.Y, 0, false);
    return line;
}

vialtro::TDrawingString* DrawText(vialtro::TDrawing& Drawing, const std::string& Text, const TVector2& Point,
                                  vialtro::TDrawingLayer* Layer)
{
    vialtro::TDrawingString* s = TargetLayer(Drawing, Layer).NewString();
    s->SetX(Point.X);
    s->SetY(Point.Y);
    s->SetText(Text);
    return s;
}

TVertexList* PolySetLineFromDrawingLine(const vialtro::TDrawingLine& Line, TPolySet& Set, bool MakeCounterClockwise)
{
    const int32_t n = Line.Count();
    // Both refusals stand before NewLine, so a throw adds no half-filled list to the set.
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(Line.GetPointX(i)) || !std::isfinite(Line.GetPointY(i)))
            throw EGeometricError(TranslateText("Μη πεπερασμένη συντεταγμένη σε γραμμή σχεδίου"));
    if (n >= TVertexList::MaxPoints)
        throw EGeometricError(TranslateText("Πάρα πολλά σημεία σε γραμμή σχεδίου"));
    int32_t take = n;
    bool closed = Line.Closed;
    if (n >= 2) {
        const polyra::vcTVector2 first = polyra::vcVector2(Line.GetPointX(0), Line.GetPointY(0));
        const polyra::vcTVector2 last = polyra::vcVector2(Line.GetPointX(n - 1), Line.GetPointY(n - 1));
        // The repeated end is recognised within GeomTolerance: five points whose last falls on the
        // first become a closed list of four.
        if (polyra::vcVector2Same(first, last, GeomTolerance)) {
            closed = true;
            take = n - 1;
        }
    }
    TVertexList* l = Set.NewLine(closed);
    for (int32_t i = 0; i < take; ++i)
        l->AddAfterLast(TVector2{Line.GetPointX(i), Line.GetPointY(i)});
    if (MakeCounterClockwise && l->CalcSurface() < 0)
        l->Negate();
    return l;
}

std::function<vialtro::TRoadMessagePane*()>& CurrentPlanMessagePane()
{
    // Built at the first call and shared by all callers, which register or replace the finder by
    // assigning through the reference.
    static std::function<vialtro::TRoadMessagePane*()> pane;
    return pane;
}

void AddPlanMessage(const std::string& Text, int32_t Kind, const TVector2& Point)
{
    const auto& find = CurrentPlanMessagePane();
    // An unset finder and a finder that returns null end alike: the message is dropped in silence.
    vialtro::TRoadMessagePane* pane = find ? find() : nullptr;
    if (!pane)
        return;
    std::string text;
    switch (Kind) {
    case PlanMessageInformation:
        text = TranslateTextFmt("[Πληροφορία] %s", {Text});
        break;
    case PlanMessageError:
        text = TranslateTextFmt("[Λάθος] %s", {Text});
        break;
    case PlanMessageWarning:
        text = TranslateTextFmt("[Προειδοποίηση] %s", {Text});
        break;
    default:
        text = Text;
        break;
    }
    std::unique_ptr<vialtro::TMsgEvent> event = vialtro::NewMsgEvent(1, Point.X, Point.Y);
    // A kind outside the three known ones gets no prefix but still reaches the event and the pane
    // unchanged.
    event->ErrorType = Kind;
    pane->AddOrizMessage(text, event.get(), Kind);
}

}  // namespace vialtro::parcels
