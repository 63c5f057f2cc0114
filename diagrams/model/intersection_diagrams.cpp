#include "diagrams/model/intersection_diagrams.h"

#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>
#include <utility>

namespace vialtro {

namespace {

bool Defined(double x) { return x != Undefined && std::isfinite(x); }
bool Defined(TRealPoint P) { return Defined(P.xi) && Defined(P.yi); }

TDiagramma* DiagramOf(const TRoad* road, int code)
{
    TDiagrammata* set = road ? RoadDiagrams(*road) : nullptr;
    return set ? set->DiagrammaByCode(code) : nullptr;
}

double StationOn(const TRoad& road, TRealPoint P) { return Defined(P) ? road.KmPosOfPoint(P) : Undefined; }

// The axis point of the road at a station; false where it has none.
bool AxisPoint(const TRoad& road, double s, TRealPoint& A)
{
    return Defined(s) && Defined(road.ItemsofAxis(s, A)) && Defined(A);
}

// Removes the points of D whose station lies in [X1, X2], from the last,
// and puts back the diagram's values at the ends (X1 when it lies after
// the road's start, X2 when it lies before its end) that were read before.
void ReplaceStretch(TDiagramma& D, double X1, double X2, double end)
{
    const double E1 = X1 > 0 ? D.ValueAt(X1) : Undefined;
    const double E2 = X2 < end ? D.ValueAt(X2) : Undefined;
    for (int32_t i = D.Count(); i-- > 0;) {
        const double x = D.iPoint(i)->X;
        if (x >= X1 && x <= X2)
            D.DeletePoint(i);
    }
    if (X1 > 0 && Defined(E1))
        D.AddPoint(-1, X1, E1, 0);
    if (X2 < end && Defined(E2))
        D.AddPoint(-1, X2, E2, 0);
}

// The walk over the road's section stations shared by both roads: the
// corners' first points (P1 after station Y1, P2 after Y2, unless those
// lie at the stretch's ends) and every station strictly inside the
// stretch but before B or after A, measured to quarter qB or qA.
void WalkStations(const TIntersection& x, const TRoad& road, TDiagramma& D, double X1, double X2, double Y1,
                  double Y2, TRealPoint P1, TRealPoint P2, double B, double A, int qB, int qA)
{
    const int c = D.Code;
    bool first = std::abs(Y1 - X1) < 5e-4, second = std::abs(Y2 - X2) < 5e-4;
    const auto corner = [&](TRealPoint P) {
        double d = 0;
        const double s = Defined(P) ? road.KmPosOfPoint(P, d) : Undefined;
        if (Defined(s) && std::isfinite(d))
            D.AddPoint(-1, s, std::fabs(d), 0);
    };
    for (const auto& place : road.DiaPlaceList) {
        const double K = place->KiloPos;
        if (!first && K > Y1) {
            first = true;
            corner(P1);
        }
        if (!second && K > Y2) {
            second = true;
            corner(P2);
        }
        if (X1 < K && K < X2 && (K < B || K > A)) {
            double W = 0;
            if (x.CornerWidthOnSection(*place, c, K < B ? qB : qA, W))
                D.AddPoint(-1, K, std::fabs(W), 0);
        }
    }
}

// The width at the mark point of quarter q, measured from the axis point
// at the mark point's station moved by Shift along the road, with the
// diagram code Code; the station written and the width (W) when found.
bool MarkPointWidth(const TIntersection& x, const TRoad& road, TDiagramma& D, int q, double Shift, int Code,
                    double& W)
{
    const TRealPoint M = x.Options[q].MarkPoint;
    const double s = StationOn(road, M);
    TRealPoint A;
    if (!AxisPoint(road, s + Shift, A) || !x.CornerWidthAlong(A, M, Code, q, W))
        return false;
    D.AddPoint(-1, s + Shift, std::fabs(W), 0);
    return true;
}

int Sign(int c) { return c < 0 ? -1 : 1; }

}  // namespace

void SyncMainDiagramSide(TIntersection& x, TDiagramma& D, double X1, double X2, double Y1, double Y2, TRealPoint P1,
                         TRealPoint P2)
{
    const TRoad* main = x.MainRoad();
    if (!main || !Defined(X1) || !Defined(X2))
        return;
    const int c = D.Code;
    const int q1 = c < 0 ? 1 : 2, q2 = c < 0 ? 3 : 4;
    const double M1 = StationOn(*main, x.Options[q1].MarkPoint);
    const double M2 = StationOn(*main, x.Options[q2].MarkPoint);
    if (!Defined(M1) || !Defined(M2))
        return;
    if (X1 > M1)
        X1 = M1 - 0.001;
    if (X2 < M2)
        X2 = M2 + 0.001;
    ReplaceStretch(D, X1, X2, main->EndXth());
    WalkStations(x, *main, D, X1, X2, Y1, Y2, P1, P2, M1, M2, q1, q2);
    double W = 0;
    // Between the mark points the pavement diagram runs from the deck
    // corner's width 1 mm after the first to the deck corner's width 1 mm
    // before the second.
    const bool pavement = std::abs(c) == 2;
    MarkPointWidth(x, *main, D, q1, 0, c, W);
    if (pavement)
        MarkPointWidth(x, *main, D, q1, 0.001, Sign(c) * 3, W);
    if (!Defined(StationOn(*main, x.Options[q2].MarkPoint)))
        return;
    if (pavement)
        MarkPointWidth(x, *main, D, q2, -0.001, Sign(c) * 3, W);
    MarkPointWidth(x, *main, D, q2, 0, c, W);
}

void SyncSecDiagramSide(TIntersection& x, TDiagramma& D, double X1, double X2, double Y1, double Y2, TRealPoint P1,
                        TRealPoint P2)
{
    const TRoad* sec = x.SecRoad();
    if (!sec || !Defined(X1) || !Defined(X2))
        return;
    const int c = D.Code;
    int qB = x.QuarterFromSecSideSign(Sign(c), -1), qA = x.QuarterFromSecSideSign(Sign(c), +1);
    const double T = x.QuarterActive(qB) ? StationOn(*sec, x.Options[qB].MarkPoint) : X1;
    const double V = x.QuarterActive(qA) ? StationOn(*sec, x.Options[qA].MarkPoint) : X2;
    if (!Defined(T) || !Defined(V))
        return;
    const double end = sec->EndXth();
    // A one-corner side writes the corner's width again at its far end;
    // when that width cannot be measured the far end keeps the value it
    // had.
    const bool single = x.QuarterActive(qB) != x.QuarterActive(qA);
    const double farEnd = x.QuarterActive(qB) ? X2 : X1;
    const double kept = single ? D.ValueAt(farEnd) : Undefined;
    // A one-corner side that stops at the crossing of a road running on
    // past it: the road has its own width again 1 mm beyond.
    const bool stopsInside = single && (x.QuarterActive(qB) ? X2 < end - 1e-6 : X1 > 1e-6);
    ReplaceStretch(D, stopsInside && !x.QuarterActive(qB) ? X1 - 0.001 : X1,
                   stopsInside && x.QuarterActive(qB) ? X2 + 0.001 : X2, end);
    WalkStations(x, *sec, D, X1, X2, Y1, Y2, P1, P2, T, V, qB, qA);
    if (!x.QuarterActive(qB) && x.QuarterActive(qA)) {
        std::swap(qB, qA);
        std::swap(X1, X2);
    }
    double W = 0;
    const bool found = x.QuarterActive(qB) && MarkPointWidth(x, *sec, D, qB, 0, c, W);
    if (x.QuarterActive(qA)) {
        MarkPointWidth(x, *sec, D, qA, 0, c, W);
    } else if (x.QuarterActive(qB)) {
        if (found)
            D.AddPoint(-1, X2, std::fabs(W), 0);
        else if (Defined(kept))
            D.AddPoint(-1, X2, kept, 0);
    }
}

void SyncIntersectionDiagramsMain(TIntersection& x)
{
    TRoad* main = x.MainRoad();
    if (x.ConnectedRoad || !main || !main->Calculated)
        return;
    for (const int s : {-1, +1}) {
        if (!x.QuarterActive(s < 0 ? 1 : 2) || !x.QuarterActive(s < 0 ? 3 : 4))
            continue;
        for (const auto& [R, code] : {std::pair<const TQuarterRec*, int>{&x.ROdo, 2}, {&x.RKat, 3}}) {
            TDiagramma* D = DiagramOf(main, code * s);
            if (!D)
                continue;
            TRealPoint P1, P2;
            const double X1 = x.MainXthOfCorner(*R, s, -1), X2 = x.MainXthOfCorner(*R, s, +1);
            const double Y1 = x.MainXthOfCornerAt(*R, s, -1, 0, P1), Y2 = x.MainXthOfCornerAt(*R, s, +1, 0, P2);
            SyncMainDiagramSide(x, *D, X1, X2, Y1, Y2, P1, P2);
        }
    }
    main->CalcDiaplacesWidths();
    CalcDiaplacesWidthsFromDiagramms(*main);
    CalcDiaplacesEpikl(*main);
}

namespace {

// A side with one corner takes its corner's width from the corner to the
// secondary road's end (or from its start) as a road that ends at the main
// road does. A road that runs on past the crossing (through a ring, across
// the main road) further than the corner reaches on its side of it keeps
// its own width there: the stretch stops at the crossing.
void StopAtTheCrossing(const TIntersection& x, const TRoad& sec, double& X1, double& X2)
{
    const double end = sec.EndXth(), cross = x.SecXth;
    if (!Defined(cross))
        return;
    if (X2 == end && X1 > 0 && cross > X1 && end - cross > cross - X1)
        X2 = cross;
    else if (X1 == 0 && X2 < end && cross < X2 && cross > X2 - cross)
        X1 = cross;
}

}  // namespace

void SyncIntersectionDiagramsSec(TIntersection& x)
{
    TRoad* sec = x.SecRoad();
    const TIntersectionSteps& steps = IntersectionSteps();
    if (!sec || !steps.SecCornerXths || !steps.SecCornerSidePoints)
        return;
    for (const auto& [R, code] : {std::pair<const TQuarterRec*, int>{&x.ROdo, 2}, {&x.RKat, 3}}) {
        double X1L = -1, X2L = -1, X1R = -1, X2R = -1;
        steps.SecCornerXths(x, *R, X1L, X2L, X1R, X2R);
        for (const int s : {-1, +1}) {
            double X1 = s < 0 ? X1L : X1R, X2 = s < 0 ? X2L : X2R;
            TDiagramma* D = DiagramOf(sec, code * s);
            if (!(X1 >= 0 && X2 > 0) || !D)
                continue;
            StopAtTheCrossing(x, *sec, X1, X2);
            double XthB = 0, XthA = 0;
            TRealPoint PB, PA;
            steps.SecCornerSidePoints(x, *R, s, X2, 0, 0, XthB, PB, XthA, PA);
            SyncSecDiagramSide(x, *D, X1, X2, XthB, XthA, PB, PA);
        }
    }
    sec->CalcDiaplacesWidths();
    if (x.ConnectedRoad)
        CalcDiaplacesWidthsFromDiagramms_Connected(*sec);
    else
        CalcDiaplacesWidthsFromDiagramms(*sec);
    CalcDiaplacesEpikl(*sec);
}

void SyncIntersectionDiagramsHelper(TIntersection& x, int32_t HelpRoadId, int iQ, int Side, bool onStart, bool OnAxis,
                                    const TQuarterRec& R1, const TQuarterRec& R2)
{
    const THoriz* plan = x.Plan();
    const TRoad* H = plan && HelpRoadId >= 0 ? plan->RoadByRoadSetID(HelpRoadId) : nullptr;
    if (!H)
        return;
    const int s = onStart ? -Side : Side;
    TDiagramma* DW = DiagramOf(H, 2 * s);
    TDiagramma* DD = DiagramOf(H, 3 * s);
    if (!DW || !DD)
        return;
    DW->ClearPoints();
    DD->ClearPoints();
    for (const TIntersection::THelperSideWidth& w : x.HelperSideWidths(HelpRoadId, iQ, Side, onStart, OnAxis, R1, R2)) {
        if (w.HasPavement)
            DW->AddPoint(-1, w.Xth, w.Pavement, 0);
        if (w.HasDeck)
            DD->AddPoint(-1, w.Xth, w.Deck, 0);
    }
}

void SyncWidthDiagramsHelpers(TIntersection& x, bool DrawMiddleLines)
{
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    x.GetQ1Q2(Q1, Q2, onStart);
    for (const TIntersection::THelperSideRow& row : x.HelperSideRows()) {
        const TQuarterRec& R1 = row.OnAxis ? x.RSAxis : x.ROdo;
        const TQuarterRec& R2 = row.OnAxis ? x.RSAxis : x.RKat;
        SyncIntersectionDiagramsHelper(x, row.HelpRoadId, row.iQ, row.Side, onStart, row.OnAxis, R1, R2);
    }
    const THoriz* plan = x.Plan();
    for (const int32_t id : {x.InRoadId, x.OutRoadId}) {
        TRoad* H = plan && id >= 0 ? plan->RoadByRoadSetID(id) : nullptr;
        if (!H)
            continue;
        CalcDiaplacesWidthsFromDiagramms_Connected(*H);
        if (DrawMiddleLines)
            x.DrawMiddleLine(id);
    }
}

}  // namespace vialtro
