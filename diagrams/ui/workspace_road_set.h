#pragma once
// The road set a work window stands for: in the plan window its current
// road, or the road the user chooses in the road selection dialog when none
// is current; in a profile or section window the road set of its view; -1
// for other windows, none, or no road.
#include <cstdint>

namespace vialtro {

class TCommonForm;

int32_t WorkspaceRoadSetId(TCommonForm* Workspace);
// The same without asking: in the plan its current road only, -1 without
// one.
int32_t WorkspaceCurrentRoadSetId(TCommonForm* Workspace);

}  // namespace vialtro
