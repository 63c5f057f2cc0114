#pragma once
// The plan window's road exchange files: a road polygon file read into a
// new road, a road's widenings read and written, and the current road
// written as KML.
class QAction;
class QMenu;

namespace vialtro {

class TOrizForm;

// "Πολυγωνικής Νέου Δρόμου": a new road (with its road set) from a road
// polygon file, calculated and fitted into the view; a file that gives
// fewer than two vertices leaves no road behind.
void ImportRoadPolygon(TOrizForm& Form);
// "Διαπλατύνσεων": the widenings of a widening file added to the current
// or chosen road; a refused file changes nothing and says why.
void ImportRoadWidenings(TOrizForm& Form);
// "Χιλιομ. Θέσεων από Στοιχεία Διατομών": stations from a section-station
// table added to the current or chosen road, which must be calculated
// ("Ο δρόμος πρέπει να είναι υπολογισμένος.").
void ImportStationsFromTable(TOrizForm& Form);
// "Διαπλατύνσεων" (export): the road's widenings as a widening file.
void ExportRoadWidenings(TOrizForm& Form);
// "Δρόμου σε KML (Google Maps/Earth)": the current road as a ".kml" file;
// without a current road "Πρέπει να επιλέξετε ένα δρόμο.".
void ExportRoadToKml(TOrizForm& Form);
// An entry of the menu, named and captioned (translated), that runs the
// command on the window.
QAction* AddFormCommand(TOrizForm& Form, QMenu& Menu, const char* Name, const char* Caption,
                        void (*Command)(TOrizForm&));
// The entries, each block after a separator of its own, in the file menu's
// import and export sub-menus.
void AddRoadFileEntries(TOrizForm& Form, QMenu& Import, QMenu& Export);

}  // namespace vialtro
