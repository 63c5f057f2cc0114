#pragma once
// The plan window's commands that change or copy whole roads and build
// junctions between them: loops and direct ramps between two selected
// roads, joining and reversing roads, copies of a road into drawing lines,
// roads from drawing lines, and a web map at a plan point.
class QMenu;

namespace vialtro {

class TOrizForm;

// "Εισαγωγή Βρόχων" (Loop) / "Εισαγωγή Απευθείας Κλάδων": the network's
// ramps between the two selected roads; "Δεν έχετε επιλέξει 2 δρόμους."
// unless exactly two roads are selected.
void CreateRampsCommand(TOrizForm& Form, bool Loop);
// "Ένωση Δρόμων": the selected roads joined where they continue each other.
void MergeRoadsCommand(TOrizForm& Form);
// "Αντιστροφή Δρόμου": the road reversed once the user agrees (told first
// when its grade line is older than its profile), in one undo step.
void InvertRoadCommand(TOrizForm& Form);
// "Διάσπαση δρόμου στη διατομή": the current road broken in two at its
// picked section station once the user agrees, in one undo step.
void BreakRoadCommand(TOrizForm& Form);
// Copies into new drawing lines: the vertex polygon and the axis through
// the stations (current layer), the axis at 1 m steps and the current
// parallel line at 0.5 m steps with their arcs (default layer).
void CopyRoadPIsToDrawingLine(TOrizForm& Form);
void CopyStationPointsToDrawingLine(TOrizForm& Form);
void CopyRoadAxisToDrawingLine(TOrizForm& Form);
void CopyParallelToDrawingLine(TOrizForm& Form);
// Context "σε Πολυγωνική Δρόμου": a new road through each selected drawing
// line's distinct vertices (lines with arcs skipped, each with a message);
// "Δημιουργία πολυγωνικής από άξονα": a road from each line as an axis.
void RoadsFromDrawingLines(TOrizForm& Form);
void RoadsFromDrawingLineAxes(TOrizForm& Form);
// The web map at a plan point, or at the mean centre of the selected
// items; only web addresses are handed to the desktop.
void ShowInWebMap(TOrizForm& Form, double X, double Y);
// The web map of the menu entry: the centre of the visible window.
void ShowViewInWebMap(TOrizForm& Form);

// "Μετατόπιση Στοιχείων Έργου": drawing, roads and the current terrain
// shifted by the offsets typed; an offset that is no number is refused
// before anything moves.
void ShiftProjectCommand(TOrizForm& Form);

// Their entries in the road menu's sub-menus "Κόμβοι" and "Εργαλεία", each
// one separated block.
void AddJunctionCommandEntries(TOrizForm& Form, QMenu& Road);

}  // namespace vialtro
