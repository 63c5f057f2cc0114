/*
 * Cuts the current terrain along the one selected drawing line and keeps the result as a new
 * terrain or in place of the old one. The cut is built as a separate terrain before the project is
 * touched, so a cancelled dialog leaves nothing to take back. After that the two branches record
 * their own undo step, and the view refresh and the warning about lost triangles are shared at the
 * end.
 */
#include "plan/ui/oriz_form_terrain_clip.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/import_step.h"
#include "plan/ui/oriz_form.h"
#include "terrain/clipping/terrain_clip.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_clip_form.h"

#include <QRadioButton>

#include <algorithm>
#include <string>
#include <vector>

namespace vialtro {

void ClipTerrain(TOrizForm& Form, const std::function<bool(TTerrainClipForm&)>& RunDialog)
{
    TGrx* g = Form.Grx();
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    auto* line = g ? dynamic_cast<TDrawingLine*>(g->CurrentItem()) : nullptr;
    // A null line also covers a missing view, so SelectedCount is reached only when g is set.
    if (!line || g->SelectedCount() != 1) {
        ShowMessageBox(TranslateText("Δεν έχετε επιλέξει καμία γραμμή σχεδίου"), TMsgKind::Information);
        return;
    }
    if (!set || !set->CurrentTerrain)
        return;
    TTerrainClipForm form(&Form);
    if (!(RunDialog ? RunDialog(form) : Form.ShowModal(form) == QDialog::Accepted))
        return;
    TTerrain& current = *set->CurrentTerrain;
    int32_t lost = 0;
    // The side goes in as 1 for the interior and -1 for the exterior. The call also fills lost,
    // which is reported only after the result is in place.
    std::unique_ptr<TTerrain> cut =
        ClipAgainstLine(current, *line, form.rbClipInterior->isChecked() ? 1 : -1, lost);
    const bool made = form.rbNewGround->isChecked();
    // Either way one step of the command's name.
    const std::string caption = TranslateText("Αποκοπή Εδάφους");
    if (made) {
        // The new terrain is the current one, as after New Terrain: what
        // follows (Calculate Area, the views) works on the cut.
        TImportStep step(*Form.Project);
        // Ownership of the cut moves to the set; cut is not to be used after this line.
        set->CurrentTerrain = set->InsertTerrain(std::move(cut));
        step.Finish(caption);
    } else {
        // The current terrain keeps its identity; its contents and layers
        // become those of the cut: its elements a change, the cut's layers
        // made, its own deleted.
        TUndo* undo = Form.GetUndo();
        if (undo) {
            undo->NewBlock(caption);
            // Must come before CopyElementsFrom, while the terrain still holds its old elements.
            undo->AddAction(atModified, &current.ElementsUndoState());
        }
        TTerrainLayer* previous = current.CurrentLayer;
        // The old layers are noted by address before the copy. If the list holds A and B now and
        // A, B and C afterwards, only C is recorded as created, and A and B are the ones deleted.
        std::vector<TTerrainLayer*> old;
        for (const auto& l : current.Layers)
            old.push_back(l.get());
        current.CopyElementsFrom(*cut);
        std::vector<TTerrainLayer*> added;
        for (const auto& l : current.Layers) {
            current.RegisterLayer(l.get());
            if (std::find(old.begin(), old.end(), l.get()) == old.end())
                added.push_back(l.get());
        }
        if (undo)
            for (TTerrainLayer* l : added)
                set->RecordLayerCreated(*undo, current, *l, previous);
        // Runs over the noted pointers and not over current.Layers, the list the deletion works
        // on.
        for (TTerrainLayer* l : old)
            set->DeleteLayer(current, *l);
        if (undo)
            undo->BlockDone();
        else
            Form.Project->MarkChanged();
        Form.Project->Change();
        g->ZSearchSeed = -1;
    }
    g->ChangeWorld();
    Form.UpdateControls();
    if (made)
        Form.ViewStateSet();
    if (lost > 0)
        ShowMessageBox(TranslateTextFmt("Το έδαφος αποκόπηκε, αλλά %s τρίγωνα δεν μπόρεσαν να χωριστούν κατά μήκος της "
                                        "γραμμής και το έδαφός τους λείπει από το αποτέλεσμα.",
                                        {std::to_string(lost)}),
                       TMsgKind::Warning);
}

}  // namespace vialtro
