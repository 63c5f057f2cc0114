// The road in a plan view: its filled surface, arrows, slope ticks, vertex
// polygon, curve construction lines, axis and section stations, in that
// order. What hangs on the axis otherwise (its lines, widenings,
// structures) are items of their own that the view lists and draws.
#include "road/road.h"

#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/transition_curve.h"
#include "graphics/grx.h"
#include "graphics/layer_view_vars.h"
#include "graphics/screen_drawing.h"
#include "road/axis_sampler.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road_draw_pinakakia.h"
#include "road/road_insert.h"
#include "road/road_pick_visibility.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

constexpr uint32_t SolidPattern = 0xFFFFFFFFu;

// Starts the pattern at its beginning as well, but leaves the pattern scale as it was; DrawAxis
// sets that itself.
void SetSimplePattern(uint32_t Pattern)
{
    polyra::vcSetLinePattern(polyra::vcTLinePattern(Pattern));
    polyra::vcSetLinePatternOffset(0);
}

const THoriz* PlanOf(const TRoad& road) { return dynamic_cast<const THoriz*>(road.Owner); }

// The road's display switches in the plan view; the defaults of a new road
// without a view (filled, no slope colouring).
const TRoadLayerViewVars& ViewVarsOf(const TRoad& road)
{
    // Static because a reference to it is returned. Callers can therefore read the switches
    // without testing for null.
    static const TRoadLayerViewVars defaults(nullptr);
    const auto& settings = RoadServices().RoadViewSettings;
    if (settings)
        if (const TRoadLayerViewVars* vars = settings(road))
            return *vars;
    return defaults;
}

bool IsHelperRoad(const TRoad& road) { return PlanOf(road) && road.GetIntersectionOfHelper(); }

// A vertex or a radius of the road being dragged in its view.
bool BeingDragged(const TRoad& road, const TGrx* grx)
{
    // The dragged road is recognised by PreItem, and only moving a vertex or setting a radius
    // counts; other preview modes do not.
    return grx && grx->PreviewMode && grx->PreItem == &road &&
           (grx->CurrentData.PreMode == RoadMoveVertex || grx->CurrentData.PreMode == RoadSetRadius);
}

// The vertex polygon in the current pattern, a leg at a time: the pattern
// starts anew at each vertex, so a leg is drawn the same however the legs
// before it changed length.
void DrawVertexPolygon(const std::vector<std::unique_ptr<TRoadPI>>& vertices)
{
    for (size_t i = 1; i < vertices.size(); ++i) {
        polyra::vcSetLinePatternOffset(0);
        polyra::vcBegin(polyra::vcpmLines);
        polyra::vcVertex2(vertices[i - 1]->X, vertices[i - 1]->Y);
        polyra::vcVertex2(vertices[i]->X, vertices[i]->Y);
        polyra::vcEnd();
    }
}

// Degrees from -180 to 180, as ArcVertices is given them.
double Deg(double y, double x) { return std::atan2(y, x) * 180 / M_PI; }

}  // namespace

