/*
 * Works out, from the tangents of the front and rear steering angles, how far behind the front
 * axle the effective wheelbase ends. EffectiveWheelbase serves a single unit,
 * TrailerSteerWheelbase a trailer behind its towing unit. Both take degrees and pass their
 * quotients through Ratio, which gives a fallback where a divisor vanishes, as in straight
 * driving.
 */
#include "analysis/swept/car_part_geometry.h"

#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

double T(double deg) { return std::tan(DegToRad(deg)); }
double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// a / b, or Fallback where b vanishes or the quotient is no number.
double Ratio(double a, double b, double Fallback)
{
    const double r = a / b;
    return std::isfinite(r) && b != 0 ? r : Fallback;
}

}  // namespace

double EffectiveWheelbase(const TPartFrame& Part, double a, double b, double c)
{
    const double wb = Part.WB;
    double r = 1;
    if (!Part.BackStAngleDiagram.empty() && Part.BackStAngleDiagram[0].xi != 0)
        r = Part.BackStAngleDiagram[0].yi / Part.BackStAngleDiagram[0].xi;
    const double cc = a + c;
    double e = wb;
    switch (Part.BackWheelTurn) {
    case 1: {
        const double g = std::min(Part.BackStAngle, a * r);
        e = Ratio(wb * T(cc), T(cc) + T(g), wb);
        break;
    }
    case 2: {
        const double rear = Ratio(T(a) * T(Part.StAngle * r), T(Part.StAngle), 0);
        // Equal front and rear angles halve the wheelbase: with wb = 6 and both tangents 0.364, e
        // = 6 * 0.364 / 0.728 = 3.
        e = Ratio(wb * T(cc), T(cc) + rear, wb);
        break;
    }
    default:
        e = std::fabs(a) > 0.01 ? Ratio(wb * T(cc), T(cc) + T(b), wb) : wb;
        if (Part.BackWheelTurn == 3)
            e = std::max(e, Ratio(wb * T(Part.StAngle), T(Part.StAngle) + T(Part.BackStAngle), wb));
        return e;
    }
    return std::clamp(e, 0.1 * wb, 1.5 * wb);
}

double TrailerSteerWheelbase(const TPartFrame& Tow, double a, double b, double c, double e, double& Radius,
                             double& Angle)
{
    const double c1 = -c * Sign(b);
    const double f = -e * Sign(b);
    const double h = std::atan(Ratio(-Tow.Car_S * std::fabs(T(b)), Tow.WB, 0)) * DegPerRad;
    Angle = c1 + f + h;
    if ((std::fabs(c1) > 0.001 || std::fabs(f) > 0.001) && std::fabs(Angle) > 0.001) {
        const double result = Ratio(a * T(c1 + h), T(c1 + h) + T(f), a);
        Radius = std::fabs(Ratio(result, T(c1 + h), 0));
        return result;
    }
    // With next to no articulation or rear steering, or angles that cancel out, the small-angle
    // radius serves: a = 8 and Angle = 2 give 8 / 0.0349 = 229.
    Radius = std::fabs(Angle) > 0.0001 ? a / std::fabs(DegToRad(Angle)) : 0;
    return a;
}

}  // namespace vialtro
