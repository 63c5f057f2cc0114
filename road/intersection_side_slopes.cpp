// The side-slope update of an intersection after one of its roads was
// recalculated, and the join of the two roads' segments into the corner
// outlines.
#include "core/beep.h"
#include "core/log.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/horiz.h"
#include "road/intersection_side_slopes.h"
#include "road/intersection_station_memo.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vialtro {

// ---- lines and records ----

const TQuarterRec& CornerRecOfLine(const TIntersection& x, int ParId)
{
    const int a = std::abs(ParId);
    if (a == 52 || (!x.ConnectedRoad && (a == 141 || a == 142 || a == 143)))
        return x.ROdo;
    return x.RKat;
}

namespace {

using F = TConnectedQuarterRec;

// The field of a slope line's corner end point among the four of a side
// (111, 141, 142, 143); -1 for any other line.
int SlopeSlot(int ParId)
{
    switch (std::abs(ParId)) {
    case 111: return 0;
    case 141: return 1;
    case 142: return 2;
    case 143: return 3;
    default: return -1;
    }
}

int EndField(int ParId, bool mainSide)
{
    const int a = std::abs(ParId);
    if (a == 102)
        return F::fDeckCorner;
    if (a == 121)
        return F::fLandTakeCorner;
    const int slot = SlopeSlot(ParId);
    if (slot < 0)
        return -1;
    return (mainSide ? F::fMainSlopeCorners : F::fHelperSlopeCorners) + 2 * slot;
}

}  // namespace

// Reads back the helper-road end point that FindEndPranesCorner stored; a line without such a
// field gives 0, 0.
TRealPoint CornerEndSecPoint(const TIntersection& x, int q, int ParId)
{
    const int f = EndField(ParId, false);
    return f < 0 ? TRealPoint{0, 0} : x.V_Connected[q].PointAt(f);
}

TRealPoint CornerEndMainPoint(const TIntersection& x, int q, int ParId)
{
    const int f = EndField(ParId, true);
    return f < 0 ? TRealPoint{0, 0} : x.V_Connected[q].PointAt(f);
}

// Compares the current values with the first solution, whose A11 and A12 change places for quarter
// types 0, 3 and 4 out of normal order. A difference above 0.001 in A1 or A2, or a shift of Main
// by more than 1, counts as moved.
bool CornerMovedFromFirstSolution(const TIntersection& x, const TQuarterRec& R, int q)
{
    const int t = x.Options[q].QuarterType;
    const bool crosswise = !x.isNormalOrder(q) && (t == 0 || t == 3 || t == 4);
    const double b1 = crosswise ? R.A12[q] : R.A11[q], b2 = crosswise ? R.A11[q] : R.A12[q];
    return std::abs(R.A1[q] - b1) > 0.001 || std::abs(R.A2[q] - b2) > 0.001 ||
           PointDistance(R.Main[q], R.MainOrig[q]) > 1.0;
}

void RemoveOutlines(TIntersection& x, int iType, int ParId)
{
    const int a = std::abs(ParId);
    std::erase_if(x.IslandList, [&](const std::unique_ptr<TIsland>& i) {
        return i->iType == iType && std::abs(i->ParId) == a;
    });
}

// Hands out an emptied outline of the kind and line. The first match is reused, so its object
// stays in the list, and further matches are deleted. ParId is stored without a sign; for the
// segments the quarter contained in iType tells the two sides apart.
TIsland& RenewOutline(TIntersection& x, int iType, int ParId)
{
    const int a = std::abs(ParId);
    const auto same = [&](const std::unique_ptr<TIsland>& i) { return i->iType == iType && std::abs(i->ParId) == a; };
    auto& list = x.IslandList;
    const auto first = std::find_if(list.begin(), list.end(), same);
    if (first == list.end()) {
        TIsland& island = x.NewIsland(static_cast<uint8_t>(iType));
        island.ParId = a;
        return island;
    }
    list.erase(std::remove_if(first + 1, list.end(), same), list.end());
    TIsland& island = **first;
    island.Clear();
    island.Helper = island.Segments = island.Debug = island.UseColors = false;
    island.PatternAngle = -1;
    island.OnCut = true;
    island.DistR = 0;
    island.ParId = a;
    return island;
}

// ---- the entries ----

namespace {

bool Finite(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); }

