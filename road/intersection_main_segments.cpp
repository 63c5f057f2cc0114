// The main road's outer lines around an intersection: each line is
// interrupted between the two corners of its side, and for each quarter
// there a segment follows the line from the corner station along the main
// road's stations into the corner.
#include "core/log.h"
#include "junctions/island.h"
#include "road/dia_place.h"
#include "road/intersection_outline_pieces.h"
#include "road/intersection_side_slopes.h"
#include "road/intersection_station_memo.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vialtro {

namespace {

// The value of a line at a station beyond its reference edge, signed to
// the side.
double StationValue(const TDiaPlace& d, int ParId)
{
    const bool left = ParId < 0;
    const double s = left ? -1 : 1;
    const double odoUser = left ? d.OdoUserLeft : d.OdoUserRight;
    const double katPlatos = left ? d.KatPlatosLeft : d.KatPlatosRight;
    switch (std::abs(ParId)) {
    case 52: return s * (odoUser - (left ? d.OdoPlatosLeft : d.OdoPlatosRight));
    case 102: return s * ((left ? d.KatUserLeft : d.KatUserRight) - katPlatos);
    case 111: return s * ((left ? d.TexBeginLeft : d.TexBeginRight) - katPlatos);
    case 121: return s * ((left ? d.TexEndLeft : d.TexEndRight) - katPlatos);
    case 141: return s * ((left ? d.TafLeft : d.TafRight) - odoUser);
    case 142: return s * ((left ? d.TafBiLeft : d.TafBiRight) - odoUser);
    case 143: return s * ((left ? d.TafBoLeft : d.TafBoRight) - odoUser);
    default: return 0;
    }
}

}  // namespace

// Takes the offset of line ParId at Xth from the two stations around it. Where both are of the
// same kind the offset is interpolated. Where the kind changes between them, the slope lines take
// one station's value instead of a blend. The result is signed like StationValue, and inWidth
// comes back unchanged when no pair of stations is found.
double FixWidthFromDiaplaces(const TIntersection& x, const TRoad& Road, double Xth, double XthSign, double inWidth,
                             int ParId)
{
    int i = -1;
    if (!Road.DiaplaceAfterXth(Xth, i))
        return inWidth;
    // The search gives the station after Xth, so one step back makes A and B enclose it. Before
    // the first station the first pair serves.
    if (i > 0)
        --i;
    const int n = static_cast<int>(Road.DiaPlaceList.size());
    if (i >= n - 1)
        return inWidth;
    const TDiaPlace& A = *Road.DiaPlaceList[static_cast<size_t>(i)];
    const TDiaPlace& B = *Road.DiaPlaceList[static_cast<size_t>(i) + 1];
    const bool left = ParId < 0;
    const int cA = A.PranColor(left), cB = B.PranColor(left);
    const int a = std::abs(ParId);
    if (a != 52)
        inWidth = 0;
    double fA = StationValue(A, ParId), fB = StationValue(B, ParId);
    if (a == 141 || a == 142 || a == 143) {
        // An offset that falls on the wrong side of the user edge becomes 0: positive values on
        // the left, negative ones on the right.
        const auto clamp = [left](double v) { return left ? (v > 0 ? 0 : v) : (v < 0 ? 0 : v); };
        fA = clamp(fA);
        fB = clamp(fB);
    }
    const double mid = (A.KiloPos + B.KiloPos) / 2;
    // With a connected road the nearer station decides. Otherwise the segment's side does: A for
    // the one before the intersection, B for the one after.
    const bool takeB = x.ConnectedRoad ? Xth > mid : XthSign > 0;
    if (cA != cB && (a == 111 || a == 141 || a == 142 || a == 143))
        return inWidth + (takeB ? fB : fA);
    if (cA != cB && a == 121) {
        const int begin = (left ? -1 : 1) * 111;
        const double w = inWidth + (takeB ? StationValue(B, begin) : StationValue(A, begin));
        if (!x.ConnectedRoad)
            return w;
        // The slope's width shrinks to zero midway between the stations, then grows again to B's.
        // With A at 100, B at 120 and a slope of 4 at A, station 105 gets 4 + 5 * (0 - 4) / 10 = 2
        // on top of w. The 0.01 limits keep the divisors away from zero.
        const double s = left ? -1 : 1;
        const auto slope = [&](const TDiaPlace& d) {
            return s * ((left ? d.TexEndLeft : d.TexEndRight) - (left ? d.TexBeginLeft : d.TexBeginRight));
        };
        if (Xth < mid && mid > A.KiloPos + 0.01)
            return w + slope(A) + (Xth - A.KiloPos) * (0 - slope(A)) / (mid - A.KiloPos);
        if (Xth >= mid && B.KiloPos > mid + 0.01)
            return w + (Xth - mid) * slope(B) / (B.KiloPos - mid);
        return w;
    }
    // Two stations at the same position would divide by zero below.
    if (B.KiloPos == A.KiloPos)
        return inWidth + fA;
    return inWidth + fA + (Xth - A.KiloPos) * (fB - fA) / (B.KiloPos - A.KiloPos);
}

