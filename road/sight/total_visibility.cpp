/*
 * Follows two polylines at once, either to build their lower envelope or to add up the length
 * where one runs below the other. Both finders work on copies, add the crossings to both copies as
 * nodes linked through fCoresponding, and change to the other copy at each link. The caller sets
 * the curve pointers first and keeps ownership of the curves; fIntersections is scratch space,
 * emptied after each insertion.
 */
#include "road/sight/total_visibility.h"

#include "core/log.h"
#include "core/real_point.h"

#include <algorithm>
#include <cmath>

namespace vialtro::sight {

namespace {

// Writes unlimited sight in one form, an invalid node with an Undefined value at the same X. A
// value of 60000 ends up so, while exactly 49999 is kept as a number.
void AppendDiagramValue(TCurve& Out, const TCurveNode& n)
{
    if (n.fPoint.Y > UnlimitedAbove || n.fInvalid)
        Out.AddAfterLast(vcTVector2{{{n.fPoint.X, Undefined}}})->fInvalid = true;
    else
        Out.AddAfterLast(n.fPoint.X, n.fPoint.Y);
}

}  // namespace

void TTotalVisibilityFinder::FindLowerCurve(double)
{
    if (!fUpperCurve)
        return;
    // The output is emptied before the inputs are read, so it must not be one of them. With both
    // inputs empty it stays empty.
    fUpperCurve->Clear();
    const bool emptyA = !fCurveA || fCurveA->Count() == 0, emptyB = !fCurveB || fCurveB->Count() == 0;
    if (emptyA || emptyB) {
        // One side of the analysis has nothing (no crest ahead, say): the
        // total is what the other one says.
        const TCurve* other = emptyA ? (emptyB ? nullptr : fCurveB) : fCurveA;
        if (other)
            for (pCurveNode n = other->First(); n; n = n->fNext)
                AppendDiagramValue(*fUpperCurve, *n);
        return;
    }
    std::unique_ptr<TCurve> a = MakeInfCurve(*fCurveA);
    std::unique_ptr<TCurve> b = MakeInfCurve(*fCurveB);
    IntersectCurve(*a, *b, fIntersections);
    fIntersections.InsertIntersections(*a, *b);
    fIntersections.Clear();
    // Starts on the copy that is lower at its first node; on a tie that is b.
    pCurveNode n = b->First()->fPoint.Y > a->First()->fPoint.Y ? a->First() : b->First();
    // Each step moves along one of the two copies: never more steps than
    // their nodes.
    for (int64_t guard = int64_t(a->Count()) + b->Count() + 1; n && guard-- > 0;) {
        AppendDiagramValue(*fUpperCurve, *n);
        pCurveNode partner = n->fCoresponding;
        if (!partner) {
            n = n->fNext;
            continue;
        }
        // At a link the walk normally crosses over. It stays when its own curve drops from
        // unlimited to a real value while the partner goes on unlimited: with 60000 then 300 here
        // and 60000 next over there, 300 is the lower one.
        const bool stay = n->fPoint.Y > UnlimitedAbove && n->fNext && n->fNext->fPoint.Y < UnlimitedAbove &&
                          partner->fNext && partner->fNext->fPoint.Y > UnlimitedAbove;
        n = stay ? n->fNext : partner->fNext;
    }
}

void TAvailToNeededFiner::FindRatio()
{
    // Set first, so each early return leaves 0.
    fRatio = 0;
    if (!fTtlAvailVisLength || !fNeededVisLength || fTtlAvailVisLength->Count() == 0 ||
        fNeededVisLength->Count() == 0) {
        LogLine("Sight distance ratio: an empty available or needed curve, ratio 0");
        return;
    }
    const double x0 = fNeededVisLength->First()->fPoint.X, x1 = fNeededVisLength->Last()->fPoint.X;
    const double length = x1 - x0;
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0) || !std::isfinite(length)) {
        LogLine("Sight distance ratio: a needed curve of no length, ratio 0");
        return;
    }
    std::unique_ptr<TCurve> a = MakeInfCurve(*fTtlAvailVisLength);
    TCurve needed(64);
    // Undefined is a marker and is copied as it is; multiplied by the factor it would no longer
    // compare equal to Undefined.
    for (pCurveNode p = fNeededVisLength->First(); p; p = p->fNext)
        needed.AddAfterLast(p->fPoint.X, p->fPoint.Y == Undefined ? Undefined : p->fPoint.Y * fNeededMultiplier);
    IntersectCurve(*a, needed, fIntersections);
    fIntersections.InsertIntersections(*a, needed);
    fIntersections.Clear();
    double deficits = 0, start = 0;
    bool open = false;
    pCurveNode n;
    // While open is true the walk is on the available curve, which is then the lower one, and
    // start holds where that stretch began.
    if (needed.First()->fPoint.Y > a->First()->fPoint.Y) {
        n = a->First();
        open = true;
        start = n->fPoint.X;
    } else {
        n = needed.First();
    }
    for (int64_t guard = int64_t(a->Count()) + needed.Count() + 1; n && guard-- > 0;) {
        // Each link ends or begins a deficit. For a needed curve from 0 to 200 with too little
        // sight between 50 and 100, start becomes 50, deficits becomes 50 and the ratio is 1 - 50
        // / 200 = 0.75.
        if (pCurveNode partner = n->fCoresponding) {
            if (open)
                deficits += n->fPoint.X - start;
            else
                start = n->fPoint.X;
            open = !open;
            n = partner->fNext;
        } else {
            n = n->fNext;
        }
    }
    // A deficit that no crossing closes runs to the end of the needed curve.
    if (open)
        deficits += x1 - start;
    fRatio = std::clamp(1 - deficits / length, 0.0, 1.0);
}

}  // namespace vialtro::sight
