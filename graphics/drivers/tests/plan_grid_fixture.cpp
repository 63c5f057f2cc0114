#include "plan_grid_fixture.h"

#include "document/prefs.h"
#include "document/project.h"

namespace vialtro::testing {

void SetPlanGrid(TProject& Project, int32_t GridType, double RulerFontSize, double RulerBorder, double RulerTickLen)
{
    Project.Prefs->PlGrid.GridType = GridType;
    Project.Prefs->PlGrid.RulerFontSize = RulerFontSize;
    Project.Prefs->PlGrid.RulerBorder = RulerBorder;
    Project.Prefs->PlGrid.RulerTickLen = RulerTickLen;
}

}  // namespace vialtro::testing
