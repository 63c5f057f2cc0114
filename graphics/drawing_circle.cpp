/*
 * Keeps a circle or arc as four vertices plus a radius and two angles in degrees, and draws,
 * prints, picks, snaps, edits and streams it. Both forms describe the same curve, so they must be
 * kept in step: SetPoint derives the numbers from a moved vertex, while SetRad, SetStartAngle and
 * SetEndAngle go through SetArcPoints to place the vertices from the numbers. Screen drawing
 * converges on RenderScaled, whether the curve is stored or only a preview. Interactive work
 * starts in PreCreate, gathers pointer positions in PreInsert, previews them in PreDraw and
 * reaches the item in PreDone, with the view's current data as the shared state.
 */
#include "graphics/drawing_circle.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_math.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern.h"
#include "graphics/screen_drawing.h"

#include <cmath>
#include <numbers>

namespace vialtro {

// The middle point comes last, so callers can pass vertices 1, 2 and 3 in index order.
bool ArcThroughPoints(TRealPoint start, TRealPoint end, TRealPoint middle, TRealPoint& centre, double& r, double& a1,
                      double& a2)
{
    return ArcThrough3PointsXY(start.xi, start.yi, end.xi, end.yi, middle.xi, middle.yi, centre.xi, centre.yi, r, a1,
                               a2);
}

TDrawingCircle::TDrawingCircle(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingCircleKind)
{
    // All four vertices exist from construction on, even for a circle that uses two; the other
    // methods dereference them without a null check.
    for (auto& p : Point)
        p = std::make_unique<TDrawingVertex>(this);
    Attributes = diaColor | diaLine | diaFill;
    SetHelpId(1640);
}

TDrawingCircle::~TDrawingCircle() = default;

// An index outside 0 to 3 yields the origin, which a caller cannot tell from a vertex that really
// lies at (0, 0).
TRealPoint TDrawingCircle::GetPoint(int32_t i) const
{
    if (i < 0 || i > 3)
        return {0, 0};
    return {Point[static_cast<size_t>(i)]->x(), Point[static_cast<size_t>(i)]->y()};
}

// Writes the coordinates only: no range check, no refit of radius or angles and no limits update.
// Callers use it when they keep the rest consistent themselves; SetPoint is the version that
// refits.
void TDrawingCircle::MovePoint(int32_t i, double x, double y)
{
    Point[static_cast<size_t>(i)]->SetX(x);
    Point[static_cast<size_t>(i)]->SetY(y);
}

// Places start, end and middle from the centre, Rad and both angles, so the caller must have
// stored the new value first. The centre stays put, and the limits are marked stale here on behalf
// of the numeric setters.
void TDrawingCircle::SetArcPoints()
{
    const TRealPoint c = GetPoint(0);
    double sx, sy, ex, ey, mx, my;
    ArcEndPointsXY(c.xi, c.yi, Rad, StartAngle, EndAngle, sx, sy, ex, ey, mx, my);
    // Each vertex gets its own z and PenUp back, so only x and y change.
    Point[1]->Assign(sx, sy, Point[1]->z(), Point[1]->PenUp());
    Point[2]->Assign(ex, ey, Point[2]->z(), Point[2]->PenUp());
    Point[3]->Assign(mx, my, Point[3]->z(), Point[3]->PenUp());
    SetLimitsInvalidated(true);
}

// Moves one defining point and brings the numbers into line. The centre shifts the whole curve,
// another point of a circle sets the radius, and another point of an arc refits the arc through
// points 1 to 3. An index out of range is ignored. Limits are not marked stale here; SetCenterX
// and SetCenterY do that themselves.
void TDrawingCircle::SetPoint(int32_t i, TRealPoint s)
{
    if (i < 0 || i > 3)
        return;
    if (i == 0) {
        const TRealPoint c = GetPoint(0);
        const double dx = s.xi - c.xi, dy = s.yi - c.yi;
        // The other points follow by the same offset, which keeps Rad and the angles valid. Moving
        // the centre from (2, 2) to (5, 2) takes point 1 from (4, 2) to (7, 2). A circle carries
        // only point 1 along, as points 2 and 3 do not define it.
        for (int32_t k = 1; k <= (Closed ? 1 : 3); ++k) {
            const TRealPoint p = GetPoint(k);
            MovePoint(k, p.xi + dx, p.yi + dy);
        }
    } else if (Closed) {
        const TRealPoint c = GetPoint(0);
        // With the centre at (0, 0), a point at (3, 4) gives a radius of 5.
        Rad = Distance2D(c.xi, c.yi, s.xi, s.yi);
    } else {
        TRealPoint pts[4] = {GetPoint(0), GetPoint(1), GetPoint(2), GetPoint(3)};
        pts[i] = s;
        TRealPoint centre;
        double r, a1, a2;
        // Collinear points or an infinite radius leave the centre, Rad and angles as they were,
        // yet the vertex still moves below. That matters when the points are set one after
        // another: an early call may find no arc, and the last one needs the earlier positions in
        // place.
        if (ArcThroughPoints(pts[1], pts[2], pts[3], centre, r, a1, a2) && std::isfinite(r)) {
            MovePoint(0, centre.xi, centre.yi);
            Rad = r;
            StartAngle = a1;
            EndAngle = a2;
        }
    }
    MovePoint(i, s.xi, s.yi);
}

void TDrawingCircle::SetCenterX(double v)
{
    SetPoint(0, {v, GetPoint(0).yi});
    SetLimitsInvalidated(true);
}

void TDrawingCircle::SetCenterY(double v)
{
    SetPoint(0, {GetPoint(0).xi, v});
    SetLimitsInvalidated(true);
}

void TDrawingCircle::SetRad(double aRad)
{
    Rad = aRad;
    SetArcPoints();
}

void TDrawingCircle::SetStartAngle(double aStartAngle)
{
    StartAngle = aStartAngle;
    SetArcPoints();
    Notify();
}

void TDrawingCircle::SetEndAngle(double aEndAngle)
{
    EndAngle = aEndAngle;
    SetArcPoints();
    Notify();
}

// Changes how the stored data is read, not the data: DefiningPointCount drops to 2 for a circle,
// while vertices, radius and angles stay untouched. PreDone therefore sets the angles to 0 and 360
// separately.
void TDrawingCircle::SetClosed(bool Value)
{
    Closed = Value;
    SetLimitsInvalidated(true);
}

void TDrawingCircle::SetDrawChord(bool ADrawChord)
{
    DrawChord = ADrawChord;
    Notify();
}

// ---- geometry -----------------------------------------------------------------------

void TDrawingCircle::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    const TRealPoint c = GetPoint(0);
    // The centre branch of SetPoint carries the other defining points along, so a single call
    // shifts the whole curve.
    SetPoint(0, {c.xi + XOff, c.yi + YOff});
    InvalidatePatternCache();
}