// The road's place in its plan's list, found by address. It is -1 for a road without a plan or one
// not in the list, so test it before using it as an index.
int TRoad::Index() const
{
    const THoriz* plan = PlanOf(*this);
    if (!plan)
        return -1;
    for (size_t i = 0; i < plan->RoadList.size(); ++i)
        if (plan->RoadList[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

// Without a view the scale is the length that one metre gets under the current transform, so the
// result then depends on the matrix in force at the call. A transform without a finite length
// counts as 1.
double TRoad::ViewPixelsPerMetre() const
{
    if (const TGrx* grx = GetGrx())
        return grx->ViewScaleX;
    const double s = std::fabs(polyra::vcTransformDistance(1, 0));
    return std::isfinite(s) ? s : 1;
}

void TRoad::ResetParlinesDraw()
{
    for (const auto& line : ParLinesList)
        line->DrawDone = false;
}

// Returns the station ranges whose axis may reach the pixels drawn to, in ascending order and
// merged where they touch. The test is by boxes, so a range can be listed although nothing of it
// shows. When the area can't be told, one endless range stands for the whole road.
std::vector<std::pair<double, double>> TRoad::ShownAxisStretches() const
{
    const int n = PICount();
    // Without a viewport the scissor stays empty: everything is drawn.
    int32_t sx1 = 0, sy1 = 0, sx2 = -1, sy2 = -1;
    polyra::vcGetScissor(sx1, sy1, sx2, sy2);
    if (sx2 < sx1 || sy2 < sy1 || n < 2)
        return {{-INFINITY, INFINITY}};
    // The scissor (pixels from the viewport's corner, where the transform
    // leads) in the world, widened by 16 pixels for line widths and caps.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // The scissor's last pixel belongs to it, hence 17 on the far sides against 16 on the near
    // ones. Four corners are taken because a turned view maps the rectangle to a slanted one, of
    // which the surrounding box is used.
    for (auto [px, py] : {std::pair<double, double>{sx1 - 16.0, sy1 - 16.0}, {sx2 + 17.0, sy1 - 16.0},
                          {sx1 - 16.0, sy2 + 17.0}, {sx2 + 17.0, sy2 + 17.0}}) {
        polyra::vcInverseTransformPoint(px, py);
        if (!std::isfinite(px) || !std::isfinite(py))
            return {{-INFINITY, INFINITY}};
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px);
        y1 = std::max(y1, py);
    }
    // From the start of vertex k's curve to the start of the next one the
    // axis stays inside the box of vertices k - 1 to k + 1: a curve lies in
    // the corner of its tangents, a straight on its leg of the polygon.
    std::vector<std::pair<double, double>> shown;
    for (int k = 0; k < n; ++k) {
        double bx0 = INFINITY, by0 = INFINITY, bx1 = -INFINITY, by1 = -INFINITY;
        // For vertex 2 of a longer road the box covers vertices 1 to 3, and the range runs from
        // the start of curve 2 to the start of curve 3.
        for (int j = std::max(0, k - 1); j <= std::min(n - 1, k + 1); ++j) {
            const TRoadPI& pi = *PIList[static_cast<size_t>(j)];
            bx0 = std::min(bx0, pi.X);
            by0 = std::min(by0, pi.Y);
            bx1 = std::max(bx1, pi.X);
            by1 = std::max(by1, pi.Y);
        }
        if (bx1 < x0 || bx0 > x1 || by1 < y0 || by0 > y1)
            continue;
        // The first and last ranges are open-ended, so stations before the first vertex or beyond
        // the last are not lost.
        const double from = k == 0 ? -INFINITY : PIList[static_cast<size_t>(k)]->CurveStart();
        const double to = k == n - 1 ? INFINITY : PIList[static_cast<size_t>(k + 1)]->CurveStart();
        // Neighbouring ranges share a bound and join here: with vertices 1 and 2 shown, the result
        // is one range from the start of curve 1 to the start of curve 3. A vertex passed over
        // leaves a gap.
        if (!shown.empty() && shown.back().second >= from)
            shown.back().second = std::max(shown.back().second, to);
        else
            shown.emplace_back(from, to);
    }
    return shown;
}

// Samples the axis at corners, at curve ends and inside the curves in view, with strictly rising
// stations. Straights get no points between their ends. The flag in each sample tells whether its
// station lies in a shown stretch.
std::vector<TRoad::TAxisSample> TRoad::AxisSamples(double step) const
{
    std::vector<TAxisSample> samples;
    // Written as a negation so that a step that is not a number is refused too.
    if (!(step > 0) || PIList.empty())
        return samples;
    // Only the stretches of the axis that can reach the pixels drawn to are
    // sampled within their curves.
    const std::vector<std::pair<double, double>> shown = ShownAxisStretches();
    size_t stretch = 0;
    // Whether [a, b] meets a shown stretch; a never decreases.
    const auto meets = [&](double a, double b) {
        // The cursor only moves forward, which saves a search for each sample. Asking for an
        // earlier station after a later one could miss a stretch already passed.
        while (stretch < shown.size() && shown[stretch].second < a)
            ++stretch;
        return stretch < shown.size() && shown[stretch].first <= b;
    };
    const auto add = [&](double s, double x, double y) {
        // A curve that begins where the one before it ended would give the same station twice; the
        // second is dropped.
        if (samples.empty() || s > samples.back().Station)
            samples.push_back({s, meets(s, s), x, y});
    };
    TAxisSampler axis(*this);
    for (const auto& pi : PIList) {
        const TKorElement* first = nullptr;
        const TKorElement* last = nullptr;
        for (const auto& e : pi->Elements)
            if (e->Length > 0) {
                // Elements of no length are passed over, so the group's ends come from elements
                // that really have a start and an end.
                first = first ? first : e.get();
                last = e.get();
            }
        if (!first) {
            // A corner without a curve, or an end of the road.
            if (pi->KorType != KorAuxiliary)
                add(pi->KKiloPos, pi->X, pi->Y);
            continue;
        }
        // The group's own grid from its start, so that it is drawn the same
        // wherever the road before it changed length: equal parts of about
        // the step (up to one and a half of it), at most 20000.
        const double a = first->Kilopos, b = last->Kilopos + last->Length;
        // Both ends of the curve are added whether it shows or not, so that the straights beside
        // it keep their end points.
        add(a, first->X1, first->Y1);
        if (!(b > a))
            continue;
        if (meets(a, b)) {
            const double length = b - a;
            // A curve of 47 with a step of 10 gives round(4.7) = 5 parts of 9.4 each; one of 14
            // gives a single part and so no inner point.
            const int parts = static_cast<int>(std::clamp(std::round(length / step), 1.0, 20000.0));
            for (int j = 1; j < parts; ++j) {
                const double s = a + length * j / parts;
                double x = 0, y = 0;
                // A station the sampler can't place is left out, and the line then runs on to the
                // next point.
                if (axis.At(s, x, y))
                    add(s, x, y);
            }
        }
        add(b, last->X2, last->Y2);
    }
    return samples;
}

namespace {

// The vertices of a cubic transition every 0.2 m of abscissa (at least 2),
// from its start (entering) or its end (leaving) on.
void AddCubicVertices(const KlothItemType& item, std::vector<TRealPoint>& out)
{
    // The starting point itself is not added; the first vertex lies one part further on.
    const double a = std::fabs(item.LenStart - item.LenStop);
    if (!(a > 0) || !std::isfinite(a))
        return;
    // An abscissa of 50 gives 250 parts of 0.2 and one of 0.1 still gives 2. The cap keeps the
    // count within an int.
    const double count = std::clamp(std::nearbyint(a / 0.2), 2.0, 1e6);
    const int n = static_cast<int>(count);
    // An entering transition is walked upwards from LenStart, a leaving one downwards from
    // LenStop.
    const double s = item.FirstKloth ? a / n : -a / n;
    double e = item.FirstKloth ? item.LenStart : item.LenStop;
    for (int i = 0; i < n; ++i) {
        const double g = e + s;
        // A downward step can end just below zero. It is held at zero, and that point is the last
        // one.
        e = g < 0 ? 0.0 : g;
        double x = 0, y = 0;
        TransitionItemPointAt(e, item, x, y, item.ParabType);
        out.push_back({x, y});
        if (g < 0)
            break;
    }
}

// The vertices of an arc from (X1, Y1) to (X2, Y2) about the centre, as the
// view's arc drawing places them for the pixel radius.
void AddArcVerticesTo(double XO, double YO, double R, double X1, double Y1, double X2, double Y2, bool Left,
                      double PixelsPerMetre, std::vector<TRealPoint>& out)
{
    const double a1 = Deg(Y1 - YO, X1 - XO), a2 = Deg(Y2 - YO, X2 - XO);
    // A right turn passes its angles in swapped order along with the sign -1, where a left turn
    // passes them as they are with 1.
    if (Left)
        ArcVertices(XO, YO, R, a1, a2, 1, R * PixelsPerMetre, out);
    else
        ArcVertices(XO, YO, R, a2, a1, -1, R * PixelsPerMetre, out);
}

}  // namespace

// Builds the axis as runs of connected pieces and keeps them until the scale, the vertex count or
// the hashed geometry changes. The reference leads into the road's own cache, so a later call that
// rebuilds it invalidates the pieces and points a caller still holds.
const std::vector<TRoad::TAxisDrawRun>& TRoad::AxisDrawRuns()
{
    // The scale is part of the cache's key because the arcs' vertices are placed for their radius
    // in pixels; zooming must rebuild them.
    const double scale = std::fabs(polyra::vcTransformDistance(1, 0));
    // The vertices and their groups' ends, hashed: a road put back as it was
    // (an edit undone, a drag let go) without a word still draws as it is.
    uint64_t key = 1469598103934665603ull;
    const auto mix = [&key](double v) {
        // The bits of the number are hashed, not its rounded value, so even the smallest change of
        // a coordinate gives another key. The order of the values counts as well.
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        key = (key ^ bits) * 1099511628211ull;
    };
    for (const auto& pi : PIList) {
        mix(pi->X);
        mix(pi->Y);
        mix(pi->CalcError ? 1 : 0);
        for (const auto& e : pi->Elements) {
            mix(e->X1);
            mix(e->Y1);
            mix(e->X2);
            mix(e->Y2);
            mix(e->Length);
        }
    }
    if (FAxisDrawValid && FAxisDrawScale == scale && FAxisDrawVertices == PIList.size() && FAxisDrawKey == key)
        return FAxisDraw;
    FAxisDraw.clear();
    FAxisDrawScale = scale;
    FAxisDrawVertices = PIList.size();
    FAxisDrawKey = key;
    // Marked valid before the early return, so the empty result of a road without vertices is kept
    // too.
    FAxisDrawValid = true;
    const int n = PICount();
    if (n == 0)
        return FAxisDraw;
    FAxisDraw.emplace_back();
    // The returned reference is good only until the next piece is added, as the vector may then
    // move its elements. The loop below finishes one piece before it asks for another.
    const auto piece = [this](double from, double to) -> TAxisDrawPiece& {
        FAxisDraw.back().Pieces.push_back({from, to, {}});
        return FAxisDraw.back().Pieces.back();
    };
    // The road's first vertex is a piece of one point, to which the first straight is later
    // joined.
    piece(-INFINITY, -INFINITY).Points.push_back({PIList[0]->X, PIList[0]->Y});
    for (int k = 1; k < n - 1; ++k) {
        TRoadPI& pi = *PIList[static_cast<size_t>(k)];
        if (pi.KorType == KorAuxiliary)
            continue;
        // A vertex whose curve could not be calculated ends the run. The next piece opens a new
        // one that is not joined to it, so the axis shows a gap there and not a false line.
        if (pi.CalcError) {
            FAxisDraw.emplace_back();
            continue;
        }
        if (pi.Elements.empty()) {
            // A corner without a curve is a single point; the straights on both sides meet in it.
            piece(pi.KKiloPos, pi.KKiloPos).Points.push_back({pi.X, pi.Y});
            continue;
        }
        const TKorElement& first = *pi.Elements.front();
        const TKorElement& last = *pi.Elements.back();
        // The piece's stations run over the whole group, and DrawAxis compares this range with the
        // shown stretches.
        TAxisDrawPiece& p = piece(first.Kilopos, last.Kilopos + last.Length);
        std::vector<TRealPoint>& pts = p.Points;
        pts.push_back({first.X1, first.Y1});
        // One turning direction, taken from the vertex, is used for the arcs of the group.
        const bool left = pi.LeftTurnKor();
        for (const auto& element : pi.Elements) {
            const TKorElement& e = *element;
            if (!(e.Length > 0))
                continue;
            switch (e.ElementType) {
            case ElementArc:
            case ElementSideArcFirst:
            case ElementSideArcLast:
                if (const auto* arc = dynamic_cast<const TGeneralCycleElement*>(&e))
                    AddArcVerticesTo(arc->XO, arc->YO, arc->R, e.X1, e.Y1, e.X2, e.Y2, left, scale, pts);
                break;
            case ElementKlothIn:
                pts.push_back({e.X1, e.Y1});
                // With a radius of 0.01 or less no curve points are made and only the start of the
                // transition remains.
                if (const auto* t = dynamic_cast<const TTransitionFields*>(&e); t && t->R > 0.01) {
                    DrawKlothItem(pi.GetKlothItemsIn(), false, [&](double x, double y) { pts.push_back({x, y}); });
                    pts.push_back({e.X2, e.Y2});
                }
                break;
            case ElementKlothOut:
                // A leaving transition adds neither of its own ends: it goes on from what the
                // element before it left, and the group's end is added after the loop.
                if (const auto* t = dynamic_cast<const TTransitionFields*>(&e); t && t->R > 0.01)
                    DrawKlothItem(pi.GetKlothItemsOut(), false, [&](double x, double y) { pts.push_back({x, y}); });
                break;
            case ElementEgg:
            // The egg has three element types with consecutive numbers, and they are drawn alike
            // from the vertex's egg items.
            case ElementEgg + 1:
            case ElementEgg + 2:
                pts.push_back({e.X1, e.Y1});
                DrawKlothItem(pi.GetKlothItemsEgg(), false, [&](double x, double y) { pts.push_back({x, y}); });
                pts.push_back({e.X2, e.Y2});
                break;
            case ElementCubicIn:
                pts.push_back({e.X1, e.Y1});
                if (const auto* t = dynamic_cast<const TTransitionFields*>(&e); t && t->R > 0.01) {
                    AddCubicVertices(pi.GetCubicItemsIn(), pts);
                    pts.push_back({e.X2, e.Y2});
                }
                break;
            case ElementCubicOut:
                if (const auto* t = dynamic_cast<const TTransitionFields*>(&e); t && t->R > 0.01)
                    AddCubicVertices(pi.GetCubicItemsOut(), pts);
                break;
            default:
                break;
            }
        }
        // Closes the group at its exact end, whatever the last element added. A point repeated
        // here only makes a segment of no length.
        pts.push_back({last.X2, last.Y2});
    }
    // With a single vertex the first piece already holds it, so no end piece is added.
    if (n >= 2)
        piece(INFINITY, INFINITY).Points.push_back({PIList.back()->X, PIList.back()->Y});
    return FAxisDraw;
}

void TRoad::DrawAxis()
{
    polyra::vcPushState(polyra::vcsmLine | polyra::vcsmColor);
    if (IsHelperRoad(*this)) {
        polyra::vcSetColor4f(1, 1, 0, 1);
        // The scale shortens the dashes of a helper road: 4, 2, 0.5, 2 become 0.8, 0.4, 0.1, 0.4,
        // so its axis looks finer than a main road's.
        polyra::vcSetLinePatternScale(0.2);
    } else {
        polyra::vcSetColor4f(1, 1, 1, 1);
        polyra::vcSetLinePatternScale(1);
    }
    static constexpr std::array<double, 4> dash{4, 2, 0.5, 2};
    polyra::vcSetLinePattern(polyra::vcTLinePattern(std::span<const double>(dash)));
    polyra::vcSetLinePatternOffset(0);
    polyra::vcSetLineStyle(0);
    const std::vector<std::pair<double, double>> shown = ShownAxisStretches();
    // A strip a curve group, from the end of the group before it: the dash
    // pattern starts anew with every strip, so that a strip looks the same
    // whichever other groups a frame passes over.
    for (const TAxisDrawRun& run : AxisDrawRuns()) {
        size_t stretch = 0;
        const TRealPoint* from = nullptr;
        for (const TAxisDrawPiece& p : run.Pieces) {
            if (p.Points.empty())
                continue;
            // Pieces come in rising station order, so the search for a stretch goes on from where
            // the piece before left it.
            while (stretch < shown.size() && shown[stretch].second < p.From)
                ++stretch;
            const bool near = stretch < shown.size() && shown[stretch].first <= p.To;
            polyra::vcBegin(polyra::vcpmLineStrip);
            // This join draws the straight between two groups. The first piece of a run has
            // nothing to join to, which keeps the gap between runs.
            if (from)
                polyra::vcVertex2(from->xi, from->yi);
            // A curve far outside the pixels drawn to keeps its two ends, so
            // that the straights on both sides stay as they are.
            if (near || p.Points.size() <= 2) {
                for (const TRealPoint& v : p.Points)
                    polyra::vcVertex2(v.xi, v.yi);
            } else {
                polyra::vcVertex2(p.Points.front().xi, p.Points.front().yi);
                polyra::vcVertex2(p.Points.back().xi, p.Points.back().yi);
            }
            polyra::vcEnd();
            // Points into the cached pieces and so holds only while they are not rebuilt; nothing
            // in this loop does that.
            from = &p.Points.back();
        }
    }
    polyra::vcPopState();
}

namespace {

// The sight rays of the picked vertex's curve, every 10 m over the curve
// from where a driver first needs to see into it: on the inner side of the
// turn, ahead of the driver on a right turn, behind on a left one.
void DrawSightRays(TRoad& road, int i)
{
    const TGrx* grx = road.GetGrx();
    const TRoadLayerViewVars& vars = ViewVarsOf(road);
    if (!grx || grx->CurrentItem() != &road || grx->PreviewMode || grx->CurrentData.SelMode != 0)
        return;
    // DrawPICurve calls this for every valid vertex it draws, neighbours included, so the test
    // against the current item keeps the rays to the picked one. The road's two end vertices have
    // no curve to look into.
    if (i <= 0 || i >= road.PICount() - 1 || i != grx->CurrentData.Item)
        return;
    if (!vars.ShowOpticalRays || !vars.KorDetail || !road.Calculated)
        return;
    // The table is made on first need and stays with the road. Without a factory it remains null
    // and no rays are drawn.
    if (!road.SafetyTable && RoadServices().NewSafetyTable)
        road.SafetyTable = RoadServices().NewSafetyTable(road);
    TRoadSafetyTable* table = road.SafetyTable.get();
    if (!table)
        return;
    // An auxiliary vertex has its rays taken from the vertex before it.
    TRoadPI* pi = road.iPI(road.iPI(i)->KorType == KorAuxiliary ? i - 1 : i);
    const TRoadPI* last = road.iPI(road.PICount() - 1);
    if (!pi || !last)
        return;
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetColor(0xFF00282Fu);
    const auto ray = [](const polyra::vcTVector2& a, const polyra::vcTVector2& b) {
        polyra::vcBegin(polyra::vcpmLines);
        polyra::vcVertex2(a.X, a.Y);
        polyra::vcVertex2(b.X, b.Y);
        polyra::vcEnd();
    };
    // A table that cannot be built, or a station without an operating
    // speed, ends the rays: what was drawn stays.
    try {
        table->Calculate();
        if (table->IsCalculated()) {
            const double start = pi->CurveStart(), end = pi->CurveEnd();
            polyra::vcTVector2 r1, r2, l1, l2;
            double shR = Undefined, shL = Undefined;
            if (pi->LeftTurnKor()) {
                // Asked a hair inside the curve, so that the sight distance is that of the curve
                // and not of what follows it.
                table->FindShAtXth(end - 0.0001, shR, shL);
                if (shL != Undefined && std::isfinite(shL))
                    for (double x = std::min(end + shL, last->CurveEnd()); x > start; x -= 10) {
                        table->LoadRayAtXth(x, r1, r2, l1, l2, shR, shL);
                        if (shL != Undefined)
                            ray(l1, l2);
                    }
            } else {
                table->FindShAtXth(start + 0.0001, shR, shL);
                if (shR != Undefined && std::isfinite(shR))
                    for (double x = std::max(start - shR, 0.0); x < end; x += 10) {
                        table->LoadRayAtXth(x, r1, r2, l1, l2, shR, shL);
                        if (shR != Undefined)
                            ray(r1, r2);
                    }
            }
        }
    } catch (const std::exception&) {
    }
    // Reached after an exception as well, so the pushed state is taken back in either case.
    polyra::vcPopState();
}

}  // namespace

// Draws one vertex's construction lines. Mode 0 is the faint form for the whole road, 1 the
// stronger one for the neighbours of the picked vertex, and 2 the full form for the picked one,
// with centre marks and dashed axes.
void TRoad::DrawPICurve(int i, int Mode)
{
    TRoadPI* pi = iPI(i);
    if (!pi || i < 0 || i >= PICount())
        return;
    const TGrx* grx = GetGrx();
    const bool demo = grx && grx->Demonstration;
    const float o = demo ? 0.5f : Mode == 0 ? 0.2f : Mode == 1 ? 0.5f : 1.0f;
    polyra::vcPushState(polyra::vcsmAll);
    const bool err = pi->CalcError;
    const auto line = [](double x1, double y1, double x2, double y2) {
        polyra::vcBegin(polyra::vcpmLines);
        polyra::vcVertex2(x1, y1);
        polyra::vcVertex2(x2, y2);
        polyra::vcEnd();
    };
    // Puts the solid pattern back but not the colour. The loop sets a colour for each element, so
    // the purple does not reach the next one.
    const auto dashed = [&](uint32_t pattern, double x1, double y1, double x2, double y2) {
        polyra::vcSetColor4f(0.5f, 0, 0.8f, o);
        SetSimplePattern(pattern);
        line(x1, y1, x2, y2);
        SetSimplePattern(SolidPattern);
    };
    for (size_t k = 0; k < pi->Elements.size(); ++k) {
        const TKorElement& e = *pi->Elements[k];
        if (!(e.Length > 0))
            continue;
        const bool arc = e.ElementType == ElementArc;
        // A circular arc is green and other elements are cyan; with a calculation error they turn
        // red and magenta. Side arcs count among the others here, although their radii are drawn
        // like an arc's.
        if (arc)
            err ? polyra::vcSetColor4f(1, 0, 0, o) : polyra::vcSetColor4f(0, 1, 0, o);
        else
            err ? polyra::vcSetColor4f(1, 0, 1, o) : polyra::vcSetColor4f(0, 1, 1, o);
        switch (e.ElementType) {
        case ElementArc:
        case ElementSideArcFirst:
        case ElementSideArcLast: {
            const auto* c = dynamic_cast<const TGeneralCycleElement*>(&e);
            if (!c)
                break;
            line(e.X1, e.Y1, c->XO, c->YO);
            line(e.X2, e.Y2, c->XO, c->YO);
            if (Mode == 2 && arc) {
                polyra::vcSetColor4f(0, 0.8f, 0, 1);
                DrawPointMarker(c->XO, c->YO, 7);
                // The second arc of a two-arc curve points at the next vertex.
                const TRoadPI* to = k == 3 ? iPI(i + 1) : pi;
                if (to)
                    dashed(0xF000F000u, c->XO, c->YO, to->X, to->Y);
                const auto* full = dynamic_cast<const TCycleElement*>(&e);
                if (full && !err && (pi->KorType == 20 || pi->KorType == 22 || pi->KorType == 23))
                    dashed(0xF0F0F0F0u, c->XO, c->YO, full->XE0T, full->YE0T);
            }
            break;
        }
        case ElementKlothIn:
        case ElementCubicIn:
        case ElementKlothOut:
        case ElementCubicOut: {
            const auto* t = dynamic_cast<const TTransitionFields*>(&e);
            if (!t)
                break;
            const bool entering = e.ElementType == ElementKlothIn || e.ElementType == ElementCubicIn;
            // The line starts at the outer end of the transition, away from the arc: its start
            // when entering, its end when leaving. The arc draws the radius at the shared point.
            line(entering ? e.X1 : e.X2, entering ? e.Y1 : e.Y2, t->XO, t->YO);
            if (Mode == 2 && !err)
                dashed(0xF0F0F0F0u, t->XE0, t->YE0, t->XO, t->YO);
            break;
        }
        case ElementEgg:
        case ElementEgg + 1:
        case ElementEgg + 2:
            if (Mode == 2 && !err)
                if (const auto* egg = dynamic_cast<const TEggElement*>(&e)) {
                    polyra::vcSetColor4f(0, 0.8f, 0, 1);
                    DrawPointMarker(egg->XE, egg->YE, 1);
                }
            break;
        default:
            break;
        }
    }
    polyra::vcPopState();
    // Called after the pop, since the rays keep a drawing state of their own.
    DrawSightRays(*this, i);
}

// Only the main arcs count; the side arcs of a curve get no centre mark.
void TRoad::DrawArcCentres()
{
    for (const auto& pi : PIList)
        for (const auto& element : pi->Elements)
            if (element->ElementType == ElementArc && element->Length > 0)
                if (const auto* c = dynamic_cast<const TGeneralCycleElement*>(element.get()))
                    DrawPointMarker(c->XO, c->YO, 9);
}

// Works out the arrows without drawing them, so that DrawDirectionArrow and DirectionArrowsBox
// place them alike. An uncalculated road, a helper road or an axis without a direction gives none.
std::vector<TRoad::TDirectionArrow> TRoad::DirectionArrows() const
{
    std::vector<TDirectionArrow> arrows;
    if (!Calculated || IsHelperRoad(*this))
        return arrows;
    // Half a metre before the middle: on a road of 200 the arrows stand at 99.5.
    const double s = EndXth() / 2 - 0.5;
    double x = 0, y = 0;
    int koryfi = -1, element = -1;
    const double a = ItemsofAxis(s, x, y, koryfi, element, 0);
    if (!std::isfinite(a) || a == Undefined)
        return arrows;
    const double b = Options.SameDirection ? a + 180 : a;
    const auto width = [this, s](int id1, int id2) {
        const TParLine* l = ParLineByID(id1);
        // The first line asked for may be absent, in which case the second serves. If both are,
        // the width counts as zero and not as a failure.
        if (!l)
            l = ParLineByID(id2);
        double w = l ? l->GetWidthAtXth(s) : 0;
        w = w == Undefined || !std::isfinite(w) ? 0 : w;
        const TParLine* axis = ParLineByID(id1 < 0 ? -240 : 240);
        double wa = axis ? axis->GetWidthAtXth(s) : 0;
        wa = wa == Undefined || !std::isfinite(wa) ? 0 : wa;
        // Midway between the axis line and the outer line: widths of 0.5 and 7.5 give 4 on the
        // right, and -0.5 and -7.5 give -4 on the left.
        return (w + wa) / 2;
    };
    const double dL = width(-52, -51), dR = width(52, 51);
    const double n = (a + 90) * M_PI / 180;
    bool curved = false;
    double k = 0;
    if (koryfi >= 0 && element >= 0) {
        const TRoadPI* pi = iPI(koryfi);
        const TKorElement* e = pi ? pi->Element(element) : nullptr;
        const double r = e ? e->RadiusAtKiloPos(s) : 0;
        // On a curve without a usable radius no arrow can be bent to fit, so none is drawn.
        if (!e || !(r > 0) || !std::isfinite(r))
            return arrows;
        curved = true;
        // The sign carries the turning direction for an arrow that points along b. One that points
        // the other way is given the opposite sign, because the same bend then turns to its other
        // side.
        k = e->LeftTurn() ? r : -r;
        if (!Options.SameDirection)
            k = -k;
    }
    // At a signed offset across the axis (left negative, as the lines'
    // widths are).
    const auto arrow = [&](double d, double dir, double radius) {
        // The normal n points left, so a positive offset is subtracted to go right. With a
        // direction of 0 and d = 4 the arrow lands 4 below the axis point, with d = -4 it lands 4
        // above.
        arrows.push_back({x - d * std::cos(n), y - d * std::sin(n), dir, radius, curved});
    };
    if (Options.UniDirectional) {
        // One side's middle lies less than 2 from the axis, so two arrows would crowd each other
        // and a single one is drawn. For dL = -1.5 and dR = 4.5 it stands at 3 on a curve and on
        // the axis on a straight.
        if (std::fabs(dL) < 2 || dR < 2) {
            arrow(curved ? dL + dR : 0, b, k);
        } else {
            arrow(dL, b, k);
            arrow(dR, b, k);
        }
    } else if (Options.RightTrafficDirection) {
        // With right-hand traffic the right side keeps direction b and the left side runs against
        // it; the other branch swaps the two.
        arrow(dR, b, k);
        arrow(dL, b - 180, -k);
    } else {
        arrow(dR, b + 180, -k);
        arrow(dL, b, k);
    }
    return arrows;
}

bool TRoad::DirectionArrowsBox(double& X1, double& Y1, double& X2, double& Y2) const
{
    // Either symbol reaches at most its length, 10 m, from where it is put.
    constexpr double reach = 11;
    X1 = Y1 = INFINITY;
    X2 = Y2 = -INFINITY;
    for (const TDirectionArrow& a : DirectionArrows()) {
        X1 = std::min(X1, a.X - reach);
        Y1 = std::min(Y1, a.Y - reach);
        X2 = std::max(X2, a.X + reach);
        Y2 = std::max(Y2, a.Y + reach);
    }
    // Without arrows the bounds keep their starting values, with X1 above X2, so the answer is
    // false and the box must not be used.
    return X1 <= X2;
}

void TRoad::DrawDirectionArrow(bool isSelected)
{
    const std::vector<TDirectionArrow> arrows = DirectionArrows();
    if (arrows.empty())
        return;
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmMatrix | polyra::vcsmPolygon | polyra::vcsmLine);
    if (isSelected)
        polyra::vcSetColor4f(0, 0, 1, 0.5f);
    else
        polyra::vcSetColor4f(1, 1, 1, 0.5f);
    for (const TDirectionArrow& a : arrows)
        if (a.Curved)
            DrawCurvedArrow(a.X, a.Y, a.Direction, a.Radius);
        else
            DrawArrowSymbol(a.X, a.Y, a.Direction, 10, 1.5, 2);
    polyra::vcPopState();
}

void TRoad::DrawGradeCircleAndArrow(bool isSelected)
{
    // A road whose grade centre is not set draws nothing here, neither circle nor arrows.
    const TRealPoint c = GradeOptions.Center;
    if (!std::isfinite(c.xi) || !std::isfinite(c.yi) || c.xi == Undefined || c.yi == Undefined)
        return;
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmMatrix | polyra::vcsmPolygon | polyra::vcsmLine);
    if (isSelected)
        polyra::vcSetColor4f(0, 0, 1, 0.5f);
    else
        polyra::vcSetColor4f(0.4f, 0.7f, 0, 0.6f);
    // The same circle of radius 2.5 is drawn twice, first filled and then as an outline.
    for (int32_t kind : {polyra::vcpmPolygon, polyra::vcpmPolygonOutline}) {
        polyra::vcBegin(kind);
        AddArcVertices(c.xi, c.yi, 2.5, 0, 360, 1);
        polyra::vcEnd();
    }
    // The arrow points against the stored direction: a Direction1 of 30 is drawn at 210. The
    // second direction means something only with more than one slope.
    DrawArrowSymbol(c.xi, c.yi, GradeOptions.Direction1 + 180, 10, 1, 0);
    if (GradeOptions.SlopeCount > 1)
        DrawArrowSymbol(c.xi, c.yi, GradeOptions.Direction2 + 180, 10, 1, 0);
    polyra::vcPopState();
}

