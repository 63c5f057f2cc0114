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
// "Χιλιομ. Θέσεων από Έδαφος ανά Διατομή" and "Σημείων από Έδαφος ανά
// Διατομή": stations (and, with the second, their ground points on the
// current terrain) from a ground-by-section file, on a calculated road.
void ImportStationsFromGroundFile(TOrizForm& Form);
void ImportGroundPointsFromGroundFile(TOrizForm& Form);
// "Πολυγωνικης Δρόμου από ΠΨΥΜΟ": a new road (with its road set) from an
// S01 file, left uncalculated; one vertex or none leaves no road behind.
void ImportRoadS01(TOrizForm& Form);
// The road polygon writers on the current or chosen road: the road polygon
// file (CSV for a ".csv" name), the S01 file (which may refuse the road, or
// says that it is done) and the version-3 layout; and the section-station
// table.
void ExportRoadPolygon(TOrizForm& Form);
void ExportRoadS01(TOrizForm& Form);
void ExportRoadPolygonV3(TOrizForm& Form);
void ExportStationTable(TOrizForm& Form);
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
// import and export sub-menus; the superelevation file in both as the
// sub-menu "Διαγράμματος Επικλίσεων" of its three forms ("Κατά Ζεύγη"
// both diagrams, "Αριστερό" and "Δεξί" one of them in CSV).
void AddRoadFileEntries(TOrizForm& Form, QMenu& Import, QMenu& Export);

}  // namespace vialtro