void TDrawingCircle::Rotate(double XOff, double YOff, double aAngle)
{
    const double s = std::sin(DegToRad(aAngle)), co = std::cos(DegToRad(aAngle));
    auto rotated = [&](int32_t i) {
        TRealPoint p = GetPoint(i), q;
        RotatePointSinCos(XOff, YOff, p.xi, p.yi, s, co, q.xi, q.yi);
        return q;
    };
    // All four rotated positions are taken before anything is written, because SetPoint on an arc
    // may move the centre and would spoil later readings.
    const TRealPoint c = rotated(0), p1 = rotated(1), p2 = rotated(2), p3 = rotated(3);
    // MovePoint rather than SetPoint, which would drag the other vertices along with the centre.
    MovePoint(0, c.xi, c.yi);
    SetPoint(1, p1);
    if (!Closed) {
        StartAngle += aAngle;
        EndAngle += aAngle;
        SetPoint(2, p2);
        // Only now are all three arc points rotated. When this fit succeeds, it replaces the
        // centre, radius and angles left by the fits before it.
        SetPoint(3, p3);
    }
    InvalidatePatternCache();
}

void TDrawingCircle::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    // A zero factor would collapse the curve onto a line or a point, so the item is left
    // unchanged.
    if (ScaleX == 0 || ScaleY == 0)
        return;
    for (int32_t i = 0; i < 4; ++i) {
        const TRealPoint p = GetPoint(i);
        MovePoint(i, XOff + (p.xi - XOff) * ScaleX, YOff + (p.yi - YOff) * ScaleY);
    }
    if (Closed) {
        const TRealPoint c = GetPoint(0), p1 = GetPoint(1);
        // A circle stays a circle under unequal factors; its radius follows the direction of point
        // 1. About the origin, with point 1 at (5, 0) and factors 2 and 3, Rad becomes 10.
        Rad = Distance2D(c.xi, c.yi, p1.xi, p1.yi);
    } else {
        // Setting point 3 to its present position moves nothing, but makes SetPoint refit the
        // centre, radius and angles through the scaled points.
        SetPoint(3, GetPoint(3));
    }
    InvalidatePatternCache();
}

