/*
 * Gives the test terrain dialog the view and the project's terrain set and, on OK, lets it insert
 * the terrain; when either of the two is missing, no dialog opens.
 */
#include "plan/ui/oriz_form_insert_tin.h"

#include "core/error.h"
#include "core/message_box.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_rom_form.h"

namespace vialtro {

void InsertTestTerrain(TOrizForm& Form, const std::function<bool(TTerrainROMForm&)>& RunDialog)
{
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    TGrx* g = Form.Grx();
    if (!set || !g)
        return;
    TTerrainROMForm form(&Form);
    form.Grx = g;
    form.TerrainSet = set;
    if (!(RunDialog ? RunDialog(form) : form.exec() == QDialog::Accepted))
        return;
    try {
        form.InsertTIN();
    } catch (const EVialtroError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    // Also runs after a failed insertion. The limits are marked for recalculation before the zoom,
    // which fits the view to them.
    Form.UpdateControls();
    g->ForceReCalcLimits();
    g->ZoomExtents();
    g->ChangeWorld();
}

}  // namespace vialtro
