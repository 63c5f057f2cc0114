/*
 * Measures and extends corner outlines from whichever end meets the neighbour. JoinsAtStart makes
 * that choice for the point and length functions: 17 and 20 join at the start, and any other
 * number counts as joining at the end.
 */
#include "road/intersection_join_ends.h"

#include "geometry/plane_geometry.h"
#include "junctions/island.h"

#include <algorithm>

namespace vialtro::join_ends {

namespace {

// The point x beyond the point 0.001 from one end, continuing the outline's
// last 0.009 m there; the lengths of both points are given from that end.
TRealPoint Beyond(const TIsland& s, bool atStart, double x)
{
    // At the end of a 50 m outline the two points lie at 49.99 and 49.999, and x = 2 goes 2 m on
    // from the second along their direction.
    const double total = s.GetLength();
    const auto at = [&](double d) { return s.GetPointAtLength(atStart ? d : total - d); };
    const TRealPoint inner = at(0.01), outer = at(0.001);
    const double d = PointDistance(inner, outer);
    // Coinciding points give no direction; the negated test also catches a distance that is not a
    // number.
    if (!(d > 0))
        return outer;
    return {outer.xi + (outer.xi - inner.xi) * x / d, outer.yi + (outer.yi - inner.yi) * x / d};
}

}  // namespace

bool JoinsAtStart(int iType) { return iType == 17 || iType == 20; }

double JoinEndLength(const TIsland& s, double x) { return JoinsAtStart(s.iType) ? x : s.GetLength() - x; }

TRealPoint PointFromJoinEnd(const TIsland& s, double x)
{
    if (JoinsAtStart(s.iType))
        return s.GetPointAtLength(x);
    return s.GetPointAtLength(s.GetLength() - std::max(x, 0.001));
}

TRealPoint FarEndPoint(const TIsland& s)
{
    return s.GetPointAtLength(JoinsAtStart(s.iType) ? s.GetLength() - 0.001 : 0.001);
}

TRealPoint BeyondFarEnd(const TIsland& s, double x) { return Beyond(s, !JoinsAtStart(s.iType), x); }

TRealPoint BeyondJoinEnd(const TIsland& s, double x) { return Beyond(s, JoinsAtStart(s.iType), x); }

double LengthBeyondJoinEnd(const TIsland& s, TRealPoint P)
{
    if (JoinsAtStart(s.iType))
        return -PointDistance(P, s.GetPointAtLength(0.001));
    // For a 50 m outline and P 2 m from the point near its end this gives 52; with a join at the
    // start it would be -2.
    const double total = s.GetLength();
    return total + PointDistance(P, s.GetPointAtLength(total - 0.001));
}

double MoveIntoOutline(int iType, double length, double d) { return JoinsAtStart(iType) ? length + d : length - d; }

void StartRecords(int ParId, TRealPointArray& Kappa, TRealPointArray& Delta, TRealPointArray& Center)
{
    if (FollowsSlopeStart(ParId))
        return;
    Kappa.clear();
    Delta.clear();
    Center.clear();
}

}  // namespace vialtro::join_ends