void TDrawingCircle::ReCalcLimits()
{
    ClearLimits();
    const TRealPoint c = GetPoint(0);
    double x0 = GetminX(), y0 = GetminY(), x1 = GetmaxX(), y1 = GetmaxY();
    if (Closed) {
        x0 = c.xi - Rad;
        y0 = c.yi - Rad;
        x1 = c.xi + Rad;
        y1 = c.yi + Rad;
    } else {
        // Non-finite angles or an enormous sweep never reach ArcExtents; the box then keeps the
        // values read after ClearLimits.
        if (std::isfinite(StartAngle) && std::isfinite(EndAngle) && std::fabs(EndAngle - StartAngle) < 1e9)
            ArcExtents(Rad, StartAngle, EndAngle, c.xi, c.yi, x0, y0, x1, y1);
        const TRealPoint p1 = GetPoint(1);
        // The centre counts towards the limits only while the start point is less than 10000 from
        // it. A radius of 50 includes the centre; a nearly straight arc of radius 20000 does not
        // stretch the box out to its distant centre.
        if (Distance2D(c.xi, c.yi, p1.xi, p1.yi) < 10000) {
            x0 = std::min(x0, c.xi);
            x1 = std::max(x1, c.xi);
            y0 = std::min(y0, c.yi);
            y1 = std::max(y1, c.yi);
        }
    }
    SetminX(x0);
    SetminY(y0);
    SetmaxX(x1);
    SetmaxY(y1);
    SetLimitsInvalidated(false);
    InvalidatePatternCache();
    if (IDrawingView* view = View())
        view->WidenLimits(x0, y0, x1, y1);
}

// ---- drawing ----------------------------------------------------------------------------

void TDrawingCircle::Render(double X, double Y, double Radius, double aStartAngle, double aEndAngle)
{
    Render(X, Y, Radius, aStartAngle, aEndAngle, 0, 0, 0, 1, 1);
}

void TDrawingCircle::Render(double X, double Y, double Radius, double aStartAngle, double aEndAngle, double OffsetX,
                            double OffsetY, double Angle, double ScaleX, double ScaleY)
{
    RenderScaled(PrintScaleXOf(View()), X, Y, Radius, aStartAngle, aEndAngle, OffsetX, OffsetY, Angle, ScaleX,
                 ScaleY);
}

// Draws any circle or arc passed in, not necessarily the stored one, but takes the pattern, border
// and Closed and DrawChord settings from the item. Previews depend on this to show a shape before
// it is stored.
void TDrawingCircle::RenderScaled(double PrintScaleX, double X, double Y, double Radius, double aStartAngle,
                                  double aEndAngle, double OffsetX, double OffsetY, double Angle, double ScaleX,
                                  double ScaleY)
{
    // The radius times the fraction of a full turn, converted by the current transform: radius 100
    // over 90 degrees goes in as 25.
    const double length = polyra::vcTransformDistance(Radius * std::fabs(aEndAngle - aStartAngle) / 360, 0);
    // Written as a negated comparison so that a NaN length is rejected too. Leaving here is
    // balanced, since no pattern or matrix has been set yet.
    if (!(length <= 131072))
        return;
    SetPatterns(PrintScaleX);
    const bool pushed = PushPreviewTransform(OffsetX, OffsetY, Angle, ScaleX, ScaleY);
    // Angles are held in degrees, while the arc and chord calls below are given radians.
    const double a1 = aStartAngle * M_PI / 180, a2 = aEndAngle * M_PI / 180;
    const TPolygonPattern* p = GetRealPattern();
    auto outline = [&] {
        if (Closed)
            polyra::vcCircleOutline(X, Y, Radius);
        else if (DrawChord)
            polyra::vcChordOutline(X, Y, Radius, a1, a2, true);
        else
            polyra::vcArc(X, Y, Radius, a1, a2, true);
    };
    if (p->Tag == ppNone || p->Tag == ppByLayer) {
        outline();
    } else {
        if (Closed)
            polyra::vcCircleFilled(X, Y, Radius);
        else
            polyra::vcChordFilled(X, Y, Radius, a1, a2, true);
        if (Border) {
            SetColorRGB(static_cast<uint32_t>(BorderColor), 1);
            outline();
        }
    }
    // The pop must match a push that really happened, and RestorePatterns undoes SetPatterns on
    // both paths.
    if (pushed)
        polyra::vcPopMatrix();
    RestorePatterns();
}

