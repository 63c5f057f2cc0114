#pragma once
// The land-take areas of the plan's roads: between the two land-take
// boundary lines lies a road's intervention area, between the outer edges
// of its carriageway its use area. File > Export "Εμβαδών Κατάληψης" writes
// both areas of one road or of every road to a "; "-separated text file
// (UTF-8 with byte-order mark) and can draw the simplified outlines with
// numbered corner labels into a layer of the plan drawing.
#include <string>
#include <utility>

class QMenu;

namespace vialtro {

class TOrizForm;

class TCalcRoadAreaForm;

// The dialog's choices as each run starts them.
void SetCalcRoadAreaDefaults(TCalcRoadAreaForm& Dialog);
// The dialog's two distances as numbers; false (with an error box, the
// field given the focus) for a text that is not a number.
bool ReadCalcRoadAreaDistances(TCalcRoadAreaForm& Dialog, double& Chord, double& LabelDistance);

// The label prefixes of the roads of an all-roads run, by the pair counter
// k (1, 3, 5, ...): the letter names of k and k + 1 in the order A ... Z,
// AA ... AZ, BA, BB ...: "A"/"B" for 1, "C"/"D" for 3, "AA"/"AB" for 27.
std::pair<std::string, std::string> LandTakePrefixes(int K);

// The command: the road (or every road) from the road selection, the
// dialog, the file; the file's folder shown afterwards.
void CalcEmvadaKatalipsis(TOrizForm& Form);
// The export menu's entry "Εμβαδών Κατάληψης".
void AddLandTakeExportEntry(TOrizForm& Form, QMenu& Export);

}  // namespace vialtro
