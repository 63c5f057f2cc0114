/*
 * Which side holds a set decides what AssignTo does. From an object with a set into one without,
 * the list is captured as copies; the other way round, the set's list is brought back to the
 * captured one. Two objects with a set, or two without, exchange nothing.
 */
#include "sections/project/sec_typicals_state.h"

#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"

#include <algorithm>

namespace vialtro {

TSecTypicalsState::TSecTypicalsState(TSecProjectModel* aSet) : TCloneable(aSet), FSet(aSet) {}

TSecTypicalsState::~TSecTypicalsState() = default;

std::unique_ptr<TCloneable> TSecTypicalsState::NewClone(TCloneable*) const
{
    return std::make_unique<TSecTypicalsState>();
}

void TSecTypicalsState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TSecTypicalsState&>(clone);
    if (FSet && !c.FSet) {
        c.FTypicals.clear();
        for (int32_t i = 0; i < FSet->Typikes.Count(); ++i)
            if (const TTypikh* t = FSet->TypikhAt(i)) {
                std::unique_ptr<TCloneable> copy = t->CloneObject(FSet);
                if (auto* typ = dynamic_cast<TTypikh*>(copy.get())) {
                    copy.release();
                    c.FTypicals.emplace_back(typ);
                }
            }
        c.FIdMax = FSet->Typikes.idMax;
        return;
    }
    if (FSet || !c.FSet)
        return;
    TSecProjectModel& set = *c.FSet;
    const auto kept = [this](int32_t id) {
        return std::any_of(FTypicals.begin(), FTypicals.end(), [id](const auto& t) { return t->id == id; });
    };
    // Walked from the end, since a removal shifts the entries behind it.
    for (int32_t i = set.Typikes.Count() - 1; i >= 0; --i)
        if (TTypRoot* t = set.Typikes[i]; t && !kept(t->id))
            set.Typikes.Remove(t);
    // Ascending order makes i the right place: with ids 1, 2, 3 stored and 1, 3 left in the set, 2
    // goes in at index 1, before 3.
    for (size_t i = 0; i < FTypicals.size(); ++i) {
        if (set.TypikhById(FTypicals[i]->id))
            continue;
        std::unique_ptr<TCloneable> copy = FTypicals[i]->CloneObject(&set);
        auto* typ = dynamic_cast<TTypikh*>(copy.get());
        if (!typ)
            continue;
        copy.release();
        typ->Owner = &set;
        set.Typikes.Insert(static_cast<int32_t>(i), typ);
    }
    // Set last, so the stored counter stands whatever the insertions did to it.
    set.Typikes.idMax = FIdMax;
}

}  // namespace vialtro
