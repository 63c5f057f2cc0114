#pragma once
// The main window's commands that open the shell's own dialogs.
namespace vialtro {

class TMainForm;

// "Γενικές Επιλογές" (Full) and "Διαχείριση Διατάξεων..." (the same dialog
// without the map-image step), for the window's project and the view of its
// current work window; afterwards the window's dock layout menu is rebuilt.
void GeneralOptionsCommand(TMainForm& Form, bool Full);

// "Μαζική Επιλογή": the multi-select dialog on the current work window's
// view, the plan drawing and, from the plan window, its current terrain;
// the work window then reacts to the new selection.
void MassSelectCommand(TMainForm& Form);
// "Διαχείριση Εδάφους": the terrain manager on the project and the current
// work window's view, with the plan view's terrain settings; the work
// window then refreshes its companion windows.
void TerrainManagerCommand(TMainForm& Form);
// "Διαχείριση": the roads manager on the project; the current work window
// is first taken out of its mouse function and action, and afterwards its
// quick settings and its view's world are refreshed.
void ErgoAdminCommand(TMainForm& Form);
// Registers what the shell's dialogs ask of the plan and profile views and
// of the later models (the shell services among them).
void RegisterShellViewServices();
// The shell services of the general options and the map pages: the
// browser, the map server's capabilities and image, the GDAL driver log,
// the version check at once and the library file chooser.
void RegisterShellServices();

}  // namespace vialtro
