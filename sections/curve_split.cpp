// Splitting a section curve at its crossings with a limit curve: the curve
// is first cut to its first and last acceptable crossing (honouring the
// crossing kinds its family refuses, splits at, and the wall boundary it
// must stay inside), then walked together with the limit curve, keeping
// the pieces that lie above it (or below it), each piece also ending where
// the curve passes through a splitting element of the limit.
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_areas.h"
#include "sections/curve_join.h"
#include "sections/curve_trim.h"
#include "sections/curve_walk.h"
#include "sections/diatomh.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {


// The crossing records from a list position on, by pointer, so that
// removing some does not disturb the others.
void RemoveAll(TTomes& tomes, const std::vector<TTomhPoint*>& gone)
{
    for (TTomhPoint* t : gone)
        tomes.Remove(t);
}

// Of each run of crossings with one splitting element along the curve
// (walking from the last crossing back), only the first and the last stay;
// when neither lies on the extension, a run that is the whole set goes, and
// otherwise an end of the run goes when the other end is not at a former
// end of the curve.
void ThinSplittingRunsAlongCurve(const TFamilyItem& fam, TTomes& tomes)
{
    std::vector<TTomhPoint*> order = CrossingsInOrder(tomes, swCurve1);
    std::vector<TTomhPoint*> gone;
    for (int32_t k = static_cast<int32_t>(order.size()) - 1; k >= 0;) {
        TTomhPoint* t = order[static_cast<size_t>(k)];
        if (t->p2 == nullptr || !CodeInList(fam.SplitTomes, t->p2->fCode)) {
            --k;
            continue;
        }
        const int32_t eid = t->p2->eId;
        int32_t j = k;
        while (j - 1 >= 0 && order[static_cast<size_t>(j - 1)]->p2 != nullptr &&
               order[static_cast<size_t>(j - 1)]->p2->eId == eid)
            --j;
        if (k - j >= 1) {
            TTomhPoint* F = order[static_cast<size_t>(j)];
            TTomhPoint* L = order[static_cast<size_t>(k)];
            for (int32_t m = j + 1; m < k; ++m)
                gone.push_back(order[static_cast<size_t>(m)]);
            if (F->inOut1 == 0 && L->inOut1 == 0) {
                if (j == 0 && k == static_cast<int32_t>(order.size()) - 1) {
                    gone.push_back(F);
                    gone.push_back(L);
                } else {
                    const bool dropF = L->akro1 == -1, dropL = F->akro1 == -1;
                    if (dropF)
                        gone.push_back(F);
                    if (dropL)
                        gone.push_back(L);
                }
            }
        }
        k = j - 1;
    }
    RemoveAll(tomes, gone);
}

// The splitting element's curve id of a crossing along B: its point's on
// B when that point's family splits, or the next point's when the crossing
// lies at a point of B; -1 for a crossing that does not split.
int32_t SplittingId(const TFamilyItem& fam, const TCurve& B, const TTomhPoint& t)
{
    if (t.p2 != nullptr && CodeInList(fam.SplitTomes, t.p2->fCode))
        return t.p2->eId;
    if (t.s2 == 2 && t.t2 >= 0 && t.t2 < B.Count() - 1) {
        const TSecPoint& next = B.Point(t.t2 + 1);
        if (CodeInList(fam.SplitTomes, next.fCode))
            return next.eId;
    }
    return -1;
}

