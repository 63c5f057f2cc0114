/*
 * Holds an ellipse or an elliptic arc twice over: as radii, rotation and angle span around a
 * centre, and as points the user can grab. The two forms have to agree: the numeric setters
 * rebuild the points through UpdateDefiningPoints, while SetPoint refits the numbers of a closed
 * ellipse. Angles are in degrees, with the span counted from the rotation. Insertion and point
 * edits go from PreCreate through PreInsert and PreDraw to PreDone, which share the view's current
 * data. The curve is drawn on screen by Render, which reads Closed and DrawChord from the item, so
 * previews swap those fields around the call.
 */
#include "graphics/drawing_ellipse.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_math.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern.h"
#include "graphics/screen_drawing.h"

#include <cmath>

namespace vialtro {

namespace {

// The radius below which an edit deletes the ellipse.
constexpr double TinyRadius = 0.000001;

// p0 + d (sin g, -cos g): the point d from p0 a quarter turn clockwise of
// the direction g.
TRealPoint QuarterClockwise(TRealPoint p0, double d, double g)
{
    // The point lies in direction g - 90 degrees, since cos(g - 90) = sin g and sin(g - 90) = -cos
    // g. From the origin with d = 2, g = 0 gives (0, -2) and g = 90 gives (2, 0).
    return {p0.xi + d * std::sin(DegToRad(g)), p0.yi - d * std::cos(DegToRad(g))};
}

double Direction(TRealPoint from, TRealPoint to) { return AngleOfVector(to.xi - from.xi, to.yi - from.yi); }

}  // namespace

TDrawingEllipse::TDrawingEllipse(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingEllipseKind)
{
    // The five vertices exist from the start, so GetPoint and MovePoint can follow the pointers
    // without a test.
    for (auto& p : Point)
        p = std::make_unique<TDrawingVertex>(this);
    Attributes = diaColor | diaLine | diaFill;
    SetHelpId(1640);
}

TDrawingEllipse::~TDrawingEllipse() = default;

TRealPoint TDrawingEllipse::GetPoint(int32_t i) const
{
    // An index out of range reads as the origin, which a caller cannot tell from a real point
    // there. MovePoint expects an index from 0 to 4.
    if (i < 0 || i > 4)
        return {0, 0};
    return {Point[static_cast<size_t>(i)]->x(), Point[static_cast<size_t>(i)]->y()};
}

void TDrawingEllipse::MovePoint(int32_t i, double x, double y)
{
    TDrawingVertex& v = *Point[static_cast<size_t>(i)];
    // Moves one vertex and nothing else: Z and the pen flag stay, and radii, angles and the other
    // points are left for the caller to bring into line.
    v.Assign(x, y, v.z(), v.PenUp());
    SetLimitsInvalidated(true);
}

bool TDrawingEllipse::PointAt(double a, double& x, double& y) const
{
    const TRealPoint c = GetPoint(0);
    return EllipsePointXY(Angle, RX, RY, c.xi, c.yi, a, x, y);
}

bool TDrawingEllipse::ArcAngleOf(double x, double y, double& a) const
{
    const TRealPoint c = GetPoint(0);
    // The rotation is taken off first, because StartAngle and EndAngle count from the first axis.
    // The result is raised towards StartAngle, so callers only compare it with EndAngle: on an arc
    // from 90 to 390, a point at 20 counts as 380 and lies on it.
    const double t = NormalizeAngle360(AngleOfVector(x - c.xi, y - c.yi) - Angle);
    return RaiseAngleTo(t, StartAngle, a);
}

void TDrawingEllipse::SetPoint(int32_t i, TRealPoint s)
{
    if (i < 0 || i > 4)
        return;
    if (i == 0) {
        const TRealPoint c = GetPoint(0);
        // The offset is fixed before the loop, as its first turn already moves the centre. Radii
        // and rotation do not change, so no refit follows, and all five points move even for an
        // arc.
        const double dx = s.xi - c.xi, dy = s.yi - c.yi;
        for (int32_t k = 0; k < 5; ++k) {
            const TRealPoint p = GetPoint(k);
            MovePoint(k, p.xi + dx, p.yi + dy);
        }
        return;
    }
    MovePoint(i, s.xi, s.yi);
    if (!Closed)
        return;
    const TRealPoint c = GetPoint(0);
    // Axis ends pair up as 1 with 3 and 2 with 4: with centre (10, 10), moving point 1 to (14, 11)
    // puts point 3 at (6, 9). The refit reads points 1 and 2, so the mirroring has to come first
    // when 3 or 4 was moved.
    const int32_t opposite = i <= 2 ? i + 2 : i - 2;
    MovePoint(opposite, 2 * c.xi - s.xi, 2 * c.yi - s.yi);
    const TRealPoint p1 = GetPoint(1), p2 = GetPoint(2);
    double rotation, a, b;
    EllipseFromCenterAndAxesXY(c.xi, c.yi, p1.xi, p1.yi, p2.xi, p2.yi, rotation, a, b);
    Angle = rotation;
    RX = a;
    RY = b;
}

// Carries the numbers over to the points; the centre is read but not moved. Points 1 to 4 are the
// axis ends of a closed ellipse, while on an arc 1 is the start, 2 the end and 3 the middle, and
// point 4 keeps its old place.
void TDrawingEllipse::UpdateDefiningPoints()
{
    const TRealPoint c = GetPoint(0);
    if (Closed) {
        TRealPoint p0, p90, m0, m90;
        EllipseAxisPointsXY(Angle, RX, RY, c.xi, c.yi, p0, p90, m0, m90);
        MovePoint(1, p0.xi, p0.yi);
        MovePoint(2, p90.xi, p90.yi);
        MovePoint(3, m0.xi, m0.yi);
        MovePoint(4, m90.xi, m90.yi);
        return;
    }
    // The middle is right only when EndAngle has not been wrapped below StartAngle: 350 to 370
    // gives 360, whereas 350 to 10 would give 180.
    const double angles[3] = {StartAngle, EndAngle, (StartAngle + EndAngle) / 2};
    for (int32_t k = 0; k < 3; ++k) {
        double x, y;
        PointAt(angles[k], x, y);
        MovePoint(k + 1, x, y);
    }
}

void TDrawingEllipse::SetXKentrou(double r)
{
    MovePoint(0, r, GetPoint(0).yi);
    UpdateDefiningPoints();
}

void TDrawingEllipse::SetYKentrou(double r)
{
    MovePoint(0, GetPoint(0).xi, r);
    UpdateDefiningPoints();
}

void TDrawingEllipse::SetAngle(double Value)
{
    // Like the other numeric setters, this rebuilds the points at once. Code that changes several
    // numbers can assign the fields and call UpdateDefiningPoints a single time, as PreDone does
    // for an arc.
    Angle = Value;
    UpdateDefiningPoints();
}

void TDrawingEllipse::SetRX(double Value)
{
    RX = Value;
    UpdateDefiningPoints();
}

void TDrawingEllipse::SetRY(double Value)
{
    RY = Value;
    UpdateDefiningPoints();
}

void TDrawingEllipse::SetStartAngle(double Value)
{
    StartAngle = Value;
    UpdateDefiningPoints();
}

void TDrawingEllipse::SetEndAngle(double Value)
{
    EndAngle = Value;
    UpdateDefiningPoints();
}

void TDrawingEllipse::SetClosed(bool Value)
{
    Closed = Value;
    SetLimitsInvalidated(true);
}

void TDrawingEllipse::SetDrawChord(bool Value)
{
    DrawChord = Value;
    Notify();
}

// ---- geometry ---------------------------------------------------------------------------

void TDrawingEllipse::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    const TRealPoint c = GetPoint(0);
    SetPoint(0, {c.xi + XOff, c.yi + YOff});
    InvalidatePatternCache();
}

