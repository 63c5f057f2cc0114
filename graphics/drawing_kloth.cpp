/*
 * Draws, prints, picks, edits and stores a transition curve, either a clothoid or a parabola, that
 * leaves a tangent line at its start. Points 0 and 1 give the tangent's origin and direction; with
 * R1, L1, R2, L2, A and the flags they are the real data. CalcPoints turns them into the frame
 * kept in Params and into the derived points 2 to 5, and it has to run after a change of that data
 * and before PointAtLength is relied on. Drawing, printing and limits all walk the curve through
 * Samples, which asks PointAtLength for each position, while hits and snaps go through DistFromXY.
 * Interactive insertion passes through PreCreate, PreInsert, PreDraw and PreDone, sharing the
 * view's current data.
 */
#include "graphics/drawing_kloth.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"
#include "graphics/drawing_math.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/screen_drawing.h"

#include <cmath>

namespace vialtro {

namespace {

// Serves both as the radius of a straight end, in TangentAngle, and as the distance reported when
// a position has no curve beside it.
constexpr double Infinite = 1e100;

// Rounds to the nearest integer within lo and hi. The negated test also sends NaN to lo, and the
// cast is reached only by values already in range, so a huge quotient cannot overflow int32_t.
int32_t Clamp(double v, int32_t lo, int32_t hi)
{
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

// The type is clamped, so an unknown number gives the first or last name. The table's order is the
// numbering of CubicAccuracy and needs an entry for each value up to MaxParabolaType.
const char* ParabolaTypeName(int32_t Type)
{
    static const char* const names[] = {"Κυβική", "Κυβική ΟΣΕ", "Συμμετρική SPTC", "Κυβική διορθωμένη",
                                        "4ου Βαθμού"};
    return names[std::clamp(Type, 0, MaxParabolaType)];
}

// Empty until some code assigns it; calling an empty std::function throws, so test it first.
std::function<bool(TDrawingKloth&)> TDrawingKloth::EditParameters;

TDrawingKloth::TDrawingKloth(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingKlothKind)
{
    // All six vertices exist from here on, since the other methods dereference them without a null
    // check.
    for (auto& p : Point)
        p = std::make_unique<TDrawingVertex>(this);
    // No diaFill: the curve is an open line with nothing to hatch.
    Attributes = diaColor | diaLine;
    SetHelpId(2223);
}

TDrawingKloth::~TDrawingKloth() = default;

// Points 0 and 1 define the tangent, 2 and 3 are the centres of curvature at L1 and L2, 4 and 5
// the curve's points there. An index outside 0 to 5 reads as the origin.
TRealPoint TDrawingKloth::GetPoint(int32_t i) const
{
    if (i < 0 || i > 5)
        return {0, 0};
    return {Point[static_cast<size_t>(i)]->x(), Point[static_cast<size_t>(i)]->y()};
}

// Writes x and y only, keeping z and the pen state. It checks no index and neither recalculates
// nor invalidates the limits, which lets CalcPoints use it without calling itself again.
void TDrawingKloth::MovePoint(int32_t i, double x, double y)
{
    TDrawingVertex& v = *Point[static_cast<size_t>(i)];
    v.Assign(x, y, v.z(), v.PenUp());
}

// Meant for points 0 and 1 in effect: a value given to points 2 to 5 is overwritten at once by
// CalcPoints.
void TDrawingKloth::SetPoint(int32_t i, TRealPoint p)
{
    if (i < 0 || i > 5)
        return;
    MovePoint(i, p.xi, p.yi);
    SetLimitsInvalidated(true);
    CalcPoints();
}

// The common end of the parameter setters: derived points first, then the limits, then the redraw,
// so that the view shows the new shape.
void TDrawingKloth::Recalc()
{
    CalcPoints();
    SetLimitsInvalidated(true);
    if (IDrawingView* view = View())
        view->RedrawWorld();
}

void TDrawingKloth::SetInversed(bool Value)
{
    Inversed = Value;
    Recalc();
}

void TDrawingKloth::SetCubicAccuracy(int32_t Value)
{
    CubicAccuracy = std::clamp(Value, 0, MaxParabolaType);
    Recalc();
}

// Finds u along the tangent and v away from it, then turns them into drawing coordinates with the
// frame in Params.
TRealPoint TDrawingKloth::PointAtLength(double s) const
{
    double u, v = 0;
    // For a parabola s is the distance along the tangent, not along the curve; for a clothoid it
    // is the true arc length.
    if (Cubic) {
        u = s;
        TransitionYAtXRL(s, L2, R2, CubicAccuracy, v);
    } else {
        KlothXY(s, A, u, v);
    }
    // With the start at (0, 0), a line angle of 0, u = 50 and v = 2 the result is (50, -2), right
    // of the tangent; inversed, DevSign is -1 and it is (50, 2).
    const KlothItemsType& p = Params;
    return {p.XstartL + u * p.CAngle + p.DevSign * v * p.CRAngle, p.YstartL + u * p.SAngle + p.DevSign * v * p.SRAngle};
}

// Degrees between the tangent line and the curve's direction at s, without the sign of the turning
// side.
double TDrawingKloth::TangentAngle(double s, double R) const
{
    // The clothoid angle is s / 2R radians: s = 100 and R = 500 give 0.1, about 5.73 degrees. A
    // radius of 0, negative or infinite counts as straight.
    if (!Cubic)
        return R > 0 && R < Infinite ? s / (2 * R) * 180 / M_PI : 0;
    // The parameter follows from the end values: L2 = 100 and R2 = 400 give 200, while type 4
    // takes the cube root of 4,000,000, about 158.7.
    const double P = CubicAccuracy == 4 ? std::cbrt(L2 * L2 * R2) : std::sqrt(std::fabs(L2 * R2));
    return TransitionAngle(s, P, R2, CubicAccuracy);
}

// The arc length at which a clothoid has turned 90 degrees, as s * s / (2 * A * A) is then pi / 2.
// For A = 200 that is about 354.5.
double TDrawingKloth::SeriesLimit() const { return std::sqrt(M_PI) * A; }

// Builds the frame from points 0 and 1 before anything else, because PointAtLength and the centre
// computation read it from Params.
void TDrawingKloth::CalcPoints()
{
    KlothItemsType& p = Params;
    const TRealPoint p0 = GetPoint(0), p1 = GetPoint(1);
    p.Xstart = p.XstartAxis = p.XstartL = p0.xi;
    p.Ystart = p.YstartAxis = p.YstartL = p0.yi;
    p.XStop = p.XStopAxis = p.XStopL = p1.xi;
    p.YStop = p.YStopAxis = p.YStopL = p1.yi;
    p.Radius = R1;
    p.Length = L1;
    p.LenStart = 0;
    p.LenStop = L2;
    p.LineAngle = AngleOfVector(p1.xi - p0.xi, p1.yi - p0.yi);
    // Coinciding points have no direction; the curve then runs along the X axis instead of taking
    // the marker value as an angle.
    if (p.LineAngle == NoDirection)
        p.LineAngle = 0;
    p.CAngle = std::cos(DegToRad(p.LineAngle));
    p.SAngle = std::sin(DegToRad(p.LineAngle));
    // The second axis is the tangent turned by -90 degrees, so positive deviations lie to its
    // right.
    p.CRAngle = std::cos(DegToRad(p.LineAngle - 90));
    p.SRAngle = std::sin(DegToRad(p.LineAngle - 90));
    p.CorrAngle = 0;
    p.FirstKloth = true;
    p.DevSign = Inversed ? -1 : 1;
    // The centre lies R away from q, square to the curve on its turning side. With a line angle of
    // 0 and a tangent angle of 10, phi is -100, or 100 when inversed.
    auto centre = [&](double s, double R, TRealPoint q) {
        const double phi = DegToRad(p.LineAngle - p.DevSign * (TangentAngle(s, R) + 90));
        return TRealPoint{q.xi + R * std::cos(phi), q.yi + R * std::sin(phi)};
    };
    TRealPoint q = p0, c2 = p0;
    // At L1 = 0 the curve begins on point 0 itself, and no centre is computed, so R1 does not
    // enter the coordinates.
    if (L1 > 0) {
        q = PointAtLength(L1);
        c2 = centre(L1, R1, q);
    }
    MovePoint(2, c2.xi, c2.yi);
    MovePoint(4, q.xi, q.yi);
    TRealPoint q5 = c2, c3 = c2;
    if (L2 > 0) {
        q5 = PointAtLength(L2);
        c3 = centre(L2, R2, q5);
    }
    MovePoint(3, c3.xi, c3.yi);
    MovePoint(5, q5.xi, q5.yi);
}

template <class F>
void TDrawingKloth::Samples(int32_t n, F&& f) const
{
    const double d = (L2 - L1) / n;
    for (int32_t i = 0; i <= n; ++i) {
        double s = L1 + d * i;
        // A negative position is sampled once at 0 and ends the walk.
        const bool last = s < 0;
        if (last)
            s = 0;
        if (!f(s, PointAtLength(s)) || last)
            return;
    }
}

// The distance is measured square to the tangent line, not to the curve. sx and sy are written
// only when a curve point is found beside the position, so the early returns leave them as they
// were.
double TDrawingKloth::DistFromXY(double xi, double yi, double& sx, double& sy) const
{
    const TRealPoint p0 = GetPoint(0), p1 = GetPoint(1);
    double fx, fy;
    PerpFootOnLineXY(p0.xi, p0.yi, p1.xi, p1.yi, xi, yi, fx, fy);
    // The offset to the right of the tangent's direction (the side the
    // curve turns to when not inversed).
    const double len = Distance2D(p0.xi, p0.yi, p1.xi, p1.yi);
    if (len == 0)
        return Infinite;
    // Signed by the cross product: for a tangent from (0, 0) to (10, 0) the position (5, -2) gives
    // +2.
    const double right = ((xi - p0.xi) * (p1.yi - p0.yi) - (yi - p0.yi) * (p1.xi - p0.xi)) / len;
    // A curve this short is treated as its tangent line, as in Draw.
    if (L2 < 0.01)
        return std::fabs(right);
    const double x = Distance2D(p0.xi, p0.yi, fx, fy);
    // The foot's distance along the tangent is already a parabola's s; a clothoid needs the arc
    // length that reaches that distance.
    const double s = Cubic ? x : ClothoidLengthAtX(x, R2, L2);
    // Written as a negation so that a NaN length is rejected too.
    if (!(s >= L1 && s <= L2))
        return Infinite;
    const TRealPoint c = PointAtLength(s);
    sx = c.xi;
    sy = c.yi;
    double y = 0;
    if (Cubic)
        TransitionYAtXRL(x, L2, R2, CubicAccuracy, y);
    else
        y = ClothoidYAtLength(R2, L2, s);
    // A position 5 to the right of the tangent, where the curve deviates by 3, is 2 away; with the
    // curve inversed it is 8 away.
    return std::fabs(right - Params.DevSign * y);
}

// ---- drawing --------------------------------------------------------------------------------

void TDrawingKloth::Draw()
{
    IDrawingView* view = View();
    if (view && view->CurrentItem() == this)
        polyra::vcSetColor4f(0, 0, 1, 0.5f);
    else
        SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    const TRealPoint p0 = GetPoint(0), p1 = GetPoint(1);
    // With no curve to sample, the tangent between the defining points is drawn in a plain line,
    // so the item stays visible.
    if (L2 < 0.01 || L2 - L1 < 0.001) {
        RestorePatterns();
        polyra::vcLine(p0.xi, p0.yi, p1.xi, p1.yi);
        return;
    }
    SetPatterns();
    const double step = polyra::vcInverseTransformDistance(16, 0);
    // The number of chords follows the zoom: a length of 200 with a step of 4 gives 50. The bounds
    // keep a tiny curve at two chords and a close zoom at 1000.
    const int32_t n = Clamp(step > 0 ? (L2 - L1) / step : 2, 2, 1000);
    const double limit = SeriesLimit();
    polyra::vcSetPointSize(2);
    polyra::vcBegin(polyra::vcpmLineStrip);
    Samples(n, [&](double s, TRealPoint q) {
        // Past the limit a clothoid is shown as single points. The strip is closed around each
        // point and opened again, so the vcEnd after the walk still has its vcBegin.
        if (!Cubic && s > limit) {
            polyra::vcEnd();
            polyra::vcPoint(q.xi, q.yi);
            polyra::vcBegin(polyra::vcpmLineStrip);
        } else {
            polyra::vcVertex2(q.xi, q.yi);
        }
        return true;
    });
    polyra::vcEnd();
    RestorePatterns();
    // The derived points are marked only in preview mode.
    if (view && view->PreviewMode())
        for (int32_t i = 2; i <= 5; ++i)
            DrawPointMarker(GetPoint(i).xi, GetPoint(i).yi, 9);
}

void TDrawingKloth::DrawSelected()
{
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    RestorePatterns();
    const TRealPoint p0 = GetPoint(0), p1 = GetPoint(1);
    polyra::vcLine(p0.xi, p0.yi, p1.xi, p1.yi);
    SetPatterns();
    polyra::vcSetColor4f(0.3f, 0.3f, 0.9f, 1);
    DrawPointMarker(p0.xi, p0.yi, 3);
    DrawPointMarker(p1.xi, p1.yi, 3);
    IDrawingView* view = View();
    if (view && view->CurrentItem() == this) {
        const int32_t k = view->CurrentData().Item;
        // Only the two defining points can be the current sub-item, so no other index is
        // highlighted.
        if (k == 0 || k == 1) {
            polyra::vcSetColor4f(1, 0, 0, 1);
            DrawPointMarker(GetPoint(k).xi, GetPoint(k).yi, 6);
        }
    }
    RestorePatterns();
}

void TDrawingKloth::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    polyra::vcSetColor4f(0, 1, 0, 0.5f);
    for (int32_t i = 2; i <= 5; ++i)
        DrawPointMarker(GetPoint(i).xi, GetPoint(i).yi, 3);
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    SetPatterns();
    const double sa = std::sin(DegToRad(aAngle)), ca = std::cos(DegToRad(aAngle));
    // An angle takes precedence over a scale, and both use the offset as their fixed point; with
    // neither given the offset is a shift, so (5, 5) with offset (10, 0) becomes (15, 5). The item
    // itself is not changed.
    auto moved = [&](TRealPoint p) {
        TRealPoint q;
        if (aAngle != Undefined)
            RotatePointSinCos(XOff, YOff, p.xi, p.yi, sa, ca, q.xi, q.yi);
        else if (ScaleX != Undefined || ScaleY != Undefined)
            LerpPoint(XOff, YOff, p.xi, p.yi, ScaleX, ScaleY, q.xi, q.yi);
        else
            q = {p.xi + XOff, p.yi + YOff};
        return q;
    };
    const TRealPoint a = moved(GetPoint(0)), b = moved(GetPoint(1));
    polyra::vcLine(a.xi, a.yi, b.xi, b.yi);
    if (L2 - L1 >= 0.001) {
        const double step = polyra::vcInverseTransformDistance(16, 0);
        const int32_t n = Clamp(step > 0 ? (L2 - L1) / step : 2, 2, 1000);
        polyra::vcBegin(polyra::vcpmLineStrip);
        Samples(n, [&](double, TRealPoint q) {
            const TRealPoint m = moved(q);
            polyra::vcVertex2(m.xi, m.yi);
            return true;
        });
        polyra::vcEnd();
    }
    RestorePatterns();
}

void TDrawingKloth::Print()
{
    IDrawingView* view = View();
    TGenericOutput* prn = view ? view->Prn() : nullptr;
    if (!prn)
        return;
    prn->PrnSetPen(GetRealColor(), GetRealLWidth(), GetRealLType(), LTypeFactor, LTypeInvert);
    prn->SetLayer(GetLayerName());
    if (L2 < 0.01 || L2 - L1 < 0.001)
        return;
    // About one chord per drawing unit, independent of the zoom: a length of 120 gives 120 chords,
    // one of 5000 gives 1000 chords of 5.
    const int32_t n = Clamp(L2 - L1, 2, 1000);
    const double limit = SeriesLimit();
    bool open = false;
    Samples(n, [&](double s, TRealPoint q) {
        if (s > limit) {
            if (open)
                prn->PrnPolylineEnd(0);
            open = false;
        }
        if (!open) {
            prn->PrnPolylineBegin(false);
            open = true;
        }
        prn->PrnPolyPoint(q.xi, q.yi);
        return true;
    });
    if (open)
        prn->PrnPolylineEnd(0);
}

// Takes in all six points, the centres of curvature included, so the box can be much larger than
// the visible curve.
void TDrawingKloth::ReCalcLimits()
{
    ClearLimits();
    for (int32_t i = 0; i < 6; ++i)
        ExpandLimits(GetPoint(i).xi, GetPoint(i).yi);
    if (L1 >= 0 && L2 > 0) {
        const int32_t n = Clamp(L2 - L1, 2, 100);
        const double limit = SeriesLimit();
        Samples(n, [&](double s, TRealPoint q) {
            // The clothoid's samples stop counting at the series limit; returning false ends the
            // walk.
            if (!Cubic && s > limit)
                return false;
            ExpandLimits(q.xi, q.yi);
            return true;
        });
    }
    CalcPoints();
    SetLimitsInvalidated(false);
    if (IDrawingView* view = View())
        view->WidenLimits(GetminX(), GetminY(), GetmaxX(), GetmaxY());
}

// ---- hits -----------------------------------------------------------------------------------

double TDrawingKloth::DistFromItem(double xi, double yi, TFloatData&)
{
    double sx, sy;
    double best = DistFromXY(xi, yi, sx, sy);
    IDrawingView* view = View();
    // The tangent and its end points can be hit only while the item is current, and only within
    // the click tolerance; otherwise just the curve counts.
    if (view && view->CurrentItem() == this) {
        const double near = view->MouseClickNearX();
        const TRealPoint p0 = GetPoint(0), p1 = GetPoint(1);
        for (const double d : {Chebyshev(xi, yi, p0.xi, p0.yi), Chebyshev(xi, yi, p1.xi, p1.yi),
                               std::fabs(SignedDistToSegmentXY(p1.xi, p1.yi, p0.xi, p0.yi, xi, yi))})
            if (d < near)
                best = std::min(best, d);
    }
    return best;
}

double TDrawingKloth::SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes)
{
    IDrawingView* view = View();
    if (!view)
        return Undefined;
    const TDrawingSnapFlags f = view->SnapFlags();
    const double near = view->MouseSnapNearX();
    // Vertices come before the curve, and the first one within the tolerance wins, even if a later
    // one is nearer.
    if (f.Vertex)
        for (int32_t i = 0; i < 6; ++i) {
            const TRealPoint p = GetPoint(i);
            const double d = Chebyshev(xi, yi, p.xi, p.yi);
            if (d < near) {
                sX = p.xi;
                sY = p.yi;
                SnapRes = SnapVertex;
                return d;
            }
        }
    if (f.Line) {
        // Preset because DistFromXY can return a distance without writing a curve point.
        double sx = xi, sy = yi;
        const double d = DistFromXY(xi, yi, sx, sy);
        if (d < near) {
            sX = sx;
            sY = sy;
            SnapRes = SnapNearest;
            return d;
        }
    }
    return Undefined;
}

bool TDrawingKloth::SelectItemAt(double xi, double yi)
{
    // Only points 0 and 1 can be picked for editing, as the other four follow from them.
    return SelectDefiningPoint(xi, yi, 2, 2, [this](int32_t i) { return GetPoint(i); });
}

bool TDrawingKloth::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    // Tests the six points, derived ones included; the curve between them is not sampled.
    return PointsInBox(aX1, aY1, aX2, aY2, PartialSelect, 6, 0, [this](int32_t i) { return GetPoint(i); });
}

