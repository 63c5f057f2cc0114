#include "road/intersection_cuts.h"

#include "geometry/plane_geometry.h"
#include "road/design_intersection.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

TParLine* LineOf(const TIntersection& x, TRoad* road, int ParId)
{
    if (!x.Calculated || !road)
        return nullptr;
    return road->ParLineByID(ParId);
}

bool Both(const TIntersection& x, int Q1, int Q2) { return x.QuarterActive(Q1) && x.QuarterActive(Q2); }

bool Station(const TRoad& road, TRealPoint p, double& s)
{
    if (!std::isfinite(p.xi) || !std::isfinite(p.yi) || p.xi == Undefined)
        return false;
    s = road.KmPosOfPoint(p);
    return s != Undefined;
}

// The access's corner point of a quarter on the main road.
TRealPoint AccessMainPoint(const TIntersection& x, int q, const TQuarterRec& R)
{
    return x.ConnectedAndCorner(q) ? R.Main[q] : R.MainOrig[q];
}

// The stations of an access stretch from A to B on the main road: true
// with x1 < x2, or with x1 > x2 over the end of a closed road.
bool AccessStretch(const TRoad& main, TRealPoint A, TRealPoint B, double& x1, double& x2)
{
    if (!Station(main, A, x1) || !Station(main, B, x2))
        return false;
    return x1 < x2 || x1 > x2 + main.EndXth() / 2;
}

void CutAccessStretch(TParLine& line, const TRoad& main, TRealPoint A, TRealPoint B)
{
    double x1 = 0, x2 = 0;
    if (!AccessStretch(main, A, B, x1, x2))
        return;
    if (x1 < x2)
        line.PenUpSegment(x1, x2);
    else {
        line.PenUpFromToEnd(x2, false);
        line.PenUpFromToEnd(x1, true);
    }
}

// Where the secondary road crosses the main road again past the junction,
// towards its end (ToEnd) or its start: a road through a ring.
bool NextCrossing(const TIntersection& x, bool ToEnd, double& s)
{
    const THoriz* plan = x.Plan();
    TRoad* main = x.MainRoad();
    TRoad* sec = x.SecRoad();
    if (!plan || !main || !sec)
        return false;
    std::vector<TRealPoint> points;
    plan->FindRoadCross(main->ParLineByID(0), sec->ParLineByID(0), points, 0);
    bool found = false;
    for (const TRealPoint& p : points) {
        double c = 0;
        if (!Station(*sec, p, c))
            continue;
        const double beyond = ToEnd ? c - x.SecXth : x.SecXth - c;
        if (beyond > 1.0 && (!found || (ToEnd ? c < s : c > s))) {
            s = c;
            found = true;
        }
    }
    return found;
}

// The line of the road of code Code on Side, or its pavement edge where a
// road has no hard-shoulder line.
const TParLine* SideLine(const TRoad& road, int Side, int Code)
{
    const TParLine* line = road.ParLineByID(Side * Code);
    return line || Code != 245 ? line : road.ParLineByID(Side * 51);
}

// Quarter q of an intersection whose secondary road goes on past the main
// road there, without a corner (none could be fitted): its two lines meet
// in a sharp corner, where the secondary road's line of Code crosses the
// main road's. The stations of that point on both roads; false when the
// lines do not cross on the quarter's side of the junction.
bool SharpCorner(const TIntersection& x, int q, int Code, double& SecStation, double& MainStation)
{
    const TRoad* main = x.MainRoad();
    const TRoad* sec = x.SecRoad();
    if (x.ConnectedRoad || !main || !sec || !x.QuarterValid(q) || (Code != 51 && Code != 101 && Code != 245))
        return false;
    const TParLine* mainLine = SideLine(*main, x.QuarterSign(q), Code);
    const TParLine* secLine = SideLine(*sec, x.SecRoadSign(q), Code);
    if (!mainLine || !secLine)
        return false;
    double X = Undefined, Y = Undefined;
    const double t = FindParlineCrossXth(mainLine, secLine, x.SecXth, X, Y);
    if (t == Undefined || t < 0 || t > sec->EndXth() || (t - x.SecXth) * x.SecRoadXthSign(q) < 0)
        return false;
    SecStation = t;
    return Station(*main, TRealPoint{X, Y}, MainStation);
}

// The station where the junction ends on the line of the secondary road
// at quarter q: its corner, or the sharp corner of a leg it could not
// round.
bool SecEnd(const TIntersection& x, const TParLine& line, int q, const TQuarterRec& R, double& s)
{
    if (x.QuarterActive(q))
        return Station(*x.SecRoad(), R.Sec[q], s);
    double m = 0;
    return SharpCorner(x, q, std::abs(line.ID), s, m);
}