void TDrawingEllipse::Rotate(double XOff, double YOff, double aAngle)
{
    const double s = std::sin(DegToRad(aAngle)), co = std::cos(DegToRad(aAngle));
    auto rotated = [&](int32_t i) {
        const TRealPoint p = GetPoint(i);
        TRealPoint q;
        RotatePointSinCos(XOff, YOff, p.xi, p.yi, s, co, q.xi, q.yi);
        return q;
    };
    // The turned positions are worked out before the first write, because SetPoint mirrors and
    // refits and would overwrite points still to be read.
    const TRealPoint c = rotated(0), p1 = rotated(1), p2 = rotated(2), p3 = rotated(3);
    MovePoint(0, c.xi, c.yi);
    if (Closed) {
        // The first SetPoint refits with the old point 2; the second one, with both axis ends
        // turned, leaves the right rotation and radii.
        SetPoint(1, p1);
        SetPoint(2, p2);
    } else {
        MovePoint(1, p1.xi, p1.yi);
        MovePoint(2, p2.xi, p2.yi);
        MovePoint(3, p3.xi, p3.yi);
        // The span counts from the rotation, so turning Angle alone turns the whole arc.
        Angle += aAngle;
    }
    InvalidatePatternCache();
}

void TDrawingEllipse::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    if (ScaleX == 0 || ScaleY == 0)
        return;
    for (int32_t i = 0; i < DefiningPointCount(); ++i) {
        const TRealPoint p = GetPoint(i);
        double x, y;
        LerpPoint(XOff, YOff, p.xi, p.yi, ScaleX, ScaleY, x, y);
        MovePoint(i, x, y);
    }
    if (Closed) {
        const TRealPoint c = GetPoint(0), p1 = GetPoint(1), p2 = GetPoint(2);
        double rotation, a, b;
        EllipseFromCenterAndAxesXY(c.xi, c.yi, p1.xi, p1.yi, p2.xi, p2.yi, rotation, a, b);
        Angle = rotation;
        RX = a;
        RY = b;
    } else {
        RX *= ScaleX;
        RY *= ScaleY;
    }
    InvalidatePatternCache();
}

