/*
 * Implements the polyline of a drawing: a list of owned vertices in which each bulge shapes the
 * segment from its vertex to the next, with a closing segment when Closed is set. Measuring,
 * limits, hit tests and printing turn a bulge into centre, radius and angles through BulgeArc, in
 * degrees, and add 360 where the arc passes zero. Drawing emits the vertices and arcs through
 * AddVerticesToRender inside a primitive that RenderScaled opens. Interactive editing runs through
 * PreCreate, PreInsert, PreDraw and PreDone, which share the view's current data. In the stream a
 * header record comes before a multi-record of vertices.
 */
#include "graphics/drawing_line.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "geometry/segment_offset.h"
#include "geometry/space_helpers.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_math.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern.h"
#include "graphics/screen_drawing.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

namespace vialtro {

namespace {

// The holder is a function-local static, so it exists from the first use, whichever source file
// asks first.
TMapImageService& MapImageService()
{
    static TMapImageService service;
    return service;
}

TRealPoint P(const TDrawingVertexR& v) { return {v.x(), v.y()}; }

constexpr double NoDistance = 1e100;

}  // namespace

TMapImageService SetMapImageService(TMapImageService Service)
{
    // Returns the service installed before, so that a caller can put it back later.
    return std::exchange(MapImageService(), std::move(Service));
}

TDrawingLine::TDrawingLine(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingLineKind)
{
    Attributes = diaColor | diaLine | diaFill;
    SetHelpId(1710);
}

TDrawingLine::~TDrawingLine() = default;

// ---- vertices -------------------------------------------------------------------

TDrawingVertexR* TDrawingLine::AddPoint(int32_t Idx, double X, double Y, double Z, bool PenUp)
{
    auto v = std::make_unique<TDrawingVertexR>(this);
    TDrawingVertexR* p = v.get();
    // A negative or too large index appends, which is why callers pass -1 for the end. The raw
    // pointer remains valid after the move, because the list holds pointers and not the vertices
    // themselves.
    if (Idx < 0 || Idx >= Count())
        Items.push_back(std::move(v));
    else
        Items.insert(Items.begin() + Idx, std::move(v));
    p->SetX(X);
    p->SetY(Y);
    p->SetZ(Z);
    p->SetPenUp(PenUp);
    return p;
}

TDrawingVertexR* TDrawingLine::GetPoint(int32_t i) const
{
    const int32_t n = Count();
    if (i >= 0 && i < n)
        return Items[static_cast<size_t>(i)].get();
    // Negative indices count from the end: with three vertices -1 is the last, -3 the first, and
    // -4 gives null.
    if (i < 0 && i >= -n)
        return Items[static_cast<size_t>(n + i)].get();
    return nullptr;
}

void TDrawingLine::DeletePoint(int32_t i)
{
    // Unlike GetPoint this refuses negative indices, so -1 does not delete the last vertex.
    if (i < 0 || i >= Count())
        return;
    Items.erase(Items.begin() + i);
    if (IDrawingView* view = View())
        view->RedrawWorld();
    Notify();
}

// A missing vertex reads as 0, so a caller that must tell it from a real zero has to test GetPoint
// itself.
double TDrawingLine::GetPointX(int32_t i) const { return GetPoint(i) ? GetPoint(i)->x() : 0; }
double TDrawingLine::GetPointY(int32_t i) const { return GetPoint(i) ? GetPoint(i)->y() : 0; }
double TDrawingLine::GetPointZ(int32_t i) const { return GetPoint(i) ? GetPoint(i)->z() : 0; }

void TDrawingLine::SetPointX(int32_t i, double v)
{
    // An index GetPoint cannot resolve leaves the line unchanged; negative ones address vertices
    // from the end.
    if (TDrawingVertexR* p = GetPoint(i))
        p->SetX(v);
}

void TDrawingLine::SetPointY(int32_t i, double v)
{
    if (TDrawingVertexR* p = GetPoint(i))
        p->SetY(v);
}

void TDrawingLine::SetPointZ(int32_t i, double v)
{
    if (TDrawingVertexR* p = GetPoint(i))
        p->SetZ(v);
}

void TDrawingLine::SetClosed(bool Value)
{
    Closed = Value;
    Notify();
}

void TDrawingLine::SetContourClipping(bool AContourClipping)
{
    ContourClipping = AContourClipping;
    Notify();
}

bool TDrawingLine::HasBulges() const
{
    for (const auto& v : Items)
        if (v->bulge() != 0)
            return true;
    return false;
}

int32_t TDrawingLine::SegmentCount() const
{
    const int32_t n = Count();
    if (n == 0)
        return 0;
    // An open line has one segment fewer than vertices; a closed one has a further segment from
    // the last vertex back to the first.
    return Closed ? n : n - 1;
}

// ---- geometry ---------------------------------------------------------------------

void TDrawingLine::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    for (auto& v : Items) {
        v->SetX(v->x() + XOff);
        v->SetY(v->y() + YOff);
        v->SetZ(v->z() + ZOff);
    }
    // The cached hatch was made for the old position and must not be used for the moved vertices.
    InvalidatePatternCache();
}

void TDrawingLine::Rotate(double XOff, double YOff, double aAngle)
{
    // Sine and cosine are taken once for the whole line; the angle comes in degrees.
    const double s = std::sin(DegToRad(aAngle)), c = std::cos(DegToRad(aAngle));
    for (auto& v : Items) {
        double x, y;
        RotatePointSinCos(XOff, YOff, v->x(), v->y(), s, c, x, y);
        v->SetX(x);
        v->SetY(y);
    }
    InvalidatePatternCache();
}

void TDrawingLine::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    // A zero factor would collapse the line onto an axis or a point, which no later scaling could
    // reverse, so it is refused.
    if (ScaleX == 0 || ScaleY == 0)
        return;
    const bool mirror = ScaleX < 0 || ScaleY < 0;
    for (auto& v : Items) {
        v->SetX(XOff + (v->x() - XOff) * ScaleX);
        v->SetY(YOff + (v->y() - YOff) * ScaleY);
        if (mirror)
            v->SetBulge(-v->bulge());
    }
    InvalidatePatternCache();
}

void TDrawingLine::ReverseLine()
{
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Αντιστροφή φοράς"));
        // The unchanged state is recorded before the vertices are touched, so that undo has the
        // old order and bulges to return to.
        undo->AddAction(atModified, this);
    }
    const int32_t n = Count();
    if (n > 0) {
        std::reverse(Items.begin(), Items.end());
        // After the reversal the bulge of a segment sits on its end vertex, so each moves one
        // place forward in the list with its sign changed, because the arc is now run the other
        // way. Bulges 0.5, 0, 0.2 reverse to 0.2, 0, 0.5 and become 0, -0.5, -0.2. The first value
        // is saved because the loop overwrites it; it belongs to the closing segment.
        const double x = Items[0]->bulge();
        for (int32_t i = 0; i + 1 < n; ++i)
            Items[static_cast<size_t>(i)]->SetBulge(-Items[static_cast<size_t>(i + 1)]->bulge());
        Items[static_cast<size_t>(n - 1)]->SetBulge(-x);
    }
    SetLimitsInvalidated(true);
    if (undo)
        undo->BlockDone();
}

namespace {

struct TVertexCopy {
    double x, y, z, bulge;
    bool penUp;
};

// Takes the vertices by value, because Simplify and DeCurve clear the list and rebuild it from
// these copies.
std::vector<TVertexCopy> CopyOf(const std::vector<std::unique_ptr<TDrawingVertexR>>& items)
{
    std::vector<TVertexCopy> out;
    out.reserve(items.size());
    for (const auto& v : items)
        out.push_back({v->x(), v->y(), v->z(), v->bulge(), v->PenUp()});
    return out;
}

}  // namespace

