/*
 * Answers station queries on circular arcs from the centre, the radius and the element's end
 * points, and copies, moves and stores the arc fields. Angles to points are measured at the
 * centre, counter-clockwise from the x axis, and LeftTurn decides whether they grow or shrink
 * along the element. The shared base does the geometry, while each concrete arc copies and saves
 * the base's fields together with its own.
 */
#include "geometry/cycle_element.h"

#include "geometry/element_fields.h"
#include "geometry/plane_geometry.h"

#include <cmath>

namespace vialtro {

using namespace element_fields;

bool TGeneralCycleElement::SnapOnFeature(double& myX, double& myY, double xi, double yi,
                                         double MouseSnapNearX) const
{
    if (Distance2D(xi, yi, XO, YO) < MouseSnapNearX) {
        myX = XO;
        myY = YO;
        return true;
    }
    return false;
}

std::string TGeneralCycleElement::GetString() const { return "R = " + FixedText(R, 3); }

double TGeneralCycleElement::StartTheta() const { return DegToRad(AngleOfVector(X1 - XO, Y1 - YO)); }

void TGeneralCycleElement::PointFromTheta(double t0, bool left, double KPos, double& x, double& y) const
{
    // The swept angle is arc length over radius, so 50 m on R = 100 is 0.5 rad, added on a left
    // turn and subtracted on a right one. A zero radius yields the centre instead of dividing by
    // zero. Stations outside the element are not clamped but continue round the circle.
    const double phi = R == 0 ? 0.0 : (KPos - Kilopos) / R;
    const double t = left ? t0 + phi : t0 - phi;
    x = XO + R * std::cos(t);
    y = YO + R * std::sin(t);
}

double TGeneralCycleElement::AngleXYOfKiloPos(double KPos, double& x, double& y) const
{
    const bool left = LeftTurn();
    PointFromTheta(StartTheta(), left, KPos, x, y);
    // Both vectors point to the left of travel, towards the centre on a left turn and away from it
    // on a right one, so subtracting 90 gives the heading.
    return left ? AngleOfVector(XO - x, YO - y) - 90 : AngleOfVector(x - XO, y - YO) - 90;
}

bool TGeneralCycleElement::KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const
{
    const bool left = LeftTurn();
    const double ts = AngleOfVector(X1 - XO, Y1 - YO);
    const double te = AngleOfVector(X2 - XO, Y2 - YO);
    const double tp = AngleOfVector(XPoint - XO, YPoint - YO);
    // A point on an end radius gets the exact end station, without rounding from the
    // angle-to-length conversion below.
    if (std::fabs(tp - ts) < 1e-9) {
        kmpos = Kilopos;
    } else if (std::fabs(tp - te) < 1e-9) {
        kmpos = Kilopos + Length;
    } else {
        const bool inside = left ? TurnDirection(tp, ts) > 0 && TurnDirection(tp, te) < 0
                                 : TurnDirection(tp, te) > 0 && TurnDirection(tp, ts) < 0;
        // The tolerance admits points that rounding puts just outside the sector.
        const bool nearRadius = AngleDifference(tp, ts) < 1e-6 || AngleDifference(tp, te) < 1e-6;
        if (!inside && !nearRadius)
            return false;
        kmpos = Kilopos + AngleDifference(ts, tp) * M_PI * R / 180;
        // A station past the end is refused and kmpos reset to 0; the earlier refusal leaves kmpos
        // as it was. Neither writes dfromstreet.
        if (kmpos > Kilopos + Length + 1e-6) {
            kmpos = 0;
            return false;
        }
    }
    const double dist = Distance2D(XPoint, YPoint, XO, YO);
    // The offset is positive to the right of travel. With R = 100 and a point 103 from the centre,
    // it is +3 on a left turn and -3 on a right one.
    dfromstreet = left ? dist - R : R - dist;
    return true;
}

void TGeneralCycleElement::Translate(double XOff, double YOff, double ZOff)
{
    TKorElement::Translate(XOff, YOff, ZOff);
    // The centre has to move with the end points, because the start angle is derived from X1 - XO
    // and Y1 - YO.
    XO += XOff;
    YO += YOff;
    XE0 += XOff;
    YE0 += YOff;
}

// ---- TCycleElement ----

double TCycleElement::GetLengthAtDist(double d) const { return f * M_PI / 180 * (R + d); }

void TCycleElement::Translate(double XOff, double YOff, double ZOff)
{
    TGeneralCycleElement::Translate(XOff, YOff, ZOff);
    XE0T += XOff;
    YE0T += YOff;
}

std::unique_ptr<TCloneable> TCycleElement::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TCycleElement>(aOwner);
}

void TCycleElement::AssignTo(TCloneable& clone) const
{
    TGeneralCycleElement::AssignTo(clone);
    auto& c = static_cast<TCycleElement&>(clone);
    // The base class has no AssignTo of its own, so a field added there must be copied here and in
    // TCycleSideElement.
    c.R = R;
    c.e1 = e1;
    c.e2 = e2;
    c.XO = XO;
    c.YO = YO;
    c.XE0 = XE0;
    c.YE0 = YE0;
    c.XE0T = XE0T;
    c.YE0T = YE0T;
}

// The order of this list is the record layout, and LoadOwnRecord must name the same fields in the
// same order.
void TCycleElement::SaveOwnRecord(TStream& St) const { Write(St, {R, e1, e2, XO, YO, XE0, YE0, XE0T, YE0T}); }

void TCycleElement::LoadOwnRecord(TStream& St) { Read(St, {&R, &e1, &e2, &XO, &YO, &XE0, &YE0, &XE0T, &YE0T}); }

// ---- TCycleSideElement ----

double TCycleSideElement::GetLengthAtDist(double d) const { return f * M_PI / 180 * (R + d); }

std::unique_ptr<TCloneable> TCycleSideElement::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TCycleSideElement>(aOwner);
}

void TCycleSideElement::AssignTo(TCloneable& clone) const
{
    TGeneralCycleElement::AssignTo(clone);
    auto& c = static_cast<TCycleSideElement&>(clone);
    c.R = R;
    c.e = e;
    c.KA = KA;
    c.XO = XO;
    c.YO = YO;
    c.XE0 = XE0;
    c.YE0 = YE0;
}

void TCycleSideElement::SaveOwnRecord(TStream& St) const { Write(St, {R, e, XO, YO, XE0, YE0, KA}); }

void TCycleSideElement::LoadOwnRecord(TStream& St) { Read(St, {&R, &e, &XO, &YO, &XE0, &YE0, &KA}); }

}  // namespace vialtro