void TDrawingEllipse::ReCalcLimits()
{
    const TRealPoint c = GetPoint(0);
    // A square built on the larger radius covers the ellipse at any rotation and with any span, at
    // the price of being too large: RX 5 and RY 2 give 5 in each direction.
    const double r = std::max(RX, RY);
    SetminX(c.xi - r);
    SetminY(c.yi - r);
    SetmaxX(c.xi + r);
    SetmaxY(c.yi + r);
    SetLimitsInvalidated(false);
    InvalidatePatternCache();
    if (IDrawingView* view = View())
        view->WidenLimits(c.xi - r, c.yi - r, c.xi + r, c.yi + r);
}

// ---- drawing ----------------------------------------------------------------------------

void TDrawingEllipse::Render(double X, double Y, double RadiusX, double RadiusY, double Rotation,
                             double aStartAngle, double aEndAngle)
{
    Render(X, Y, RadiusX, RadiusY, Rotation, aStartAngle, aEndAngle, 0, 0, 0, 1, 1);
}

void TDrawingEllipse::Render(double X, double Y, double RadiusX, double RadiusY, double Rotation,
                             double aStartAngle, double aEndAngle, double OffsetX, double OffsetY, double aAngle,
                             double ScaleX, double ScaleY)
{
    // A comparison with NaN is false, so the finite test has to stand beside the span test.
    // Leaving before SetPatterns also keeps that call paired with RestorePatterns below.
    if (!std::isfinite(aStartAngle) || !std::isfinite(aEndAngle) || std::fabs(aEndAngle - aStartAngle) > 1e6)
        return;
    SetPatterns();
    const bool pushed = PushPreviewTransform(OffsetX, OffsetY, aAngle, ScaleX, ScaleY);
    const double r = DegToRad(Rotation), a1 = DegToRad(aStartAngle), a2 = DegToRad(aEndAngle);
    auto outline = [&] {
        if (Closed)
            polyra::vcRotatedEllipseOutline(X, Y, RadiusX, RadiusY, r);
        else if (DrawChord)
            polyra::vcEllipticChordOutline(X, Y, RadiusX, RadiusY, r, a1, a2, true);
        else
            polyra::vcEllipticArc(X, Y, RadiusX, RadiusY, r, a1, a2, true);
    };
    const TPolygonPattern* p = GetRealPattern();
    if (p->Tag == ppNone || p->Tag == ppByLayer) {
        outline();
    } else {
        if (Closed)
            polyra::vcRotatedEllipseFilled(X, Y, RadiusX, RadiusY, r);
        else
            polyra::vcEllipticChordFilled(X, Y, RadiusX, RadiusY, r, a1, a2, true);
        if (Border) {
            // A filled item shows an outline only with Border, drawn after the fill so that it
            // lies on top.
            SetColorRGB(static_cast<uint32_t>(BorderColor), 1);
            outline();
        }
    }
    if (pushed)
        polyra::vcPopMatrix();
    RestorePatterns();
}