namespace {

// The plan view's conditions for the profile's marks: close enough, not
// while a road is being drawn, a calculated road whose profile marks are on.
bool ProfileMarksShown(const TRoad& road, const TGrx* grx, const TRoadLayerViewVars& vars)
{
    const double scale = grx ? grx->ViewScaleX : road.ViewPixelsPerMetre();
    return scale >= 0.5 && !(grx && grx->PreviewMode) && road.Calculated && vars.MhkoVisible;
}

}  // namespace

// Marks the profile's mandatory points on the plan, at the stations and offsets that the service
// returns. Nothing is asked for unless the marks are to be shown.
void TRoad::DrawMandatoryPoints()
{
    const TGrx* grx = GetGrx();
    const auto& marks = RoadServices().ProfileMandatoryMarks;
    if (!marks || !ProfileMarksShown(*this, grx, ViewVarsOf(*this)))
        return;
    const std::vector<TRoadProfileMark> points = marks(*this);
    if (points.empty())
        return;
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine);
    polyra::vcSetColor4f(0.7f, 0.7f, 0.1f, 1);
    for (const TRoadProfileMark& m : points) {
        double x = 0, y = 0;
        int koryfi = -1, element = -1;
        const double a = ExtItemsofAxis(m.Station, x, y, koryfi, element, 0);
        // A point is left out alone when its station finds no vertex or its offset or direction is
        // undefined; the others are still drawn.
        if (koryfi < 0 || m.Offset == Undefined || !std::isfinite(m.Offset) || a == Undefined || !std::isfinite(a))
            continue;
        const double n = (a + 90) * M_PI / 180;
        // A positive offset lies to the right of the axis, the same convention as for the
        // direction arrows.
        const double px = x - m.Offset * std::cos(n), py = y - m.Offset * std::sin(n);
        DrawCircleCrossMark(px, py);
        DrawTextAt(px, py, m.Caption, polyra::vcalMiddleLeft, 0, 0, {});
    }
    polyra::vcPopState();
}

