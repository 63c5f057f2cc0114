/*
 * Builds the computed areas enclosed between two curves of a section, and thins out crossings that
 * enclose next to nothing. CreateAreasBetween finds the crossings of two walk curves, inserts them
 * as points whose Tomh carries the crossing's id, and hands over to one of two walks. OpenWalk
 * starts on B and changes curve at crossings; ClosedWalk follows A from crossing to crossing. Both
 * keep the entry crossing in posA and posB and the exit in each curve's MovePos, from which Build
 * makes a ring that Classify codes or discards.
 */
#include "sections/curve_areas.h"

#include "sections/curve.h"
#include "sections/curve_walk.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

// An area of this size or less is removed from the section; ZeroPiece is the finer limit for the
// pieces between neighbouring crossings.
inline constexpr double ZeroArea = 1e-5;
inline constexpr double ZeroPiece = 1e-7;

struct TAreas {
    const TCurve& A;
    TDiatomh& Section;
    int32_t Way;
    TWalkCurve cA, cB;
    TTomes T;
    // Entry positions on cA and cB of the region being walked; negative while none is open, which
    // makes Build return without an area.
    int32_t posA = -2, posB = -2;

    TAreas(const TCurve& a, const TCurve& b, TDiatomh& section, int32_t way)
        : A(a), Section(section), Way(way), cA(a), cB(b)
    {
    }

    // Settles the work code from the sign of the ring's area, or removes e. It must be the last
    // use of e in Build, since e may be gone afterwards.
    void Classify(TEmbado& e)
    {
        if (A.isCompCurve)
            e.Road = -1000;
        double a = e.Embado();
        if (std::fabs(a) <= ZeroArea) {
            Section.RemoveItem(&e);
            return;
        }
        const TErgasiaItem& work = A.Catalogue().Ergasia(A.eCode());
        const int32_t plus = work.eCodePlus();
        const int32_t minus = work.eCodeMinus();
        int32_t code = plus;
        // Ways 3 and 4 read the sign in opposite senses: an area of -12.5 becomes 12.5 with the
        // minus code in way 3, but 12.5 with the plus code in way 4. The other ways take the plus
        // code whatever the sign.
        switch (Way) {
        case 3:
            if (a <= 0) {
                a = -a;
                code = minus;
            }
            break;
        case 4:
            if (a < 0)
                a = -a;
            else
                code = minus;
            break;
        default: a = std::fabs(a); break;
        }
        // A code of 0 means the work has no area on that side of the line.
        if (code == 0) {
            Section.RemoveItem(&e);
            return;
        }
        e.SetEmbado(a);
        e.SeteCode(code);
    }

    // The region from the crossing where the walk entered A to the one
    // where it came back onto B.
    void Build(bool clearBCodes)
    {
        TCurve& a = *cA;
        TCurve& b = *cB;
        const int32_t endA = a.MovePos, endB = b.MovePos;
        if (posA < 0 || posB < 0 || endA < 0 || endB < 0)
            return;
        TEmbado* e = Section.NewEmbado(ekComputed);
        e->SeteCode(A.eCode());
        e->Road = A.Road;
        e->NewPoint(-1, a.Point(posA));
        int32_t pos = posA;
        // Follows A in its current direction, so on a closed A the positions may wrap round; the
        // step count stops a walk that never meets endA.
        for (int32_t steps = 0; pos != endA && steps < a.Count(); ++steps) {
            TSecPoint* p = a.NextPoint(pos);
            if (!p)
                break;
            e->NewPoint(-1, *p);
        }
        e->CurveId = A.id;
        // Measured while the area holds only A's stretch; B's points, added below, must not count
        // in the length.
        e->CalcMhkos(a.Side(), a.EpendKind);
        if (posB >= endB) {
            Section.RemoveItem(e);
            return;
        }
        // B is taken backwards to close the ring. Point endB is skipped because it is the same
        // crossing as endA: with posB 2 and endB 5, points 4, 3 and 2 are added.
        for (int32_t i = endB - 1; i >= posB; --i) {
            TSecPoint* p = e->NewPoint(-1, b.Point(i));
            if (p && clearBCodes)
                p->fCode = p->eCode = 0;
        }
        e->CalcEmbado();
        Classify(*e);
    }

