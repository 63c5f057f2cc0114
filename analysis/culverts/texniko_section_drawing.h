#pragma once
// The vertical section of a culvert written into a plan drawing, so that
// it can be printed or exported: the layer "Texniko" holds only the last
// culvert drawn, placed 10 m to the right of the plan and centred on its
// height.
namespace vialtro {

struct TOrzTexnikoData;
class TDrawing;

// Replaces the items of the layer "Texniko" (made when missing; the old
// items are recorded as deleted in the undo history, inside the caller's
// block) by the culvert's section: the terrain surface and the ground
// section in green, the embankment section in red, the two slabs filled
// white, the H0 line, the top line, the coping marks and a reference cross
// in white. MaxX, MaxY and MinY are the extents of the plan shown.
void DrawingDrawSec(const TOrzTexnikoData& Data, TDrawing& Drawing, double MaxX, double MaxY, double MinY);

}  // namespace vialtro
