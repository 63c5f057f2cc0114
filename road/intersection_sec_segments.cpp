// The secondary road's outer lines around an intersection: on each side the
// stretch inside the intersection is interrupted, and each quarter there
// gets a segment that bends with the corner over the road's stations (the
// access segments follow the helper road instead).
#include "core/log.h"
#include "junctions/island.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_outline_pieces.h"
#include "road/intersection_side_slopes.h"
#include "road/intersection_station_memo.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vialtro {

// Gives for each side the stretch the intersection takes up on the secondary road. Two active
// quarters bound it from corner to corner; with one active it runs on to the road's start (0) or
// end. A side with no active quarter keeps -1 and -1, which CalcSecParLineSegment skips.
void SecCornerXths(const TIntersection& x, const TQuarterRec& R, double& X1L, double& X2L, double& X1R, double& X2R)
{
    const TRoad* sec = x.SecRoad();
    const double end = sec ? sec->EndXth() : 0;
    for (int s : {-1, 1}) {
        const int qb = x.QuarterFromSecSideSign(s, -1), qa = x.QuarterFromSecSideSign(s, +1);
        double X1 = -1, X2 = -1;
        if (x.QuarterActive(qb) && x.QuarterActive(qa)) {
            X1 = x.SecXthOfCorner(R, s, -1);
            X2 = x.SecXthOfCorner(R, s, +1);
        } else if (x.QuarterActive(qa)) {
            X1 = 0;
            X2 = x.SecXthOfCorner(R, s, +1);
        } else if (x.QuarterActive(qb)) {
            X1 = x.SecXthOfCorner(R, s, -1);
            X2 = end;
        }
        (s < 0 ? X1L : X1R) = X1;
        (s < 0 ? X2L : X2R) = X2;
    }
}

namespace {

// The quarter an access uses on a side of the secondary road and whether
// it lies after the crossing (the road begins at the main road); 0 when
// neither quarter of the side is active.
int AccessQuarterOfSide(const TIntersection& x, int s, bool& after)
{
    const int qb = x.QuarterFromSecSideSign(s, -1), qa = x.QuarterFromSecSideSign(s, +1);
    // If both quarters are active the first one tried wins: the quarter after the crossing, or the
    // one before it on a flipped road.
    const int first = x.FlippedRoad2 ? qb : qa, second = x.FlippedRoad2 ? qa : qb;
    for (int q : {first, second})
        if (x.QuarterActive(q)) {
            after = q == qa;
            return q;
        }
    return 0;
}

}  // namespace

// An access uses one quarter per side, so the stretch runs from that corner to an end of the road:
// 0 to the corner when the quarter lies after the crossing, else the corner to EndXth.
void SecCornerXthsConnected(const TIntersection& x, const TQuarterRec& R, double& X1L, double& X2L, double& X1R,
                            double& X2R)
{
    const TRoad* sec = x.SecRoad();
    const double end = sec ? sec->EndXth() : 0;
    for (int s : {-1, 1}) {
        double X1 = -1, X2 = -1;
        bool after = false;
        if (const int q = AccessQuarterOfSide(x, s, after)) {
            X1 = after ? 0 : x.SecXthOfQuarterCorner(q, R);
            X2 = after ? x.SecXthOfQuarterCorner(q, R) : end;
        }
        (s < 0 ? X1L : X1R) = X1;
        (s < 0 ? X2L : X2R) = X2;
    }
}

namespace {

// Pointers into one side's fields of a TSecCornerPoints, B before the crossing and A after it;
// they are valid only while that struct lives.
struct TSideFields {
    double *XB, *XA;
    TRealPoint *PB, *PA, *MB, *MA;
};

TSideFields Fields(TSecCornerPoints& C, int s)
{
    if (s < 0)
        return {&C.XthLB, &C.XthLA, &C.PLB, &C.PLA, &C.PMainLB, &C.PMainLA};
    return {&C.XthRB, &C.XthRA, &C.PRB, &C.PRA, &C.PMainRB, &C.PMainRA};
}

// The second corner point of the four-radius corner: the right side with
// only quarter 4 active on a road that is not flipped.
bool FourRadiusSide(const TIntersection& x, int s)
{
    return !x.FlippedRoad2 && s > 0 && x.QuarterActive(4) && !x.QuarterActive(x.QuarterFromSecSideSign(s, +1)) &&
           x.Options[4].QuarterType == 6;
}

}  // namespace