void TRoad::DrawLseDiagramPoints()
{
    const TGrx* grx = GetGrx();
    const TRoadSet* set = GetRoadSet();
    const IRoadSetDiagramsRead* diagrams = set ? DiagramsReadOf(*set) : nullptr;
    if (!diagrams || !ProfileMarksShown(*this, grx, ViewVarsOf(*this)))
        return;
    const std::vector<TRealPoint> points = diagrams->DiagramPoints(0);
    if (points.empty())
        return;
    const double scale = grx ? grx->ViewScaleX : ViewPixelsPerMetre();
    // The scale is divided by next, so zero or a value that is not a number must stop here.
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    // Ticks 20 pixels long.
    const double t = 20 / scale;
    const double end = EndXth();
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine);
    polyra::vcSetColor4f(1, 0, 0, 1);
    for (size_t i = 0; i < points.size(); ++i) {
        const double s = points[i].xi;
        // Going round a roundabout ends at the road's own length, so diagram points outside it are
        // not carried onto an extension of the axis.
        if (GradeOptions.RoundAbout && (s < 0 || s > end))
            continue;
        double x = 0, y = 0;
        int koryfi = -1, element = -1;
        const double a = ExtItemsofAxis(s, x, y, koryfi, element, 0);
        if (koryfi < 0 || a == Undefined || !std::isfinite(a))
            continue;
        const double n = (a + 90) * M_PI / 180;
        // Added and not subtracted as for the mandatory points, so the ticks stand on the left of
        // the axis.
        const double ex = x + t * std::cos(n), ey = y + t * std::sin(n);
        polyra::vcBegin(polyra::vcpmLines);
        polyra::vcVertex2(x, y);
        polyra::vcVertex2(ex, ey);
        polyra::vcEnd();
        // The number is the point's place in the diagram. A skipped point leaves a gap in the
        // numbers, and the rest still match the diagram.
        DrawTextAt(ex, ey, std::to_string(i + 1), polyra::vcalMiddleLeft, 0, 0, {});
    }
    polyra::vcPopState();
}