void TDrawingKloth::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    // Unlike MovePoint this shifts z as well. CalcPoints then moves the frame in Params to the new
    // start.
    for (auto& p : Point)
        p->Assign(p->x() + XOff, p->y() + YOff, p->z() + ZOff, p->PenUp());
    CalcPoints();
}

void TDrawingKloth::Rotate(double XOff, double YOff, double aAngle)
{
    const double s = std::sin(DegToRad(aAngle)), c = std::cos(DegToRad(aAngle));
    for (int32_t i = 0; i < 6; ++i) {
        TRealPoint q;
        RotatePointSinCos(XOff, YOff, GetPoint(i).xi, GetPoint(i).yi, s, c, q.xi, q.yi);
        MovePoint(i, q.xi, q.yi);
    }
    SetLimitsInvalidated(true);
}

// A zero factor is ignored, as it would flatten the points and could leave the tangent without a
// direction. Radii, lengths and A keep their values, so the next CalcPoints puts points 2 to 5
// back at the curve's own size.
void TDrawingKloth::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    if (ScaleX == 0 || ScaleY == 0)
        return;
    for (int32_t i = 0; i < 6; ++i) {
        TRealPoint q;
        LerpPoint(XOff, YOff, GetPoint(i).xi, GetPoint(i).yi, ScaleX, ScaleY, q.xi, q.yi);
        MovePoint(i, q.xi, q.yi);
    }
    SetLimitsInvalidated(true);
}