void TDrawingCircle::Draw()
{
    IDrawingView* view = View();
    if (view && view->DrawingPointsVisible()) {
        SetColorRGB(WhiteColor, 1);
        for (int32_t i = 0; i < DefiningPointCount(); ++i)
            DrawPointMarker(GetPoint(i).xi, GetPoint(i).yi, 1);
    }
    // Set after the markers, which would otherwise leave their white as the colour of the curve.
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    const TRealPoint c = GetPoint(0);
    RenderScaled(PrintScaleXOf(view), c.xi, c.yi, Rad, StartAngle, EndAngle, 0, 0, 0, 1, 1);
    if (view && view->MarkCircleCentres() && view->PreviewMode())
        DrawPointMarker(c.xi, c.yi, 9);
}

void TDrawingCircle::DrawSpecial(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY)
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.5);
    const TRealPoint c = GetPoint(0);
    Render(c.xi, c.yi, Rad, StartAngle, EndAngle, OffsetX, OffsetY, Angle, ScaleX, ScaleY);
}

void TDrawingCircle::DrawSelected()
{
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    const TRealPoint c = GetPoint(0);
    Render(c.xi, c.yi, Rad, StartAngle, EndAngle);
    polyra::vcSetColor4f(0.3f, 0.3f, 0.9f, 1);
    for (int32_t i = 0; i < DefiningPointCount(); ++i)
        DrawPointMarker(GetPoint(i).xi, GetPoint(i).yi, 3);
    IDrawingView* view = View();
    if (view && view->CurrentItem() == this) {
        const int32_t k = view->CurrentData().Item;
        if (k >= 0 && k <= 3) {
            polyra::vcSetColor4f(1, 0, 0, 1);
            DrawPointMarker(GetPoint(k).xi, GetPoint(k).yi, 6);
        }
    }
}

// Previews lengthening an arc from its start (point 1) or end (point 2) to the pointer's
// direction, drawing just the added stretch. The item itself is not changed.
void TDrawingCircle::DrawExtension(double x, double y, int32_t point)
{
    if (point < 1 || point > 2)
        return;
    const TRealPoint c = GetPoint(0), p = GetPoint(point);
    const double e2 = NormalizeAngle360(AngleOfVector(x - c.xi, y - c.yi));
    const double dirPoint = AngleOfVector(p.xi - c.xi, p.yi - c.yi);
    // Compares whole degrees, so small rounding differences do not matter, and normalizes EndAngle
    // because it may pass 360: an end of 400 matches a direction of 40. Without a match the point
    // is taken as the start, and the stretch runs from the pointer to StartAngle.
    if (RoundToInt(dirPoint) == RoundToInt(NormalizeAngle360(EndAngle)))
        Render(c.xi, c.yi, Rad, EndAngle, e2);
    else
        Render(c.xi, c.yi, Rad, e2, StartAngle);
}

void TDrawingCircle::Print()
{
    IDrawingView* view = View();
    if (TGenericOutput* prn = view ? view->Prn() : nullptr)
        PrintTo(*prn);
}

