#pragma once
// Small helpers on window objects that many windows share: menu items and
// tool buttons hidden and shown as a pair of visible and enabled flags, and
// the quarter turn or mirror of a small bitmap, and the items of the colour
// combo boxes.
class QAction;
class QComboBox;
class QImage;
class QToolBar;
class QWidget;

namespace vialtro {

// Visible and enabled both false, or both true.
void HideMenuItem(QAction* item);
void ShowMenuItem(QAction* item);
void HideToolButton(QWidget* button);
void HideToolBar(QToolBar* toolBar);

// 90: a quarter turn (the pixel at column i, row j moves to column
// height - 1 - j, row i; meant for square pictures, pixels that fall outside
// are dropped); 180: mirrored left to right; any other angle: unchanged. The
// picture keeps its size.
void RotateBitmap(QImage& bitmap, int angle);

// Empties an owner-drawn colour combo box and gives it one empty item per
// row of the named drawing colours plus one (the by-layer entry), or plus
// two with the extra item (the entry that opens the colour picker); the
// owner draws the items.
void PrepareColorCombo(QComboBox* combo, bool withExtraItem);

}  // namespace vialtro
