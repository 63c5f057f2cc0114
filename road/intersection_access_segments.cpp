// The secondary road's outer lines through an access quarter: the line is
// continued over the cross-section stations of the access's helper road
// until it meets the main road, bending with the corner (or with the
// secondary road's own curvature when the helper roads carry full side
// slopes), broken where the side slope changes between cut and fill, and
// passing through the corner's points on the secondary and the main road.
//
// The helper road's stations may take other slope data for a while (the
// neighbour's at a moved corner, the main road's at a break against it);
// each gets its own values back before the segment is done.
#include "core/beep.h"
#include "core/log.h"
#include "geometry/circle_geometry.h"
#include "junctions/island.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_outline_pieces.h"
#include "road/intersection_side_slopes.h"
#include "road/intersection_station_memo.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

// The slope data of one side of a station, to be given back.
struct TSideSlope {
    // Stays null in a default record, which makes Restore do nothing; movedSaved relies on this
    // when no corner was moved.
    TDiaPlace* Station = nullptr;
    int32_t PranType = 0;
    double TafBi = 0, TafBo = 0, Taf = 0, TexBegin = 0, TexEnd = 0;
};

// References into the station itself, so a write through them changes the station at once. They
// must not outlive the station they were taken from.
struct TSideRefs {
    double &OdoUser, &KatUser, &TafBi, &TafBo, &Taf, &TexBegin, &TexEnd;
};

// Picks the left or right set of fields once, so that the functions below can be written without a
// branch per side. The order of the initialisers must match the member order of TSideRefs, since
// all are doubles and a mix-up would compile.
TSideRefs Side(TDiaPlace& d, bool left)
{
    if (left)
        return {d.OdoUserLeft, d.KatUserLeft, d.TafBiLeft, d.TafBoLeft, d.TafLeft, d.TexBeginLeft, d.TexEndLeft};
    return {d.OdoUserRight, d.KatUserRight, d.TafBiRight, d.TafBoRight, d.TafRight, d.TexBeginRight, d.TexEndRight};
}

// Copies the values, not the references, so the record stays valid while the station is
// overwritten. OdoUser and KatUser are left out because the two Take functions only read them.
// PranType covers both sides of the station, so it is saved whole.
TSideSlope Save(TDiaPlace& d, bool left)
{
    const TSideRefs r = Side(d, left);
    return {&d, d.PranType, r.TafBi, r.TafBo, r.Taf, r.TexBegin, r.TexEnd};
}

// The side must be the one given to Save; the record does not hold it, and the other one would
// write left values into right fields.
void Restore(const TSideSlope& s, bool left)
{
    if (!s.Station)
        return;
    const TSideRefs r = Side(*s.Station, left);
    s.Station->PranType = s.PranType;
    r.TafBi = s.TafBi;
    r.TafBo = s.TafBo;
    r.Taf = s.Taf;
    r.TexBegin = s.TexBegin;
    r.TexEnd = s.TexEnd;
}

// E takes the slope of its neighbour N on the side.
void TakeNeighbourSlope(TDiaPlace& E, TDiaPlace& N, bool left)
{
    // The offsets are measured from the road's axis side, so they are shifted by the difference of
    // the user widths and the slope keeps its shape. With OdoUser 6 on E and 5 on N, a TafBi of
    // 7.5 on N becomes 8.5 on E.
    const TSideRefs e = Side(E, left), n = Side(N, left);
    E.PranType = N.PranType;
    const double d = e.OdoUser - n.OdoUser, k = e.KatUser - n.KatUser;
    // Zero stands for a value that is not there and must stay zero; adding the shift would turn it
    // into a ditch offset. TexBegin and TexEnd have no such case and always move by k.
    e.TafBi = n.TafBi > 0 ? n.TafBi + d : 0;
    e.TafBo = n.TafBo > 0 ? n.TafBo + d : 0;
    e.Taf = n.Taf > 0 ? n.Taf + d : 0;
    e.TexBegin = n.TexBegin + k;
    e.TexEnd = n.TexEnd + k;
}

// The main road's slope offsets (X, W, G beyond its ditch bottom) on the
// side of station N.
void TakeMainSlope(TDiaPlace& N, bool left, bool MainDitch, double X, double W, double G)
{
    // A copy is needed because r writes into N: the lines below still read the old TexEnd, TafBi
    // and Taf after some of these fields have new values.
    const TSideSlope N0 = Save(N, left);
    const TSideRefs r = Side(N, left);
    // Colour 2 is cut, any other colour is handled as fill.
    const bool fill = N.PranColor(left) != 2;
    const bool ditchKept = fill ? N.TafrosUsed(left) == 1 : MainDitch;
    // Nothing is changed when the ditch is kept: for fill that is decided by the station's own
    // ditch, for cut by the main road's.
    if (ditchKept)
        return;
    const double odoUser = r.OdoUser, katUser = r.KatUser;
    // In fill the ditch is laid out from the old slope end. With TexEnd 8, X 0.5, W 1.5 and G 2,
    // TafBi is 8, TafBo 8.5, Taf 9.5, and both slope ends are 10. In cut the three ditch offsets
    // collapse onto the user edge, which leaves a ditch of no width.
    r.TafBi = fill ? N0.TexEnd : odoUser;
    r.TafBo = fill ? N0.TexEnd + X : odoUser;
    r.Taf = fill ? N0.TexEnd + W : odoUser;
    r.TexBegin = fill ? N0.TexEnd + G : katUser;
    r.TexEnd = fill ? N0.TexEnd + G : (r.TafBi > 0 ? N0.TafBi : N0.Taf);
}

// Cut and fill of the side exchanged in the station's slope type.
void SwapSlopeClass(TDiaPlace& N, bool left)
{
    // The type holds the class of both sides in one number: the left side exchanges 1 with 3 and 2
    // with 4, the right side 1 with 2 and 3 with 4. So the other side keeps its class. Any other
    // type is left as it is. Being its own inverse, a second call undoes the first.
    int& t = N.PranType;
    if (left) {
        if (t == 1 || t == 2)
            t += 2;
        else if (t == 3 || t == 4)
            t -= 2;
    } else if (t == 1 || t == 3) {
        t += 1;
    } else if (t == 2 || t == 4) {
        t -= 1;
    }
}

