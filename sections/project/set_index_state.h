#pragma once
// TSecIndexState: the station index of a cross-section set -- which
// sections it holds, by id, name and station, and its next id -- as one
// object of a section's history, for a command that deletes sections or
// renames them and moves their stations. The live object stands for the
// set's index; a clone keeps the entries, and for each section the live
// object was told is leaving, a place for the section itself, which the
// section goes into when the live object takes it out of the index.
// Assigning a clone to the live object takes out the sections the clone
// lacks and puts back those it keeps that the index lacks: the same
// objects, as they were; those that stayed take back their names,
// stations and order.
#include "document/cloneable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vialtro {

class TDiatomh;
class TSecProjectModel;

class TSecIndexState : public TCloneable {
public:
    // Live when given its set; a stored copy when not.
    explicit TSecIndexState(TSecProjectModel* aSet = nullptr);
    ~TSecIndexState() override;
    bool Undoable() const override { return true; }
    // The section of this id is about to leave the index: the states taken
    // from now on keep it once it leaves.
    void Leaving(int32_t Id) { FLeaving.insert(Id); }
    // The live object's set's section at index position At out of the
    // index, into the newest state that keeps it (freed when none does).
    void Remove(int32_t At);

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    using TPlace = std::unique_ptr<TDiatomh>;
    struct TEntry {
        int32_t Id = -1;
        std::string Name;
        double KmAA = 0;
        double NewKmAA = 0;
        bool Checked = false;
        std::shared_ptr<TPlace> Section;
    };
    TSecProjectModel* FSet;
    std::set<int32_t> FLeaving;
    // The live object's: the place of each leaving section in the newest
    // state that keeps it.
    mutable std::map<int32_t, std::weak_ptr<TPlace>> FPlaces;
    std::vector<TEntry> FEntries;
    int32_t FIdMax = 0;
};

}  // namespace vialtro