void TDrawingEllipse::Draw()
{
    IDrawingView* view = View();
    if (view && view->DrawingPointsVisible()) {
        SetColorRGB(WhiteColor, 1);
        for (int32_t i = 0; i < DefiningPointCount(); ++i)
            DrawPointMarker(GetPoint(i).xi, GetPoint(i).yi, 1);
    }
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    const TRealPoint c = GetPoint(0);
    Render(c.xi, c.yi, RX, RY, Angle, StartAngle, EndAngle);
    if (view && view->PreviewMode())
        DrawPointMarker(c.xi, c.yi, 9);
}

void TDrawingEllipse::DrawSelected()
{
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    const TRealPoint c = GetPoint(0);
    const bool closed = Closed;
    // Render looks at the Closed field, so it is switched on for the call and put back: an arc is
    // highlighted as its full ellipse.
    Closed = true;
    Render(c.xi, c.yi, RX, RY, Angle, 0, 360);
    Closed = closed;
    polyra::vcSetColor4f(0.3f, 0.3f, 0.9f, 1);
    for (int32_t i = 0; i < DefiningPointCount(); ++i)
        DrawPointMarker(GetPoint(i).xi, GetPoint(i).yi, 3);
    IDrawingView* view = View();
    if (view && view->CurrentItem() == this) {
        const int32_t k = view->CurrentData().Item;
        if (k >= 0 && k <= 4) {
            polyra::vcSetColor4f(1, 0, 0, 1);
            DrawPointMarker(GetPoint(k).xi, GetPoint(k).yi, 6);
        }
    }
}

void TDrawingEllipse::DrawSpecial(double OffsetX, double OffsetY, double aAngle, double ScaleX, double ScaleY)
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.5);
    const TRealPoint c = GetPoint(0);
    Render(c.xi, c.yi, RX, RY, Angle, StartAngle, EndAngle, OffsetX, OffsetY, aAngle, ScaleX, ScaleY);
}

void TDrawingEllipse::DrawExtension(double x, double y, int32_t point)
{
    const TRealPoint c = GetPoint(0);
    const double a = AngleOfVector(x - c.xi, y - c.yi) - Angle;
    if (!std::isfinite(a))
        return;
    const bool closed = Closed, chord = DrawChord;
    Closed = DrawChord = false;
    // Draws the stretch between the arc and the cursor's angle a. With an arc from 90 to 170 and a
    // = 20, extending the end runs from 170 to 380; extending the start with a = 200 runs from 200
    // to 450.
    if (point == 2)
        Render(c.xi, c.yi, RX, RY, Angle, EndAngle, a < StartAngle ? a + 360 : a);
    else
        Render(c.xi, c.yi, RX, RY, Angle, a, a > StartAngle ? StartAngle + 360 : StartAngle);
    Closed = closed;
    DrawChord = chord;
}

void TDrawingEllipse::Print()
{
    IDrawingView* view = View();
    if (TGenericOutput* prn = view ? view->Prn() : nullptr)
        PrintTo(*prn);
}

void TDrawingEllipse::PrintTo(TGenericOutput& Prn)
{
    PrintPenAndBrush(Prn);
    const TRealPoint c = GetPoint(0);
    const TPolygonPattern* p = GetRealPattern();
    const bool none = p->Tag == ppNone || p->Tag == ppByLayer;
    // A DXF takes the curve as one entity, hatched when the item is filled.
    if (Prn.Driver == 3) {
        if (Closed)
            Prn.PrnEllipse(c.xi, c.yi, RX, RY, Angle, !none);
        else
            Prn.PrnEllipseArc(c.xi, c.yi, RX, RY, StartAngle, EndAngle, Angle, !none, DrawChord ? 1 : 0);
        return;
    }
    // Fill first, outline second, so the border is not covered. The fill passes 0 for the chord
    // and leaves DrawChord to the outline.
    if (!none) {
        if (Closed)
            Prn.PrnEllipse(c.xi, c.yi, RX, RY, Angle, true);
        else
            Prn.PrnEllipseArc(c.xi, c.yi, RX, RY, StartAngle, EndAngle, Angle, true, 0);
    }
    if (none || Border) {
        if (Closed)
            Prn.PrnEllipse(c.xi, c.yi, RX, RY, Angle, false);
        else
            Prn.PrnEllipseArc(c.xi, c.yi, RX, RY, StartAngle, EndAngle, Angle, false, DrawChord ? 1 : 0);
    }
}

// ---- hits and snaps -----------------------------------------------------------------------

