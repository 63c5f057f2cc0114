// The affine maps of the DXF reader and the drawing items they make.
#include "terrain/dxf_in/dxf_in_map.h"

#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drivers/ellipse_arc.h"
#include "terrain/dxf_in/dxf_in.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

std::array<double, 9> TPlaneMap::Axes(double Nx, double Ny, double Nz)
{
    double len = std::sqrt(Nx * Nx + Ny * Ny + Nz * Nz);
    if (!(len > 0) || !std::isfinite(len)) {
        Nx = 0;
        Ny = 0;
        Nz = 1;
        len = 1;
    }
    Nx /= len;
    Ny /= len;
    Nz /= len;
    double ax, ay, az;
    if (std::fabs(Nx) < 1.0 / 64 && std::fabs(Ny) < 1.0 / 64) {
        // (0, 1, 0) x N
        ax = Nz;
        ay = 0;
        az = -Nx;
    } else {
        // (0, 0, 1) x N
        ax = -Ny;
        ay = Nx;
        az = 0;
    }
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al;
    ay /= al;
    az /= al;
    // Ay = N x Ax
    const double bx = Ny * az - Nz * ay, by = Nz * ax - Nx * az, bz = Nx * ay - Ny * ax;
    return {ax, bx, Nx, ay, by, Ny, az, bz, Nz};
}

TPlaneMap TPlaneMap::Ocs(double Nx, double Ny, double Nz, double Elevation)
{
    const std::array<double, 9> a = Axes(Nx, Ny, Nz);
    TPlaneMap m;
    for (size_t r = 0; r < 3; ++r) {
        for (size_t c = 0; c < 3; ++c)
            m.M[r][c] = a[r * 3 + c];
        m.M[r][3] = a[r * 3 + 2] * Elevation;
    }
    return m;
}

bool TPlaneMap::Similar() const
{
    const double xx = A() * A() + D() * D(), yy = B() * B() + E() * E(), xy = A() * B() + D() * E();
    const double size = std::max(xx, yy);
    return size > 0 && std::fabs(xx - yy) <= 1e-12 * size && std::fabs(xy) <= 1e-12 * size;
}

void TPlaneMap::Then(const TPlaneMap& Next)
{
    TPlaneMap out;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 4; ++c) {
            double v = c == 3 ? Next.M[r][3] : 0;
            for (size_t k = 0; k < 3; ++k)
                v += Next.M[r][k] * M[k][c];
            out.M[r][c] = v;
        }
    *this = out;
}

void TPlaneMap::Then(const TInsert& In)
{
    TPlaneMap base;
    base.M[0][3] = -In.BaseX;
    base.M[1][3] = -In.BaseY;
    base.M[2][3] = -In.BaseZ;
    Then(base);
    const double co = std::cos(DegToRad(In.Angle)), si = std::sin(DegToRad(In.Angle));
    TPlaneMap place;
    place.M = {{{co * In.ScaleX, -si * In.ScaleY, 0, In.X}, {si * In.ScaleX, co * In.ScaleY, 0, In.Y}, {0, 0, 1, In.Z}}};
    Then(place);
    TPlaneMap plane;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c)
            plane.M[r][c] = In.Axes[r * 3 + c];
    Then(plane);
}

