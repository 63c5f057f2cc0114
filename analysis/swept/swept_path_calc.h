#pragma once
// The swept-path calculator of a road: drives the current design vehicle
// along the path of either side of the road. The path of a side is the
// road's parallel line 260 (right) or -260 (left), which follows the road's
// widenings. Side signs S are +1 right and -1 left; a line id is the given
// id times S.
#include "core/real_point.h"
#include "road/road_services.h"

namespace vialtro {

class TRoad;

class TSweptPathCalc : public TRoadSweptPath {
public:
    explicit TSweptPathCalc(TRoad& Road) : Road(Road) {}

    // The offset of the path from the axis (positive on either side): the
    // right one for SideSign > 0, else the left one.
    double PathDist(double SideSign) const;
    double PathDistLeft() const;
    double PathDistRight() const;
    // From the path to the pavement edge of the side.
    double PathOdostromaDist(double SideSign) const;
    // The start station of the front axle of the first unit of the current
    // vehicle: the whole vehicle stands before the road start, or after its
    // end when it travels against the stationing (SideSign * Direction < 0).
    // Xth is not used.
    double GetFirstCurveXth(double Xth, double SideSign, double Direction) const;
    // The direction (degrees) of the line parID * S (the path for -1) at
    // aKmPos, towards increasing stations; the axis azimuth without the
    // line or below station 0.001.
    double GetPathAngle(double SideSign, double aKmPos, int parID) const;
    // The point of line parID * S (the path for -1) at aKmPos; another line
    // is left Offset towards the axis. Without the line, or where it has no
    // width, the point at S * Offset from the axis.
    TRealPoint GetPathXY(double SideSign, double aKmPos, double Offset, int parID) const;
    // The point rearOffset beyond the path (away from the axis) at aKmPos;
    // before the road start on the path itself. Without the path, or where
    // it has no width, at S * (Offset + rearOffset) from the axis.
    TRealPoint GetPathXYCorridor(double SideSign, double aKmPos, double Offset, double rearOffset) const;

    TRoad& Road;

private:
    TRealPoint AxisPoint(double aKmPos, double Dist) const;
};

// Makes every new road own a swept-path calculator.
void RegisterSweptPathCalc();

}  // namespace vialtro
