// A road line turned into drawing points: the walk along the axis (dense on
// curves, one step over a straight with a linear offset), the simplification
// to the screen or print tolerance, and the plan drawing, printing and
// picking that use the points.
#include "document/prefs.h"
#include "document/project.h"
#include "engine/builtin_patterns.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "geometry/circle_geometry.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "geometry/space_helpers.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_hooks.h"
#include "road/road_pick_visibility.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

// Only the print and arc modes are tested in the walk. Mode 2, which MakePolyline passes as a
// plain number, therefore gives the same points as ModeDraw and differs only in who calls it and
// with which step.
constexpr uint8_t ModePrint = 0, ModeDraw = 1, ModePolylineArcs = 3;

// The transition codes whose stretch is drawn.
bool DrawnTransition(int id2)
{
    // The code is read from the point a stretch starts at. With any code not listed, FillSegment
    // adds no points for that stretch, neither on the screen nor in print.
    switch (id2) {
    case 2: case 21: case 22: case 33: case 34: case 35: case 36: case 37: return true;
    default: return false;
    }
}

void SetPackedColor(int64_t c)
{
    // Keeps the low 32 bits, so a -1 would arrive here as 0xFFFFFFFF, opaque white.
    const auto u = static_cast<uint32_t>(c);
    // A zero alpha byte is read as opaque: 0x804000 is set with alpha 255, while the cut colour
    // 0xCCFF8000 keeps its 0xCC, that is 204 / 255 = 0.8.
    const uint32_t a = (u >> 24) ? (u >> 24) : 0xFFu;
    polyra::vcSetColor4f(((u >> 16) & 0xFF) / 255.0f, ((u >> 8) & 0xFF) / 255.0f, (u & 0xFF) / 255.0f, a / 255.0f);
}

// The colour of a drawing point's colour code; c for code 0.
void SetCodeColor(uint8_t code, int64_t c)
{
    // Codes 1 and 2 keep the translucent slope colours. Code 0 masks the alpha away, so the line's
    // own colour comes out opaque: 0xCCFF8000 becomes 0xFF8000, and the -1 of an id without a
    // colour becomes 0xFFFFFF, white.
    if (code == 1)
        SetPackedColor(ParFillColor);
    else if (code == 2)
        SetPackedColor(ParCutColor);
    else
        SetPackedColor(static_cast<uint32_t>(c) & 0xFFFFFFu);
}

// The height a 3D print gives a line at a station: the road set's profile
// for the axis (0 where it has none), 0 for every other line.
double HeightAt(const TParLine& Line, double Xth)
{
    // The hook is optional and is called only for the axis. A missing or non-finite height becomes
    // 0, so that no unusable number reaches the output driver.
    TRoad* road = Line.Road();
    if (Line.ID != 0 || !road || !RoadHooks().ProfileHeight)
        return 0;
    const double z = RoadHooks().ProfileHeight(*road, Xth);
    return z == Undefined || !std::isfinite(z) ? 0 : z;
}

}  // namespace

int64_t ParIdColor(int id, bool Cut)
{
    // The magnitude chooses the colour, so both sides of a line look alike. The exception is 301
    // and 302, where the sign of the id is looked at again.
    const int a = std::abs(id);
    switch (a) {
    case 0: return 0x804000;
    case 11: return 0xC0C0C0;
    case 21: case 31: case 41: case 61: case 71: case 81: return -1;
    case 42: case 51: case 52: case 245: return 0x808080;
    case 101: case 102: return 0xFF0000;
    case 111: case 121: return Cut ? ParCutColor : ParFillColor;
    case 131: case 9999: return 0xFFFF00;
    case 250: return 0xE0E0E0;
    case 260: return 0x8080FF;
    case 301: case 302: return id < 0 ? 0x80FFFF : 0x80FF80;
    case 311: case 312: return 0x408080;
    case 313: case 314: return 0x404080;
    case 315: case 316: case 323: case 324: return 0xFF8080;
    case 317: case 318: return 0xFF80FF;
    case 9998: return 0x54FC54;
    default: return 0xFFFFFF;
    }
}

