/*
 * Works out, metre by metre and for both directions of travel, how far an eye on the driver's path
 * sees before a roadside border cuts the view. FindAvailableVisibility prepares the lines, borders
 * and path, then runs Scan twice, the second time on reversed curves with the borders swapped. For
 * each eye, FindBlockedNode looks for the first hidden path node and SightEndBeyond turns the
 * blocker into the chainage where sight ends. The blocker passes between them through fLeftBlocker
 * and fRightBlocker, which each IsSightClear call overwrites, so the order of these calls matters.
 */
#include "road/sight/available_visibility.h"

#include "core/error.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "engine/vectors.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/sight/samplers.h"

#include <cmath>
#include <utility>

namespace vialtro::sight {

namespace {

inline constexpr double SimplifyTolerance = 0.1;
inline constexpr double FarFactor = 10000.0;

// Returns null when the road has neither line; FindAvailableVisibility tests the four lines it
// depends on.
const TParLine* LineOr(const TRoad& road, int preferred, int fallback)
{
    if (const TParLine* l = road.ParLineByID(preferred))
        return l;
    return road.ParLineByID(fallback);
}

// fInvalid is what marks sight as unlimited; the Undefined Y must not be read as a length.
void AddUnlimited(TCurve& c, double x)
{
    c.AddAfterLast(polyra::vcVector2(x, Undefined))->fInvalid = true;
}

}  // namespace

void TAvailableVisibilityFinder::LocateParLines()
{
    fOdostromaR = LineOr(*fRoad, 52, 51);
    fOdostromaL = LineOr(*fRoad, -52, -51);
    fKatastromaR = LineOr(*fRoad, 102, 101);
    fKatastromaL = LineOr(*fRoad, -102, -101);
}

void TAvailableVisibilityFinder::BuildBorders()
{
    for (bool right : {true, false}) {
        auto& border = right ? fRightBorder : fLeftBorder;
        if (border)
            border->Clear();
        else
            border = std::make_unique<TCurve>(64);
        const auto freeSpace = [right](const TDiaPlace& d) { return right ? d.FreeSpaceR : d.FreeSpaceL; };
        const auto defined = [](double v) { return v != Undefined && std::isfinite(v); };
        // Stations before the first usable value borrow it, and later gaps repeat the last one.
        // Free spaces Undefined, 4, Undefined, 6 give the offsets 4, 4, 4, 6, with the first and
        // third nodes invalid.
        double d = Undefined;
        for (const auto& s : fRoad->DiaPlaceList)
            if (defined(freeSpace(*s))) {
                d = freeSpace(*s);
                break;
            }
        for (const auto& s : fRoad->DiaPlaceList) {
            const double f = freeSpace(*s);
            const bool valid = defined(f);
            if (valid)
                d = f;
            double x = s->X, y = s->Y;
            int koryfi = 0, element = -1;
            const double az = fRoad->PointPerpToAxis(s->KiloPos, d, x, y, koryfi, element, 0);
            pCurveNode n = border->AddAfterLast(polyra::vcVector2(x, y));
            n->fXth = s->KiloPos;
            // An invalid node keeps its chainage and its place in the border, but IsSightClear
            // passes over it, so a gap in the data does not block the view.
            n->fInvalid = !valid || koryfi < 0 || az == Undefined || !std::isfinite(x) || !std::isfinite(y);
        }
    }
}

bool TAvailableVisibilityFinder::IsSightClear(const vcTVector2& P, const TCurveNode& c, pCurveNode LeftFrom,
                                              pCurveNode RightFrom)
{
    fLeftBlocker = fRightBlocker = nullptr;
    TCurveNode eye;
    eye.fPoint = P;
    // A border node on the road's side of the sight line blocks it; the
    // line then turns to the tightest obstacle up to the candidate.
    const auto scan = [&](pCurveNode from, double side) -> pCurveNode {
        pCurveNode blocker = nullptr;
        for (pCurveNode q = from; q && q->fXth < c.fXth; q = q->fNext) {
            if (q->fInvalid)
                continue;
            double t = 0;
            // The first blocker must lie between the eye and the candidate, hence 0 < t < 1. From
            // then on nodes are measured against the line from the eye to the current blocker, and
            // one still further inside replaces it.
            if (!blocker) {
                const double h = ChordOffsetOfNode(eye, c, *q, t) * side;
                if (h < 0 && t > 0 && t < 1)
                    blocker = q;
            } else if (ChordOffsetOfNode(eye, *blocker, *q, t) * side < 0) {
                blocker = q;
            }
        }
        return blocker;
    };
    // The side factor flips the offset's sign so that one test serves both borders. The left
    // border is searched when the right one is clear, so at most one blocker is set.
    fRightBlocker = scan(RightFrom, 1.0);
    if (fRightBlocker)
        return false;
    fLeftBlocker = scan(LeftFrom, -1.0);
    return !fLeftBlocker;
}

double TAvailableVisibilityFinder::SightEndBeyond(const vcTVector2& P)
{
    // Needs a preceding IsSightClear call that returned false; otherwise both blockers are null
    // and B is dereferenced below.
    const pCurveNode B = fLeftBlocker ? fLeftBlocker : fRightBlocker;
    TCurveNode eye, far;
    eye.fPoint = P;
    // The sight line is stretched far past the blocker so that it can reach the path again. With
    // the eye at (0, 0) and the blocker at (30, 2), it ends at (300000, 20000).
    far.fPoint = polyra::vcVector2(P.X + (B->fPoint.X - P.X) * FarFactor, P.Y + (B->fPoint.Y - P.Y) * FarFactor);
    IntersectCurveWithChord(*fDriversPath, fIntersections, &eye, &far);
    double result = Undefined;
    for (pMyIntersection r = fIntersections.First(); r; r = r->fNext) {
        if (r->Result != 1)
            continue;
        // Chainage is interpolated along the crossed path segment: from 180 to 190 with t = 0.55
        // it is 185.5.
        const double e = r->Node3->fXth + (r->Node4->fXth - r->Node3->fXth) * r->t;
        result = e;
        if (e > B->fXth)
            break;
    }
    // The records point to eye and far, which live on this stack frame, so the list must be
    // emptied before returning.
    fIntersections.Clear();
    return result;
}

pCurveNode TAvailableVisibilityFinder::FindBlockedNode(const vcTVector2& P, pCurveNode PathFrom,
                                                       pCurveNode LeftFrom, pCurveNode RightFrom)
{
    // Stopping at the first hidden node leaves the blocker fields describing that node, which is
    // what SightEndBeyond reads.
    for (pCurveNode c = PathFrom; c; c = c->fNext)
        if (!c->fInvalid && !IsSightClear(P, *c, LeftFrom, RightFrom))
            return c;
    return nullptr;
}

void TAvailableVisibilityFinder::ScanRight() { Scan(true); }
void TAvailableVisibilityFinder::ScanLeft() { Scan(false); }

void TAvailableVisibilityFinder::Scan(bool Right)
{
    const double S = fRoad->iDiaPlace(0)->KiloPos, E = fRoad->iDiaPlace(-1)->KiloPos;
    const TParLine& pavement = Right ? *fOdostromaR : *fOdostromaL;
    pCurveNode path = fDriversPath->First(), left = fLeftBorder->First(), right = fRightBorder->First();
    TPathHint hint;
    const double span = E > 0 ? E : 1;
    for (long i = 0;; ++i) {
        // k runs along the curves; on the left pass they are reversed and
        // k is the mirrored chainage of the real one, x.
        const double k = S + static_cast<double>(i);
        if (!(k < E))
            break;
        const double x = Right ? k : E - k + S;
        // Moves to the first node strictly ahead of the eye. The pointers are kept from one metre
        // to the next, so each curve is walked once per pass.
        const auto advance = [k](pCurveNode& p) {
            while (p && !(p->fXth > k))
                p = p->fNext;
            return p != nullptr;
        };
        if (!advance(path) || !advance(left) || !advance(right))
            break;
        vcTVector2 eye{};
        double value = Undefined;
        bool unlimited = true;
        // DriversPathPoint fills eye, so it has to run before FindBlockedNode uses it. If it
        // fails, the metre counts as unlimited.
        if (DriversPathPoint(*fRoad, pavement, Right, x, eye, hint) && FindBlockedNode(eye, path, left, right)) {
            const double e = SightEndBeyond(eye);
            // No sight end beyond the obstacle (near the road's end):
            // nothing limits the distance that can be told.
            if (e != Undefined) {
                // Both values are chainages along the curves as scanned, so the difference is the
                // length seen: an end at 185.5 from k = 120 gives 65.5.
                value = e - k;
                unlimited = false;
            }
        }
        if (unlimited)
            AddUnlimited(*fTarget, x);
        else
            fTarget->AddAfterLast(polyra::vcVector2(x, value));
        if (i % 100 == 0 && fProgress)
            fProgress(Right ? 0 : 1, k / span);
    }
    // Closes the curve at the end of the road. With a single station S equals E, the loop adds
    // nothing and this is the sole node.
    AddUnlimited(*fTarget, Right ? E : S);
}

void TAvailableVisibilityFinder::FindAvailableVisibility()
{
    if (fRoad->DiaPlaceList.empty())
        throw EVialtroError(TranslateText("Ο δρόμος δεν έχει διατομές."));
    LocateParLines();
    const TParLine* pathR = LineOr(*fRoad, 51, 52);
    const TParLine* pathL = LineOr(*fRoad, -51, -52);
    if (!fOdostromaR || !fOdostromaL || !pathR || !pathL)
        throw EVialtroError(TranslateText("Δεν βρέθηκαν οι γραμμές οδοστρώματος και καταστρώματος του δρόμου"));
    // Cleared after the checks, so a road that fails them leaves the earlier results as they were.
    fAvailableLengthR->Clear();
    fAvailableLengthL->Clear();
    BuildBorders();
    fDriversPath = std::make_unique<TCurve>(64);
    TDromosSampler sampler;
    sampler.fRoad = fRoad;
    sampler.fOdostromaR = pathR;
    sampler.fOdostromaL = pathL;
    sampler.fCurve = fDriversPath.get();
    sampler.LoadSamplesR();
    fTarget = fAvailableLengthR;
    if (fProgress)
        fProgress(0, 0);
    ScanRight();

    // Travelling the other way, the driver has the former left border on the right, so the borders
    // change roles as well as direction.
    fLeftBorder->Reverse();
    fRightBorder->Reverse();
    std::swap(fLeftBorder, fRightBorder);
    sampler.LoadSamplesL();
    fDriversPath->Reverse();
    fTarget = fAvailableLengthL;
    if (fProgress)
        fProgress(1, 0);
    ScanLeft();
    // The left pass adds its nodes from E down to S; reversing them puts the chainage in ascending
    // order, as on the right.
    fTarget->Reverse();

    for (TCurve* c : {fAvailableLengthR, fAvailableLengthL}) {
        TDouglasPeuckerCurveSimplifier s;
        s.fTolerance = SimplifyTolerance;
        s.fCurve = c;
        s.Simplify();
    }
    fLeftBorder.reset();
    fRightBorder.reset();
    fDriversPath.reset();
}

}  // namespace vialtro::sight