// Drops vertices that lie within Dist of the line through the last kept vertex and the one after
// it. With Dist 0.1 the points (0,0), (1,0), (2,0), (3,1) become (0,0), (2,0), (3,1): (2,0) is on
// the line, (3,1) is 1 away, so the vertex before it starts the next run. The first and last
// vertices stay.
void TDrawingLine::Simplify(double Dist)
{
    const std::vector<TVertexCopy> v = CopyOf(Items);
    const int32_t n = static_cast<int32_t>(v.size());
    if (n == 0)
        return;
    Items.clear();
    auto append = [&](const TVertexCopy& c) { AddPoint(-1, c.x, c.y, c.z, c.penUp)->SetBulge(c.bulge); };
    int32_t i = 0;
    while (i < n - 1) {
        const TVertexCopy& a = v[static_cast<size_t>(i)];
        const TVertexCopy& b = v[static_cast<size_t>(i + 1)];
        append(a);
        i += 2;
        while (i < n) {
            const TVertexCopy& c = v[static_cast<size_t>(i)];
            const double d = DistanceToLine(c.x, c.y, a.x, a.y, b.x, b.y);
            // The small allowance lets a Dist of 0 still drop vertices that are off the line by
            // rounding alone.
            if ((c.bulge != 0 && d > 0) || d > Dist + 1e-9) {
                // Steps back to the last vertex that fitted, which the outer loop keeps as the
                // start of the next run.
                --i;
                break;
            }
            ++i;
        }
    }
    // The outer loop ends before it can keep the last vertex as a run's start, so it is added
    // here; this also covers a line of one vertex.
    append(v.back());
}

void TDrawingLine::AddArcPoints(TRealPoint c, double R, double start, double end, double Step, double Z,
                                bool clockwise, bool PenUp)
{
    // The angles describe the arc anticlockwise. Swapping them and negating the step makes the
    // points begin at the segment's own first vertex, so they stay in line order.
    if (clockwise) {
        std::swap(start, end);
        Step = -Step;
    }
    const double s = Step / R;
    // Whole steps that fit in the arc: for R 10, 90 degrees and Step 1 the angular step is 0.1 and
    // the arc 1.5708, so k is 15 and 16 points are added, the start included. Both factors are
    // negative for a clockwise arc, so the quotient stays positive.
    const double k = std::fabs(std::floor((end - start) * M_PI / 180 / s));
    // A quotient that is not finite leaves the start point alone, and the cap is applied before
    // the cast, so a tiny step cannot overflow the integer or flood the line.
    const int32_t count = std::isfinite(k) ? static_cast<int32_t>(std::min<double>(k, MaxDeCurvePointsPerArc - 1)) : 0;
    const double a0 = start * M_PI / 180;
    for (int32_t j = 0; j <= count; ++j) {
        const double a = a0 + j * s;
        AddPoint(-1, c.xi + R * std::cos(a), c.yi + R * std::sin(a), Z, PenUp);
    }
}

// Replaces each arc by points about Step apart along it. The vertices added carry no bulge, so the
// line consists of straight segments afterwards. A step that is not positive and finite is refused
// before anything is changed.
bool TDrawingLine::DeCurve(double Step)
{
    if (!(Step > 0) || !std::isfinite(Step))
        return false;
    const std::vector<TVertexCopy> v = CopyOf(Items);
    const int32_t n = static_cast<int32_t>(v.size());
    Items.clear();
    for (int32_t i = 0; i < n; ++i) {
        const TVertexCopy& a = v[static_cast<size_t>(i)];
        // On an open line the last vertex starts no segment, so its bulge has nothing to shape and
        // it is kept as a plain point.
        if (a.bulge == 0 || (i == n - 1 && !Closed)) {
            AddPoint(-1, a.x, a.y, a.z, a.penUp);
            continue;
        }
        const TVertexCopy& b = v[static_cast<size_t>((i + 1) % n)];
        TRealPoint c;
        double start, end, r;
        BulgeArc({a.x, a.y}, {b.x, b.y}, a.bulge, c, start, end, r);
        // A degenerate arc, for example between coincident ends, is reduced to its start vertex.
        if (!(r > 0) || !std::isfinite(r)) {
            AddPoint(-1, a.x, a.y, a.z, a.penUp);
            continue;
        }
        // An arc through zero comes with its end below its start: 350 to 20 becomes 350 to 380, a
        // span of 30 degrees.
        if (end < start)
            end += 360;
        AddArcPoints(c, r, start, end, Step, a.z, a.bulge < 0, a.penUp);
    }
    return true;
}

namespace {

double ArcLength(const TDrawingVertexR& a, const TDrawingVertexR& b)
{
    // Coincident ends define no circle, so the arc counts as zero length before BulgeArc is asked.
    if (a.x() == b.x() && a.y() == b.y())
        return 0;
    TRealPoint c;
    double s, e, r;
    BulgeArc(P(a), P(b), a.bulge(), c, s, e, r);
    if (e < s)
        e += 360;
    // Radius times the span in radians: radius 2 from 350 to 440 degrees gives 2 * 90 * pi / 180,
    // about 3.14.
    return r * (e - s) * M_PI / 180;
}

}  // namespace

double TDrawingLine::GetLnLength() const
{
    const int32_t n = Count();
    double len = 0;
    auto seg = [&](const TDrawingVertexR& a, const TDrawingVertexR& b) {
        len += a.bulge() != 0 ? ArcLength(a, b) : Distance2D(a.x(), a.y(), b.x(), b.y());
    };
    for (int32_t i = 1; i < n; ++i)
        seg(*Items[static_cast<size_t>(i - 1)], *Items[static_cast<size_t>(i)]);
    // The closing segment runs from the last vertex to the first and takes its bulge from the
    // last.
    if (Closed && n >= 1)
        seg(*Items.back(), *Items.front());
    return len;
}

double TDrawingLine::GetLnLength3D() const
{
    const int32_t n = Count();
    double len = 0;
    auto seg = [&](const TDrawingVertexR& a, const TDrawingVertexR& b) {
        // Height differences count on straight segments; a bulged one contributes the length of
        // its arc in plan.
        len += a.bulge() != 0 ? ArcLength(a, b) : Distance3D(a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
    };
    for (int32_t i = 1; i < n; ++i)
        seg(*Items[static_cast<size_t>(i - 1)], *Items[static_cast<size_t>(i)]);
    if (Closed && n >= 1)
        seg(*Items.back(), *Items.front());
    return len;
}

double TDrawingLine::GetArea() const
{
    const int32_t n = Count();
    if (n < 3)
        return 0;
    double a = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TDrawingVertexR& p = *Items[static_cast<size_t>(i)];
        const TDrawingVertexR& q = *Items[static_cast<size_t>((i + 1) % n)];
        // Shoelace sum over the vertices joined by chords, with the last joined to the first even
        // on an open line. The square (0,0), (2,0), (2,2), (0,2) sums to 8 and gives 4; the
        // absolute value makes the direction of the line irrelevant.
        a += p.x() * q.y() - q.x() * p.y();
    }
    return std::fabs(a / 2);
}