int TParLine::ParIdToPrnIdx(bool OnCut) const
{
    // The result indexes the road's PrintOptions.LineOptions, so these numbers must stay in step
    // with the order of that list. An id that gives -1 is never begun by PrintPolylinePoint and so
    // does not print.
    switch (std::abs(ID)) {
    case 0: case 240: case 260: return 1;
    case 51: case 52: return 2;
    case 101: case 102: return 3;
    case 250: return 4;
    case 141: return 5;
    case 142: return 6;
    case 143: return 7;
    case 121: return OnCut ? 8 : 9;
    case 111: return OnCut ? 10 : 11;
    case 42: return 16;
    case 245: return 20;
    case 301: case 302: return ID < 0 ? 25 : 26;
    default: return -1;
    }
}

bool TParLine::HiddenByUserEdge() const
{
    const TRoad* road = Road();
    if (!road)
        return false;
    // The user edge is looked for on the same side only: line -51 is hidden by -52 and not by 52.
    // The axis gets the sign 1, but its magnitude 0 matches neither test.
    const int a = std::abs(ID), s = ID < 0 ? -1 : 1;
    return (a == 51 && road->ParLineByID(s * 52)) || (a == 101 && road->ParLineByID(s * 102));
}

void TParLine::FillForDraw()
{
    // Lines of id 200 get no drawing points. Draw and PrintTo leave them out as well.
    if (std::abs(ID) == 200)
        return;
    // The walk along the axis is the costly part and is kept until DrawDone is cleared. Zeroing
    // LodPntCount makes BuildLodPoints start afresh even when the tolerance has not changed since
    // the last call.
    if (!DrawDone) {
        DrawPntCount = 0;
        LodPntCount = 0;
        // The walk hands the axis vertex it reached from one stretch to the next through HintKor,
        // so a new walk has to begin from vertex 0.
        HintKor = 0;
        const TGrx* grx = GetGrx();
        // A preview walks twenty times coarser, with a point every 4 instead of every 0.2.
        const double step = grx && grx->PreviewMode ? 4.0 : 0.2;
        for (int a = 1; a < Count(); ++a)
            FillSegment(a, ModeDraw, step);
        DrawDone = true;
    }
    // Called even when the walk was skipped, because the tolerance follows the view's zoom and can
    // change while the drawing points stay the same.
    BuildLodPoints();
}

void TParLine::FillSegment(int a, uint8_t Mode, double Step)
{
    // Here the stretch is named by its end point, so a runs from 1 to Count() - 1. Its transition
    // code, pen and colour come from the point before.
    if (a < 1 || a >= Count())
        return;
    const TParPoint& P = *ParPoints[static_cast<size_t>(a - 1)];
    const TParPoint& Q = *ParPoints[static_cast<size_t>(a)];
    if (!DrawnTransition(P._ID2))
        return;
    if (P.FollowAxis) {
        // The axis walk names the stretch by its start point, hence a - 1.
        FillSegmentAlongAxis(a - 1, Mode, Step);
        return;
    }
    if (ID != 0 && P._W == 0 && Q._W == 0)
        return;
    const bool toPrinter = Mode == ModePrint;
    // A stretch that does not follow the axis is one straight piece between its two points. Both
    // ends take the pen and colour of the start point, and both are forced so that the
    // simplification does not run a stretch on across them.
    AppendDrawPoint(P._X, P._Y, P._Xth, P._PenUp, 1, P.Color, toPrinter);
    AppendDrawPoint(Q._X, Q._Y, Q._Xth, P._PenUp, 1, P.Color, toPrinter);
}

namespace {

// The most steps one stretch of a line is walked in along the axis.
constexpr double MaxStepsAlongAxis = 100000;

}  // namespace

