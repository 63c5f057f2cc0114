#include "engine/curves.h"

#include "engine/arc_angles.h"
#include "engine/context.h"
#include "engine/current_state.h"
#include "engine/geometry.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace polyra {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// A world length in the units CurveQuality is measured in.
double QualityLength(double D)
{
    return vcCurrentState.Transformation ? vcTransformDistance(D, 0) : std::fabs(D);
}

// The primitive of a figure: open arcs are strips, closed figures filled or
// outlined polygons by the fill selector.
void Open(int32_t ArcKind, int32_t Fill)
{
    bool filled = Fill == 2 || (Fill == 0 && vcCurrentState.PolygonFillMode == 2);
    vcBegin(ArcKind == 1 ? vcpmLineStrip : (filled ? vcpmPolygonFilled : vcpmPolygonOutline));
}

// The eccentric angle of the polar angle T on an ellipse of axis ratio K.
double EccentricAngle(double T, double K)
{
    if (T > TwoPi)
        T -= std::floor((T - TwoPi) / TwoPi) * TwoPi;
    while (T > TwoPi)
        T -= TwoPi;
    if (std::fabs(T - Pi / 2) < 1e-9 || std::fabs(T - TwoPi) < 1e-9)
        return T;
    double e = std::atan(K * std::tan(T));
    if (T > 3 * Pi / 2)
        e += TwoPi;
    else if (T > Pi / 2)
        e += Pi;
    return e;
}

// The shared angle rule; ellipses convert to eccentric angles. False for
// angles that are not finite.
bool Normalise(double& A1, double& A2, bool CCW, double K = 0)
{
    return vcNormaliseArcAngles(A1, A2, CCW, K != 0 ? EccentricAngle : nullptr, K);
}

// Calls F(cos t, sin t) for t = A1, A1 + Step, ... below A2 and returns the
// number of calls. Every 32nd angle is evaluated, the ones between are
// rotated on from it by the step.
template <class F>
int64_t Walk(double A1, double A2, double Step, F f)
{
    const double cs = std::cos(Step), sn = std::sin(Step);
    double c = 1, s = 0;
    int64_t i = 0;
    for (; i <= vcMaxCurveSegments; ++i) {
        double t = A1 + double(i) * Step;
        if (!(t < A2))
            break;
        if ((i & 31) == 0) {
            c = std::cos(t);
            s = std::sin(t);
        } else {
            double next = c * cs - s * sn;
            s = s * cs + c * sn;
            c = next;
        }
        f(c, s);
    }
    return i;
}

bool Finite(double A, double B, double C) { return std::isfinite(A) && std::isfinite(B) && std::isfinite(C); }

// Asks for the cache lines of the surface pixels around a figure's points
// while the points are made. Consecutive points of a circle lie rows
// apart; when the lines between them are drawn afterwards, their pixels
// are on the way instead of each row being waited for in turn.
class TPixelPrefetch {
public:
    TPixelPrefetch()
    {
        const vcTViewport* v = vcCurrentState.Viewport;
        const vcTSurface* surface = v ? v->Surface : nullptr;
        if (!surface || surface->BitsPerPixel != 32 || !surface->PixelBuffer.Offset || surface->Height < 3)
            return;
        Base = surface->PixelBuffer.Offset;
        Pitch = surface->PixelBuffer.Pitch;
        Width = surface->Width;
        Height = surface->Height;
        Transform = vcCurrentState.Transformation;
    }
    void operator()(double X, double Y) const
    {
        if (!Base)
            return;
        if (Transform)
            vcTransformPoint(X, Y);
        // Rows above and below for lines running along the rows.
        if (!(X >= 0 && X < Width && Y >= 1 && Y < Height - 1))
            return;
        const uint8_t* p = Base + int64_t(Y) * Pitch + int64_t(X) * 4;
        __builtin_prefetch(p - Pitch, 1);
        __builtin_prefetch(p, 1);
        __builtin_prefetch(p + Pitch, 1);
    }

private:
    const uint8_t* Base = nullptr;
    int64_t Pitch = 0;
    double Width = 0, Height = 0;
    bool Transform = false;
};

