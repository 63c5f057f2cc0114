// TIntersection: the guide lines along the main road and the meeting of a
// corner circle with the main road's edge line.
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>

namespace vialtro {

namespace {

// The reference line of the speed-change lanes on a side: the hard-shoulder
// line, else the pavement edge.
const TParLine* EdgeLine(const TRoad& road, int side)
{
    if (const TParLine* l = road.ParLineByID(245 * side))
        return l;
    return road.ParLineByID(51 * side);
}

double WidthAt(const TParLine* line, double xth) { return line ? line->ExtGetWidthAtXtH(xth) : 0; }

}  // namespace

void TIntersection::CreateGuideLines()
{
    TRoad* M = MainRoad();
    if (!M || !M->Calculated || !Calculated)
        return;
    const TIntersectionOptions &Q1 = Options[1], &Q2 = Options[2], &Q3 = Options[3], &Q4 = Options[4];
    if (Q1.Active && Q3.Active)
        M->MakeParLineBetween(RLea.Main[1], RLea.Main[3], -42);
    if (Q2.Active && Q4.Active)
        M->MakeParLineBetween(RLea.Main[2], RLea.Main[4], 42);

    // The speed-change lanes of one side: from the acceleration (left) or
    // deceleration (right) lane before the crossing to the other kind after
    // it, at the reference line's width where the lane ends were set.
    const auto speedLine = [&](int side, bool beforeLane, double beforeLength, double beforeTrans, bool afterLane,
                               double afterLength, double afterTrans) {
        const TParLine* ref = EdgeLine(*M, side);
        double W = WidthAt(ref, MainXth);
        double s = MainXth;
        if (beforeLane) {
            s = MainXth - beforeLength - beforeTrans;
            const double e = MainRoadEndXth(side, -1);
            if (e >= 0 && e < s + beforeTrans)
                s = e - beforeTrans - 0.01;
            W = WidthAt(ref, s);
        }
        double t = MainXth;
        if (afterLane) {
            t = MainXth + afterLength;
            const double e = MainRoadEndXth(side, 1);
            if (e >= 0 && e + 0.01 > t)
                t = e + 0.01;
            t += afterTrans;
            W = WidthAt(ref, t);
        }
        if (s < t)
            M->MakeParLineBetween(s, t, W, 42 * side);
    };
    speedLine(-1, Q1.Active && Q1.RightTurn && Q1.RightAccelerationLane, Q1.RightTurnAccLength,
              Q1.RightTurnAccTransLength, Q3.Active && Q3.RightTurn && Q3.RightWaitingLane, Q3.RightTurnDecLength,
              Q3.RightTurnDecTransLength);
    speedLine(1, Q2.Active && Q2.RightTurn && Q2.RightWaitingLane, Q2.RightTurnDecLength, Q2.RightTurnDecTransLength,
              Q4.Active && Q4.RightTurn && Q4.RightAccelerationLane, Q4.RightTurnAccLength,
              Q4.RightTurnAccTransLength);

    // The median lines beside the left-turn waiting lanes; a line that
    // would end before it starts (a clip station before the lane) is left
    // out rather than drawn backwards.
    const auto medianLine = [&](double from, double to, double width) {
        if (from < to)
            M->MakeParLineBetween(from, to, width, 42);
    };
    if (Q2.LeftWaitingLane) {
        const double from = MainXth - Q2.LeftTurnDecLength - Q2.LeftTurnDecTransLength / 3 - 3;
        const double to = Q3.LeftWaitingLane              ? MainXth + Q3.LeftTurnDecLength + 3
                          : MedianClip.RightStopXth > 0 ? MedianClip.RightStopXth
                                                          : MainXth;
        medianLine(from, to, Q2.LeftTurnWidenWidth + (Q3.LeftWaitingLane ? IslandMargin : 0));
    }
    if (Q3.LeftWaitingLane) {
        const double to = MainXth + Q3.LeftTurnDecLength + Q3.LeftTurnDecTransLength / 3 + 3;
        const double from = Q2.LeftWaitingLane              ? MainXth - Q2.LeftTurnDecLength - 3
                            : MedianClip.LeftStartXth > 0 ? MedianClip.LeftStartXth
                                                            : MainXth;
        const double width = Q2.LeftWaitingLane
                                 ? -(Q2.LeftTurnAccLaneWidth + IslandMargin + IslandWidth - Q2.LeftTurnWidenWidth)
                                 : -Q3.LeftTurnWidenWidth;
        medianLine(from, to, width);
    }
}

int TIntersection::MeetMainEdgeLine(int Quarter, TRealPoint Centre, double Radius, double ExtraOffset,
                                    TRealPoint& Base, TRealPoint& Ahead, TRealPoint& Hit, double& Width)
{
    const TRoad* M = MainRoad();
    if (!M)
        return 0;
    const int k = QuarterSign(Quarter);
    const TParLine* edge = EdgeLine(*M, k);
    if (!edge)
        return 0;
    const auto sign = [](double v) { return v < 0 ? -1.0 : v > 0 ? 1.0 : 0.0; };
    Width = edge->ExtGetWidthAtXtH(MainXth - 20 * k);
    Width += ExtraOffset * sign(Width);
    const TIntersectionOptions& lanes = Options[Quarter == 1 ? 3 : Quarter];
    if (lanes.RightTurn && lanes.RightWaitingLane)
        Width -= sign(Width) * lanes.RightTurnDecLaneWidth;
    const double s = ExtraOffset >= 0.01 ? 1 : -1;
    double l = MainXth;
    int code = 0;
    for (int round = 1; round <= 20; ++round) {
        double bx = 0, by = 0;
        int koryfi = 0, element = -1;
        const double az = M->PointPerpToAxis(l, Width, bx, by, koryfi, element, 0);
        if (koryfi < 0 || az == Undefined)
            break;
        const double c = std::cos(DegToRad(az)), d = std::sin(DegToRad(az));
        const double along = 20 * s * k;
        Base = {bx - along * c, by - along * d};
        Ahead = {bx + along * c, by + along * d};
        code = LineCircleCross(Base, Ahead, Centre, Radius, Hit);
        if (code == 0)
            break;
        const double h = M->KmPosOfPoint(Hit);
        if (h == Undefined || std::abs(h - l) < 0.01)
            break;
        l = h;
    }
    return code;
}

}  // namespace vialtro