// Walks the stretch station by station: the offset is found at each station, the parent's is
// added, and the plan point is set out square to the axis. The length of the next step is chosen
// after each point, from the axis element there, the parent's points and any widening of the
// parent.
void TParLine::FillSegmentAlongAxis(int a, uint8_t Mode, double Step)
{
    TRoad* road = Road();
    if (!road || a < 0 || a + 1 >= Count() || road->PIList.empty())
        return;
    const TParPoint& P = *ParPoints[static_cast<size_t>(a)];
    const TParPoint& Q = *ParPoints[static_cast<size_t>(a + 1)];
    const bool toPrinter = Mode == ModePrint;
    const uint8_t penUp0 = P._PenUp, color = P.Color;
    TGrx* grx = GetGrx();
    TGenericOutput* out = grx ? grx->Prn : nullptr;
    // Arcs are written as bulges only into a flat DXF polyline, since the 3D point call takes a
    // height and no bulge.
    const bool dxf = toPrinter && !Printing3D && out && out->Driver == 3;
    double x = P._Xth;
    const double e = Q._Xth;
    // A stretch of thousands of km (a road far beyond any project, read
    // from a file) is walked in at most MaxStepsAlongAxis steps, so that its
    // points keep within memory: an arc that long has a radius of at least
    // a sixth of its length, and its chords stay within a millimetre of it
    // up to some 10,000 km.
    Step = std::max(Step, (e - x) / MaxStepsAlongAxis);
    double W = P._W;
    // A line may begin slightly before the road's first vertex. With the road starting at 0, a
    // first point at -0.5 is walked from 0, while one at -2 leaves the whole first stretch out.
    if (a == 0) {
        const double s0 = road->PIList.front()->KKiloPos;
        if (s0 > x) {
            if (s0 - 1.0 > x)
                return;
            x = s0;
        }
    }
    int hint = 0;
    // W is the full offset from the axis, own plus parent's. Where the parent has no offset at
    // this station, the own offset is used alone. The hint remembers the parent's stretch, so
    // later lookups need not search from its start.
    if (Parent) {
        const double pw = Parent->GetWidthAtXthHinted(x, hint);
        if (pw != Undefined)
            W += pw;
    }
    // The values at the start are kept: W0 tells later whether the stretch began on the axis, and
    // x0 bounds the part of an arc that belongs to this stretch.
    const double W0 = W, x0 = x;
    double X = 0, Y = 0;
    int k = 0, m = -1;
    road->PointPerpToAxis(x, W, X, Y, k, m, HintKor);
    int iDiapl = -1, idDiapl = -1;
    // Asked a little ahead of the station, so that a point exactly on a boundary is judged by what
    // follows it. An answer other than -1 keeps the walk at the base step.
    if (Parent)
        road->DiaplatWidth(x + 0.001, Parent->ID, iDiapl, idDiapl);
    // Off the curves, a linear offset gives a straight line, so one step can reach the next curve:
    // at station 100 with the curve at 350, the step is 250. A widening of the parent would bend
    // the line and a 3D print needs the heights between, so both keep the base step. The larger of
    // the two is taken, so a curve start already behind gives no negative step.
    const auto straightStep = [&](double base) {
        if (m < 0 && P._ID2 == 2 && iDiapl == -1 && !Printing3D && k >= 0 && k < road->PICount())
            return std::max(base, road->PIList[static_cast<size_t>(k)]->CurveStart() - x);
        return base;
    };
    double step = straightStep(Step);
    // The first step may not jump over a point of the parent, where its offset can change
    // direction. GetParallelPos gives a point strictly after x, so the shortened step stays
    // positive.
    if (Parent) {
        const int p = Parent->GetParallelPos(x, 0);
        if (p >= 0 && p < Parent->Count()) {
            const double px = Parent->ParPoints[static_cast<size_t>(p)]->_Xth;
            if (px < x + step)
                step = px - x;
        }
    }
    // A line of no width lies on the axis and is not drawn; where it
    // widens from there, it begins at the last point of no width (the tip
    // of a median whose two sides part there), not a step later.
    bool atAxis = ID != 0 && W == 0;
    // The last point of no width is remembered because it was added with the pen up and may have
    // to be added again with the pen down.
    double axisX = X, axisY = Y, axisXth = x;
    AppendDrawPoint(X, Y, x, atAxis ? 1 : penUp0, 1, color, toPrinter);
    uint8_t forced = 0;
    while (x < e) {
        // Clamped to the end, so a walk that gets there puts its last point exactly on the station
        // of the next line point.
        x = std::min(x + step, e);
        W = GetWidthAtXthAndPoint(x, a);
        if (W == Undefined)
            continue;
        if (Parent) {
            const double pw = Parent->GetWidthAtXthHinted(x, hint);
            if (pw != Undefined)
                W += pw;
        }
        // The vertex found by the last step is the hint for this one, which saves searching the
        // axis from its start at each step.
        road->PointPerpToAxis(x, W, X, Y, k, m, k);
        const TRoadPI* pi = k >= 0 && k < road->PICount() ? road->PIList[static_cast<size_t>(k)].get() : nullptr;
        const TKorElement* E = pi && m >= 0 ? pi->Element(m) : nullptr;
        int arc = 0;
        double f = 0, bulge = 0;
        // The arc within the stretch, where it has a length: a stretch that
        // ends where an arc begins (a curve without transitions) holds none
        // of it, and a vertex there would be a segment of no length whose
        // bulge is that of a whole circle.
        const double arcFrom = E ? std::max(E->Kilopos, x0) : 0, arcTo = E ? std::min(E->EndKiloPos(), e) : 0;
        if ((dxf || Mode == ModePolylineArcs) && ID == 0 && m > 0 && E && E->ElementType == 10 && P._ID2 == 2 &&
            std::abs(x - E->EndKiloPos()) > 0.001 && arcTo - arcFrom > 0.001) {
            arc = 1;
            // One vertex whose bulge is the arc's.
            x = arcFrom;
            f = arcTo - x;
            road->PointPerpToAxis(x, W, X, Y, k, m, 0);
            double mx = X, my = Y, nx = X, ny = Y;
            // The middle and end of the arc are looked up with copies of the vertex and element,
            // so that k and m still describe the arc's start when the walk goes on. The three plan
            // points together give the bulge.
            int kk = k, mm = m;
            road->PointPerpToAxis(x + f / 2, W, mx, my, kk, mm, k);
            road->PointPerpToAxis(x + f, W, nx, ny, kk, mm, k);
            bulge = BulgeFromTangent({X, Y}, {nx, ny}, {mx, my});
        } else if (E && ID >= 0 && (ID == 0 || ID == 51 || ID == 52 || ID == 101 || ID == 102) &&
                   (E->ElementType == 21 || E->ElementType == 22) && P._ID2 == 2) {
            arc = 2;
            const double r = E->RadiusAtKiloPos(x);
            const auto* t = dynamic_cast<const TTransitionFields*>(E);
            const double R = t ? t->R : 0;
            // On a transition the step follows the curvature, up to five times Step where it is
            // flat. With Step 0.2 and R 100, a radius of 500 or more gives 0.2 * 500 / 100 = 1,
            // and a radius of 100 gives 0.2. A third of the length is the upper limit, so a short
            // transition still gets inner points.
            if (r >= 0 && R > 0)
                f = std::min(Step * std::min(5 * R, r) / R, E->Length / 3);
            else
                f = E->Length / 10;
        }
        // A stretch counts as lying on the axis only if it also started there. One that narrows
        // from some width to 0 keeps its pen down and is drawn right to the axis.
        const bool onAxis = ID != 0 && W0 == 0 && W == 0;
        // The last point of no width went in with the pen up, so it is repeated with the pen down
        // before the first point that has a width. A stretch that is hidden anyway needs no such
        // repeat.
        if (atAxis && !onAxis && penUp0 == 0)
            AppendDrawPoint(axisX, axisY, axisXth, penUp0, 1, color, toPrinter);
        atAxis = onAxis;
        axisX = X;
        axisY = Y;
        axisXth = x;
        // The forced mark was decided together with the step that led here. It is cleared
        // afterwards, so it holds for this one point.
        AppendDrawPoint(X, Y, x, onAxis ? 1 : penUp0, forced, color, toPrinter, bulge);
        forced = 0;
        iDiapl = -1;
        if (Parent)
            road->DiaplatWidth(x + 0.001, Parent->ID, iDiapl, idDiapl);
        if (arc != 0 && iDiapl == -1)
            step = f;
        else
            step = straightStep(Step);
        // A step this small would hardly move x, and the loop could run on without end. The walk
        // stops here and HintKor keeps its earlier value.
        if (step < 1e-6)
            return;
        // The step is cut to land on the parent's next point, and that point is marked forced so
        // that a bend there is not smoothed over. At 99.9 with step 0.2 and a parent point at 100,
        // the step becomes 0.1.
        if (Parent && hint + 1 < Parent->Count()) {
            const double px = Parent->ParPoints[static_cast<size_t>(hint + 1)]->_Xth;
            if (px < x + step) {
                step = px - x;
                forced = 1;
            }
        }
    }
    // The next stretch starts further along the axis, so its search can begin at the vertex
    // reached here.
    HintKor = k;
}

