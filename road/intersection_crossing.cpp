// TIntersection: the crossing of the two axes and the widths between the
// lines at the corners.
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>
#include <vector>

namespace vialtro {

namespace {

// The azimuth of the axis (prolonged) at a station, and its point.
double AxisAzimuth(const TRoad& road, double xth, TRealPoint& P)
{
    int koryfi = 0, element = -1;
    // P starts as Undefined, so a lookup that writes no point cannot leave the caller's former
    // point in place.
    P = {Undefined, Undefined};
    return road.ExtItemsofAxis(xth, P.xi, P.yi, koryfi, element, 0);
}

// A missing line counts as width 0, so callers can subtract widths without testing for null.
double LineWidth(const TRoad& road, int id, double xth)
{
    const TParLine* line = road.ParLineByID(id);
    return line ? line->ExtGetWidthAtXtH(xth) : 0;
}

}  // namespace

// Moves the stored crossing to the candidate nearest its former position, then derives the angle
// and the quarters from it. The false returns come before the first member is written, so a
// failure leaves the old crossing whole.
bool TIntersection::FindCrossing()
{
    THoriz* plan = Plan();
    const TRoad* main = MainRoad();
    const TRoad* sec = SecRoad();
    if (!plan || !main || !sec)
        return false;
    std::vector<TRealPoint> points;
    if (plan->FindRoadCross(main->ParLineByID(0), sec->ParLineByID(0), points, 3.0) == 0 || points.empty())
        return false;
    const TRealPoint* best = &points.front();
    double bestDist = std::hypot(best->xi - InterX, best->yi - InterY);
    for (const TRealPoint& p : points) {
        const double d = std::hypot(p.xi - InterX, p.yi - InterY);
        if (d < bestDist) {
            best = &p;
            bestDist = d;
        }
    }
    const TRealPoint P = *best;
    const double mainXth = main->KmPosOfPoint(P);
    const double secXth = sec->KmPosOfPoint(P);
    if (mainXth == Undefined || secXth == Undefined)
        return false;
    InterX = P.xi;
    InterY = P.yi;
    MainXth = mainXth;
    SecXth = secXth;
    TRealPoint at;
    const double mainAz = AxisAzimuth(*main, MainXth, at);
    const double secAz = AxisAzimuth(*sec, SecXth, at);
    bool onStart = false;
    const bool half = HalfSecond(onStart);
    // Which side of the main road the secondary road's lower stations lie
    // on, read 10 m from the crossing.
    const bool fromAfter = SecXth - 10 < 0;
    // Near the start of the road the probe goes ahead instead of back: at station 4 it is read at
    // 14, at 25 it is read at 15. The sign test on dist is reversed to match.
    TRealPoint probe;
    AxisAzimuth(*sec, fromAfter ? SecXth + 10 : SecXth - 10, probe);
    double dist = 0;
    main->KmPosOfPoint(probe, dist);
    FlippedRoad2 = fromAfter ? dist >= 0 : dist < 0;
    if (half) {
        const bool h = FlippedRoad2 ? onStart : !onStart;
        if (h)
            Options[1].Active = Options[3].Active = false;
        else
            Options[2].Active = Options[4].Active = false;
    }
    const double diff = DirectionDifference(mainAz, secAz);
    // With diff at 70 this gives 70 when flipped and 110 when not.
    InterAngle = FlippedRoad2 ? diff : 180 - diff;
    MedianClip = TMedianClip();
    return true;
}

void TIntersection::CalcQuarterWidths()
{
    const TRoad* main = MainRoad();
    const TRoad* sec = SecRoad();
    if (!main || !sec)
        return;
    // k mirrors both the line IDs and the sign: on side -1, widths of -5.5 and -4 give (-5.5 + 4)
    // * -1 = 1.5. When p has no station, both outputs keep their former values.
    const auto widths = [](const TRoad& road, TRealPoint p, int k, double& shoulder, double& lea) {
        const double x = road.KmPosOfPoint(p);
        if (x == Undefined)
            return;
        const double w51 = LineWidth(road, 51 * k, x);
        shoulder = (LineWidth(road, 101 * k, x) - w51) * k;
        lea = road.ParLineByID(245 * k) ? -(LineWidth(road, 245 * k, x) - w51) * k : 0;
    };
    for (int q = 1; q <= 4; ++q) {
        TIntersectionOptions& o = Options[q];
        if (!o.Active)
            continue;
        widths(*main, ROdo.Main[q], QuarterSign(q), o.DeckWidthMain, o.ShoulderWidthMain);
        widths(*sec, ROdo.Sec[q], SecRoadSign(q), o.DeckWidthSec, o.ShoulderWidthSec);
    }
}

}  // namespace vialtro