// Finds the two corner stations and the line's widths there, interrupts the line between them,
// then turns the widths into distances for the corner lookup and builds the segment on each side.
// If a corner station can't be found, it returns before touching the line or its segments.
void CalcMainParLineSegment(TIntersection& x, int ParId)
{
    TRoad* main = x.MainRoad();
    if (!main || !main->ParLineByID(ParId))
        return;
    const TQuarterRec& R = CornerRecOfLine(x, ParId);
    const int a = std::abs(ParId);
    const int s = ParId < 0 ? -1 : 1;
    const int aID = a == 52 ? s * 51 : ParId;
    if (!main->ParLineByID(aID))
        return;
    double Xth1 = x.MainXthOfCorner(R, s, -1);
    double Xth2 = x.MainXthOfCorner(R, s, +1);
    if (IsSlopeLine(ParId)) {
        const int q1 = x.QuarterFromSigns(s, -1), q2 = x.QuarterFromSigns(s, +1);
        const auto endStation = [&](int q, double& X) {
            if (!x.ConnectedAndCorner(q))
                return;
            const TRealPoint P = (a == 111 || a == 121) ? CornerEndMainPoint(x, q, 121) : CornerEndMainPoint(x, q, a);
            X = MemoStation(*main, P);
        };
        endStation(q1, Xth1);
        endStation(q2, Xth2);
    }
    if (!std::isfinite(Xth1) || !std::isfinite(Xth2) || Xth1 == Undefined || Xth2 == Undefined || Xth1 < 0 ||
        Xth2 < 0)
        return;
    double e = LineWidthOrZero(*main, aID, Xth1), g = LineWidthOrZero(*main, aID, Xth2);
    // f and h keep a second value for the log below, which reports differences above 0.01.
    double f = e, h = g;
    if (!x.ConnectedRoad) {
        e = FixWidthFromDiaplaces(x, *main, Xth1, -1, e, ParId);
        g = FixWidthFromDiaplaces(x, *main, Xth2, +1, g, ParId);
    } else if (a == 52) {
        f = FixWidthFromDiaplaces(x, *main, Xth1, -1, e, ParId);
        // The line's own width stands unless the stations disagree by more than 0.5. With e =
        // 3.00, an f of 3.30 is merely logged, while 3.80 replaces e and leaves nothing to log.
        if (std::abs(f - e) > 0.5)
            e = f;
        h = FixWidthFromDiaplaces(x, *main, Xth2, +1, g, ParId);
        if (std::abs(h - g) > 0.5)
            g = h;
    }
    if (a != 52)
        main->ParLineByID(ParId)->PenUpSegmentSpecial(Xth1, Xth2, false, e, g);
    if (std::abs(e - f) > 0.01)
        LogRealPair(x.Name + " Main " + std::to_string(ParId) + " " + FixedTwo(Xth1) + " w1 w1b", e, f);
    if (std::abs(g - h) > 0.01)
        LogRealPair(x.Name + " Main " + std::to_string(ParId) + " " + FixedTwo(Xth2) + " w2 w2b", g, h);
    if (a == 52) {
        e = g = 0;
    } else if (a == 102) {
        if (s < 0) {
            e = -e;
            g = -g;
        }
    } else {
        e = std::abs(e);
        g = std::abs(g);
    }
    TRealPoint P;
    // P is filled anew by each lookup, so the first segment must be built before the second
    // lookup.
    double Xp = x.MainXthOfCornerAt(R, s, -1, e, P);
    if (x.ConnectedRoad)
        BuildMainSegmentConnected(x, ParId, -1, Xth1, Xth2, e);
    else
        BuildMainSegment(x, ParId, -1, Xth1, Xth2, Xp, P, e);
    Xp = x.MainXthOfCornerAt(R, s, +1, g, P);
    if (x.ConnectedRoad)
        BuildMainSegmentConnected(x, ParId, +1, Xth1, Xth2, g);
    else
        BuildMainSegment(x, ParId, +1, Xth1, Xth2, Xp, P, g);
}

