/*
 * Copies model objects through the virtual NewClone and AssignTo, and finds an object's undo
 * history and project by following its Owner chain upwards.
 */
#include "document/cloneable.h"

#include "document/project.h"

namespace vialtro {

std::unique_ptr<TCloneable> TCloneable::CloneObject(TCloneable* aOwner) const
{
    std::unique_ptr<TCloneable> clone = NewClone(aOwner);
    if (clone)
        AssignTo(*clone);
    return clone;
}

TCloneable& TCloneable::CloneObject(TCloneable& clone) const
{
    AssignTo(clone);
    return clone;
}

TUndo* TCloneable::GetUndo() { return Owner ? Owner->GetUndo() : nullptr; }

TProject* TCloneable::Project() const
{
    const TCloneable* o = this;
    while (o->Owner)
        o = o->Owner;
    // The kind bit stands in for a dynamic_cast here.
    return o->HasKind(ckProject) ? static_cast<TProject*>(const_cast<TCloneable*>(o)) : nullptr;
}

}  // namespace vialtro
