/*
 * Builds, measures, copies and walks vertex rings and the sets that hold them. Work on a set goes
 * slot by slot and hands each line still present to the line's own method, which follows the
 * vertices from first to last. Whether a set deletes a line depends on two things kept in step
 * here: the set's ownership flag and the line's Owner pointer. Deleting a line leaves a null slot,
 * so line numbers hold until the slots are packed, and loops over the slots have to allow for
 * null.
 */
#include "parcels/kernel/poly_set.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// The corners are inverted so that the first Widen replaces them: widening by the point (3, 4)
// gives min(+inf, 3) = 3 and max(-inf, 3) = 3. Widening another box by this one changes nothing,
// so an empty line leaves the box of its set as it was.
TBox2 EmptyBox() { return TBox2{TVector2{Inf, Inf}, TVector2{-Inf, -Inf}}; }

void Widen(TBox2& b, const TBox2& o)
{
    b.P1.X = std::min(b.P1.X, o.P1.X);
    b.P1.Y = std::min(b.P1.Y, o.P1.Y);
    b.P2.X = std::max(b.P2.X, o.P2.X);
    b.P2.Y = std::max(b.P2.Y, o.P2.Y);
}

}  // namespace

// ---------------------------------------------------------------- vertex

void TVertex::Init()
{
    // Each annotation goes back to its declared default, so a node set up again carries nothing
    // over. A field added to TVertex needs its own reset here.
    TDoubleListNode::Init();
    Point = TVector2{};
    Index = -1;
    Temporal = false;
    NotAccessible = false;
    InitialOwner = u'U';
    StartPoint = nullptr;
    EdgePos = TEdgePos::edgeUndef;
    KthmIndex = -1;
}

TVertexList* TVertex::List() const { return static_cast<TVertexList*>(OwnerList()); }

TVertex* TVertex::NextCyclic() const
{
    if (TVertex* n = NextV())
        return n;
    // After the last vertex the walk wraps round, so a lone vertex is its own successor. A vertex
    // in no list gives null.
    const TVertexList* l = List();
    return l ? l->First() : nullptr;
}

// ---------------------------------------------------------------- vertex list

int32_t TVertexList::Compare(const TDoubleListNode* A, const TDoubleListNode* B) const
{
    const double a = static_cast<const TVertex*>(A)->Y(), b = static_cast<const TVertex*>(B)->Y();
    if (std::fabs(a - b) < GeomTolerance)
        return 0;
    return a < b ? -1 : 1;
}

TVertex* TVertexList::AddAfterLast(const TVector2& p)
{
    TVertex* v = AddAfterLastT();
    v->Point = p;
    GeomAssert(Count() < MaxPoints, "too many points...");
    return v;
}

TVertex* TVertexList::AddBeforeFirst(const TVector2& p)
{
    auto* v = static_cast<TVertex*>(TDoubleList::AddBeforeFirst());
    v->Point = p;
    return v;
}

TVertex* TVertexList::AddAfter(TVertex* APoint, const TVector2& p)
{
    auto* v = static_cast<TVertex*>(TDoubleList::AddAfter(APoint));
    v->Point = p;
    return v;
}

TVertex* TVertexList::AddBefore(TVertex* APoint, const TVector2& p)
{
    auto* v = static_cast<TVertex*>(TDoubleList::AddBefore(APoint));
    v->Point = p;
    return v;
}

TVertex* TVertexList::AddAfterLast(const TVertexList& APointList)
{
    // Copying a list into itself takes the points it held at the start.
    const int32_t n = APointList.Count();
    // Points alone are copied; Index, EdgePos and the other annotations stay behind.
    const TVertex* p = APointList.First();
    for (int32_t i = 0; i < n && p; ++i, p = p->NextV())
        AddAfterLast(p->Point);
    return Last();
}

void TVertexList::CopyTo(TVertexList& AVertexList) const
{
    // Clearing the target would empty the source if both were the same list.
    if (&AVertexList == this)
        return;
    AVertexList.Clear();
    AVertexList.AddAfterLast(*this);
    AVertexList.Closed = Closed;
}

double TVertexList::CalcSurface() const
{
    const TVertex* f = First();
    if (!f)
        return 0;
    // The same sum taken about the first vertex: a plan far from the origin
    // keeps its digits.
    const double x0 = f->X(), y0 = f->Y();
    // Cross products of successive vertices, halved. For (0,0), (2,0), (2,1), (0,1) the terms are
    // 0, 2, 2, 0, so the area is 2; the same ring run clockwise gives -2.
    double sum = 0;
    for (const TVertex* v = f; v; v = v->NextV()) {
        const TVertex* w = v->NextV() ? v->NextV() : f;
        sum += (v->X() - x0) * (w->Y() - y0) - (v->Y() - y0) * (w->X() - x0);
    }
    return sum / 2;
}