void CircleFigure(double CX, double CY, double R, double A1, double A2, bool CCW, int32_t ArcKind, int32_t Fill)
{
    if (!Finite(CX, CY, R) || !Normalise(A1, A2, CCW))
        return;
    Open(ArcKind, Fill);
    double step = vcCurveAngleStep(R, A2 - A1);
    const TPixelPrefetch prefetch;
    Walk(A1, A2, step, [&](double c, double s) {
        const double x = CX + R * c, y = CY + R * s;
        prefetch(x, y);
        vcAddVertex2(x, y);
    });
    if (ArcKind != 0)
        vcAddVertex2(CX + R * std::cos(A2), CY + R * std::sin(A2));
    if (ArcKind == 3)
        vcAddVertex2(CX, CY);
    vcEnd();
}

void EllipseFigure(double CX, double CY, double RX, double RY, double Rotation, double A1, double A2, bool CCW,
                   int32_t ArcKind, int32_t Fill)
{
    if (!Finite(CX, CY, RX) || !Finite(RY, Rotation, 0) || !Normalise(A1, A2, CCW, RY != 0 ? std::fabs(RX / RY) : 0))
        return;
    Open(ArcKind, Fill);
    double c = std::cos(Rotation), s = std::sin(Rotation);
    auto add = [&](double Cos, double Sin) {
        double px = RX * Cos, py = RY * Sin;
        vcAddVertex2(CX + px * c - py * s, CY + px * s + py * c);
    };
    double step = vcCurveAngleStep(std::max(std::fabs(RX), std::fabs(RY)), A2 - A1);
    Walk(A1, A2, step, add);
    if (ArcKind != 0)
        add(std::cos(A2), std::sin(A2));
    if (ArcKind == 3)
        vcAddVertex2(CX, CY);
    vcEnd();
}

void RingSector(double CX, double CY, double R1, double R2, double A1, double A2, bool CCW, int32_t Fill)
{
    if (R1 > R2)
        std::swap(R1, R2);
    if (!Finite(CX, CY, R1) || !std::isfinite(R2) || !Normalise(A1, A2, CCW))
        return;
    Open(0, Fill);
    double step = vcCurveAngleStep(R2, A2 - A1);
    // The outer arc runs back through the angles of the inner one.
    static std::vector<std::pair<double, double>> angles;
    angles.clear();
    Walk(A1, A2, step, [&](double c, double s) {
        angles.emplace_back(c, s);
        vcAddVertex2(CX + R1 * c, CY + R1 * s);
    });
    const double c2 = std::cos(A2), s2 = std::sin(A2);
    vcAddVertex2(CX + R1 * c2, CY + R1 * s2);
    vcAddVertex2(CX + R2 * c2, CY + R2 * s2);
    for (size_t i = angles.size(); i-- > 1;)
        vcAddVertex2(CX + R2 * angles[i].first, CY + R2 * angles[i].second);
    vcAddVertex2(CX + R2 * std::cos(A1), CY + R2 * std::sin(A1));
    vcEnd();
}

// Flat when both control triangles are within the quality; otherwise split
// at the middle, to at most vcMaxBezierDepth levels.
void Subdivide(const vcTVector2 (&P)[4], double Quality, int32_t Depth)
{
    auto cross = [](const vcTVector2& O, const vcTVector2& A, const vcTVector2& B) {
        return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
    };
    const vcTVector2 &a = P[0], &b = P[1], &c = P[2], &d = P[3];
    bool flat = std::fabs(cross(a, c, b)) <= Quality && std::fabs(cross(b, d, c)) <= Quality;
    if (flat || Depth >= vcMaxBezierDepth) {
        vcAddVertex2(a.X, a.Y);
        return;
    }
    auto mid = [](const vcTVector2& U, const vcTVector2& V) { return vcTVector2{{{(U.X + V.X) / 2, (U.Y + V.Y) / 2}}}; };
    vcTVector2 ab = mid(a, b), bc = mid(b, c), cd = mid(c, d);
    vcTVector2 abc = mid(ab, bc), bcd = mid(bc, cd);
    vcTVector2 m = mid(abc, bcd);
    const vcTVector2 first[4] = {a, ab, abc, m};
    const vcTVector2 second[4] = {m, bcd, cd, d};
    Subdivide(first, Quality, Depth + 1);
    Subdivide(second, Quality, Depth + 1);
}

