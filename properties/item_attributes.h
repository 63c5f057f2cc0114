#pragma once
// The inspector page of the user attributes the project keeps for an item
// (TProject::ItemAttributes): texts, integers and reals by their names,
// with no setter.
namespace vialtro {

class TCloneable;
class TObjectInspector;

// Opens the page "Πρόσθετα", adds the item's attributes in their order (none
// outside a project or without attributes) and closes the page.
void AddItemAttributes(TObjectInspector& oi, const TCloneable& item);

}  // namespace vialtro