double TDrawingEllipse::DistFromItem(double xi, double yi, TFloatData&)
{
    const TRealPoint c = GetPoint(0);
    const double b = Distance2D(xi, yi, c.xi, c.yi);
    double cd = FarAway;
    for (int32_t i = 1; i < DefiningPointCount(); ++i)
        cd = std::min(cd, Chebyshev(xi, yi, GetPoint(i).xi, GetPoint(i).yi));
    double a, h = FarAway, ex, ey;
    // The order of the conditions matters: a is written before it is compared, and ex and ey only
    // once the span test has passed. This measures to the curve point at the cursor's own angle,
    // not by a search for the closest one; off the arc h stays FarAway.
    if (ArcAngleOf(xi, yi, a) && a <= EndAngle && PointAt(a, ex, ey))
        h = Distance2D(xi, yi, ex, ey);
    // The centre counts as a place to hit too, so an ellipse can be picked there.
    return std::min({h, cd, b});
}

bool TDrawingEllipse::SelectItemAt(double xi, double yi)
{
    return SelectDefiningPoint(xi, yi, DefiningPointCount(), DefiningPointCount(),
                               [this](int32_t i) { return GetPoint(i); });
}

bool TDrawingEllipse::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    return PointsInBox(aX1, aY1, aX2, aY2, PartialSelect, DefiningPointCount(), 1,
                       [this](int32_t i) { return GetPoint(i); });
}

double TDrawingEllipse::SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes)
{
    IDrawingView* view = View();
    if (!view)
        return Undefined;
    const TDrawingSnapFlags f = view->SnapFlags();
    const double nx = view->MouseSnapNearX(), ny = view->MouseSnapNearY();
    auto inBox = [&](double x, double y) { return std::fabs(xi - x) < nx && std::fabs(yi - y) < ny; };
    // Near an arc's start or end the point is offered to the view for extension, unless the view
    // already has a candidate or its time lock is set. This does not end the snap; the tests below
    // still run.
    if (f.Extension && f.Vertex && !Closed) {
        TDrawingVertex* candidate = nullptr;
        for (int32_t i = 1; i <= 2; ++i)
            if (inBox(GetPoint(i).xi, GetPoint(i).yi))
                candidate = Point[static_cast<size_t>(i)].get();
        if (candidate && !view->ExtPntCandidate() && view->ExtPntTimeLocked() == 0)
            view->SetExtPntCandidate(candidate, view->TickCount());
    }
    // Points are tried before the curve, so an end wins over a nearby spot on the line. Without a
    // hit sX, sY and SnapRes stay untouched and Undefined is returned.
    if (f.Vertex)
        for (int32_t i = 0; i < DefiningPointCount(); ++i) {
            const TRealPoint p = GetPoint(i);
            if (inBox(p.xi, p.yi)) {
                SnapRes = SnapVertex;
                sX = p.xi;
                sY = p.yi;
                return Distance2D(xi, yi, p.xi, p.yi);
            }
        }
    if (f.Line) {
        double a, ex, ey;
        if (ArcAngleOf(xi, yi, a) && a <= EndAngle && PointAt(a, ex, ey) && inBox(ex, ey)) {
            SnapRes = SnapNearest;
            sX = ex;
            sY = ey;
            return Distance2D(xi, yi, ex, ey);
        }
    }
    return Undefined;
}

// ---- insertion ------------------------------------------------------------------------------

int32_t TDrawingEllipse::PreCreate(int32_t Mode)
{
    const int32_t r = TDrawingItem::PreCreate(Mode);
    if (r < 0)
        return r;
    IDrawingView* view = View();
    if (!view)
        return -1;
    TDrawingCurrentData& cd = view->CurrentData();
    // -2 means that no cursor position has arrived yet: PreDraw shows nothing until the first
    // PreInsert raises it to -1.
    cd.PrePhase = -2;
    cd.PreX = cd.PreY = 0;
    cd.Count = 5;
    if (Mode >= 1 && Mode <= 3) {
        cd.Item = 0;
        // Modes 1 and 2 make a full ellipse, mode 3 an arc; modes 4 and 5 edit the points of an
        // existing item.
        SetClosed(Mode != 3);
        return -3;
    }
    return Mode == 4 || Mode == 5 ? -4 : 0;
}

int32_t TDrawingEllipse::PreInsert(double px, double py, bool pfinal)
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
    // A full ellipse takes three points, the centre and one for each radius; an arc takes a fourth
    // for its end.
    if (mode >= 1 && mode <= 3)
        return CollectCreationPoint(cd, px, py, pfinal, mode == 3 ? 4 : 3);
    return mode == 4 || mode == 5 ? FinishPointEdit(cd, pfinal) : 0;
}

