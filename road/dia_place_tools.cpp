// The tools that run through a temporary station of the current road: the
// insertion of a new station, a drawing line across the road, the water
// flow lines from a point, the placement of a vehicle and a new mandatory
// point. The station follows the pointer along the road while the tool
// waits for its click.
#include "core/translate.h"
#include "document/project.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace vialtro {

namespace {

// Turns one click of the station tools into a result on the road. PreCreate clears the shared
// state, PreInsert projects each pointer position onto the road and moves the station there,
// PreDraw previews it, and PreDone creates what the mode asks for. The steps share only the
// CurrentData of the graphics view: PreMode picks the tool, PreX and PreY hold the last point, and
// PrePhase becomes 1 only on an accepted click. PreDone acts on that phase, so a tool that ends
// without an accepted click creates nothing.
constexpr int FlowLineSteps = 1000;

bool IsToolMode(int mode) { return mode >= 0 && mode <= 4; }

// Returns null when the road has no project or the plan is not a TDrawing, so callers test the
// layer before they create a line.
TDrawingLayer* PlanDrawingLayer(const TRoad& road)
{
    TProject* project = road.Project();
    auto* drawing = project ? dynamic_cast<TDrawing*>(project->PlanDrawing.get()) : nullptr;
    if (!drawing)
        return nullptr;
    TDrawingLayer* layer = drawing->CurrentLayer();
    return layer ? layer : drawing->GetDefaultLayer();
}

std::string Degrees(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return std::string(buf) + "°";
}

}  // namespace

// A negative answer of the base class is passed on before the shared state is touched. Otherwise 1
// is returned for modes 0 to 4 and 0 for other modes.
int TDiaPlace::PreCreate(int mode)
{
    const int r = TBoundedGrxItem::PreCreate(mode);
    if (r < 0)
        return r;
    TCurrentData& data = GetGrx()->CurrentData;
    data.PrePhase = 0;
    data.PreOfsX = 0;
    return IsToolMode(mode) ? 1 : 0;
}

std::string TDiaPlace::PrePrompt()
{
    const TGrx* grx = GetGrx();
    const int mode = grx ? grx->CurrentData.PreMode : 0;
    return TranslateText(mode == 0 ? "Δώστε θέση διατομής" : "Δώστε θέση");
}

// Returns 1 while the tool must keep waiting and 0 once a final click is accepted.
int TDiaPlace::PreInsert(double px, double py, bool pfinal)
{
    int r = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TRoad* road = Road();
    TGrx* grx = GetGrx();
    if (r < 0 || !road || !grx)
        return r;
    TCurrentData& data = grx->CurrentData;
    // An undefined py means that px is a chainage and not a coordinate. It is replaced by the axis
    // point there, so the rest of the method handles both kinds of input alike.
    if (py == Undefined) {
        TRealPoint P;
        if (road->ItemsofAxis(px, P) == Undefined)
            return 1;
        px = P.xi;
        py = P.yi;
    }
    data.PreX = px;
    data.PreY = py;
    double dist = 0;
    // Non-finite coordinates never reach the projection; they count as a point without a chainage
    // and the tool waits.
    const double k = std::isfinite(px) && std::isfinite(py) ? road->KmPosOfPoint(TRealPoint{px, py}, dist) : Undefined;
    if (k == Undefined) {
        r = 1;
    } else {
        SetKilopos(k, false);
        if (TProject* project = Project())
            project->Change();
        // A chainage beyond the road's ends, and for a new station one that
        // another station holds, leave the station where it was: the tool
        // waits.
        const TRoadPI* last = road->iPI(-1);
        // The road ends at the last vertex's chainage plus AVDVA: with 480 and 20 the end is 500,
        // and a click at 500.5 keeps the tool waiting. Without vertices the end is 0.
        const double end = last ? last->KKiloPos + last->AVDVA : 0;
        if (k < 0 || k > end || (data.PreMode == 0 && std::abs(KiloPos - k) > 1e-4))
            r = 1;
        // PrePhase is set only here, after the checks above, because PreDone takes it as the sign
        // that there is something to create.
        if (pfinal && r != 1) {
            data.PrePhase = 1;
            r = 0;
        }
    }
    // In mode 3 the scratch fields of CurrentData carry angles, shown while the pointer moves.
    // Undefined ones among the last four are left out of the text.
    if (data.PreMode == 3 && !pfinal)
        if (const auto& pane = RoadServices().MessagePane)
            if (TRoadMessagePane* p = pane(*road)) {
                std::string text = "a=" + Degrees(data.PreOfsY);
                const std::pair<const char*, double> more[] = {
                    {"  AA1=", data.PreScaleX}, {"  AA2=", data.PreScaleY}, {"  b=", data.PreZ}, {"  AA3=", data.PreAngle}};
                for (const auto& [label, value] : more)
                    if (value != Undefined)
                        text += label + Degrees(value);
                p->AddOrizMessage(text, nullptr, 3);
            }
    return r;
}