// Hides the secondary road's line where its leg is missing: from the
// station to the road's end (or start), or, on a road that crosses the main
// road again, only up to that crossing; the road goes on past it.
void HideMissingLeg(const TIntersection& x, TParLine& line, double s, bool ToEnd)
{
    double c = 0;
    if (NextCrossing(x, ToEnd, c))
        line.PenUpSegment(s, c);
    else
        line.PenUpFromToEnd(s, ToEnd);
}

}  // namespace

void CutParLineMain(TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R)
{
    TRoad* main = x.MainRoad();
    TParLine* line = LineOf(x, main, ParId);
    if (!line)
        return;
    // A corner's point, or the sharp corner of a leg the junction could
    // not round.
    const auto end = [&](int q, double& s) {
        double c = 0;
        return x.QuarterActive(q) ? Station(*main, R.Main[q], s) : SharpCorner(x, q, std::abs(ParId), c, s);
    };
    double s1 = 0, s2 = 0;
    if (!end(Q1, s1) || !end(Q2, s2))
        return;
    line->PenUpSegment(s1, s2);
}

void CutParLineMain_Connected(TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R)
{
    TRoad* main = x.MainRoad();
    const TRoad* sec = x.SecRoad();
    TParLine* line = LineOf(x, main, ParId);
    if (!line || !sec || !Both(x, Q1, Q2))
        return;
    const TRealPoint P1 = AccessMainPoint(x, Q1, R), P2 = AccessMainPoint(x, Q2, R);
    const int a = std::abs(ParId);
    const int side = ParId < 0 ? -1 : 1;
    const bool split = a != 101 && !sec->Options.UniDirectional &&
                       (a == 245 || (a == 51 && !main->ParLineByID(side * 245)));
    if (split) {
        CutAccessStretch(*line, *main, P1, x.RSAxis.Main[Q1]);
        CutAccessStretch(*line, *main, x.RSAxis.Main[Q2], P2);
    } else
        CutAccessStretch(*line, *main, P1, P2);
}

bool GetCutParLineMain_Connected(const TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R,
                                 double& kmPos1, double& kmPos2)
{
    TRoad* main = x.MainRoad();
    if (!LineOf(x, main, ParId) || !Both(x, Q1, Q2))
        return false;
    double x1 = 0, x2 = 0;
    if (!AccessStretch(*main, AccessMainPoint(x, Q1, R), AccessMainPoint(x, Q2, R), x1, x2))
        return false;
    kmPos1 = x1;
    kmPos2 = x2;
    return true;
}

void CutParLineSec(TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R)
{
    TRoad* sec = x.SecRoad();
    TParLine* line = LineOf(x, sec, ParId);
    if (!line)
        return;
    double s1 = 0, s2 = 0;
    const bool a1 = x.QuarterActive(Q1), a2 = x.QuarterActive(Q2);
    if (a1 && a2) {
        if (Station(*sec, R.Sec[Q1], s1) && Station(*sec, R.Sec[Q2], s2))
            line->PenUpSegment(s1, s2);
    } else if (SecEnd(x, *line, Q1, R, s1) && SecEnd(x, *line, Q2, R, s2)) {
        // Between a corner and a sharp corner, or two sharp corners.
        line->PenUpSegment(s1, s2);
    } else if (!a1) {
        if (Station(*sec, R.Sec[Q2], s2))
            HideMissingLeg(x, *line, s2, false);
    } else if (Station(*sec, R.Sec[Q1], s1))
        HideMissingLeg(x, *line, s1, true);
}