// An outline without elements is judged by DistR alone.
bool AllNumbers(const TIsland& island)
{
    for (int i = 0; i < island.Count(); ++i) {
        const TIslandElement* e = island.Element(i);
        switch (e->Kind) {
        case TIslandElement::TKind::Point:
            if (!Finite(static_cast<const TIslandPoint*>(e)->P))
                return false;
            break;
        case TIslandElement::TKind::Line: {
            const auto* l = static_cast<const TIslandLine*>(e);
            if (!Finite(l->P1) || !Finite(l->P2))
                return false;
            break;
        }
        case TIslandElement::TKind::Arc: {
            const auto* a = static_cast<const TIslandArc*>(e);
            if (!Finite(a->K) || !std::isfinite(a->R) || !std::isfinite(a->A1) || !std::isfinite(a->A2))
                return false;
            break;
        }
        }
    }
    return std::isfinite(island.DistR);
}

// Station data that is no number leaves the outlines it reached empty.
void EmptyOutlinesWithoutNumbers(TIntersection& x, int FromType, int ToType)
{
    for (const auto& i : x.IslandList)
        if (i->iType >= FromType && i->iType <= ToType && !AllNumbers(*i)) {
            // The emptied island stays in the list: AppendSegment adds nothing from it, and the
            // zero DistR keeps the bad number out of a corner outline that copies it.
            i->Clear();
            i->DistR = 0;
        }
}

void MainSide(TIntersection& x, int s, int qBefore, int qAfter)
{
    if (!x.QuarterActive(qBefore) || !x.QuarterActive(qAfter))
        return;
    CalcMainParLineSegment(x, s * 52);
    CalcMainParLineSegment(x, s * 102);
    if (!x.ConnectedRoad) {
        for (int id : {141, 142, 143, 111, 121})
            CalcMainParLineSegment(x, s * id);
        return;
    }
    if (!x.SecRoadParlines)
        return;
    FindEndPranesCorner(x, qBefore);
    FindEndPranesCorner(x, qAfter);
    for (int id : {141, 142, 143, 111, 121})
        CalcMainParLineSegment(x, s * id);
    const int32_t H = x.InRoadId > 0 ? x.InRoadId : x.OutRoadId > 0 ? x.OutRoadId : -1;
    if (H < 0)
        return;
    // The corner end points were just found anew, so the secondary road's segments are rebuilt
    // too, along the in-road if there is one, else the out-road.
    for (int id : {52, 102, 141, 142, 143, 111, 121})
        CalcSecParLineSegment(x, id, H);
}

}  // namespace

// Renews the segments after a change of the main road. The corner outlines need both roads'
// segments, so whichever of the two updates runs second joins them.
void UpdatePranhOnMain(TIntersection& x)
{
    const TStationMemoScope memo;
    MainSide(x, -1, 1, 3);
    MainSide(x, +1, 2, 4);
    EmptyOutlinesWithoutNumbers(x, 9, 16);
    x.MainRoadParlines = true;
    if (x.SecRoadParlines) {
        JoinAllCornerSegments(x);
        EmptyOutlinesWithoutNumbers(x, 17, 20);
        x.PrecalcedPranh = false;
    }
}

// The counterpart for the secondary road. An access whose main road has no lines yet gets just 52
// and 102 here; UpdatePranhOnMain calculates the others later through MainSide.
void UpdatePranhOnSec(TIntersection& x, int32_t RoadSetId)
{
    const TStationMemoScope memo;
    CalcSecParLineSegment(x, 52, RoadSetId);
    CalcSecParLineSegment(x, 102, RoadSetId);
    EmptyOutlinesWithoutNumbers(x, 9, 16);
    if (x.MainRoadParlines) {
        // JoinCornerSegments deletes the line's earlier corner outlines first, so joining here and
        // again in JoinAllCornerSegments leaves no duplicates.
        JoinCornerSegments(x, 52);
        JoinCornerSegments(x, 102);
    }
    if (!x.ConnectedRoad) {
        for (int id : {141, 142, 143, 111, 121})
            CalcSecParLineSegment(x, id, RoadSetId);
    } else if (x.MainRoadParlines) {
        const auto side = [&](int s, int q1, int q2) {
            FindEndPranesCorner(x, q1);
            FindEndPranesCorner(x, q2);
            for (int id : {141, 142, 143})
                CalcSecParLineSegment(x, id, RoadSetId);
            CalcMainParLineSegment(x, s * 111);
            CalcMainParLineSegment(x, s * 121);
        };
        // An access handles one side: the left if quarters 1 and 3 are active, else the right if 2
        // and 4 are.
        if (x.QuarterActive(1) && x.QuarterActive(3))
            side(-1, 1, 3);
        else if (x.QuarterActive(2) && x.QuarterActive(4))
            side(+1, 2, 4);
        CalcSecParLineSegment(x, 111, RoadSetId);
        CalcSecParLineSegment(x, 121, RoadSetId);
    }
    // The segments were written again since the first check, so they are checked once more before
    // the join reads them.
    EmptyOutlinesWithoutNumbers(x, 9, 16);
    x.SecRoadParlines = true;
    if (!x.MainRoadParlines)
        return;
    JoinAllCornerSegments(x);
    EmptyOutlinesWithoutNumbers(x, 17, 20);
    if (TRoad* main = x.MainRoad(); main && RoadHooks().ResetPranh)
        RoadHooks().ResetPranh(*main);
    x.PrecalcedPranh = false;
    if (const THoriz* plan = x.Plan())
        for (TIntersection* other : plan->GetIntersectionsWithMainRoad_Connected(x.MainRoad()))
            other->PrecalcedPranh = false;
}