double TDrawingLine::GetInteriorAngle() const
{
    IDrawingView* view = View();
    const int32_t n = Count();
    if (!view || n == 0)
        return 0;
    // The vertex asked about is the current one of the view, so without a view or a valid current
    // vertex the answer is 0.
    const int32_t c = view->CurrentData().Item;
    if (c < 0 || c >= n)
        return 0;
    // Adding n before the remainder keeps the index of the vertex before the first from becoming
    // negative: with n 4 and c 0 it is 3.
    const TDrawingVertexR& p = *Items[static_cast<size_t>((c - 1 + n) % n)];
    const TDrawingVertexR& v = *Items[static_cast<size_t>(c)];
    const TDrawingVertexR& q = *Items[static_cast<size_t>((c + 1) % n)];
    // The angle between the two segments' tangents at the vertex, not their
    // chords: an arc of bulge b (included angle 4 atan b, positive
    // anticlockwise) leaves its start turned by -2 atan b from its chord and
    // reaches its end turned by +2 atan b.
    const auto turned = [](double dx, double dy, double a) {
        return std::pair{dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
    };
    const auto [inX, inY] = turned(v.x() - p.x(), v.y() - p.y(), 2 * std::atan(p.bulge()));
    const auto [outX, outY] = turned(q.x() - v.x(), q.y() - v.y(), -2 * std::atan(v.bulge()));
    // The turned vectors are set out from the vertex as two helper points, so the angle is
    // measured between tangents; with zero bulges these points are the neighbouring vertices
    // themselves.
    return AngleAtVertexXY(v.x() - inX, v.y() - inY, v.x(), v.y(), v.x() + outX, v.y() + outY);
}

double TDrawingLine::GetAngle() const
{
    if (Count() < 2)
        return 0;
    const double a = AngleOfVector(Items[1]->x() - Items[0]->x(), Items[1]->y() - Items[0]->y());
    // Gives the direction of the first segment, with a full turn reported as 0 so that the result
    // stays below 360.
    return a >= 360 ? 0 : a;
}

void TDrawingLine::ReCalcLimits()
{
    // The cleared limits are the starting values that the loop widens, so this must come before
    // they are read.
    ClearLimits();
    const int32_t n = Count();
    double x0 = GetminX(), y0 = GetminY(), x1 = GetmaxX(), y1 = GetmaxY();
    auto widen = [&](double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    for (int32_t i = 0; i < n; ++i) {
        const TDrawingVertexR& v = *Items[static_cast<size_t>(i)];
        // The bulge of an open line's last vertex is ignored, as no segment starts there.
        if (v.bulge() != 0 && (Closed || i < n - 1)) {
            const TDrawingVertexR& w = *Items[static_cast<size_t>((i + 1) % n)];
            TRealPoint c;
            double s, e, r;
            BulgeArc(P(v), P(w), v.bulge(), c, s, e, r);
            // An arc may reach beyond both its ends, so its own extents are taken. If the circle
            // is not finite, control falls through and the vertex alone counts.
            if (std::isfinite(r) && std::isfinite(c.xi) && std::isfinite(c.yi)) {
                ArcExtents(r, s, e, c.xi, c.yi, x0, y0, x1, y1);
                continue;
            }
        }
        widen(v.x(), v.y());
    }
    SetminX(x0);
    SetminY(y0);
    SetmaxX(x1);
    SetmaxY(y1);
    // Cleared after the four limits are stored, so a reader that finds the flag down gets the new
    // values.
    SetLimitsInvalidated(false);
    InvalidatePatternCache();
    if (IDrawingView* view = View())
        view->WidenLimits(x0, y0, x1, y1);
}

bool TDrawingLine::GetSubObjectCenter(double& xc, double& yc) const
{
    if (IDrawingView* view = View()) {
        // With a valid current vertex that vertex is the centre; otherwise the base class decides.
        const int32_t c = view->CurrentData().Item;
        if (c >= 0 && c < Count()) {
            xc = Items[static_cast<size_t>(c)]->x();
            yc = Items[static_cast<size_t>(c)]->y();
            return true;
        }
    }
    return TDrawingItem::GetSubObjectCenter(xc, yc);
}

namespace {

void AppendFixed2(std::string& out, double v)
{
    // Rounding first makes a small negative value exactly zero: -0.001 becomes -0, which the next
    // test replaces by plain 0.
    v = std::nearbyint(v * 100) / 100;
    if (v == 0)
        v = 0;  // no "-0.00"
    // The longest finite double in fixed form has 309 digits before the point; with sign, point
    // and two decimals that is 313 characters, so the buffer suffices.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    out.append(buf, r.ptr);
}

}  // namespace

// Writes an SVG path: an absolute move to the first vertex relative to the base, then relative
// line steps. The vertices (10,10) and (13,14) with base (10,10) give "M0.00 0.00l3.00 4.00", with
// "z" added when closed. An empty open line gives an empty string.
std::string TDrawingLine::GetAsSvgString(double BaseX, double BaseY) const
{
    std::string s;
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i) {
        const TDrawingVertexR& v = *Items[static_cast<size_t>(i)];
        if (i == 0) {
            s += "M";
            AppendFixed2(s, v.x() - BaseX);
            s += " ";
            AppendFixed2(s, v.y() - BaseY);
        } else {
            const TDrawingVertexR& u = *Items[static_cast<size_t>(i - 1)];
            s += "l";
            AppendFixed2(s, v.x() - u.x());
            s += " ";
            AppendFixed2(s, v.y() - u.y());
        }
    }
    if (Closed)
        s += "z";
    return s;
}

TRealPoint TDrawingLine::CurrentArcMiddle() const
{
    IDrawingView* view = View();
    const int32_t n = Count();
    const int32_t i = view ? view->CurrentData().Item : -1;
    // Without a current vertex both coordinates are Undefined, so a caller has to make sure of one
    // first, as DrawSelected and SelectItemAt do.
    if (i < 0 || i >= n)
        return {Undefined, Undefined};
    const TDrawingVertexR& a = *Items[static_cast<size_t>(i)];
    const TDrawingVertexR& b = *Items[static_cast<size_t>((i + 1) % n)];
    TRealPoint c;
    double s, e, r;
    BulgeArc(P(a), P(b), a.bulge(), c, s, e, r);
    // Without this the mean would fall on the opposite side of the circle: 350 and 20 average to
    // 185, while 350 and 380 give 365, that is 5 degrees.
    if (e < s)
        e += 360;
    return PolarPoint(c, r, (s + e) / 2);
}

// ---- drawing ------------------------------------------------------------------------

namespace {

// The vertices of the bulged segment into the open primitive.
void RenderBulgeArc(double x1, double y1, double x2, double y2, double b, bool CounterClockwise)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double c = std::hypot(dx, dy);
    // Without a chord there is neither a direction nor a radius, so nothing is emitted.
    if (c == 0)
        return;
    // The bulge is the tangent of a quarter of the included angle. For b 1 and a chord of 2, theta
    // is pi, R is 2 * 2 / 4 = 1 and d is practically 0, so the centre lies at the middle of the
    // chord: a half circle.
    const double theta = 4 * std::atan(b);
    const double R = c * (1 + b * b) / (4 * b);
    const double d = (c / 2) / std::tan(theta / 2);
    const double t = AngleOfVector(dx, dy) * M_PI / 180 + M_PI;
    const double cx = x1 + dx / 2 + d * std::cos(t - M_PI / 2), cy = y1 + dy / 2 + d * std::sin(t - M_PI / 2);
    const double h = std::fabs(theta);
    DrawArcBetweenAngles(cx, cy, R, t + M_PI / 2 - h / 2, t + M_PI / 2 + h / 2, CounterClockwise);
}

}  // namespace

