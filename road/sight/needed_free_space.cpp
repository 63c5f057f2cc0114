/*
 * Works out how much room beside the road must stay free so that a driver can see over the
 * stopping sight distance. Both boundary curves start as the deck edges; ClipSide then moves an
 * eye along the path in one-metre steps, draws the chord to the point one sight distance ahead and
 * cuts the boundary back to it. Later chords work on the already clipped curve, and
 * AssignClippedChainages keeps its chainages usable for the next search. FillDiagrams finally
 * measures the clipped curves at the road's stations, so it has to run last.
 */
#include "road/sight/needed_free_space.h"

#include "core/error.h"
#include "core/log.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "engine/vectors.h"
#include "geometry/line.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/samplers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vialtro::sight {

namespace {

// Gives the shortest text that reads back as the same double, independent of the locale. The
// buffer holds any double in this form, so the error code is not looked at.
std::string PlainNumber(double x)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

}  // namespace

TXYLookup DecelerationTable()
{
    static constexpr double Table[9][2] = {{50, 4.4}, {60, 4.2},  {70, 4.0},  {80, 3.8}, {90, 3.6},
                                           {100, 3.4}, {110, 3.3}, {120, 3.1}, {130, 3.0}};
    // The row count 9 must agree with the array and the loop.
    TXYLookup t(9);
    for (int i = 0; i < 9; ++i)
        t.Values()[static_cast<size_t>(i)] = polyra::vcVector2(Table[i][0], Table[i][1]);
    return t;
}

// Adds two seconds of travel at full speed to the braking length v * v / (2 * braking), with the
// grade s in percent and negative downhill. At 90 km/h, v = 25 and a = 3.6, a level road needs 50
// + 86.8 = 136.8 m; at -5 % braking falls to 3.1095 and the distance grows to 150.5 m.
double StoppingSightDistance(double v85, double a, double s)
{
    const double v = v85 * 0.2777777777777778;
    const double braking = a + 9.81 * 0.01 * s;
    // The negated test catches NaN as well as a downgrade that uses up the whole deceleration.
    // Callers must check for Undefined.
    if (!(braking > 0) || !std::isfinite(v)) {
        LogLine("Stopping sight distance: at " + PlainNumber(v85) + " km/h a grade of " + PlainNumber(s) +
                " % leaves no braking; the distance is undefined");
        return Undefined;
    }
    return v * 2.0 + v * 0.5 * v / braking;
}

TNeededFreeSpaceFinder::TNeededFreeSpaceFinder() : dCoeff(DecelerationTable()) {}

// Takes the mean grade over the stretch where braking would happen on a level road, from c to c +
// e ahead. At 90 km/h going forward from 1000 that is 1050 to 1136.8; a drop of 2.604 m gives s =
// -3 and a distance of about 144.5 m. Direction -1 looks the other way, so s keeps the sign the
// driver meets.
double TNeededFreeSpaceFinder::FindSh(double Xth, double Direction) const
{
    double v85 = Undefined;
    if (!fV85Line || fV85Line->YAtX(Xth, v85) < 0 || !std::isfinite(v85))
        throw EVialtroError(TranslateTextFmt("Δεν βρέθηκε V85 για την χιλιομετρική θέση %s", {PlainNumber(Xth)}));
    const double v = v85 * 0.2777777777777778;
    const double c = v * 2.0;
    const double a = dCoeff.ValueAt(v85);
    const double e = v * 0.5 * v / a;
    double s = 0;
    // Without a profile, without a height at either point or at zero speed the road counts as
    // level; e > 0 also prevents a division by zero.
    if (fLsePoly && e > 0) {
        const double z1 = fLsePoly->ValueAt(Xth + Direction * c);
        const double z2 = fLsePoly->ValueAt(Xth + Direction * (c + e));
        if (z1 != Undefined && z2 != Undefined)
            s = (z2 - z1) / e * 100;
    }
    return StoppingSightDistance(v85, a, s);
}

double TNeededFreeSpaceFinder::FindShForward(double Xth) const { return FindSh(Xth, 1.0); }
double TNeededFreeSpaceFinder::FindShBackward(double Xth) const { return FindSh(Xth, -1.0); }

