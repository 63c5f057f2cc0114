#pragma once
// The road's land-take lines around a complete culvert: on each side whose
// head lies in fill the land-take line (121, -121) leaves its course at
// the wing's return end, follows the outline of the wings and the head,
// and comes back at the other return end. The points between the two
// return ends are removed. Widths are measured from the side's deck line
// (101, -101); a side without it is not cut.
namespace vialtro {

struct TOrzTexnikoData;
class TRoad;

void CutParLines(const TOrzTexnikoData& Data, TRoad& Road);

}  // namespace vialtro