// ---- the corner end points of an access ----

namespace {

// Both ends of the road count as found; NaN, infinity and Undefined do not.
bool CrossFound(double X, const TRoad& road)
{
    return std::isfinite(X) && X != Undefined && X >= 0 && X <= road.EndXth();
}

}  // namespace

void FindEndPranesCorner(TIntersection& x, int iQ)
{
    if (!x.ConnectedAndCorner(iQ))
        return;
    const TRoad* main = x.MainRoad();
    TRoad* sec = x.SecRoad();
    const THoriz* plan = x.Plan();
    if (!main || !plan)
        return;
    const TRoad* H = plan->RoadByRoadSetID(x.InRoadId >= 0 ? x.InRoadId : x.OutRoadId);
    bool OnStart = false;
    MemoHalfSecond(x, OnStart);
    const int qs = x.QuarterSign(iQ), ss = x.SecRoadSign(iQ);
    TConnectedQuarterRec& V = x.V_Connected[iQ];
    // Crosses the main road's line with the same line of the helper or secondary road. P goes in
    // holding the stored point and stays unchanged if the main road lacks the line. A failed
    // search is logged, and the caller then stores whatever P holds.
    const auto getCross = [&](int a, TRealPoint& P) {
        const TParLine* src = main->ParLineByID(a * qs);
        if (!src)
            return;
        const TParLine* helperLine = H ? H->ParLineByID(a * ss) : nullptr;
        const TParLine* secLine = sec ? sec->ParLineByID(a * ss) : nullptr;
        const auto search = [&](const TParLine* dst, const TRoad& road, double& X) {
            // The search starts 20 from the end of the road that OnStart names: at 20, or at 330
            // on a road 350 long.
            const double start = OnStart ? 20 : road.EndXth() - 20;
            X = FindParlineCrossXth_Connected(src, dst, start, P.xi, P.yi);
            return CrossFound(X, road);
        };
        double X = Undefined;
        bool found = false;
        if (a == 111 || a == 121) {
            if (helperLine && search(helperLine, *H, X)) {
                // A helper-road crossing counts only up to the deck corner's station. With OnStart
                // and the corner at 40, a crossing at 35 is accepted, while 45 sends the search on
                // to the secondary road.
                const double deck = MemoStation(*H, x.RKat.Sec[iQ]);
                found = OnStart ? X <= deck : X >= deck;
            }
            if (!found && secLine && search(secLine, *sec, X)) {
                found = true;
                sec->ParLineByID(a * ss)->PenUpFromToEnd(X, !OnStart);
            }
        } else if (helperLine) {
            found = search(helperLine, *H, X);
        } else if (secLine) {
            found = search(secLine, *sec, X);
        }
        if (!found)
            LogInt("IntersectionsUnit.FindEndPranesCorner.GetCross: CrossXth not found on Intersection " + x.Name, iQ);
    };
    TRealPoint deck = V.PointAt(F::fDeckCorner), land = V.PointAt(F::fLandTakeCorner);
    getCross(102, deck);
    getCross(121, land);
    V.SetPointAt(F::fDeckCorner, deck);
    V.SetPointAt(F::fLandTakeCorner, land);
    // The main road's cuts go to its own slope fields and the helper road's to the other set;
    // without a helper road just the first pass has an effect.
    for (const bool mainSide : {true, false}) {
        const TRoad* road = mainSide ? main : H;
        if (!road)
            continue;
        for (int a : {142, 143, 141, 111}) {
            const TParLine* line = road->ParLineByID(a * (mainSide ? qs : ss));
            if (!line)
                continue;
            TRealPoint P = V.PointAt(EndField(a, mainSide));
            FindParlineCrossLine(*line, land, deck, P);
            V.SetPointAt(EndField(a, mainSide), P);
        }
    }
}

