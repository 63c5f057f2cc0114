#pragma once
// The plan window's commands on the road structures (culverts) of a road:
// the menu "Χάραξη > Τεχνικά".
class QMenu;

namespace vialtro {

class TOrizForm;

// "Επαναφορά Τεχνικού": the current structure computed again from its road
// and the ground; "Πρέπει να επιλέξετε τεχνικό" when the current item is
// no structure, "Ο δρόμος δεν είναι υπολογισμένος." when its road is not
// calculated, nothing changed in either case.
void RecalcCurrentStructure(TOrizForm& Form);
// "Επαναφορά Όλων": every structure of the road computed again.
void RecalcAllStructures(TOrizForm& Form);
// "Προσαρμογή Πρανών στα Τεχνικά": the slope and land-take lines rebuilt,
// then cut at the structures.
void FitSlopesToStructures(TOrizForm& Form);
// "Μαζική Ονομασία Τεχνικών": the bulk naming dialog over the current or
// chosen road; nothing without a road.
void NameStructuresInBulk(TOrizForm& Form);
// The sub-menu "Τεχνικά" with these entries, added to the road menu.
void AddStructureMenu(TOrizForm& Form, QMenu& Road);

}  // namespace vialtro
