/*
 * Places a piece of clothoid between two arcs and answers azimuth, point, radius and station for
 * it. The clothoid is measured from its own origin, on the side of the larger radius, so the
 * methods split on R1 > R2: either the station runs away from the origin or back towards it.
 * AxisKlothAngle turns a station into an arc length for CalcKlothAngle, and AngleXYOfKiloPos takes
 * its azimuth from there.
 */
#include "geometry/egg_element.h"

#include "geometry/clothoid.h"
#include "geometry/element_fields.h"
#include "geometry/plane_geometry.h"

#include <cmath>

namespace vialtro {

using namespace element_fields;

double TEggElement::CalcKlothAngle(double s) const
{
    const TKorAngles a = Vertex().StoredAngles();
    const bool left = LeftTurn();
    double base, sign;
    if (R1 > R2) {
        base = NormalizeAngle360(a.Delta);
        sign = left ? 1.0 : -1.0;
    } else {
        base = NormalizeAngle360(a.Delta + 180);
        sign = left ? -1.0 : 1.0;
    }
    double x1, y1, x2, y2;
    // The tangent is approximated by the chord over the next 0.01 of arc length. When R2 is the
    // greater, the extra 180 turns it back into the direction of travel.
    KlothXY(s, A, x1, y1);
    KlothXY(s + 0.01, A, x2, y2);
    const double chord = AngleOfVector(x2 - x1, y2 - y1);
    return NormalizeAngle360(base + sign * chord + (R2 > R1 ? 180 : 0));
}

double TEggElement::AxisKlothAngle(double CurKilo) const
{
    if (CurKilo < Kilopos || CurKilo > Kilopos + Length)
        return 0;
    // With Kilopos = 100 and L1 = 20, station 110 lies at arc length 30 if R1 is the greater.
    return CalcKlothAngle(R1 > R2 ? CurKilo - Kilopos + L1 : Kilopos + Length - CurKilo + L2);
}

double TEggElement::AngleXYOfKiloPos(double KPos, double& x, double& y) const
{
    const TKorAngles an = Vertex().StoredAngles();
    double u, v, a;
    if (R1 > R2) {
        KlothXY(KPos - Kilopos + L1, A, u, v);
        a = DegToRad(an.Delta);
    } else {
        KlothXY(Length + Kilopos - KPos + L2, A, u, v);
        a = DegToRad(an.Delta) + M_PI;
    }
    // The v axis stands square to Delta on the side of the turn and, unlike the u axis, does not
    // flip with the radii.
    const double b = DegToRad(an.Delta) - TurnDirection(an.Delta, an.Lamda) * M_PI / 2;
    x = XZ1 + u * std::cos(a) + v * std::cos(b);
    y = YZ1 + u * std::sin(a) + v * std::sin(b);
    return AxisKlothAngle(KPos);
}

double TEggElement::RadiusAtKiloPos(double KPos) const
{
    return R1 > R2 ? A * A / (KPos - Kilopos + L1) : A * A / (EndKiloPos() + L2 - KPos);
}

double TEggElement::GetLengthAtDist(double d) const
{
    const double rm = (R1 + R2) / 2;
    // The length scales with the mean radius: radii 100 and 300, d = 10 and an arc length
    // difference of 60 give 210 / 200 * 60 = 63.
    return (rm + d) / rm * std::fabs(L2 - L1);
}

bool TEggElement::KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const
{
    if (!(Length > 0))
        return false;
    const bool left = LeftTurn();
    double d0, d1;
    if (R1 > R2) {
        d0 = SignedDistToDirection(X1, Y1, AxisKlothAngle(Kilopos) + (left ? 90 : -90), XPoint, YPoint);
        d1 = SignedDistToLineXY(X2, Y2, XO2, YO2, XPoint, YPoint);
        return TransitionStation(XPoint, YPoint, d0, d1, Length, Kilopos, false, 1000, kmpos, dfromstreet);
    }
    d0 = SignedDistToLineXY(X2, Y2, XO2, YO2, XPoint, YPoint);
    d1 = SignedDistToLineXY(X1, Y1, XO1, YO1, XPoint, YPoint);
    // Here the element is measured from its end, hence the swapped end lines, the negative length
    // and the far station.
    return TransitionStation(XPoint, YPoint, d0, d1, -Length, Kilopos + Length, false, 1000, kmpos, dfromstreet);
}

void TEggElement::Translate(double XOff, double YOff, double ZOff)
{
    TKorElement::Translate(XOff, YOff, ZOff);
    // Only coordinates move; radii and lengths stay. A new coordinate field has to join this list.
    for (auto [x, y] : {std::pair{&XO1, &YO1}, {&XO2, &YO2}, {&XE0, &YE0}, {&XE, &YE}}) {
        *x += XOff;
        *y += YOff;
    }
}

std::unique_ptr<TCloneable> TEggElement::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TEggElement>(aOwner);
}

void TEggElement::AssignTo(TCloneable& clone) const
{
    TKorElement::AssignTo(clone);
    auto& c = static_cast<TEggElement&>(clone);
    c.R1 = R1;
    c.R2 = R2;
    c.L1 = L1;
    c.L2 = L2;
    c.e = e;
    c.A = A;
    c.XO1 = XO1;
    c.YO1 = YO1;
    c.XO2 = XO2;
    c.YO2 = YO2;
    c.XE0 = XE0;
    c.YE0 = YE0;
    c.XE = XE;
    c.YE = YE;
    c.M = M;
    c.MT = MT;
}

void TEggElement::SaveOwnRecord(TStream& St) const
{
    Write(St, {R1, R2, L1, L2, e, A, XO1, YO1, XO2, YO2, XE0, YE0, XE, YE, M, MT});
}

void TEggElement::LoadOwnRecord(TStream& St)
{
    // The order must match SaveOwnRecord, as the values carry no names. A short record leaves the
    // remaining fields unchanged.
    Read(St, {&R1, &R2, &L1, &L2, &e, &A, &XO1, &YO1, &XO2, &YO2, &XE0, &YE0, &XE, &YE, &M, &MT});
}

}  // namespace vialtro