void Polygon(int32_t Fill, std::initializer_list<vcTVector2> Points)
{
    Open(0, Fill);
    for (const vcTVector2& p : Points)
        vcAddVertex2(p.X, p.Y);
    vcEnd();
}

vcTVector2 V(double X, double Y) { return {{{X, Y}}}; }

void Rectangle(double X1, double Y1, double X2, double Y2, int32_t Fill)
{
    Polygon(Fill, {V(X2, Y2), V(X2, Y1), V(X1, Y1), V(X1, Y2)});
}

void RoundRect(double X1, double Y1, double X2, double Y2, double RX, double RY, TRoundedCorners Corners,
               int32_t Fill)
{
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    Open(0, Fill);
    double step = vcCurveAngleStep(std::max(std::fabs(RX), std::fabs(RY)), Pi / 2);
    auto corner = [&](TRoundedCorners Bit, int32_t Quarter, double CX, double CY, double X, double Y) {
        if (!(Corners & Bit)) {
            vcAddVertex2(X, Y);
            return;
        }
        double a1 = Quarter * Pi / 2, a2 = (Quarter + 1) * Pi / 2;
        Walk(a1, a2, step, [&](double c, double s) { vcAddVertex2(CX + RX * c, CY + RY * s); });
        vcAddVertex2(CX + RX * std::cos(a2), CY + RY * std::sin(a2));
    };
    corner(0x1, 2, X1 + RX, Y1 + RY, X1, Y1);
    corner(0x2, 3, X2 - RX, Y1 + RY, X2, Y1);
    corner(0x4, 0, X2 - RX, Y2 - RY, X2, Y2);
    corner(0x8, 1, X1 + RX, Y2 - RY, X1, Y2);
    vcEnd();
}

}  // namespace

double vcCurveAngleStep(double R, double Sweep)
{
    const vcTCurrentState& s = vcCurrentState;
    double q = s.CurveQuality;
    double sweep = std::fabs(Sweep);
    double minimum = sweep / vcMaxCurveSegments;
    double step;
    if (s.CurveQualityMode == 1) {
        double r = std::fabs(R);
        step = sweep;
        while (step > minimum && QualityLength(r - r * std::cos(step / 2)) > q)
            step /= 2;
    } else {
        if (!(q > 0) || !std::isfinite(q))
            q = 2.0;
        step = q / QualityLength(R);
    }
    if (!(step >= minimum))
        step = minimum;
    if (step > sweep && sweep > 0)
        step = sweep;
    return step > 0 ? step : 1.0;
}

void vcMoveTo(double X, double Y)
{
    vcCurrentState.CursorX = X;
    vcCurrentState.CursorY = Y;
}

void vcLineTo(double X, double Y)
{
    vcLine(vcCurrentState.CursorX, vcCurrentState.CursorY, X, Y);
    vcMoveTo(X, Y);
}

void vcLine(double X1, double Y1, double X2, double Y2)
{
    vcBegin(vcpmLines);
    vcAddVertex2(X1, Y1);
    vcAddVertex2(X2, Y2);
    vcEnd();
}

void vcLine2v(const vcTVector2& P1, const vcTVector2& P2) { vcLine(P1.X, P1.Y, P2.X, P2.Y); }

void vcLineGL(double X1, double Y1, double X2, double Y2)
{
    if (vcTContext* gl = vcOpenGLContext())
        gl->DrawLine(X1, Y1, X2, Y2);
}

void vcDrawHorLine(int32_t X1, int32_t X2, int32_t Y, int32_t Pattern)
{
    vcTContext* c = vcCurrentState.Context;
    if (c && c->Surface)
        c->Surface->DrawHorLine(X1, X2, Y, uint32_t(Pattern));
}