void TParLine::AppendDrawPoint(double X, double Y, double Xth, uint8_t PenUp, uint8_t Forced, uint8_t Color,
                               bool ToPrinter, double Bulge)
{
    // Printing passes each point straight to the driver and stores nothing, which leaves the
    // screen's points untouched.
    if (ToPrinter) {
        PrintPolylinePoint(X, Y, Xth, PenUp, Forced, Color, Bulge);
        return;
    }
    // The array grows in blocks and is not shrunk here. DrawPntCount, not the size, tells how many
    // entries belong to the current walk.
    if (DrawPntCount >= static_cast<int32_t>(DrawPnt.size()))
        DrawPnt.resize(DrawPnt.size() + 100);
    TDrawPnt& p = DrawPnt[static_cast<size_t>(DrawPntCount)];
    // A high-water mark: unlike DrawPntCount it is not reset when FillForDraw walks the line
    // again, as older entries further on are still in the array.
    FDrawPntWritten = std::max(FDrawPntWritten, static_cast<size_t>(DrawPntCount) + 1);
    p.X = X;
    p.Y = Y;
    p.PenUp = PenUp;
    p.Forced = Forced != 0;
    p.Color = Color;
    if (Bulge != 0)
        p.Bulge = Bulge;
    ++DrawPntCount;
}

