// THoriz: the end vertices of ramps on the edge lines of the roads they
// join, the main road's curve at a ramp end, and the widths of lines before
// a junction widened them.
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

namespace {

// The point at the station on a ramp's end line: the line's own point, or
// the point at the fixed offset from the axis; false when there is none.
bool EndLinePoint(const TRoad& road, int id, double inWidth, double s, double& x, double& y)
{
    if (inWidth != Undefined) {
        int koryfi = 0, element = 0;
        road.PointPerpToAxis(s, inWidth, x, y, koryfi, element, 0);
        return true;
    }
    const TParLine* line = road.ParLineByID(id);
    double w = 0;
    return line && line->GetWidthXYAtXth(s, w, x, y);
}

double Direction(double x1, double y1, double x2, double y2) { return AngleOfVector(x2 - x1, y2 - y1); }

}  // namespace

bool THoriz::InitEndofRamp(const TRoad& aRoad, bool firstSide, int aID, int sgnFwd, const TRampOptions& options,
                           double K2X, double K2Y, double K3X, double K3Y, double& endX, double& endY, double inWidth,
                           bool symmetric, bool single) const
{
    const double s = aRoad.KmPosOfPoint(TRealPoint{K2X, K2Y});
    bool ok = EndLinePoint(aRoad, aID, inWidth, s + sgnFwd * 10, endX, endY);
    auto delta = [&] {
        return AngleDifference(Direction(K2X, K2Y, endX, endY), Direction(K2X, K2Y, K3X, K3Y));
    };
    double D = delta();
    for (int pass = 0; pass < 5 && ok; ++pass) {
        const double T = options.TangentLength(180 - D, firstSide, symmetric, single) - options[11];
        ok = EndLinePoint(aRoad, aID, inWidth, s + sgnFwd * T, endX, endY);
        D = delta();
    }
    return ok;
}

bool THoriz::FinalEndofRamp(const TRoad& aRoad, bool myDiverge, bool outer, int plID, int sgnFwd,
                            const TRampOptions& options, double& K1X, double& K1Y, double& K2X, double& K2Y,
                            double& K3X, double& K3Y, double inWidth, bool symmetric, bool single) const
{
    const double CL = options[11];
    auto delta = [&] {
        return AngleDifference(Direction(K2X, K2Y, K1X, K1Y), Direction(K2X, K2Y, K3X, K3Y));
    };
    double D = delta();
    for (int pass = 0; pass < 32; ++pass) {
        const double T = options.TangentLength(180 - D, myDiverge, symmetric, single);
        const double T0 = T - CL;
        PointOnLineAtDistXY(1, T, K2X, K2Y, K1X, K1Y, K1X, K1Y);
        const double s = aRoad.KmPosOfPoint(TRealPoint{K1X, K1Y});
        double qx = 0, qy = 0;
        EndLinePoint(aRoad, plID, inWidth, s, K1X, K1Y);
        if (!outer) {
            TRealPoint axis;
            double a = aRoad.ItemsofAxis(s, axis);
            if (sgnFwd > 0)
                a = NormalizeAngle360(a + 180);
            qx = K1X + 2 * T0 * std::cos(DegToRad(a));
            qy = K1Y + 2 * T0 * std::sin(DegToRad(a));
        } else {
            double q0x = K1X, q0y = K1Y;
            EndLinePoint(aRoad, plID, inWidth, s - sgnFwd * CL, q0x, q0y);
            PointOnLineAtDistXY(1, 2 * T0, K1X, K1Y, q0x, q0y, qx, qy);
        }
        double px = 0, py = 0;
        PointOnLineAtDistXY(1, 2 * T, K3X, K3Y, K2X, K2Y, px, py);
        double cx = K2X, cy = K2Y;
        SegmentsCrossPointXY(K1X, K1Y, qx, qy, K3X, K3Y, px, py, 1e-6, cx, cy);
        if (cx != Undefined && cy != Undefined) {
            K2X = cx;
            K2Y = cy;
        }
        D = delta();
        if (std::fabs(Distance2D(K1X, K1Y, K2X, K2Y) - T) < 1e-6)
            return true;
    }
    return false;
}

void THoriz::CurveEvaluation(const TRoad& mainRoad, int sign, double endX, double endY, bool& outer, bool& useEgg,
                             double& eggR) const
{
    eggR = 0;
    outer = useEgg = false;
    const double s = mainRoad.KmPosOfPoint(TRealPoint{endX, endY});
    double x = 0, y = 0;
    int k = -1, j = -1;
    mainRoad.ItemsofAxis(s, x, y, k, j, 0);
    TRoadPI* pi = k >= 0 && j >= 0 ? mainRoad.iPI(k) : nullptr;
    if (!pi)
        return;
    const bool left = pi->LeftTurnKor();
    outer = (sign == 1 && left) || (sign == -1 && !left);
    if ((sign == -1 && left) || (sign == 1 && !left)) {
        if (const TKorElement* e = pi->Element(j))
            eggR = e->RadiusAtKiloPos(s);
        useEgg = eggR < 5000;
    }
}

double THoriz::FindWidthBeforeInterchange(const TParLine& myParLine, double myXth) const
{
    const TRoad* road = myParLine.Road();
    if (!road)
        return Undefined;
    int prev = -1, at = -1, code = 2;
    const double w = road->DiaplatBefore(myXth, myParLine.ID, prev, at, code);
    if (prev < 0)
        return w;
    const auto* inter = dynamic_cast<const TInterchange*>(road->DiaplatList[static_cast<size_t>(prev)]->CreatedBy);
    if (inter && (inter->IsInvolvedAsFirst() || myXth < inter->EndXth()))
        return road->DiaplatBefore(inter->StartXth(), myParLine.ID, prev, at, code);
    return w;
}

double THoriz::FindWidthBeforeIntersection(const TParLine& myParLine, double myXth) const
{
    const TRoad* road = myParLine.Road();
    if (!road)
        return Undefined;
    int prev = -1, at = -1, code = 2;
    const double w = road->DiaplatBefore(myXth, myParLine.ID, prev, at, code);
    if (prev < 0)
        return w;
    const auto* crossing =
        dynamic_cast<const TIntersection*>(road->DiaplatList[static_cast<size_t>(prev)]->CreatedBy);
    if (crossing && myXth < crossing->EndXth(road))
        return road->DiaplatBefore(crossing->StartXth(road), myParLine.ID, prev, at, code);
    return w;
}

}  // namespace vialtro
