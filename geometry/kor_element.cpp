#include "geometry/kor_element.h"

#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

namespace vialtro {

namespace {

// The vertex a detached element sees.
class TDetachedVertex final : public TElementVertex {
public:
    TKorAngles StoredAngles() const override { return {}; }
    TRealPoint VertexPoint() const override { return {}; }
    int32_t VertexKorType() const override { return 0; }
    double NextVertexDelta() const override { return 0.0; }
    TKorAngles NextVertexAngles() const override { return {}; }
    double AxisAt(double, double& x, double& y) const override
    {
        x = y = 0.0;
        return Undefined;
    }
};

const TDetachedVertex DetachedVertex;

}  // namespace

double SignedDistToDirection(double x, double y, double a, double px, double py)
{
    const double r = DegToRad(a);
    return SignedDistToLineXY(x, y, x + std::cos(r), y + std::sin(r), px, py);
}

double RoundToDecimals(double v, int decs)
{
    const double f = std::pow(10.0, decs);
    return std::nearbyint(v * f) / f;
}

std::string FixedText(double v, int decimals)
{
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return {};
    return std::string(buffer, res.ptr);
}

const TElementVertex& TKorElement::Vertex() const { return Koryfi ? *Koryfi : DetachedVertex; }

bool TKorElement::LeftTurn() const
{
    const TKorAngles a = Vertex().StoredAngles();
    return AngleNearerToSum(a.Alpha, a.Delta, a.Beta);
}

void TKorElement::AssignTo(TCloneable& clone) const
{
    auto& c = static_cast<TKorElement&>(clone);
    c.Length = Length;
    c.Kilopos = Kilopos;
    c.X1 = X1;
    c.Y1 = Y1;
    c.X2 = X2;
    c.Y2 = Y2;
    c.XZ1 = XZ1;
    c.YZ1 = YZ1;
    c.XZ2 = XZ2;
    c.YZ2 = YZ2;
    c.XK = XK;
    c.YK = YK;
    c.f = f;
}

void TKorElement::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (double v : {Length, Kilopos, X1, Y1, X2, Y2, XZ1, YZ1, XZ2, YZ2, XK, YK, f})
        w.Double(v);
    StreamEndRecord(St);
    StreamBeginRecord(St);
    SaveOwnRecord(St);
    StreamEndRecord(St);
}

void TKorElement::LoadFromStream(TStream& St)
{
    int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    {
        TFieldReader r(St, length);
        // A shorter record leaves the values it lacks as they were.
        for (double* v : {&Length, &Kilopos, &X1, &Y1, &X2, &Y2, &XZ1, &YZ1, &XZ2, &YZ2, &XK, &YK, &f}) {
            const double d = r.Double();
            if (!r.Complete())
                break;
            *v = d;
        }
    }
    StreamEndRecord(St);
    length = StreamReadRecord(St);
    if (length < 0)
        return;
    LoadOwnRecord(St);
    StreamEndRecord(St);
}

void TKorElement::Translate(double XOff, double YOff, double)
{
    for (auto [x, y] : {std::pair{&X1, &Y1}, {&X2, &Y2}, {&XZ1, &YZ1}, {&XZ2, &YZ2}, {&XK, &YK}}) {
        *x += XOff;
        *y += YOff;
    }
}

double TKorElement::EvalAxis(bool roadAxis, double station, double& x, double& y) const
{
    return roadAxis ? Vertex().AxisAt(station, x, y) : AngleXYOfKiloPos(station, x, y);
}

bool TKorElement::TransitionStation(double XPoint, double YPoint, double d0, double d1, double hi, double base,
                                    bool roadAxis, int maxEvaluations, double& kmpos, double& dfromstreet) const
{
    if (d0 * d1 > 0)
        return false;
    const bool left = LeftTurn();
    double lo = 0.0;
    double wl = std::max(std::fabs(d0), 1e-4), wh = std::max(std::fabs(d1), 1e-4);
    double el = std::fabs(d0), eh = std::fabs(d1);
    const double sgn = d0 < 0 ? -1.0 : 1.0;
    int evaluations = 0;
    while (std::fabs(hi - lo) >= 1e-4) {
        if (++evaluations > maxEvaluations)
            return false;
        const double t = lo + (hi - lo) * wl / (wl + wh);
        double ax, ay;
        const double az = EvalAxis(roadAxis, base + t, ax, ay);
        const double b = SignedDistToDirection(ax, ay, left ? az - 90 : az + 90, XPoint, YPoint);
        if (!std::isfinite(b))
            return false;
        if (b * sgn > 0) {
            hi = t;
            eh = std::fabs(b);
            wh = std::max(eh, 1e-4);
        } else {
            lo = t;
            el = std::fabs(b);
            wl = std::max(el, 1e-4);
        }
    }
    const double sum = el + eh;
    const double s = base + lo + (sum > 0 ? (hi - lo) * el / sum : (hi - lo) / 2);
    // The offset is measured at the station answered.
    double ax, ay;
    const double az = EvalAxis(roadAxis, s, ax, ay);
    const double mag = Distance2D(XPoint, YPoint, ax, ay);
    const double r = DegToRad(az + 90);
    const double qx = ax + mag * std::cos(r), qy = ay + mag * std::sin(r);
    kmpos = s;
    dfromstreet = Distance2D(XPoint, YPoint, qx, qy) < mag / 2 ? -mag : mag;
    return true;
}

std::unique_ptr<TKorElement> CreateKorElement(int32_t code, TCloneable* aOwner)
{
    std::unique_ptr<TKorElement> e;
    switch (code) {
    case ElementArc:
        e = std::make_unique<TCycleElement>(aOwner);
        break;
    case ElementSideArcFirst:
    case ElementSideArcLast:
        e = std::make_unique<TCycleSideElement>(aOwner);
        break;
    case ElementKlothIn:
    case ElementKlothOut:
        e = std::make_unique<TKlothElement>(aOwner);
        break;
    case 30:
    case 31:
    case 32:
        e = std::make_unique<TEggElement>(aOwner);
        break;
    case ElementCubicIn:
    case ElementCubicOut:
        e = std::make_unique<TCubicElement>(aOwner);
        break;
    default:
        return nullptr;
    }
    e->ElementType = code;
    return e;
}

}  // namespace vialtro