// Runs of crossings with one splitting element along B keep their first
// and last crossing, except an end that is also the first or the last
// crossing of all.
void ThinSplittingRunsAlongB(const TFamilyItem& fam, const TCurve& B, TTomes& tomes)
{
    std::vector<TTomhPoint*> order = CrossingsInOrder(tomes, swCurve2);
    const int32_t n = static_cast<int32_t>(order.size());
    std::vector<TTomhPoint*> gone;
    for (int32_t k = n - 1; k >= 0;) {
        const int32_t eid = SplittingId(fam, B, *order[static_cast<size_t>(k)]);
        if (eid < 0) {
            --k;
            continue;
        }
        int32_t j = k;
        while (j - 1 >= 0 && order[static_cast<size_t>(j - 1)]->p2 != nullptr &&
               order[static_cast<size_t>(j - 1)]->p2->eId == eid)
            --j;
        for (int32_t m = j + 1; m < k; ++m)
            gone.push_back(order[static_cast<size_t>(m)]);
        if (j == 0 || j == n - 1)
            gone.push_back(order[static_cast<size_t>(j)]);
        if (k != j && (k == 0 || k == n - 1))
            gone.push_back(order[static_cast<size_t>(k)]);
        k = j - 1;
    }
    RemoveAll(tomes, gone);
}

// The nearest point carrying a crossing from `from` in steps of dir, the
// first index examined being from; -1 when none.
int32_t NearestCrossing(const TCurve& c, int32_t from, int32_t dir)
{
    for (int32_t i = from; i >= 0 && i < c.Count(); i += dir)
        if (c.Point(i).Tomh >= 0)
            return i;
    return -1;
}

}  // namespace