void TDrawingCircle::PrintTo(TGenericOutput& Prn)
{
    PrintPenAndBrush(Prn);
    const TRealPoint c = GetPoint(0);
    const TPolygonPattern* p = GetRealPattern();
    const bool none = p->Tag == ppNone || p->Tag == ppByLayer;
    // This driver gets fill and outline in one call. For the others, fill and outline are separate
    // calls, the second made only when there is no fill or a border is wanted.
    if (Prn.Driver == 3) {
        if (Closed)
            Prn.PrnCircle(c.xi, c.yi, Rad, !none);
        else
            Prn.PrnCircleArc(c.xi, c.yi, Rad, StartAngle, EndAngle, !none, DrawChord ? 1 : 0);
        return;
    }
    if (!none) {
        if (Closed)
            Prn.PrnCircle(c.xi, c.yi, Rad, true);
        else
            Prn.PrnCircleArc(c.xi, c.yi, Rad, StartAngle, EndAngle, true, 0);
    }
    if (none || Border) {
        if (Closed)
            Prn.PrnCircle(c.xi, c.yi, Rad, false);
        else
            Prn.PrnCircleArc(c.xi, c.yi, Rad, StartAngle, EndAngle, false, DrawChord ? 1 : 0);
    }
}

// ---- hits and snaps -----------------------------------------------------------------------

double TDrawingCircle::DistFromItem(double xi, double yi, TFloatData&)
{
    const TRealPoint c = GetPoint(0);
    const double b = Distance2D(xi, yi, c.xi, c.yi);
    double cd = FarAway;
    // Starts at 1 because the centre is measured separately as b.
    for (int32_t i = 1; i < DefiningPointCount(); ++i)
        cd = std::min(cd, Chebyshev(xi, yi, GetPoint(i).xi, GetPoint(i).yi));
    double g, h = FarAway;
    // The pointer's direction is brought into the turn beginning at StartAngle, since EndAngle may
    // pass 360: on an arc from 350 to 370, direction 5 counts as 365 and lies inside. Outside the
    // sweep h stays FarAway, so only the defining points can be near.
    if (RaiseAngleTo(AngleOfVector(xi - c.xi, yi - c.yi), StartAngle, g) && g <= EndAngle)
        h = std::fabs(b - Rad);
    // Anywhere inside a circle with a pattern counts as a direct hit.
    if (Closed && Pattern->Tag != ppNone && b < Rad)
        return 0;
    return std::min({h, cd, b});
}

bool TDrawingCircle::SelectItemAt(double xi, double yi)
{
    return SelectDefiningPoint(xi, yi, DefiningPointCount(), 4, [this](int32_t i) { return GetPoint(i); });
}

bool TDrawingCircle::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    return PointsInBox(aX1, aY1, aX2, aY2, PartialSelect, DefiningPointCount(), 1,
                       [this](int32_t i) { return GetPoint(i); });
}

// Tries the defining points first and then the curve, returning the distance to the snap, or
// Undefined when nothing is close enough. sX, sY and SnapRes are written only on success.
double TDrawingCircle::SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes)
{
    IDrawingView* view = View();
    if (!view)
        return Undefined;
    const TDrawingSnapFlags f = view->SnapFlags();
    const double nx = view->MouseSnapNearX(), ny = view->MouseSnapNearY();
    auto inBox = [&](TRealPoint p) { return std::fabs(xi - p.xi) < nx && std::fabs(yi - p.yi) < ny; };
    // Offers an arc end to the view as the point to extend from, without ending the search. If
    // both ends are within range, point 2 wins; a candidate already held, or a nonzero lock time,
    // blocks the offer.
    if (f.Extension && f.Vertex && !Closed) {
        TDrawingVertex* candidate = nullptr;
        for (int32_t i = 1; i <= 2; ++i)
            if (inBox(GetPoint(i)))
                candidate = Point[static_cast<size_t>(i)].get();
        if (candidate && !view->ExtPntCandidate() && view->ExtPntTimeLocked() == 0)
            view->SetExtPntCandidate(candidate, view->TickCount());
    }
    // The first point in index order wins, not the nearest, so the centre takes precedence.
    if (f.Vertex)
        for (int32_t i = 0; i < DefiningPointCount(); ++i) {
            const TRealPoint p = GetPoint(i);
            if (inBox(p)) {
                SnapRes = SnapVertex;
                sX = p.xi;
                sY = p.yi;
                return Distance2D(xi, yi, p.xi, p.yi);
            }
        }
    if (f.Line) {
        const TRealPoint c = GetPoint(0);
        const double d = Distance2D(xi, yi, c.xi, c.yi);
        // At the exact centre there is no direction to project along, and the division below would
        // be by zero.
        if (d > 0) {
            // Projects the pointer radially onto the circle: with the centre at the origin, Rad 5
            // and the pointer at (6, 8), d is 10 and P is (3, 4).
            const TRealPoint P{c.xi + (xi - c.xi) * Rad / d, c.yi + (yi - c.yi) * Rad / d};
            double a;
            if (inBox(P) && RaiseAngleTo(AngleOfVector(xi - c.xi, yi - c.yi), StartAngle, a) && a < EndAngle) {
                SnapRes = SnapNearest;
                PolarPointXY(c.xi, c.yi, Rad, a, sX, sY);
                return Distance2D(xi, yi, P.xi, P.yi);
            }
        }
    }
    return Undefined;
}