std::string TDrawingEllipse::PrePrompt()
{
    IDrawingView* view = View();
    if (!view)
        return {};
    const TDrawingCurrentData& cd = view->CurrentData();
    if (cd.PreMode < 1 || cd.PreMode > 3)
        return {};
    switch (cd.PrePhase) {
    case -2:
    case -1:
        return TranslateText("Δώστε το κέντρο της έλλειψης.");
    case 0:
        return TranslateText("Δώστε την πρώτη ακτίνα της έλλειψης.");
    case 1:
        return TranslateText("Δώστε την δεύτερη ακτίνα της έλλειψης.");
    case 2:
        return cd.PreMode == 3 ? TranslateText("Ορίστε το τόξο που θέλετε") : std::string();
    default:
        return {};
    }
}

void TDrawingEllipse::PreDraw()
{
    IDrawingView* view = View();
    if (!view)
        return;
    TDrawingCurrentData& cd = view->CurrentData();
    if (cd.PrePhase == -2)
        return;
    const TRealPoint P0{cd.PrePnt[0].X, cd.PrePnt[0].Y}, P1{cd.PrePnt[1].X, cd.PrePnt[1].Y},
        P2{cd.PrePnt[2].X, cd.PrePnt[2].Y}, P3{cd.PrePnt[3].X, cd.PrePnt[3].Y};
    const double wx = cd.PreX, wy = cd.PreY;
    cd.PreState = 0;
    polyra::vcSetColor4f(0, 0, 1, 1);
    // A preview ellipse from a centre and two axis ends; false when a radius is 0.
    auto preview = [&](TRealPoint c, TRealPoint a1, TRealPoint a2, double s, double e, bool closed) {
        double rotation, a, b;
        if (!EllipseFromCenterAndAxesXY(c.xi, c.yi, a1.xi, a1.yi, a2.xi, a2.yi, rotation, a, b)) {
            cd.PreState = -1;
            return;
        }
        const bool keep = Closed;
        Closed = closed;
        Render(c.xi, c.yi, a, b, rotation, s, e);
        Closed = keep;
    };
    auto marker = [](TRealPoint p, int32_t kind, bool red) {
        if (red)
            polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(p.xi, p.yi, kind);
    };
    const int32_t mode = cd.PreMode;
    if (mode >= 1 && mode <= 3) {
        switch (cd.PrePhase) {
        case -1:
            marker(P0, cd.PreSnap, true);
            return;
        case 0:
            marker(P0, 3, false);
            polyra::vcLine(P0.xi, P0.yi, P1.xi, P1.yi);
            marker(P1, cd.PreSnap, true);
            return;
        case 1: {
            // In mode 1 the direction comes from P1 and P2 adds a length only; in mode 2 it is P2
            // that sets the direction and P1 lends its distance. The second axis is put square to
            // the first.
            if (mode == 1)
                preview(P0, P1, QuarterClockwise(P0, PointDistance(P0, P2), Direction(P0, P1)), 0, 360, true);
            else
                preview(P0, P2, QuarterClockwise(P0, PointDistance(P0, P1), Direction(P0, P2)), 0, 360, true);
            polyra::vcSetColor4f(0, 0, 1, 1);
            polyra::vcLine(P0.xi, P0.yi, P2.xi, P2.yi);
            marker(P0, 3, false);
            marker(P2, cd.PreSnap, true);
            return;
        }
        case 2:
            if (mode == 3) {
                const TRealPoint a2 = QuarterClockwise(P0, PointDistance(P0, P1), Direction(P0, P2));
                const double toP2 = Direction(P0, P2), toP3 = Direction(P0, P3);
                // The arc runs with rising angle from P2 to P3: directions 120 and 60 give -60,
                // raised to 300.
                double e = toP3 - toP2;
                if (e < 0)
                    e += 360;
                // The preview's first axis runs to P2: its polar angles count from there.
                preview(P0, P2, a2, 0, e, false);
                polyra::vcSetColor4f(0, 0, 1, 1);
                polyra::vcLine(P0.xi, P0.yi, P2.xi, P2.yi);
                polyra::vcLine(P0.xi, P0.yi, P3.xi, P3.yi);
                marker(P0, 3, false);
                marker(P3, cd.PreSnap, true);
            }
            return;
        default:
            return;
        }
    }
    const TRealPoint c = GetPoint(0), W{wx, wy};
    if (mode == 4) {
        DrawPointMarker(wx, wy, cd.PreSnap);
        SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.5);
        if (cd.Item == 0)
            Render(wx, wy, RX, RY, Angle, StartAngle, EndAngle);
        else if (cd.Item == 1 || cd.Item == 3)
            preview(c, W, GetPoint(2), 0, 360, true);
        else if (cd.Item == 2 || cd.Item == 4)
            preview(c, GetPoint(1), W, 0, 360, true);
        return;
    }
    if (mode == 5) {
        SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.5);
        if (cd.Item == 0) {
            Render(wx, wy, RX, RY, Angle, StartAngle, EndAngle);
        } else if (cd.Item >= 1 && cd.Item <= 3) {
            // On an arc, points 1 and 2 change RY and point 3 changes RX; the cursor's distance
            // from the centre is the new radius and the rotation stays.
            const double h = PointDistance(c, W);
            const double a = cd.Item == 3 ? h : RX, b = cd.Item == 3 ? RY : h;
            TRealPoint p0, p90, m0, m90;
            if (!EllipseAxisPointsXY(Angle, a, b, c.xi, c.yi, p0, p90, m0, m90)) {
                cd.PreState = -1;
            } else {
                Render(c.xi, c.yi, a, b, Angle, StartAngle, EndAngle);
                polyra::vcLine(c.xi, c.yi, wx, wy);
                // PreDone takes the new axis ends from the first two of these, so an edit in mode
                // 5 depends on a preview drawn for the final cursor position.
                cd.PrePnt[0] = {p0.xi, p0.yi};
                cd.PrePnt[1] = {p90.xi, p90.yi};
                cd.PrePnt[2] = {m0.xi, m0.yi};
                cd.PrePnt[3] = {m90.xi, m90.yi};
            }
        }
        marker(W, cd.PreSnap, true);
    }
}