bool TCurve::TrimToCurveForSplit(TCurve& LCurve)
{
    FirstTomhOK = false;
    LastTomhOK = false;
    const auto cleanUp = [this](int32_t side) {
        RemoveExtent(side);
        Arrange();
        return false;
    };
    if (Count() < 2) {
        AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία", {GetNameId()}));
        return cleanUp(esBoth);
    }
    const int32_t f = RealFirstIndexByInOut(*this), g = RealLastIndexByInOut(*this);
    if (g < f)
        return cleanUp(esBoth);
    const int32_t trimSide = GetTrimSide();
    const auto tooFew = [&] {
        AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αρκετές τομές με την \"%s\".", {GetNameId(), LCurve.GetName()}));
        return cleanUp(trimSide);
    };
    TWalkCurve copy(*this);
    if (copy.get() == nullptr)
        return cleanUp(esBoth);
    TTomes tomes;
    copy->FindTomes(LCurve, tomes);
    DropZeroAreaCrossings(*copy, LCurve, tomes, swCurve2);
    if (tomes.GetCount() == 0)
        return tooFew();
    copy->SetPointFlags({pfTomh}, {-1}, -1, -1);
    DropInvalidCrossings(*this, tomes);
    const TFamilyItem& fam = Catalogue().Family(fCode);
    ThinSplittingRunsAlongCurve(fam, tomes);
    if (tomes.GetCount() < 2)
        return tooFew();

    ToBeRemoved = false;
    if (fam.BoundaryfCode > 0) {
        const auto boundary = [&](const TTomhPoint& t) {
            if (t.p2 != nullptr && t.p2->fCode == fam.BoundaryfCode)
                return true;
            return t.s2 == 2 && t.t2 >= 0 && t.t2 < LCurve.Count() - 1 &&
                   LCurve.Point(t.t2 + 1).fCode == fam.BoundaryfCode;
        };
        std::vector<TTomhPoint*> order = CrossingsInOrder(tomes, swCurve1);
        int32_t r = -1, l = -1;
        for (int32_t k = static_cast<int32_t>(order.size()) - 1; k >= 0; --k) {
            const TTomhPoint& t = *order[static_cast<size_t>(k)];
            if (!boundary(t))
                continue;
            if (t.p2->Side == sdRight)
                r = k;
            else if (t.p2->Side == sdLeft) {
                l = k;
                break;
            }
        }
        std::vector<TTomhPoint*> gone;
        if (r >= 0) {
            const TTomhPoint& R = *order[static_cast<size_t>(r)];
            const bool remove = R.inOut1 == 0 ? R.akro1 == 1 : R.t1 < g;
            if (remove)
                ToBeRemoved = true;
            else
                gone.insert(gone.end(), order.begin() + r + 1, order.end());
        }
        if (l >= 0) {
            const TTomhPoint& L = *order[static_cast<size_t>(l)];
            const bool remove = L.inOut1 == 0 ? L.akro1 == 2 : L.t1 > f;
            if (remove)
                ToBeRemoved = true;
            else
                gone.insert(gone.end(), order.begin(), order.begin() + l);
        }
        // A record may be named twice when the two cuts overlap.
        std::vector<TTomhPoint*> once;
        for (TTomhPoint* t : gone)
            if (std::find(once.begin(), once.end(), t) == once.end())
                once.push_back(t);
        RemoveAll(tomes, once);
    }
    if (tomes.GetCount() < 2)
        return tooFew();
    if (ToBeRemoved) {
        if (!AutoRemove)
            AddMsg(secError,
                   TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αποδεκτές τομές. Είναι από την εξωτερική πλευρά Τοιχίου", {GetNameId()}));
        return cleanUp(trimSide);
    }

    TSecPoint* realFirst = &copy->Point(f);
    TSecPoint* realLast = &copy->Point(g);
    const std::vector<TTomhPoint*> along = CrossingsInOrder(tomes, swCurve1);
    for (auto it = along.rbegin(); it != along.rend(); ++it)
        TomhToSecPoint(**it, *copy, 1);
    while (copy->Count() > 2 && copy->Point(0).Tomh == -1 && copy->Point(0).InOut == 1 && copy->Point(1).InOut == 1)
        copy->DeletePoint(0);
    while (copy->Count() >= 3 && copy->Point(copy->Count() - 1).Tomh == -1 &&
           copy->Point(copy->Count() - 1).InOut == 1)
        copy->DeletePoint(copy->Count() - 1);
    copy->MoveInCircle = false;
    const int32_t cf = copy->PList.IndexOf(realFirst), cg = copy->PList.IndexOf(realLast);
    if (cf < 0 || cg < 0)
        return tooFew();
    const auto record = [&](int32_t at) { return at >= 0 ? tomes.TomhByID(copy->Point(at).Tomh) : nullptr; };
    const auto sameSplitter = [&](const TTomhPoint* a, const TTomhPoint* b) {
        return a != nullptr && b != nullptr && a->p2 != nullptr && b->p2 != nullptr &&
               CodeInList(fam.SplitTomes, a->p2->fCode) && a->p2->eId == b->p2->eId;
    };
    // The first end.
    int32_t first = -1;
    {
        const int32_t pb = NearestCrossing(*copy, cf, -1);
        const int32_t pa = NearestCrossing(*copy, pb >= 0 ? pb + 1 : cf, 1);
        first = pb >= 0 ? (sameSplitter(record(pb), record(pa)) ? pa : pb) : pa;
        if (first >= cg)
            first = -1;
    }
    // The last end.
    int32_t last = -1;
    {
        const int32_t qa = NearestCrossing(*copy, cg, 1);
        const int32_t qb = NearestCrossing(*copy, qa >= 0 ? qa - 1 : cg, -1);
        last = qa >= 0 ? (sameSplitter(record(qa), record(qb)) ? qb : qa) : qb;
        if ((first >= 0 && last >= 0 && first >= last) || last <= cf)
            last = -1;
    }
    const TTomhPoint* firstAt = record(first);
    const TTomhPoint* lastAt = record(last);
    const int32_t lastIndex = Count() - 1;
    if (!CutEndAtRecord(*this, lastAt, true))
        AddMsg(secError,
               TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {GetNameId(), LCurve.GetName()}),
               lastIndex);
    if (!CutEndAtRecord(*this, firstAt, false))
        AddMsg(secError,
               TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {GetNameId(), LCurve.GetName()}),
               lastIndex);
    Arrange();
    if (Count() > 0)
        SetPointFlags({pfInOut}, {0}, -1, -1);
    return FirstTomhOK && LastTomhOK;
}

