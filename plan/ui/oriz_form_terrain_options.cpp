#include "plan/ui/oriz_form_terrain_options.h"

#include "document/project.h"
#include "plan/grx_oriz.h"
#include "plan/printing.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_options_form.h"

namespace vialtro {

void ShowTerrainOptions(TOrizForm& Form, bool PrintingPage, const std::function<int(TOptionsForm&)>& Show)
{
    if (!Form.Project)
        return;
    auto* set = dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get());
    TTerrainOptionsForm dialog(&Form);
    dialog.Project = Form.Project;
    dialog.Grx = Form.Grx();
    dialog.Printing = ProjectPrinting(*Form.Project);
    if (auto* view = dynamic_cast<TGrxOriz*>(Form.Grx()))
        dialog.PlanViewSettings = view->ViewVars.TerrainSet.get();
    // The terrains' settings and their printing are the project's, and so
    // are the plan's display settings of them, which Save keeps with the
    // plan's view: OK marks it when what Save writes changed.
    const auto before = Form.Project->SavedBlocks();
    TProjectView* view = Form.Grx();
    const auto viewBefore = view ? TProject::ViewBlocks(*view) : std::vector<TProject::TSavedBlock>();
    const bool ok = ExecuteTerrainOptions(dialog, PrintingPage ? TerrainPrintingSection(set) : std::string(),
                                          Show ? Show : [&Form](TOptionsForm& d) { return Form.ShowModal(d); });
    if (!ok)
        return;
    if (!Form.Project->MarkChangedSince(before) && view)
        Form.Project->MarkViewChangedSince(*view, viewBefore);
    Form.UpdateControls();
}

}  // namespace vialtro