// Turns the stream of points into polylines on the driver. DrawOk means that a polyline is open: a
// point with the pen down opens one when needed, and a point with the pen up, or a change of
// colour code, closes it.
void TParLine::PrintPolylinePoint(double X, double Y, double Xth, uint8_t PenUp, uint8_t, uint8_t Color,
                                   double Bulge)
{
    TGrx* grx = GetGrx();
    TGenericOutput* out = grx ? grx->Prn : nullptr;
    TRoad* road = Road();
    if (!out || !road)
        return;
    const auto end = [&] {
        out->DrawOk = false;
        if (Printing3D)
            out->PrnPolyline3DEnd();
        else
            out->PrnPolylineEnd(0);
    };
    // The pen is set when a polyline begins, so a new colour needs a new polyline. No gap appears,
    // because the next stretch begins by repeating the place where the last one ended.
    if (Color != PrintLastColor && out->DrawOk)
        end();
    if (PenUp == 0 && !out->DrawOk) {
        // User lines carry their own pen. The others take theirs from a row of the road's print
        // options, where colour code 2 picks the cut row for 111 and 121. If the row is missing or
        // switched off, nothing is opened and the points are dropped.
        if (std::abs(ID) == 150) {
            out->SetLayer(road->LayerWithSuffixDxf("USERPAR"));
            out->PrnSetPen(_Color, _LWidth, _LType, 1.0, false);
        } else {
            const int r = ParIdToPrnIdx(Color == 2);
            if (r < 0 || r >= static_cast<int>(road->PrintOptions.LineOptions.size()))
                return;
            const TLinesPrintOption& row = road->PrintOptions.LineOptions[static_cast<size_t>(r)];
            if (!row.Print)
                return;
            out->SetLayer(road->LayerWithSuffixDxf(row.Layer));
            out->PrnSetPen(row.Color, row.LnWidth, row.LnType, 1.0, false);
        }
        // A line is no area: a fill some earlier item left on the driver
        // would otherwise hatch it (the DXF driver fills every polyline
        // while a brush is set).
        out->PrnSetBrush(0xFFFFFF, &NonePolygonPattern());
        if (Printing3D)
            out->PrnPolyline3DBegin(false);
        else
            out->PrnPolylineBegin(false);
        out->DrawOk = true;
        PrintLastColor = Color;
    }
    // A point with the pen up is still written when a polyline is open, as its last vertex, and
    // only then is the polyline closed.
    if (out->DrawOk) {
        if (Printing3D)
            out->PrnPolyPoint3D(X, Y, HeightAt(*this, Xth));
        else
            out->PrnPolyPointEx(X, Y, Bulge);
    }
    if (PenUp == 1 && out->DrawOk)
        end();
}

void TParLine::AppendLodPoint(const TDrawPnt& P)
{
    if (LodPntCount >= static_cast<int32_t>(LodPnt.size()))
        LodPnt.resize(LodPnt.size() + 2000);
    LodPnt[static_cast<size_t>(LodPntCount++)] = P;
}