namespace {

// The walk of splitting over the copies A' of the trimmed curve and B' of
// the limit curve.
class TSplitWalk {
public:
    TSplitWalk(TCurve& self, TCurve& B, bool up, TCurveList& NewCurves)
        : Self(self), A(self), Bc(B), Up(up), NewCurves(NewCurves), Fam(self.Catalogue().Family(self.fCode))
    {
    }

    bool Run();

private:
    TCurve& Self;
    TWalkCurve A;
    TWalkCurve Bc;
    bool Up;
    TCurveList& NewCurves;
    const TFamilyItem& Fam;
    TTomes T;
    int32_t PieceStart = -1;
    int32_t Emitted = 0;

    double Dir(const TSecPoint& from, const TSecPoint* to) const
    {
        return to != nullptr ? DirectionDegrees(&from, to) : SecPointUnset;
    }
    void Emit();
};

void TSplitWalk::Emit()
{
    TCurve& a = *A;
    if (PieceStart < 0 || a.MovePos < 0)
        return;
    std::vector<const TSecPoint*> pts;
    int32_t pos = PieceStart - (a.MoveDirection == mdTowardsLast ? 1 : -1);
    if (a.MoveInCircle && (pos < 0 || pos >= a.Count()))
        pos = pos < 0 ? a.Count() - 1 : 0;
    for (int32_t steps = 0; steps <= a.Count(); ++steps) {
        const TSecPoint* p = a.NextPoint(pos);
        if (p == nullptr)
            break;
        pts.push_back(p);
        if (pos == a.MovePos)
            break;
    }
    TCurve* target = nullptr;
    if (Emitted == 0) {
        target = &Self;
        target->ClearPoints();
    } else {
        auto* section = dynamic_cast<TDiatomh*>(Self.Owner);
        if (section == nullptr)
            return;
        target = section->NewCurve();
        // The piece takes the split curve's id: the id it was given goes
        // back when it was the one counted on.
        const bool countedOn = target->id + 1 == section->Curves.idMax;
        Self.CopyPropertiesTo(target);
        target->id = Self.id;
        if (countedOn)
            --section->Curves.idMax;
    }
    for (const TSecPoint* p : pts)
        if (TSecPoint* q = target->NewPoint(-1, *p))
            q->Tomh = -1;
    target->Arrange();
    NewCurves.AddNotOwned(target);
    ++Emitted;
}

bool TSplitWalk::Run()
{
    if (A.get() == nullptr || Bc.get() == nullptr)
        return false;
    TCurve& a = *A;
    TCurve& b = *Bc;
    a.FindTomes(b, T);
    DropZeroAreaCrossings(a, b, T, swCurve2);
    DropInvalidCrossings(Self, T);
    ThinSplittingRunsAlongB(Fam, b, T);
    if (!InsertCrossings(T, a, b))
        return false;
    b.MoveDirection = mdTowardsLast;
    b.MoveInCircle = false;
    b.MovePos = -1;
    a.MoveDirection = mdTowardsLast;
    a.MovePos = -1;
    a.MoveInCircle = a.Count() > 1 && a.isClosed();
    if (a.MoveInCircle)
        a.DeletePoint(a.Count() - 1);
    A.IndexCrossings();
    Bc.IndexCrossings();

    TCurve* cur = &b;
    TCurve* other = &a;
    // Every step marks a new point visited, so the walk ends after at most
    // all points of both curves; the bound guards the walk all the same.
    const int32_t bound = 2 * (a.Count() + b.Count());
    for (int32_t steps = 0; steps < bound; ++steps) {
        TSecPoint* t = cur->NextPoint(cur->MovePos);
        if (t == nullptr || t->Tomh == TomhVisited)
            break;
        const int32_t tid = t->Tomh;
        t->Tomh = TomhVisited;
        int32_t nxAt = -1;
        TSecPoint* nx = NeighbourNotAt(*cur, cur->MovePos, *t, true, nxAt);
        bool switchCurves = false;
        bool reverseOther = false;
        if (nx == nullptr) {
            if (cur == &b || tid < 0)
                break;
            switchCurves = true;
        }
        if (tid >= 0) {
            TWalkCurve& ow = other == &a ? A : Bc;
            const int32_t op = ow.PointCarrying(tid);
            other->MovePos = op >= 0 ? op : -2;
            TSecPoint* otherPoint = op >= 0 ? &other->Point(op) : nullptr;
            if (otherPoint != nullptr)
                otherPoint->Tomh = TomhVisited;
            if (!switchCurves && otherPoint != nullptr) {
                int32_t at = -1;
                const TSecPoint* back = NeighbourNotAt(*cur, cur->MovePos, *t, false, at);
                TSecPoint beside;
                if (back == nullptr) {
                    beside.SetX(nx->X() >= t->X() ? t->X() - 0.1 : t->X() + 0.1);
                    beside.SetY(t->Y());
                    back = &beside;
                }
                const TSecPoint* oBack = nullptr;
                if (other == &a) {
                    oBack = NeighbourNotAt(*other, other->MovePos, *t, false, at);
                    if (oBack != nullptr && oBack->Tomh == TomhVisited)
                        oBack = nullptr;
                }
                const TSecPoint* oFwd = NeighbourNotAt(*other, other->MovePos, *t, true, at);
                if (oFwd != nullptr && oFwd->Tomh == TomhVisited)
                    oFwd = nullptr;
                const double da = Dir(*t, back), db = Dir(*t, nx), dc = Dir(*t, oBack);
                double de = Dir(*t, oFwd);
                if (cur == &b && oFwd != nullptr && std::fabs(std::fmod(db - de + 540.0, 360.0) - 180.0) < 0.0001)
                    de = SecPointUnset;
                const int32_t choice =
                    Up ? PickLeftmostContinuation(da, db, dc, de) : PickRightmostContinuation(da, db, dc, de);
                if (choice == 2) {
                    reverseOther = true;
                    switchCurves = true;
                } else if (choice == 3)
                    switchCurves = true;
                else if (cur == &a && CodeInList(Fam.SplitTomes, otherPoint->fCode)) {
                    // Staying on A' through a splitting element: the piece
                    // ends here when the next crossing is with the same
                    // element, and the next piece starts there.
                    const int32_t q = NearestCrossing(a, a.MovePos + 1, 1);
                    const int32_t bq = q >= 0 ? Bc.PointCarrying(a.Point(q).Tomh) : -1;
                    if (bq >= 0 && b.Point(bq).eId == otherPoint->eId) {
                        Emit();
                        b.MovePos = bq;
                        a.MovePos = q;
                        PieceStart = q;
                    }
                }
            }
        }
        if (switchCurves) {
            if (reverseOther)
                other->ChangeMoveDirection();
            if (cur == &b)
                PieceStart = a.MovePos;
            else
                Emit();
            std::swap(cur, other);
            if (cur->MovePos < 0 && cur->MovePos != -1)
                break;  // the crossing is missing on the other curve
        }
    }
    return Emitted > 0;
}

}  // namespace

bool TCurve::SplitInMany(TCurve* B, TCurveList& NewCurves, int32_t aUpDown)
{
    if (B == nullptr || aUpDown < 1 || aUpDown > 4)
        return false;
    if (!TrimToCurveForSplit(*B))
        return false;
    const bool up = aUpDown == 1 || aUpDown == 3;
    bool result = false;
    {
        TSplitWalk walk(*this, *B, up, NewCurves);
        result = walk.Run();
    }
    if (!result) {
        NewCurves.Clear();
        if (!ToBeRemoved)
            AddMsg(secError, up ? TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αποδεκτές τομές. Δεν είναι από επάνω από την \"%s\"",
                                      {GetNameId(), B->GetNameId()})
                                : TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αποδεκτές τομές. Δεν είναι από κάτω από την \"%s\"",
                                      {GetNameId(), B->GetNameId()}));
    }
    return result;
}

}  // namespace vialtro
