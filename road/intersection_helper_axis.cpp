// TIntersection: the geometric placement of the helper axis of an access
// quarter: the middle of the secondary road's carriageway and the radius of
// a basket curve at the connection.
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

double Round2(double v) { return std::round(v * 100) / 100; }

// The offset of a line at a station, 0 without the line.
double Offset(const TRoad& road, int id, double xth)
{
    const TParLine* l = road.ParLineByID(id);
    return l ? l->ExtGetWidthAtXtH(xth) : 0;
}

// The edge line of a side: the hard-shoulder line, else the pavement edge.
int EdgeId(const TRoad& road, int side) { return road.ParLineByID(245 * side) ? 245 * side : 51 * side; }

}  // namespace

TRealPoint TIntersection::LaneMiddlePoint(double Xth, TRealPoint P) const
{
    const TRoad* sec = SecRoad();
    if (!sec)
        return {Undefined, Undefined};
    double middle = 0;
    if (sec->Options.UniDirectional) {
        middle = (Offset(*sec, EdgeId(*sec, -1), Xth) + Offset(*sec, EdgeId(*sec, 1), Xth)) / 2;
    } else {
        double d = 0;
        sec->KmPosOfPoint(P, d);
        const int side = d < 0 ? -1 : 1;
        middle = (Offset(*sec, 240 * side, Xth) + Offset(*sec, EdgeId(*sec, side), Xth)) / 2;
    }
    TRealPoint M{Undefined, Undefined};
    int koryfi = -1, element = -1;
    sec->PointPerpToAxis(Xth, middle, M.xi, M.yi, koryfi, element, 0);
    if (koryfi < 0)
        return {Undefined, Undefined};
    return M;
}

double TIntersection::BasketRadius(double a, double b, double c, double e, double& p, double& q)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(e)) {
        p = 0;
        return 0;
    }
    const double rad = std::numbers::pi / 180;
    const double half = a / 2 * rad;
    p = 0;
    double Rt = std::min(c, e) / std::tan(half);
    double g = 0;
    double R = 0;
    int rounds = 0;
    if (!(a < 1e-5)) {
        double h = b;
        double previous = 0;
        for (rounds = 1; rounds <= 10; ++rounds) {
            R = h / (1 / std::cos(half) - 1);
            q = 2 * R / 3;
            const double m = R * std::tan(half) - c + g / std::tan(a * rad);
            if (m < 0.001) {
                p = q = 0;
                return Round2(Rt);
            }
            // A side arc that cannot take the whole rest turns by at most
            // half the deflection.
            p = std::min(std::asin(std::clamp(m / (R - q), -1.0, 1.0)), half);
            g = (R - q) * (1 - std::cos(p));
            if (rounds > 1 && std::abs(R - previous) < 0.05)
                break;
            previous = R;
            h = b + 0.5 * g / std::cos(half);
        }
    }
    if (rounds < 10) {
        const double s = std::sin(a * rad);
        const double e2 = (e + (s != 0 ? g / s : 0)) / std::tan(half);
        if (e2 < 2 * Rt && std::abs(g) < 10)
            Rt = e2;
    }
    p /= rad;
    if (R < 1.1 * Rt) {
        q = Round2(q);
        return Round2(R);
    }
    p = q = 0;
    return Round2(Rt);
}

}  // namespace vialtro
