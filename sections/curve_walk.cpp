/*
 * Prepares two curves for a walk from crossing to crossing and decides the turn at each one.
 * InsertCrossings must run first, on the copies, since it gives the points the ids that
 * IndexCrossings then records. PointCarrying looks an id up from there, and TurnAtCrossing
 * compares directions around the point both curves stand at. The shared state is Tomh: an id from
 * 0 up, -1 for none, TomhVisited once passed.
 */
#include "sections/curve_walk.h"

#include "sections/curve_join.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"

#include <cmath>

namespace vialtro {

TWalkCurve::TWalkCurve(const TCurve& source)
{
    std::unique_ptr<TCloneable> clone = source.CloneObject();
    C.reset(dynamic_cast<TCurve*>(clone.release()));
}

void TWalkCurve::IndexCrossings()
{
    // Points whose Tomh runs -1, 2, 0, 2 give FirstAt {2, -1, 1}: id 0 first at index 2, id 1
    // nowhere, id 2 first at index 1.
    FirstAt.clear();
    for (int32_t i = 0; i < C->Count(); ++i) {
        const int32_t t = C->PList.GetItem(i)->Tomh;
        if (t < 0)
            continue;
        if (static_cast<size_t>(t) >= FirstAt.size())
            FirstAt.resize(static_cast<size_t>(t) + 1, -1);
        if (FirstAt[static_cast<size_t>(t)] < 0)
            FirstAt[static_cast<size_t>(t)] = i;
    }
}

int32_t TWalkCurve::PointCarrying(int32_t t) const
{
    // Marking points visited leaves the index usable, since the scan just moves on to the next
    // carrier; inserting or removing points shifts the positions and calls for IndexCrossings
    // again.
    if (t < 0 || static_cast<size_t>(t) >= FirstAt.size() || FirstAt[static_cast<size_t>(t)] < 0)
        return -1;
    // No point before the first that carried the id carries it; normally
    // that one still does.
    for (int32_t i = FirstAt[static_cast<size_t>(t)]; i < C->Count(); ++i)
        if (C->PList.GetItem(i)->Tomh == t)
            return i;
    return -1;
}

bool CurveIsFinite(const TCurve& c)
{
    // A single NaN or infinite coordinate is enough for false; an empty curve counts as finite.
    for (const TSecPoint* p : c.PList)
        if (!std::isfinite(p->X()) || !std::isfinite(p->Y()))
            return false;
    return true;
}

std::vector<TTomhPoint*> CrossingsInOrder(const TTomes& T, int32_t order)
{
    std::vector<TTomhPoint*> r;
    r.reserve(static_cast<size_t>(T.GetCount()));
    for (int32_t i = 0; i < T.GetCount(); ++i)
        if (TTomhPoint* t = T.GetTomh(i, order))
            r.push_back(t);
    return r;
}

bool InsertCrossings(const TTomes& T, TCurve& a, TCurve& b)
{
    // Ids left from an earlier use would otherwise be taken for crossings of T.
    for (TSecPoint* p : a.PList)
        p->Tomh = -1;
    for (TSecPoint* p : b.PList)
        p->Tomh = -1;
    const std::vector<TTomhPoint*> alongA = CrossingsInOrder(T, swCurve1);
    // Working backwards keeps the places of the remaining crossings valid: with crossings in
    // segments 2 and 5, inserting in 2 first would push the other to segment 6. On false, the
    // curves may already hold some of the crossings.
    for (auto it = alongA.rbegin(); it != alongA.rend(); ++it)
        if (!TomhToSecPoint(**it, a, 1))
            return false;
    const std::vector<TTomhPoint*> alongB = CrossingsInOrder(T, swCurve2);
    for (auto it = alongB.rbegin(); it != alongB.rend(); ++it)
        if (!TomhToSecPoint(**it, b, 2))
            return false;
    return true;
}

TSecPoint* NeighbourNotAt(const TCurve& c, int32_t pos, const TSecPoint& p, bool forward, int32_t& at)
{
    at = pos;
    // Bounded by the point count, so a curve whose points all coincide with p ends the search even
    // if the stepping goes round.
    for (int32_t steps = 0; steps < c.Count(); ++steps) {
        TSecPoint* q = forward ? c.NextPoint(at) : c.PrevPoint(at);
        if (!q)
            break;
        if (!SamePoint(q->X(), q->Y(), p.X(), p.Y()))
            return q;
    }
    at = -1;
    return nullptr;
}

int32_t TurnAtCrossing(const TCurve& cur, const TCurve& other, bool otherIsA, const TSecPoint& P,
                       const TSecPoint& Nx, TTurnRule rule)
{
    int32_t at = -1;
    const TSecPoint* K = NeighbourNotAt(other, other.MovePos, P, true, at);
    // A visited neighbour is dropped, so that the walk does not turn back onto a stretch it has
    // covered.
    if (K && K->Tomh == TomhVisited)
        K = nullptr;
    const TSecPoint* J = nullptr;
    if (otherIsA) {
        J = NeighbourNotAt(other, other.MovePos, P, false, at);
        if (J && J->Tomh == TomhVisited)
            J = nullptr;
    }
    const TSecPoint* H = NeighbourNotAt(cur, cur.MovePos, P, false, at);
    TSecPoint substitute;
    if (!H) {
        // At the start of an open curve there is no way in, so one is made up level with P,
        // opposite Nx: P at X 10 and Nx at 12 give 9.9, Nx at 8 gives 10.1.
        substitute.SetX(Nx.X() >= P.X() ? P.X() - 0.1 : P.X() + 0.1);
        substitute.SetY(P.Y());
        H = &substitute;
    }
    const double a = DirectionDegrees(&P, H), b = DirectionDegrees(&P, &Nx), c = DirectionDegrees(&P, J),
                 e = DirectionDegrees(&P, K);
    return rule == TTurnRule::Leftmost ? PickLeftmostContinuation(a, b, c, e) : PickRightmostContinuation(a, b, c, e);
}

}  // namespace vialtro
