#pragma once
// TCloneable: the base of every object of a project's model. It knows its
// owner (absent for the project itself, the root of the chain), can copy its
// state into another object of its kind, and says whether its changes can be
// recorded for undo.
//
// Copying comes in two forms with one name: CloneObject(owner) makes a new
// object of the same class holding a copy of this object's state (nothing
// for a class that cannot be copied), and CloneObject(clone) copies this
// object's state into an existing object of its kind. Each class decides
// what its state is; it implements NewClone and AssignTo.
#include <cstdint>
#include <memory>

namespace vialtro {

class TProject;
class TUndo;

class TCloneable {
public:
    explicit TCloneable(TCloneable* aOwner = nullptr) : Owner(aOwner) {}
    virtual ~TCloneable() = default;
    TCloneable(const TCloneable&) = delete;
    TCloneable& operator=(const TCloneable&) = delete;

    // A detached copy: a new object (with aOwner, or with an owner of the
    // class's own choosing) holding this object's state; nothing when the
    // class cannot be copied.
    std::unique_ptr<TCloneable> CloneObject(TCloneable* aOwner = nullptr) const;
    // Copies this object's state into clone, an object of the same class.
    TCloneable& CloneObject(TCloneable& clone) const;

    // The history that records edits of this object; the base asks the
    // owner. The project answers with its own history, profiles and cross
    // sections with theirs.
    virtual TUndo* GetUndo();
    // Whether acts on this object may be recorded. The base answers false.
    virtual bool Undoable() const { return false; }
    // An object whose act must be recorded before an act of the given type
    // on this one (a road's road set, when it goes with the road); nothing
    // for most objects.
    virtual TCloneable* UndoCompanion(int actType) { return nullptr; }
    // Told once History has kept this object's state from before an edit
    // (a modified act, taken before the edit or handed in after it), for
    // an object that keeps a record of its own edits: the record changes
    // with the edit, and Undo and Redo carry it along with the rest of the
    // state. Most objects keep none.
    virtual void RecordedBeforeEdit(TUndo& History) {}
    // The object's own delete, used when a deletion cannot be recorded:
    // drawable items remove themselves from their container. Other objects
    // have none.
    virtual void DeleteItem() {}

    // The nearest object of the chain from this object upwards that is a T,
    // this object included; the root of the chain (an object without owner)
    // never qualifies.
    template <class T>
    T* OwnerByType()
    {
        for (TCloneable* o = this; o && o->Owner; o = o->Owner)
            if (auto* t = dynamic_cast<T*>(o))
                return t;
        return nullptr;
    }
    // The root of the owner chain, when that is a project.
    TProject* Project() const;

    // Kind bits, set by the constructors of the classes that hot owner-chain
    // searches look for, so that a search tests a bit instead of trying a
    // cast at every step. Each library takes its own bits: document 0-7,
    // sections 8-15.
    bool HasKind(uint32_t kind) const { return (FKinds & kind) != 0; }

    TCloneable* Owner;

protected:
    void AddKind(uint32_t kind) { FKinds |= kind; }
    virtual std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const { return nullptr; }
    virtual void AssignTo(TCloneable& clone) const {}

private:
    uint32_t FKinds = 0;
};

// The kind bit of the project (TProject).
inline constexpr uint32_t ckProject = 1u << 0;

}  // namespace vialtro
