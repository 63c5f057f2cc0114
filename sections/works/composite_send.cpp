/*
 * Passes a change made in one section on to the composite section and the other sub-sections
 * joined with it. GroupOf finds the composite, and the functions that send to others walk its
 * sub-sections, leaving out the section the change came from. Points are copied in the sender's
 * offsets first and then moved into the receiver's by TransferX or TransferCurveX. Curves are
 * added or replaced, the ground is rewritten only if it differs, and a guide is refilled from the
 * sender's design outline.
 */
#include "sections/works/composite_send.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_item.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/works/composite_transfer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// Largest difference in X or Y at which two ground points still count as equal.
constexpr double Tol = 1e-5;

// The sub-sections of a composite section in join order.
std::vector<TDiatomh*> SubSections(const TDiatomh& comp)
{
    std::vector<TDiatomh*> r;
    if (!comp.SubDiats)
        return r;
    for (int32_t k = 0; k < comp.SubDiats->Diat->Count(); ++k)
        if (const TDiatJoinOrderItem* link = comp.SubDiats->DiatRec(k); link && link->Diatomh)
            r.push_back(link->Diatomh);
    return r;
}

// Null for a section that is neither composite nor part of one; callers then send nothing.
TDiatomh* GroupOf(TDiatomh& self) { return self.Composite ? &self : self.CompositeDia; }

}  // namespace

void SendCurveTo(TDiatomh& self, const TCurve& master, TDiatomh* tAux)
{
    if (!tAux)
        return;
    const int32_t work = master.eCode();
    // A receiver whose works catalogue does not return this work under its own code gets nothing.
    if (tAux->Works().Ergasia(work).eCode != work)
        return;
    TCurve* target = nullptr;
    // A unique work reuses the receiver's curve if there is one, which is why the points are
    // cleared below. For other works every call adds a new curve.
    if (master.isUnique()) {
        int32_t at = -1;
        target = tAux->CurveByEKS(0, at, work, 0, 0);
    }
    if (!target)
        target = tAux->NewCurveByEKS(work, master.Klados, master.Side());
    target->ClearPoints();
    master.CopyPropertiesTo(target);
    target->TmpReal = master.id;
    for (const TSecPoint* p : master.PList) {
        TSecPoint* q = target->NewPointXY(-1, *p);
        if (!q)
            continue;
        CopyGroupPointMarks(*p, *q);
        q->FytFlag = p->FytFlag;
    }
    // These markers refer to points of one particular list, and this list has just been refilled,
    // so none are kept.
    target->PList.OrgFirst = nullptr;
    target->PList.OrgLast = nullptr;
    for (TSecPoint* q : target->PList)
        q->Road = target->Road;
    target->Arrange();
    TransferCurveX(self, *tAux, *target);
}

void SendCurveToOthers(TDiatomh& self, const TCurve& master)
{
    SendCurveToOthers(self, master, [](const TDiatomh&) { return true; });
}

void SendCurveToOthers(TDiatomh& self, const TCurve& master, const std::function<bool(const TDiatomh&)>& isTarget)
{
    TDiatomh* group = GroupOf(self);
    if (!group)
        return;
    // The composite gets the curve first, unless it is the sender itself, and then the
    // sub-sections in join order.
    if (group != &self && isTarget(*group))
        SendCurveTo(self, master, group);
    for (TDiatomh* sub : SubSections(*group))
        if (sub != &self && isTarget(*sub))
            SendCurveTo(self, master, sub);
}

void SendFysikoTo(TDiatomh& self, TDiatomh* tAux)
{
    if (!tAux)
        return;
    TCurve* own = self.Fys();
    TCurve* theirs = tAux->Fys();
    // The new ground is built on a curve outside the section's list, so the receiver stays
    // untouched until the comparison shows a real difference.
    auto scratch = tAux->NewCurveByEKSNoAdd(1, theirs->Klados, theirs->Side());
    theirs->CopyPropertiesTo(scratch.get());
    for (const TSecPoint* p : own->PList)
        if (TSecPoint* q = scratch->NewPointXY(-1, *p))
            q->IsWhat = p->IsWhat;
    for (TSecPoint* q : scratch->PList)
        q->SetX(TransferX(self, *tAux, q->X()));
    // Points are compared index by index, so the direction has to be settled first.
    scratch->MakeClockWise();
    bool same = scratch->Count() == theirs->Count();
    for (int32_t i = 0; same && i < theirs->Count(); ++i)
        same = std::fabs(scratch->GetX(i) - theirs->GetX(i)) <= Tol && std::fabs(scratch->GetY(i) - theirs->GetY(i)) <= Tol;
    // Leaving here keeps the receiver's CalcOk, so a ground that moved by 0.000004 does not cost
    // it its computed state, while 0.00002 does.
    if (same)
        return;
    theirs->ClearPoints();
    for (const TSecPoint* p : scratch->PList)
        if (TSecPoint* q = theirs->NewPointXY(-1, *p))
            q->IsWhat = p->IsWhat;
    theirs->ReCalcLimits();
    tAux->CalcOk = false;
}

