#pragma once
// The plan window's gap detection ("Αυτόματη Ανίχνευση Κενών"): the rims of
// the current terrain's triangles found, reported, and drawn as lines, made
// perimeters, or filled with triangles; and the commands on a selection of
// triangles and other terrain elements.

class QMenu;

namespace vialtro {

class TOrizForm;

// Mode 0 drawing lines, 1 perimeters of the simple gaps, 2 the simple gaps
// filled with triangles, 3 perimeters of every rim of the view's selected
// triangles.
void DetectTerrainBoundaries(TOrizForm& Form, int Mode);
// Whether something is selected and every selected item is a triangle of
// the current terrain.
bool SelectedAreTerrainTriangles(const TOrizForm& Form);
// "Υπολογισμός ορίων επιλογής": the rims of the selected triangles become
// perimeters of the current terrain.
void SelectionBoundaries(TOrizForm& Form);
// "Επέκταση επιλογής": every triangle reachable from the selected ones
// across shared edges is selected too.
void ExtendTriangleSelection(TOrizForm& Form);
// Whether something is selected and every selected item is a terrain point,
// a terrain line or a triangle.
bool SelectedTerrainElements(const TOrizForm& Form);
// "Αντιγραφή στοιχείων εδάφους": the selected terrain points, lines and
// triangles, with the points they use, copied into the current terrain
// after the user confirms.
void CopySelectedTerrainElements(TOrizForm& Form);
// The submenu with its three commands, under the terrain menu.
void AddTerrainGapMenu(TOrizForm& Form, QMenu& Terrain);

}  // namespace vialtro