// Fills the corner chainages and points of both sides. An inactive quarter beside an active one
// gets the open end of the stretch, 0 or X2, and its point stays untouched; a side without active
// quarters leaves its fields in C as they were.
void SecCornerPoints(const TIntersection& x, const TQuarterRec& R, double X2L, double X2R, double WB, double WA,
                     TSecCornerPoints& C)
{
    for (int s : {-1, 1}) {
        const int qb = x.QuarterFromSecSideSign(s, -1), qa = x.QuarterFromSecSideSign(s, +1);
        const TSideFields f = Fields(C, s);
        const bool b = x.QuarterActive(qb), a = x.QuarterActive(qa);
        if (b)
            *f.XB = x.SecCornerXth1(R, s, -1, WB, *f.PB);
        else if (a)
            *f.XB = 0;
        if (a)
            *f.XA = x.SecCornerXth1(R, s, +1, WA, *f.PA);
        else if (b)
            *f.XA = s < 0 ? X2L : X2R;
        if (FourRadiusSide(x, s))
            x.SecCornerXth2(R, +1, -1, WB, C.PMainRB);
    }
}

void SecCornerPointsConnected(const TIntersection& x, const TQuarterRec& R, double X2L, double X2R, double WB,
                              double WA, TSecCornerPoints& C)
{
    for (int s : {-1, 1}) {
        bool after = false;
        const int q = AccessQuarterOfSide(x, s, after);
        if (!q)
            continue;
        const TSideFields f = Fields(C, s);
        if (after) {
            *f.XB = 0;
            *f.XA = x.SecCornerXth1(R, s, +1, WA, *f.PA);
        } else {
            *f.XB = x.SecCornerXth1(R, s, -1, WB, *f.PB);
            *f.XA = s < 0 ? X2L : X2R;
        }
        // The four-radius corner puts its second point into PMainRB, the field the other branch
        // would fill for this quarter.
        if (!after && FourRadiusSide(x, s))
            x.SecCornerXth2(R, +1, -1, WB, C.PMainRB);
        else
            MainPointOfQuarterCornerAt(x, R, q, after ? WA : WB, after ? *f.MA : *f.MB);
    }
}