// ---- insertion ------------------------------------------------------------------------------

int32_t TDrawingKloth::PreCreate(int32_t Mode)
{
    IDrawingView* view = View();
    if (view)
        view->CurrentData().PrePhase = -2;
    const int32_t r = TDrawingItem::PreCreate(Mode);
    if (r != 0 || !view)
        return r != 0 ? r : -1;
    TDrawingCurrentData& cd = view->CurrentData();
    // Phase -2 means that no cursor position has arrived: PreDraw shows nothing until PreInsert
    // raises it to -1. It is set again here so that this holds whatever the base call left.
    cd.PrePhase = -2;
    cd.PreX = cd.PreY = 0;
    // Two points complete the insertion, the ends of the tangent.
    cd.Count = 2;
    if (Mode == 1) {
        cd.Item = 0;
        return -3;
    }
    return Mode == 4 || Mode == 5 ? -4 : 0;
}

int32_t TDrawingKloth::PreInsert(double px, double py, bool pfinal)
{
    TDrawingItem::PreInsert(px, py, pfinal);
    IDrawingView* view = View();
    if (!view)
        return -1;
    TDrawingCurrentData& cd = view->CurrentData();
    if (cd.PrePhase == -2)
        cd.PrePhase = -1;
    cd.PreX = px;
    cd.PreY = py;
    const int32_t mode = cd.PreMode;
    // Modes 1 to 3 gather the two points; modes 4 and 5 move a single existing point.
    if (mode >= 1 && mode <= 3)
        return CollectCreationPoint(cd, px, py, pfinal, 2);
    return mode == 4 || mode == 5 ? FinishPointEdit(cd, pfinal) : 0;
}