namespace {

// An ellipse (a circle when RX = RY): centre, semi-axes, the first axis's
// direction and, unless whole, the arc counter-clockwise between two polar
// angles of its own frame (degrees).
struct TEllipseShape {
    double CX = 0, CY = 0, RX = 0, RY = 0, Rotation = 0, Start = 0, End = 360;
    bool Whole = true;
};

// The image of an ellipse under the map: the semi-axes of the mapped
// conjugate radii, and the arc between the mapped ends (their order turned
// when the map mirrors).
TEllipseShape MapEllipse(const TPlaneMap& M, const TEllipseShape& S)
{
    const double co = std::cos(DegToRad(S.Rotation)), si = std::sin(DegToRad(S.Rotation));
    // The images of the two semi-axis vectors.
    const double ux = M.A() * S.RX * co + M.B() * S.RX * si, uy = M.D() * S.RX * co + M.E() * S.RX * si;
    const double vx = -M.A() * S.RY * si + M.B() * S.RY * co, vy = -M.D() * S.RY * si + M.E() * S.RY * co;
    // The axes are the eigenvectors of [u v][u v]^T.
    const double sxx = ux * ux + vx * vx, syy = uy * uy + vy * vy, sxy = ux * uy + vx * vy;
    const double half = (sxx + syy) / 2, root = std::hypot((sxx - syy) / 2, sxy);
    TEllipseShape out;
    const TRealPoint c = M(S.CX, S.CY);
    out.CX = c.xi;
    out.CY = c.yi;
    out.Rotation = NormalizeAngle360(0.5 * std::atan2(2 * sxy, sxx - syy) * DegPerRad);
    out.RX = std::sqrt(half + root);
    out.RY = std::sqrt(std::max(0.0, half - root));
    out.Whole = S.Whole;
    if (S.Whole)
        return out;
    const auto polar = [&](double a) {
        double x = 0, y = 0;
        EllipsePointXY(S.Rotation, S.RX, S.RY, S.CX, S.CY, a, x, y);
        const TRealPoint p = M(x, y);
        return NormalizeAngle360(AngleOfVector(p.xi - out.CX, p.yi - out.CY) - out.Rotation);
    };
    double from = polar(S.Start), to = polar(S.End);
    if (M.Det() < 0)
        std::swap(from, to);
    if (to <= from)
        to += 360;
    out.Start = from;
    out.End = to;
    return out;
}

// A block's circle or ellipse as an ellipse item of the layer, under a map
// that does not keep circles round.
std::unique_ptr<TDrawingItem> MappedEllipse(const TPlaneMap& M, const TDrawingItem& Source, TDrawingLayer* Layer)
{
    TEllipseShape shape;
    bool chord = false;
    if (const auto* c = dynamic_cast<const TDrawingCircle*>(&Source)) {
        const TRealPoint centre = c->GetPoint(0);
        shape = {centre.xi, centre.yi, c->Rad, c->Rad, 0, c->StartAngle, c->EndAngle, c->Closed};
        chord = c->DrawChord;
    } else if (const auto* e = dynamic_cast<const TDrawingEllipse*>(&Source)) {
        const TRealPoint centre = e->GetPoint(0);
        shape = {centre.xi, centre.yi, e->RX, e->RY, e->Angle, e->StartAngle, e->EndAngle, e->Closed};
        chord = e->DrawChord;
    } else {
        return nullptr;
    }
    const TEllipseShape s = MapEllipse(M, shape);
    if (!(s.RX > 0) || !(s.RY > 0) || !std::isfinite(s.RX) || !std::isfinite(s.CX) || !std::isfinite(s.CY))
        return nullptr;
    auto e = std::make_unique<TDrawingEllipse>(Layer);
    e->AssignAttributes(Source);
    e->Closed = s.Whole;
    e->DrawChord = chord;
    e->Angle = s.Rotation;
    e->RX = s.RX;
    e->RY = s.RY;
    e->StartAngle = s.Whole ? 0 : s.Start;
    e->EndAngle = s.Whole ? 360 : s.End;
    e->SetPoint(0, {s.CX, s.CY});
    e->UpdateDefiningPoints();
    return e;
}

// The largest gap between a mapped bulged segment and its chords, metres.
constexpr double MappedArcTolerance = 0.0002;
// No bulged segment gets more chords than this.
constexpr int64_t MaxMappedArcChords = 1 << 16;

// A polyline under a map that does not keep circles round: its vertices
// mapped, each bulged segment the images of chords of its arc, fine enough
// that they keep within the tolerance of the mapped (elliptic) arc.
void MapLine(const TPlaneMap& M, TDrawingLine& Line)
{
    std::vector<std::unique_ptr<TDrawingVertexR>> items;
    items.reserve(Line.Items.size());
    const auto add = [&](TRealPoint p, double z, bool penUp) {
        auto v = std::make_unique<TDrawingVertexR>(&Line);
        v->Assign(p.xi, p.yi, z, penUp);
        items.push_back(std::move(v));
    };
    const size_t n = Line.Items.size();
    // The most the map stretches a length of the plane.
    const double xx = M.A() * M.A() + M.D() * M.D(), yy = M.B() * M.B() + M.E() * M.E();
    const double xy = M.A() * M.B() + M.D() * M.E();
    const double stretch = std::sqrt((xx + yy) / 2 + std::hypot((xx - yy) / 2, xy));
    for (size_t i = 0; i < n; ++i) {
        const TDrawingVertexR& a = *Line.Items[i];
        add(M(a.x(), a.y(), a.z()), M.Z(a.x(), a.y(), a.z()), a.PenUp());
        const double bulge = a.bulge();
        if (bulge == 0 || !std::isfinite(bulge) || (i + 1 == n && !Line.Closed))
            continue;
        const TDrawingVertexR& b = *Line.Items[(i + 1) % n];
        TRealPoint c;
        double start = 0, end = 0, r = 0;
        BulgeArc({a.x(), a.y()}, {b.x(), b.y()}, bulge, c, start, end, r);
        const double reach = r * stretch;
        if (!(r > 0) || !std::isfinite(reach))
            continue;
        // The arc runs counter-clockwise from start to end (through 0 when
        // the end is the smaller): from b to a for a negative bulge.
        const double span = DegToRad(end > start ? end - start : end - start + 360);
        const double from = DegToRad(bulge < 0 ? end : start);
        const double turn = bulge < 0 ? -span : span;
        const double step = reach > MappedArcTolerance ? 2 * std::acos(1 - MappedArcTolerance / reach) : span;
        const int64_t m = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(span / step)), 1, MaxMappedArcChords);
        for (int64_t k = 1; k < m; ++k) {
            const double f = static_cast<double>(k) / static_cast<double>(m), t = from + turn * f;
            const double x = c.xi + r * std::cos(t), y = c.yi + r * std::sin(t), z = a.z() + (b.z() - a.z()) * f;
            add(M(x, y, z), M.Z(x, y, z), false);
        }
    }
    Line.Items = std::move(items);
    Line.SetLimitsInvalidated(true);
    Line.InvalidatePatternCache();
}

}  // namespace