    void OpenWalk(TTurnRule rule)
    {
        TWalkCurve* cur = &cB;
        TWalkCurve* oth = &cA;
        posA = posB = -2;
        for (int32_t guard = 0; guard < 4 * (cA->Count() + cB->Count()) + 8; ++guard) {
            TCurve& c = **cur;
            TCurve& o = **oth;
            TSecPoint* P = c.NextPoint(c.MovePos);
            if (!P)
                return;
            // The crossing id has to be read before the visited mark overwrites it.
            const int32_t t = P->Tomh;
            P->Tomh = TomhVisited;
            int32_t at = -1;
            const TSecPoint* Nx = NeighbourNotAt(c, c.MovePos, *P, true, at);
            bool switched = false;
            // Nothing lies ahead on this curve. On B the walk is over; on A it can go on only if
            // it ended on a crossing, by going back to B there.
            if (!Nx) {
                if (cur == &cB || t < 0)
                    return;
                const int32_t k = cB.PointCarrying(t);
                if (k < 0)
                    return;
                cB->MovePos = k;
                cB->PList.GetItem(k)->Tomh = TomhVisited;
                switched = true;
            } else if (t >= 0) {
                const int32_t k = oth->PointCarrying(t);
                if (k < 0)
                    return;
                o.MovePos = k;
                o.PList.GetItem(k)->Tomh = TomhVisited;
                // Answer 2 takes the other curve reversed, 3 takes it in its present direction,
                // and anything else stays on this one.
                const int32_t answer = TurnAtCrossing(c, o, oth == &cA, *P, *Nx, rule);
                if (answer == 2)
                    o.ChangeMoveDirection();
                switched = answer == 2 || answer == 3;
            }
            if (!switched)
                continue;
            // Leaving B opens a region, and coming back from A closes it. Both MovePos stand on
            // the same crossing here, so the two positions match.
            if (cur == &cB) {
                posA = cA->MovePos;
                posB = cB->MovePos;
            } else {
                Build(false);
                posA = posB = -2;
            }
            std::swap(cur, oth);
        }
    }

    void ClosedWalk(TTurnRule rule)
    {
        TCurve& a = *cA;
        TCurve& b = *cB;
        const TTomhPoint* firstB = T.GetTomh(0, swCurve2);
        const TTomhPoint* lastB = T.GetTomh(T.GetCount() - 1, swCurve2);
        if (!firstB || !lastB)
            return;
        // The walk runs from the first crossing in B's order to the last, whatever their order
        // along A.
        const int32_t f = firstB->id, l = lastB->id;
        posA = cA.PointCarrying(f);
        posB = cB.PointCarrying(f);
        if (posA < 0 || posB < 0)
            return;
        a.MovePos = posA;
        b.MovePos = posB;
        const TSecPoint& P = b.Point(posB);
        const TSecPoint& PA = a.Point(posA);
        int32_t at = -1;
        const TSecPoint* K = NeighbourNotAt(a, posA, PA, true, at);
        if (K && K->Tomh == TomhVisited)
            K = nullptr;
        const TSecPoint* J = NeighbourNotAt(a, posA, PA, false, at);
        if (J && J->Tomh == TomhVisited)
            J = nullptr;
        // With A open to both sides the turn rule picks the direction; with only the backward side
        // free, A is reversed.
        if (K && J) {
            // Without an onward point on B there is nothing to turn from.
            const TSecPoint* Nx = NeighbourNotAt(b, posB, P, true, at);
            if (Nx && TurnAtCrossing(b, a, true, P, *Nx, rule) == 2)
                a.ChangeMoveDirection();
        } else if (!K) {
            a.ChangeMoveDirection();
        }
        for (int32_t guard = 0; guard <= a.Count(); ++guard) {
            TSecPoint* Q = a.NextPoint(a.MovePos);
            if (!Q || Q->Tomh < -1)
                return;
            const int32_t t = Q->Tomh;
            Q->Tomh = TomhVisited;
            if (t < 0)
                continue;
            const int32_t k = cB.PointCarrying(t);
            if (k < 0)
                return;
            b.MovePos = k;
            Build(true);
            // The next region starts where this one ended, even when Build dropped it because B's
            // position did not advance.
            posA = a.MovePos;
            posB = b.MovePos;
            if (t == l)
                return;
        }
    }
};

}  // namespace

