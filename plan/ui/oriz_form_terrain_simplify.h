#pragma once
// The plan window's command "Απλοποίηση Εδάφους": the simplifier's window on
// the current terrain; its last run is committed when the window returns OK.
#include "engine/vector_types.h"

#include <functional>
#include <vector>

namespace vialtro {

class THoriz;
class TOrizForm;
class TTerrainSimplifyForm;

// The plan positions of every road axis, at every unit of station and at its
// end, thinned by Douglas-Peucker with tolerance 1.
std::vector<polyra::vcTArrayOfVector2> SampleRoadAxes(const THoriz& Plan);

// RunDialog runs the window (true for OK); the modal window when not set.
void SimplifyTerrain(TOrizForm& Form, const std::function<bool(TTerrainSimplifyForm&)>& RunDialog = nullptr);

}  // namespace vialtro
