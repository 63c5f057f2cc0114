#pragma once
// The parts of a typical section that others refer to (carriageways,
// levels, modules, points, slope sets) carry an id unique among their
// siblings, given by the list that holds them; references between parts are
// chains of such ids, so that clones, stored files and copies between
// carriageways stay valid. Ids from a list run 1, 2, 3 ...; the owners fix a
// few others themselves (0 the axis point of a level, -5 the generic level
// of a carriageway, -10, -20, -30 the carriageways of selectable drawings).
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

namespace vialtro {

class TTypRoot : public TCloneable {
public:
    explicit TTypRoot(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}
    // -1 until a list gives one.
    int32_t id = -1;
};

// A list of parts in a meaningful order (modules are evaluated in it,
// points follow their line), owning them unless told otherwise.
class TTypRootList {
public:
    explicit TTypRootList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
    ~TTypRootList() { Clear(); }
    TTypRootList(const TTypRootList&) = delete;
    TTypRootList& operator=(const TTypRootList&) = delete;

    // The next id to give: above every id that came through the list.
    int32_t idMax = 1;

    bool OwnsObjects() const { return FOwnsObjects; }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // nullptr outside the list.
    TTypRoot* Item(int32_t index) const
    {
        return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)] : nullptr;
    }
    TTypRoot* operator[](int32_t index) const { return Item(index); }

    // Appends; a part without an id takes idMax, a part with one keeps it
    // (no check that it is free) and raises idMax above it. An owning list
    // takes the part over. The index.
    int32_t Add(TTypRoot* AObject) { return Insert(-1, AObject); }
    // Before Index; an Index below 0 or not below the count appends.
    int32_t Insert(int32_t Index, TTypRoot* AObject);
    // Out of the list without freeing it: the caller has it then.
    TTypRoot* Extract(TTypRoot* Item);
    // Out of the list, freed when the list owns it; its former index, -1
    // when it is not there.
    int32_t Remove(TTypRoot* AObject);
    int32_t IndexOf(const TTypRoot* AObject) const;
    // The first index from AStartAt on of a part of class T (exactly, or T
    // or a class derived from it); -1 when none.
    template <class T>
    int32_t FindInstanceOf(bool AExact, int32_t AStartAt = 0) const
    {
        for (int32_t i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
            const TTypRoot* item = FItems[static_cast<size_t>(i)];
            if (AExact ? typeid(*item) == typeid(T) : dynamic_cast<const T*>(item) != nullptr)
                return i;
        }
        return -1;
    }
    // nullptr on an empty list.
    TTypRoot* First() const { return Item(0); }
    TTypRoot* Last() const { return Item(Count() - 1); }
    // The part before index (index one less), or nullptr with index 0.
    TTypRoot* Prev(int32_t& index) const;
    // The part after index (index one more), or nullptr with index on the
    // last part.
    TTypRoot* Next(int32_t& index) const;
    // Every part out (freed when owned); idMax back to 1.
    void Clear();
    // Ids 1, 2, 3 ... by position: only where no reference to the parts
    // can exist yet.
    void ReAssignIds();
    // idMax above every id present, at least 1; ids are left as they are.
    void FixIdAfterLoad();

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    bool FOwnsObjects;
    std::vector<TTypRoot*> FItems;
};

}  // namespace vialtro