// Stations from MemoStation go through this before they are compared, since Undefined or a NaN
// would give a meaningless order against B, C or Hs.
bool Valued(double v) { return std::isfinite(v) && v != Undefined; }

// Only the point is wanted here; the distance that the call works out is dropped.
TRealPoint ProperPoint(const TRoad& road, int ParId, double Xth)
{
    TRealPoint P{0, 0};
    road.DistFromProperByXth(ParId, Xth, P);
    return P;
}

}  // namespace

// Works in four stages: set-up of the fixed targets, the stretch B to C on the helper road, the
// walk over its stations, and the closing piece. Prev is the point reached so far and Count tells
// how far the outline has begun: at 0 there is no point, at 1 Prev may be held without having been
// added, above 1 the outline runs on from Prev. Steps that draw must keep both in step.
void SecParlineInQuarter_Connected(TIntersection& x, int32_t RoadSetId, int ParId, int XthSign, double SecXth,
                                   double XthStart, double XthEnd, double CornerXth, TRealPoint CornerPoint,
                                   TRealPoint MainPoint, double Width)
{
    const int s = ParId < 0 ? -1 : 1;
    const bool left = s < 0;
    const int a = std::abs(ParId);
    const int q = x.QuarterFromSecSideSign(s, XthSign);
    // The kind is the quarter shifted by 12, so quarter 2 gives 14. Together with the unsigned
    // line number it names one segment. The removal comes before the early returns, so a line that
    // no longer has a segment loses its old one too.
    const uint8_t iType = static_cast<uint8_t>(12 + q);
    // A new update replaces the segment of its kind and line.
    RemoveOutlines(x, iType, a);
    THoriz* plan = x.Plan();
    TRoad* H = plan ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
    TRoad* sec = x.SecRoad();
    const TRoad* main = x.MainRoad();
    if (!H || !sec || !main || H->DiaPlaceList.empty())
        return;
    auto& L = H->DiaPlaceList;
    const int n = static_cast<int>(L.size());
    bool OnStart = false;
    MemoHalfSecond(x, OnStart);
    // Corner is tested all through the function: it lets the outline be drawn without any station
    // in the stretch and ends it at the corner's own end points instead of at a break against the
    // main road.
    const bool Corner = x.ConnectedAndCorner(q);
    const TQuarterRec& Rec = CornerRecOfLine(x, ParId);
    const bool Full = main->Options.FullHelpPrani;
    const bool slope = IsSlopeLine(ParId), ditch = IsDitchLine(ParId), edge = IsUserEdgeLine(ParId);
    // The turning sense is fixed by three flips: the quarter, the flipped road, and the corner.
    // Quarter 1 on an unflipped road gives true, and false as soon as Corner holds.
    bool CCW = (q == 1 || q == 2) != x.FlippedRoad2;
    if (Corner)
        CCW = !CCW;
    const int type = x.Options[q].QuarterType;
    // Number of pieces the corner consists of. With fewer than three the corner point is not a
    // target, with one the main road point is not one either; see PassedP1 and PassedP2.
    const int Parts = type == 0 ? 1 : type == 3 ? 2 : 3;
    const int mainId = a * x.QuarterSign(q);
    const int sm = mainId < 0 ? -1 : 1;
    // The main road is read at this single station: colour, ditch, width and the offsets below all
    // belong to Xm.
    const double Xm = x.MainXthOfCorner(Rec, sm, q == 3 || q == 4 ? +1 : -1);
    TRealPoint mainAt;
    int MainColor = 0, MainDitchFlag = 0;
    double InPlusWidth = main->DistFromAxisByXth(mainId, Xm, mainAt, MainColor, MainDitchFlag);
    bool MainDitch = MainDitchFlag == 1;
    const auto mainDist = [&](int id) {
        TRealPoint P;
        return main->DistFromAxisByXth(sm * id, Xm, P);
    };

    // ---- set-up ----
    bool MovedCorner = !Corner && CornerMovedFromFirstSolution(x, Rec, q);
    bool BreakAtMain = false, NotBeyond = false;
    // E0 is the helper road's station at the end where the walk starts or stops at the main road,
    // N0 the one next to it. A helper road with a single station has no N0, which rules out both
    // the moved corner's borrowing and the break.
    TDiaPlace* E0 = OnStart ? L.front().get() : L.back().get();
    TDiaPlace* N0 = n > 1 ? (OnStart ? L[1].get() : L[static_cast<size_t>(n) - 2].get()) : nullptr;
    // A break is needed when the helper road does not change its slope at that end by itself, yet
    // the main road has the other colour there.
    if (slope && !MovedCorner && N0 && TRoad::SamePranes(E0->PranType, N0->PranType, s) && !Corner)
        BreakAtMain = MainColor != E0->PranColor(left);
    if (BreakAtMain && MainColor == 2) {
        if (std::abs(mainId) == 121)
            InPlusWidth = mainDist(111);
        if (a == 111 || a == 121 || a == 141 || a == 143)
            InPlusWidth -= mainDist(142);
    }
    double X = 0, W = 0, G = 0, Z = 0;
    if (BreakAtMain) {
        const double h = mainDist(142);
        X = mainDist(143) - h;
        W = mainDist(141) - h;
        G = mainDist(111) - h;
        Z = mainDist(121) - h;
        // The direct break is possible only if these main road lines meet the helper road at least
        // 0.1 outside E0. With E0 at 0 on the start side, a line at -0.3 passes and one at -0.05
        // does not. One failure is enough; lines the main road lacks are skipped.
        for (int id : {a, 142, 143, 141, 111, 121}) {
            if (!main->ParLineByID(sm * id))
                continue;
            TRealPoint P;
            main->DistFromAxisByXth(sm * id, Xm, P);
            const double k = MemoStation(*H, P);
            const bool ok = Valued(k) && (OnStart ? k <= E0->KiloPos - 0.1 : k >= E0->KiloPos + 0.1);
            if (!ok) {
                BreakAtMain = false;
                // Remembered apart from BreakAtMain, which can also be false for other reasons. It
                // later drops the main road point after the crossing and reverses the colour at
                // the closing break.
                NotBeyond = true;
                break;
            }
        }
    }
    // P1 is the corner point on the secondary road, P2 the point on the main road. Passed at the
    // outset means that the line has no such target, so nothing will be joined to it.
    bool PassedP1 = Parts < 3 || XthStart > CornerXth || CornerXth > XthEnd;
    // Still a station on the secondary road; further down X2 is set anew as a station on the
    // helper road, and the walk compares with that one.
    double X2 = MemoStation(*sec, MainPoint);
    bool PassedP2 = Parts == 1 || ((type == 3 || type == 5) && x.ProperTaperLength(q) < 0.1) ||
                    (a == 121 && (XthStart > X2 || X2 > XthEnd));
    // Kept from before the set-up below may close a target for lack of a usable station.
    // stepRadius needs to know whether the corner had this piece at all, not whether it is still
    // to be joined.
    const bool P1Open = !PassedP1, P2Open = !PassedP2;
    double DistR0 = 0;
    bool OnCutNow = false, DitchNow = false;
    {
        // The station whose ditch, colour and width the outline starts with. Without one the start
        // stays at width 0, no cut and no ditch.
        int iRef = -1;
        const TDiaPlace* ref = Full && !OnStart ? L.front().get() : sec->DiaplaceBeforeXth(XthStart, iRef);
        if (ref) {
            DistR0 = ref->DistFromProper(ParId, true);
            OnCutNow = ref->PranColor(left) == 2;
            DitchNow = ref->TafrosUsed(left) == 1;
        }
    }

    // ---- the stretch on the helper road ----
    double B = 0, C = 0, Xc = 0, Hs = 0, Ss = 0;
    // JoinedSec starts as done without full slopes, as there is then no point PS to be joined.
    // With full slopes it stays false until the outline has been led through PS.
    bool Varies = false, JoinedSec = !Full;
    TRealPoint PS, Pend, Prev{0, 0};
    int Count = 0;
    if (Full) {
        // The same point as a station on both roads: Hs decides in the walk when PS is reached, Ss
        // is compared with the corner's end on the secondary road.
        Hs = MemoStation(*H, Rec.Sec[q]);
        Ss = MemoStation(*sec, Rec.Sec[q]);
    }
    const double slopeEnd = MemoStation(*H, CornerEndSecPoint(x, q, 121));
    if (OnStart) {
        if (Full) {
            TRealPoint unused;
            LineWidthVaries(*sec, SecXth, ParId, XthSign, unused);
            PS = LinePointAtXth(*sec, ParId, SecXth);
            Pend = LinePointAtXth(*sec, ParId, XthEnd);
            C = H->EndXth();
        } else {
            Varies = LineWidthVaries(*sec, XthEnd, ParId, XthSign, Pend);
            C = MemoStation(*H, Pend);
            PS = Pend;
        }
        if (!Valued(C)) {
            LogLine("Calc/SecParlineInQuarter_Connected Xth2 nul");
            return;
        }
        // Projection can land past the helper road, so C is held to its length; the other branch
        // holds B to 0 in the same way.
        C = std::fmin(C, H->EndXth());
        // Without a corner the stretch starts just inside the helper road, since the station range
        // takes only positions greater than B. With a corner it starts where the corner ends.
        B = Corner ? (slope ? slopeEnd : MemoStation(*H, Rec.Main[q])) : 0.01;
        Xc = MemoStation(*H, CornerPoint);
        const double limit = Full ? Hs : C;
        // The corner point counts only if it lies within the stretch. It is then moved onto the
        // helper road's own line, so that it fits the edge points of the stations. Otherwise Xc
        // takes the limit and the target is closed.
        if (!PassedP1 && Valued(Xc) && Xc <= limit) {
            CornerPoint = ProperPoint(*H, ParId, Xc);
        } else {
            Xc = limit;
            PassedP1 = true;
        }
        X2 = MemoStation(*H, MainPoint);
        if (!PassedP2 && Valued(X2) && B <= X2) {
            MainPoint = ProperPoint(*H, ParId, X2);
        } else if (a == 121) {
            X2 = B;
            PassedP2 = true;
        }
    } else {
        if (Full) {
            Varies = LineWidthVaries(*sec, SecXth, ParId, XthSign, PS);
            Prev = LinePointAtXth(*sec, ParId, XthStart);
            B = 0;
        } else {
            Varies = LineWidthVaries(*sec, XthStart, ParId, XthSign, Prev);
            B = MemoStation(*H, Prev);
            PS = Prev;
        }
        // The start point is already known and held in Prev, but not yet added to the outline;
        // that is the state Count 1.
        Count = 1;
        if (!Valued(B)) {
            LogLine("Calc/SecParlineInQuarter_Connected Xth1 nul");
            return;
        }
        B = std::fmax(B, 0.0);
        C = Corner ? (slope ? slopeEnd : MemoStation(*H, Rec.Main[q])) : H->EndXth() - 0.01;
        // The corner point handed in should lie at CornerXth on the secondary road; a difference
        // above 0.001 is signalled by a beep and the work goes on.
        if (std::abs(MemoStation(*sec, CornerPoint) - CornerXth) > 0.001)
            SystemBeep();
        Xc = MemoStation(*H, CornerPoint);
        const double limit = Full ? Hs : B;
        if (!PassedP1 && Valued(Xc) && limit <= Xc) {
            CornerPoint = ProperPoint(*H, ParId, Xc);
        } else {
            Xc = limit;
            PassedP1 = true;
        }
        X2 = MemoStation(*H, MainPoint);
        if (!PassedP2 && Valued(X2) && X2 <= C) {
            MainPoint = ProperPoint(*H, ParId, X2);
        } else {
            X2 = C;
            PassedP2 = true;
        }
    }
    if (!Valued(B) || !Valued(C))
        return;

    // ---- the range of stations ----
    if (ditch && H->SegmentTafros(B, C, left) < 1) {
        if (!MainDitch || Corner)
            return;
        OnCutNow = DitchNow = false;
    }
    int First = -1, Last = -1;
    // First and Last frame the stations strictly between B and C that have a slope type. With B
    // 0.01, C 30 and stations at 0, 10, 20 and 30 this gives the stations at 10 and 20.
    for (int i = H->FirstDiaplaceAfter(B); i < n && L[static_cast<size_t>(i)]->KiloPos < C; ++i) {
        const TDiaPlace& d = *L[static_cast<size_t>(i)];
        if (d.PranType >= 1 && B < d.KiloPos) {
            if (First < 0)
                First = i;
            Last = i;
        }
    }
    // Before the crossing the closing piece works with station Last + 1, so one station must
    // remain behind the walk.
    if (XthSign < 0 && Last == n - 1)
        --Last;
    // The walk reads station i - 1 at each step, so it cannot begin with station 0.
    if (XthSign > 0 && First == 0)
        First = 1;
    int M = -1;
    // No station to walk over: without a corner there is nothing to draw. At a corner M becomes
    // the nearest station outside the stretch, the last one before B or the first one after C, and
    // stands in for the ditch and parallel line checks.
    if (First < 1 || Last < 1) {
        if (!Corner)
            return;
        MovedCorner = false;
        if (OnStart) {
            for (int i = 0; i < n; ++i)
                if (L[static_cast<size_t>(i)]->KiloPos < B)
                    M = i;
        } else {
            for (int i = 0; i < n && M < 0; ++i)
                if (L[static_cast<size_t>(i)]->KiloPos > C)
                    M = i;
        }
        if (ditch && (M < 0 || L[static_cast<size_t>(M)]->TafrosUsed(left) != 1))
            return;
    }
    if (Full)
        M = -1;
    if ((a == 142 || a == 143) && !(M < 0 ? H->CheckCreatePar(ParId, First, Last) : H->CheckCreatePar(ParId, M, M)))
        return;
    TSideSlope movedSaved;
    // From here to the end E0 carries borrowed values, so no return may be put in between without
    // a Restore. Colour and ditch of the main road are replaced as well, so that the later
    // comparisons find no break at the moved corner.
    if (MovedCorner && N0) {
        movedSaved = Save(*E0, left);
        TakeNeighbourSlope(*E0, *N0, left);
        MainColor = E0->PranColor(left);
        MainDitch = E0->TafrosUsed(left) == 1;
        if (OnStart && !PassedP2 && N0->KiloPos > X2) {
            Prev = E0->GetEdgePoint(ParId);
            ++Count;
        }
    }

    // ---- the outline ----
    TIsland& island = x.NewIsland(iType);
    island.Segments = false;
    island.ParId = a;
    island.OnCut = OnCutNow;
    island.UseColors = slope;
    // For slope lines the start point is held only if the helper road's line has a width at B. If
    // not, Count is 0 and the walk looks for the first point itself.
    if (XthSign < 0 && slope) {
        Count = 0;
        double w = 0;
        TRealPoint at;
        if (const TParLine* line = H->ParLineByID(ParId); line && line->GetWidthXYAtXth(B, w, at))
            ++Count;
    }
    island.DistR = a == 121 && Width > 0 ? Width : DistR0;

    // The radius follows from the targets still open, so it has to be asked for before a join sets
    // its flag. In a corner of three pieces the walk before the crossing uses exit, main, then
    // entry radius, after the crossing entry, main, then exit. If the last piece never existed,
    // the main radius stays to the end.
    const auto stepRadius = [&]() {
        if (XthSign < 0) {
            if (!PassedP1)
                return x.CornerExitRadiusInRec(q, Rec);
            if (!PassedP2)
                return x.CornerMainRadiusInRec(q, Rec);
            return P2Open ? x.CornerEntryRadiusInRec(q, Rec) : x.CornerMainRadiusInRec(q, Rec);
        }
        if (!PassedP2)
            return x.CornerEntryRadiusInRec(q, Rec);
        if (!PassedP1)
            return x.CornerMainRadiusInRec(q, Rec);
        return P1Open ? x.CornerExitRadiusInRec(q, Rec) : x.CornerMainRadiusInRec(q, Rec);
    };
    const auto secLineRadius = [&](TRealPoint P, TRealPoint Q, double& r, bool& ccw) {
        SecLineRadius(P, Q, OnStart, CCW, *H, *sec, ParId, Hs, Ss, r, ccw);
    };
    // Reads DitchNow, Prev and Count as they are at the moment of the call; its result becomes the
    // flag of the target.
    const auto join = [&](TRealPoint Target, double r, bool ccw) {
        return JoinToPoint(ParId, DitchNow, ccw, r, Prev, Target, Count, island);
    };
    // An arc between two points, else the second point alone (the first
    // is where the outline already ends).
    const auto arcOrPoint = [&](TRealPoint P, TRealPoint Q, double r, bool ccw, bool ditchUsed) {
        if (!AddArcBetween(island, ParId, P, Q, r, ccw, ditchUsed)) {
            if (!ditchUsed && ditch)
                island.PenUpLastPoint();
            island.AddPoint(Q);
        }
    };
    // A user edge has no slope to change over, so all four points coincide and the line only gets
    // a bend point there.
    const auto helperEdgeChange = [&](double Xt) {
        TSlopeChange t;
        t.T1 = t.T2 = t.T3 = t.T4 = ProperPoint(*H, ParId, Xt);
        return t;
    };
    // The arc drawn from the corner end to the first station. It is remembered because a slope
    // change found right after it must shorten this arc instead of adding another.
    TIslandArc* pendingArc = nullptr;
    TRealPoint pendingFrom;

    // A station has its neighbour before it in the walk.
    for (int i = std::max(First, 1); First >= 0 && i <= Last; ++i) {
        TDiaPlace& St = *L[static_cast<size_t>(i)];
        TDiaPlace& N = *L[static_cast<size_t>(i) - 1];
        bool ccw1 = CCW, Trans = false;
        double r = 0;
        const bool change = H->ChangePranesNeeded(i, s);
        // 1. A slope change between the two stations.
        bool used = false;
        // A slope change is placed halfway between its stations: for 20 and 25 at 22.5.
        double Xm2 = (N.KiloPos + St.KiloPos) / 2;
        // Decides whether the change comes before the next fixed target. If so it is drawn here,
        // ahead of the joins in step 3; if not, step 4 or 5 draws it after them. Otherwise the
        // outline would run to the target and back again.
        if ((slope || Full) && change) {
            if (XthSign > 0) {
                used = B < Xm2 && (Xm2 < X2 || (PassedP2 && i == 1));
                if (!used && Full && !JoinedSec)
                    used = St.KiloPos > Hs && Xm2 < Hs;
                // Next to the main road with another colour, the place belongs to the break in
                // step 2.
                if (i == 1 && MainColor != N.PranColor(left))
                    used = false;
            } else if (!Full) {
                used = B < Xm2 && Xm2 < Xc;
            } else if (JoinedSec) {
                used = Hs < Xm2 && Xm2 < Xc;
            } else {
                used = St.KiloPos > Hs && Xm2 < Hs;
            }
        }
        if (used) {
            TSlopeChange T = edge && Full ? helperEdgeChange(Xm2) : SlopeChangePoints(14, *H, ParId, Xm2);
            r = stepRadius();
            OnCutNow = St.PranColor(left) == 2;
            // The piece up to the change still has the old class, which is the opposite of the new
            // station's. The new one is set only after the transition.
            island.OnCut = !OnCutNow;
            if (Full)
                secLineRadius(Prev, T.T1, r, ccw1);
            DitchNow = N.TafrosUsed(left) == 1;
            TIslandPoint* t1 = nullptr;
            if (!(Count >= 1 && r > 0 && AddArcBetween(island, ParId, Prev, T.T1, r, ccw1, DitchNow))) {
                if (i == 1)
                    island.AddPoint(T.T1);
                if (!DitchNow && ditch)
                    island.PenUpLastPoint();
                t1 = island.AddPoint(T.T1);
            }
            DitchNow = St.TafrosUsed(left) == 1;
            if (!edge)
                ContinueSlopeTransition(1, ParId, t1, OnCutNow, DitchNow, T, Count, island);
            island.OnCut = OnCutNow;
            // Keeps step 5 from drawing the same change a second time at this station.
            Trans = true;
            Prev = T.T2;
            ++Count;
        } else if (slope && Count == 0 && !Corner && MainColor != N.PranColor(left)) {
            // 2. A break against the main road.
            if (std::abs(InPlusWidth) / 2 > std::abs(G - Z))
                BreakAtMain = false;
            TSlopeChange T;
            if (BreakAtMain) {
                T.T1 = N.GetBreakEdgePoint(ParId, MainDitch ? 1 : 0, InPlusWidth);
                T.T2 = N.GetEdgePoint(ParId);
                T.T3 = T.T1;
                T.T4 = T.T2;
                if (a == 111) {
                    T.T3 = N.GetBreakEdgePoint(s * 121, MainDitch ? 1 : 0, InPlusWidth);
                    T.T4 = N.GetEdgePoint(s * 121);
                }
            } else {
                // N plays the main road for one call: with the main road's offsets and the
                // exchanged class, the change between the two roads can be worked out like one
                // between two stations. It must be restored at once, because the steps below read
                // N's own edge, colour and ditch.
                const TSideSlope saved = Save(N, left);
                TakeMainSlope(N, left, MainDitch, X, W, G);
                SwapSlopeClass(N, left);
                T = SlopeChangePoints(24, *H, ParId, Xm2);
                if (a == 121 && MainDitch)
                    T.T2 = T.T1;
                Restore(saved, left);
            }
            island.OnCut = MainColor == 2;
            if (MainDitch && ditch)
                island.AddPoint(T.T1);
            OnCutNow = St.PranColor(left) == 2;
            DitchNow = St.TafrosUsed(left) == 1;
            AddSlopeTransition(4, ParId, OnCutNow, DitchNow, T, Count, island);
            Prev = T.T2;
            // Takes Count past 1, so that step 5 goes on from Prev without adding it again.
            Count += 2;
        }
        // 3. The fixed targets.
        if (XthSign < 0 && !JoinedSec && St.KiloPos > Hs) {
            // The joins stand in the order in which the walk meets them: before the crossing PS,
            // corner point, main road point, after it the reverse. One station can pass several of
            // them, and each join moves on Prev and the radius for the next.
            r = stepRadius();
            bool c = CCW;
            secLineRadius(Prev, PS, r, c);
            JoinedSec = join(PS, r, c);
        }
        if (XthSign < 0 && !PassedP1 && St.KiloPos > Xc)
            PassedP1 = join(CornerPoint, stepRadius(), CCW);
        // The main road's lines do not lie clear of the helper road's end here, so the outline is
        // not led through its point.
        if (!PassedP2 && St.KiloPos > X2 && XthSign > 0 && NotBeyond)
            PassedP2 = true;
        if (!PassedP2 && St.KiloPos > X2)
            PassedP2 = join(MainPoint, stepRadius(), CCW);
        if (XthSign > 0 && !PassedP1 && St.KiloPos > Xc)
            PassedP1 = join(CornerPoint, stepRadius(), CCW);
        if (XthSign > 0 && !JoinedSec && St.KiloPos > Hs && !Corner) {
            r = stepRadius();
            bool c = CCW;
            secLineRadius(Prev, PS, r, c);
            JoinedSec = join(PS, r, c);
        }
        const TRealPoint Es = St.GetEdgePoint(ParId);
        if (Count < 1) {
            // 4. The first point.
            TRealPoint Q;
            if (Corner && a != 52) {
                Q = CornerEndSecPoint(x, q, ParId);
                if (a == 121) {
                    island.AddPoint(CornerEndSecPoint(x, q, 111));
                    if (Full)
                        island.AddPoint(Q);
                } else if (!JoinedSec && Ss < MemoStation(*sec, CornerEndSecPoint(x, q, s * 121))) {
                    r = stepRadius();
                    bool c = CCW;
                    secLineRadius(Q, PS, r, c);
                    JoinedSec = JoinToPoint(ParId, DitchNow, c, r, Q, PS, Count, island);
                }
                pendingFrom = Q;
                pendingArc = AddArcBetween(island, ParId, Q, Es, stepRadius(), CCW, St.TafrosUsed(left) == 1);
                ++Count;
            }
            if (MovedCorner) {
                Prev = N.GetEdgePoint(ParId);
                AddArcOrPoints(island, ParId, Prev, Es, stepRadius(), CCW, N.TafrosUsed(left) == 1, true);
                Prev = Es;
                ++Count;
            } else {
                // The point is only held. The increment at the end of the step makes Count 1, and
                // the next station or the closing piece adds it.
                Prev = Es;
            }
            if (slope) {
                OnCutNow = St.PranColor(left) == 2;
                DitchNow = St.TafrosUsed(left) == 1;
                if (change) {
                    double F = (N.KiloPos + St.KiloPos) / 2;
                    const TSlopeChange T = SlopeChangePoints(19, *H, ParId, F);
                    // The station's edge point is put aside because Prev goes back to the
                    // neighbour, from where the piece with the change is drawn; it becomes Prev
                    // again at the end.
                    const TRealPoint Ep = Prev;
                    Prev = N.GetEdgePoint(ParId);
                    // The change is not drawn if it lies before the corner's end, or if the
                    // neighbour's colour differs from the main road's.
                    if ((Corner && XthSign > 0 && F < slopeEnd) || MainColor != N.PranColor(left))
                        F = Undefined;
                    r = stepRadius();
                    if (r <= 0) {
                        if (Count == 1)
                            island.AddPoint(Prev);
                        island.AddPoint(Ep);
                    } else if (F != Undefined) {
                        island.OnCut = N.PranColor(left) == 2;
                        TRealPoint K;
                        double start = 0, end = 0;
                        const TRealPoint P0 = pendingArc ? pendingFrom : Prev;
                        if (ArcCenterFrom2Points(P0, T.T1, r, CCW, K, start, end)) {
                            // The arc from the corner end went all the way to the station. It is
                            // bent to end at T1 in place, and Changed tells the island so, as no
                            // new element is added.
                            if (pendingArc) {
                                pendingArc->K = K;
                                pendingArc->R = r;
                                pendingArc->A1 = start;
                                pendingArc->A2 = end;
                                pendingArc->OnCut = island.OnCut;
                                island.Changed();
                            } else {
                                island.AddArc(K, r, start, end, CCW);
                            }
                        } else {
                            island.AddPoint(T.T1);
                        }
                        // A ditch line is interrupted between the two sides of the change: the pen
                        // goes up at T1 and the line resumes from T2.
                        if (ditch)
                            island.AddPoint(T.T1)->PenUp = true;
                        OnCutNow = St.PranColor(left) == 2;
                        DitchNow = St.TafrosUsed(left) == 1;
                        island.OnCut = OnCutNow;
                        arcOrPoint(T.T2, Ep, r, CCW, DitchNow);
                    } else {
                        island.OnCut = OnCutNow;
                        arcOrPoint(Prev, Ep, r, CCW, DitchNow);
                    }
                    Prev = Ep;
                    ++Count;
                }
            }
        } else {
            // 5. A later point.
            const TRealPoint Ep = Es;
            r = stepRadius();
            if (Full) {
                secLineRadius(Prev, Ep, r, ccw1);
                // Above 1000 the piece is drawn as a straight line.
                if (r > 1000)
                    r = 0;
            }
            double Xt = Undefined;
            TSlopeChange T;
            if ((slope || Full) && !Trans && change) {
                Xt = (St.KiloPos + N.KiloPos) / 2;
                if (edge && Full)
                    T = helperEdgeChange(Xt);
                else
                    T = SlopeChangePoints(Full && std::abs(Xt - Hs) < 0.5 ? 99 : 12, *H, ParId, Xt);
            }
            int F = 0;
            if (XthSign < 0 && Xt != Undefined) {
                // Allows a change slightly before the start. With B 10 and an even width, a change
                // at 9.4 gives F 1 and is kept, as 9.4 is not below 9; one at 8.9 is dropped. If
                // the width varies, F is 0 and 9.4 is dropped as well.
                F = !Varies && Xt < B + 0.1 ? 1 : 0;
                if (Xt < B - F)
                    Xt = Undefined;
            }
            if (r > 0 && Xt != Undefined) {
                if (edge && Full) {
                    bool c = ccw1;
                    secLineRadius(Prev, T.T1, r, c);
                    AddArcOrPoints(island, ParId, Prev, T.T1, r, c, true, Count == 1);
                    ++Count;
                    secLineRadius(T.T2, Ep, r, c);
                    AddArcOrPoints(island, ParId, T.T2, Ep, r, c, true, false);
                } else {
                    DitchNow = N.TafrosUsed(left) == 1;
                    if (F == 0) {
                        arcOrPoint(Prev, T.T1, r, CCW, DitchNow);
                    } else {
                        // With the change at the very start there is no room for an arc before it,
                        // so the transition begins directly at Prev.
                        T = SlopeChangePoints(99, *H, ParId, Xt);
                        T.T1 = Prev;
                    }
                    OnCutNow = St.PranColor(left) == 2;
                    DitchNow = St.TafrosUsed(left) == 1;
                    ContinueSlopeTransition(2, ParId, nullptr, OnCutNow, DitchNow, T, Count, island);
                    island.OnCut = OnCutNow;
                    arcOrPoint(T.T2, Ep, r, CCW, DitchNow);
                }
            } else if (r > 0) {
                OnCutNow = St.PranColor(left) == 2;
                DitchNow = St.TafrosUsed(left) == 1;
                island.OnCut = OnCutNow;
                arcOrPoint(Prev, Ep, r, ccw1, DitchNow);
            } else {
                // Without a radius the held point has to be added explicitly; an arc would have
                // brought it along.
                if (Count == 1) {
                    island.AddPoint(Prev);
                    if (ditch && N.TafrosUsed(left) != 1)
                        island.PenUpLastPoint();
                }
                const bool stDitch = St.TafrosUsed(left) == 1;
                if (Xt != Undefined) {
                    AddSlopeTransition(5, ParId, St.PranColor(left) == 2, stDitch, T, Count, island);
                    if (ditch && !stDitch)
                        island.PenUpLastPoint();
                }
                if (ditch && !stDitch)
                    island.PenUpLastPoint();
                island.AddPoint(Ep);
                ++Count;
            }
            Prev = Ep;
        }
        ++Count;
    }

    // ---- after the walk ----
    const double slopeEndSec = MemoStation(*sec, CornerEndSecPoint(x, q, s * 121));
    // Targets beyond the last station were not met in the walk and are joined now, in the same
    // order as in step 3. PS counts only if it lies before the corner's end on the secondary road.
    if (XthSign < 0 && !JoinedSec && Ss < slopeEndSec) {
        double r = stepRadius();
        bool c = CCW;
        secLineRadius(Prev, PS, r, c);
        JoinedSec = join(PS, r, c);
    }
    if (XthSign < 0 && !PassedP1 && P1Open)
        PassedP1 = join(CornerPoint, stepRadius(), CCW);
    if (!PassedP2 && P2Open)
        PassedP2 = join(MainPoint, stepRadius(), CCW);
    if (XthSign > 0 && !PassedP1 && P1Open)
        PassedP1 = join(CornerPoint, stepRadius(), CCW);
    if (XthSign > 0 && !JoinedSec && a != 52 && !Corner && Ss < slopeEndSec) {
        double r = stepRadius();
        bool c = CCW;
        secLineRadius(Prev, PS, r, c);
        JoinedSec = join(PS, r, c);
    }

    TParLine* secLine = sec->ParLineByID(ParId);
    const double Xq = slopeEndSec;
    const TRealPoint Pq = Valued(Xq) ? LinePointAtXth(*sec, ParId, Xq) : TRealPoint{0, 0};
    // Lifts the pen on the secondary road's own line from the corner's end on, where the outline
    // has taken over its course.
    const auto cutSecLine = [&]() {
        if (secLine && Valued(Xq))
            secLine->PenUpFromToEnd(Xq, !OnStart);
    };
    if (XthSign > 0) {
        // ---- the end, after the crossing ----
        double Xt = Undefined;
        TSlopeChange T;
        // Nl is the last station walked over, Sl the one behind it. At the end of the list Sl
        // falls back to Nl, so the closing piece keeps the last known colour and ditch.
        const TDiaPlace* Nl = Last >= 0 && Last < n ? L[static_cast<size_t>(Last)].get() : nullptr;
        const TDiaPlace* Sl = Last + 1 >= 0 && Last + 1 < n ? L[static_cast<size_t>(Last) + 1].get() : Nl;
        if (Last >= 0 && (slope || Full) && H->ChangePranesNeeded(Last + 1, s) && Sl && Nl) {
            Xt = (Nl->KiloPos + Sl->KiloPos) / 2;
            T = edge && Full ? helperEdgeChange(Xt) : SlopeChangePoints(13, *H, ParId, Xt);
        }
        const TRealPoint Ee = Pend;
        double r = stepRadius();
        if (!Full && Xt != Undefined) {
            // The counterpart of F in step 5, at the far end. With C 30 and an even width a change
            // at 30.6 is kept and one at 31.2 dropped; then Sl goes back to Nl, since its slope
            // begins only behind the end.
            const int F = !Varies && Xt > C - 0.1 ? 1 : 0;
            if (Xt > C + F) {
                Xt = Undefined;
                Sl = Nl;
            }
        }
        const bool stDitch = Sl && Sl->TafrosUsed(left) == 1;
        const bool stCut = Sl && Sl->PranColor(left) == 2;
        if (r > 0 && Count >= 1) {
            bool c = CCW;
            if (Xt != Undefined) {
                double r1 = r;
                if (Full)
                    secLineRadius(Prev, T.T1, r1, c);
                AddArcOrPoints(island, ParId, Prev, T.T1, r1, c, Nl && Nl->TafrosUsed(left) == 1, false);
                ContinueSlopeTransition(3, ParId, nullptr, stCut, stDitch, T, Count, island);
                double r2 = r;
                bool c2 = CCW;
                if (Full)
                    secLineRadius(T.T2, Ee, r2, c2);
                AddArcOrPoints(island, ParId, T.T2, Ee, r2, c2, stDitch, false);
            } else {
                if (Full)
                    secLineRadius(Prev, Ee, r, c);
                AddArcOrPoints(island, ParId, Prev, Ee, r, c, stDitch, Count == 1);
            }
        } else {
            if (Count == 1)
                island.AddPoint(Prev);
            if (Xt != Undefined)
                AddSlopeTransition(6, ParId, stCut, stDitch, T, Count, island);
            // Nothing has been drawn, so the corner piece is the whole segment. With full slopes
            // it follows the secondary road's own radius to Pq and then goes to the end; otherwise
            // it goes to the end first, on to Pq, and the secondary road's line is cut there.
            if (Count == 0 && Corner && island.Count() == 0) {
                if (a == 121) {
                    island.AddPoint(CornerEndSecPoint(x, q, 111));
                    island.AddPoint(CornerEndSecPoint(x, q, 121));
                } else {
                    Prev = CornerEndSecPoint(x, q, ParId);
                    if (Full) {
                        const double rq = secLine ? secLine->GetRadiusAtXth(Xq) : -1;
                        AddArcOrPoints(island, ParId, Prev, Pq, rq, CCW, stDitch, true);
                        island.AddPoint(Pq);
                        island.AddPoint(Ee);
                    } else {
                        AddArcOrPoints(island, ParId, Prev, Ee, stepRadius(), CCW, stDitch, true);
                        double r2 = stepRadius();
                        bool c2 = CCW;
                        secLineRadius(Ee, Pq, r2, c2);
                        AddArcOrPoints(island, ParId, Ee, Pq, r2, c2, stDitch, true);
                        cutSecLine();
                    }
                }
            } else if (a == 121 && Full) {
                island.AddPoint(CornerEndSecPoint(x, q, 121));
                island.AddPoint(Pend);
            } else {
                island.AddPoint(Ee);
            }
        }
    } else if (MovedCorner && Last + 1 < n && Last + 1 >= 0) {
        // ---- the end, before the crossing ----
        const TDiaPlace& d = *L[static_cast<size_t>(Last) + 1];
        // Ends at the station behind the walk. Where that is E0, its edge comes from the borrowed
        // slope, so Restore must come later.
        AddArcOrPoints(island, ParId, Prev, d.GetEdgePoint(ParId), stepRadius(), CCW, d.TafrosUsed(left) == 1, false);
    } else if (Count != 1 && slope) {
        TDiaPlace* Nl = Last >= 0 && Last < n ? L[static_cast<size_t>(Last)].get() : nullptr;
        TDiaPlace* Sl = Last + 1 >= 0 && Last + 1 < n ? L[static_cast<size_t>(Last) + 1].get() : nullptr;
        double v = Undefined;
        TSlopeChange T;
        if (Nl && Sl && H->ChangePranesNeeded(Last + 1, s)) {
            v = (Nl->KiloPos + Sl->KiloPos) / 2;
            T = SlopeChangePoints(17, *H, ParId, v);
            // The change between the stations is drawn only if it leads to the main road's colour.
            if (MainColor != Sl->PranColor(left))
                v = Undefined;
        } else if (Sl && !Corner && MainColor != Sl->PranColor(left)) {
            v = Sl->KiloPos;
            if (std::abs(InPlusWidth) / 2 > std::abs(G - Z))
                BreakAtMain = false;
            if (BreakAtMain) {
                T.T1 = Sl->GetEdgePoint(ParId);
                T.T2 = Sl->GetBreakEdgePoint(ParId, MainDitch ? 1 : 0, InPlusWidth);
                T.T3 = T.T1;
                T.T4 = T.T2;
                if (a == 111) {
                    T.T3 = Sl->GetEdgePoint(s * 121);
                    T.T4 = Sl->GetBreakEdgePoint(s * 121, MainDitch ? 1 : 0, InPlusWidth);
                }
            } else {
                // As in step 2, the station plays the main road only until the change points are
                // known; the ditch and colour of Sl are read again below.
                const TSideSlope saved = Save(*Sl, left);
                TakeMainSlope(*Sl, left, MainDitch, X, W, G);
                SwapSlopeClass(*Sl, left);
                v = Nl ? (Nl->KiloPos + Sl->KiloPos) / 2 : Sl->KiloPos;
                T = SlopeChangePoints(27, *H, ParId, v);
                if (a == 121 && MainDitch)
                    T.T1 = T.T2;
                Restore(saved, left);
            }
        }
        const double r = stepRadius();
        if (Corner) {
            const TRealPoint Ee =
                v != Undefined && v > slopeEnd ? CornerEndMainPoint(x, q, ParId) : CornerEndSecPoint(x, q, ParId);
            arcOrPoint(Prev, Ee, r, CCW, true);
            if (a == 121)
                island.AddPoint(v != Undefined ? CornerEndMainPoint(x, q, 111) : CornerEndSecPoint(x, q, 111));
        } else if (v != Undefined) {
            const TDiaPlace* dn = Nl ? Nl : Sl;
            AddArcOrPoints(island, ParId, Prev, T.T1, r, CCW, dn && dn->TafrosUsed(left) == 1, Count == 1);
            island.OnCut = OnCutNow;
            OnCutNow = Sl && Sl->PranColor(left) == 2;
            DitchNow = Sl && Sl->TafrosUsed(left) == 1;
            // With a break the transition leads into the main road's slope, whose class is the
            // opposite of the station's.
            if (BreakAtMain || NotBeyond)
                OnCutNow = !OnCutNow;
            AddSlopeTransition(7, ParId, OnCutNow, DitchNow, T, Count, island);
        }
    } else if (Count == 1 && Corner) {
        // Only the held start point exists, so the segment is made of the corner's end alone. If
        // PS is done, it runs from Pq to Prev and the secondary road's line is cut; if not, from
        // Prev to Pq and, where PS lies more than 0.1 further on, through PS.
        if (!(a == 121 && !Full)) {
            const double rq = secLine ? secLine->GetRadiusAtXth(Xq) : -1;
            if (JoinedSec) {
                AddArcOrPoints(island, ParId, Pq, Prev, rq, CCW, true, true);
                cutSecLine();
            } else {
                double r = rq;
                bool c = CCW;
                secLineRadius(Prev, Pq, r, c);
                AddArcOrPoints(island, ParId, Prev, Pq, r, c, true, true);
                Prev = Pq;
                if (a != 121 && Xq + 0.1 < Ss) {
                    double r2 = stepRadius();
                    bool c2 = CCW;
                    secLineRadius(Prev, PS, r2, c2);
                    JoinedSec = join(PS, r2, c2);
                }
            }
        }
        if (a != 121 && stepRadius() > 0)
            AddArcOrPoints(island, ParId, Prev, CornerEndSecPoint(x, q, ParId), stepRadius(), CCW, true, false);
        if (a == 121) {
            island.AddPoint(CornerEndSecPoint(x, q, 121));
            island.AddPoint(CornerEndSecPoint(x, q, 111));
        }
    } else if (Count == 1) {
        // A lone held point is still added, so that it is not lost.
        island.AddPoint(Prev);
    }
    // Comes last because the closing pieces still read E0's borrowed edge, colour and ditch.
    Restore(movedSaved, left);
}

}  // namespace vialtro