// ---- insertion ------------------------------------------------------------------------------

int32_t TDrawingCircle::PreCreate(int32_t Mode)
{
    const int32_t r = TDrawingItem::PreCreate(Mode);
    if (r < 0)
        return r;
    IDrawingView* view = View();
    if (!view)
        return -1;
    TDrawingCurrentData& cd = view->CurrentData();
    // -2 means that no pointer position has arrived. PreDraw draws nothing in this state, and the
    // first PreInsert raises it to -1.
    cd.PrePhase = -2;
    cd.PreX = cd.PreY = 0;
    cd.Count = 4;
    if (Mode >= 1 && Mode <= 3) {
        cd.Item = 0;
        return -3;
    }
    // Item is left alone for the edit modes, because it names the defining point being moved.
    return Mode == 4 || Mode == 5 ? -4 : 0;
}

int32_t TDrawingCircle::PreInsert(double px, double py, bool pfinal)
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
    // A circle needs two points, centre and rim; both arc modes need three.
    if (mode >= 1 && mode <= 3)
        return CollectCreationPoint(cd, px, py, pfinal, mode == 3 ? 2 : 3);
    return mode == 4 || mode == 5 ? FinishPointEdit(cd, pfinal) : 0;
}

std::string TDrawingCircle::PrePrompt()
{
    IDrawingView* view = View();
    if (!view)
        return {};
    const TDrawingCurrentData& cd = view->CurrentData();
    // Phases -2 and -1 both mean no point given, hence step 0; phase 0 gives step 1 and phase 1
    // gives step 2.
    const int32_t step = std::max(cd.PrePhase, -1) + 1;  // points given
    switch (cd.PreMode) {
    case 1:
        return TranslateText(step == 0   ? "Δώστε το πρώτο σημείο του τόξου."
                             : step == 1 ? "Δώστε το δεύτερο σημείο του τόξου."
                                         : "Δώστε την ακτίνα του τόξου.");
    case 2:
        return TranslateText(step == 0   ? "Δώστε το κέντρο του τόξου."
                             : step == 1 ? "Δώστε την αρχή του τόξου."
                                         : "Δώστε το τέλος του τόξου.");
    case 3:
        return TranslateText(step == 0 ? "Δώστε το κέντρο του τόξου." : "Δώστε την ακτίνα του κύκλου.");
    default:
        return {};
    }
}

