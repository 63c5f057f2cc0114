#pragma once
// What the road's plan print parts share: the layer and pen of a line
// item, the layer and text of a text item, on the view's output driver.
#include "engine/state.h"
#include "road/road_print_options.h"

#include <string>

namespace vialtro {

class TGenericOutput;
class TRoad;

namespace roadprint {

// The view's output driver while the plan prints; nullptr otherwise.
TGenericOutput* OutputOf(const TRoad& road);
// The project's print scale (1000 without preferences).
double PrintScale(const TRoad& road);
// One millimetre of paper in world units.
double PaperMillimetre(const TRoad& road);
// The item's layer (with the road's name as the options say) and pen.
void UseLineItem(const TRoad& road, TGenericOutput& out, const TLinesPrintOption& item);
// The item's layer and its colour with width 10 and line type 1.
void UseTextItem(const TRoad& road, TGenericOutput& out, const TLettersPrintOption& item);
polyra::vcTFontStyles StylesOf(const TLettersPrintOption& item);
// A text in the item's font, style, colour and size.
void PrintText(TGenericOutput& out, const TLettersPrintOption& item, const std::string& text,
               polyra::vcTRectAlignment align, double angle, double x, double y, double displacement = 0);

}  // namespace roadprint
}  // namespace vialtro