// ---- the corner outlines ----

void JoinAllCornerSegments(TIntersection& x)
{
    // Does nothing until the updates of both roads have run.
    if (!x.MainRoadParlines || !x.SecRoadParlines)
        return;
    for (int id : {52, 102, 141, 142, 143, 111, 121})
        JoinCornerSegments(x, id);
}

namespace {

TRealPoint ElementStart(const TIslandElement& e)
{
    switch (e.Kind) {
    case TIslandElement::TKind::Arc: return static_cast<const TIslandArc&>(e).FirstPoint();
    case TIslandElement::TKind::Line: return static_cast<const TIslandLine&>(e).P1;
    default: return static_cast<const TIslandPoint&>(e).P;
    }
}

TRealPoint ElementEnd(const TIslandElement& e)
{
    switch (e.Kind) {
    case TIslandElement::TKind::Arc: return static_cast<const TIslandArc&>(e).LastPoint();
    case TIslandElement::TKind::Line: return static_cast<const TIslandLine&>(e).P2;
    default: return static_cast<const TIslandPoint&>(e).P;
    }
}

}  // namespace

// Copies Source to the end of Target, backwards if Reversed, and leaves Source unchanged. If
// Target already holds elements, a corner arc is put between its last end and the first copied
// start; without a positive radius or a solvable arc the pieces follow each other directly.
void AppendSegment(const TIntersection& x, const TIsland* Source, TIsland* Target, bool Reversed, int Quarter,
                   const TQuarterRec& R)
{
    if (!Source || !Target)
        return;
    const int n = Source->Count();
    if (n == 0)
        return;
    const int firstAppended = Target->Count();
    const bool savedCut = Target->OnCut;
    for (int k = 0; k < n; ++k) {
        const TIslandElement& e = *Source->Element(Reversed ? n - 1 - k : k);
        if (k == 0 && Target->Count() > 0) {
            const TIslandElement& last = *Target->Element(Target->Count() - 1);
            const TRealPoint P1 = ElementEnd(last);
            const TRealPoint P2 = Reversed ? ElementEnd(e) : ElementStart(e);
            double r = x.ConnectedRoad ? x.CornerEntryRadiusInRec(Quarter, R) : x.CornerMainRadiusInRec(Quarter, R);
            if (r > 0) {
                // The radius shrinks by the mean offset of the two segments: 12 with offsets 3 and
                // 5 becomes 8. If that leaves 0 or less, no arc is added.
                if (Source->DistR != 0 || Target->DistR != 0)
                    r -= (Source->DistR + Target->DistR) / 2;
                if ((Source->DistR == 0) != (Target->DistR == 0))
                    SystemBeep();
            }
            TRealPoint K;
            double start = 0, end = 0;
            if (r > 0 && ArcCenterFrom2Points(P1, P2, r, true, K, start, end)) {
                Target->OnCut = last.OnCut;
                TIslandArc* arc = Target->AddArc(K, r, start, end, true);
                arc->PenUp = last.PenUp;
            }
        }
        // Target's own OnCut is set to the element's state ahead of each Add call and restored
        // after the loop.
        Target->OnCut = e.OnCut;
        TIslandElement* copy = nullptr;
        switch (e.Kind) {
        case TIslandElement::TKind::Point:
            copy = Target->AddPoint(static_cast<const TIslandPoint&>(e).P);
            break;
        case TIslandElement::TKind::Line: {
            const auto& l = static_cast<const TIslandLine&>(e);
            copy = Reversed ? Target->AddLine(l.P2, l.P1) : Target->AddLine(l.P1, l.P2);
            break;
        }
        case TIslandElement::TKind::Arc: {
            const auto& a = static_cast<const TIslandArc&>(e);
            // A reversed arc keeps its centre, radius and angles and flips only its direction,
            // whereas a line swaps its end points.
            copy = Target->AddArc(a.K, a.R, a.A1, a.A2, Reversed ? !a.CCW : a.CCW);
            break;
        }
        }
        copy->PenUp = e.PenUp;
    }
    if (Reversed) {
        // A point's state describes the stretch that leaves it, so after reversal it must come
        // from the next element. States 1, 2, 3 are copied as 3, 2, 1 and become 2, 1, 1. The loop
        // must run upwards, so that each neighbour is read before it is overwritten.
        for (int i = firstAppended; i + 1 < Target->Count(); ++i) {
            TIslandElement* e = Target->EditElement(i);
            if (e->Kind != TIslandElement::TKind::Point)
                continue;
            const TIslandElement* next = Target->Element(i + 1);
            e->OnCut = next->OnCut;
            e->PenUp = next->PenUp;
        }
    }
    Target->OnCut = savedCut;
    Target->Changed();
}

