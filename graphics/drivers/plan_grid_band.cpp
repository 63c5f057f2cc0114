#include "graphics/drivers/plan_grid_band.h"

#include "document/prefs.h"
#include "document/project.h"

namespace vialtro {

double PlanGridRulerBand(const TProject* Project)
{
    if (!Project || !Project->Prefs)
        return 0;
    const auto& grid = Project->Prefs->PlGrid;
    if (grid.GridType != 1 && grid.GridType != 2)
        return 0;
    return grid.RulerFontSize + grid.RulerBorder + grid.RulerTickLen;
}

}  // namespace vialtro
