#pragma once
// The inspector's rows of one object, registered as the inspector does it,
// and a row found by its caption.
#include "properties/object_inspector.h"
#include "properties/property_group.h"

#include <string>

namespace vialtro::testing {

// The merged groups of Object's registration.
template <class T>
void RegisterAlone(TObjectInspector& oi, T& Object)
{
    oi.DisplayMode = dmShowAll;
    oi.NewMerge();
    oi.NewBlock("Object");
    oi.PushOwnerObject(&Object);
    Object.RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
}

inline TObjectProperty* Row(TPropertyGroup& g, const std::string& name)
{
    const int i = g.FindProperty(name);
    return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
}

}  // namespace vialtro::testing