// Draws the shape as it would be with the pointer at its present place, using temporary points so
// the item stays unchanged until PreDone. PreState is 0 for a usable shape and -1 for one that
// cannot be formed.
void TDrawingCircle::PreDraw()
{
    IDrawingView* view = View();
    if (!view)
        return;
    TDrawingCurrentData& cd = view->CurrentData();
    if (cd.PrePhase == -2)
        return;
    const TRealPoint A{cd.PrePnt[0].X, cd.PrePnt[0].Y}, B{cd.PrePnt[1].X, cd.PrePnt[1].Y},
        C{cd.PrePnt[2].X, cd.PrePnt[2].Y};
    const double wx = cd.PreX, wy = cd.PreY;
    polyra::vcSetColor4f(0, 0, 1, 1);
    bool stopped = false;
    switch (cd.PreMode) {
    case 1:
        cd.PreState = 0;
        if (cd.PrePhase <= 0) {
            DrawPointMarker(A.xi, A.yi, 3);
            polyra::vcLine(A.xi, A.yi, B.xi, B.yi);
        } else {
            DrawPointMarker(A.xi, A.yi, 3);
            DrawPointMarker(B.xi, B.yi, 3);
            TRealPoint centre;
            double r, a1, a2;
            if (ArcThroughPoints(A, B, C, centre, r, a1, a2)) {
                Render(centre.xi, centre.yi, r, a1, a2);
                DrawPointMarker(centre.xi, centre.yi, 5);
            } else {
                cd.PreState = -1;
            }
        }
        break;
    case 2:
        cd.PreState = 0;
        if (cd.PrePhase <= 0) {
            DrawPointMarker(A.xi, A.yi, 3);
            polyra::vcLine(A.xi, A.yi, B.xi, B.yi);
        } else {
            DrawPointMarker(A.xi, A.yi, 3);
            DrawPointMarker(B.xi, B.yi, 3);
            polyra::vcLine(A.xi, A.yi, wx, wy);
            const double r = Distance2D(A.xi, A.yi, B.xi, B.yi);
            const double s = AngleOfVector(B.xi - A.xi, B.yi - A.yi), e = AngleOfVector(C.xi - A.xi, C.yi - A.yi);
            // Start and end directions this close leave no usable sweep: 30 and 30.0005 degrees
            // count as equal. Setting stopped also suppresses the pointer marker below.
            if (std::fabs(s - e) <= 0.001) {
                cd.PreState = -1;
                stopped = true;
            } else {
                Render(A.xi, A.yi, r, s, e);
                DrawPointMarker(A.xi, A.yi, 5);
            }
        }
        break;
    case 3:
        cd.PreState = 0;
        if (cd.PrePhase <= 0) {
            DrawPointMarker(A.xi, A.yi, 3);
            const double r = Distance2D(A.xi, A.yi, B.xi, B.yi);
            if (r == 0) {
                cd.PreState = -1;
                stopped = true;
            } else {
                Render(A.xi, A.yi, r, 0, 360);
                DrawPointMarker(A.xi, A.yi, 5);
            }
        }
        break;
    case 4: {
        DrawPointMarker(wx, wy, cd.PreSnap);
        SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.5);
        cd.PreState = 0;
        if (cd.Item == 0) {
            Render(wx, wy, Rad, StartAngle, EndAngle);
        } else if (cd.Item >= 1 && cd.Item <= 3) {
            TRealPoint pts[4] = {GetPoint(0), GetPoint(1), GetPoint(2), GetPoint(3)};
            // Replaces the dragged point in a local copy, then fits the arc just as SetPoint will
            // on completion.
            pts[cd.Item] = {wx, wy};
            TRealPoint centre;
            double r, a1, a2;
            if (ArcThroughPoints(pts[1], pts[2], pts[3], centre, r, a1, a2)) {
                Render(centre.xi, centre.yi, r, a1, a2);
                DrawPointMarker(centre.xi, centre.yi, 3);
            } else {
                cd.PreState = -1;
            }
        }
        return;
    }
    case 5: {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(wx, wy, cd.PreSnap);
        SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.5);
        cd.PreState = 0;
        const TRealPoint c = GetPoint(0);
        if (cd.Item == 0) {
            Render(wx, wy, Rad, StartAngle, EndAngle);
        } else if (cd.Item == 1) {
            const double r = Distance2D(c.xi, c.yi, wx, wy);
            if (r != 0)
                Render(c.xi, c.yi, r, StartAngle, EndAngle);
            else
                cd.PreState = -1;
        }
        return;
    }
    default:
        return;
    }
    if (!stopped) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        // The slot being filled is one past the phase: -1 gives 0, 0 gives 1 and 1 gives 2. The
        // clamp keeps the index within the three points used here.
        const int32_t slot = std::clamp(cd.PrePhase + 1, 0, 2);
        DrawPointMarker(cd.PrePnt[slot].X, cd.PrePnt[slot].Y, cd.PreSnap);
    }
}

