/*
 * Computes intersections and unions of polygon sets by walking their boundaries, and groups sets
 * that touch. Intersect works in phases that build on each other: MeetEdge plants linked vertices
 * in both operands, TraceResult settles the doubtful ways and has TraceRing collect the rings,
 * AddDisjointRings decides on the lists that met nothing, and Restore cleans the operands. The
 * phases communicate through marks on the operands' own vertices and lists, so the operands change
 * during a call and must not be used elsewhere meanwhile. Union, UnionAll and TPolySetMerger all
 * rest on Intersect.
 */
#include "parcels/kernel/poly_intersect.h"

#include "core/translate.h"

#include <algorithm>
#include <cstdio>

namespace vialtro::parcels {

namespace {

std::string Fixed2(double v)
{
    char buffer[64];
    // The text is cut at 63 characters, so an extreme coordinate shortens the message instead of
    // overrunning the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

TVertex* InsertAfter(TVertexList& l, TVertex* after, const TVector2& p)
{
    TVertex* n = l.AddAfter(after, p);
    // The mark tells Restore to delete this vertex once the operation ends.
    n->Temporal = true;
    return n;
}

}  // namespace

int32_t TStartPointList::Compare(const TDoubleListNode*, const TDoubleListNode*) const
{
    throw EGeometricError("Sorting not applicable to this class");
}

TStartPoint* TStartPointList::AddAfterLast(TVertex* va, TVertex* vb)
{
    TStartPoint* p = AddAfterLastT();
    p->v = {va, vb};
    return p;
}

void TPolyIntersector::Reset()
{
    fStartPoints.Clear();
    fIntersections.Clear();
    fEdgesB.clear();
    fSetA = fSetB = nullptr;
}

void TPolyIntersector::Restore(TPolySet& Set)
{
    for (int32_t i = 0; i < Set.Count(); ++i) {
        TVertexList* l = Set.Line(i);
        if (!l)
            continue;
        for (TVertex* v = l->First(); v;) {
            // The successor is read first, because v may be deleted in this step.
            TVertex* next = v->NextV();
            if (v->Temporal) {
                l->DeleteRange(v, v);
            } else {
                v->NotAccessible = false;
                v->StartPoint = nullptr;
                v->EdgePos = TEdgePos::edgeUndef;
            }
            v = next;
        }
        l->HasIntersections = false;
    }
}

TStartPoint* TPolyIntersector::Link(TVertex* a, TVertex* b)
{
    // A vertex carries at most one start point. A second link would overwrite the first and lead
    // the ring walk astray, so a vertex met twice ends the operation.
    if (a->StartPoint || b->StartPoint)
        throw EGeometricError(TranslateText("Απέτυχε η τομή πολυγώνων") + " aX : " + Fixed2(a->X()) + " aY : " + Fixed2(a->Y()) +
                              " bX : " + Fixed2(b->X()) + " bY : " + Fixed2(b->Y()));
    TStartPoint* p = fStartPoints.AddAfterLast(a, b);
    a->StartPoint = p;
    b->StartPoint = p;
    return p;
}

void TPolyIntersector::MeetEdge(TVertex* va1, TVertex* va2, TVertexList& lsta)
{
    fIntersectionFinder.FindIntersections(va1->Point, va2->Point, fEdgesB, fIntersections);
    if (fIntersections.Count() == 0)
        return;
    fIntersectionsExist = true;
    lsta.HasIntersections = true;
    // AddDisjointRings skips marked lists, since their share of the result comes from tracing.
    for (TIntersection* n = fIntersections.First(); n; n = static_cast<TIntersection*>(n->Next()))
        n->lstb->HasIntersections = true;
    // The meetings come sorted along the edge, so cur can move forward with each insertion. With
    // meetings at 2 and 5 from va1, the second vertex goes behind the first and not directly
    // behind va1.
    TVertex* cur = va1;
    auto intoA = [&](const TVector2& p) {
        cur = InsertAfter(lsta, cur, p);
        return cur;
    };
    using enum TIntersectionType;
    using enum TEdgePos;
    for (TIntersection* n = fIntersections.First(); n; n = static_cast<TIntersection*>(n->Next())) {
        TVertex* vb1 = n->vb1;
        TVertexList& lstb = *n->lstb;
        auto intoB = [&](const TVector2& p) { return InsertAfter(lstb, vb1, p); };
        const int32_t s = n->IntSubType();
        switch (n->IntType()) {
        case intVertex:
            // Subtype 4 joins the two start vertices, so nothing is inserted. Both ways are opened
            // without proof; TraceResult tests them later.
            if (s == 4) {
                TStartPoint* p = Link(cur, vb1);
                p->Path = {true, true};
            }
            break;
        case intSingle:
            // A's vertex lies on B's edge, so B alone needs a new vertex. A's way is secured at
            // once when the crossing direction shows A running into B; otherwise it waits for the
            // midpoint test, as B's way does.
            if (s == 1) {
                TStartPoint* p = Link(cur, intoB(cur->Point));
                p->Path = {true, true};
                p->PathSecure[0] = n->EdgePos() == edgeCrossingLR;
            } else if (s == 3) {
                // The mirror case: B's vertex lies on A's edge. The insertion moves cur, so the
                // link below joins the new vertex.
                intoA(vb1->Point);
                TStartPoint* p = Link(cur, vb1);
                p->Path = {true, true};
                p->PathSecure[1] = n->EdgePos() == edgeInner;
            } else if (s == 5) {
                intoA(n->I.P[0]);
                TStartPoint* p = Link(cur, intoB(n->I.P[0]));
                // At a true crossing one operand runs into the other while the other runs out, so
                // a single way is opened and secured: A's for edgeCrossingLR, B's otherwise.
                const int k = n->EdgePos() == edgeCrossingLR ? 0 : 1;
                p->Path[k] = true;
                p->PathSecure[k] = true;
            }
            break;
        case intCoSame:
            // Edges running together in one direction are followed along B alone, or the shared
            // stretch could be traced twice. The branches differ in who needs a vertex: A here,
            // neither operand in the next, B in the last.
            if (s >= 1 && s <= 3) {
                intoA(vb1->Point);
                TStartPoint* p = Link(cur, vb1);
                p->Path[1] = p->PathSecure[1] = true;
                cur->EdgePos = vb1->EdgePos = edgeCoSame;
            } else if (s == 4 || s == 8 || s == 9) {
                TStartPoint* p = Link(cur, vb1);
                p->Path[1] = p->PathSecure[1] = true;
                cur->EdgePos = vb1->EdgePos = edgeCoSame;
            } else if (s >= 5 && s <= 7) {
                TVertex* nb = intoB(cur->Point);
                TStartPoint* p = Link(cur, nb);
                p->Path[1] = p->PathSecure[1] = true;
                cur->EdgePos = nb->EdgePos = edgeCoSame;
            }
            break;
        case intCoDiff:
            if (s == 1) {
                // Along a stretch shared in opposite directions no ring may run: NotAccessible
                // bars the way arriving at the marked vertex. With A from (0,0) to (4,0) and B
                // from (3,0) to (-1,0), A gets a vertex at (3,0) and B one at (0,0). A may then go
                // on to (4,0) and B to (-1,0). The old cur is saved because intoA moves it.
                TVertex* old = cur;
                TVertex* na = intoA(vb1->Point);
                na->NotAccessible = true;
                TVertex* nb = intoB(old->Point);
                nb->NotAccessible = true;
                Link(old, nb)->Path[1] = true;
                Link(na, vb1)->Path[0] = true;
            } else if (s == 2 || s == 3) {
                intoA(vb1->Point)->NotAccessible = true;
                n->vb2->NotAccessible = true;
                Link(cur, vb1)->Path[0] = true;
            } else if (s == 4 || s == 5 || s == 8 || s == 9) {
                // Nothing is inserted or linked here; both edges are merely barred at their ends.
                va2->NotAccessible = true;
                n->vb2->NotAccessible = true;
            } else if (s == 6 || s == 7) {
                TVertex* nb = intoB(cur->Point);
                nb->NotAccessible = true;
                va2->NotAccessible = true;
                Link(cur, nb)->Path[1] = true;
            }
            break;
        default: break;
        }
    }
}

// Walks one ring from p until it returns there or no way is left. Take A as the square (0,0) to
// (2,2) and B as (1,1) to (3,3), both counter-clockwise. From (2,1) the ring follows A over (2,2)
// to the start point (1,2), changes to B, passes (1,1) and is back at (2,1): four vertices, area
// 1.
void TPolyIntersector::TraceRing(TStartPoint* p, TPolySet& Res)
{
    TVertexList* ring = Res.NewLine(true);
    TStartPoint* q = p;
    int arrived = -1;
    while (true) {
        std::array<bool, 2> usable{};
        // A way can be taken while it is open, proven to run inside the other operand, and not
        // barred at its next vertex.
        for (int k = 0; k < 2; ++k)
            usable[k] = q->Path[k] && q->PathSecure[k] && !q->v[k]->NextCyclic()->NotAccessible;
        if (!usable[0] && !usable[1]) {
            // No way leaves the first point: it can start no ring.
            if (q == p && arrived < 0)
                q->Path = {false, false};
            return;
        }
        // A ring arriving along A prefers to change to B, and one arriving along B to change to A;
        // staying on the same operand is the second choice. At the first point A goes first.
        const int side = arrived == 0 ? (usable[1] ? 1 : 0) : (usable[0] ? 0 : 1);
        // Each way is spent as it is taken, so no stretch is walked twice and the walk must end.
        q->Path[side] = false;
        auto append = [&](const TVertex* src) {
            TVertex* v = ring->AddAfterLast(src->Point);
            v->InitialOwner = src->EdgePos == TEdgePos::edgeCoSame ? u'C' : side == 0 ? u'A' : u'B';
        };
        TVertex* from = q->v[side];
        append(from);
        TVertex* w = from->NextCyclic();
        // The start point reached is not appended here but when the ring leaves it, so the closing
        // vertex does not appear twice. The loop stops at the latest on coming round to from,
        // which has a start point itself.
        while (!w->StartPoint) {
            append(w);
            w = w->NextCyclic();
        }
        q = w->StartPoint;
        arrived = side;
        if (q == p)
            return;
    }
}

void TPolyIntersector::TraceResult(TPolySet& Res)
{
    // Operands whose boxes lie apart have no meeting to look for.
    const TBox2 a = fSetA->FindBoundingBox(), b = fSetB->FindBoundingBox();
    const double m = 2 * GeomTolerance;
    if (a.P2.X + m < b.P1.X || b.P2.X + m < a.P1.X || a.P2.Y + m < b.P1.Y || b.P2.Y + m < a.P1.Y)
        return;
    // Only B's edges near A can meet an edge of A: gathered once, they spare
    // each edge of A a pass over the whole of B.
    TIntersectionFinder::GatherEdges(*fSetB, a, fEdgesB);
    const bool bDegenerate = std::any_of(fEdgesB.begin(), fEdgesB.end(), [](const TEdgeRun& e) {
        return e.From->X() == e.To->X() && e.From->Y() == e.To->Y();
    });
    for (int32_t i = 0; i < fSetA->Count(); ++i) {
        TVertexList* l = fSetA->Line(i);
        if (!l || l->Count() < 2)
            continue;
        // The edges as they were: vertices inserted by a meeting lie between
        // the two of its edge.
        std::vector<TVertex*> original;
        for (TVertex* v = l->First(); v; v = v->NextV())
            original.push_back(v);
        // An edge of A apart from B's box meets nothing of B (a degenerate
        // edge of either raises wherever it lies).
        auto meet = [&](TVertex* v1, TVertex* v2) {
            const bool degenerate = bDegenerate || (v1->X() == v2->X() && v1->Y() == v2->Y());
            if (!degenerate && (std::max(v1->X(), v2->X()) + m < b.P1.X || b.P2.X + m < std::min(v1->X(), v2->X()) ||
                                std::max(v1->Y(), v2->Y()) + m < b.P1.Y || b.P2.Y + m < std::min(v1->Y(), v2->Y())))
                return;
            MeetEdge(v1, v2, *l);
        };
        for (size_t k = 0; k + 1 < original.size(); ++k)
            meet(original[k], original[k + 1]);
        if (l->Closed)
            meet(original.back(), original.front());
    }
    for (TStartPoint* p = fStartPoints.First(); p; p = static_cast<TStartPoint*>(p->Next())) {
        // Ways opened without proof are tested at the middle of their first piece against the
        // other operand; a middle on the boundary closes the way too. This has to wait until all
        // edges have met: before that, the piece could still run across the other boundary and its
        // middle would prove nothing.
        for (int k = 0; k < 2; ++k) {
            if (!p->Path[k] || p->PathSecure[k])
                continue;
            TVertex* next = p->v[k]->NextCyclic();
            const TVector2 mid{(p->v[k]->X() + next->X()) / 2, (p->v[k]->Y() + next->Y()) / 2};
            if (next->NotAccessible || fPointPosFinder.PointInPolygon(k == 0 ? *fSetB : *fSetA, mid) !=
                                           TPointPos::pntInner)
                p->Path[k] = false;
            else
                p->PathSecure[k] = true;
        }
    }
    // With 4 start points the limit is 14 rings; reaching it counts as a failed trace and raises.
    const int32_t bound = fStartPoints.Count() + 10;
    // A start point with two open ways may begin a further ring in a later pass, so passes repeat
    // until one finds no open way.
    while (true) {
        bool any = false;
        for (TStartPoint* p = fStartPoints.First(); p; p = static_cast<TStartPoint*>(p->Next()))
            if (p->Path[0] || p->Path[1]) {
                any = true;
                TraceRing(p, Res);
            }
        if (Res.Count() >= bound)
            throw EGeometricError(TranslateText("Απέτυχε η τομή πολυγώνων"));
        if (!any)
            break;
    }
    Res.PackLines();
}

void TPolyIntersector::AddDisjointRings(TPolySet& Res)
{
    auto add = [&](TPolySet& from, TPolySet& other, const char* message) {
        for (int32_t i = 0; i < from.Count(); ++i) {
            TVertexList* l = from.Line(i);
            if (!l || l->HasIntersections || l->Count() == 0)
                continue;
            // A list that met nothing lies wholly on one side of the other boundary, so its first
            // vertex speaks for all. A small square inside a large one is copied, while the large
            // one, whose first vertex lies outside, is dropped. A vertex on the boundary
            // contradicts the missing meeting and raises.
            const TPointPos pos = fPointPosFinder.PointInPolygon(other, l->First()->Point);
            if (pos == TPointPos::pntInner)
                l->CopyTo(*Res.NewLine(l->Closed));
            else if (pos == TPointPos::pntCoincident)
                throw EGeometricError(message);
        }
    };
    add(*fSetA, *fSetB, "Vertex lists were not expected to intetrsect");
    add(*fSetB, *fSetA, "Vertex lists were not expected to intersect");
    // TraceRing creates its ring before it knows whether a way leaves the point, so empty rings
    // can be left over.
    for (int32_t i = 0; i < Res.Count(); ++i)
        if (Res.Line(i) && Res.Line(i)->Count() == 0)
            Res.DelLine(i);
    Res.PackLines();
}

void TPolyIntersector::Intersect(TPolySet& ASet, TPolySet& BSet, TPolySet& Res, int32_t Action)
{
    if (&Res == &ASet || &Res == &BSet)
        throw EVialtroError("The result of an intersection cannot be one of its operands");
    Reset();
    if (Action == 0)
        Res.Clear();
    // Reset ahead of the early return, so that IntersectionsExist answers for this call and not
    // for an earlier one.
    fIntersectionsExist = false;
    if (ASet.Count() == 0 || BSet.Count() == 0) {
        Res.Clear();
        return;
    }
    fSetA = &ASet;
    fSetB = &BSet;
    try {
        TraceResult(Res);
        AddDisjointRings(Res);
    } catch (...) {
        // The operands are cleaned before the exception leaves; Union counts on that when it turns
        // them back in its own handler.
        Reset();
        Restore(ASet);
        Restore(BSet);
        Res.Clear();
        throw;
    }
    Reset();
    Restore(ASet);
    Restore(BSet);
}

void TPolyIntersector::Union(TPolySet& ASet, TPolySet& BSet, TPolySet& Res)
{
    if (&Res == &ASet || &Res == &BSet)
        throw EVialtroError("The result of a union cannot be one of its operands");
    fIntersectionsExist = false;
    // Empty operands are settled here because Intersect would answer them with an empty set, while
    // the union is the other operand.
    if (ASet.Count() == 0) {
        BSet.CopyTo(Res);
        return;
    }
    if (BSet.Count() == 0) {
        ASet.CopyTo(Res);
        return;
    }
    // A reversed ring exchanges its inside and outside. For two squares far apart, each reversed
    // ring therefore finds its first vertex inside the other, both are copied, and the last Negate
    // yields two squares in their first direction.
    ASet.Negate();
    BSet.Negate();
    try {
        Intersect(ASet, BSet, Res, 0);
    } catch (...) {
        ASet.Negate();
        BSet.Negate();
        throw;
    }
    Res.Negate();
    ASet.Negate();
    BSet.Negate();
}

void UnionAll(const std::vector<TPolySet*>& Polys, TPolySet& ASet)
{
    ASet.Clear();
    TPolyIntersector intersector;
    for (TPolySet* p : Polys) {
        if (!p)
            continue;
        // Each step needs a fresh target, since Union refuses an operand as its result. ASet must
        // not be among Polys, because it is emptied before the first step. If a step throws, ASet
        // keeps the union reached so far.
        TPolySet united;
        intersector.Union(ASet, *p, united);
        ASet.SwapLines(united);
    }
}

bool TPolySetMerger::Touch(int32_t i, int32_t j) const
{
    const int32_t n = static_cast<int32_t>(fPolySets.size());
    if (i == j || i < 0 || j < 0 || i >= n || j >= n)
        return false;
    // Calculate fills the half with i < j, so the order of the arguments does not matter. With 4
    // sets, Touch(3, 1) reads index 1 * 4 + 3 = 7.
    if (i > j)
        std::swap(i, j);
    return fAdjMat[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)] != nullptr;
}

void TPolySetMerger::Calculate(const std::vector<TPolySet*>& Polys)
{
    fAdjMat.clear();
    fComponents.clear();
    // The pointers are kept, not the sets: none may be null, and they must stay alive until the
    // last ConstructComponent.
    fPolySets = Polys;
    const size_t n = fPolySets.size();
    if (n == 0)
        return;
    fAdjMat.resize(n * n);
    std::vector<TBox2> boxes(n);
    for (size_t i = 0; i < n; ++i)
        boxes[i] = fPolySets[i]->FindBoundingBox();
    auto apart = [&](const TBox2& a, const TBox2& b) {
        const double m = 2 * GeomTolerance;
        return a.P2.X + m < b.P1.X || b.P2.X + m < a.P1.X || a.P2.Y + m < b.P1.Y || b.P2.Y + m < a.P1.Y;
    };
    auto united = std::make_unique<TPolySet>();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (apart(boxes[i], boxes[j]))
                continue;
            fIntersector.Union(*fPolySets[i], *fPolySets[j], *united);
            // A set lying wholly inside another without a boundary meeting does not count as
            // touching.
            if (fIntersector.IntersectionsExist()) {
                fAdjMat[i * n + j] = std::move(united);
                // The same target serves pair after pair until one keeps it; the move leaves a
                // null pointer, so a new set is needed.
                united = std::make_unique<TPolySet>();
            }
        }
    fVisited.assign(n, false);
    // Components come out ordered by their lowest member index, and a set touching no other forms
    // one alone.
    for (size_t i = 0; i < n; ++i)
        if (!fVisited[i]) {
            fComponents.emplace_back();
            Visit(static_cast<int32_t>(i), fComponents.back());
        }
}

