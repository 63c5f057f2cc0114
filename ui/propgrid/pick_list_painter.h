#pragma once
// The painting of a grid's drop-down list: the entries of a property with
// drawn values (colours, line types, patterns ...) are painted by the
// property at its list height, any other list is a plain text list.
class QListWidget;

namespace vialtro {

class TGeneralProperty;

void SetPickListPainter(QListWidget& list, TGeneralProperty* property);

}  // namespace vialtro