// Must be called between the begin and end of a primitive, as it emits vertices alone.
// RenderScaled uses it for the fill and for the outline, so both follow the same path.
void TDrawingLine::AddVerticesToRender() const
{
    const int32_t n = Count();
    if (n == 0)
        return;
    // Each vertex, then the arc of a bulged segment starting at it; a closed
    // line ends at its first vertex again.
    const int32_t m = Closed ? n : n - 1;
    const std::unique_ptr<TDrawingVertexR>* items = Items.data();
    for (int32_t k = 0; k < m; ++k) {
        const TDrawingVertexR& v = *items[k];
        polyra::vcVertex2(v.x(), v.y());
        if (v.bulge() != 0) {
            const TDrawingVertexR& w = *items[k + 1 < n ? k + 1 : 0];
            RenderBulgeArc(v.x(), v.y(), w.x(), w.y(), v.bulge(), true);
        }
    }
    // For an open line this is the last vertex, which the loop leaves out; for a closed one m
    // equals n and the first is repeated.
    const TDrawingVertexR& last = *items[m < n ? m : 0];
    polyra::vcVertex2(last.x(), last.y());
}

void TDrawingLine::Render(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY)
{
    RenderScaled(PrintScaleXOf(View()), OffsetX, OffsetY, Angle, ScaleX, ScaleY);
}

void TDrawingLine::RenderScaled(double PrintScaleX, double OffsetX, double OffsetY, double Angle, double ScaleX,
                                double ScaleY)
{
    SetPatterns(PrintScaleX);
    // A matrix is pushed only when this answers true, so the pop below has to depend on it to keep
    // the stack balanced.
    const bool pushed = PushPreviewTransform(OffsetX, OffsetY, Angle, ScaleX, ScaleY);
    const TPolygonPattern* p = GetRealPattern();
    const bool fill = p->Tag != ppNone && p->Tag != ppByLayer;
    if (fill) {
        polyra::vcBegin(Closed ? polyra::vcpmPolygonFilled : polyra::vcpmLineStrip);
        AddVerticesToRender();
        polyra::vcEnd();
    }
    // The outline is a second pass over the same vertices. It is drawn when there is no fill, or
    // on top of a closed fill with a border. An open line with a fill pattern was already drawn as
    // a strip above.
    if (!fill || (Closed && Border)) {
        if (Border && fill)
            SetColorRGB(static_cast<uint32_t>(BorderColor), 1);
        polyra::vcBegin(polyra::vcpmLineStrip);
        AddVerticesToRender();
        polyra::vcEnd();
    }
    if (pushed)
        polyra::vcPopMatrix();
    // Undoes what SetPatterns set at the start, so the next item does not inherit this line's
    // patterns.
    RestorePatterns();
}

void TDrawingLine::Draw()
{
    IDrawingView* view = View();
    const bool points = view && view->DrawingPointsVisible();
    const bool middles = view && view->PreviewMode() && view->MarkLineMiddles();
    if (points || middles)
        SetColorRGB(WhiteColor, 1);
    if (points)
        for (const auto& v : Items)
            DrawPointMarker(v->x(), v->y(), 1);
    if (middles)
        for (int32_t k = 1; k < Count(); ++k) {
            const TDrawingVertexR& a = *Items[static_cast<size_t>(k - 1)];
            const TDrawingVertexR& b = *Items[static_cast<size_t>(k)];
            DrawPointMarker((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, 153);
        }
    // The markers above were drawn in white, so the line's own colour is set after them.
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    RenderScaled(PrintScaleXOf(view), 0, 0, 0, 1, 1);
}

// Draws the vertices in space through the caller's transform, joined by straight segments; a
// closed line repeats its first vertex. An empty function or an empty line draws nothing.
void TDrawingLine::Draw3D(const std::function<polyra::vcTVector3(double X, double Y, double Z)>& Transform) const
{
    if (Items.empty() || !Transform)
        return;
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    polyra::vcBegin3(polyra::vcpmLineStrip3, false);
    for (const auto& v : Items)
        polyra::vcVertex3v(Transform(v->x(), v->y(), v->z()));
    if (Closed)
        polyra::vcVertex3v(Transform(Items.front()->x(), Items.front()->y(), Items.front()->z()));
    polyra::vcEnd3();
}

void TDrawingLine::DrawSpecial(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY)
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.5);
    Render(OffsetX, OffsetY, Angle, ScaleX, ScaleY);
}

void TDrawingLine::DrawSelected()
{
    IDrawingView* view = View();
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    RenderScaled(PrintScaleXOf(view), 0, 0, 0, 1, 1);
    // Other selected lines get the translucent overlay alone; vertex grips belong to the item
    // being edited.
    if (!view || view->CurrentItem() != this)
        return;
    polyra::vcSetColor4f(0.3f, 0.3f, 0.9f, 1);
    for (const auto& v : Items)
        DrawPointMarker(v->x(), v->y(), 3);
    polyra::vcSetColor4f(1, 0, 0, 1);
    const int32_t c = view->CurrentData().Item;
    if (c >= 0 && c < Count()) {
        const TDrawingVertexR& v = *Items[static_cast<size_t>(c)];
        DrawPointMarker(v.x(), v.y(), 6);
        // A current vertex that starts an arc also shows a grip at the arc's middle, the same
        // point that SelectItemAt tests for SelMode2.
        if (v.bulge() != 0) {
            const TRealPoint m = CurrentArcMiddle();
            DrawPointMarker(m.xi, m.yi, 7);
        }
    }
}

void TDrawingLine::Print()
{
    IDrawingView* view = View();
    if (TGenericOutput* prn = view ? view->Prn() : nullptr)
        PrintTo(*prn);
}

// Writes the line to an output. Driver 3 receives the whole line as one polyline with its bulges,
// flat or 3D; other drivers receive the fill as a polygon and the outline as separate straight
// runs and arcs.
void TDrawingLine::PrintTo(TGenericOutput& Prn)
{
    const int32_t n = Count();
    PrintPenAndBrush(Prn);
    const TPolygonPattern* p = GetRealPattern();
    const bool fill = p->Tag != ppNone && p->Tag != ppByLayer;
    if (Prn.Driver == 3) {
        if (n == 0)
            return;
        const double z0 = Items[0]->z();
        // The flat form carries a single height, so it is used only when every vertex has exactly
        // the height of the first.
        bool flat = true;
        for (const auto& v : Items)
            flat = flat && v->z() == z0;
        // A closed fill without its border is written as its hatch alone,
        // as the plan draws it.
        Prn.FillWithoutOutline = fill && Closed && !Border;
        if (flat) {
            Prn.PrnPolylineBegin(Closed);
            for (const auto& v : Items)
                Prn.PrnPolyPointEx(v->x(), v->y(), v->bulge());
            Prn.PrnPolylineEnd(z0);
        } else {
            Prn.PrnPolyline3DBegin(Closed);
            for (const auto& v : Items)
                Prn.PrnPolyPoint3DEx(v->x(), v->y(), v->z(), v->bulge());
            Prn.PrnPolyline3DEnd();
        }
        // The flag belongs to the output and not to this line, so it is reset before the next item
        // prints.
        Prn.FillWithoutOutline = false;
        return;
    }
    if (fill && Closed) {
        Prn.PrnPolygonBegin();
        for (const auto& v : Items)
            Prn.PrnPolyPointEx(v->x(), v->y(), v->bulge());
        Prn.PrnPolygonEnd();
    }
    // Past this point the outline is drawn, which happens for an unfilled line or one with a
    // border.
    if (!(p->Tag == ppNone || Border) || n == 0)
        return;
    const int32_t m = Closed ? n : n - 1;
    // Index of the first vertex not yet printed as part of a straight run. With four vertices,
    // closed and bulged at vertex 1, the loop prints the run 0-1 and the arc 1-2 and sets b to 2;
    // the tail then prints 2, 3 and, by the remainder, 0.
    int32_t b = 0;
    for (int32_t i = 0; i < m; ++i) {
        const TDrawingVertexR& v = *Items[static_cast<size_t>(i)];
        if (v.bulge() == 0)
            continue;
        Prn.PrnPolylineBegin(false);
        for (int32_t k = b; k <= i; ++k)
            Prn.PrnPolyPoint(Items[static_cast<size_t>(k)]->x(), Items[static_cast<size_t>(k)]->y());
        Prn.PrnPolylineEnd(0);
        b = i + 1;
        const TDrawingVertexR& w = *Items[static_cast<size_t>((i + 1) % n)];
        TRealPoint c;
        double s, e, r;
        BulgeArc(P(v), P(w), v.bulge(), c, s, e, r);
        Prn.PrnCircleArc(c.xi, c.yi, r, s, e, false, 0);
    }
    // When the last segment was an arc, b has reached m and there is no straight tail to print.
    if (b < m) {
        Prn.PrnPolylineBegin(false);
        for (int32_t k = b; k <= m; ++k)
            Prn.PrnPolyPoint(Items[static_cast<size_t>(k % n)]->x(), Items[static_cast<size_t>(k % n)]->y());
        Prn.PrnPolylineEnd(0);
    }
}