void TDrawingKloth::PreDraw()
{
    IDrawingView* view = View();
    if (!view)
        return;
    const TDrawingCurrentData& cd = view->CurrentData();
    if (cd.PrePhase == -2)
        return;
    polyra::vcSetColor4f(0, 0, 1, 1);
    SetPatterns();
    // From phase 0 on the first point is fixed, and the line stretches from it to the cursor.
    if (cd.PreMode == 1 && cd.PrePhase >= 0)
        polyra::vcLine(cd.PrePnt[0].X, cd.PrePnt[0].Y, cd.PreX, cd.PreY);
    if (cd.PreMode == 4) {
        // While one end is being moved, the line is held at the opposite end.
        const TRealPoint other = GetPoint(cd.Item == 0 ? 1 : 0);
        polyra::vcLine(other.xi, other.yi, cd.PreX, cd.PreY);
    }
    RestorePatterns();
    polyra::vcSetColor4f(1, 0, 0, 1);
    DrawPointMarker(cd.PreX, cd.PreY, cd.PreSnap);
}

int32_t TDrawingKloth::PreDone()
{
    const int32_t r = TDrawingItem::PreDone();
    IDrawingView* view = View();
    if (!view)
        return r;
    const TDrawingCurrentData& cd = view->CurrentData();
    const int32_t mode = cd.PreMode;
    if (!cd.PreFinished)
        return mode >= 1 && mode <= 3 ? -2 : -1;
    if (mode == 1) {
        // Both points are written through MovePoint before the one CalcPoints, so no shape is
        // computed from a new start and an old end.
        MovePoint(0, cd.PrePnt[0].X, cd.PrePnt[0].Y);
        MovePoint(1, cd.PrePnt[1].X, cd.PrePnt[1].Y);
        CalcPoints();
        SetLimitsInvalidated(true);
        return -3;
    }
    // Derived points are not accepted, since CalcPoints would overwrite them.
    if ((mode == 4 || mode == 5) && (cd.Item == 0 || cd.Item == 1)) {
        MovePoint(cd.Item, cd.PreX, cd.PreY);
        CalcPoints();
        SetLimitsInvalidated(true);
    }
    return r;
}