// Interrupts the line on both sides of the secondary road, then builds the segments that replace
// it there. ParId comes without a sign, as the side's sign is multiplied in below. On an access,
// RoadSetId -1 interrupts the line but builds no segment.
void CalcSecParLineSegment(TIntersection& x, int ParId, int32_t RoadSetId)
{
    TRoad* sec = x.SecRoad();
    const TRoad* main = x.MainRoad();
    if (!sec || !main)
        return;
    const TQuarterRec& R = CornerRecOfLine(x, ParId);
    const int aID = ParId == 52 ? 51 : ParId;
    const bool access = x.ConnectedRoad;
    const bool full = main->Options.FullHelpPrani && access;
    bool OnStart = false;
    MemoHalfSecond(x, OnStart);
    double X1L = -1, X2L = -1, X1R = -1, X2R = -1;
    if (access)
        SecCornerXthsConnected(x, R, X1L, X2L, X1R, X2R);
    else
        SecCornerXths(x, R, X1L, X2L, X1R, X2R);
    const TRoad* H = RoadSetId != -1 && x.Plan() ? x.Plan()->RoadByRoadSetID(RoadSetId) : nullptr;
    const bool uni = sec->Options.UniDirectional;
    for (int s : {-1, 1}) {
        const double X1 = s < 0 ? X1L : X1R, X2 = s < 0 ? X2L : X2R;
        const int L = s * ParId, Lw = s * aID;
        TParLine* line = sec->ParLineByID(L);
        // The negated comparisons also skip a chainage that is not a number, along with the -1 of
        // a side without corners.
        if (!(X1 >= 0) || !(X2 > 0) || !line || !sec->ParLineByID(Lw))
            continue;
        double wA = LineWidthOrZero(*sec, Lw, X1), wB = LineWidthOrZero(*sec, Lw, X2);
        double A = X1, B = X2, pA = wA, pB = wB;
        bool serves = false;
        if (H) {
            // At the road's start the in-road serves the left side and the out-road the right; at
            // its end they change places.
            const int32_t own = OnStart ? (s < 0 ? x.InRoadId : x.OutRoadId) : (s < 0 ? x.OutRoadId : x.InRoadId);
            serves = uni || own == RoadSetId;
        }
        // The gap now reaches to the helper road's first or last PI, projected on the secondary
        // road, and the width is read again at that chainage.
        if (full && H && serves && H->PICount() > 0) {
            if (!OnStart) {
                const TRoadPI* pi = H->iPI(0);
                A = MemoStation(*sec, TRealPoint{pi->X, pi->Y});
                pA = LineWidthOrZero(*sec, Lw, A);
            } else {
                const TRoadPI* pi = H->iPI(H->PICount() - 1);
                B = MemoStation(*sec, TRealPoint{pi->X, pi->Y});
                pB = LineWidthOrZero(*sec, Lw, B);
            }
        }
        const double oldA = wA, oldB = wB;
        if (!access) {
            wA = FixWidthFromDiaplaces(x, *sec, X1, -1, wA, L);
            wB = FixWidthFromDiaplaces(x, *sec, X2, +1, wB, L);
        } else if (ParId == 52) {
            // On an access the station-based width is taken only if it differs by more than 0.5:
            // against 3.00 from the line, 3.40 is ignored and 3.60 is used.
            const double fA = FixWidthFromDiaplaces(x, *sec, X1, -1, wA, L);
            const double fB = FixWidthFromDiaplaces(x, *sec, X2, +1, wB, L);
            if (std::abs(fA - wA) > 0.5)
                wA = fA;
            if (std::abs(fB - wB) > 0.5)
                wB = fB;
        }
        if (ParId == 52) {
            const std::string head = x.Name + (s < 0 ? " -" : " ") + std::to_string(ParId) + " ";
            if (std::abs(wA - oldA) > 0.01)
                LogRealPair(head + FixedTwo(X1) + " w1 w1b", wA, oldA);
            if (std::abs(wB - oldB) > 0.01)
                LogRealPair(head + FixedTwo(X2) + " w2 w2b", wB, oldB);
        }
        double WB = 0, WA = 0;
        if (ParId == 102) {
            WB = s < 0 ? -wA : wA;
            WA = s < 0 ? -wB : wB;
        } else if (ParId != 52) {
            WB = std::abs(wA);
            WA = std::abs(wB);
        }
        TSecCornerPoints C;
        if (access)
            SecCornerPointsConnected(x, R, X2L, X2R, WB, WA, C);
        else
            SecCornerPoints(x, R, X2L, X2R, WB, WA, C);
        if (full)
            line->PenUpSegmentSpecial(A, B, false, pA, pB);
        else
            line->PenUpSegmentSpecial(X1, X2, access && (ParId == 102 || ParId == 111 || ParId == 121), wA, wB);
        const TSideFields f = Fields(C, s);
        if (!access) {
            SecParlineInQuarter(x, L, -1, X1, X2, *f.XB, *f.PB, WB);
            SecParlineInQuarter(x, L, +1, X1, X2, *f.XA, *f.PA, WA);
        } else if (RoadSetId != -1 && (serves || uni)) {
            if (OnStart)
                SecParlineInQuarter_Connected(x, RoadSetId, L, +1, X2, X1, B, *f.XA, *f.PA, *f.MA, WA);
            else
                SecParlineInQuarter_Connected(x, RoadSetId, L, -1, X1, A, X2, *f.XB, *f.PB, *f.MB, WB);
        }
    }
}