// Gives clipped nodes with a negative chainage one interpolated by distance between their nearest
// neighbours that have one. ClipSide finds its window by comparing chainages, and a node left
// negative would look as if it lay before the road's start.
void AssignClippedChainages(TCurve& Curve, pCurveNode From, pCurveNode To)
{
    const pCurveNode end = To ? To->fNext : nullptr;
    // A null From means the start of the curve and a null To its end. The neighbours may be found
    // outside this range.
    for (pCurveNode n = From ? From : Curve.First(); n && n != end; n = n->fNext) {
        if (n->fXth >= 0 || !n->fEnforcedByCliping)
            continue;
        pCurveNode a = n->fPrev, b = n->fNext;
        while (a && a->fXth < 0)
            a = a->fPrev;
        while (b && b->fXth < 0)
            b = b->fNext;
        if (!a || !b) {
            n->fXth = a ? a->fXth : b ? b->fXth : 0;
            continue;
        }
        // With neighbours at 100 and 130 and distances of 10 and 20, the node gets 100 + 30 * 10 /
        // 30 = 110. If all three points coincide, it takes the chainage of a.
        const double da = std::hypot(n->fPoint.X - a->fPoint.X, n->fPoint.Y - a->fPoint.Y);
        const double db = std::hypot(n->fPoint.X - b->fPoint.X, n->fPoint.Y - b->fPoint.Y);
        n->fXth = da + db > 0 ? a->fXth + (b->fXth - a->fXth) * da / (da + db) : a->fXth;
    }
}

// The right side is scanned with rising chainage and the left with falling chainage, each in its
// own direction of travel. An exception from FindSh or from the clip leaves the curve clipped up
// to that point.
void TNeededFreeSpaceFinder::ClipSide(bool Right)
{
    TCurve& curve = Right ? *fNeededFreeSpaceRight : *fNeededFreeSpaceLeft;
    const TParLine& pavement = Right ? *fOdostromaR : *fOdostromaL;
    if (!curve.First())
        return;
    // The eye and the far point move along the path a sight distance apart, so each keeps its own
    // hint.
    TPathHint hint1, hint2;
    TCurveNode P1, P2;
    // The boundary nodes a chord can reach lie between its chainages; the
    // nodes on the side the chords leave behind are never clipped again,
    // so the walk to the window starts at the last node left behind.
    pCurveNode anchor = Right ? curve.First() : curve.Last();
    const double span = fMaxXth > 0 ? fMaxXth : 1;
    for (long k = 0;; ++k) {
        const double Xth = Right ? static_cast<double>(k) : fMaxXth - static_cast<double>(k);
        if (Right ? !(Xth < fMaxXth) : !(Xth > 0))
            break;
        if (k % 100 == 0 && fProgress)
            fProgress(Right ? 1 : 0, (Right ? Xth : fMaxXth - Xth) / span);
        const double Sh = Right ? FindShForward(Xth) : FindShBackward(Xth);
        if (Sh == Undefined || !std::isfinite(Sh))
            continue;
        const double X2 = Right ? Xth + Sh : Xth - Sh;
        if (Right ? X2 > fMaxXth : X2 < 0)
            break;
        if (!DriversPathPoint(*fRoad, pavement, Right, Xth, P1.fPoint, hint1) ||
            !DriversPathPoint(*fRoad, pavement, Right, X2, P2.fPoint, hint2))
            continue;
        // The window covers the chord's chainages plus the margin on both sides. An eye at 200
        // with Sh = 136.8 and a margin of 50 would search from 150 to 386.8, and the node just
        // outside each limit is taken in too.
        const double lo = (Right ? Xth : X2) - fWindowMargin, hi = (Right ? X2 : Xth) + fWindowMargin;
        pCurveNode from = nullptr, to = nullptr;
        if (Right) {
            while (anchor->fNext && anchor->fNext->fXth < lo)
                anchor = anchor->fNext;
            from = anchor;
            to = from;
            while (to->fNext && to->fXth <= hi)
                to = to->fNext;
        } else {
            while (anchor->fPrev && anchor->fPrev->fXth > hi)
                anchor = anchor->fPrev;
            to = anchor;
            from = to;
            while (from->fPrev && from->fXth >= lo)
                from = from->fPrev;
        }
        // From the eye in the direction of travel: the road lies on the
        // chord's left on both sides.
        IntersectCurveWithChord(curve, fIntersections, &P1, &P2, from, to);
        // A stretch to cut away needs a crossing where it begins and one where it ends.
        if (fIntersections.Count() < 2)
            continue;
        // The window's end nodes lie outside every clipped stretch and stay.
        ClipCurveByChord(curve, fIntersections);
        AssignClippedChainages(curve, from, to);
    }
}