std::string TDrawingKloth::ObjectName(bool Plural, const TFloatData&) const
{
    if (!Cubic)
        return Plural ? TranslateText("Κλωθοειδείς") : TranslateText("Κλωθοειδής");
    if (Plural)
        return TranslateText("Παραβολές");
    return TranslateTextFmt("Παραβολή (%s)", {TranslateText(ParabolaTypeName(CubicAccuracy))});
}

// ---- stream ---------------------------------------------------------------------------------

void TDrawingKloth::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    TDrawingItem::SaveToStream(St);
    w.Double(R1);
    w.Double(R2);
    w.Double(L1);
    w.Double(L2);
    w.Double(A);
    w.Bool(Inversed);
    w.Bool(Cubic);
    w.Byte(static_cast<uint8_t>(std::clamp(CubicAccuracy, 0, MaxParabolaType)));
    StreamEndRecord(St);
    StreamBeginMultiRecord(St);
    for (const auto& p : Point)
        p->SaveToStream(St);
    StreamEndMultiRecord(St);
}

void TDrawingKloth::LoadFromStream(TStream& St)
{
    // Without a readable record the attributes and curve values stay as they were, and the
    // vertices are still read.
    if (StreamReadRecord(St) >= 0) {
        TDrawingItem::LoadFromStream(St);
        TFieldReader r(St, -1);
        R1 = r.Double();
        R2 = r.Double();
        L1 = r.Double();
        L2 = r.Double();
        A = r.Double();
        Inversed = r.Bool();
        Cubic = r.Bool();
        // The byte cannot be negative, so only the upper bound needs checking; a larger number
        // becomes the last type.
        CubicAccuracy = std::min<int32_t>(r.Byte(), MaxParabolaType);
        StreamEndRecord(St);
    }
    const int32_t elements = StreamReadMultiRecord(St);
    for (int32_t i = 0; i < elements; ++i) {
        // With fewer than six stored vertices the remaining ones keep their present objects, so no
        // slot becomes null.
        if (i < 6) {
            auto v = std::make_unique<TDrawingVertex>(this);
            v->LoadFromStream(St);
            Point[static_cast<size_t>(i)] = std::move(v);
        } else {
            // More vertices than the item has: skipped.
            StreamReadRecord(St);
            StreamEndRecord(St);
        }
    }
    StreamEndMultiRecord(St);
    // Runs after both parts are read, since it needs the values and points 0 and 1; stored points
    // 2 to 5 are replaced by computed ones.
    CalcPoints();
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingKloth::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingKloth>(Owner);
}

void TDrawingKloth::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    // A target of another kind gets only the shared drawing attributes.
    auto* c = dynamic_cast<TDrawingKloth*>(&clone);
    if (!c)
        return;
    // MovePoint rather than SetPoint, which would recalculate with the clone's old radii and
    // lengths. Params is copied along, so the clone's frame agrees with its points.
    for (int32_t i = 0; i < 6; ++i)
        c->MovePoint(i, GetPoint(i).xi, GetPoint(i).yi);
    c->Params = Params;
    c->R1 = R1;
    c->R2 = R2;
    c->L1 = L1;
    c->L2 = L2;
    c->A = A;
    c->Inversed = Inversed;
    c->CubicAccuracy = CubicAccuracy;
    c->Cubic = Cubic;
}

}  // namespace vialtro