void TDiaPlace::PreDraw()
{
    const TGrx* grx = GetGrx();
    TRoad* road = Road();
    if (KiloPos == Undefined || !grx || !road)
        return;
    const TCurrentData& data = grx->CurrentData;
    const int mode = data.PreMode;
    // The colour is saved here and restored at the end, so a mode must leave the switch with
    // break; a return would skip the restoring call.
    polyra::vcPushState(polyra::vcsmColor);
    if (mode == 0)
        polyra::vcSetColor4f(0, 0.8f, 0, 1);
    else
        polyra::vcSetColor4f(1, 1, 1, 1);
    switch (mode) {
    case 0:
        polyra::vcPoint(X, Y);
        break;
    case 1: {
        TRealPoint L, R;
        GetLeftRight(L, R);
        polyra::vcBegin(polyra::vcpmLines);
        polyra::vcVertex2(L.xi, L.yi);
        polyra::vcVertex2(R.xi, R.yi);
        polyra::vcEnd();
        break;
    }
    // The marker stands at the point itself, which may lie off the axis, and not at the station.
    case 2: DrawPointMarker(data.PreX, data.PreY, 0); break;
    case 3:
        if (const auto& draw = RoadServices().DrawSweptPathAt)
            draw(*road, *this);
        break;
    case 4: DrawPointMarker(data.PreX, data.PreY, 9); break;
    default: break;
    }
    polyra::vcPopState();
}

// The answer -2 does not tell whether something was created: modes 1 to 4 give it both after an
// accepted click and without one. Mode 0 gives -3 for an accepted station.
int TDiaPlace::PreDone()
{
    TGrx* grx = GetGrx();
    // Mode and phase are read before the base call, so the decisions below rest on the values as
    // the last click left them.
    const int mode = grx ? grx->CurrentData.PreMode : -1;
    const int phase = grx ? grx->CurrentData.PrePhase : -1;
    const int r = TBoundedGrxItem::PreDone();
    TRoad* road = Road();
    if (!road)
        return r;
    if (phase <= 0) {
        for (const auto& line : road->ParLinesList)
            line->ResetDrawing();
        return IsToolMode(mode) ? -2 : -1;
    }
    const TRoadServices& s = RoadServices();
    switch (mode) {
    case 0:
        // The parallel lines are recalculated with the new station first, and the interchanges are
        // finalized after that.
        road->CalculateParlines();
        if (auto* plan = dynamic_cast<THoriz*>(road->Owner))
            plan->FinalizeInterchanges();
        return -3;
    case 1: CreateSectionLine(); return -2;
    case 2:
        // The point usually lies in the middle of a flow path, so it is traced both ways. Each
        // call makes its own line, or none.
        CreateFlowLine(true);
        CreateFlowLine(false);
        return -2;
    case 3:
        if (s.CreateSweptPathCar)
            s.CreateSweptPathCar(*road, *this);
        return -2;
    case 4:
        if (s.AddUserMandatory && grx)
            s.AddUserMandatory(*road, grx->CurrentData.PreX, grx->CurrentData.PreY);
        return -2;
    default: return r;
    }
}