// ---- hits and snaps ---------------------------------------------------------------------

double TDrawingLine::ArcDistance(double x, double y, int32_t i) const
{
    const int32_t n = Count();
    if (i < 0 || i >= n || n < 2)
        return NoDistance;
    const TDrawingVertexR& a = *Items[static_cast<size_t>(i)];
    const TDrawingVertexR& b = *Items[static_cast<size_t>((i + 1) % n)];
    TRealPoint c;
    double s, e, r;
    BulgeArc(P(a), P(b), a.bulge(), c, s, e, r);
    const double d = Distance2D(x, y, c.xi, c.yi);
    double ang = AngleOfVector(x - c.xi, y - c.yi);
    // An arc through zero is unrolled: 350 to 20 becomes 350 to 380, and a direction of 10 is
    // moved to 370 to match, while 355 stays as it is.
    if (s > e) {
        e += 360;
        if (ang < s)
            ang += 360;
    }
    // Outside the arc's span the answer is NoDistance, not the distance to an end, so callers have
    // to test the vertices separately.
    return s <= ang && ang <= e ? std::fabs(d - r) : NoDistance;
}

TRealPoint TDrawingLine::ArcNearestPoint(double x, double y, int32_t i) const
{
    const int32_t n = Count();
    if (i < 0 || i >= n || n < 2)
        return {NoDistance, NoDistance};
    const TDrawingVertexR& a = *Items[static_cast<size_t>(i)];
    const TDrawingVertexR& b = *Items[static_cast<size_t>((i + 1) % n)];
    TRealPoint c;
    double s, e, r;
    BulgeArc(P(a), P(b), a.bulge(), c, s, e, r);
    double ang = AngleOfVector(x - c.xi, y - c.yi);
    if (s > e) {
        e += 360;
        if (ang < s)
            ang += 360;
    }
    if (s <= ang && ang <= e)
        return PolarPoint(c, r, ang);
    // The far point lies outside any snap box, so the box test in SnapOnItem rejects it without a
    // special case.
    return {NoDistance, NoDistance};
}

// Counts the edges crossed to the left of the point; an odd number means inside. In the square
// from (0,0) to (2,2) the point (1,1) has only the edge at x 0 on its left, so it is inside. The
// edges are the chords between vertices.
bool TDrawingLine::PointInPolygon(double x, double y) const
{
    const int32_t n = Count();
    bool in = false;
    for (int32_t i = 0; i < n; ++i) {
        const TDrawingVertexR& a = *Items[static_cast<size_t>(i)];
        const TDrawingVertexR& b = *Items[static_cast<size_t>((i + 1) % n)];
        const double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
        // The range is open at its lower end and closed at its upper, so a vertex shared by a
        // rising pair of edges counts once. Nearly level edges are skipped to avoid dividing by a
        // tiny height.
        if (((y1 < y && y <= y2) || (y2 < y && y <= y1)) && std::fabs(y2 - y1) > 1e-5 &&
            x > x1 + (y - y1) * (x2 - x1) / (y2 - y1))
            in = !in;
    }
    return in;
}

double TDrawingLine::DistFromItem(double xi, double yi, TFloatData& FloatData)
{
    const int32_t n = Count();
    const int32_t m = SegmentCount();
    IDrawingView* view = View();
    // Without a view the reach is 0, so no segment can be hit and the interior test below alone
    // can answer.
    const double near = view ? view->MouseClickNearX() : 0;
    double result = NoDistance;
    bool found = false;
    for (int32_t i = 0; i < m; ++i) {
        const TDrawingVertexR& a = *Items[static_cast<size_t>(i)];
        const TDrawingVertexR& b = *Items[static_cast<size_t>((i + 1) % n)];
        const double d =
            a.bulge() != 0 ? ArcDistance(xi, yi, i) : DistanceToSegment(xi, yi, a.x(), a.y(), b.x(), b.y());
        if (d < near) {
            result = d;
            // Tells the caller which segment was hit, by the index of its starting vertex.
            FloatData.SelMode = i;
            found = true;
        }
    }
    // A closed line with a pattern can also be picked inside its area, but only when no segment
    // was in reach.
    if (!found && Closed && Pattern->Tag != ppNone && PointInPolygon(xi, yi)) {
        FloatData.SelMode = 0;
        return 0;
    }
    return result;
}

bool TDrawingLine::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    // The y bounds are put in order here, while the x bounds are used as given, so aX1 must not
    // exceed aX2.
    const double y0 = std::min(aY1, aY2), y1 = std::max(aY1, aY2);
    for (const auto& v : Items) {
        const bool in = aX1 <= v->x() && v->x() <= aX2 && y0 <= v->y() && v->y() <= y1;
        if (PartialSelect && in)
            return true;
        if (!PartialSelect && !in)
            return false;
    }
    // Reached when no vertex decided the matter: for a partial selection none was inside, for a
    // full one none was outside. An empty line therefore counts as fully inside.
    return !PartialSelect;
}

bool TDrawingLine::SelectItem()
{
    const bool r = TDrawingItem::SelectItem();
    // The view is told whether stepping past the last vertex should lead on to the first.
    if (IDrawingView* view = View())
        view->CurrentData().Wrap = Closed;
    return r;
}