void TPolySetMerger::Visit(int32_t i, std::vector<int32_t>& Component)
{
    // Depth first without recursion: the members in the order a recursive
    // walk in index order would reach them.
    std::vector<std::pair<int32_t, int32_t>> stack{{i, 0}};
    fVisited[static_cast<size_t>(i)] = true;
    Component.push_back(i);
    const int32_t n = static_cast<int32_t>(fPolySets.size());
    while (!stack.empty()) {
        auto& [at, next] = stack.back();
        while (next < n && (fVisited[static_cast<size_t>(next)] || !Touch(at, next)))
            ++next;
        if (next >= n) {
            stack.pop_back();
            continue;
        }
        // next is advanced and copied before the push, because emplace_back may move the stack and
        // leave both references dangling. If 0 touches 2 and 2 touches 1, the component reads 0,
        // 2, 1.
        const int32_t to = next++;
        fVisited[static_cast<size_t>(to)] = true;
        Component.push_back(to);
        stack.emplace_back(to, 0);
    }
}

void TPolySetMerger::ConstructComponent(int32_t n, TPolySet& ASet)
{
    // The members are united again from the sets themselves; the stored pair unions are not used.
    // An n out of range throws in Component.
    std::vector<TPolySet*> members;
    for (int32_t i : Component(n))
        members.push_back(fPolySets[static_cast<size_t>(i)]);
    UnionAll(members, ASet);
}

}  // namespace vialtro::parcels
