#pragma once
// Puts the program's windows behind the typed editors: the line-width
// table and the screen's fonts, the colour dialog, the hatch pattern and
// clothoid dialogs and the picture open dialog; makes the style combos of
// the work windows use the colour, line-type, width and layer editors; puts
// the point-list window behind the point-list rows and the selection; and
// fills the colour and width tables when nothing has yet; takes the
// editors' pixel scale from the primary screen. The dialogs are
// owned by the window DialogParent returns (none: top-level).
#include <functional>

class QWidget;

namespace vialtro {

void RegisterTypedEditors(std::function<QWidget*()> DialogParent = {});

}  // namespace vialtro