// Chooses the current vertex from a click and answers true only if the click hit what was already
// current: the current vertex or the middle grip of its arc. A first click on a vertex thus makes
// it current, and a second one grabs it. With no vertex in reach, the start of the nearest segment
// becomes current.
bool TDrawingLine::SelectItemAt(double xi, double yi)
{
    SelectItem();
    IDrawingView* view = View();
    if (!view)
        return false;
    TDrawingCurrentData& cd = view->CurrentData();
    const double near = view->MouseClickNearX();
    const int32_t n = Count();
    int32_t best = static_cast<int32_t>(Undefined), k = -1;
    for (int32_t i = 0; i < n; ++i) {
        const TDrawingVertexR& v = *Items[static_cast<size_t>(i)];
        const double d = std::max(std::fabs(xi - v.x()), std::fabs(yi - v.y()));
        if ((best >= d || k < 0) && d < near) {
            best = RoundToInt(d);
            k = i;
        }
    }
    bool hit = k >= 0 && k == cd.Item;
    SelMode2 = 0;
    if (!hit && cd.Item >= 0 && cd.Item < n && Items[static_cast<size_t>(cd.Item)]->bulge() != 0) {
        const TRealPoint m = CurrentArcMiddle();
        const double d = std::max(std::fabs(xi - m.xi), std::fabs(yi - m.yi));
        // The grip wins when no vertex was in reach or when it is at least as near as the best
        // one.
        if ((best >= d || k < 0) && d < near) {
            hit = true;
            SelMode2 = 1;
        }
    }
    if (k < 0 && n > 0 && !hit) {
        double best2 = Undefined;
        const int32_t m = SegmentCount();
        for (int32_t j = 1; j <= m; ++j) {
            const TDrawingVertexR& p = *Items[static_cast<size_t>(j - 1)];
            const TDrawingVertexR& q = *Items[static_cast<size_t>(j % n)];
            const double d = p.bulge() != 0
                                 ? ArcDistance(xi, yi, j - 1)
                                 : std::fabs(SignedDistToSegmentXY(q.x(), q.y(), p.x(), p.y(), xi, yi));
            // NoDistance stands for an arc whose span misses the point, so such a segment cannot
            // be chosen.
            if ((best2 >= d || k < 0) && d < NoDistance) {
                best2 = d;
                k = j - 1;
            }
        }
    }
    if (SelMode2 == 1)
        k = cd.Item;  // the grip belongs to the current vertex
    // The world is redrawn only for a changed current vertex, and the comparison needs the old
    // value, so it comes before the assignment.
    if (k != cd.Item)
        view->RedrawWorld();
    cd.Item = k;
    cd.Count = n;
    return hit;
}

// Tries the enabled snaps in order of priority. A vertex or a middle ends the search at once; a
// perpendicular foot is kept as a candidate that the nearest-point step can still replace.
// Undefined means no snap, and in that case sX, sY and SnapRes are left alone.
double TDrawingLine::SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes)
{
    const int32_t n = Count();
    if (n == 0)
        return Undefined;
    IDrawingView* view = View();
    if (!view)
        return Undefined;
    const TDrawingSnapFlags f = view->SnapFlags();
    const double nx = view->MouseSnapNearX(), ny = view->MouseSnapNearY();
    // A candidate must be within reach on both axes, which makes the catching area a rectangle and
    // not a circle.
    auto inBox = [&](double x, double y) { return std::fabs(xi - x) < nx && std::fabs(yi - y) < ny; };
    auto dist = [&](double x, double y) { return std::hypot(xi - x, yi - y); };
    double best = Undefined;
    // 1. the extension mark candidate
    if (f.Extension && f.Vertex && n >= 2) {
        int32_t k = -1;
        double bd = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TDrawingVertexR& v = *Items[static_cast<size_t>(i)];
            if (v.bulge() != 0 || !inBox(v.x(), v.y()))
                continue;
            const double d = dist(v.x(), v.y());
            if (k < 0 || d <= bd) {
                bd = d;
                k = i;
            }
        }
        // A vertex becomes the candidate with the current tick as its time; in every other case,
        // also when a candidate already exists, it is cleared.
        if (k >= 0 && !view->ExtPntCandidate())
            view->SetExtPntCandidate(Items[static_cast<size_t>(k)].get(), view->TickCount());
        else
            view->SetExtPntCandidate(nullptr, view->ExtPntTimeLocked());
    }
    // 2. vertices
    if (f.Vertex) {
        int32_t k = -1;
        for (int32_t i = 0; i < n; ++i) {
            const TDrawingVertexR& v = *Items[static_cast<size_t>(i)];
            const double d = dist(v.x(), v.y());
            if ((best >= d || k < 0) && inBox(v.x(), v.y())) {
                SnapRes = SnapVertex;
                sX = v.x();
                sY = v.y();
                best = d;
                k = i;
            }
        }
        if (k >= 0)
            return best;
    }
    // 3. middles of straight segments
    if (f.Middle) {
        int32_t found = -1;
        for (int32_t k = 1; k < n; ++k) {
            const TDrawingVertexR& a = *Items[static_cast<size_t>(k - 1)];
            const TDrawingVertexR& b = *Items[static_cast<size_t>(k)];
            if (a.bulge() != 0)
                continue;
            const double mx = (a.x() + b.x()) / 2, my = (a.y() + b.y()) / 2;
            const double d = dist(mx, my);
            if ((best > d || found < 0) && inBox(mx, my)) {
                SnapRes = SnapMiddle;
                sX = mx;
                sY = my;
                best = d;
                found = k;
            }
        }
        if (found >= 0)
            return best;
    }
    // 4. the foot of the perpendicular from the vertex being drawn from
    if (f.Perpendicular) {
        // The foot is dropped from the current vertex of the current line, which may be this line
        // or another; a current item of another type gives no perpendicular.
        auto* current = dynamic_cast<TDrawingLine*>(view->CurrentItem());
        const int32_t ci = view->CurrentData().Item;
        if (current && ci >= 0 && ci < current->Count()) {
            const TDrawingVertexR& q = *current->Items[static_cast<size_t>(ci)];
            int32_t found = -1;
            for (int32_t k = 1; k < n; ++k) {
                const TDrawingVertexR& a = *Items[static_cast<size_t>(k - 1)];
                const TDrawingVertexR& b = *Items[static_cast<size_t>(k)];
                if (a.bulge() != 0)
                    continue;
                double t;
                const double d = SegmentOffsetOfXY(q.x(), q.y(), a.x(), a.y(), b.x(), b.y(), t);
                const double fx = a.x() + t * (b.x() - a.x()), fy = a.y() + t * (b.y() - a.y());
                // The foot must lie strictly inside the segment: from (4,3) to the segment
                // (0,0)-(10,0), t is 0.4 and the foot (4,0), while a t of 0 or 1 would be a
                // vertex.
                if ((best >= std::fabs(d) || found < 0) && inBox(fx, fy) && t > 0 && t < 1) {
                    SnapRes = SnapPerpendicular;
                    sX = fx;
                    sY = fy;
                    best = std::fabs(d);
                    found = k;
                }
            }
        }
    }
    // 5. horizontal and vertical through the neighbours of the vertex being drawn
    if ((f.Horizontal || f.Vertical) && view->CurrentItem() == this) {
        const TDrawingCurrentData& cd = view->CurrentData();
        // When appending, the one neighbour is the current last vertex. In the other modes both
        // sides of the current vertex are tried, the one before it first.
        int32_t a = cd.Item, b = -1;
        if (cd.PreMode != 0) {
            a = cd.Item - 1;
            b = cd.Item + 1;
        }
        auto test = [&](int32_t i, double& answer) {
            const TDrawingVertexR& v = *Items[static_cast<size_t>(i)];
            const double dx = std::fabs(xi - v.x()), dy = std::fabs(yi - v.y());
            // The vertical test comes first, so near both directions the x of the neighbour is
            // kept and y follows the cursor.
            if (f.Vertical && dx < nx) {
                SnapRes = SnapVertical;
                sX = v.x();
                sY = yi;
                answer = dx;
                return true;
            }
            if (f.Horizontal && dy < ny) {
                SnapRes = SnapHorizontal;
                sX = xi;
                sY = v.y();
                answer = dy;
                return true;
            }
            return false;
        };
        double answer;
        if (a >= 0 && a < n && test(a, answer))
            return answer;
        if (b >= 0 && b < n && test(b, answer))
            return answer;
    }
    // 6. the nearest point of the line
    if (f.Line) {
        int32_t k = -1;
        const TDrawingVertexR* p = Items[0].get();
        int32_t pi = 0;
        for (int32_t j = 1; j < n; ++j) {
            const TDrawingVertexR& q = *Items[static_cast<size_t>(j)];
            // A segment without length has no direction to project on, so it is passed over.
            if (std::fabs(q.x() - p->x()) < 1e-5 && std::fabs(q.y() - p->y()) < 1e-5)
                continue;
            if (p->bulge() != 0) {
                const TRealPoint N = ArcNearestPoint(xi, yi, pi);
                const double d = dist(N.xi, N.yi);
                if ((best >= d || k < 0) && inBox(N.xi, N.yi)) {
                    SnapRes = SnapNearest;
                    sX = N.xi;
                    sY = N.yi;
                    best = d;
                    k = j;
                }
            } else {
                double t;
                const double d = SegmentOffsetOfXY(xi, yi, p->x(), p->y(), q.x(), q.y(), t);
                const double fx = p->x() + t * (q.x() - p->x()), fy = p->y() + t * (q.y() - p->y());
                if ((best >= std::fabs(d) || k < 0) && inBox(fx, fy) && t > 0 && t < 1) {
                    SnapRes = SnapNearest;
                    sX = fx;
                    sY = fy;
                    best = std::fabs(d);
                    k = j;
                }
            }
            p = &q;
            pi = j;
        }
    }
    return best;
}