void TParLine::BuildLodPoints()
{
    // LodPntCount may still hold an old count after this return, so Draw and DrawSelected test
    // DrawPntCount before they use the simplified points.
    if (DrawPntCount < 2)
        return;
    double tau = 0;
    if (PrnLod) {
        const TProject* project = Project();
        const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
        // At a print scale of 1000 the tolerance is 1000 / 100 * 0.5 / 40 = 0.125 in plan units,
        // and it grows in proportion to the scale.
        tau = scale / 100 * 0.5 / 40;
    } else {
        // Half a unit of the screen turned into plan units, so zooming in keeps more points. If
        // the view gives no usable distance, 0 is taken, and only points exactly in line are
        // dropped.
        tau = polyra::vcInverseTransformDistance(0.5, 0);
        if (!std::isfinite(tau) || tau < 0)
            tau = 0;
        // At an unchanged zoom the earlier result still holds, unless a new walk has set the count
        // to 0.
        if (LodPntCount > 0 && tau == LastLodDist)
            return;
        LastLodDist = tau;
    }
    LodPntCount = 0;
    int i = 0;
    const int n = DrawPntCount;
    // Each run takes its direction from its first two points and swallows the points after them
    // that stay within tau of that line. If point 4 is the first to stray in a run from 0, points
    // 0 and 3 are kept and the next run goes through 3 and 4.
    while (i < n - 1) {
        const TDrawPnt& A = DrawPnt[static_cast<size_t>(i)];
        const TDrawPnt& B = DrawPnt[static_cast<size_t>(i + 1)];
        AppendLodPoint(A);
        i += 2;
        while (i < n) {
            const TDrawPnt& C = DrawPnt[static_cast<size_t>(i)];
            if (C.Forced || DistanceToLine(C.X, C.Y, A.X, A.Y, B.X, B.Y) > tau) {
                // The step back makes the last fitting point the start of the next run. As i was
                // advanced by two before, each run still moves on by at least one point.
                --i;
                break;
            }
            ++i;
        }
    }
    // The runs stop short of the last point, so it is added here, once, and the line reaches its
    // true end.
    AppendLodPoint(DrawPnt[static_cast<size_t>(n - 1)]);
}

void TParLine::MakePolyline(TDrawPntArray& Points, double Step, bool WithArcs)
{
    // The entries are cleared first because AppendDrawPoint writes a bulge only when it is not 0,
    // and one from an earlier use would otherwise remain.
    DrawPnt.assign(100, TDrawPnt{});
    FDrawPntWritten = 0;
    DrawPntCount = 0;
    HintKor = 0;
    for (int a = 1; a < Count(); ++a)
        FillSegment(a, WithArcs ? ModePolylineArcs : 2, Step);
    if (DrawPntCount > 1)
        Points.assign(DrawPnt.begin(), DrawPnt.begin() + DrawPntCount);
}

void TParLine::Draw()
{
    const int a = std::abs(ID);
    // The axis is not drawn here, although FillForDraw and PrintTo do handle it.
    if (a == 0 || a == 200 || HiddenByUserEdge())
        return;
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine);
    polyra::vcSetLinePatternOffset(0);
    if (a == 150) {
        const TProject* project = Project();
        const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
        // The pattern grows with the print scale, so dashes keep their proportion to the sheet: a
        // factor of 1 gives 1 at scale 1000 and 0.5 at 500.
        polyra::vcSetLinePatternScale(_LTypeFactor * scale / 1000);
        polyra::vcSetLinePatternInvert(_Invert);
        const TLineType* type = LineTypeByNumber(_LType);
        if (type && type->Pattern)
            polyra::vcSetLinePattern(*type->Pattern);
    } else {
        polyra::vcSetLinePatternInvert(false);
        if (a == 240 || a == 260) {
            polyra::vcSetLinePattern(polyra::vcLinePatternDashDot());
            polyra::vcSetLinePatternScale(0.5);
        } else if (a == 42 || a == 142 || a == 143) {
            const TGrx* grx = GetGrx();
            if (grx && grx->Demonstration) {
                polyra::vcSetLinePattern(polyra::vcLinePatternDot8());
                polyra::vcSetLinePatternScale(0.1);
            } else {
                polyra::vcSetLinePattern(polyra::vcLinePatternDash8());
                polyra::vcSetLinePatternScale(0.5);
            }
        }
    }
    PrnLod = false;
    FillForDraw();
    const int64_t c = ParColor();
    if (DrawPntCount > 1) {
        bool open = false;
        int lastCode = -1;  // the colour is set again only where the code changes
        // A strip opens at the first point with the pen down and takes in the next pen-up point as
        // its last vertex. Pen-up points met while no strip is open are passed over.
        for (int i = 0; i < LodPntCount; ++i) {
            const TDrawPnt& p = LodPnt[static_cast<size_t>(i)];
            if (!p.PenUp && !open) {
                polyra::vcBegin(polyra::vcpmLineStrip);
                open = true;
            }
            if (open) {
                if (p.Color != lastCode) {
                    SetCodeColor(p.Color, c);
                    lastCode = p.Color;
                }
                polyra::vcVertex2(p.X, p.Y);
                if (p.PenUp) {
                    polyra::vcEnd();
                    open = false;
                }
            }
        }
        if (open)
            polyra::vcEnd();
    }
    polyra::vcSetLinePattern(polyra::vcLinePatternSolid());
    polyra::vcSetLinePatternScale(1);
    polyra::vcPopState();
}

