#pragma once
// The icon tables of the 3D views, made in the graphics initialisation step
// of the first 3D view that initialises its editor and kept for the rest of
// the run: the panel icons first, then the gadget icons; freed at program
// exit in the reverse order.
namespace vialtro {

// Builds both tables the first time; later calls do nothing.
void InitializeViewIcons();
// Frees both tables (gadget icons first); a later initialisation builds
// them again.
void FinalizeViewIcons();
bool ViewIconsInitialized();

}  // namespace vialtro