TBox2 TVertexList::FindBoundingBox() const
{
    TBox2 b = EmptyBox();
    for (const TVertex* v = First(); v; v = v->NextV())
        Widen(b, TBox2{v->Point, v->Point});
    return b;
}

void TVertexList::Simplify(double Tolerance)
{
    if (Count() < 3)
        return;
    TVertex* a = First();
    TVertex* b = a->NextV();
    while (TVertex* c = b->NextV()) {
        // A chord no longer than the tolerance gives no usable direction, so b stays when its
        // neighbours nearly coincide, as at the tip of a spike.
        if (PointDistance(a->Point, c->Point) > Tolerance &&
            std::fabs(ProjectPointOnSegment(a->Point, c->Point, b->Point).Across) < Tolerance) {
            // Here a stays put and the next chord starts from it again. With tolerance 0.01,
            // (0,0), (1,0), (2,0), (2,2) loses (1,0); then (2,0) is measured against the chord
            // (0,0)-(2,2), lies about 1.41 off it and is kept.
            DeleteRange(b, b);
            b = c;
        } else {
            a = b;
            b = c;
        }
    }
    // The loop ends with b on the last vertex and a just before it, so this tests the last vertex
    // against the chord that closes the ring. The first vertex is not tested.
    if (Closed && Count() >= 3) {
        TVertex* first = First();
        if (PointDistance(a->Point, first->Point) > Tolerance &&
            std::fabs(ProjectPointOnSegment(a->Point, first->Point, b->Point).Across) < GeomTolerance)
            DeleteRange(b, b);
    }
}

void TVertexList::ReIndex(int32_t Start)
{
    for (TVertex* v = First(); v; v = v->NextV())
        v->Index = Start++;
}

void TVertexList::ClearKthmIndices()
{
    for (TVertex* v = First(); v; v = v->NextV())
        v->KthmIndex = -1;
}

bool TVertexList::ProcessEdges(const TEdgeProc& Proc)
{
    if (Count() < 2)
        return false;
    bool stop = false;
    // The successor is read again after Proc returns, so a vertex that Proc inserts after v is
    // visited next. Proc must leave v itself in the list.
    for (TVertex* v = First(); v && v->NextV(); v = v->NextV()) {
        Proc(v, v->NextV(), *this, stop);
        if (stop)
            return true;
    }
    if (Closed) {
        Proc(Last(), First(), *this, stop);
        return stop;
    }
    return false;
}

TVertex* TVertexList::FindByEdgePos(TEdgePos EdgePos) const
{
    for (TVertex* v = First(); v; v = v->NextV())
        if (v->EdgePos == EdgePos)
            return v;
    return nullptr;
}

void TVertexList::FindInsideRun(TLine2& Seg, TLine2& Run, bool SkipOutside) const
{
    Seg = TLine2{};
    Run = TLine2{};
    if (Count() < 2)
        return;
    TVertex* start = nullptr;
    if (SkipOutside) {
        for (TVertex* v = First(); v && !start; v = v->NextV())
            if (v->EdgePos != TEdgePos::edgeOuter && v->EdgePos != TEdgePos::edgeUndef)
                start = v;
    } else if (First()->EdgePos != TEdgePos::edgeOuter) {
        start = First();
    }
    // No part starts at the last vertex, so a start found there yields no run.
    if (!start || !start->NextV())
        return;
    Seg = TLine2{start->Point, start->NextV()->Point};
    TVertex* end = start->NextV();
    // EdgePos belongs to the part starting at a vertex, so the run ends at the first vertex whose
    // part is outer, or at the last vertex. With parts outer, inner, inner, outer from p0 to p3
    // and SkipOutside set, Seg is p1-p2 and Run is p1-p3.
    while (end->EdgePos != TEdgePos::edgeOuter && end->NextV())
        end = end->NextV();
    Run = TLine2{start->Point, end->Point};
}

// ---------------------------------------------------------------- set

TPolySet::~TPolySet() { Clear(); }

void TPolySet::Free(TVertexList* AList)
{
    // The Owner test spares a line that is listed here but belongs to another set.
    if (fOwnsObjects && AList && AList->Owner == this)
        delete AList;
}

void TPolySet::Adopt(TVertexList* AList)
{
    if (!fOwnsObjects || !AList)
        return;
    // A line may be taken over from a set that merely refers to it.
    if (AList->Owner && AList->Owner != this && AList->Owner->OwnsObjects())
        throw EVialtroError("The line belongs to another set");
    AList->Owner = this;
}

