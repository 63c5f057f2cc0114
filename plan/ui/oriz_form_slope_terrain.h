#pragma once
// The plan window's command "Νέο Έδαφος με Πρανή": the selected closed
// drawing line becomes the crest of a new terrain of side slopes.

namespace vialtro {

class TOrizForm;

// Checks the selection (one closed drawing line of more than two vertices),
// asks when the line has no heights, and runs the slope terrain command on
// a copy of the line.
void CreateTerrainSlope(TOrizForm& Form);

}  // namespace vialtro
