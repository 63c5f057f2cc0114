// Cutting a section curve at its crossings with the curve that limits it:
// at each end the crossing is searched inward along the curve proper or
// outward along its temporary extension, by the rules of the curve's works
// family or by explicit rules, and the curve is cut there.
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_trim.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <functional>

namespace vialtro {

namespace {

// How one curve tells the points that mark a crossing and the points that
// are its own (not inserted at a crossing).
struct TTrimMarks {
    // Both tests can hold for one point, when a crossing falls on a point the curve already had.
    // SearchOnce asks this one first, so such a point ends the walk without adding to the depth
    // count.
    std::function<bool(const TSecPoint&)> crossing;
    std::function<bool(const TSecPoint&)> own;
};

// One walk from start in direction dir (+1 towards the last point): the
// index of the first crossing met when it lies on the wanted part (InOut 0
// the curve proper, 1 the extension) within the depth; -1 otherwise.
int32_t SearchOnce(const TCurve& c, int32_t start, int32_t dir, int32_t wanted, int32_t depth, const TTrimMarks& m,
                   int32_t stop = -1)
{
    // Depth counts segments, beginning with the one that leaves start. With depth 1 a crossing met
    // right after start is accepted; with one own point in between the counter has reached 2 and
    // the search fails.
    int32_t counter = 1;
    for (int32_t i = start; i >= 0 && i < c.Count() && (stop < 0 || i != stop); i += dir) {
        const TSecPoint& p = c.Point(i);
        if (m.crossing(p)) {
            // The first crossing settles the walk: one on the wrong part ends it instead of being
            // skipped, even if a wanted one lies further on.
            if (p.InOut != wanted)
                return -1;
            return depth > 0 && counter > depth ? -1 : i;
        }
        if (i != start && m.own(p))
            ++counter;
    }
    return -1;
}

}  // namespace

int32_t SearchTrimCrossing(const TCurve& c, int32_t start, bool firstEnd, int32_t order, int32_t depth,
                           const std::function<bool(const TSecPoint&)>& crossing,
                           const std::function<bool(const TSecPoint&)>& own, int32_t stop)
{
    const TTrimMarks m{crossing, own};
    const int32_t inward = firstEnd ? 1 : -1;
    // Only the inward walk honours depth and stop; the outward one runs to the end of the
    // extension.
    const auto in = [&](int32_t d) { return SearchOnce(c, start, inward, 0, d, m, stop); };
    const auto out = [&]() { return SearchOnce(c, start, -inward, 1, 0, m); };
    int32_t at = -1;
    // An order outside 0 to 4 leaves -1, the same answer as no crossing.
    switch (order) {
    case 0: at = in(depth); break;
    case 1: at = out(); break;
    case 2:
        at = in(depth);
        if (at < 0)
            at = out();
        break;
    case 3:
        at = out();
        if (at < 0)
            at = in(depth);
        break;
    // Prefers a crossing in the end segment, then one on the extension, then a deeper one. With
    // depth 3 and the first inward crossing in the second segment, a crossing on the extension
    // still wins.
    case 4:
        at = in(1);
        if (at < 0)
            at = out();
        if (at < 0)
            at = in(depth);
        break;
    default: break;
    }
    return at;
}

int32_t RealFirstIndexByInOut(const TCurve& c)
{
    int32_t i = 0;
    // Stops at the last point but one even if that is marked too, while RealLastIndexByInOut stops
    // at index 1. Five points all marked 1 give 3 and 1, and the trimming methods give up when the
    // last index is before the first.
    while (i < c.Count() - 2 && c.Point(i).InOut == 1)
        ++i;
    return i;
}

int32_t RealLastIndexByInOut(const TCurve& c)
{
    int32_t i = c.Count() - 1;
    while (i > 1 && c.Point(i).InOut == 1)
        --i;
    return i;
}

void CutLastEndAt(TCurve& c, const TTomhPoint& t)
{
    // For s1 1 the crossing is at point t1 - 1, for 2 at t1, for 3 between the two. With s1 3 and
    // t1 4, points 0 to 4 stay and point 4 is moved onto the crossing.
    const int32_t keep = t.s1 == 1 ? t.t1 - 1 : t.t1;
    if (keep < 0 || keep >= c.Count())
        return;
    while (c.Count() - 1 > keep)
        c.DeletePoint(c.Count() - 1);
    c.SetX(keep, t.X);
    c.SetY(keep, t.Y);
}

void CutFirstEndAt(TCurve& c, const TTomhPoint& t)
{
    // With s1 3 and t1 2 only point 0 goes, and the old point 1 is moved onto the crossing. The
    // cap leaves a non-empty curve at least one point; a negative drop deletes nothing.
    const int32_t drop = std::min(t.s1 == 2 ? t.t1 : t.t1 - 1, c.Count() - 1);
    for (int32_t k = 0; k < drop; ++k)
        c.DeletePoint(0);
    if (c.Count() == 0)
        return;
    c.SetX(0, t.X);
    c.SetY(0, t.Y);
}

// The record's indices must still fit c. To cut both ends, cut the last one first, because cutting
// the first end shifts the indices of all later points. Without a record only the extension at
// that end goes and the OK flag stays as it was.
bool CutEndAtRecord(TCurve& c, const TTomhPoint* t, bool lastEnd)
{
    const int32_t side = lastEnd ? esLast : esFirst;
    if (t == nullptr) {
        c.RemoveExtent(side);
        return false;
    }
    if (lastEnd)
        CutLastEndAt(c, *t);
    else
        CutFirstEndAt(c, *t);
    c.RemoveOriginalEnd(side);
    (lastEnd ? c.LastTomhOK : c.FirstTomhOK) = true;
    return true;
}

bool CodeInList(const TCodeList& list, int32_t code) { return list.Find(code) != nullptr; }

void DropInvalidCrossings(const TCurve& c, TTomes& tomes)
{
    const TErgasies& cat = c.Catalogue();
    const TFamilyItem& fam = cat.Family(c.fCode);
    if (fam.InValidTomes.Count() <= 0)
        return;
    // After a removal k stays, since the next record has moved into its place. A crossing without
    // p2 is kept.
    for (int32_t k = 0; k < tomes.GetCount();) {
        TTomhPoint* t = tomes.GetTomh(k, swId);
        if (t->p2 != nullptr && CodeInList(fam.InValidTomes, t->p2->fCode))
            tomes.Remove(t);
        else
            ++k;
    }
}

bool TCurve::TrimCurve(TCurve& LCurve, int32_t aSide)
{
    // An end that aSide does not select starts as OK, so the tests of these flags below skip its
    // search, its cut and its message.
    FirstTomhOK = !SelectsFirstEnd(aSide);
    LastTomhOK = !SelectsLastEnd(aSide);
    const int32_t trimSide = GetTrimSide();
    const auto giveUp = [&] {
        RemoveExtent(trimSide);
        Arrange();
        return false;
    };
    if (Count() < 2) {
        AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία.", {GetNameId()}));
        return giveUp();
    }
    // Held by pointer because inserting the crossings shifts the indices; they are looked up again
    // afterwards.
    TSecPoint* realFirst = PList.OrgFirst != nullptr ? PList.OrgFirst : PList.First();
    TSecPoint* realLast = PList.OrgLast != nullptr ? PList.OrgLast : PList.Last();
    if (PList.IndexOf(realLast) < PList.IndexOf(realFirst))
        return giveUp();
    TTomes tomes;
    FindTomes(LCurve, tomes);
    DropInvalidCrossings(*this, tomes);
    if (tomes.GetCount() < (aSide == esBoth ? 2 : 1)) {
        AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αρκετές τομές με την \"%s\".", {GetNameId(), LCurve.GetName()}));
        return giveUp();
    }
    // Here 0 stands for no crossing, because the tests below go by sign: any other value marks a
    // crossing, and a negative one a point that is not the curve's own. The usual -1 is put back
    // at the end.
    SetPointFlags({pfTomh}, {0}, -1, -1);
    for (int32_t k = tomes.GetCount() - 1; k >= 0; --k)
        TomhToSecPointSigned(*tomes.GetTomh(k, swCurve1), *this, 1);
    MoveInCircle = false;
    const int32_t f = PList.IndexOf(realFirst), g = PList.IndexOf(realLast);
    if (f < 0 || g < 0) {
        AddMsg(secError, TranslateTextFmt("Λάθος στον υπολογισμό της γραμμής \"%s\" στη διατομή %s.",
                                          {GetNameId(), SectionName()}));
        return false;
    }
    const auto crossing = [](const TSecPoint& p) { return p.Tomh != 0; };
    const auto own = [](const TSecPoint& p) { return p.Tomh >= 0; };
    TSecPoint* firstAt = nullptr;
    TSecPoint* lastAt = nullptr;
    // Both ends are searched before either is cut, so that each search sees the whole curve.
    if (!FirstTomhOK) {
        const int32_t at = SearchTrimCrossing(*this, f, true, GetFirstTOrder(), GetFirstTDepth(), crossing, own);
        firstAt = at >= 0 ? &Point(at) : nullptr;
    }
    if (!LastTomhOK) {
        const int32_t at = SearchTrimCrossing(*this, g, false, GetLastTOrder(), GetLastTDepth(), crossing, own);
        lastAt = at >= 0 ? &Point(at) : nullptr;
    }
    bool result = true;
    if (!LastTomhOK) {
        if (lastAt != nullptr) {
            const int32_t at = PList.IndexOf(lastAt);
            while (Count() - 1 > at)
                DeletePoint(Count() - 1);
            RemoveOriginalEnd(esLast);
            LastTomhOK = true;
        } else {
            RemoveExtent(esLast);
            AddMsg(secError, TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {GetNameId(), LCurve.GetName()}));
            result = false;
        }
    }
    if (!FirstTomhOK) {
        // A first-end crossing cut away with the last end counts as none.
        const int32_t at = firstAt != nullptr ? PList.IndexOf(firstAt) : -1;
        if (at >= 0) {
            for (int32_t k = 0; k < at; ++k)
                DeletePoint(0);
            RemoveOriginalEnd(esFirst);
            FirstTomhOK = true;
        } else {
            RemoveExtent(esFirst);
            AddMsg(secError, TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {GetNameId(), LCurve.GetName()}));
            result = false;
        }
    }
    Arrange();
    if (Count() > 0) {
        SetPointFlags({pfTomh}, {-1}, -1, -1);
        // After success, what is left of the extension becomes part of the curve proper; after a
        // failure the marks stay.
        if (result)
            SetPointFlags({pfInOut}, {0}, -1, -1);
    }
    return result;
}