int32_t TDrawingEllipse::PreDone()
{
    const int32_t r = TDrawingItem::PreDone();
    IDrawingView* view = View();
    if (!view)
        return r;
    const TDrawingCurrentData& cd = view->CurrentData();
    const int32_t mode = cd.PreMode;
    if (!cd.PreFinished)
        return mode >= 1 && mode <= 3 ? -2 : -1;
    TRealPoint P0{cd.PrePnt[0].X, cd.PrePnt[0].Y}, P1{cd.PrePnt[1].X, cd.PrePnt[1].Y},
        P2{cd.PrePnt[2].X, cd.PrePnt[2].Y};
    const TRealPoint P3{cd.PrePnt[3].X, cd.PrePnt[3].Y};
    switch (mode) {
    case 1:
    case 2: {
        // Same construction as in the preview. In mode 1, centre (0, 0), P1 (4, 0) and a third
        // point at (0, 3) give P2 = (0, -3), RX 4, RY 3 and angle 0.
        if (mode == 1)
            P2 = QuarterClockwise(P0, PointDistance(P0, P2), Direction(P0, P1));
        else
            P1 = QuarterClockwise(P0, PointDistance(P0, P1), Direction(P0, P2));
        // Closed comes first, because SetPoint mirrors and refits only then. The radii and
        // SetAngle afterwards have the last word and rebuild the four axis ends.
        SetClosed(true);
        SetPoint(0, P0);
        SetPoint(1, P1);
        SetPoint(2, P2);
        RX = PointDistance(P0, P1);
        RY = PointDistance(P0, P2);
        StartAngle = 0;
        EndAngle = 360;
        SetAngle(NormalizeAngle360(Direction(P0, P1)));
        return -3;
    }
    case 3: {
        // RY lies along P2 and RX a quarter turn before it. With P2 in direction 120 and P3 in
        // direction 60, Angle is 30, StartAngle 90 and EndAngle 30, raised to 390.
        const double g = Direction(P0, P2);
        P1 = QuarterClockwise(P0, PointDistance(P0, P1), g);
        SetClosed(false);
        RX = PointDistance(P0, P1);
        RY = PointDistance(P0, P2);
        MovePoint(0, P0.xi, P0.yi);
        Angle = NormalizeAngle360(Direction(P0, P1));
        StartAngle = g - Angle;
        EndAngle = Direction(P0, P3) - Angle;
        if (EndAngle < StartAngle)
            EndAngle += 360;
        UpdateDefiningPoints();
        return std::fabs(EndAngle - StartAngle) < 0.001 ? -2 : -3;
    }
    case 4: {
        const TRealPoint c = GetPoint(0);
        if (cd.Item == 0) {
            SetPoint(0, {cd.PreX, cd.PreY});
            return r;
        }
        if (cd.Item < 1 || cd.Item > 4)
            return r;
        const double h = Distance2D(c.xi, c.yi, cd.PreX, cd.PreY);
        // Tested before SetPoint, so a refused edit leaves the points as they were.
        if (h < TinyRadius)
            return -2;
        // Only the distance of the cursor counts: the new end is placed on its own axis, so the
        // rotation is kept. Dragging point 3 of an ellipse with Angle 30 to distance 5 puts it in
        // direction 210, 5 from the centre.
        const bool first = cd.Item == 1 || cd.Item == 3;
        const double polar[5] = {0, 0, 90, 180, 270};
        double x, y;
        EllipsePointXY(Angle, first ? h : RX, first ? RY : h, c.xi, c.yi, polar[cd.Item], x, y);
        SetPoint(cd.Item, {x, y});
        return -4;
    }
    case 5: {
        if (cd.Item == 0) {
            SetPoint(0, {cd.PreX, cd.PreY});
            UpdateDefiningPoints();
            return r;
        }
        if (cd.Item < 1 || cd.Item > 3)
            return r;
        const TRealPoint c = GetPoint(0);
        double rotation, a, b;
        const bool ok = EllipseFromCenterAndAxesXY(c.xi, c.yi, P0.xi, P0.yi, P1.xi, P1.yi, rotation, a, b);
        MovePoint(1, P0.xi, P0.yi);
        MovePoint(2, P1.xi, P1.yi);
        if (!ok)
            return -2;
        Angle = rotation;
        RX = a;
        RY = b;
        // Puts 1, 2 and 3 back on start, end and middle; points 1 and 2 held the axis ends for a
        // moment.
        UpdateDefiningPoints();
        return -4;
    }
    default:
        return r;
    }
}

