#pragma once
// The small pictures of the on/off switches of the program's lists, 16 by
// 16: a lamp lit or dark (shown in the view), a pen upright or laid down
// (editable), a printer with or without its sheet (printed). The "off"
// pictures are greyed and struck through.
class QImage;

namespace vialtro {

enum class TSwitchGlyph { Light, Pen, Print };

QImage SwitchGlyph(TSwitchGlyph Kind, bool On);

}  // namespace vialtro