void vcDrawVerLine(int32_t X, int32_t Y1, int32_t Y2, int32_t Pattern)
{
    vcTContext* c = vcCurrentState.Context;
    if (c && c->Surface)
        c->Surface->DrawVerLine(X, Y1, Y2, uint32_t(Pattern));
}

void vcCircle(double CX, double CY, double R) { CircleFigure(CX, CY, R, 0, TwoPi, true, 0, 0); }
void vcCircleOutline(double CX, double CY, double R) { CircleFigure(CX, CY, R, 0, TwoPi, true, 0, 1); }
void vcCircleFilled(double CX, double CY, double R) { CircleFigure(CX, CY, R, 0, TwoPi, true, 0, 2); }

void vcArc(double CX, double CY, double R, double A1, double A2, bool CCW)
{
    CircleFigure(CX, CY, R, A1, A2, CCW, 1, 0);
}

void vcChordOutline(double CX, double CY, double R, double A1, double A2, bool CCW)
{
    CircleFigure(CX, CY, R, A1, A2, CCW, 2, 1);
}

void vcChordFilled(double CX, double CY, double R, double A1, double A2, bool CCW)
{
    CircleFigure(CX, CY, R, A1, A2, CCW, 2, 2);
}

void vcPieFilled(double CX, double CY, double R, double A1, double A2, bool CCW)
{
    CircleFigure(CX, CY, R, A1, A2, CCW, 3, 2);
}

void vcRingSectorOutline(double CX, double CY, double R1, double R2, double A1, double A2, bool CCW)
{
    RingSector(CX, CY, R1, R2, A1, A2, CCW, 1);
}

void vcRingSectorFilled(double CX, double CY, double R1, double R2, double A1, double A2, bool CCW)
{
    RingSector(CX, CY, R1, R2, A1, A2, CCW, 2);
}

void vcEllipseOutline(double CX, double CY, double RX, double RY)
{
    EllipseFigure(CX, CY, RX, RY, 0, 0, TwoPi, true, 0, 1);
}

void vcEllipseFilled(double CX, double CY, double RX, double RY)
{
    EllipseFigure(CX, CY, RX, RY, 0, 0, TwoPi, true, 0, 2);
}

void vcRotatedEllipseOutline(double CX, double CY, double RX, double RY, double Rotation)
{
    EllipseFigure(CX, CY, RX, RY, Rotation, 0, TwoPi, true, 0, 1);
}

void vcRotatedEllipseFilled(double CX, double CY, double RX, double RY, double Rotation)
{
    EllipseFigure(CX, CY, RX, RY, Rotation, 0, TwoPi, true, 0, 2);
}

void vcEllipticArc(double CX, double CY, double RX, double RY, double Rotation, double A1, double A2, bool CCW)
{
    EllipseFigure(CX, CY, RX, RY, Rotation, A1, A2, CCW, 1, 0);
}

void vcEllipticChordOutline(double CX, double CY, double RX, double RY, double Rotation, double A1, double A2,
                            bool CCW)
{
    EllipseFigure(CX, CY, RX, RY, Rotation, A1, A2, CCW, 2, 1);
}

void vcEllipticChordFilled(double CX, double CY, double RX, double RY, double Rotation, double A1, double A2,
                           bool CCW)
{
    EllipseFigure(CX, CY, RX, RY, Rotation, A1, A2, CCW, 2, 2);
}

void vcBulgeArc(double X1, double Y1, double X2, double Y2, double Bulge, bool CCW)
{
    double theta = 4 * std::atan(Bulge);
    double d = std::hypot(X2 - X1, Y2 - Y1);
    double r = (Bulge * d / 2) / (1 - std::cos(theta / 2));
    double h = (d / 2) / std::tan(theta / 2);
    double phi = DirectionAngleXY(X1, Y1, X2, Y2) + Pi;
    if (Bulge < 0)
        theta = -theta;
    double cx = (X1 + X2) / 2 + h * std::cos(phi - Pi / 2);
    double cy = (Y1 + Y2) / 2 + h * std::sin(phi - Pi / 2);
    CircleFigure(cx, cy, r, phi + Pi / 2 - theta / 2, phi + Pi / 2 + theta / 2, CCW, 1, 0);
}