TVertexList* TPolySet::NewLine(bool Closed)
{
    auto* l = new TVertexList;
    l->Closed = Closed;
    l->Owner = this;
    fSets.push_back(l);
    return l;
}

void TPolySet::SetLine(int32_t n, TVertexList* NewList)
{
    TVertexList*& slot = fSets.at(static_cast<size_t>(n));
    if (slot == NewList)
        return;
    // Adopting comes first because it can throw; the old line is then still in its slot, not
    // freed.
    Adopt(NewList);
    Free(slot);
    slot = NewList;
}

void TPolySet::AddAfterLast(TVertexList* AList)
{
    Adopt(AList);
    fSets.push_back(AList);
}

void TPolySet::AddAfterLast(const TPolySet& ASet)
{
    // Adding a set to itself would list each line twice, and an owning set would free it twice.
    if (&ASet == this)
        return;
    // All lines are adopted before any is inserted, so a refused line leaves the list of this set
    // unchanged.
    for (TVertexList* l : ASet.fSets)
        Adopt(l);
    fSets.insert(fSets.end(), ASet.fSets.begin(), ASet.fSets.end());
}

void TPolySet::DelLine(int32_t n)
{
    TVertexList*& slot = fSets.at(static_cast<size_t>(n));
    Free(slot);
    // The slot stays, so the numbers of later lines hold and Count still includes it.
    slot = nullptr;
}

void TPolySet::PackLines() { std::erase(fSets, nullptr); }

void TPolySet::Clear()
{
    for (TVertexList* l : fSets)
        Free(l);
    fSets.clear();
}

void TPolySet::CopyTo(TPolySet& APolySet) const
{
    if (&APolySet == this)
        return;
    APolySet.Clear();
    // Empty slots are not copied, so lines after one get lower numbers in the target.
    for (const TVertexList* l : fSets)
        if (l)
            l->CopyTo(*APolySet.NewLine(l->Closed));
}

void TPolySet::Negate()
{
    for (TVertexList* l : fSets)
        if (l)
            l->Negate();
}

void TPolySet::Simplify(double Tolerance)
{
    for (TVertexList* l : fSets)
        if (l)
            l->Simplify(Tolerance);
}

int64_t TPolySet::TotalPointCount() const
{
    int64_t n = 0;
    for (const TVertexList* l : fSets)
        if (l)
            n += l->Count();
    return n;
}

TBox2 TPolySet::FindBoundingBox() const
{
    TBox2 b = EmptyBox();
    for (const TVertexList* l : fSets)
        if (l)
            Widen(b, l->FindBoundingBox());
    return b;
}

double TPolySet::CalcSurface() const
{
    // An outer ring of 10 and a clockwise hole of -2 give 8.
    double a = 0;
    for (const TVertexList* l : fSets)
        if (l)
            a += l->CalcSurface();
    return a;
}

void TPolySet::Reindex()
{
    int32_t i = 0;
    for (TVertexList* l : fSets)
        if (l) {
            // Numbering runs on across lines: with 3 and 4 vertices the lines get 0 to 2 and 3 to
            // 6.
            l->ReIndex(i);
            i += l->Count();
        }
}

void TPolySet::SwapLines(TPolySet& BSet)
{
    // Ownership follows the lines.
    std::swap(fSets, BSet.fSets);
    std::swap(fOwnsObjects, BSet.fOwnsObjects);
    // Free compares Owner with the set, so without this update neither set would delete the lines
    // it received.
    for (TVertexList* l : fSets)
        if (l && fOwnsObjects)
            l->Owner = this;
    for (TVertexList* l : BSet.fSets)
        if (l && BSet.fOwnsObjects)
            l->Owner = &BSet;
}

void TPolySet::ClearKthmIndices()
{
    for (TVertexList* l : fSets)
        if (l)
            l->ClearKthmIndices();
}

void TPolySet::ProcessEdges(const TEdgeProc& Proc)
{
    for (TVertexList* l : fSets)
        if (l && l->Count() >= 2 && l->ProcessEdges(Proc))
            return;
}

void TPolySet::ProcessVertices(const TVertexProc& Proc)
{
    for (TVertexList* l : fSets) {
        if (!l)
            continue;
        for (TVertex* v = l->First(); v;) {
            // The successor is taken before Proc runs because v may be deleted. Proc must
            // therefore not remove that successor, and a vertex it inserts directly after v is not
            // visited.
            TVertex* next = v->NextV();
            bool del = false;
            Proc(v, *l, del);
            if (del)
                l->DeleteRange(v, v);
            v = next;
        }
    }
}

}  // namespace vialtro::parcels