void TRoad::DrawNeededFreeSpace()
{
    const auto& paint = RoadServices().PaintSightCurve;
    if (!paint)
        return;
    for (const auto* curve : {NeededFreeSpaceL.get(), NeededFreeSpaceR.get()})
        if (curve)
            paint(*curve, 0xFF584000u);
}

// Draws from the surface up, so that later parts lie on top. A road that is not calculated still
// shows its polygon and stations, while the surface, arrows, slope ticks and axis wait for the
// calculation.
void TRoad::Draw()
{
    if (PIList.empty())
        return;
    const TGrx* grx = GetGrx();
    const TRoadLayerViewVars& vars = ViewVarsOf(*this);
    const auto& visibility = RoadServices().PickVisibility;
    // Both the view's switch and the visibility service must allow the polygon; a missing service
    // does not hide it.
    const bool polyVisible = vars.PolyLineVisible && (!visibility || visibility(*this).PolyLineVisible);
    const bool axisVisible = vars.AxisVisible;
    const double scale = ViewPixelsPerMetre();
    polyra::vcPushState(polyra::vcsmAll);
    if (Calculated) {
        if (vars.KatastrVisible && vars.RoadFilled) {
            if (!vars.RoadSlopes)
                DrawRoadFilled();
            else if (!(grx && grx->PreviewMode && grx->CurrentItem() == this))
                DrawSlopeColouring();
        }
        if (vars.KatastrVisible && vars.RoadHelpersVisible)
            DrawDirectionArrow(false);
        const auto& handles = RoadServices().IntersectionsHandlesVisible;
        // The circle is skipped once 5 m, its diameter, would span 65536 pixels or more.
        if (handles && handles(*this) && std::fabs(polyra::vcTransformDistance(5, 0)) < 65536 &&
            IsRoadClosed() && GradeOptions.RoundAbout)
            DrawGradeCircleAndArrow(false);
        if (vars.PranhVisible && vars.KatastrVisible)
            DrawPranhTicks();
    }
    // What was drawn above may have left another pattern, so the polygon starts from a known one.
    SetSimplePattern(SolidPattern);
    if (polyVisible) {
        // A road previewed by a road selection dialog stands out in light blue.
        if (PreviewDraw)
            polyra::vcSetColor4f(0.85f, 0.95f, 1, 1);
        else
            polyra::vcSetColor4f(1, 0.6f, 0, 1);
        SetSimplePattern(0x0F0F0F0Fu);
        DrawVertexPolygon(PIList);
        SetSimplePattern(SolidPattern);
        if (grx && grx->PreviewMode && visibility && visibility(*this).SnapRoadKor)
            DrawArcCentres();
        if (vars.KorDetail)
            for (int i = 0; i < PICount(); ++i)
                DrawPICurve(i, 0);
        polyra::vcSetColor4f(1, 0.8f, 0, scale > 0.5 ? 0.5f : 0.2f);
        DrawTopLabels();
    }
    if (axisVisible && Calculated)
        DrawAxis();
    SetSimplePattern(SolidPattern);
    DrawDiaPlaces();
    // The vertex marks come in a second pass, after the axis and the stations, so that these do
    // not cover them.
    if (polyVisible) {
        polyra::vcSetColor4f(1, 0.7f, 0, 1);
        const int kind = scale > 1 && !(grx && grx->Demonstration) ? 7 : 1;
        for (const auto& pi : PIList)
            DrawPointMarker(pi->X, pi->Y, kind);
        DrawLseDiagramPoints();
    }
    DrawPinakakia(*this);
    // A helper road's mandatory points show as its main road's do.
    const TIntersection* helperOf = PlanOf(*this) ? GetIntersectionOfHelper() : nullptr;
    const TRoad* main = helperOf ? helperOf->MainRoad() : nullptr;
    // A road that helps no other has no main road here and always goes on; DrawMandatoryPoints
    // then makes its own checks.
    if (!main || ViewVarsOf(*main).MhkoMandatoryVisible)
        DrawMandatoryPoints();
    if (vars.ShowNeededFreeSpace && NeededFreeSpaceL)
        DrawNeededFreeSpace();
    if (vars.ShowAvailFreeSpace)
        DrawAvailableFreeSpace();
    if (PreviewDraw) {
        TParLine* l = ParLineByID(-102);
        TParLine* r = ParLineByID(102);
        if (!l)
            l = ParLineByID(-101);
        if (!r)
            r = ParLineByID(101);
        if (l && r) {
            polyra::vcSetColor4f(0.7f, 0.7f, 1, 1);
            DrawParLinesOutline(l, r);
        }
    }
    polyra::vcPopState();
}