void vcBezier(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    vcTVector2 p[4] = {V(X1, Y1), V(X2, Y2), V(X3, Y3), V(X4, Y4)};
    for (const vcTVector2& q : p)
        if (!std::isfinite(q.X) || !std::isfinite(q.Y))
            return;
    const bool transformation = vcCurrentState.Transformation;
    if (transformation)
        for (vcTVector2& q : p)
            vcTransformPoint(q.X, q.Y);
    const vcTRectanglei& s = vcCurrentState.CurrentScissor;
    auto all = [&](auto Outside) { return std::all_of(std::begin(p), std::end(p), Outside); };
    if (all([&](const vcTVector2& q) { return q.X < s.Left; }) || all([&](const vcTVector2& q) { return q.Y < s.Top; })
        || all([&](const vcTVector2& q) { return q.X > s.Right; })
        || all([&](const vcTVector2& q) { return q.Y > s.Bottom; }))
        return;
    if (transformation)
        vcSetTransformation(false);
    double quality = vcCurrentState.CurveQuality == 0 ? 1e-12 : vcCurrentState.CurveQuality;
    vcBegin(vcpmLineStrip);
    Subdivide(p, quality, 0);
    vcAddVertex2(p[3].X, p[3].Y);
    vcEnd();
    if (transformation)
        vcSetTransformation(true);
}

void vcTriangle(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    Polygon(0, {V(X1, Y1), V(X2, Y2), V(X3, Y3)});
}

void vcTriangleOutline(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    Polygon(1, {V(X1, Y1), V(X2, Y2), V(X3, Y3)});
}

void vcTriangleFilled(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    Polygon(2, {V(X1, Y1), V(X2, Y2), V(X3, Y3)});
}

void vcTriangleFilled2v(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3) { Polygon(2, {P1, P2, P3}); }

void vcDrawRectangle(double X1, double Y1, double X2, double Y2) { Rectangle(X1, Y1, X2, Y2, 0); }
void vcRectangleOutline(double X1, double Y1, double X2, double Y2) { Rectangle(X1, Y1, X2, Y2, 1); }
void vcRectangleFilled(double X1, double Y1, double X2, double Y2) { Rectangle(X1, Y1, X2, Y2, 2); }

void vcRectangleFilledi(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Rectangle(double(X1), double(Y1), double(X2), double(Y2), 2);
}

void vcQuadOutline(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    Polygon(1, {V(X1, Y1), V(X2, Y2), V(X3, Y3), V(X4, Y4)});
}

void vcQuadFilled(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    Polygon(2, {V(X1, Y1), V(X2, Y2), V(X3, Y3), V(X4, Y4)});
}

void vcQuadOutline2v(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3, const vcTVector2& P4)
{
    Polygon(1, {P1, P2, P3, P4});
}

void vcQuadFilled2v(const vcTVector2& P1, const vcTVector2& P2, const vcTVector2& P3, const vcTVector2& P4)
{
    Polygon(2, {P1, P2, P3, P4});
}

void vcRoundRectOutline(double X1, double Y1, double X2, double Y2, double R)
{
    RoundRect(X1, Y1, X2, Y2, R, R, vcAllCorners, 1);
}

void vcRoundRectFilled(double X1, double Y1, double X2, double Y2, double R)
{
    RoundRect(X1, Y1, X2, Y2, R, R, vcAllCorners, 2);
}

void vcRoundRectFilledXY(double X1, double Y1, double X2, double Y2, double RX, double RY)
{
    RoundRect(X1, Y1, X2, Y2, RX, RY, vcAllCorners, 2);
}

void vcRoundRectCornersOutline(double X1, double Y1, double X2, double Y2, double R, TRoundedCorners Corners)
{
    RoundRect(X1, Y1, X2, Y2, R, R, Corners, 1);
}

void vcRoundRectCornersFilled(double X1, double Y1, double X2, double Y2, double R, TRoundedCorners Corners)
{
    RoundRect(X1, Y1, X2, Y2, R, R, Corners, 2);
}

}  // namespace polyra