void TNeededFreeSpaceFinder::FillDiagrams()
{
    // Records left by ClipSide may still name its local chord nodes, which no longer exist, so
    // they are dropped first.
    fIntersections.Clear();
    TDiagramma& left = fDiagrammata->ReNewDiagramma(-6, DiagramKindNames(-6).Full);
    TDiagramma& right = fDiagrammata->ReNewDiagramma(6, DiagramKindNames(6).Full);
    const auto& stations = fRoad->DiaPlaceList;
    const double n = static_cast<double>(stations.size());
    // One width hint per side, since the two decks are looked up in turn at each station.
    int hintR = 0, hintL = 0;
    for (size_t i = 0; i < stations.size(); ++i) {
        const TDiaPlace& d = *stations[i];
        const double K = d.KiloPos;
        const vcTVector2 C = polyra::vcVector2(d.X, d.Y);
        for (bool isRight : {true, false}) {
            double fx = C.X, fy = C.Y;
            int koryfi = 0, element = -1;
            // The far end of a ray 1000 long, square to the axis; the sign picks the side.
            const double az = fRoad->PointPerpToAxis(K, isRight ? 1000.0 : -1000.0, fx, fy, koryfi, element, 0);
            const TParLine& deck = isRight ? *fKatastromaR : *fKatastromaL;
            const double W = deck.GetWidthAtXthHinted(K, isRight ? hintR : hintL);
            double value = Undefined;
            if (koryfi >= 0 && az != Undefined) {
                IntersectSegment(isRight ? *fNeededFreeSpaceRight : *fNeededFreeSpaceLeft, fIntersections, C,
                                 polyra::vcVector2(fx, fy));
                pMyIntersection best = nullptr;
                // Of the real crossings the one nearest to the axis counts; overlaps are passed
                // over.
                for (pMyIntersection r = fIntersections.First(); r; r = r->fNext)
                    if (r->Result == 1 && (!best || r->s < best->s))
                        best = r;
                if (best) {
                    // If either end of the crossed segment comes from a clip, the offset is
                    // measured on the ray: s = 0.0125 gives 12.5. An untouched boundary still is
                    // the deck edge, so the deck width is used directly.
                    const bool clipped = best->Node3->fEnforcedByCliping || best->Node4->fEnforcedByCliping;
                    value = clipped ? best->s * 1000 : (isRight ? W : -W);
                }
            }
            const TRoadOptions& o = fRoad->Options;
            // A point is added even when the value is Undefined, so both diagrams cover all
            // stations. With W = 7.5, LeaRight = 0.25 and CircLane = 3.5, R is 7.5 - 0.25 - 1.75 =
            // 5.5; on the left a W of -7.5 gives the same 5.5.
            if (isRight)
                right.NewPoint(K, value).R = W - o.LeaRight - o.CircLane * 0.5;
            else
                left.NewPoint(K, value).R = -(W + o.LeaLeft + o.CircLane * 0.5);
        }
        if (i % 20 == 0 && fProgress)
            fProgress(2, static_cast<double>(i) / n);
    }
}

void TNeededFreeSpaceFinder::FindNeededFreeSpace()
{
    fOdostromaR = fRoad->ParLineByID(51);
    fOdostromaL = fRoad->ParLineByID(-51);
    fKatastromaR = fRoad->ParLineByID(101);
    fKatastromaL = fRoad->ParLineByID(-101);
    if (!fOdostromaR || !fOdostromaL || !fKatastromaR || !fKatastromaL)
        throw EVialtroError(TranslateText("Δεν βρέθηκαν οι γραμμές οδοστρώματος και καταστρώματος του δρόμου"));
    const TRoadPI* last = fRoad->iPI(-1);
    fMaxXth = last ? last->CurveEnd() : 0;
    // With a length of 0 both scans stop at their first step and the boundaries stay at the deck
    // edges.
    if (!std::isfinite(fMaxXth) || fMaxXth == Undefined)
        fMaxXth = 0;
    // Both boundaries must be loaded before ClipSide runs, as it returns at once on an empty
    // curve.
    TParLineSampler sampler;
    sampler.ACurve = fNeededFreeSpaceRight;
    sampler.ParLine = fKatastromaR;
    sampler.LoadSamples(Undefined, Undefined);
    sampler.ACurve = fNeededFreeSpaceLeft;
    sampler.ParLine = fKatastromaL;
    sampler.LoadSamples(Undefined, Undefined);
    if (fProgress)
        fProgress(0, 0);
    ClipSide(false);
    ClipSide(true);
    if (fDiagrammata)
        FillDiagrams();
}

}  // namespace vialtro::sight