// Draws three points: left end, station, right end. The left end lies along the azimuth and the
// right end against it, so with azimuth 90 and widths 10 and 8 the ends are (X, Y + 10) and (X, Y
// - 8).
TDrawingLine* TDiaPlace::CreateSectionLine()
{
    TRoad* road = Road();
    TDrawingLayer* layer = road ? PlanDrawingLayer(*road) : nullptr;
    if (!layer)
        return nullptr;
    double wL = road->Options.DiaZoneWidthLeft, wR = road->Options.DiaZoneWidthRight;
    if (const TIntersection* helper = road->GetIntersectionOfHelper())
        if (const auto& widths = RoadServices().IntersectionHelperWidths) {
            // The helper's widths replace the road's only as a pair, and only when the service
            // reports success.
            double l = 0, r = 0;
            if (widths(*helper, road->RoadSetID, KiloPos, l, r)) {
                wL = l;
                wR = r;
            }
        }
    // The azimuth is checked before NewLine, so a failure leaves no empty line in the layer.
    const double az = Azimuth(0, 0);
    if (az == Undefined)
        return nullptr;
    const double a = az * RadPerDeg;
    TDrawingLine* line = layer->NewLine();
    line->AddPoint(-1, X + wL * std::cos(a), Y + wL * std::sin(a), 0, false);
    line->AddPoint(-1, X, Y, 0, false);
    line->AddPoint(-1, X - wR * std::cos(a), Y - wR * std::sin(a), 0, false);
    return line;
}

TDrawingLine* TDiaPlace::CreateFlowLine(bool Reverse)
{
    const TGrx* grx = GetGrx();
    if (!grx)
        return nullptr;
    return CreateFlowLineFrom(grx->CurrentData.PreX, grx->CurrentData.PreY, Reverse);
}

// Walks from the start point in small straight steps along the fall direction and returns null if
// not even the first step is possible. A step is at most 0.1 long, so the 1000 steps bound the
// path to less than 100.
TDrawingLine* TDiaPlace::CreateFlowLineFrom(double X0, double Y0, bool Reverse)
{
    TRoad* road = Road();
    const auto& fall = RoadServices().FallAtXth;
    if (!road || !fall)
        return nullptr;
    TRealPoint P{X0, Y0};
    double op = 0, q = 1;
    const TParLine* right = road->ParLineByID(51);
    const TParLine* left = road->ParLineByID(-51);
    TDrawingLine* line = nullptr;
    for (int step = 0; step < FlowLineSteps; ++step) {
        if (!std::isfinite(P.xi) || !std::isfinite(P.yi))
            break;
        double o = 0;
        const double k = road->KmPosOfPoint(P, o);
        // A negative product of the previous and present offsets means that the path has crossed
        // the axis, where it ends. On the first step op is 0, so the test cannot trigger.
        if (k == Undefined || !std::isfinite(o) || op * o < 0)
            break;
        // With both edge lines present the point must lie strictly between them, whichever offset
        // is the larger. Otherwise a fixed distance of 50 from the axis is the limit.
        if (left && right) {
            const double a = left->GetWidthAtXth(k), b = right->GetWidthAtXth(k);
            if (a == Undefined || b == Undefined)
                break;
            if (!(o > std::min(a, b) && o < std::max(a, b)))
                break;
        } else if (std::abs(o) >= 50) {
            break;
        }
        double phi = Undefined;
        const double g = fall(*road, k, o, phi);
        if (std::abs(o) < 0.2)
            break;
        // The step shrinks with the fall: g = 0.5 gives 0.05, and from g = 1 upwards it stays at
        // 0.1. A fall of zero or less gives no positive step and ends the path below.
        double t = std::min(0.1, 0.1 * g) / q;
        if (2 * t > std::abs(o)) {
            q *= 2;
            t /= 2;
        }
        // The first step is half as long; with g = 0.5 it is 0.025.
        if (!line)
            t /= 2;
        if (phi == Undefined || !std::isfinite(phi) || !(t > 0))
            break;
        TRealPoint axisPoint;
        const double azimuth = road->ItemsofAxis(k, axisPoint);
        if (azimuth == Undefined)
            break;
        // The fall direction comes in radians relative to the axis and the azimuth in degrees. A
        // phi of π/2 with azimuth 30 gives heading 120, or 300 in reverse.
        double heading = phi / RadPerDeg + azimuth;
        if (Reverse)
            heading += 180;
        const TRealPoint next{P.xi + t * std::cos(heading * RadPerDeg), P.yi + t * std::sin(heading * RadPerDeg)};
        // The line is created only once a first step is known, so a start point that fails a test
        // leaves nothing in the drawing. The fall is stored as the third coordinate of the points.
        if (!line) {
            TDrawingLayer* layer = PlanDrawingLayer(*road);
            if (!layer)
                return nullptr;
            line = layer->NewLine();
            line->AddPoint(-1, P.xi, P.yi, g, false);
        }
        line->AddPoint(-1, next.xi, next.yi, g, false);
        op = o;
        P = next;
    }
    return line;
}

