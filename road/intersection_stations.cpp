// TIntersection: the stations where the corners of the quarters begin and
// end on both roads, and the removal of the speed-change lanes at the
// crossing.
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/intersection_side_slopes.h"
#include "road/intersection_station_memo.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>

namespace vialtro {

namespace {

// The points and arcs that stand for a quarter's corner, by corner type.
struct TCornerStations {
    // SecFirst and SecSecond, like their two centres, differ only for type 6; the other types fill
    // both with the same values.
    TRealPoint MainFirst, MainCentre, SecFirst, SecSecond, SecCentre1, SecCentre2;
    double MainRadius = 0;
};

TCornerStations CornerStations(int type, const TQuarterRec& R, int q)
{
    TCornerStations c;
    // Each braced list follows the order of the struct's members, with the main-road radius last.
    // Swapping two points in the struct would still compile and would silently exchange them here.
    switch (type) {
        case 3: case 4:
            c = {R.Main2[q], R.Center[q], R.Sec2[q], R.Sec2[q], R.Center[q], R.Center[q], R.R[q]};
            break;
        case 5:
            c = {R.Main2[q], R.Center1[q], R.Sec2[q], R.Sec2[q], R.Center2[q], R.Center2[q], R.R1[q]};
            break;
        case 6:
            c = {R.Main2[q], R.Center2[q], R.Sec2[q], R.Sec3[q], R.Center2[q], R.Center3[q], R.R2[q]};
            break;
        case 1: case 2: case 7:
            c = {R.Main2[q], R.Center2[q], R.Sec2[q], R.Sec2[q], R.Center2[q], R.Center2[q], R.R2[q]};
            break;
        default:
            c = {R.Main[q], R.Center[q], R.Sec[q], R.Sec[q], R.Center[q], R.Center[q], R.R[q]};
            break;
    }
    return c;
}

// A missing road gives Undefined, while the callers answer -1 for an inactive quarter, so the two
// cases can be told apart.
double StationOn(const TRoad* road, TRealPoint P) { return road ? MemoStation(*road, P) : Undefined; }

}  // namespace

// Takes the record's plain Main point whatever the corner type. For types 1 to 7 the station can
// therefore differ from that of MainXthOfQuarterCornerAt with Dist 0, which starts from Main2.
double TIntersection::MainXthOfCorner(const TQuarterRec& R, int Side, int XthSign) const
{
    const int q = QuarterFromSigns(Side, XthSign);
    if (!QuarterActive(q))
        return -1;
    return StationOn(MainRoad(), R.Main[q]);
}

double TIntersection::MainXthOfCornerAt(const TQuarterRec& R, int Side, int XthSign, double Dist,
                                        TRealPoint& P) const
{
    return MainXthOfQuarterCornerAt(R, QuarterFromSigns(Side, XthSign), Dist, P);
}

// P is written only for an active quarter; on -1 it keeps the caller's value.
double TIntersection::MainXthOfQuarterCornerAt(const TQuarterRec& R, int q, double Dist, TRealPoint& P) const
{
    if (!MainPointOfQuarterCornerAt(*this, R, q, Dist, P))
        return -1;
    return StationOn(MainRoad(), P);
}

bool MainPointOfQuarterCornerAt(const TIntersection& x, const TQuarterRec& R, int q, double Dist, TRealPoint& P)
{
    if (!x.QuarterActive(q))
        return false;
    const TCornerStations c = CornerStations(x.Options[q].QuarterType, R, q);
    // Dist is capped at 0.1 below the radius, so the point is not pushed as far as the centre:
    // with radius 12, a Dist of 15 becomes 11.9. A Dist of 0 takes the corner point as it is.
    P = Dist == 0 ? c.MainFirst : PointOnLineAtDist(1, std::min(Dist, c.MainRadius - 0.1), c.MainFirst, c.MainCentre);
    return true;
}

double TIntersection::MainRoadEndXth(int Side, int XthSign) const
{
    const int q = QuarterFromSigns(Side, XthSign);
    if (!QuarterActive(q))
        return -1;
    const double x = StationOn(MainRoad(), ROdo.Main[q]);
    if (XthSign <= 0)
        return x - 2;
    // The end lies 2 beyond the corner, seen from the crossing: a corner at 100 gives 98 before it
    // and 102 after it. After the crossing, a corner at or before station 0 gives 1.0.
    return x > 0 ? x + 2 : 1.0;
}

double TIntersection::SecXthOfCorner(const TQuarterRec& R, int Side, int XthSign) const
{
    // Side and sign are relative to the secondary road here, so the quarter comes from a different
    // mapping than for the main road.
    return SecXthOfQuarterCorner(QuarterFromSecSideSign(Side, XthSign), R);
}

double TIntersection::SecXthOfQuarterCorner(int q, const TQuarterRec& R) const
{
    if (!QuarterActive(q))
        return -1;
    return StationOn(SecRoad(), R.Sec[q]);
}

double TIntersection::SecCornerXth1(const TQuarterRec& R, int Side, int XthSign, double Dist, TRealPoint& P) const
{
    const int q = QuarterFromSecSideSign(Side, XthSign);
    if (!QuarterActive(q))
        return -1;
    const TCornerStations c = CornerStations(Options[q].QuarterType, R, q);
    P = Dist == 0 ? c.SecFirst : PointOnLineAtDist(1, Dist, c.SecFirst, c.SecCentre1);
    return StationOn(SecRoad(), P);
}

// Differs from SecCornerXth1 only for type 6, where it starts from Sec3 and Center3 instead of
// Sec2 and Center2.
double TIntersection::SecCornerXth2(const TQuarterRec& R, int Side, int XthSign, double Dist, TRealPoint& P) const
{
    const int q = QuarterFromSecSideSign(Side, XthSign);
    if (!QuarterActive(q))
        return -1;
    const TCornerStations c = CornerStations(Options[q].QuarterType, R, q);
    P = Dist == 0 ? c.SecSecond : PointOnLineAtDist(1, Dist, c.SecSecond, c.SecCentre2);
    return StationOn(SecRoad(), P);
}

int TIntersection::DeleteAccelLanes()
{
    TRoad* main = MainRoad();
    if (!main)
        return 0;
    int deleted = 0;
    // Runs backwards so that a deletion does not shift the lines still to be visited; testing
    // before the decrement ends the unsigned index at 0 without wrapping.
    for (size_t i = main->ParLinesList.size(); i-- > 0;) {
        // Removing one line leaves the next lower index valid; this test covers a deletion that
        // shrinks the list by more than one.
        if (i >= main->ParLinesList.size())
            continue;
        const TParLine* line = main->ParLinesList[i].get();
        // The empty-line test must come before the end points are read below.
        if ((line->ID != 42 && line->ID != -42) || line->Count() == 0)
            continue;
        // A line counts as crossing when its stretch reaches within 1 of MainXth. With MainXth
        // 500, a line from 420 to 499.5 is deleted and one starting at 501.5 stays. The raw
        // pointer must not be used after DelParLine.
        if (line->iPoint(0)->_Xth < MainXth + 1 && line->iPoint(line->Count() - 1)->_Xth > MainXth - 1) {
            main->DelParLine(line);
            ++deleted;
        }
    }
    return deleted;
}

}  // namespace vialtro