void TParLine::DrawSelected()
{
    // The pen is ignored here: the whole line is one strip with a marker at each of its points, so
    // hidden stretches also show while the line is selected.
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine);
    polyra::vcSetColor4f(0, 0, 1, 1);
    polyra::vcSetLinePattern(polyra::vcLinePatternSolid());
    PrnLod = false;
    FillForDraw();
    if (DrawPntCount > 1) {
        polyra::vcBegin(polyra::vcpmLineStrip);
        for (int i = 0; i < LodPntCount; ++i)
            polyra::vcVertex2(LodPnt[static_cast<size_t>(i)].X, LodPnt[static_cast<size_t>(i)].Y);
        polyra::vcEnd();
    }
    for (const auto& p : ParPoints)
        DrawPointMarker(p->_X, p->_Y, 4);
    const TGrx* grx = GetGrx();
    const int item = grx ? grx->CurrentData.Item : -1;
    // The picked item belongs to the view and may not fit this line, so it is checked against the
    // count before it is used.
    if (item >= 0 && item < Count()) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(ParPoints[static_cast<size_t>(item)]->_X, ParPoints[static_cast<size_t>(item)]->_Y, 8);
    }
    polyra::vcPopState();
}

void TParLine::Print()
{
    TGrx* grx = GetGrx();
    if (grx && grx->Prn)
        PrintTo(*grx->Prn);
}

void TParLine::PrintTo(TGenericOutput& Output)
{
    TRoad* road = Road();
    TGrx* grx = GetGrx();
    // PrintPolylinePoint writes to the view's driver and not to Output, so the two must be the
    // same object or the points would go elsewhere.
    if (!road || !grx || grx->Prn != &Output || !road->PrintOptions.Print || std::abs(ID) == 200 ||
        HiddenByUserEdge())
        return;
    const TProject* project = Project();
    const TPrefs* prefs = project ? project->Prefs.get() : nullptr;
    const bool dxf = Output.Driver == 3;
    // The axis goes into a DXF as a 3D polyline on the profile when the
    // preferences ask for it.
    Printing3D = ID == 0 && dxf && prefs && prefs->PrnRoad3DAxis;
    PrintLastColor = -1;
    Output.DrawOk = false;
    // Makes the next screen drawing simplify its points again, even at an unchanged zoom.
    LodPntCount = 0;
    HintKor = 0;
    const double step = dxf && prefs && prefs->PrnRoadDxfStep > 0 ? prefs->PrnRoadDxfStep : 0.2;
    // The screen's drawing points are left as they are: printing builds
    // none, so it does not mark them built either (a line rebuilt just
    // before a print would otherwise stay undrawn on the screen).
    for (int a = 1; a < Count(); ++a)
        FillSegment(a, ModePrint, step);
    // The last stretch usually ends with the pen down, so its polyline is still open and has to be
    // closed with the call that matches how it was begun.
    if (Output.DrawOk) {
        Output.DrawOk = false;
        if (Printing3D)
            Output.PrnPolyline3DEnd();
        else
            Output.PrnPolylineEnd(0);
    }
}

bool TParLine::GetSubObjectCenter(double& xc, double& yc) const
{
    bool result = TBoundedGrxItem::GetSubObjectCenter(xc, yc);
    const TGrx* grx = GetGrx();
    const int item = grx ? grx->CurrentData.Item : -1;
    if (item >= 0 && item < Count()) {
        xc = ParPoints[static_cast<size_t>(item)]->_X;
        yc = ParPoints[static_cast<size_t>(item)]->_Y;
        result = true;
    }
    return result;
}

