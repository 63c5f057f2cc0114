/*
 * Finds where curves cross chords, segments and each other, and edits curves at those crossings.
 * Each candidate pair of segments is judged by CalculateSegments, which writes a Result code, the
 * fractions s and t and the sides of the second segment's ends into a record. The search functions
 * keep one pending record, reuse it until it holds a crossing, and drop it if it is left over.
 * InsertIntersections and ClipCurveByChord then use the records, whose node pointers are not owned
 * and hold good just while those nodes exist.
 */
#include "road/sight/intersections.h"

#include "core/error.h"
#include "core/log.h"
#include "core/translate.h"

#include <cmath>

namespace vialtro::sight {

namespace {

constexpr double Tol = 1e-6;

// Offsets within the tolerance count as on the line: -0.2 gives -1, while -0.0000003 gives 0.
int SignOf(double h) { return std::fabs(h) < Tol ? 0 : (h < 0 ? -1 : 1); }

}  // namespace

// ---- one intersection ----

void TMyIntersection::CalculateSegments()
{
    const vcTVector2 &A = Node1->fPoint, &B = Node2->fPoint, &C = Node3->fPoint, &D = Node4->fPoint;
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    const double L = std::hypot(dx, dy);
    double t3 = 0, t4 = 0;
    const double h3 = SegmentOffsetOfPoint(C, A, B, t3);
    const double h4 = SegmentOffsetOfPoint(D, A, B, t4);
    if (std::fabs(h3 - h4) < Tol) {
        SideOf3 = SideOf4 = 0;
        if (std::fabs(h3) > Tol) {
            Result = 0;
            return;
        }
        // On a common line s and t are both positions along the first segment and bound the
        // overlap. Ends at 0.4 and 1.4 become s = 0.4 and t = 1, giving Result 2. GetPoint reads t
        // along the second segment, so it suits Result 1 and not this case.
        s = t3;
        t = t4;
        if (s > t)
            std::swap(s, t);
        if (s < -Tol)
            s = 0;
        if (t > 1.000001)
            t = 1.0;
        Result = s > 1.0 || t < 0.0 ? 0 : 2;
        return;
    }
    if ((h3 > Tol && h4 > Tol) || (h3 < -Tol && h4 < -Tol)) {
        Result = -1;
        return;
    }
    const double fx = D.X - C.X, fy = D.Y - C.Y;
    const double cx = C.X - A.X, cy = C.Y - A.Y;
    const double den = dy * fx - dx * fy;
    if (den == 0 || !std::isfinite(den)) {
        Result = 0;
        return;
    }
    // With A (0, 0), B (10, 0), C (4, -2) and D (4, 6), den is -80, s is 0.4 along AB and t is
    // 0.25 along CD, so the lines meet at (4, 0).
    s = (fx * cy - cx * fy) / den;
    t = (dx * cy - cx * dy) / den;
    const double f = std::hypot(fx, fy);
    // Multiplying by the lengths makes the tolerance a distance instead of a fraction, so long and
    // short segments are treated alike. An accepted s or t can therefore lie slightly outside 0 to
    // 1.
    if (-Tol < L * s && L * s < L + Tol && f * t * t < f * t + Tol) {
        Result = 1;
        SideOf3 = SignOf(h3);
        SideOf4 = SignOf(h4);
    } else {
        Result = 0;
    }
}

// Treats both segments as endless lines: unlike CalculateSegments it has no range test, so s and t
// may take values far outside 0 to 1. Result 2 means the same line, and s and t are then not set.
void TMyIntersection::Calculate()
{
    const vcTVector2 &A = Node1->fPoint, &B = Node2->fPoint, &C = Node3->fPoint, &D = Node4->fPoint;
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    // These are cross products, not distances: they grow with the length of AB. For A (0, 0), B
    // (10, 0) and C (4, 3), p3 is -30, so a point to the left of AB has side -1.
    const double p3 = (C.X - A.X) * dy - (C.Y - A.Y) * dx;
    const double p4 = (D.X - A.X) * dy - (D.Y - A.Y) * dx;
    if (std::fabs(p3 - p4) < Tol) {
        Result = std::fabs(p3) > Tol ? 0 : 2;
        return;
    }
    const double fx = D.X - C.X, fy = D.Y - C.Y;
    const double cx = C.X - A.X, cy = C.Y - A.Y;
    const double den = dy * fx - dx * fy;
    if (den == 0 || !std::isfinite(den)) {
        Result = 0;
        return;
    }
    s = (fx * cy - cx * fy) / den;
    t = (dx * cy - cx * dy) / den;
    Result = 1;
    SideOf3 = SignOf(p3);
    SideOf4 = SignOf(p4);
}

// Reads Node3, Node4 and t alone, so it still works after IntersectSegment has set Node1 and Node2
// to null.
void TMyIntersection::GetPoint(double& X, double& Y) const
{
    X = Node3->fPoint.X + (Node4->fPoint.X - Node3->fPoint.X) * t;
    Y = Node3->fPoint.Y + (Node4->fPoint.Y - Node3->fPoint.Y) * t;
}

// ---- the list ----

TMyIntersectionList::TMyIntersectionList(int PoolSize) : fPool(static_cast<size_t>(std::max(PoolSize, 0)), nullptr)
{
}

TMyIntersectionList::~TMyIntersectionList()
{
    // Clear hands the linked records back to the pool or deletes them; the loop then frees the
    // pooled ones.
    Clear();
    for (int i = 0; i < fAvailableInPool; ++i)
        delete fPool[static_cast<size_t>(i)];
}

pMyIntersection TMyIntersectionList::AcquireItem()
{
    pMyIntersection r;
    if (fAvailableInPool > 0) {
        r = fPool[static_cast<size_t>(--fAvailableInPool)];
        fPool[static_cast<size_t>(fAvailableInPool)] = nullptr;
        *r = TMyIntersection{};
    } else {
        r = new TMyIntersection;
    }
    ++fCount;
    return r;
}

// Does not unlink the record; the caller repairs the neighbours' links. The pointer must not be
// used afterwards, as the record is deleted or waits to be handed out again.
void TMyIntersectionList::ReleaseItem(pMyIntersection Item)
{
    if (fAvailableInPool < static_cast<int>(fPool.size()))
        fPool[static_cast<size_t>(fAvailableInPool++)] = Item;
    else
        delete Item;
    --fCount;
}

pMyIntersection TMyIntersectionList::AddAfterLast()
{
    pMyIntersection r = AcquireItem();
    r->fPrev = fLast;
    if (fLast)
        fLast->fNext = r;
    else
        fFirst = r;
    fLast = r;
    return r;
}

// Removes both ends and what lies between, and returns the number removed. ToIntersection must be
// FromIntersection or come after it, since the walk follows fNext.
int TMyIntersectionList::DeleteNodeRange(pMyIntersection FromIntersection, pMyIntersection ToIntersection)
{
    if (!FromIntersection || !ToIntersection)
        return 0;
    pMyIntersection before = FromIntersection->fPrev, after = ToIntersection->fNext;
    int n = 0;
    for (pMyIntersection p = FromIntersection; p;) {
        // Read before the release, which may delete p.
        pMyIntersection next = p->fNext;
        const bool last = p == ToIntersection;
        ReleaseItem(p);
        ++n;
        if (last)
            break;
        p = next;
    }
    (before ? before->fNext : fFirst) = after;
    (after ? after->fPrev : fLast) = before;
    return n;
}

void TMyIntersectionList::Clear()
{
    if (fFirst)
        DeleteNodeRange(fFirst, fLast);
}

// Adds each crossing to both curves and links the two nodes through fCoresponding. Node1 must
// belong to CurveA and Node3 to CurveB, and records sharing a segment must be adjacent and run in
// its direction.
void TMyIntersectionList::InsertIntersections(TCurve& CurveA, TCurve& CurveB)
{
    pCurveNode lastNode1 = nullptr, lastNode3 = nullptr, atA = nullptr, atB = nullptr;
    for (pMyIntersection r = fFirst; r; r = r->fNext) {
        vcTVector2 P;
        r->GetPoint(P.X, P.Y);
        if (r->Node1 != lastNode1) {
            lastNode1 = r->Node1;
            atA = r->Node1;
        }
        // A further crossing on the same segment goes after the one just inserted: s = 0.3 and
        // then 0.7 gives Node1, 0.3, 0.7, Node2. At s = 0 the segment's start node itself is used
        // and no duplicate is added.
        if (r->s > 0)
            atA = CurveA.AddAfter(atA, P);
        else
            atA = r->Node1;
        if (r->Node3 != lastNode3) {
            lastNode3 = r->Node3;
            atB = r->Node3;
        }
        if (r->t > 0)
            atB = CurveB.AddAfter(atB, P);
        else
            atB = r->Node3;
        atA->fCoresponding = atB;
        atB->fCoresponding = atA;
    }
}

// ---- curves against chords and curves ----

void IntersectCurveWithChord(const TCurve& Curve, TMyIntersectionList& List, pCurveNode NodeA, pCurveNode NodeB)
{
    IntersectCurveWithChord(Curve, List, NodeA, NodeB, Curve.First(), Curve.Last());
}

void IntersectCurveWithChord(const TCurve& Curve, TMyIntersectionList& List, pCurveNode NodeA, pCurveNode NodeB,
                             pCurveNode From, pCurveNode To)
{
    List.Clear();
    pMyIntersection pending = nullptr;
    // One past To, so the segment ending at To is still examined.
    const pCurveNode end = To ? To->fNext : nullptr;
    for (pCurveNode q = From ? From->fNext : nullptr; q && q != end; q = q->fNext) {
        pCurveNode p = q->fPrev;
        if (!pending) {
            pending = List.AddAfterLast();
            pending->Node1 = NodeA;
            pending->Node2 = NodeB;
        }
        pending->Node3 = p;
        pending->Node4 = q;
        pending->CalculateSegments();
        if (pending->Result == 1) {
            const double len = std::hypot(q->fPoint.X - p->fPoint.X, q->fPoint.Y - p->fPoint.Y);
            const double at = pending->t * len;
            // A crossing at a segment's end is left for the next segment, which finds it at its
            // start; otherwise a shared node would count twice. On a segment of length 20, t = 1
            // is passed on unless q ends the curve.
            if (at < len - Tol || (at < len + Tol && q == Curve.Last()))
                pending = nullptr;
        } else if (pending->Result == 2) {
            LogLine(TranslateText("Παρουσιάστηκαν πολλαπλές τομές"));
            pending = nullptr;
        }
    }
    if (pending)
        List.DeleteNodeRange(pending, pending);
}

void IntersectSegment(const TCurve& Curve, TMyIntersectionList& List, const vcTVector2& PointA,
                      const vcTVector2& PointB)
{
    TCurveNode a, b;
    a.fPoint = PointA;
    b.fPoint = PointB;
    IntersectCurveWithChord(Curve, List, &a, &b);
    // The end nodes are locals of this function, so the records must not keep pointing to them.
    for (pMyIntersection r = List.First(); r; r = r->fNext)
        r->Node1 = r->Node2 = nullptr;
}

// Replaces each stretch on the -1 side of the chord by the chord itself. With crossings at (2, 0)
// and (8, 0), the curve (1, -2), (3, 2), (7, 2), (9, -2) becomes (1, -2), (2, 0), (8, 0), (9, -2)
// when the middle nodes lie on that side.
void ClipCurveByChord(TCurve& Curve, TMyIntersectionList& List)
{
    for (pMyIntersection p = List.First(); p && p->fNext; p = p->fNext) {
        pMyIntersection q = p->fNext;
        if (p->SideOf4 != -1)
            continue;
        // The exception can come after earlier pairs have been clipped, so the curve may already
        // be changed when it is raised.
        if (p->Result == 2 || q->Result == 2)
            throw EVialtroError(TranslateText(
                "Πρόβλημα κατά τον υπολογισμό του απαιτούμενου πλευρικού ελεύθερου χώρου. Παρουσιάστηκαν πολλαπλές τομές"));
        vcTVector2 P, Q;
        p->GetPoint(P.X, P.Y);
        q->GetPoint(Q.X, Q.Y);
        // Taken before the insertions so that the range to delete covers the old nodes and leaves
        // out the two new ones.
        pCurveNode from = p->Node4, to = q->Node3;
        Curve.AddAfter(p->Node3, P)->fEnforcedByCliping = true;
        Curve.AddAfter(q->Node3, Q)->fEnforcedByCliping = true;
        // The stretch between the crossings, when it holds nodes: p's
        // segment ends at or before q's start.
        bool ordered = false;
        for (pCurveNode n = from; n; n = n->fNext)
            if (n == to) {
                ordered = true;
                break;
            }
        if (ordered)
            Curve.DeleteNodeRange(from, to);
        // q's segment start is gone now; q leaves the left side, so no pair
        // reads its nodes again.
    }
}

namespace {

bool XAscending(const TCurve& c)
{
    // Equal X values pass, so vertical steps still allow the sweep; the negated test makes a NaN
    // fail.
    for (pCurveNode n = c.First(); n && n->fNext; n = n->fNext)
        if (!(n->fNext->fPoint.X >= n->fPoint.X))
            return false;
    return true;
}

}  // namespace

void IntersectCurve(const TCurve& This, const TCurve& Other, TMyIntersectionList& List)
{
    List.Clear();
    if (!This.First() || !Other.First())
        return;
    // Diagrams along the road run in ascending X: a segment of This then
    // meets only the segments of Other whose X range reaches its own, and
    // those start no earlier than for the segment before. Other curves
    // compare every pair.
    const bool sweep = XAscending(This) && XAscending(Other);
    constexpr double Margin = 1e-5;
    pCurveNode start = Other.First()->fNext;
    pMyIntersection pending = nullptr;
    for (pCurveNode p = This.First()->fNext; p; p = p->fNext) {
        // A segment is skipped when both its ends are invalid; with one valid end it is still
        // tested.
        if (p->fInvalid && p->fPrev->fInvalid)
            continue;
        const double lo = p->fPrev->fPoint.X - Margin, hi = p->fPoint.X + Margin;
        // Segments of Other that end before lo cannot meet later segments of This either, so start
        // never moves back. For a segment from 100 to 101, those ending before 99.99999 are
        // dropped and the inner loop stops at one starting beyond 101.00001.
        if (sweep)
            while (start && start->fPoint.X < lo)
                start = start->fNext;
        for (pCurveNode q = sweep ? start : Other.First()->fNext; q; q = q->fNext) {
            if (sweep && q->fPrev->fPoint.X > hi)
                break;
            if (q->fInvalid && q->fPrev->fInvalid)
                continue;
            if (!pending)
                pending = List.AddAfterLast();
            pending->Node1 = p->fPrev;
            pending->Node2 = p;
            pending->Node3 = q->fPrev;
            pending->Node4 = q;
            pending->CalculateSegments();
            // A crossing at s = 1 or t = 1 is left to the following segment, which sees it at its
            // start. Overlaps, Result 2, leave no record here, unlike in IntersectCurveWithChord.
            if (pending->Result == 1 && pending->s < 1 && pending->t < 1)
                pending = nullptr;
        }
    }
    if (pending)
        List.DeleteNodeRange(pending, pending);
}

// Turns each run of invalid nodes into a level stretch at PlateauValue, so unlimited parts can be
// crossed like ordinary ones. Nodes (0, 50), invalid at 10 and 20, then (30, 80) give (0, 50), (0,
// PlateauValue), (30, PlateauValue), (30, 80).
std::unique_ptr<TCurve> MakeInfCurve(const TCurve& Source)
{
    auto out = std::make_unique<TCurve>(512);
    bool inRun = false;
    for (pCurveNode n = Source.First(); n; n = n->fNext) {
        if (n->fInvalid) {
            // The plateau begins at the X of the node before the run, or at the node's own X when
            // the curve starts invalid.
            if (!inRun)
                out->AddAfterLast(n->fPrev ? n->fPrev->fPoint.X : n->fPoint.X, PlateauValue);
            inRun = true;
            continue;
        }
        if (inRun)
            out->AddAfterLast(n->fPoint.X, PlateauValue);
        inRun = false;
        out->AddAfterLast(n->fPoint.X, n->fPoint.Y);
    }
    // A run that reaches the end has no valid node to close it, so the last X does.
    if (inRun && Source.Last())
        out->AddAfterLast(Source.Last()->fPoint.X, PlateauValue);
    return out;
}

}  // namespace vialtro::sight