// Draws the selection's marks over a road that Draw has painted. The item marks and construction
// lines appear only when this road alone is selected and is also the current item.
void TRoad::DrawSelected()
{
    const TGrx* grx = GetGrx();
    if (!grx || PIList.empty())
        return;
    const TRoadLayerViewVars& vars = ViewVarsOf(*this);
    const bool only = grx->SelectedCount() == 1 && grx->SelectedAt(0) == this && grx->CurrentItem() == this;
    const int item = grx->CurrentData.Item;
    const int selMode = grx->CurrentData.SelMode;
    polyra::vcPushState(polyra::vcsmAll);
    // The construction lines reach the curves' centres, far from the
    // vertex: while the road is dragged they are left out, as the frames
    // of the drag redraw only around the vertex.
    if (vars.PolyLineVisible && only && AutoCalculate && selMode == 0 && item >= 0 && item < PICount() &&
        !BeingDragged(*this, grx)) {
        for (int i = -2; i <= 2; ++i) {
            int k = item + i;
            // The far neighbour before the picked vertex may be an auxiliary one, and then the
            // vertex before that is drawn in its place: for item 5 with an auxiliary vertex 3,
            // vertex 2 is used.
            if (i == -2 && k >= 0 && k < PICount() && PIList[static_cast<size_t>(k)]->KorType == KorAuxiliary)
                --k;
            if (k < 0 || k >= PICount())
                continue;
            // The picked vertex gets the full form and up to two neighbours on either side the
            // plainer one. Places past the road's ends have been skipped.
            DrawPICurve(k, k == item ? 2 : 1);
        }
    }
    if (vars.PolyLineVisible && only && grx->CurrentData.SelMode2 < 0) {
        // A negative SelMode2 carries the vertex number with its sign turned: -3 stands for vertex
        // 3, whose arc centre is marked.
        const TRoadPI* pi = iPI(-grx->CurrentData.SelMode2);
        const TKorElement* arc = pi && pi->KorType == 1 ? pi->Element(1) : nullptr;
        if (const auto* c = dynamic_cast<const TGeneralCycleElement*>(arc))
            DrawPointMarker(c->XO, c->YO, 6);
    }
    SetSimplePattern(SolidPattern);
    if (vars.PolyLineVisible) {
        polyra::vcSetColor4f(0, 0, 1, 0.5f);
        polyra::vcBegin(polyra::vcpmLineStrip);
        for (const auto& pi : PIList)
            polyra::vcVertex2(pi->X, pi->Y);
        polyra::vcEnd();
        DrawTopLabels();
        const int kind = grx->ViewScaleX > 1 ? 3 : 1;
        for (const auto& pi : PIList)
            DrawPointMarker(pi->X, pi->Y, kind);
    }
    if (only) {
        // SelMode tells what Item counts: stations at 1, vertices at 0. Each branch checks Item
        // against its own list, as a number valid for one can lie beyond the other.
        if (selMode == 1 && item >= 0 && item < static_cast<int>(DiaPlaceList.size())) {
            polyra::vcSetPointSize(grx->ViewScaleX > 1 ? 4 : 2);
            if (vars.SecLinesVisible) {
                polyra::vcSetColor4f(0, 0, 1, 1);
                DrawDiaPlaceLine(item, 1);
            }
            // Set after the section line, which can leave white as the current colour when it
            // draws a link to a main road.
            polyra::vcSetColor4f(1, 0, 0, 1);
            const TDiaPlace& d = *DiaPlaceList[static_cast<size_t>(item)];
            DrawPointMarker(d.X, d.Y, 6);
        } else if (selMode == 0 && item >= 0 && item < PICount()) {
            polyra::vcSetColor4f(1, 0, 0, 1);
            DrawPointMarker(PIList[static_cast<size_t>(item)]->X, PIList[static_cast<size_t>(item)]->Y, 6);
        }
    }
    if (vars.KatastrVisible && vars.RoadHelpersVisible)
        DrawDirectionArrow(true);
    if (IsRoadClosed() && GradeOptions.RoundAbout)
        DrawGradeCircleAndArrow(true);
    SetSimplePattern(SolidPattern);
    polyra::vcPopState();
}

// Draws the road moved, or turned and scaled. With both aAngle and ScaleX Undefined the offsets
// are a shift; otherwise they are the point that stays in place. Scaling by 2 about (10, 0) takes
// (12, 0) to (14, 0).
void TRoad::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    polyra::vcPushMatrix();
    if (aAngle != Undefined || ScaleX != Undefined) {
        if (aAngle != Undefined) {
            polyra::vcTranslate(XOff, YOff);
            polyra::vcRotate(aAngle * M_PI / 180);
            polyra::vcTranslate(-XOff, -YOff);
        }
        // ScaleX decides for both factors, so ScaleY must be given whenever ScaleX is and is
        // ignored otherwise.
        if (ScaleX != Undefined) {
            polyra::vcTranslate(XOff, YOff);
            polyra::vcScale(ScaleX, ScaleY);
            polyra::vcTranslate(-XOff, -YOff);
        }
    } else {
        polyra::vcTranslate(XOff, YOff);
    }
    Draw();
    polyra::vcPopMatrix();
}

}  // namespace vialtro