void SendFysikoToOthers(TDiatomh& self)
{
    TDiatomh* group = GroupOf(self);
    if (!group)
        return;
    if (group != &self)
        SendFysikoTo(self, group);
    for (TDiatomh* sub : SubSections(*group)) {
        if (sub != &self)
            SendFysikoTo(self, sub);
        // The composite's locked ground splitters are the reference: each sub-section, the sender
        // included, loses its own locked ones and gets copies at its own offsets. Unlocked
        // splitters stay.
        for (int32_t i = sub->FysSplitter.Count() - 1; i >= 0; --i)
            if (sub->FysSplitter.GetItem(i)->Locked)
                sub->FysSplitter.Delete(i);
        for (const TSplitterItem* s : group->FysSplitter)
            if (s->Locked) {
                TSplitterItem* copy = NewSplitter(*sub, s->Roadid, sub->FysSplitter, TransferX(*group, *sub, s->x()), -1);
                copy->Locked = true;
            }
    }
}

void SendGuideToOthers(TDiatomh& self)
{
    TDiatomh* comp = self.CompositeDia;
    if (self.Composite || !comp)
        return;
    const std::vector<TDiatomh*> subs = SubSections(*comp);
    if (subs.size() < 2)
        return;
    const TSectionSetLink* set = self.Set();
    if (!set || set->SetState() != ssSections)
        return;
    const int32_t road = set->SetRoadId();
    TCurve* tp = self.TexPer();
    const int32_t n = tp->Count();
    // The guide runs from the point before the first one with eCode above 1 to the last such
    // point. Codes 1, 1, 5, 6, 1 give a = 1 and z = 3. Without such a point z stays -1, nothing is
    // copied and the guide ends up empty.
    int32_t a = 0, z = -1;
    for (int32_t i = 0; i + 1 < n; ++i)
        if (tp->Point(i + 1).eCode > 1 || i + 2 >= n) {
            a = i;
            break;
        }
    for (int32_t i = n - 1; i >= 0; --i)
        if (tp->Point(i).eCode > 1) {
            z = i;
            break;
        }
    for (TDiatomh* sub : subs) {
        if (sub == &self)
            continue;
        TCurve* guide = nullptr;
        // A guide is recognised by its work and the road it came from, so sending again refills it
        // instead of adding another.
        for (TCurve* c : sub->Curves)
            if (c->eCode() == GuideWork && c->Road == road) {
                guide = c;
                break;
            }
        if (guide) {
            guide->ClearPoints();
        } else {
            guide = sub->NewCurveByEKS(GuideWork, 0, 0);
            guide->Road = road;
        }
        for (int32_t i = a; i <= z && i < n; ++i) {
            TSecPoint* q = guide->NewPoint(-1, tp->Point(i).Typos(), tp->GetX(i), tp->GetY(i), tp->GetR(i));
            if (q)
                q->SetPenUp(tp->Point(i).PenUp());
        }
        if (guide->Count() > 0)
            TransferCurveX(self, *sub, *guide);
        guide->ReCalcLimits();
    }
}

TSplitterItem* NewSplitter(TDiatomh& section, int32_t Roadid, TObjectListOf<TSplitterItem>& KatList, double x,
                           int32_t index)
{
    auto owned = std::make_unique<TSplitterItem>(&section);
    TSplitterItem* s = owned.get();
    s->Roadid = Roadid;
    // The kind follows from which list was passed, compared by address, so KatList has to be the
    // section's own list; one that is neither of the two design lists gives skGround.
    s->Kind = &KatList == &section.BelowTexSplitter ? skBelowDesign
              : &KatList == &section.AboveTexSplitter ? skAboveDesign
                                                       : skGround;
    // Index -1 appends. Otherwise the splitter is added last and exchanged forward to its place:
    // index 1 in A, B, C gives A, B, S, C and then A, S, B, C. An index past the end leaves it
    // last.
    const bool before = index != -1 && KatList.Count() > 0;
    const int32_t at = std::min(std::max(index, 0), KatList.Count());
    // release hands the splitter over to the list, so the returned pointer does not own it.
    KatList.InsertLast(owned.release());
    if (before)
        for (int32_t i = KatList.Count() - 1; i > at; --i)
            KatList.Exchange(i, i - 1);
    s->Setx(x);
    return s;
}

}  // namespace vialtro
