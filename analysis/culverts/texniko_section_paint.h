#pragma once
// The vertical section of a culvert painted with the engine into the
// current view, whose world window the caller has set to section
// coordinates (X along the culvert axis from the road axis, Y the level):
// the terrain surface and the ground section in green, the embankment
// section in red (dashed first and last segment), the two slabs filled and
// outlined, the H0 line, the top line, the coping marks of heads in fill
// and a marker at the invert level on the road axis. Nothing of the culvert
// changes.
namespace vialtro {

struct TOrzTexnikoData;

void PaintTexnikoSection(const TOrzTexnikoData& Data);

// The extent of what PaintTexnikoSection draws that is finite; false when
// nothing is.
bool TexnikoSectionExtent(const TOrzTexnikoData& Data, double& MinX, double& MinY, double& MaxX, double& MaxY);
// The extent of the structure and its embankment: the slabs and the
// embankment's middle run, with the ground and the terrain only between them (the
// terrain cut may run far beyond); TexnikoSectionExtent when neither exists.
bool TexnikoStructureExtent(const TOrzTexnikoData& Data, double& MinX, double& MinY, double& MaxX, double& MaxY);

}  // namespace vialtro
