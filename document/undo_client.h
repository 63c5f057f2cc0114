#pragma once
// TUndoClient: a container of model objects that can take an object back and
// give it up again, so that the undo history can remove a created or
// deleted object and restore it. The history finds the nearest client of an
// object along its owner chain.
#include "document/cloneable.h"

#include <memory>

namespace vialtro {

class TUndoClient : public TCloneable {
public:
    using TCloneable::TCloneable;

    // Takes item (whose owner is this container or lies below it) back, with
    // every registration the container does for a new member. Returns
    // nothing when the item was taken, else the item itself (an object the
    // container does not hold).
    virtual std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) = 0;
    // Removes item without freeing it, undoing those registrations; nothing
    // when the container does not hold it.
    virtual std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) = 0;
    // An undo took back the creation of item, just extracted: what the
    // container counted for it goes back as it was before.
    virtual void CreationUndone(const TCloneable& item) {}
};

}  // namespace vialtro