void TDrawingLine::DrawExtension(double x, double y, int32_t point)
{
    if (point < 0 || point >= Count())
        return;
    polyra::vcMoveTo(x, y);
    polyra::vcLineTo(Items[static_cast<size_t>(point)]->x(), Items[static_cast<size_t>(point)]->y());
}

// ---- insertion ------------------------------------------------------------------------

int32_t TDrawingLine::PreCreate(int32_t Mode)
{
    const int32_t r = TDrawingItem::PreCreate(Mode);
    if (r < 0)
        return r;
    // The mode decides how editing starts: 0, 4 and 6 build a line from new points, while 1, 2, 3
    // and 5 work on the vertices of an existing one. A refusal of the base class is passed on
    // before this.
    switch (Mode) {
    case 0:
    case 4:
    case 6:
        return -3;
    case 1:
    case 2:
    case 3:
    case 5:
        return -4;
    default:
        return 0;
    }
}

std::string TDrawingLine::PrePrompt() { return TranslateText("Δώστε σημείο γραμμής."); }

// Takes a point from the user. A point that is not final is merely remembered for PreDraw; a final
// one changes the vertices by mode: 0 appends, 1 inserts before the current vertex, 2 after it, 3
// moves it, 4 and 6 collect two corners, 5 bends the current segment. The answer 2 asks for more
// points and 0 ends the input.
int32_t TDrawingLine::PreInsert(double px, double py, bool pfinal)
{
    TDrawingItem::PreInsert(px, py, pfinal);
    IDrawingView* view = View();
    if (!view)
        return -1;
    TDrawingCurrentData& cd = view->CurrentData();
    if (cd.PrePhase < 0)
        cd.PrePhase = 0;
    cd.PreX = px;
    cd.PreY = py;
    if (!pfinal)
        return 2;
    // Marks that at least one final point was given; PreDone treats any other phase as a cancelled
    // input.
    cd.PrePhase = 1;
    int32_t answer = 2;
    const int32_t n0 = Count();
    switch (cd.PreMode) {
    case 0:
        AddPoint(-1, px, py, 0, false);
        cd.Item = Count() - 1;
        cd.Count = Count();
        break;
    case 1:
        // The new vertex takes the current index and pushes the old one back, so the next point
        // goes in before the one just added.
        AddPoint(std::clamp(cd.Item, 0, n0), px, py, 0, false);
        cd.Count = Count();
        break;
    case 2:
        AddPoint(cd.Item + 1 >= n0 ? -1 : std::max(cd.Item + 1, 0), px, py, 0, false);
        // The new vertex becomes current, so a series of points follows in the order they were
        // given.
        cd.Item = cd.Item + 1;
        cd.Count = Count();
        break;
    case 3:
        // GetPoint accepts negative indices, so without the second test a current item of -1 would
        // move the last vertex.
        if (TDrawingVertexR* v = GetPoint(cd.Item); v && cd.Item >= 0) {
            v->SetX(px);
            v->SetY(py);
        }
        answer = 0;
        break;
    case 4:
    case 6:
        AddPoint(-1, px, py, 0, false);
        cd.Item = Count() - 1;
        cd.Count = Count();
        // Two opposite corners define the rectangle; PreDone adds the other two.
        answer = Count() == 2 ? 0 : 2;
        break;
    case 5:
        if (cd.Item >= 0 && cd.Item < n0 && n0 >= 2) {
            TDrawingVertexR& a = *Items[static_cast<size_t>(cd.Item)];
            const TDrawingVertexR& b = *Items[static_cast<size_t>((cd.Item + 1) % n0)];
            a.SetBulge(BulgeFromTangent(P(a), P(b), {px, py}));
        }
        answer = 0;
        break;
    default:
        break;
    }
    // The vertices have changed, so the limits are brought up to date at once and the view can
    // widen to them.
    SetLimitsInvalidated(true);
    ReCalcLimits();
    return answer;
}

void TDrawingLine::PreDraw()
{
    IDrawingView* view = View();
    const int32_t n = Count();
    if (!view || n == 0)
        return;
    const TDrawingCurrentData& cd = view->CurrentData();
    polyra::vcSetColor4f(0, 0, 1, 1);
    double sx, sy;
    GetPrintScales(sx, sy);
    polyra::vcSetLinePatternOffset(0);
    polyra::vcSetLinePatternScale(LTypeFactor * sx / 1000);
    polyra::vcSetLinePatternInvert(LTypeInvert);
    SetPatterns();
    polyra::vcSetPolygonPattern(nullptr);
    polyra::vcSetPolygonPatternCaching(false);
    polyra::vcSetPolygonPatternCache(nullptr);
    const double wx = cd.PreX, wy = cd.PreY;
    // Wraps an index in both directions, so -1 gives the last vertex and n the first. It relies on
    // n being above 0, which was checked on entry.
    auto V = [&](int32_t i) -> const TDrawingVertexR& { return *Items[static_cast<size_t>((i % n + n) % n)]; };
    auto piece = [&](double x1, double y1, double x2, double y2, double b) {
        if (b != 0)
            polyra::vcBulgeArc(x1, y1, x2, y2, b, true);
        else
            polyra::vcLine(x1, y1, x2, y2);
    };
    const int32_t item = cd.Item;
    switch (cd.PreMode) {
    case 0:
        // A closed line previews the two segments that the new vertex would create, an open one
        // just the segment from its end.
        if (Closed) {
            piece(V(item).x(), V(item).y(), wx, wy, 0);
            piece(wx, wy, V(0).x(), V(0).y(), 0);
        } else {
            piece(V(n - 1).x(), V(n - 1).y(), wx, wy, 0);
        }
        break;
    case 1:
        if (Closed) {
            piece(V(item - 1).x(), V(item - 1).y(), wx, wy, 0);
            piece(wx, wy, V(item).x(), V(item).y(), 0);
        } else {
            if (item >= 1 && item - 1 < n)
                piece(V(item - 1).x(), V(item - 1).y(), wx, wy, 0);
            if (item >= 0 && item < n)
                piece(V(item).x(), V(item).y(), wx, wy, 0);
        }
        break;
    case 2:
        if (Closed) {
            piece(V(item).x(), V(item).y(), wx, wy, 0);
            piece(wx, wy, V(item + 1).x(), V(item + 1).y(), 0);
        } else {
            if (item >= 0 && item < n)
                piece(V(item).x(), V(item).y(), wx, wy, 0);
            if (item + 1 >= 0 && item + 1 < n)
                piece(V(item + 1).x(), V(item + 1).y(), wx, wy, 0);
        }
        break;
    case 3:
        if (item >= 0 && item < n) {
            // Both neighbouring segments keep their bulges while the vertex moves: the incoming
            // one is held by the vertex before, the outgoing one by the vertex itself.
            if (Closed || item >= 1)
                piece(V(item - 1).x(), V(item - 1).y(), wx, wy, V(item - 1).bulge());
            if (Closed || item + 1 < cd.Count)
                if (Closed || item + 1 < n)
                    piece(wx, wy, V(item + 1).x(), V(item + 1).y(), V(item).bulge());
        }
        break;
    case 4:
    case 6: {
        // The rectangle is previewed as four edges between the first corner and the cursor, since
        // the line still holds a single vertex.
        const double x0 = V(0).x(), y0 = V(0).y();
        polyra::vcLine(x0, y0, wx, y0);
        polyra::vcLine(x0, y0, x0, wy);
        polyra::vcLine(wx, wy, wx, y0);
        polyra::vcLine(wx, wy, x0, wy);
        break;
    }
    case 5:
        if (item >= 0 && item < n && n >= 2) {
            const TDrawingVertexR& a = V(item);
            const TDrawingVertexR& b = V(item + 1);
            // Uses the same computation as PreInsert, so the arc shown is the one that the click
            // will store.
            piece(a.x(), a.y(), b.x(), b.y(), BulgeFromTangent(P(a), P(b), {wx, wy}));
        }
        break;
    default:
        break;
    }
    // The line patterns are restored before the cursor marker, which must not take them.
    RestorePatterns();
    if (cd.PrePhase >= 0) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(wx, wy, cd.PreSnap);
    }
}