// Builds one quarter's outline in rising chainage. The segment before the crossing (XthSign -1)
// starts at Xth1, the one after it ends at Xth2; the quarter's stations and the corner point are
// joined in between with the corner's radii. ParId carries the side's sign here.
void SecParlineInQuarter(TIntersection& x, int ParId, int XthSign, double Xth1, double Xth2, double CornerXth,
                         TRealPoint CornerPoint, double Width)
{
    const TRoad* sec = x.SecRoad();
    const int s = ParId < 0 ? -1 : 1;
    const int a = std::abs(ParId);
    const int qa = x.QuarterFromSecSideSign(s, -1), qb = x.QuarterFromSecSideSign(s, +1);
    const int qCall = XthSign < 0 ? qa : qb;
    const uint8_t iType = static_cast<uint8_t>(12 + qCall);
    // A new update replaces the segment of its kind and line.
    TIsland& island = RenewOutline(x, iType, a);
    if (!sec)
        return;
    const TQuarterRec& R = CornerRecOfLine(x, ParId);
    const auto ccwOf = [&](int q) { return (q == 1 || q == 2) != x.FlippedRoad2; };
    // Stations between the two mark points belong to neither quarter. An inactive quarter falls
    // back to its end of the stretch, which leaves it no stations.
    const double mA = x.QuarterActive(qa) ? MemoStation(*sec, x.Options[qa].MarkPoint) : Xth1;
    const double mB = x.QuarterActive(qb) ? MemoStation(*sec, x.Options[qb].MarkPoint) : Xth2;
    int count = 0;
    TRealPoint Prev{0, 0};
    if (XthSign < 0) {
        Prev = LinePointAtXth(*sec, ParId, Xth1);
        count = 1;
    }
    int iRef = -1;
    // The reference station is sought from this segment's own end of the stretch. Its offset DistR
    // later shortens the corner radius in AppendSegment.
    const TDiaPlace* ref = XthSign < 0 ? sec->DiaplaceAfterXth(Xth1, iRef) : sec->DiaplaceBeforeXth(Xth2, iRef);
    island.DistR = ref ? ref->DistFromProper(ParId, true) : 0;
    if (a == 121 && Width > 0)
        island.DistR = Width;
    island.OnCut = true;
    int iNext = -1;
    if (const TDiaPlace* d = XthSign < 0 ? sec->DiaplaceBeforeXth(CornerXth, iNext) : sec->DiaplaceAfterXth(CornerXth, iNext))
        island.OnCut = d->PranColor(s < 0) == 2;
    if (IsDitchLine(ParId) && !island.OnCut)
        return;
    // A corner within 0.0005 of an end of the stretch counts as passed already, so it is not
    // joined as a second point beside that end.
    const bool Near = std::abs(CornerXth - Xth1) < 0.0005 || std::abs(CornerXth - Xth2) < 0.0005;
    bool passed = Near;
    const bool OnlyRef = a == 121 || (a == 111 && island.OnCut) || (Near && !IsUserEdgeLine(ParId));
    const bool walk = IsUserEdgeLine(ParId) || (a == 111 && !island.OnCut) || OnlyRef;
    const auto joinCorner = [&](int q) {
        const double r = XthSign < 0 ? x.CornerExitRadiusInRec(q, R) : x.CornerMainRadiusInRec(q, R);
        JoinToPoint(ParId, true, ccwOf(q), r, Prev, CornerPoint, count, island);
        passed = true;
    };
    const int n = static_cast<int>(sec->DiaPlaceList.size());
    // The stations strictly inside the stretch.
    const int from = OnlyRef ? iRef : sec->FirstDiaplaceAfter(Xth1);
    for (int i = from; walk && i >= 0 && i < n && (!OnlyRef || i == iRef); ++i) {
        const TDiaPlace& d = *sec->DiaPlaceList[static_cast<size_t>(i)];
        const double K = d.KiloPos;
        // This relies on DiaPlaceList being in chainage order: the walk stops at the first station
        // that reaches Xth2.
        if (!(K < Xth2))
            break;
        if (!(Xth1 < K) || !(K < mA || K > mB))
            continue;
        const int q = K < mA ? qa : qb;
        if (q != qCall)
            continue;
        // The corner goes in before the first station past it. With stations at 95 and 105 and the
        // corner at 100, the order is 95, corner, 105.
        if (!passed && K > CornerXth)
            joinCorner(q);
        const TRealPoint E = d.GetEdgePoint(ParId);
        if (count > 0) {
            // Between corner and crossing the main radius applies, beyond the corner the exit
            // radius. The crossing lies at the higher chainage for the segment before it, hence
            // the opposite use of passed.
            const bool mainRadius = XthSign < 0 ? passed : !passed;
            const double r = mainRadius ? x.CornerMainRadiusInRec(q, R) : x.CornerExitRadiusInRec(q, R);
            if (!(OnlyRef && mainRadius))
                JoinToPoint(ParId, true, ccwOf(q), r, Prev, E, count, island);
        } else if (!(OnlyRef && XthSign > 0 && !passed)) {
            Prev = E;
            count = 1;
        }
    }
    // No station lay past the corner, so it is still to be joined, provided it lies strictly
    // inside the stretch.
    if (!passed && Xth1 < CornerXth && CornerXth < Xth2)
        joinCorner(qCall);
    if (XthSign > 0) {
        const TRealPoint End = LinePointAtXth(*sec, ParId, Xth2);
        const int q = mA > Xth2 ? qa : qb;
        const double r = passed ? x.CornerExitRadiusInRec(q, R) : x.CornerMainRadiusInRec(q, R);
        if (count > 0)
            JoinToPoint(ParId, true, ccwOf(q), r, Prev, End, count, island);
        else
            island.AddPoint(End);
    } else if (count == 1) {
        // The start point was held only in Prev until now; stored alone, it keeps the segment from
        // being empty.
        island.AddPoint(Prev);
    }
}

}  // namespace vialtro
