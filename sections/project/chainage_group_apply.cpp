/*
 * Derives chainage groups from the sections of a set and carries a group's choices back to the
 * sections in its range. CreateGroupsFromSec walks the index, lets HasCommonTyp decide where a run
 * breaks and builds each group with GroupFromSection. In the other direction ApplyChangesGroup
 * wraps its callback for ApplyChangesGroupAll, which finds the range through SectionsOfGroup and
 * lends the group's choices to the typical section as defaults while the sections are assigned.
 * That typical section is shared state, so the order save, lend, assign, compute, restore matters.
 * Applying calls neither CheckGroupTypIds nor FindGroupOverlap; a caller wanting those tests runs
 * them itself.
 */
#include "sections/project/chainage_group_apply.h"

#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/group_typikh.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"

#include <array>

namespace vialtro {

namespace {

constexpr double UnsetChainage = -1e10;

// Comparing with half the mark (-5e9) avoids an exact test on a floating value: a chainage of 100
// passes, -1e10 does not. Entries without a section fail as well.
bool IsRealSection(const TIndexItem* entry) { return entry && entry->Diatomh && entry->KmAA > UnsetChainage / 2; }

// The carriageway ids of a group, the inner ones last.
std::array<int32_t*, 8> OdosIds(TXThGroupItem& g)
{
    // The pointers reach into g, so writing through them changes the group, and they last only as
    // long as it does. CheckGroupTypIds treats positions 4 to 7 as the inner ones, so the order
    // must stay.
    return {&g.DefOdosEL, &g.DefOdosER, &g.DefOdosOL, &g.DefOdosOR,
        &g.DefOdosELes, &g.DefOdosERes, &g.DefOdosOLes, &g.DefOdosORes};
}

std::array<int32_t*, 4> PranIds(TXThGroupItem& g)
{
    return {&g.DefPranOrygL, &g.DefPranEpixL, &g.DefPranOrygR, &g.DefPranEpixR};
}

// Two choices agree when equal, or when both lie among the same fill and
// cut pair.
bool SameChoice(int32_t a, int32_t b, int32_t fillA, int32_t cutA, int32_t fillB, int32_t cutB)
{
    if (a == b)
        return true;
    // With fill 3 and cut 7 in both pairs, the choices 3 and 7 agree, while 3 and 9 do not. Equal
    // choices have already passed above, whatever their pairs.
    return fillA == fillB && cutA == cutB && (a == fillA || a == cutA) && (b == fillB || b == cutB);
}

// The twelve defaults and the branch flag of a typical section, put back
// when the keeper goes out of scope.
class TTypDefaultsKeeper {
public:
    // Copies the values at construction, so it must be created before the first change to typ, and
    // typ must outlive it.
    explicit TTypDefaultsKeeper(TTypikh& typ) : Typ(typ), Saved(typ) {}
    // Runs on normal return and on unwinding alike. A default added to the typical section needs a
    // line here, in TDefaults and in ApplyChangesGroupAll, or the group's value would stay behind
    // in it.
    ~TTypDefaultsKeeper()
    {
        Typ.DefOdosEL = Saved.DefOdosEL;
        Typ.DefOdosER = Saved.DefOdosER;
        Typ.DefOdosOL = Saved.DefOdosOL;
        Typ.DefOdosOR = Saved.DefOdosOR;
        Typ.DefOdosELes = Saved.DefOdosELes;
        Typ.DefOdosERes = Saved.DefOdosERes;
        Typ.DefOdosOLes = Saved.DefOdosOLes;
        Typ.DefOdosORes = Saved.DefOdosORes;
        Typ.DefPranOrygL = Saved.DefPranOrygL;
        Typ.DefPranEpixL = Saved.DefPranEpixL;
        Typ.DefPranOrygR = Saved.DefPranOrygR;
        Typ.DefPranEpixR = Saved.DefPranEpixR;
        Typ.DyoKladoi = Saved.DyoKladoi;
    }
    // A copy would restore the same typical section a second time, possibly over later changes.
    TTypDefaultsKeeper(const TTypDefaultsKeeper&) = delete;
    TTypDefaultsKeeper& operator=(const TTypDefaultsKeeper&) = delete;

private:
    struct TDefaults {
        explicit TDefaults(const TTypikh& t)
            : DefOdosEL(t.DefOdosEL), DefOdosER(t.DefOdosER), DefOdosOL(t.DefOdosOL), DefOdosOR(t.DefOdosOR),
              DefOdosELes(t.DefOdosELes), DefOdosERes(t.DefOdosERes), DefOdosOLes(t.DefOdosOLes),
              DefOdosORes(t.DefOdosORes), DefPranOrygL(t.DefPranOrygL), DefPranEpixL(t.DefPranEpixL),
              DefPranOrygR(t.DefPranOrygR), DefPranEpixR(t.DefPranEpixR), DyoKladoi(t.DyoKladoi)
        {
        }
        int32_t DefOdosEL, DefOdosER, DefOdosOL, DefOdosOR, DefOdosELes, DefOdosERes, DefOdosOLes, DefOdosORes;
        int32_t DefPranOrygL, DefPranEpixL, DefPranOrygR, DefPranEpixR;
        bool DyoKladoi;
    };
    TTypikh& Typ;
    TDefaults Saved;
};

}  // namespace

bool CheckGroupTypIds(TXThGroupItem& group, const TSecProjectModel& set, bool reset)
{
    // Negative ids mean no choice and are not looked up.
    const TTypikh* typ = group.TypId >= 0 ? set.TypikhById(group.TypId) : nullptr;
    if (!typ) {
        if (reset) {
            group.TypId = -1;
            for (int32_t* id : OdosIds(group))
                *id = -1;
            for (int32_t* id : PranIds(group))
                *id = -1;
        }
        return false;
    }
    bool ok = true;
    const auto odos = OdosIds(group);
    for (size_t i = 0; i < odos.size(); ++i) {
        // Without two branches the inner ids are neither tested nor reset, so they may hold
        // anything and the group still passes.
        if (i >= 4 && !group.DyoKladoi)
            break;
        // The loop goes on after a failure, so that one call with reset clears every bad id and
        // not just the first.
        if (*odos[i] < 0 || !typ->OdostrosiaById(*odos[i])) {
            ok = false;
            if (reset)
                *odos[i] = -1;
        }
    }
    for (int32_t* id : PranIds(group))
        if (*id < 0 || !typ->PranesById(*id)) {
            ok = false;
            if (reset)
                *id = -1;
        }
    return ok;
}

std::unique_ptr<TXThGroupItem> GroupFromSection(const TDiatomh& section, const TSecProjectModel& set)
{
    auto g = std::make_unique<TXThGroupItem>();
    if (const TTypikh* typ = set.TypikhById(section.TypikhId))
        ChangeTypikh(*g, *typ);
    else
        g->TypId = section.TypikhId;
    g->StateL = section.XomStateL;
    g->StateR = section.XomStateR;
    g->DyoKladoi = section.DyoKladoi;
    // State 1 is fill and 0 is cut. The section's choice replaces the default of that state only;
    // the other state keeps the typical section's default, and any other state value replaces
    // nothing. The left state also decides where OdoResid goes, the right state where OdoLesid
    // goes.
    if (section.XomStateL == 1) {
        g->DefOdosEL = section.OdoLid;
        g->DefPranEpixL = section.PranhLid;
        g->DefOdosERes = section.OdoResid;
    } else if (section.XomStateL == 0) {
        g->DefOdosOL = section.OdoLid;
        g->DefPranOrygL = section.PranhLid;
        g->DefOdosORes = section.OdoResid;
    }
    if (section.XomStateR == 1) {
        g->DefOdosER = section.OdoRid;
        g->DefPranEpixR = section.PranhRid;
        g->DefOdosELes = section.OdoLesid;
    } else if (section.XomStateR == 0) {
        g->DefOdosOR = section.OdoRid;
        g->DefPranOrygR = section.PranhRid;
        g->DefOdosOLes = section.OdoLesid;
    }
    return g;
}

bool HasCommonTyp(const TDiatomh& a, const TDiatomh& b, const TSecProjectModel& set)
{
    const TTypikh* ta = a.TypikhId >= 0 ? set.TypikhById(a.TypikhId) : nullptr;
    const TTypikh* tb = b.TypikhId >= 0 ? set.TypikhById(b.TypikhId) : nullptr;
    // Nothing to compare, so in CreateGroupsFromSec such a section does not break the run it
    // stands in.
    if (!ta || !tb)
        return true;
    if (a.TypikhId != b.TypikhId)
        return false;
    // Side slopes are compared through the fill and cut pair each section carries itself; the
    // carriageways below use the defaults of the typical sections.
    if (!SameChoice(a.PranhLid, b.PranhLid, a.PranhELid, a.PranhOLid, b.PranhELid, b.PranhOLid))
        return false;
    if (!SameChoice(a.PranhRid, b.PranhRid, a.PranhERid, a.PranhORid, b.PranhERid, b.PranhORid))
        return false;
    if (!SameChoice(a.OdoLid, b.OdoLid, ta->DefOdosEL, ta->DefOdosOL, tb->DefOdosEL, tb->DefOdosOL))
        return false;
    if (!SameChoice(a.OdoRid, b.OdoRid, ta->DefOdosER, ta->DefOdosOR, tb->DefOdosER, tb->DefOdosOR))
        return false;
    if (a.DyoKladoi != b.DyoKladoi)
        return false;
    // The flags are equal by now, so testing one is enough. The inner carriageways count only with
    // two branches.
    if (!a.DyoKladoi)
        return true;
    return SameChoice(a.OdoLesid, b.OdoLesid, ta->DefOdosELes, ta->DefOdosOLes, tb->DefOdosELes, tb->DefOdosOLes)
        && SameChoice(a.OdoResid, b.OdoResid, ta->DefOdosERes, ta->DefOdosORes, tb->DefOdosERes, tb->DefOdosORes);
}

bool CreateGroupsFromSec(const TSecProjectModel& set, TXThGroupList& list)
{
    // Gathered first so that entries without a real section cannot come between two neighbours.
    std::vector<const TIndexItem*> entries;
    for (const TIndexItem* entry : set.SecIndex)
        if (IsRealSection(entry))
            entries.push_back(entry);
    if (entries.empty())
        return false;
    list.Clear();
    std::unique_ptr<TXThGroupItem> open = GroupFromSection(*entries[0]->Diatomh, set);
    open->XThStart = entries[0]->KmAA;
    // One millimetre past the section, so a group of a single section still has a length: 100
    // gives 100 to 100.001.
    open->XThEnd = entries[0]->KmAA + 0.001;
    for (size_t i = 1; i < entries.size(); ++i) {
        const TDiatomh& prev = *entries[i - 1]->Diatomh;
        const TDiatomh& cur = *entries[i]->Diatomh;
        if (!HasCommonTyp(prev, cur, set)) {
            // Sections at 100 and 120 that differ give m = 110: the first group ends at 110 and
            // the next starts at 110.001. The millimetre between them keeps FindGroupOverlap from
            // seeing them as touching.
            const double m = (entries[i - 1]->KmAA + entries[i]->KmAA) / 2;
            open->XThEnd = m;
            list.Add(std::move(open));
            open = GroupFromSection(cur, set);
            open->XThStart = m + 0.001;
        }
        // Done for every section, so it also sets the end of a group opened just above.
        open->XThEnd = entries[i]->KmAA + 0.001;
    }
    // The last run has no break after it, so its group is still open here.
    list.Add(std::move(open));
    return true;
}

std::optional<std::pair<int32_t, int32_t>> FindGroupOverlap(const TXThGroupList& list)
{
    const auto overlaps = [](const TXThGroupItem& a, const TXThGroupItem& b) {
        // Ranges 0 to 100 and 100 to 200 count: 100 <= 100 and 200 > 0.
        return b.XThStart <= a.XThEnd && b.XThEnd > a.XThStart;
    };
    for (int32_t i = 0; i < list.Count(); ++i)
        for (int32_t j = 0; j < list.Count(); ++j) {
            if (i == j)
                continue;
            const TXThGroupItem& a = *list.Group(i);
            const TXThGroupItem& b = *list.Group(j);
            // The test is not symmetric, so both orders are tried; a pair is therefore found at
            // its smaller position first.
            if (overlaps(a, b) || overlaps(b, a))
                return std::make_pair(i, j);
        }
    return std::nullopt;
}

std::pair<int32_t, int32_t> SectionsOfGroup(TSecProjectModel& set, const TXThGroupItem& group)
{
    const double from = group.XThStart - GroupRangeTolerance;
    const double to = group.XThEnd + GroupRangeTolerance;
    // Binary search, which needs the index in ascending chainage. It gives the first entry at or
    // past km, or strictly past it. For a range of 100 to 110 the limits are 99.9995 and 110.0005,
    // so a section at 110.0004 is still inside.
    const auto firstAtOrPast = [&](double km, bool strictly) {
        int32_t lo = 0, hi = set.SecIndex.Count();
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            const double k = set.SecIndex.GetItem(mid)->KmAA;
            if (strictly ? k <= km : k < km)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const int32_t first = firstAtOrPast(from, false);
    const int32_t last = firstAtOrPast(to, true);
    // A group whose end lies before its start would give last below first; this makes it an empty
    // range.
    return {first, std::max(first, last)};
}

bool ApplyChangesGroup(TSecProjectModel& set, const TXThGroupItem& group,
    const std::function<void(TDiatomh&)>& computed)
{
    // The wrapper is never empty, so the test for a missing callback sits inside it. Sections are
    // computed one by one, but only after all of them have been assigned.
    return ApplyChangesGroupAll(set, group, [&computed](const std::vector<TDiatomh*>& sections, TTypikh&) {
        if (computed)
            for (TDiatomh* d : sections)
                computed(*d);
    });
}

bool ApplyChangesGroupAll(TSecProjectModel& set, const TXThGroupItem& group,
    const std::function<void(const std::vector<TDiatomh*>&, TTypikh&)>& computeAll)
{
    TTypikh* typ = group.TypId >= 0 ? set.TypikhById(group.TypId) : nullptr;
    if (!typ)
        return false;
    // Must stand before the first write below, as it saves the values found now.
    TTypDefaultsKeeper keeper(*typ);
    // The group's choices stand as the typical section's defaults while its
    // sections take them.
    typ->DefOdosEL = group.DefOdosEL;
    typ->DefOdosER = group.DefOdosER;
    typ->DefOdosOL = group.DefOdosOL;
    typ->DefOdosOR = group.DefOdosOR;
    typ->DefOdosELes = group.DefOdosELes;
    typ->DefOdosERes = group.DefOdosERes;
    typ->DefOdosOLes = group.DefOdosOLes;
    typ->DefOdosORes = group.DefOdosORes;
    typ->DefPranOrygL = group.DefPranOrygL;
    typ->DefPranEpixL = group.DefPranEpixL;
    typ->DefPranOrygR = group.DefPranOrygR;
    typ->DefPranEpixR = group.DefPranEpixR;
    typ->DyoKladoi = group.DyoKladoi;
    const auto [first, last] = SectionsOfGroup(set, group);
    std::vector<TDiatomh*> sections;
    for (int32_t i = first; i < last; ++i) {
        TIndexItem* entry = set.SecIndex.GetItem(i);
        // The range comes from chainages alone and may include entries without a section.
        if (!IsRealSection(entry))
            continue;
        TDiatomh& d = *entry->Diatomh;
        // Has to happen while the group's choices stand in typ; after the keeper ends, the section
        // would meet the old defaults.
        set.AssignTypikh(d, typ, true);
        d.MeTypikh = 1;
        d.ManOdos = false;
        d.ManPranh = false;
        d.ManKladoi = false;
        d.ManFytika = false;
        sections.push_back(&d);
    }
    // Called before the keeper restores typ, and with an empty list too when no section lies in
    // the range, which still counts as success.
    if (computeAll)
        computeAll(sections, *typ);
    return true;
}

}  // namespace vialtro
