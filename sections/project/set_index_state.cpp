/*
 * Moves whole sections between the set's index and the stored states without copying them.
 * Capturing opens an empty place for each section announced as leaving, Remove fills the place
 * when the section goes, and restoring moves the section back into a new index entry. A section
 * must therefore be announced first, then captured, then removed; otherwise Remove finds no place
 * and the section goes with its entry.
 */
#include "sections/project/set_index_state.h"

#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"

#include <algorithm>

namespace vialtro {

TSecIndexState::TSecIndexState(TSecProjectModel* aSet) : TCloneable(aSet), FSet(aSet) {}

TSecIndexState::~TSecIndexState() = default;

std::unique_ptr<TCloneable> TSecIndexState::NewClone(TCloneable*) const
{
    return std::make_unique<TSecIndexState>();
}

void TSecIndexState::Remove(int32_t At)
{
    TIndexItem* entry = FSet ? FSet->SecIndex.GetItem(At) : nullptr;
    if (!entry)
        return;
    const auto place = FPlaces.find(entry->id);
    // The weak pointer locks only while the state that owns the place is alive.
    if (const std::shared_ptr<TPlace> kept = place == FPlaces.end() ? nullptr : place->second.lock();
        kept && entry->Diatomh) {
        // Links and the set's current pointer are dropped while the entry still owns the section,
        // before it moves away.
        FSet->DelCrossSectionLinks(entry->Diatomh.get());
        if (FSet->Diatomh == entry->Diatomh.get())
            FSet->Diatomh = nullptr;
        *kept = std::move(entry->Diatomh);
    }
    FSet->DelDiatByIndex(At);
}

void TSecIndexState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TSecIndexState&>(clone);
    if (FSet && !c.FSet) {
        c.FEntries.clear();
        c.FIdMax = FSet->SecIndex.idMax;
        for (const TIndexItem* e : FSet->SecIndex) {
            TEntry& k = c.FEntries.emplace_back();
            k.Id = e->id;
            k.Name = e->Name;
            k.KmAA = e->KmAA;
            k.NewKmAA = e->NewKmAA;
            k.Checked = e->Checked;
            if (FLeaving.count(e->id) > 0) {
                k.Section = std::make_shared<TPlace>();
                // Replaces the place of an earlier state, so the section goes to the latest
                // capture.
                FPlaces[e->id] = k.Section;
            }
        }
        return;
    }
    if (FSet || !c.FSet)
        return;
    TSecProjectModel& set = *c.FSet;
    const auto kept = [this](int32_t id) {
        return std::any_of(FEntries.begin(), FEntries.end(), [id](const TEntry& k) { return k.Id == id; });
    };
    // The sections the state lacks leave.
    for (int32_t i = set.SecIndex.Count() - 1; i >= 0; --i)
        if (const TIndexItem* e = set.SecIndex.GetItem(i); e && !kept(e->id))
            c.Remove(i);
    // Those it keeps that stayed take back their names, stations and order.
    for (const TEntry& k : FEntries)
        if (const int32_t at = set.SecIndex.idExist(k.Id); at >= 0) {
            TIndexItem* entry = set.SecIndex.GetItem(at);
            entry->Name = k.Name;
            entry->KmAA = k.KmAA;
            entry->NewKmAA = k.NewKmAA;
            entry->Checked = k.Checked;
        }
    // Sorted once the old stations are back, so the entries added below meet an index already in
    // order.
    set.SecIndex.SortByKmPos();
    // Those that left come back, in station order.
    for (const TEntry& k : FEntries) {
        // An empty place means the section was never handed over or has already been moved back.
        if (set.SecIndex.idExist(k.Id) >= 0 || !k.Section || !*k.Section)
            continue;
        auto* entry = new TIndexItem(set.SecIndex.Owner);
        entry->Name = k.Name;
        entry->KmAA = k.KmAA;
        entry->NewKmAA = k.NewKmAA;
        entry->Checked = k.Checked;
        // On refusal the section is still in its place, as it moves only after Add succeeds.
        if (set.SecIndex.Add(entry) < 0) {
            delete entry;
            continue;
        }
        // Given after Add, so the stored id replaces any the entry received there.
        entry->id = k.Id;
        entry->Diatomh = std::move(*k.Section);
        entry->Diatomh->Index = entry;
    }
    set.SecIndex.idMax = FIdMax;
}

}  // namespace vialtro
