#pragma once
// The plan window's command "Αποκοπή Εδάφους": the current terrain cut by
// the selected drawing line, into a new terrain or in place.
#include <functional>

namespace vialtro {

class TOrizForm;
class TTerrainClipForm;

// RunDialog runs the clip dialog (true for OK); the window's modal dialog
// (TOrizForm::ShowModal) when not set.
void ClipTerrain(TOrizForm& Form, const std::function<bool(TTerrainClipForm&)>& RunDialog = nullptr);

}  // namespace vialtro