std::string TDrawingEllipse::ObjectName(bool Plural, const TFloatData&) const
{
    if (Closed)
        return Plural ? TranslateText("Ελλείψεις") : TranslateText("Έλλειψη");
    return Plural ? TranslateText("Ελλειπτικά τόξα") : TranslateText("Ελλειπτικό τόξο");
}

// ---- stream ---------------------------------------------------------------------------------

void TDrawingEllipse::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    TDrawingItem::SaveToStream(St);
    // LoadFromStream reads the same fields in the same order, with the vertices between Closed and
    // DrawChord; a change here needs the matching one there.
    w.Double(Angle);
    w.Double(RX);
    w.Double(RY);
    w.Double(StartAngle);
    w.Double(EndAngle);
    w.Bool(Closed);
    for (const auto& p : Point)
        p->SaveToStream(St);
    w.Bool(DrawChord);
    StreamEndRecord(St);
}

void TDrawingEllipse::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    TDrawingItem::LoadFromStream(St);
    TFieldReader r(St, -1);
    Angle = r.Double();
    RX = r.Double();
    RY = r.Double();
    StartAngle = r.Double();
    EndAngle = r.Double();
    Closed = r.Bool();
    for (auto& p : Point) {
        // The old vertices are destroyed here, so a pointer taken earlier, such as the extension
        // candidate given to the view, does not outlive a load.
        p = std::make_unique<TDrawingVertex>(this);
        p->LoadFromStream(St);
    }
    // The vertices read from the stream themselves, so a new reader is started behind them.
    TFieldReader tail(St, -1);
    DrawChord = tail.Bool();
    StreamEndRecord(St);
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingEllipse::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingEllipse>(Owner);
}

void TDrawingEllipse::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingEllipse*>(&clone);
    if (!c)
        return;
    // MovePoint is used since SetPoint would mirror and refit on a closed target, changing points
    // already copied. With all five taken over, the numbers can follow as plain fields without a
    // rebuild.
    for (int32_t i = 0; i < 5; ++i)
        c->MovePoint(i, GetPoint(i).xi, GetPoint(i).yi);
    c->Angle = Angle;
    c->RX = RX;
    c->RY = RY;
    c->SetClosed(Closed);
    c->StartAngle = StartAngle;
    c->EndAngle = EndAngle;
    c->DrawChord = DrawChord;
}

}  // namespace vialtro