std::unique_ptr<TDrawingItem> MappedItem(const TPlaneMap& M, const TDrawingItem& Source, TDrawingLayer* Layer)
{
    const bool similar = M.Similar(), mirror = M.Det() < 0;
    const double scale = std::sqrt(std::fabs(M.Det()));
    // The direction a direction of the plane (degrees) takes.
    const auto turned = [&](double a) {
        const double co = std::cos(DegToRad(a)), si = std::sin(DegToRad(a));
        return AngleOfVector(M.A() * co + M.B() * si, M.D() * co + M.E() * si);
    };
    if (dynamic_cast<const TDrawingEllipse*>(&Source) || (!similar && dynamic_cast<const TDrawingCircle*>(&Source)))
        return MappedEllipse(M, Source, Layer);
    if (const auto* c = dynamic_cast<const TDrawingCircle*>(&Source)) {
        const TRealPoint centre = c->GetPoint(0), q = M(centre.xi, centre.yi);
        const double r = c->Rad * scale;
        if (!(r > 0) || !std::isfinite(r) || !std::isfinite(q.xi) || !std::isfinite(q.yi))
            return nullptr;
        auto out = std::make_unique<TDrawingCircle>(Layer);
        out->AssignAttributes(Source);
        out->DrawChord = c->DrawChord;
        out->SetClosed(c->Closed);
        out->SetPoint(0, q);
        out->SetRad(r);
        if (c->Closed) {
            out->SetPoint(1, {q.xi + r, q.yi});
            out->SetStartAngle(0);
            out->SetEndAngle(360);
        } else {
            // Mirrored, the arc runs the other way round: from its end's image.
            double from = turned(mirror ? c->EndAngle : c->StartAngle);
            double to = turned(mirror ? c->StartAngle : c->EndAngle);
            from = NormalizeAngle360(from);
            to = NormalizeAngle360(to);
            if (to <= from)
                to += 360;
            out->SetStartAngle(from);
            out->SetEndAngle(to);
        }
        return out;
    }
    std::unique_ptr<TCloneable> clone = Source.CloneObject(Layer);
    auto* copy = dynamic_cast<TDrawingItem*>(clone.get());
    if (!copy)
        return nullptr;
    clone.release();
    std::unique_ptr<TDrawingItem> out(copy);
    out->Owner = Layer;
    if (auto* line = dynamic_cast<TDrawingLine*>(out.get())) {
        if (!similar) {
            MapLine(M, *line);
            return out;
        }
        for (auto& v : line->Items) {
            const double x = v->x(), y = v->y(), z = v->z();
            const TRealPoint q = M(x, y, z);
            v->SetX(q.xi);
            v->SetY(q.yi);
            v->SetZ(M.Z(x, y, z));
            if (mirror)
                v->SetBulge(-v->bulge());
        }
        line->SetLimitsInvalidated(true);
        line->InvalidatePatternCache();
    } else if (auto* s = dynamic_cast<TDrawingString*>(out.get())) {
        const TRealPoint q = M(s->X, s->Y, s->Z);
        s->SetZ(M.Z(s->X, s->Y, s->Z));
        s->SetX(q.xi);
        s->SetY(q.yi);
        s->SetAngle(NormalizeAngle360(turned(s->Angle)));
        s->SetSize(s->Size * scale);
    } else if (auto* p = dynamic_cast<TDrawingPoint*>(out.get())) {
        const TRealPoint q = M(p->X, p->Y, p->Z);
        p->SetZ(M.Z(p->X, p->Y, p->Z));
        p->SetX(q.xi);
        p->SetY(q.yi);
    }
    return out;
}

}  // namespace vialtro
