#pragma once
// The clip polygons a terrain's contours (and points) are cut by before
// they are printed or exported: the plan drawing's lines marked for contour
// clipping, and the outlines of the printed roads that hide what lies
// inside them.
namespace vialtro {

class TDrawing;
class TTerrain;

// A contour clipper for every line of the drawing marked for contour
// clipping, layer by layer, with the line's vertices in order.
void AddDrawingClippers(TTerrain& T, const TDrawing* Drawing);
// The clippers the terrain's project asks for: those of its plan drawing,
// then one for each road printed without its contours or its points inside
// it (its print options), over the road's outline; a road without edge
// lines has no outline and gets none. The terrain's source of clippers.
void AddProjectClippers(TTerrain& T);
// Makes AddProjectClippers the terrains' source of clippers.
void RegisterContourClippers();

}  // namespace vialtro
