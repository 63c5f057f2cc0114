#pragma once
// The glyphs of the inspector's row buttons and current-row pointers, 16 by
// 16 pixels, black on transparent (drawn tinted with DrawBitmapInColor):
// 0 close, 1 fold, 2 unfold, 3 previous item (also the sidebar's selection
// mark), 4 next item, 7 and 8 the single pointer right and left, 9 and 10
// the double pointer right and left. Other indices give an empty glyph.
class QImage;

namespace vialtro {

inline constexpr int PropertyButtonSize = 16;
const QImage& PropertyButtonImage(int index);

}  // namespace vialtro