// Builds one side's outline in station order. Before the intersection it runs from the line at
// XthA to the corner point P, and after it from P to the line at XthB. Stations in between are
// joined with the corner's radii if the line follows them.
void BuildMainSegment(TIntersection& x, int ParId, int XthSign, double XthA, double XthB, double XthP, TRealPoint P,
                      double Width)
{
    const TRoad* main = x.MainRoad();
    const TQuarterRec& R = CornerRecOfLine(x, ParId);
    // The left side has quarters 1 and 3, the right 2 and 4, so a left line before the
    // intersection gets kind 9 and a right one after it kind 12.
    const int qB = ParId < 0 ? 1 : 2, qA = ParId < 0 ? 3 : 4;
    const int q0 = XthSign < 0 ? qB : qA;
    const uint8_t iType = static_cast<uint8_t>(8 + q0);
    const int a = std::abs(ParId);
    const bool left = ParId < 0;
    TIsland& island = RenewOutline(x, iType, a);
    if (!main)
        return;
    const double mB = MemoStation(*main, x.Options[qB].MarkPoint);
    const double mA = MemoStation(*main, x.Options[qA].MarkPoint);
    // While n is 1, Prev is held but not yet in the outline; that is why the ends below add it
    // when nothing was joined to it.
    int n = 0;
    TRealPoint Prev{0, 0};
    if (XthSign < 0) {
        Prev = LinePointAtXth(*main, ParId, XthA);
        n = 1;
    }
    int iS = -1;
    const TDiaPlace* S = XthSign < 0 ? main->DiaplaceAfterXth(XthA, iS) : main->DiaplaceBeforeXth(XthB, iS);
    island.DistR = S ? S->DistFromProper(ParId, true) : 0;
    if (a == 121 && Width > 0)
        island.DistR = Width;
    // Without a station beyond P the side counts as cut. On fill, a ditch line ends here with no
    // points.
    island.OnCut = true;
    int iT = -1;
    if (const TDiaPlace* T = XthSign < 0 ? main->DiaplaceBeforeXth(XthP, iT) : main->DiaplaceAfterXth(XthP, iT))
        island.OnCut = T->PranColor(left) == 2;
    if (!island.OnCut && IsDitchLine(ParId))
        return;
    // A P that coincides with a corner station counts as already passed, which avoids a doubled
    // point.
    bool passed = std::abs(XthP - XthA) < 0.0005 || std::abs(XthP - XthB) < 0.0005;
    const bool single = a == 121 || (a == 111 && island.OnCut) || (passed && !IsUserEdgeLine(ParId));
    const auto insertP = [&](int q, bool ccw) {
        const double r = XthSign < 0 ? x.CornerEntryRadiusInRec(q, R) : x.CornerMainRadiusInRec(q, R);
        JoinToPoint(ParId, true, ccw, r, Prev, P, n, island);
        passed = true;
    };
    // Lines that don't walk the stations go straight between their end and P.
    const bool walk = IsUserEdgeLine(ParId) || (a == 111 && !island.OnCut) || single;
    const int count = static_cast<int>(main->DiaPlaceList.size());
    // The stations strictly between the two corner stations.
    const int from = single ? iS : main->FirstDiaplaceAfter(XthA);
    for (int i = from; walk && i >= 0 && i < count && (!single || i == iS); ++i) {
        const TDiaPlace& d = *main->DiaPlaceList[static_cast<size_t>(i)];
        const double K = d.KiloPos;
        if (!(K < XthB))
            break;
        // Stations between the two mark points lie inside the intersection and are left out.
        if (!(XthA < K) || !(K < mB || K > mA))
            continue;
        const int q = K < mB ? qB : qA;
        if (((q == 1 || q == 2) && XthSign > 0) || ((q == 3 || q == 4) && XthSign < 0))
            continue;
        const bool ccw = q == 1 || q == 3;
        // P goes in ahead of the first station beyond it, which keeps the points in station order.
        if (!passed && K > XthP)
            insertP(q, ccw);
        if (n == 0) {
            // Just the side after the intersection arrives here without a start point. A line
            // limited to one station doesn't start from it while it lies before P.
            if (XthSign <= 0 || passed || !single) {
                Prev = d.GetEdgePoint(ParId);
                n = 1;
            }
            continue;
        }
        double r = 0;
        bool join = true;
        if (XthSign < 0) {
            if (passed) {
                r = x.CornerMainRadiusInRec(q, R);
                // A single station is joined if it lies between P and the outer end of the
                // segment, not on the intersection's side of P.
                join = !single;
            } else {
                r = x.CornerEntryRadiusInRec(q, R);
            }
        } else if (passed) {
            r = x.CornerEntryRadiusInRec(q, R);
        } else {
            r = x.CornerMainRadiusInRec(q, R);
            join = !single;
        }
        if (join)
            JoinToPoint(ParId, true, ccw, r, Prev, d.GetEdgePoint(ParId), n, island);
    }
    // No station came after P in the loop, so it is still to be inserted.
    if (!passed && XthA < XthP && XthP < XthB)
        insertP(q0, q0 == 1 || q0 == 3);
    if (XthSign <= 0) {
        if (n == 1)
            island.AddPoint(Prev);
        return;
    }
    const TRealPoint Cur = LinePointAtXth(*main, ParId, XthB);
    const double r = passed ? x.CornerEntryRadiusInRec(qA, R) : x.CornerMainRadiusInRec(qA, R);
    const bool ccw = qA == 1 || qA == 3;
    if (r > 0 && n > 0) {
        JoinToPoint(ParId, true, ccw, r, Prev, Cur, n, island);
    } else {
        if (n == 1)
            island.AddPoint(Prev);
        island.AddPoint(Cur);
    }
}

