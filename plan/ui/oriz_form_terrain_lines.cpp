// The plan window's commands that draw and edit terrain lines by picking
// terrain points, and the breakline made from selected points.
#include "plan/ui/oriz_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "terrain/editing/terrain_breakline_apply.h"
#include "terrain/editing/terrain_line_commands.h"
#include "terrain/editing/terrain_line_insertion.h"
#include "core/message_box.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <vector>

namespace vialtro {

namespace {

// The program's line insertion, its warnings in this window's message tree.
void PrepareLineInsertion(TOrizForm& Form)
{
    // The insertion object is shared by the whole program, so Warn is set again before each line
    // is started, pointing at the window that starts it. The QPointer turns null when the window
    // is destroyed, and a later warning is then dropped instead of reaching a dead form.
    TTerrainLineInsertion& insertion = ProgramTerrainLineInsertion();
    QPointer<TOrizForm> form(&Form);
    insertion.Warn = [form](const std::string& Text) {
        if (form)
            form->AddOrizMessage(Text, nullptr, false);
    };
}

// Serves both as the name of the undo step and as the prompt of the insertion. A kind other than
// breakline or perimeter gets the oasis caption.
const char* NewLineCaption(int32_t Kind)
{
    switch (Kind) {
    case pobBreakline: return "Νέα Γραμμή Αλλαγής Κλίσης";
    case pobPerimeter: return "Νέα Περίμετρος";
    default: return "Νέα Όαση";
    }
}

}  // namespace

// Copies the terrain's undo state, so it must be called before the change it is meant to take
// back. Without an undo history it gives null, which TerrainStep takes as nothing to record.
std::unique_ptr<TCloneable> TOrizForm::TerrainBefore(TTerrain& T)
{
    return GetUndo() ? T.ElementsUndoState().CloneObject() : nullptr;
}

// Hands over the state taken by TerrainBefore as one modified step. Before is consumed by the
// call, and a null one leaves no step.
void TOrizForm::TerrainStep(TTerrain& T, const char* Caption, std::unique_ptr<TCloneable> Before)
{
    if (TUndo* undo = GetUndo(); undo && Before)
        undo->AddModifiedStep(TranslateText(Caption), &T.ElementsUndoState(), std::move(Before));
}

// Runs a change and finds out afterwards whether it mattered, by comparing the project's saved
// blocks from before and after. Equal blocks leave no step and give false. Without a project Run
// is still carried out, but the result is false and nothing is recorded.
bool TOrizForm::TerrainDialogStep(TTerrain& T, const char* Caption, const std::function<void()>& Run)
{
    std::unique_ptr<TCloneable> before = TerrainBefore(T);
    const std::vector<TProject::TSavedBlock> blocks = Project ? Project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
    Run();
    if (!Project || Project->SavedBlocks() == blocks)
        return false;
    // With no history there is no step to carry the change, so the project is marked as changed
    // directly.
    if (before)
        TerrainStep(T, Caption, std::move(before));
    else
        Project->MarkChanged();
    Project->Change();
    return true;
}

// Opens an edit that ends later, when the user finishes picking. The terrain's address, the
// caption and the earlier state wait in FTerrainLineEdit until EndTerrainLineEdit takes them; a
// second start replaces what was waiting.
void TOrizForm::StartTerrainLineEdit(TTerrain& T, const char* Caption)
{
    FTerrainLineEdit.Terrain = &T;
    FTerrainLineEdit.Caption = Caption;
    FTerrainLineEdit.Before = TerrainBefore(T);
}

// Closes the edit opened by StartTerrainLineEdit. The pending edit is moved out and reset before
// the item is looked at, so it is used at most once: completing an item that is no terrain line,
// or a line of another terrain, discards the waiting state without a step.
void TOrizForm::EndTerrainLineEdit(TGrxItem& Item)
{
    auto* line = dynamic_cast<TTerrainElementItem*>(&Item);
    TTerrainLineEdit edit = std::move(FTerrainLineEdit);
    FTerrainLineEdit = {};
    if (line && line->Kind == TTerrainElementKind::teLine && &line->Terrain == edit.Terrain)
        TerrainStep(line->Terrain, edit.Caption.c_str(), std::move(edit.Before));
}

void TOrizForm::EditCompleted(TGrxItem& Item)
{
    EndTerrainLineEdit(Item);
    SayWhyUncalculated(Item);
}

// Adds an empty line to the terrain at once and then lets the user fill it by picking points. The
// new line has to be the selected and current item before BeginInsertItem starts in mode 0.
void TOrizForm::mi_NewTerrainLineClick(int32_t Kind)
{
    TTerrain* terrain = CurrentTerrainOfSet();
    if (!terrain || !FGrx)
        return;
    ClearAction();
    PrepareLineInsertion(*this);
    FGrx->ClearSelected();
    // The step the line makes once drawn holds the terrain without it.
    StartTerrainLineEdit(*terrain, NewLineCaption(Kind));
    const int32_t index = terrain->NewLine(Kind).Index;
    TTerrainElementItem& item = terrain->ElementItem(TTerrainElementKind::teLine, index);
    item.SelectItem();
    FGrx->SetCurrentItem(&item);
    SelectionChanged();
    SetMouseFunc(401);
    BeginInsertItem(0, TranslateText(NewLineCaption(Kind)));
}

// Continues an existing line from its current vertex: mode 1 extends towards the start, 2 towards
// the end, and another value moves the vertex. The caption chosen here names both the prompt and
// the later undo step.
void TOrizForm::EditTerrainLine(int32_t Mode)
{
    if (!FGrx)
        return;
    auto* item = dynamic_cast<TTerrainElementItem*>(FGrx->CurrentItem());
    if (!item || item->Kind != TTerrainElementKind::teLine || !item->Valid())
        return;
    const TTerrainLine& line = item->Terrain.GetLine(item->Index);
    // The current vertex must exist in the line: with 5 vertices, 0 to 4 pass, while -1 and 5 end
    // the command before an edit is opened.
    if (FGrx->CurrentData.Item < 0 || FGrx->CurrentData.Item >= line.Count())
        return;
    FGrx->CurrentData.Count = line.Count();
    PrepareLineInsertion(*this);
    SetMouseFunc(401);
    const char* caption = Mode == 1 ? "Επέκταση προς αρχή" : Mode == 2 ? "Επέκταση προς τέλος" : "Μετακίνηση σημείου";
    StartTerrainLineEdit(item->Terrain, caption);
    BeginInsertItem(Mode, TranslateText(caption));
}

// Works on the whole selection or not at all: one item that is no terrain point, or a point of a
// second terrain, ends the command. The indexes go on in the order of SelectedItems.
void TOrizForm::CreateLineFromSelectedTerrainPoints()
{
    if (!FGrx)
        return;
    TTerrain* terrain = nullptr;
    std::vector<int32_t> points;
    for (TGrxItem* i : FGrx->SelectedItems) {
        const auto* e = dynamic_cast<const TTerrainElementItem*>(i);
        if (!e || e->Kind != TTerrainElementKind::tePoint || (terrain && &e->Terrain != terrain))
            return;  // the selection must be points of one terrain
        terrain = &e->Terrain;
        points.push_back(e->Index);
    }
    if (!terrain)
        return;
    // Taken before the line is made. If the creation gives a negative index the copy is simply
    // dropped and the selection stays.
    std::unique_ptr<TCloneable> before = TerrainBefore(*terrain);
    if (vialtro::CreateLineFromSelectedTerrainPoints(*terrain, points) < 0)
        return;
    TerrainStep(*terrain, "Δημιουργία ΓΑΚ", std::move(before));
    terrain->InvalidateStreams();
    terrain->Change();
    FGrx->ClearSelected();
    FGrx->ChangeWorld();
    SelectionChanged();
}

// Carries out the menu entry given by Id. Entries 700, 790 and 810 work on the selection, terrain
// by terrain, while 720, 750 and 760 work on one vertex of the current line. The terrains touched
// and the drawing lines made are gathered into one undo block.
void TOrizForm::TerrainLineCommand(int32_t Id)
{
    if (!FGrx)
        return;
    // The selected elements of the kind, by terrain.
    const auto selectedOf = [this](TTerrainElementKind Kind) {
        // Elements are grouped under their terrain, because the editing functions take one terrain
        // and a list of its indexes. Points 3 and 8 of terrain A and 5 of B, selected in the order
        // A3, B5, A8, give A with 3, 8 and B with 5.
        std::vector<std::pair<TTerrain*, std::vector<int32_t>>> byTerrain;
        for (TGrxItem* i : FGrx->SelectedItems)
            if (auto* e = dynamic_cast<TTerrainElementItem*>(i); e && e->Kind == Kind && e->Valid()) {
                auto at = std::find_if(byTerrain.begin(), byTerrain.end(),
                                       [e](const auto& b) { return b.first == &e->Terrain; });
                if (at == byTerrain.end())
                    at = byTerrain.insert(byTerrain.end(), {&e->Terrain, {}});
                at->second.push_back(e->Index);
            }
        return byTerrain;
    };
    auto* current = dynamic_cast<TTerrainElementItem*>(FGrx->CurrentItem());
    const bool onLine = current && current->Kind == TTerrainElementKind::teLine && current->Valid();
    int32_t v = FGrx->CurrentData.Item;
    if ((Id == 720 || Id == 750 || Id == 760) && !onLine)
        return;
    TDrawing* drawing = GetDrawing();
    TDrawingLayer* layer = drawing ? drawing->CurrentLayer() : nullptr;
    if (Id == 790 && !layer)
        return;
    const char* caption = Id == 700   ? "Σπάσιμο γραμμών"
                          : Id == 790 ? (FGrx->SelectedCount() == 1 ? "Μετατροπή σε γραμμή σχεδίου"
                                                                    : "Μετατροπή σε γραμμές σχεδίου")
                          : Id == 720 ? "Σπάσιμο στο σημείο"
                          : Id == 750 ? "Απαλοιφή σημείου"
                          : Id == 760 ? "Διαγραφή σημείου"
                          : Id == 810 ? "Προσαρμογή υψομέτρων"
                                      : nullptr;
    // An Id without a caption is not handled and ends here, before a block is opened.
    if (!caption)
        return;
    // The entry is one step of its name, each terrain it may change recorded
    // before it changes; an entry that changes nothing Save writes (points
    // already on the ground) leaves no step and says so.
    TUndo* undo = GetUndo();
    // The early returns of the command all stand above this line, so a block that is opened also
    // reaches BlockDone.
    if (undo)
        undo->NewCheckedBlock(TranslateText(caption));
    std::vector<TTerrain*> recorded;
    // Adds a terrain to the block the first time it is met. It must run before the terrain is
    // edited, since the state held by the action is the one undo returns to; a second call for the
    // same terrain does nothing.
    const auto record = [&](TTerrain& T) {
        if (!undo || std::find(recorded.begin(), recorded.end(), &T) != recorded.end())
            return;
        recorded.push_back(&T);
        undo->AddAction(atModified, &T.ElementsUndoState());
    };
    std::vector<TDrawingLine*> made;
    switch (Id) {
    case 700:
    case 790: {
        const auto lines = selectedOf(TTerrainElementKind::teLine);
        for (const auto& [terrain, indexes] : lines)
            record(*terrain);
        // The indexes were copied into lines above, so clearing the selection does not lose them.
        // The selected items refer to elements by index, and the edits below may change which
        // element an index means.
        FGrx->ClearSelected();
        for (const auto& [terrain, indexes] : lines)
            if (Id == 700)
                SplitTerrainLines(*terrain, indexes);
            else
                for (TDrawingLine* line : TerrainLinesToDrawingLines(*terrain, indexes, *layer))
                    made.push_back(line);
        break;
    }
    case 720:
        record(current->Terrain);
        FGrx->ClearSelected();
        SplitTerrainLineAtPoint(current->Terrain, current->Index, v);
        break;
    case 750:
        record(current->Terrain);
        // When the call gives true the selection is cleared. Otherwise the line stays selected and
        // v becomes the current vertex of the view.
        if (RemoveTerrainLineVertex(current->Terrain, current->Index, v))
            FGrx->ClearSelected();
        else
            FGrx->CurrentData.Item = v;
        break;
    case 760: {
        // Terrain and index are copied out first, so nothing after the clearing of the selection
        // reads the current item.
        TTerrain& terrain = current->Terrain;
        const int32_t line = current->Index;
        record(terrain);
        FGrx->ClearSelected();
        DeleteTerrainLinePoint(terrain, line, v);
        break;
    }
    default:
        // Only 810 arrives here, as other Ids either have their own case or ended at the caption
        // test. Each terrain is recorded just before its own points are fitted.
        for (const auto& [terrain, indexes] : selectedOf(TTerrainElementKind::tePoint)) {
            record(*terrain);
            FitFreePointsToTerrain(*terrain, indexes);
        }
        break;
    }
    if (undo) {
        // The new drawing lines can be recorded only once they exist, but it has to happen before
        // BlockDone, so that one undo removes them together with the terrain's change.
        for (TDrawingLine* line : made)
            undo->AddAction(atCreated, line);
        undo->BlockDone();
    }
    if (Project)
        Project->Change();
    FGrx->ChangeWorld();
    SelectionChanged();
}

// Turns the selected drawing points into terrain points, ignoring other selected items. A terrain
// in mode 1 holds a raster instead of a network and is left alone.
void TOrizForm::DrawingPointsToTerrain()
{
    TTerrain* terrain = CurrentTerrainOfSet();
    if (!terrain || !FGrx || terrain->TerrainMode == 1)
        return;
    std::vector<std::array<double, 3>> points;
    // Coordinates are copied out, so the conversion no longer depends on the selection cleared
    // below.
    for (TGrxItem* i : FGrx->SelectedItems)
        if (const auto* p = dynamic_cast<const TDrawingPoint*>(i))
            points.push_back({p->X, p->Y, p->Z});
    FGrx->ClearSelected();
    std::unique_ptr<TCloneable> before = TerrainBefore(*terrain);
    vialtro::DrawingPointsToTerrainPoints(*terrain, points);
    if (TUndo* undo = GetUndo(); undo && before)
        undo->AddModifiedStep(TranslateText("Μετατροπή") + " " + TranslateText("σε Σημείο εδάφους"),
                              &terrain->ElementsUndoState(), std::move(before));
    FGrx->ChangeWorld();
}

// Converts drawing lines into terrain lines, or with CreateLine false only into terrain points.
// The lines come from Layer when one is given and from the selection otherwise. Only the selection
// opens an undo block here; for a layer undo stays null, and the branches below then work without
// recording.
void TOrizForm::DrawingLinesToTerrainLines(int32_t LineKind, bool KeepSource, bool AddMissingPoints, bool CreateLine,
                                           TDrawingLayer* Layer)
{
    TTerrain* terrain = CurrentTerrainOfSet();
    if (!terrain || !FGrx)
        return;
    if (terrain->TerrainMode == 1) {
        ShowMessageBox(TranslateText("Δημιουργία σημείων γίνεται μόνο σε έδαφος TIN."), TMsgKind::Error);
        return;
    }
    std::vector<TDrawingLine*> lines;
    if (Layer) {
        for (const auto& item : Layer->List)
            if (auto* d = dynamic_cast<TDrawingLine*>(item.get()))
                lines.push_back(d);
    } else {
        for (TGrxItem* i : FGrx->SelectedItems)
            if (auto* d = dynamic_cast<TDrawingLine*>(i))
                lines.push_back(d);
    }
    FGrx->ClearSelected();
    // From the selection (the pop-up menu's entries) one step of the entry's
    // name: the terrain recorded before, the drawing lines it converts
    // taken out in it.
    TUndo* undo = Layer ? nullptr : GetUndo();
    std::unique_ptr<TCloneable> before = undo ? TerrainBefore(*terrain) : nullptr;
    if (undo)
        undo->NewBlock(!CreateLine ? TranslateText("Δημιουργία σημείων εδάφους από γραμμές")
                                   : TranslateText(KeepSource ? "Αντιγραφή" : "Μετατροπή") + " " +
                                         TranslateText(LineKind == pobBreakline ? "σε ΓΑΚ" : "σε Περίμετρο"));
    const TDrawingLinesToTerrain r =
        vialtro::DrawingLinesToTerrain(*terrain, lines, LineKind, AddMissingPoints, CreateLine);
    // One message for each line left out because of its arcs, so three such lines give three
    // messages.
    for (size_t k = 0; k < r.WithArcs.size(); ++k)
        AddOrizMessage(TranslateText("Μία γραμμή έχει τόξα και παραλείπεται."), nullptr, true);
    if (r.Unresolved)
        ShowMessageBox(TranslateTextFmt("Το σημείο στις συντεταγμένες [%f, %f] δεν αντιστοιχεί σε κάποιο σημείο εδάφους.",
                                        {r.Unresolved->GetPointX(r.UnresolvedVertex),
                                         r.Unresolved->GetPointY(r.UnresolvedVertex)}),
                       TMsgKind::Warning);
    // The terrain's earlier state goes into the block ahead of the deleted drawing lines, and
    // BlockDone closes it after both.
    if (undo && before)
        undo->AddModified(&terrain->ElementsUndoState(), std::move(before));
    // Only the lines listed as converted are removed. Those skipped, for arcs for instance, stay
    // in the drawing even when the source is not kept.
    if (!KeepSource)
        for (TDrawingLine* d : r.Converted) {
            if (undo)
                undo->AddAction(atDeleted, d);
            else
                d->DeleteItem();
        }
    if (undo)
        undo->BlockDone();
    // The line that stopped at a vertex without a terrain point is selected with that vertex
    // current, so the user finds the place named in the warning. This follows the clearing of the
    // selection above, which would otherwise undo it.
    if (r.Unresolved) {
        r.Unresolved->SelectItem();
        FGrx->SetCurrentItem(r.Unresolved);
        FGrx->CurrentData.Item = r.UnresolvedVertex;
        FGrx->CurrentData.Count = r.Unresolved->Count();
    }
    if (Project)
        Project->Change();
    FGrx->ChangeWorld();
    SelectionChanged();
}

}  // namespace vialtro
