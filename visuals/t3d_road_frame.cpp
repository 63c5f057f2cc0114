/*
 * Derives the axes and points of the road surface from one station's angle, grade and crossfalls;
 * both methods blend the crossfalls over the same band from -1 to 1, one as angles and the other
 * as slopes.
 */
#include "visuals/t3d_road_frame.h"

#include "engine/matrices.h"
#include "engine/vectors.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

void TT3dRoadFrame::GetBasis(double Distance, vcTVector3& Lateral, vcTVector3& Up, vcTVector3& Forward) const
{
    const double side = Angle - std::numbers::pi / 2;
    Lateral = vcVector3(std::cos(side), 0, std::sin(side));
    const vcTMatrix3 grade = vcMatrix3AxisRotation(vcAxisAngle(Lateral, -std::atan(Slope)));
    Up = vcMatrix3Transform(grade, vcVector3(0, 1, 0));
    Forward = vcMatrix3Transform(grade, vcVector3(std::cos(Angle), 0, std::sin(Angle)));
    const double right = std::atan(SlopeR), left = std::atan(SlopeL);
    // The left angle changes sign because outward on the left is toward negative Distance.
    double crossfall;
    if (Distance >= 1)
        crossfall = right;
    else if (Distance <= -1)
        crossfall = -left;
    else
        crossfall = (Distance + 1) * 0.5 * (right + left) - left;
    const vcTMatrix3 tilt = vcMatrix3AxisRotation(vcAxisAngle(Forward, crossfall));
    Lateral = vcMatrix3Transform(tilt, Lateral);
    Up = vcMatrix3Transform(tilt, Up);
}

vcTVector3 TT3dRoadFrame::GetPointAtDistance(double Distance) const
{
    const double side = Angle - std::numbers::pi / 2;
    // With SlopeR -0.04, SlopeL -0.02 and Distance 0.5 the blend gives -0.035, so the point lies
    // 0.0175 below Position.
    double fall;
    if (Distance >= 1)
        fall = SlopeR;
    else if (Distance <= -1)
        fall = SlopeL;
    else
        fall = (Distance + 1) * 0.5 * (SlopeR - SlopeL) + SlopeL;
    return vcVector3(Position.X + std::cos(side) * Distance, Position.Y + fall * std::fabs(Distance),
                     Position.Z + std::sin(side) * Distance);
}

}  // namespace vialtro
