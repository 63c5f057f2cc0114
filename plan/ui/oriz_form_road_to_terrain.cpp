/*
 * Turns the chosen road, or all roads of the plan, into terrain. The roads are gathered as
 * RoadSetIDs and checked, then the dialog is filled and run, and its conversion is wrapped in one
 * TImportStep. No step is opened if a check fails or the dialog is not accepted.
 */
#include "plan/ui/oriz_form_road_to_terrain.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "plan/ui/import_step.h"
#include "plan/ui/oriz_form.h"
#include "view3d/road/ui/road_to_terrain_form.h"

#include <string>
#include <vector>

namespace vialtro {

void ConvertRoadToTerrain(TOrizForm& Form, const std::function<bool(TRoadToTerrainForm&)>& RunDialog)
{
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    auto* plan = Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr;
    if (!set || !plan)
        return;
    const TRoadSelection chosen = Form.CurrentRoadOrSelect(true);
    std::vector<int32_t> ids;
    if (chosen.AllRoads) {
        for (int i = 0; i < plan->Count(); ++i)
            if (TRoad* road = plan->Road(i))
                ids.push_back(road->RoadSetID);
    } else if (chosen.Road) {
        ids.push_back(chosen.Road->RoadSetID);
    }
    if (ids.empty())
        return;
    // The roads are checked before the dialog: with ids 4, 7 and 9 and 7 not ready, its message is
    // shown and none is converted.
    for (int32_t id : ids) {
        std::string message;
        if (!RoadReadyForTerrain(*Form.Project, id, message)) {
            ShowMessageBox(message, TMsgKind::Error);
            return;
        }
    }
    TRoadToTerrainForm dialog(&Form);
    dialog.ImportData(*Form.Project, set->CurrentTerrain ? set->CurrentTerrain->Id : -1);
    // A RunDialog that is passed in replaces the modal dialog; an empty one gives ShowModal.
    if (!(RunDialog ? RunDialog(dialog) : Form.ShowModal(dialog) == QDialog::Accepted))
        return;
    // The terrain made is one step of the history.
    TImportStep step(*Form.Project);
    try {
        dialog.ConvertRoadsToTerrain(ids);
    } catch (const EVialtroError& e) {
        // Finish is called here as well, so that whatever was made before the error is part of the
        // step.
        step.Finish(TranslateText("Μετατροπή σε Έδαφος"));
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    step.Finish(TranslateText("Μετατροπή σε Έδαφος"));
    ShowMessageBox(TranslateText("Η μετατροπή σε έδαφος έγινε με επιτυχία."), TMsgKind::Information);
    if (TGrx* g = Form.Grx()) {
        g->ForceReCalcLimits();
        g->ChangeWorld();
    }
    Form.UpdateControls();
}

}  // namespace vialtro
