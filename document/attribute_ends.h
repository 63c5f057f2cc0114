#pragma once
// The end of an object that a project holds attributes of (TProject::
// ItemAttributes, filled by the importers through TProject::AddAttribute):
// the object's attributes end with it, so that a later object at the same
// address starts with none and no walk of the attributes reads a freed
// object.
#include <atomic>

namespace vialtro {

class TCloneable;

namespace attribute_ends {
// How many projects hold attributes: while none does, an object's end costs
// one load.
extern std::atomic<int> AttributedProjects;
// Takes the object's attributes out of every project that holds some; any
// thread.
void ObjectEnds(const TCloneable* Gone);
}  // namespace attribute_ends

// For the ends of the objects that can carry attributes (the drawing's
// items, the sections' curves: every view item).
inline void AttributedObjectEnds(const TCloneable* Gone)
{
    if (attribute_ends::AttributedProjects.load(std::memory_order_relaxed) > 0)
        attribute_ends::ObjectEnds(Gone);
}

}  // namespace vialtro
