#pragma once
// The plan window's command "Εισαγωγή Εδάφους (*)": a synthetic test terrain
// chosen in the test terrains dialog is inserted into the project.
#include <functional>

namespace vialtro {

class TOrizForm;
class TTerrainROMForm;

// RunDialog runs the dialog (true for OK); the modal dialog when not set.
// A generator's error is shown as an error message.
void InsertTestTerrain(TOrizForm& Form, const std::function<bool(TTerrainROMForm&)>& RunDialog = nullptr);

}  // namespace vialtro