void CutIntersectionParlines(TIntersection& x, int Mode)
{
    TRoad* main = x.MainRoad();
    const TRoad* sec = x.SecRoad();
    if (Mode == 0 || Mode == 1) {
        struct TRow {
            int ParId, Q1, Q2;
            const TQuarterRec* R;
        };
        const TRow rows[] = {{-51, 1, 3, &x.ROdo}, {-101, 1, 3, &x.RKat}, {-245, 1, 3, &x.RLea},
                             {51, 2, 4, &x.ROdo},  {101, 2, 4, &x.RKat},  {245, 2, 4, &x.RLea}};
        for (const TRow& r : rows) {
            const TQuarterRec copy = *r.R;
            if (x.ConnectedRoad)
                CutParLineMain_Connected(x, r.ParId, r.Q1, r.Q2, copy);
            else
                CutParLineMain(x, r.ParId, r.Q1, r.Q2, copy);
        }
    }
    if (Mode == 0 || Mode == 2) {
        const bool twoWayAccess = x.ConnectedRoad && sec && !sec->Options.UniDirectional;
        const int f = x.FlippedRoad2 ? -1 : 1;
        struct TRow {
            int Code;
            const TQuarterRec* R;
            bool AccessOnly;
        };
        const TRow rows[] = {{51, &x.ROdo, false}, {101, &x.RKat, false}, {245, &x.RLea, false},
                             {240, &x.RSAxis, true}, {250, &x.RSAxis, true}};
        // The leg before the crossing (quarters 2 and 1), then the one after
        // it (4 and 3); a flipped secondary road has them on the other side
        // and in the other order.
        for (int leg = 0; leg < 2; ++leg)
            for (const TRow& r : rows) {
                if (r.AccessOnly && !twoWayAccess)
                    continue;
                const int id = (leg == 0 ? -1 : 1) * f * r.Code;
                const int q1 = leg == 0 ? (f > 0 ? 2 : 1) : (f > 0 ? 4 : 3);
                const int q2 = leg == 0 ? (f > 0 ? 1 : 2) : (f > 0 ? 3 : 4);
                CutParLineSec(x, id, q1, q2, *r.R);
            }
    }
    if ((Mode == 0 || Mode == 1) && main && main->Calculated) {
        const TMedianClip& c = x.MedianClip;
        // A nose on one side of the crossing only (a T): on the other side
        // the median's two lines run together, an island of no width, and
        // go too, so that the nose closes the median that begins at it.
        const auto together = [&](double xth) {
            const TParLine *a = main->ParLineByID(250), *b = main->ParLineByID(-250);
            double wa = 0, wb = 0;
            TRealPoint pa, pb;
            return a && b && xth >= 0 && xth <= main->EndXth() && a->ExtGetWidthXYAtXth(xth, wa, pa) &&
                   b->ExtGetWidthXYAtXth(xth, wb, pb) && PointDistance(pa, pb) < 1e-6;
        };
        // As far as the road's start or end, or as far as the widenings of
        // the next junction along the road before or after this one, whose
        // own median they leave alone.
        double first = 0, last = main->EndXth();
        if (const THoriz* plan = x.Plan())
            for (const auto& y : plan->InterSectionList) {
                if (y.get() == &x || y->MainRoadId != x.MainRoadId)
                    continue;
                for (const auto& d : main->DiaplatList) {
                    if (d->CreatedBy != y.get())
                        continue;
                    if (d->Xth1 > x.MainXth)
                        last = std::min(last, d->Xth1);
                    if (d->Xth2 < x.MainXth)
                        first = std::max(first, d->Xth2);
                }
            }
        const double before = x.MainXth - 1, after = x.MainXth + 1;
        const bool startOnly = c.LeftStartXth >= 0 && c.RightStartXth >= 0 && c.LeftStopXth < 0 && c.RightStopXth < 0;
        const bool stopOnly = c.LeftStopXth >= 0 && c.RightStopXth >= 0 && c.LeftStartXth < 0 && c.RightStartXth < 0;
        const double start = stopOnly && together(before) ? first : -1;
        const double stop = startOnly && together(after) ? last : -1;
        const auto clip = [&](int side, double from, double to) {
            if (from < 0)
                from = start;
            if (to < 0)
                to = stop;
            if (from < 0 || to < 0)
                return;
            for (int code : {250, 240})
                if (TParLine* l = main->ParLineByID(side * code))
                    l->PenUpSegment(from, to);
        };
        clip(-1, c.LeftStartXth, c.LeftStopXth);
        clip(1, c.RightStartXth, c.RightStopXth);
        // Beyond the island the two lines meet at its tip and run on
        // together: that stretch goes as well, so that the lines end at the
        // tip.
        if (start >= 0 || stop >= 0) {
            const double from = start >= 0 ? std::max(c.LeftStopXth, c.RightStopXth)
                                           : std::min(c.LeftStartXth, c.RightStartXth);
            std::vector<double> stations;
            for (int side : {-1, 1})
                if (const TParLine* l = main->ParLineByID(side * 240))
                    for (int i = 0; i < l->Count(); ++i)
                        stations.push_back(l->iPoint(i)->_Xth);
            std::sort(stations.begin(), stations.end());
            if (stop >= 0)
                std::reverse(stations.begin(), stations.end());
            for (double t : stations) {
                if ((start >= 0 && t <= from) || (stop >= 0 && t >= from) || !together(t))
                    continue;
                for (int side : {-1, 1})
                    for (int code : {250, 240})
                        if (TParLine* l = main->ParLineByID(side * code))
                            l->PenUpSegment(t, start >= 0 ? last : first);
                break;
            }
        }
    }
    x.DoCutParLines = false;
}

void TDesignIntersection::CutParlines(int Mode) { CutIntersectionParlines(*this, Mode); }

}  // namespace vialtro