void CreateAreasBetween(TCurve* A, TCurve* B, int32_t way)
{
    if (!A || !B || way < 1 || way > 6)
        return;
    auto* section = dynamic_cast<TDiatomh*>(A->Owner);
    if (!section || !CurveIsFinite(*A) || !CurveIsFinite(*B) || A->Count() < 2 || B->Count() < 2)
        return;
    TAreas w(*A, *B, *section, way);
    w.cA->FindTomes(*w.cB, w.T);
    if (w.T.GetCount() > 2) {
        const TTomhPoint* first = w.T.GetTomh(0, swCurve1);
        TTomhPoint* last = w.T.GetTomh(w.T.GetCount() - 1, swCurve1);
        // A closed curve that starts on a crossing meets it again at its end. The repeat goes only
        // when more than two crossings exist, so that at least two remain.
        if (SamePoint(first->X, first->Y, last->X, last->Y))
            w.T.Remove(last);
    }
    if (w.T.GetCount() < 2 || !InsertCrossings(w.T, *w.cA, *w.cB))
        return;
    TCurve& a = *w.cA;
    TCurve& b = *w.cB;
    b.MoveDirection = mdTowardsLast;
    b.MoveInCircle = false;
    b.MovePos = -1;
    a.MoveDirection = mdTowardsLast;
    a.MovePos = -1;
    a.MoveInCircle = A->isClosed();
    // The closing point repeats the first, and circular stepping would meet that place twice. It
    // is deleted before IndexCrossings so that the index describes the final points.
    if (a.MoveInCircle)
        a.DeletePoint(a.Count() - 1);
    w.cA.IndexCrossings();
    w.cB.IndexCrossings();
    switch (way) {
    case 1:
    case 5: w.OpenWalk(TTurnRule::Leftmost); break;
    case 2:
    case 6: w.OpenWalk(TTurnRule::Rightmost); break;
    case 3: w.ClosedWalk(TTurnRule::Leftmost); break;
    default: w.ClosedWalk(TTurnRule::Rightmost); break;
    }
}

// Drops crossings with a negligible piece on both sides along C1. If pieces between four crossings
// measure 0, 0 and 5, the first two crossings go and the last two stay around the 5.
void DropZeroAreaCrossings(const TCurve& C1, const TCurve& C2, TTomes& T, int32_t order)
{
    const std::vector<TTomhPoint*> along = CrossingsInOrder(T, swCurve1);
    const size_t n = along.size();
    if (n < 2)
        return;
    std::vector<char> zeroBefore(n, 0), zeroAfter(n, 0);
    // Nothing lies beyond the outer crossings, so their one inner piece decides for them.
    zeroBefore.front() = 1;
    zeroAfter.back() = 1;
    TSecPointList ring;
    const auto add = [&](double x, double y) {
        auto* p = new TSecPoint();
        p->SetX(x);
        p->SetY(y);
        ring.Add(p);
    };
    const auto addOf = [&](const TCurve& c, int32_t i) {
        if (i >= 0 && i < c.Count())
            add(c.GetX(i), c.GetY(i));
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const TTomhPoint& u = *along[i];
        const TTomhPoint& v = *along[i + 1];
        ring.Clear();
        add(u.X, u.Y);
        // t1 and t2 are the end points of the crossed segments: with u.t1 3 and v.t1 5, points 3
        // and 4 lie between the crossings.
        for (int32_t k = u.t1; k <= v.t1 - 1; ++k)
            addOf(C1, k);
        add(v.X, v.Y);
        for (int32_t k = v.t2 - 1; k >= u.t2; --k)
            addOf(C2, k);
        add(u.X, u.Y);
        double level = EmptyLimitMin;
        for (const TSecPoint* p : ring)
            level = std::min(level, p->Y());
        const bool zero = std::fabs(AreaAboveLevel(ring, level)) < ZeroPiece;
        zeroAfter[i] = zero;
        zeroBefore[i + 1] = zero;
    }
    bool allZero = true;
    for (size_t i = 0; i < n; ++i)
        allZero = allZero && zeroBefore[i] && zeroAfter[i];
    // Dropping by the general rule would leave no crossing at all, so the first and last in the
    // caller's order are kept.
    if (allZero) {
        const std::vector<TTomhPoint*> given = CrossingsInOrder(T, order);
        for (size_t i = 1; i + 1 < given.size(); ++i)
            T.Remove(given[i]);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        if (zeroBefore[i] && zeroAfter[i])
            T.Delete(along[i]->id);
}

}  // namespace vialtro
