#pragma once
// The main window's commands that open the shell's own dialogs.
namespace vialtro {

class TMainForm;

// "Γενικές Επιλογές" (Full) and "Διαχείριση Διατάξεων..." (the same dialog
// without the map-image step), for the window's project and the view of its
// current work window; afterwards the window's dock layout menu is rebuilt.
void GeneralOptionsCommand(TMainForm& Form, bool Full);

}  // namespace vialtro