int32_t TDrawingCircle::PreDone()
{
    const int32_t r = TDrawingItem::PreDone();
    IDrawingView* view = View();
    if (!view)
        return r;
    const TDrawingCurrentData& cd = view->CurrentData();
    const int32_t mode = cd.PreMode;
    if (!cd.PreFinished)
        return mode >= 1 && mode <= 3 ? -2 : -1;
    const TRealPoint A{cd.PrePnt[0].X, cd.PrePnt[0].Y}, B{cd.PrePnt[1].X, cd.PrePnt[1].Y},
        C{cd.PrePnt[2].X, cd.PrePnt[2].Y};
    switch (mode) {
    case 1:
        // The first two calls may fit arcs through leftover vertices; the third sees A, B and C
        // together and settles the result.
        SetPoint(1, A);
        SetPoint(2, B);
        SetPoint(3, C);
        return -3;
    case 2:
        // The centre must come first, as the setters below place the vertices around it. C
        // supplies only a direction: A (0, 0), B (5, 0) and C (0, 9) give angles 0 and 90 with
        // radius 5.
        SetPoint(0, A);
        SetStartAngle(AngleOfVector(B.xi - A.xi, B.yi - A.yi));
        SetEndAngle(AngleOfVector(C.xi - A.xi, C.yi - A.yi));
        SetRad(Distance2D(A.xi, A.yi, B.xi, B.yi));
        return -3;
    case 3:
        // Must precede SetPoint, which would otherwise treat B as a point of an arc and refit
        // through three vertices.
        SetClosed(true);
        SetPoint(0, A);
        // An Undefined y means B holds no point but a radius in its x: (12, Undefined) makes Rad
        // 12.
        if (B.yi != Undefined) {
            SetPoint(1, B);
            SetRad(Distance2D(A.xi, A.yi, B.xi, B.yi));
        } else {
            SetRad(B.xi);
        }
        // The full turn also repositions the vertices, so point 1 ends up at angle 0 and not where
        // B was given.
        SetStartAngle(0);
        SetEndAngle(360);
        return -3;
    case 4:
    case 5:
        SetPoint(cd.Item, {cd.PreX, cd.PreY});
        return r;
    default:
        return r;
    }
}

std::string TDrawingCircle::ObjectName(bool Plural, const TFloatData&) const
{
    if (Closed)
        return Plural ? TranslateText("Κύκλοι") : TranslateText("Κύκλος");
    return Plural ? TranslateText("Κυκλικά τόξα") : TranslateText("Κυκλικό τόξο");
}

// ---- stream ---------------------------------------------------------------------------------

void TDrawingCircle::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    TDrawingItem::SaveToStream(St);
    w.Double(Rad);
    w.Double(StartAngle);
    w.Double(EndAngle);
    // Fills the reserved slot; LoadFromStream reads and drops a double at the same place, so
    // neither side can lose it alone.
    w.Double(0);
    w.Bool(Closed);
    for (const auto& p : Point)
        p->SaveToStream(St);
    w.Bool(DrawChord);
    StreamEndRecord(St);
}

void TDrawingCircle::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    // A negative length leaves the item exactly as it was.
    if (length < 0)
        return;
    TDrawingItem::LoadFromStream(St);
    TFieldReader r(St, -1);
    // Fields are assigned directly, not through the setters, which would recompute the vertices;
    // the stored vertices are read as they are and the limits are marked stale once at the end.
    Rad = r.Double();
    StartAngle = r.Double();
    EndAngle = r.Double();
    r.Double();
    Closed = r.Bool();
    for (auto& p : Point) {
        // Fresh vertices replace the old ones, so raw pointers taken from Point before loading are
        // no longer valid.
        p = std::make_unique<TDrawingVertex>(this);
        p->LoadFromStream(St);
    }
    TFieldReader tail(St, -1);
    DrawChord = tail.Bool();
    StreamEndRecord(St);
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingCircle::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingCircle>(Owner);
}

void TDrawingCircle::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingCircle*>(&clone);
    // A target of another type receives only the base item's data.
    if (!c)
        return;
    // Coordinates are copied without refitting, since Rad and the angles are copied as well.
    // SetClosed comes last and marks the clone's limits stale.
    for (int32_t i = 0; i < 4; ++i)
        c->MovePoint(i, GetPoint(i).xi, GetPoint(i).yi);
    c->Rad = Rad;
    c->StartAngle = StartAngle;
    c->EndAngle = EndAngle;
    c->DrawChord = DrawChord;
    c->SetClosed(Closed);
}

}  // namespace vialtro
