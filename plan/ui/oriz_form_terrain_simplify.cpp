/*
 * Reduces the points of the current terrain through a dialog that can take the road axes into
 * account. SampleRoadAxes turns each road of the plan into a thinned polyline, and SimplifyTerrain
 * passes it to the dialog as a function to call. Results are committed only after acceptance,
 * inside the window's TerrainDialogStep.
 */
#include "engine/vectors.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/ui/oriz_form_terrain_simplify.h"

#include "document/project.h"
#include "engine/geometry.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_simplify_form.h"

#include <cmath>

namespace vialtro {

// Roads without intersection points, or without a sample on the axis, are left out, so positions
// in the result need not match road numbers.
std::vector<polyra::vcTArrayOfVector2> SampleRoadAxes(const THoriz& Plan)
{
    std::vector<polyra::vcTArrayOfVector2> axes;
    for (int r = 0; r < Plan.Count(); ++r) {
        const TRoad* road = Plan.Road(r);
        if (!road || road->PICount() == 0)
            continue;
        const double L = road->iPI(road->PICount() - 1)->KKiloPos;
        // One sample per unit of length plus the end. For L = 12.4 this gives 14 samples at 0 to
        // 13, the last cut back to 12.4 by std::min; for L = 12 it gives 13.
        const int n = static_cast<int>(std::ceil(std::max(0.0, L))) + 1;
        polyra::vcTArrayOfVector2 samples;
        TRealPoint p;
        for (int i = 0; i < n; ++i)
            if (road->ItemsofAxis(std::min(static_cast<double>(i), L), p) != Undefined)
                samples.push_back(polyra::vcVector2(p.xi, p.yi));
        if (samples.empty())
            continue;
        // Thinned in place with a tolerance of 1.0, so straight stretches keep few points.
        polyra::DouglasPeuckerSimplify(samples, samples, 1.0);
        axes.push_back(std::move(samples));
    }
    return axes;
}

void SimplifyTerrain(TOrizForm& Form, const std::function<bool(TTerrainSimplifyForm&)>& RunDialog)
{
    TGrx* g = Form.Grx();
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    if (!set || !set->CurrentTerrain)
        return;
    const THoriz* plan = Form.Project ? dynamic_cast<const THoriz*>(Form.Project->Horiz.get()) : nullptr;
    TTerrainSimplifyForm form(&Form);
    // Without a plan the function gives an empty list, and the simplification can still go on.
    if (!form.Initialize(*set->CurrentTerrain, [plan] {
            return plan ? SampleRoadAxes(*plan) : std::vector<polyra::vcTArrayOfVector2>{};
        }))
        return;
    if (!(RunDialog ? RunDialog(form) : form.exec() == QDialog::Accepted))
        return;
    // The points left out are one step of the command's name.
    Form.TerrainDialogStep(*set->CurrentTerrain, "Απλοποίηση Εδάφους", [&] { form.CommitResults(); });
    if (g) {
        g->ZSearchSeed = -1;
        g->ChangeWorld();
    }
    Form.UpdateControls();
}

}  // namespace vialtro
