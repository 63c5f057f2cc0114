// TIntersection: the widths of the sections that lie in the stretch of a
// corner, measured along each section's own (possibly skewed) section line
// out to the corner curve, for the width diagrams and the oblique widths of
// the cross sections.
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/intersection_island_tools.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>
#include <cstdlib>

namespace vialtro {

using island_tools::Finite;

namespace {

// The corner record and width-diagram code of an edge line id (+-51
// pavement, +-101 deck); false for any other id.
bool EdgeLineCode(int ParId, int& Code)
{
    const int a = std::abs(ParId);
    if (a != 51 && a != 101)
        return false;
    Code = (a == 51 ? 2 : 3) * (ParId < 0 ? -1 : 1);
    return true;
}

bool Defined(double x) { return x != Undefined && std::isfinite(x); }

}  // namespace

bool TIntersection::CornerWidthAlong(TRealPoint P, TRealPoint Q, int Code, int Quarter, double& W) const
{
    W = -1;
    if (!Finite(P) || !Finite(Q) || PointDistance(P, Q) < 1e-9)
        return false;
    TRealPoint hit;
    double d = -1;
    if (!CalcCornerMarkPoint(P, Q, Code, Quarter, d, hit))
        return false;
    W = d;
    return true;
}

bool TIntersection::CornerWidthOnSection(const TDiaPlace& Station, int Code, int Quarter, double& W) const
{
    W = -1;
    const double az = Station.Azimuth(0, 0);
    if (!Defined(az))
        return false;
    // The section line's direction towards its left end; the right end lies
    // the other way.
    const TRealPoint P{Station.X, Station.Y};
    const TRealPoint Q = PolarPoint(P, 10, Code < 0 ? az : az + 180);
    return CornerWidthAlong(P, Q, Code, Quarter, W);
}

bool TIntersection::FixObliqueWidthMain(const TDiaPlace& myDiaplace, int ParId, double& OWidth) const
{
    int code = 0;
    if (!EdgeLineCode(ParId, code) || !MainRoad())
        return false;
    const int s = ParId < 0 ? -1 : 1;
    const int q1 = s < 0 ? 1 : 2, q2 = s < 0 ? 3 : 4;
    if (!QuarterActive(q1) || !QuarterActive(q2))
        return false;
    const TQuarterRec& R = std::abs(code) == 2 ? ROdo : RKat;
    const double X1 = MainXthOfCorner(R, s, -1), X2 = MainXthOfCorner(R, s, +1);
    const double M1 = Finite(Options[q1].MarkPoint) ? MainRoad()->KmPosOfPoint(Options[q1].MarkPoint) : Undefined;
    const double M2 = Finite(Options[q2].MarkPoint) ? MainRoad()->KmPosOfPoint(Options[q2].MarkPoint) : Undefined;
    if (!Defined(X1) || !Defined(X2) || !Defined(M1) || !Defined(M2))
        return false;
    const double K = myDiaplace.KiloPos;
    if (!(X1 < K && K < X2 && (K < M1 || K > M2)))
        return false;
    double W = 0;
    if (CornerWidthOnSection(myDiaplace, code, K < M1 ? q1 : q2, W))
        OWidth = std::fabs(W);
    return true;
}

bool TIntersection::FixObliqueWidthSec(const TDiaPlace& myDiaplace, int ParId, double& OWidth) const
{
    int code = 0;
    const auto& stretches = IntersectionSteps().SecCornerXths;
    if (!EdgeLineCode(ParId, code) || !stretches || !SecRoad())
        return false;
    const TQuarterRec& R = std::abs(code) == 2 ? ROdo : RKat;
    double X1L = -1, X2L = -1, X1R = -1, X2R = -1;
    stretches(*this, R, X1L, X2L, X1R, X2R);
    const double X1 = ParId < 0 ? X1L : X1R, X2 = ParId < 0 ? X2L : X2R;
    if (ParId == -51 ? (X1 < 0 || X2 <= 0) : (X1 < 0 && X2 <= 0))
        return false;
    const double K = myDiaplace.KiloPos;
    if (!(X1 < K && K < X2))
        return false;
    const int q = QuarterFromSecSideSign(ParId < 0 ? -1 : 1, K < SecXth ? -1 : 1);
    double W = 0;
    // A quarter without a corner has nothing to meet: the width stays.
    if (QuarterActive(q) && CornerWidthOnSection(myDiaplace, code, q, W))
        OWidth = std::fabs(W);
    return true;
}

}  // namespace vialtro
