#pragma once
// Sets a project's plan grid in a unit of its own: the plan grid record of
// the preferences and the output driver's grid record share a name.
#include <cstdint>

namespace vialtro {
class TProject;
}

namespace vialtro::testing {

void SetPlanGrid(TProject& Project, int32_t GridType, double RulerFontSize, double RulerBorder, double RulerTickLen);

}  // namespace vialtro::testing