// Builds one markup string: title, column heads, one row for each value and a last row for the
// grade, whose closing brace ends the block opened at the start.
std::string TDiaPlace::GetHintText() const
{
    const TRoad* road = Road();
    // Pads on the left to the given width: 12.5 with 3 decimals and width 15 becomes 12.500 after
    // nine blanks. Width 0 adds no padding.
    const auto fixed = [](double v, int decimals, int width) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
        return std::string(buf);
    };
    std::string t = "{Bc0LSt3|(T7W32L|" + (road ? road->Name() : std::string()) + ")";
    t += "[L|<T2|" + FinishText(TranslateText("Διατομή#HOR#")) + " " + Name + ">]";
    t += "[L|<G1T3LW64|" + TranslateText("Ιδιότητα") + "><G2T4W64|" + TranslateText("Τιμή") + "><G3T13W384|" +
         TranslateText("Σχέδιο") + ">]";
    const std::pair<const char*, double> rows[] = {
        {"Χιλιομετρική Θέση", GetChainage()}, {"Γωνία", Angle},
        {"Επίκλιση αριστερά", OdoEpiklLeft},  {"Επίκλιση δεξιά", OdoEpiklRight},
        {"Οδόστρωμα αριστερά", OdoUserLeft},  {"Οδόστρωμα δεξιά", OdoUserRight},
        {"Κατάστρωμα αριστερά", KatUserLeft}, {"Κατάστρωμα δεξιά", KatUserRight}};
    for (const auto& [label, value] : rows) {
        const bool angle = std::string_view(label) == "Γωνία";
        t += "[<G1T5L|" + TranslateText(label) + "><G2T6|" + fixed(value, 3, 15) +
             (angle ? "><G3T14:1>]" : "><G3T14~1>]");
    }
    double grade = Undefined;
    // The grade needs both the service and a road. Without them, or with a non-finite result, the
    // row shows a dash.
    if (const auto& g = RoadServices().ProfileGradeAtXth; g && road)
        grade = g(*road, KiloPos);
    const std::string gradeText = grade == Undefined || !std::isfinite(grade) ? "-" : fixed(grade, 2, 0) + "%";
    t += "[<G1T5L|" + TranslateText("Κατά μήκος κλίση") + "><G2T6|" + gradeText + "><G3T14~1>]}";
    return t;
}

}  // namespace vialtro