// Ends the input and answers with a code that depends on the mode. A rectangle is completed here,
// and in mode 6 its extent is passed to the installed map image service.
int32_t TDrawingLine::PreDone()
{
    const int32_t r = TDrawingItem::PreDone();
    IDrawingView* view = View();
    if (!view)
        return r;
    const TDrawingCurrentData& cd = view->CurrentData();
    const int32_t mode = cd.PreMode;
    if (cd.PrePhase != 1)
        return mode == 0 || mode == 4 || mode == 6 ? -2 : -1;
    if (Count() < 2)
        return -2;
    switch (mode) {
    case 0:
        return -3;
    case 1:
    case 2:
    case 3:
        return -4;
    case 4:
    case 6: {
        // The corners are read before vertices are added, because the insertion at index 1 moves
        // the second corner. From (0,0) and (4,3) the line becomes (0,0), (4,0), (4,3), (0,3).
        const double ax = Items[0]->x(), ay = Items[0]->y(), bx = Items[1]->x(), by = Items[1]->y();
        AddPoint(1, bx, ay, 0, false);
        AddPoint(-1, ax, by, 0, false);
        SetClosed(true);
        if (mode == 4)
            return -3;
        // The service receives the corners as two x values, two y values in reverse order, and the
        // layer; with none installed the user sees an error message.
        if (MapImageService())
            MapImageService()(view, ax, bx, by, ay, Layer());
        else
            ShowMessageBox(TranslateText("Δεν μπόρεσε να γίνει σύνδεση στον WMS server."), TMsgKind::Error);
        return -2;
    }
    default:
        return r;
    }
}

std::string TDrawingLine::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Γραμμές σχεδίου") : TranslateText("Γραμμή σχεδίου");
}

// ---- stream ------------------------------------------------------------------------------

namespace {

// The vertex records of one polyline, kept from line to line (model objects
// live on the main thread).
std::vector<char>& VertexRecordBuffer(int32_t Vertices)
{
    // The buffer only grows and keeps bytes of earlier lines beyond the part in use, so callers
    // must go by their own count and not by its size.
    static std::vector<char> bytes;
    const size_t size = static_cast<size_t>(Vertices) * TDrawingVertexR::RecordBytes;
    if (bytes.size() < size)
        bytes.resize(size);
    return bytes;
}

}  // namespace

void TDrawingLine::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    TDrawingItem::SaveToStream(St);
    w.Int32(Count());
    w.Byte(0);
    w.Bool(ContourClipping);
    w.Bool(Closed);
    StreamEndRecord(St);
    StreamBeginMultiRecord(St);
    // All the vertex records in one call where the stream takes them so
    // (the same bytes), else one by one.
    const int32_t n = Count();
    std::vector<char>& bytes = VertexRecordBuffer(n);
    for (int32_t i = 0; i < n; ++i)
        Items[static_cast<size_t>(i)]->ToRecord(bytes.data() + ptrdiff_t(i) * TDrawingVertexR::RecordBytes);
    // If the stream did not take the block whole, each vertex writes itself, which gives the same
    // records in the same order.
    if (n == 0 || StreamWriteElements(St, bytes.data(), n, TDrawingVertexR::RecordBytes) != n)
        for (const auto& v : Items)
            v->SaveToStream(St);
    StreamEndMultiRecord(St);
}

void TDrawingLine::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    // Stays 0 when the header record is missing, so every vertex that follows is skipped and the
    // line ends up empty.
    int32_t count = 0;
    if (length >= 0) {
        TDrawingItem::LoadFromStream(St);
        TFieldReader r(St, -1);
        count = r.Int32();
        r.Byte();
        ContourClipping = r.Bool();
        Closed = r.Bool();
        StreamEndRecord(St);
    }
    Items.clear();
    const int32_t elements = StreamReadMultiRecord(St);
    // The multi-record's count is checked against its bytes; the stored
    // count never takes more elements than it holds.
    const int32_t wanted = std::max(0, std::min(count, elements));
    Items.reserve(static_cast<size_t>(wanted));
    // The records of the usual size in one call, the rest one by one.
    int32_t i = 0;
    if (wanted > 0) {
        std::vector<char>& bytes = VertexRecordBuffer(wanted);
        const int32_t got = StreamReadElements(St, bytes.data(), wanted, TDrawingVertexR::RecordBytes);
        // Continues with the same index in the loop below, which reads one by one whatever the
        // block call did not deliver.
        for (; i < got; ++i) {
            auto v = std::make_unique<TDrawingVertexR>(this);
            v->FromRecord(bytes.data() + ptrdiff_t(i) * TDrawingVertexR::RecordBytes, TDrawingVertexR::RecordBytes);
            Items.push_back(std::move(v));
        }
    }
    for (; i < elements; ++i) {
        if (i < count) {
            auto v = std::make_unique<TDrawingVertexR>(this);
            v->LoadFromStream(St);
            Items.push_back(std::move(v));
        } else {
            // Elements beyond the stored count are still opened and closed, so the stream stands
            // at the end of the multi-record when that is ended.
            StreamReadRecord(St);
            StreamEndRecord(St);
        }
    }
    StreamEndMultiRecord(St);
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingLine::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingLine>(Owner);
}

void TDrawingLine::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingLine*>(&clone);
    if (!c)
        return;
    c->Items.clear();
    for (const auto& v : Items) {
        // Each vertex copy is owned by the new line, so the two lines share no vertices and can be
        // edited apart.
        auto copy = std::make_unique<TDrawingVertexR>(c);
        copy->Assign(v->x(), v->y(), v->z(), v->PenUp());
        copy->AssignBulge(v->bulge());
        c->Items.push_back(std::move(copy));
    }
    c->ContourClipping = ContourClipping;
    c->Closed = Closed;
    c->SetLimitsInvalidated(true);
}

}  // namespace vialtro