// Unlike the overload above, this one takes order and depth from the caller and does not drop the
// crossings the family refuses.
bool TCurve::TrimCurve(TCurve& LCurve, int32_t aSide, int32_t FSOrder, int32_t LSOrder, int32_t FDepth,
                       int32_t LDepth, bool WithErrors)
{
    FirstTomhOK = !SelectsFirstEnd(aSide);
    LastTomhOK = !SelectsLastEnd(aSide);
    const auto message = [&](const std::string& text) {
        if (WithErrors)
            AddMsg(secError, text);
    };
    const auto giveUp = [&] {
        RemoveExtent(aSide);
        Arrange();
        return false;
    };
    if (Count() < 2) {
        message(TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία.", {GetNameId()}));
        return giveUp();
    }
    // Crossing points are inserted into a copy only, so this curve keeps the indices the records
    // refer to.
    const std::unique_ptr<TCloneable> held = CloneObject();
    auto* copy = dynamic_cast<TCurve*>(held.get());
    if (copy == nullptr)
        return giveUp();
    TSecPoint* realFirst = &copy->Point(RealFirstIndexByInOut(*copy));
    TSecPoint* realLast = &copy->Point(RealLastIndexByInOut(*copy));
    if (copy->PList.IndexOf(realLast) < copy->PList.IndexOf(realFirst))
        return giveUp();
    TTomes tomes;
    copy->FindTomes(LCurve, tomes);
    if (tomes.GetCount() < (aSide == esBoth ? 2 : 1)) {
        message(TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αρκετές τομές με την \"%s\".", {GetNameId(), LCurve.GetName()}));
        return giveUp();
    }
    copy->SetPointFlags({pfTomh, pfFytFlag}, {-1, 0}, -1, -1);
    // Going backwards keeps the remaining indices valid. Two crossings with s1 3 and t1 3 are both
    // inserted at 3: the later one goes in first and is pushed to 4 by the earlier.
    for (int32_t k = tomes.GetCount() - 1; k >= 0; --k) {
        const TTomhPoint& t = *tomes.GetTomh(k, swCurve1);
        if (t.s1 == 3) {
            TSecPoint* p = copy->NewPoint(t.t1, *t.p1);
            if (p == nullptr)
                continue;
            p->SetX(t.X);
            p->SetY(t.Y);
            p->Tomh = t.id;
            p->InOut = t.inOut1;
            p->DimSet = 0;
            // Keeps the inserted point out of the depth count; a crossing on an existing point
            // leaves this 0, so that point remains an own one.
            p->FytFlag = 1;
        } else if (TSecPoint* p = copy->PList.GetItem(t.s1 == 2 ? t.t1 : t.t1 - 1))
            p->Tomh = t.id;
    }
    copy->MoveInCircle = false;
    const auto crossing = [](const TSecPoint& p) { return p.Tomh >= 0; };
    const auto own = [](const TSecPoint& p) { return p.FytFlag == 0; };
    const TTomhPoint* firstAt = nullptr;
    const TTomhPoint* lastAt = nullptr;
    if (!FirstTomhOK) {
        const int32_t at =
            SearchTrimCrossing(*copy, copy->PList.IndexOf(realFirst), true, FSOrder, FDepth, crossing, own);
        // The index found is valid only in the copy, so it is turned back into its record, which
        // fits this curve.
        firstAt = at >= 0 ? tomes.TomhByID(copy->Point(at).Tomh) : nullptr;
    }
    if (!LastTomhOK) {
        const int32_t at =
            SearchTrimCrossing(*copy, copy->PList.IndexOf(realLast), false, LSOrder, LDepth, crossing, own);
        lastAt = at >= 0 ? tomes.TomhByID(copy->Point(at).Tomh) : nullptr;
    }
    bool result = true;
    if (!LastTomhOK && !CutEndAtRecord(*this, lastAt, true)) {
        message(TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {GetNameId(), LCurve.GetName()}));
        result = false;
    }
    if (!FirstTomhOK && !CutEndAtRecord(*this, firstAt, false)) {
        message(TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".", {GetNameId(), LCurve.GetName()}));
        result = false;
    }
    Arrange();
    if (result && Count() > 0)
        SetPointFlags({pfInOut}, {0}, -1, -1);
    return result;
}

std::string TCurve::SectionName() const
{
    // Gives an empty name when the owner is null or not a TCurveHost.
    const auto* host = dynamic_cast<const TCurveHost*>(Owner);
    return host != nullptr ? host->CurveSectionName() : std::string();
}

}  // namespace vialtro