// The variant for a connected road: no stations are walked. A connected corner joins the cut end
// of the line to the corner's end point, and otherwise the outline is the cut end alone.
void BuildMainSegmentConnected(TIntersection& x, int ParId, int XthSign, double XthA, double XthB, double Width)
{
    const TRoad* main = x.MainRoad();
    const TQuarterRec& R = CornerRecOfLine(x, ParId);
    const int a = std::abs(ParId);
    const int q = x.QuarterFromSigns(ParId < 0 ? -1 : 1, XthSign);
    const bool cc = x.ConnectedAndCorner(q);
    const uint8_t iType = static_cast<uint8_t>(8 + q);
    // A corner that has moved from its first solution gets no segment here, and its outlines are
    // removed.
    if (!cc && CornerMovedFromFirstSolution(x, R, q)) {
        RemoveOutlines(x, iType, a);
        return;
    }
    TIsland& island = RenewOutline(x, iType, a);
    if (!main)
        return;
    TRealPoint Prev{0, 0};
    if (XthSign < 0)
        Prev = LinePointAtXth(*main, ParId, XthA);
    TRealPoint at;
    int color = 0, ditch = 0;
    island.DistR = main->DistFromProperByXth(ParId, XthSign < 0 ? XthA : XthB, at, color, ditch);
    if (a == 121 && Width > 0)
        island.DistR = Width;
    island.OnCut = color == 2;
    if (ditch == 0 && IsDitchLine(ParId))
        return;
    const bool ccw2 = q == 2 || q == 4;
    const TParLine* line = main->ParLineByID(ParId);
    if (XthSign < 0) {
        island.AddPoint(Prev);
        if (!cc)
            return;
        if (a == 111 || IsDitchLine(ParId)) {
            // The arc takes the line's own radius at the cut, or -1 without a line, so that it
            // continues the line's curve.
            const double r = line ? line->GetRadiusAtXth(XthA) : -1;
            AddArcBetween(island, ParId, Prev, CornerEndMainPoint(x, q, ParId), r, ccw2, true);
        } else if (a == 121) {
            island.AddPoint(CornerEndMainPoint(x, q, 111));
        }
        return;
    }
    const TRealPoint Cur = LinePointAtXth(*main, ParId, XthB);
    if (cc && a == 121) {
        island.AddPoint(CornerEndMainPoint(x, q, 111));
        island.AddPoint(Cur);
    } else if (cc && (a == 111 || IsDitchLine(ParId))) {
        const TRealPoint From = CornerEndMainPoint(x, q, ParId);
        const double r = line ? line->GetRadiusAtXth(XthB) : -1;
        // If no arc can be built, the cut end is still added. Before the intersection this isn't
        // needed, since Prev is already in.
        if (!AddArcBetween(island, ParId, From, Cur, r, ccw2, true))
            island.AddPoint(Cur);
    } else {
        island.AddPoint(Cur);
    }
}

}  // namespace vialtro