double TParLine::DistFromPoint(double xi, double yi) const
{
    // The distance is taken to the line's point at the same station, not to its nearest point, so
    // it can come out larger where the line runs at an angle to the axis. Stations off either end
    // of the road give Undefined.
    const TRoad* road = Road();
    if (!road || HiddenByUserEdge() || road->PIList.empty())
        return Undefined;
    double off = 0;
    const double s = road->KmPosOfPoint(xi, yi, off, 0);
    if (s == Undefined || s < 0 || s > road->PIList.back()->KKiloPos)
        return Undefined;
    double w = 0, x = 0, y = 0;
    if (!GetWidthXYAtXth(s, w, x, y))
        return Undefined;
    return std::hypot(xi - x, yi - y);
}

double TParLine::DistFromItem(double xi, double yi, TFloatData&)
{
    const TRoad* road = Road();
    if (ID == 0 || !road || HiddenByUserEdge() || road->PIList.empty())
        return Undefined;
    double off = 0;
    const double s = road->KmPosOfPoint(xi, yi, off, 0);
    if (s == Undefined || s < 0 || s > road->PIList.back()->KKiloPos)
        return Undefined;
    double w = 0, x = 0, y = 0;
    // Unlike DistFromPoint, this refuses the axis and any place where the line has no width, so a
    // line that lies on the axis there cannot be picked.
    if (!GetWidthXYAtXth(s, w, x, y) || w == 0)
        return Undefined;
    return std::hypot(xi - x, yi - y);
}

bool TParLine::SelectItemAt(double xi, double yi)
{
    const TRoad* road = Road();
    double off = 0;
    const double s = road ? road->KmPosOfPoint(xi, yi, off, 0) : Undefined;
    const bool was = TBoundedGrxItem::SelectItem();
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    const double near = grx->MouseClickNearX;
    int best = -1;
    double bestD = 0;
    for (int i = 0; i < Count(); ++i) {
        const TParPoint& p = *ParPoints[static_cast<size_t>(i)];
        // The larger of the two differences makes the catch area a square: a point 3 across and 4
        // up is at distance 4. Among equally near points the first one stays.
        const double d = std::max(std::abs(xi - p._X), std::abs(yi - p._Y));
        if (d < near && (best < 0 || d < bestD)) {
            best = i;
            bestD = d;
        }
    }
    TCurrentData& cd = grx->CurrentData;
    // Compared before cd.Item is overwritten below: the result is true only when the point hit was
    // already the current one.
    const bool result = was && best >= 0 && best == cd.Item;
    int index = best;
    if (best < 0) {
        // With no point hit, the item becomes the first point after the clicked station, the end
        // of the stretch clicked. It can be Count() past the last point, or -1, so readers of
        // cd.Item must check its range.
        index = s == Undefined ? -1 : GetParallelPos(s, 0);
        if (index != cd.Item)
            grx->ChangeWorld();
    }
    cd.Item = index;
    cd.Count = Count();
    return result;
}

double TParLine::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    TRoad* road = Road();
    const TGrx* grx = GetGrx();
    if (ID == 0 || !road || !grx)
        return Undefined;
    const auto& visibility = RoadServices().PickVisibility;
    const TRoadPickVisibility vis = visibility ? visibility(*road) : TRoadPickVisibility{};
    if (!vis.KatastrVisible)
        return Undefined;
    double result = Undefined;
    if (vis.SnapRoadLinePoint)
        for (const auto& p : ParPoints) {
            const double dx = std::abs(p->_X - xi), dy = std::abs(p->_Y - yi);
            if (dx < grx->MouseSnapNearX && dy < grx->MouseSnapNearY) {
                sX = p->_X;
                sY = p->_Y;
                SnapRes = 159;
                result = std::min(dx, dy);
            }
        }
    // A snap to a point wins over a snap to the line, which is tried only when no point was near
    // enough.
    if (result != Undefined || !vis.SnapRoadLine)
        return result;
    double off = 0;
    const double s = road->KmPosOfPoint(xi, yi, off, 0);
    if (s == Undefined)
        return Undefined;
    const double d = GetWidthAtXth(s);
    // Written as a negated comparison so that an offset that is not a number is refused as well.
    if (d == Undefined || !(std::abs(off - d) < grx->MouseSnapNearX))
        return Undefined;
    double x = 0, y = 0;
    int k = 0, m = -1;
    road->PointPerpToAxis(s, d, x, y, k, m, 0);
    // A negative vertex means that the station has no place on the axis, so x and y are not used.
    if (k < 0)
        return Undefined;
    sX = x;
    sY = y;
    SnapRes = 159;
    return std::abs(off - d);
}

}  // namespace vialtro
