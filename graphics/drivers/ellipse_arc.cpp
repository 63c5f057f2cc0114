#include "graphics/drivers/ellipse_arc.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

constexpr double TwoPi = 2 * M_PI;

// |a − 2π·trunc(a / 2π)|.
double AbsRem(double a) { return std::fabs(std::fmod(a, TwoPi)); }

}  // namespace

double PolarToEllipseParameter(double Ratio, double Angle)
{
    if (!std::isfinite(Angle))
        return Angle;
    if (Angle > TwoPi)
        Angle -= TwoPi * std::floor((Angle - TwoPi) / TwoPi + 1);
    while (Angle > TwoPi)
        Angle -= TwoPi;
    if (std::fabs(Angle - M_PI / 2) < 1e-9 || std::fabs(Angle - TwoPi) < 1e-9)
        return Angle;
    double t = std::atan(Ratio * std::tan(Angle));
    if (Angle > 3 * M_PI / 2)
        t += TwoPi;
    else if (Angle > M_PI / 2)
        t += M_PI;
    return t;
}

double DriverArcAngleStep(double Radius, double Start, double End)
{
    double step = End - Start;
    const double smallest = (End - Start) / MaxArcPoints;
    while (step > smallest && Radius - Radius * std::cos(step / 2) > ArcChordTolerance)
        step /= 2;
    return step;
}

void EllipseArcPoints(double X, double Y, double RX, double RY, double Rotation, double A1, double A2,
                      std::vector<polyra::vcTVector2>& Points)
{
    Points.clear();
    for (double v : {X, Y, RX, RY, Rotation, A1, A2})
        if (!std::isfinite(v))
            return;
    double h = AbsRem(A1), l = AbsRem(A2);
    const bool whole = std::fabs(h - l) < 1e-9;
    if (whole)
        l += TwoPi;
    if (RY != 0) {
        const double m = std::fabs(RX / RY);
        h = PolarToEllipseParameter(m, h);
        // A whole turn stays one: the parameter of h + 2π is h's.
        l = whole ? h + TwoPi : PolarToEllipseParameter(m, l);
    }
    while (l < h)
        l += TwoPi;
    const double r = std::max(std::fabs(RX), std::fabs(RY));
    const double step = DriverArcAngleStep(r, h, l);
    const double cr = std::cos(Rotation), sr = std::sin(Rotation);
    auto point = [&](double t) {
        const double ct = std::cos(t), st = std::sin(t);
        return polyra::vcTVector2{{{X + RX * ct * cr - RY * st * sr, Y + RX * ct * sr + RY * st * cr}}};
    };
    if (step > 0) {
        const int64_t n = static_cast<int64_t>(std::ceil((l - h) / step));
        Points.reserve(static_cast<size_t>(std::min<int64_t>(n, MaxArcPoints) + 2));
        for (int64_t i = 0; i <= MaxArcPoints; ++i) {
            const double t = h + step * static_cast<double>(i);
            if (!(t < l))
                break;
            Points.push_back(point(t));
        }
    }
    Points.push_back(point(l));
}

}  // namespace vialtro
