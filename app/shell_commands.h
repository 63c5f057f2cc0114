#pragma once
// The main window's commands that open the shell's own dialogs.
#include <cstdint>

namespace vialtro {

class TMainForm;
class TProject;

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
// The plan from a road set's profile: with GradeLine and a profile that has
// grade lines the road takes the profile's grade-line stamp and the project
// is to be saved. False without a road, without section places on it or
// without a profile; the first two say so.
bool UpdatePlanFromProfile(TProject& Project, int32_t RoadSetId, bool GradeLine, bool Unused, bool Structures);
// Registers what the shell's dialogs ask of the plan and profile views.
void RegisterShellViewServices();

}  // namespace vialtro
