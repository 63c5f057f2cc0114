#pragma once
// The plan window's commands on one road of the menu "Χάραξη" and of the
// road's context menu: recalculations of the road and of its parts,
// widenings in curves and of islands, a copy of the road's polygon, the
// renaming of vertices and stations, the hand-over of the plan to the
// profile, the station data, the structures and the "Διαγραφή Όλων"
// deletions. Each takes the current road or the one the user chooses and
// does nothing without one.
class QMenu;
class QMenuBar;
class QAction;

namespace vialtro {

class TOrizForm;

// "Επανυπολογισμός Δρόμου": the road calculated anew (its automatic
// calculation switched on) in one undo block, inside a calculation session.
void RecalcRoadCommand(TOrizForm& Form);
// "Επανυπολογισμός  Οριογραμμών": widenings, parallel lines and width
// diagrams computed again; the road deselected afterwards.
void RecalcEdgeLinesCommand(TOrizForm& Form);
// "Επανυπολογισμός Διαγράμματος Επικλίσεων": the superelevation diagrams.
void RecalcSuperelevationCommand(TOrizForm& Form);
// "Επανυπολογισμός Χρωματισμού Κλίσεων": the slope colouring dropped; it is
// built again when next drawn.
void RecalcSlopeColouringCommand(TOrizForm& Form);
// "Εισαγωγή δεικτών διατομών": leader lines and labels of the stations.
void AddStationPointersCommand(TOrizForm& Form);
// "Νέα Διαπλάτυνση σε Καμπύλη": the widenings of the curve of the selected
// inner vertex (those already there deleted first when the user agrees).
void NewCurveWideningCommand(TOrizForm& Form);
// "Νέος Δρόμος με Αντιγραφή Πολυγωνικής": a copy of the road's polygon at a
// typed lateral distance (widths copied, slopes only at distance 0).
void CopyRoadPolygonCommand(TOrizForm& Form);
// "Επαναφορά Ονομάτων Κορυφών" / "Διατομών": names from the numbering.
void ResetVertexNamesCommand(TOrizForm& Form);
void ResetStationNamesCommand(TOrizForm& Form);
// "Ενημέρωση Μηκοτομής": the road set's profile brought up to date from the
// plan through the update hub; nothing without one.
void UpdateProfileFromPlanCommand(TOrizForm& Form);
// "Διαγραφή Υπολογισμένων Αποτελεσμάτων": the computed sight curves freed.
void UncalculateVisibilityCommand(TOrizForm& Form);

// "Νέα Διαπλάτυνση Νησίδας": an island widening placed by mouse.
void NewIslandWideningCommand(TOrizForm& Form);
// "Μαζική Εισαγωγή Διαπλατύνσεων σε Καμπύλη": the automatic widenings
// replaced by those every curve needs beyond a typed width.
void MassCurveWideningsCommand(TOrizForm& Form);
// "Επανυπολογισμός Στοιχείων Διατομών": station widths and superelevation.
void RecalcStationDataCommand(TOrizForm& Form);
// "Πίνακας Διατομών Δρόμου": the station table of the road.
void StationTableCommand(TOrizForm& Form);

// "Διαγραφή Όλων": every road (one undo step), the road's stations, the
// red-line polygon, widenings, inactive widenings, user parallels,
// land-take lines and structures (asked first, one undo step).
void DeleteAllRoadsCommand(TOrizForm& Form);
void DeleteAllStationsCommand(TOrizForm& Form);
void DeleteRedLineCommand(TOrizForm& Form);
void DeleteAllWideningsCommand(TOrizForm& Form);
void DeleteInactiveWideningsCommand(TOrizForm& Form);
void DeleteUserParallelsCommand(TOrizForm& Form);
void DeleteLandTakeLinesCommand(TOrizForm& Form);
void DeleteAllStructuresCommand(TOrizForm& Form);

// A menu entry of the plan window (the program's own menu item, which the
// command replay remembers) running a command on the window, a road being
// drawn left first as Escape leaves it.
using TPlanCommand = void (*)(TOrizForm&);
QAction* AddPlanCommandEntry(TOrizForm& Form, QMenu& Menu, const char* Name, const char* Caption,
                             TPlanCommand Command);

// The entries of these commands, one separated block in each sub-menu of
// the road menu they belong to, and the sub-menu "Διαγραφή Όλων".
void AddRoadCommandEntries(TOrizForm& Form, QMenu& Road);
// "Ενημέρωση Μηκοτομής" in the window's "Έργο", which joins the main
// window's menu of that name.
void AddProjectMenuEntries(TOrizForm& Form, QMenuBar& Menu);

}  // namespace vialtro
