#pragma once
// The plan window's labels: texts made from the additional attributes that
// an import attached to a drawing item, and a label that writes its own
// coordinates.
#include <functional>
#include <memory>

class QMenu;

namespace vialtro {

class TDrawingItem;
class TOrizForm;

// Whether the project holds additional attributes for the item.
bool HasItemAttributes(const TOrizForm& Form, const TDrawingItem& Item);
// The menu of the item's attribute names (those with a name, in their
// order); each entry labels every drawing item that has that attribute
// with its value. Null when the project holds no attributes for the item.
std::unique_ptr<QMenu> AttributeLabelsMenu(TOrizForm& Form, const TDrawingItem& Item);
// "Δημιουργία label από πρόσθετες ιδιότητες": that menu at the pointer.
// ShowMenu stands for showing it (tests); empty runs it at the cursor.
void CreateLabelsFromAttributes(TOrizForm& Form, const TDrawingItem& Item,
                                const std::function<void(QMenu&)>& ShowMenu = nullptr);
// "K_XYlabel": a new coordinate label in the current drawing layer, placed
// by the user.
void InsertCoordinateLabel(TOrizForm& Form);
// The entry of the coordinate label in the parcels menu's debug sub-menu.
void AddCoordinateLabelEntry(TOrizForm& Form, QMenu& Parcels);

}  // namespace vialtro
