#include "sections/typical/section_transfer.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

constexpr double FactorTolerance = 1e-5;

bool SameName(std::string_view a, std::string_view b) { return SameTextIgnoringCase(TrimBlanks(a), TrimBlanks(b)); }

void Set(TConvArray& conv, int32_t code, int32_t value)
{
    if (code >= 0 && static_cast<size_t>(code) < conv.size())
        conv[static_cast<size_t>(code)] = value;
}

// Every (column, factor) pair of s has a pair of t for the converted column
// with an equal factor.
bool SameFactors(const TErgasiaItem& s, const TErgasiaItem& t, const TConvArray& colConv)
{
    for (const TFactorItem* f : s.SeSthlh) {
        const TFactorItem* g = t.SeSthlh.Find(ConvertCode(colConv, f->sCode));
        if (!g || std::fabs(g->Factor - f->Factor) > FactorTolerance)
            return false;
    }
    return true;
}

const TErgasiaItem* MatchWork(const TErgasiaItem& s, const TErgasies& target, const TConvArray& colConv)
{
    const bool byFamily = s.eCode() >= 1 && s.eCode() <= 3;
    for (const TErgasiaItem* t : target.Ergasies) {
        if (t->fCode() != s.fCode())
            continue;
        if (byFamily || (SameName(s.Name, t->Name) && SameFactors(s, *t, colConv)))
            return t;
    }
    return nullptr;
}

}  // namespace

void CopySectionWorks(TErgasies& source, TErgasies& target)
{
    source.FixErgasiesIntegrity();
    target.Families.Clear();
    for (const TFamilyItem* f : source.Families)
        target.Families.Add(f->clone());
    target.Sthles.Clear();
    for (const TSthlhItem* s : source.Sthles)
        target.Sthles.Add(s->clone());
    target.Ergasies.Clear();
    for (const TErgasiaItem* e : source.Ergasies)
        target.Ergasies.Add(e->clone());
    target.FixCalcOrder();
}

void MatchSectionWorks(TErgasies& source, TErgasies& target, TConvArray& workConv, TConvArray& colConv)
{
    source.FixErgasiesIntegrity();
    target.FixErgasiesIntegrity();
    int32_t maxWork = 0;
    for (const TErgasiaItem* e : source.Ergasies)
        maxWork = std::max(maxWork, e->eCode());
    int32_t maxCol = 0;
    for (const TSthlhItem* s : source.Sthles)
        maxCol = std::max(maxCol, s->sCode);
    workConv.assign(static_cast<size_t>(maxWork) + 1, 0);
    colConv.assign(static_cast<size_t>(maxCol) + 1, 0);

    for (const TSthlhItem* s : source.Sthles) {
        const TSthlhItem* match = nullptr;
        for (const TSthlhItem* t : target.Sthles)
            if (SameName(s->Name, t->Name)) {
                match = t;
                break;
            }
        if (match) {
            Set(colConv, s->sCode, match->sCode);
            continue;
        }
        auto copy = s->clone();
        copy->sCode = target.NewSthlhCode();
        Set(colConv, s->sCode, copy->sCode);
        target.Sthles.Add(std::move(copy));
    }

    std::vector<int32_t> added;
    for (const TErgasiaItem* e : source.Ergasies) {
        if (e->eCode() < 0)
            continue;
        if (const TErgasiaItem* match = MatchWork(*e, target, colConv)) {
            Set(workConv, e->eCode(), match->eCode());
            continue;
        }
        auto copy = e->clone();
        copy->SeteCode(target.NewErgasiaCode());
        copy->SeteCodePlus(e->eCodePlus());
        copy->SeSthlh.Clear();
        for (const TFactorItem* f : e->SeSthlh)
            copy->AddFactor(ConvertCode(colConv, f->sCode), f->Factor);
        Set(workConv, e->eCode(), copy->eCode());
        added.push_back(copy->eCode());
        target.Ergasies.Add(std::move(copy));
    }
    for (int32_t code : added)
        if (TErgasiaItem* w = target.Ergasies.Find(code)) {
            w->SeteCodePlus(ConvertCode(workConv, w->eCodePlus()));
            w->SeteCodeMinus(ConvertCode(workConv, w->eCodeMinus()));
        }
}

void MatchSectionTypicals(const TTypikhSet& source, TTypikhSet& target, const TConvArray& workConv,
                          TConvArray& typConv)
{
    int32_t maxId = 0;
    for (int32_t i = 0; i < source.TypikhCount(); ++i)
        maxId = std::max(maxId, source.TypikhAt(i)->id);
    typConv.assign(static_cast<size_t>(maxId) + 1, 0);
    for (int32_t i = 0; i < source.TypikhCount(); ++i) {
        const TTypikh* s = source.TypikhAt(i);
        const TTypikh* match = nullptr;
        for (int32_t j = 0; j < target.TypikhCount() && !match; ++j)
            if (s->isSameWith(target.TypikhAt(j), workConv))
                match = target.TypikhAt(j);
        if (match) {
            Set(typConv, s->id, match->id);
            continue;
        }
        auto clone = s->CloneObject(target.TypikhOwner());
        std::unique_ptr<TTypikh> typ(static_cast<TTypikh*>(clone.release()));
        typ->SetName("1. " + s->Name());
        typ->ConvertErgasies(workConv);
        Set(typConv, s->id, target.AddTypikh(std::move(typ)).id);
    }
}

}  // namespace vialtro
