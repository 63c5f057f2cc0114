#pragma once
// The plan window's command "Μετατροπή σε Έδαφος": the current road, or the
// road (or all roads) the user picks, each turned into a new terrain of the
// project through the roads-to-terrain dialog.
#include <functional>

namespace vialtro {

class TOrizForm;
class TRoadToTerrainForm;

// RunDialog runs the dialog (true for OK); the modal dialog when not set.
// A road without computed cross sections is an error message and nothing
// else happens.
void ConvertRoadToTerrain(TOrizForm& Form, const std::function<bool(TRoadToTerrainForm&)>& RunDialog = nullptr);

}  // namespace vialtro