// Rebuilds a line's corner outlines (kinds 17 to 20) from its main-road segments (9 to 12) and
// secondary-road segments (13 to 16). The old outlines are erased before the raw pointers are
// collected; later growth of the list does not move the islands, as it holds them by unique_ptr.
void JoinCornerSegments(TIntersection& x, int ParId)
{
    ParId = std::abs(ParId);
    std::erase_if(x.IslandList, [ParId](const std::unique_ptr<TIsland>& i) {
        return i->iType >= 17 && i->iType <= 20 && std::abs(i->ParId) == ParId;
    });
    // The segments of the line by kind (9 to 16), the last of each.
    TIsland* segment[17] = {};
    for (const auto& i : x.IslandList)
        if (i->iType >= 9 && i->iType <= 16 && std::abs(i->ParId) == ParId)
            segment[i->iType] = i.get();
    const TQuarterRec& R = (ParId == 102 || ParId == 111 || ParId == 121) ? x.RKat : x.ROdo;
    const bool access = x.ConnectedRoad;
    const bool f = x.FlippedRoad2;
    for (int q = 1; q <= 4; ++q) {
        TIsland* M = segment[8 + q];
        TIsland* S = segment[12 + q];
        const bool cc = x.ConnectedAndCorner(q);
        // Without an access both segments are needed. On an access the main-road one may be
        // missing where cc is false, and the secondary-road one where it is true. At least one is
        // thus present, which start relies on.
        if (!(M || (access && !cc)) || !(S || (access && cc)))
            continue;
        const auto start = [&](bool fromMainInFirst) {
            TIsland& C = x.NewIsland(static_cast<uint8_t>(16 + q));
            C.Segments = false;
            const TIsland* from = fromMainInFirst ? (M ? M : S) : (S ? S : M);
            if (M) {
                C.ParId = M->ParId;
                C.UseColors = S ? S->UseColors : !M->UseColors;
            } else {
                C.ParId = S->ParId;
                C.UseColors = S->UseColors;
            }
            C.DistR = from->DistR;
            C.OnCut = from->OnCut;
            return &C;
        };
        // The quarters whose first outline takes its offset and cut state
        // from the main-road segment.
        TIsland* C = start(q == 1 || q == 4);
        // Which segment comes first, and which of the two is reversed.
        struct TPiece {
            bool Main;
            bool Reversed;
        };
        TPiece first, second;
        if (!access || !cc) {
            switch (q) {
            case 1: first = {true, false}, second = {false, f}; break;
            case 2: first = {false, f}, second = {true, true}; break;
            case 3: first = {false, !f}, second = {true, false}; break;
            default: first = {true, true}, second = {false, !f}; break;
            }
        } else {
            // Each case is the one above run backwards: the pieces change places and both Reversed
            // flags are negated.
            switch (q) {
            case 1: first = {false, !f}, second = {true, true}; break;
            case 2: first = {true, false}, second = {false, !f}; break;
            case 3: first = {true, true}, second = {false, f}; break;
            default: first = {false, f}, second = {true, false}; break;
            }
        }
        AppendSegment(x, first.Main ? M : S, C, first.Reversed, q, R);
        const bool split = (!access && M && S && M->OnCut != S->OnCut && ParId != 52 && ParId != 102) ||
                           (access && cc && (ParId == 111 || ParId == 121));
        if (split)
            C = start(q == 2 || q == 3);
        AppendSegment(x, second.Main ? M : S, C, second.Reversed, q, R);
    }
}

}  // namespace vialtro
